#pragma once
// The guard every file-like print destination goes through (print files, PDF files): printing must never
// overwrite what the program is reading. A destination is refused when it is the same file (device and
// inode, through symbolic and hard links) as the open book's file, one of its chapter files or an open
// loose text.
#include <string>
#include <string_view>

#include "book/book.h"

namespace lecterna {

// Why pages must not go to path, one sentence naming the file; "" when printing there overwrites none of
// book's files (a path that names nothing yet is always fine). book may be nullptr: then nothing is
// refused. Relative chapter FILE keys are taken from the book file's folder, as the book loads them.
std::string PrintFileRefusal(std::string_view path, const TBook* book);

}  // namespace lecterna
