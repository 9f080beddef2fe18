#include "tui/status_line.h"

namespace lecterna {

namespace {

// Status colours 1..6 map to the application's menu entries, as the menus' do.
constexpr char kStatusPalette[] = {apMenu, apMenu + 1, apMenu + 2, apMenu + 3, apMenu + 4, apMenu + 5};

// Each shown key takes its text and a blank on either side, from column 1 on.
int ItemWidth(PStatusItem p) { return p->Text.empty() ? 0 : CStrLen(p->Text) + 2; }

}  // namespace

TStatusLine::TStatusLine(const TRect& bounds, PStatusDef defs) : TView(bounds), Defs(defs) {
    Options |= ofPreProcess;
    EventMask |= evBroadcast;
    GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    shownCtx_ = hcNoContext;
    Items = FindStatusItems(Defs, shownCtx_);
}

TStatusLine::~TStatusLine() { DisposeStatusDefs(Defs); }

TPalette TStatusLine::GetPalette() const { return TPalette(kStatusPalette, sizeof kStatusPalette); }

PStatusItem TStatusLine::ItemAt(int x) const {
    int at = 1;
    for (PStatusItem p = Items; p; p = p->Next) {
        int w = ItemWidth(p);
        if (w && x >= at && x < at + w) return p;
        at += w;
    }
    return nullptr;
}

void TStatusLine::DrawItems(PStatusItem selected) {
    TDrawBuffer b;
    b.MoveChar(0, U' ', LowAttr(GetColor(0x0201)), Size.X);
    int x = 1;
    for (PStatusItem p = Items; p && x < Size.X; p = p->Next) {
        int w = ItemWidth(p);
        if (!w) continue;
        bool enabled = CommandEnabled(p->Command);
        std::uint16_t colors = p == selected ? (enabled ? 0x0504 : 0x0606) : (enabled ? 0x0201 : 0x0303);
        TAttrPair color = GetColor(colors);
        b.MoveChar(x, U' ', LowAttr(color), w);
        b.MoveCStr(x + 1, p->Text, color);
        x += w;
    }
    WriteLine(0, 0, Size.X, 1, b);
}

void TStatusLine::Draw() { DrawItems(nullptr); }

void TStatusLine::Update() {
    TView* top = TopView();  // the program, whose focus chain leads to the modal view in use
    std::uint16_t ctx = top ? top->GetHelpCtx() : hcNoContext;
    if (ctx == shownCtx_) return;
    shownCtx_ = ctx;
    PStatusItem items = FindStatusItems(Defs, ctx);
    if (items == Items) return;
    Items = items;
    DrawView();
}

void TStatusLine::TrackMouse(TEvent& event) {
    PStatusItem pressed = nullptr;
    do {
        PStatusItem over = MouseInView(event.Where) ? ItemAt(MakeLocal(event.Where).X) : nullptr;
        if (over != pressed) {
            pressed = over;
            DrawItems(pressed);
        }
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
    // The release: the key under it, if the press is still over it.
    PStatusItem released = MouseInView(event.Where) ? ItemAt(MakeLocal(event.Where).X) : nullptr;
    DrawItems(nullptr);
    ClearEvent(event);
    if (released && released == pressed && CommandEnabled(released->Command)) {
        TEvent c;
        c.SetCommand(evCommand, released->Command);
        PutEvent(c);
    }
}

void TStatusLine::HandleEvent(TEvent& event) {
    switch (event.What) {
        case evMouseDown:
            if (MouseInView(event.Where)) TrackMouse(event);
            break;
        case evKeyDown:
            for (PStatusItem p = Items; p; p = p->Next) {
                if (p->KeyCode != kbNoKey && event.KeyCode == p->KeyCode && CommandEnabled(p->Command)) {
                    // Turned into the command where it stands, so it goes on to the focused view.
                    event.SetCommand(evCommand, p->Command);
                    return;
                }
            }
            break;
        case evBroadcast:
            if (event.Command == cmCommandSetChanged) DrawView();
            if (event.Command == cmIdle) Update();
            break;
        default: break;
    }
}

}  // namespace lecterna
