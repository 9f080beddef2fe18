#include "app/shell/text_lines.h"

#include "collections/paged_collection.h"
#include "objects/pstring.h"

namespace lecterna {

std::unique_ptr<THugeCollection> MakeTextLines(const std::vector<std::string>& lines) {
    auto list = TPagedCollection::Init(static_cast<std::int32_t>(lines.size()) + 1, 256);
    if (!list) return nullptr;
    for (const std::string& line : lines) {
        PString s = line.empty() ? nullptr : NewStr(std::string_view(line).substr(0, 255));
        if (!line.empty() && !s) return nullptr;
        if (!list->Insert(s)) {
            DisposeStr(s);
            return nullptr;
        }
    }
    return list;
}

}  // namespace lecterna
