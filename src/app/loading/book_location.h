#pragma once
// Where a book named by the user lies: its full path, which the book is read from (so a relative path
// from the command line still names the same file once the current folder has moved), and its folder,
// which is made current so that the chapters' relative FILE paths resolve against the book.
#include <string>
#include <string_view>

namespace lecterna {

struct TBookLocation {
    std::string Path;  // the full path
    std::string Dir;  // its folder without a trailing "/" (the root keeps it); "" when it has none
};

// Expands path against the current folder and splits it.
TBookLocation LocateBook(std::string_view path);

// Makes location.Dir current; true when there is no folder to go to. False leaves the folder unchanged.
bool EnterBookFolder(const TBookLocation& location);

}  // namespace lecterna
