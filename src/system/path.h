#pragma once
// POSIX path expansion and splitting. Both work on the text alone (no file is looked at), so "." and
// ".." are resolved textually, symbolic links are not followed, and "~" is an ordinary name.
#include <cstddef>
#include <string>
#include <string_view>

namespace lecterna {

// The longest path the system takes, in bytes (PATH_MAX less its NUL). Paths are taken whole up to this
// length and a longer one is refused, never cut into another name.
inline constexpr std::size_t kMaxPath = 4095;

// The full form of path: a relative path is taken from the current directory; "." parts and repeated "/"
// are dropped, each ".." removes the name before it (at the root it is dropped). A trailing "/" stays.
// "" gives the current directory. When the current directory cannot be read, a relative path comes
// back cleaned but still relative.
std::string FExpand(std::string_view path);

// The same cleaning without the current directory: relative paths stay relative, ".." that reaches above
// the start is kept, and a path that cleans to nothing gives ".".
std::string NormalizePath(std::string_view path);

// A path split into the directory (up to and with its last "/", "" when there is none), the name and the
// extension (from the name's last ".", with the dot, "" when there is none). Dots that begin a name do
// not start an extension: ".profile" and ".." are names without one. Dir + Name + Ext == path.
struct TPathParts {
    std::string Dir;
    std::string Name;
    std::string Ext;
};
TPathParts FSplit(std::string_view path);
void FSplit(std::string_view path, std::string& dir, std::string& name, std::string& ext);

}  // namespace lecterna
