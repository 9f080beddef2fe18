#include "app/loading/book_location.h"

#include "system/directory.h"
#include "system/path.h"

namespace lecterna {

TBookLocation LocateBook(std::string_view path) {
    TBookLocation where;
    where.Path = FExpand(path);
    where.Dir = FSplit(where.Path).Dir;
    if (where.Dir.size() > 1 && where.Dir.back() == '/') where.Dir.pop_back();
    return where;
}

bool EnterBookFolder(const TBookLocation& location) { return location.Dir.empty() || ChDir(location.Dir); }

}  // namespace lecterna
