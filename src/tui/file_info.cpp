#include "tui/file_info.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "objects/utf8_text.h"

namespace lecterna {

namespace {

constexpr char kInfoPanePalette[] = {dcInfoPane};

}  // namespace

std::string FileTimeText(std::int64_t time) {
    std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    if (!::localtime_r(&t, &tm)) return {};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min);
    return text;
}

TFileInfoPane::TFileInfoPane(const TRect& bounds) : TView(bounds) { EventMask |= evBroadcast; }

TPalette TFileInfoPane::GetPalette() const { return TPalette(kInfoPanePalette, sizeof kInfoPanePalette); }

void TFileInfoPane::Draw() {
    std::uint8_t color = LowAttr(GetColor(1));
    int room = Size.X - 2;
    TDrawBuffer b;
    b.MoveChar(0, U' ', color, Size.X);
    std::string note;
    if (Shown < Found) note = "first " + GroupedNumber(Shown) + " of " + GroupedNumber(Found) + " shown";
    int pathRoom = note.empty() ? room : room - static_cast<int>(note.size()) - 1;
    std::string path = Path;
    if (static_cast<int>(TextColumns(path)) > pathRoom && pathRoom > 3)
        path = "..." + path.substr(FitTailStart(path, static_cast<std::size_t>(pathRoom - 3)));
    b.MoveStr(1, path, color);
    if (!note.empty()) b.MoveStr(std::max(1, Size.X - 1 - static_cast<int>(note.size())), note, color);
    WriteLine(0, 0, Size.X, 1, b);

    b.MoveChar(0, U' ', color, Size.X);
    if (Unreadable) {
        b.MoveStr(1, "This folder cannot be read.", color);
    } else if (HasEntry) {
        // Right: size (or "Folder") in 10 cells, two blanks, the 16-cell date.
        char size[24];
        if (Entry.Folder)
            std::snprintf(size, sizeof size, "%10s", "Folder");
        else
            std::snprintf(size, sizeof size, "%10lld", static_cast<long long>(Entry.Size));
        std::string right =
            std::string(size) + "  " + (Entry.Name == ".." ? std::string(16, ' ') : FileTimeText(Entry.Time));
        int rightX = Size.X - 1 - static_cast<int>(right.size());
        std::string name =
            Entry.Name.substr(0, FitBytes(Entry.Name, static_cast<std::size_t>(std::max(rightX - 2, 0))));
        b.MoveStr(1, name, color);
        b.MoveStr(rightX, right, color);
    }
    WriteLine(0, 1, Size.X, 1, b);
    for (int y = 2; y < Size.Y; ++y) {
        TDrawBuffer blank;
        blank.MoveChar(0, U' ', color, Size.X);
        WriteLine(0, y, Size.X, 1, blank);
    }
}

void TFileInfoPane::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.What == evBroadcast && event.Command == cmFileFocused) {
        HasEntry = event.InfoPtr != nullptr;
        // Copied because the list frees its entries after a later listing, while Draw can run at
        // any time. The event is not cleared, so other views can still receive it.
        if (HasEntry) Entry = *static_cast<const TSearchRec*>(event.InfoPtr);
        DrawView();
    }
}

}  // namespace lecterna
