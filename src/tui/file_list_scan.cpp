/*
 * Builds the list a file dialog shows by filtering the names found in a folder. ScanDirectory asks
 * the hook first, then reads the names, drops the hidden ones, looks up each remaining path and
 * tests the wildcard last, on regular files. The hook is the one piece of shared state and is null
 * unless set.
 */
#include "tui/file_list_scan.h"

#include "objects/ascii_fold.h"
#include "system/directory.h"
#include "system/files.h"

namespace lecterna {

bool (*UnreadableFolderHook)(const std::string& dir) = nullptr;

namespace {

// Glob matching with backtracking to the last "*".
bool Match(std::string_view p, std::string_view s) {
    std::size_t pi = 0, si = 0, star = std::string_view::npos, mark = 0;
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == '?' || (p[pi] != '*' && UpCase(p[pi]) == UpCase(s[si])))) {
            ++pi;
            ++si;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = si;
        } else if (star != std::string_view::npos) {
            // Lets the last "*" take one more character and tries again behind it: "*.bk" on
            // "a.bk.bk" runs out of pattern at the second dot, and matches once the star holds
            // "a.bk".
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

std::string Join(const std::string& dir, std::string_view name) {
    std::string path = dir;
    // An empty dir counts as the root: "" and "a" give "/a".
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

}  // namespace

bool IsWild(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

bool WildMatch(std::string_view wildCard, std::string_view name) {
    if (wildCard == "*.*") return true;
    return Match(wildCard, name);
}

bool IsFolder(const std::string& path) {
    TPathStatus st;
    return StatPath(path, st) && st.Folder;
}

bool ScanDirectory(const std::string& dir, std::string_view wildCard, std::vector<TSearchRec>& entries) {
    entries.clear();
    if (dir != "/") entries.push_back(TSearchRec{true, 0, 0, ".."});
    if (UnreadableFolderHook && UnreadableFolderHook(dir)) return false;
    std::vector<std::string> names;
    if (!ListDirectory(dir, names)) return false;
    bool showHidden = !wildCard.empty() && wildCard[0] == '.';
    for (const std::string& name : names) {
        if (name[0] == '.' && !showHidden) continue;
        TPathStatus st;
        if (!StatPath(Join(dir, name), st)) continue;
        // Folders pass whatever the wildcard is; an entry that is neither a folder nor a regular
        // file is dropped.
        if (!st.Folder && !(st.Regular && WildMatch(wildCard, name))) continue;
        entries.push_back(TSearchRec{st.Folder, st.Folder ? 0 : st.Size, st.Time, name});
    }
    return true;
}

}  // namespace lecterna
