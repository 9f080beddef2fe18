/*
 * Cleans and splits paths as text; only FExpand asks the system for anything, namely the current
 * directory, and it passes the joined text to NormalizePath. NormalizePath keeps the parts as a
 * stack, so that ".." can take back the name before it. FSplit cuts after the last slash, then at
 * the last dot.
 */
#include "system/path.h"

#include <vector>

#include "system/directory.h"

namespace lecterna {

std::string NormalizePath(std::string_view path) {
    const bool absolute = !path.empty() && path.front() == '/';
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        if (slash == std::string_view::npos) slash = path.size();
        std::string_view part = path.substr(pos, slash - pos);
        pos = slash + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // A ".." already kept cannot be cancelled by another. "a/../../b" drops a, keeps the
            // second ".." and gives "../b", while "/../b" gives "/b".
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
                continue;
            }
            if (absolute) continue;  // nothing is above the root
        }
        parts.push_back(part);
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '/';
        out += parts[i];
    }
    if (out.empty()) return ".";
    // path is not empty here, since an empty one has returned "." above.
    if (path.back() == '/' && out.back() != '/') out += '/';
    return out;
}

std::string FExpand(std::string_view path) {
    if (!path.empty() && path.front() == '/') return NormalizePath(path);
    std::string cwd = GetCurDir();
    if (cwd.empty()) return NormalizePath(path);
    if (path.empty()) return NormalizePath(cwd);
    // A current directory of "/" makes a double slash here, which NormalizePath drops.
    return NormalizePath(cwd + "/" + std::string(path));
}

TPathParts FSplit(std::string_view path) {
    TPathParts parts;
    std::size_t slash = path.rfind('/');
    std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    parts.Dir = path.substr(0, nameStart);
    std::string_view file = path.substr(nameStart);
    std::size_t firstReal = file.find_first_not_of('.');
    std::size_t dot = file.rfind('.');
    // For ".profile" the only dot is at 0 and firstReal is 1, so all of it is the name; "a.tar.gz"
    // splits into "a.tar" and ".gz".
    if (firstReal == std::string_view::npos || dot == std::string_view::npos || dot < firstReal) {
        parts.Name = file;
    } else {
        parts.Name = file.substr(0, dot);
        parts.Ext = file.substr(dot);
    }
    return parts;
}

void FSplit(std::string_view path, std::string& dir, std::string& name, std::string& ext) {
    TPathParts parts = FSplit(path);
    dir = std::move(parts.Dir);
    name = std::move(parts.Name);
    ext = std::move(parts.Ext);
}

}  // namespace lecterna
