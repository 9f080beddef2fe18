#include "print/print_file_guard.h"

#include <sys/stat.h>

#include "objects/format.h"
#include "system/files.h"
#include "system/path.h"

namespace lecterna {
namespace {

bool SameFile(const struct stat& a, const std::string& path) {
    struct stat b {};
    return ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// "Cannot print to X: it is the book file." naming the file too when the destination reaches it by
// another name (a link).
std::string Refusal(const std::string& destination, std::string_view what, const std::string& file) {
    if (FExpand(destination) == FExpand(file)) return FormatStr("Cannot print to %s: it is %s.", {destination, what});
    return FormatStr("Cannot print to %s: it is %s %s.", {destination, what, file});
}

}  // namespace

std::string PrintFileRefusal(std::string_view path, const TBook* book) {
    if (!book || path.empty()) return {};
    const std::string destination(path);
    struct stat target {};
    if (::stat(destination.c_str(), &target) != 0) return {};
    if (!book->Loose && SameFile(target, book->FileName)) return Refusal(destination, "the book file", book->FileName);
    const std::string dir = FSplit(book->FileName).Dir;
    for (int i = 1; i < book->Count(); ++i) {
        std::string file = book->Chapter(i)->FileName();
        if (file.empty()) continue;
        if (file[0] != '/') file = dir + file;
        if (!SameFile(target, file)) {
            file = LocateBookFile(file);  // a DOS name, as the chapter was found
            if (!SameFile(target, file)) continue;
        }
        return Refusal(destination, book->Loose ? "an open text" : "a chapter file", file);
    }
    return {};
}

}  // namespace lecterna
