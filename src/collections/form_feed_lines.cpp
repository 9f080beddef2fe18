#include "collections/form_feed_lines.h"

#include <cstring>

#include "collections/line_store.h"
#include "objects/pstring.h"

namespace lecterna {

std::uint8_t FormFeedKind(std::string_view text) {
    const std::size_t first = text.find('\f');
    if (first == std::string_view::npos) return 0;
    const std::size_t other = text.find_first_not_of('\f');
    if (other == std::string_view::npos) return ffOnly;
    std::uint8_t kind = first == 0 ? ffBefore : ffAfter;
    if (first == 0 && text.find('\f', other) != std::string_view::npos) kind |= ffAfter;
    return kind;
}

TFormFeedLines FindFormFeedLines(THugeCollection& lines) {
    TFormFeedLines found;
    auto look = [&](std::int32_t line) -> std::string_view {
        void* item = lines.At(line);
        const std::string_view text = StrView(static_cast<const char*>(item));
        if (const std::uint8_t kind = FormFeedKind(text); kind && (found.empty() || found.back().Line != line))
            found.push_back({line, kind});
        lines.ReleaseItem(item);
        return text;
    };
    auto* store = dynamic_cast<TLineStore*>(&lines);
    if (store && store->Packed()) {
        // A 0x0C byte is a form feed or the length byte of a 12-byte line; the line's text tells which.
        const auto runs = store->Runs();
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const char* p = runs[r].Begin;
            const char* end = runs[r].End;
            while (p < end) {
                const void* hit = std::memchr(p, '\f', static_cast<std::size_t>(end - p));
                if (!hit) break;
                const char* at = static_cast<const char*>(hit);
                p = at + 1;
                const std::int32_t line = store->LineOf(r, at);
                if (line < 0 || line >= lines.Count) continue;
                const std::string_view text = look(line);
                if (text.data() + text.size() > p && text.data() + text.size() <= end) p = text.data() + text.size();
            }
        }
        return found;
    }
    for (std::int32_t i = 0; i < lines.Count; ++i) {
        void* item = lines.At(i);
        const std::string_view text = StrView(static_cast<const char*>(item));
        const bool holds = text.find('\f') != std::string_view::npos;
        lines.ReleaseItem(item);
        if (holds) look(i);
    }
    return found;
}

}  // namespace lecterna
