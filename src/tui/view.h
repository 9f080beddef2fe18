#pragma once
// TView: the base of everything on screen. A view is a rectangle of cells inside its owner (a TGroup),
// draws itself with Draw into cell buffers through the Write* calls, and reacts to events in HandleEvent.
// Writes are clipped to the view, to each owner, and to the views in front of it; cells under the shadow
// of a view in front keep their character in the shadow attribute. Nothing reaches the screen unless the
// view is inserted, through its owners, into the running program.
//
// Ownership: a group owns its subviews and deletes them. Deleting a view removes it from its owner first.
// Use TView::Destroy to get rid of a view from inside event handling (a window closing itself): it is
// removed at once and deleted when the event that is being handled has been dispatched.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "objects/object.h"
#include "tui/command_set.h"
#include "tui/draw_buffer.h"
#include "tui/events.h"
#include "tui/geometry.h"
#include "tui/palette.h"

namespace lecterna {

class TGroup;

// State flags (TView::State).
inline constexpr std::uint16_t sfVisible = 0x0001;
inline constexpr std::uint16_t sfCursorVis = 0x0002;
inline constexpr std::uint16_t sfCursorIns = 0x0004;  // block cursor
inline constexpr std::uint16_t sfShadow = 0x0008;
inline constexpr std::uint16_t sfActive = 0x0010;  // in the active window
inline constexpr std::uint16_t sfSelected = 0x0020;  // the current view of its owner
inline constexpr std::uint16_t sfFocused = 0x0040;  // selected, and every owner up to the program too
inline constexpr std::uint16_t sfDragging = 0x0080;
inline constexpr std::uint16_t sfDisabled = 0x0100;
inline constexpr std::uint16_t sfModal = 0x0200;
inline constexpr std::uint16_t sfDefault = 0x0400;
inline constexpr std::uint16_t sfExposed = 0x0800;  // inserted, through its owners, into the program

// Option flags (TView::Options).
inline constexpr std::uint16_t ofSelectable = 0x0001;
inline constexpr std::uint16_t ofTopSelect = 0x0002;  // selecting it brings it to the front
inline constexpr std::uint16_t ofFirstClick = 0x0004;  // the click that selects it is handled too
inline constexpr std::uint16_t ofFramed = 0x0008;
inline constexpr std::uint16_t ofPreProcess = 0x0010;
inline constexpr std::uint16_t ofPostProcess = 0x0020;
inline constexpr std::uint16_t ofBuffered = 0x0040;
inline constexpr std::uint16_t ofTileable = 0x0080;
inline constexpr std::uint16_t ofCenterX = 0x0100;
inline constexpr std::uint16_t ofCenterY = 0x0200;
inline constexpr std::uint16_t ofCentered = ofCenterX | ofCenterY;
inline constexpr std::uint16_t ofValidate = 0x0400;  // asked Valid(cmReleasedFocus) before losing focus

// Grow modes: which edges follow the owner's bottom right corner when the owner changes size.
inline constexpr std::uint8_t gfGrowLoX = 0x01;
inline constexpr std::uint8_t gfGrowLoY = 0x02;
inline constexpr std::uint8_t gfGrowHiX = 0x04;
inline constexpr std::uint8_t gfGrowHiY = 0x08;
inline constexpr std::uint8_t gfGrowAll = 0x0F;
inline constexpr std::uint8_t gfGrowRel = 0x10;  // scale with the owner instead

// Drag modes: moving, sizing, and which owner edges the view may not cross.
inline constexpr std::uint8_t dmDragMove = 0x01;
inline constexpr std::uint8_t dmDragGrow = 0x02;
inline constexpr std::uint8_t dmLimitLoX = 0x10;
inline constexpr std::uint8_t dmLimitLoY = 0x20;
inline constexpr std::uint8_t dmLimitHiX = 0x40;
inline constexpr std::uint8_t dmLimitHiY = 0x80;
inline constexpr std::uint8_t dmLimitAll = 0xF0;

inline constexpr std::uint16_t hcNoContext = 0;
inline constexpr std::uint16_t hcDragging = 1;

// The size of the shadow a view with sfShadow casts to its right and below.
inline constexpr TPoint kShadowSize{2, 1};

class TView : public TObject {
public:
    explicit TView(const TRect& bounds);
    ~TView() override;  // removes the view from its owner

    // Removes view from its owner now and deletes it once the event being dispatched is done (or at once
    // when none is). nullptr is ignored.
    static void Destroy(TView* view);

    // Geometry. Origin is relative to the owner.
    TRect GetBounds() const;
    TRect GetExtent() const;  // (0, 0) to Size
    TRect GetClipRect() const;  // the part of the extent inside every owner
    void SetBounds(const TRect& bounds);  // no drawing
    virtual void ChangeBounds(const TRect& bounds);  // sets the bounds and redraws
    // The new bounds after the owner's size changed by delta, following GrowMode.
    virtual void CalcBounds(TRect& bounds, TPoint delta);
    // The bounds from would take, as CalcBounds works them out, once the owner has grown by delta since.
    TRect GrownBounds(const TRect& from, TPoint delta);
    virtual void SizeLimits(TPoint& min, TPoint& max);  // default: 0 to the owner's size
    // Moves and sizes to bounds, clamped to the size limits, redrawing what changed.
    void Locate(TRect& bounds);
    void MoveTo(int x, int y);
    void GrowTo(int x, int y);
    // Tracks the mouse (event is a mouse down) or the keyboard (any other event: arrows move, Shift+arrows
    // size, Enter keeps, Esc restores) to move and size the view within limits.
    void DragView(TEvent& event, std::uint8_t mode, TRect& limits, TPoint minSize, TPoint maxSize);

    // Drawing.
    virtual void Draw();  // default: blanks in colour 1
    void DrawView();  // draws when exposed
    bool Exposed() const;  // some cell of the view is on screen
    virtual TPalette GetPalette() const;  // default: none
    TAttrPair GetColor(std::uint16_t color) const;  // two colour numbers (low, high byte) to attributes
    std::uint8_t MapColor(std::uint8_t color) const;
    void WriteBuf(int x, int y, int w, int h, const TCell* cells);  // h rows of w cells
    void WriteBuf(int x, int y, int w, int h, const TDrawBuffer& buf);
    void WriteLine(int x, int y, int w, int h, const TDrawBuffer& buf);  // the same w cells on h rows
    void WriteStr(int x, int y, std::string_view str, std::uint8_t color);  // colour number, not attribute
    void WriteChar(int x, int y, char32_t c, std::uint8_t color, int count);
    template <std::same_as<char> C>
    void WriteChar(int x, int y, C c, std::uint8_t color, int count) = delete;  // a glyph is a character

    // Cursor, in view coordinates; shown when the view is focused and sfCursorVis is set.
    void SetCursor(int x, int y);
    void ShowCursor();
    void HideCursor();
    void NormalCursor();
    void BlockCursor();

    // State.
    virtual void SetState(std::uint16_t state, bool enable);
    bool GetState(std::uint16_t state) const { return (State & state) == state; }
    void Show();
    void Hide();
    void Select();
    bool Focus();  // selects it and every owner, unless the current view refuses to let go
    void MakeFirst();  // to the front of its owner
    void PutInFrontOf(TView* target);  // nullptr: to the back
    virtual std::uint16_t GetHelpCtx();

    // Events.
    virtual void HandleEvent(TEvent& event);
    virtual void GetEvent(TEvent& event);  // through the owners, from the program
    virtual void PutEvent(TEvent& event);
    // True when Alt with this key is one of the view's own hot keys (a label, button or cluster item), so
    // a modal dialog gets it before the status line turns it into a command. Default: false.
    virtual bool HasHotKey(TKeyCode keyCode) const;
    void ClearEvent(TEvent& event);  // marks it handled, with this view as InfoPtr
    bool EventAvail();
    // Waits for the next key event.
    void KeyEvent(TEvent& event);
    // Reads mouse events until one in mask (true) or a button release (false).
    bool MouseEvent(TEvent& event, std::uint16_t mask);
    TPoint MakeGlobal(TPoint source) const;  // view to screen coordinates
    TPoint MakeLocal(TPoint source) const;  // screen to view coordinates
    bool MouseInView(TPoint mouse) const;  // mouse in screen coordinates
    // True for the view whose bounds hold the point in the owner's coordinates (a mouse event's target).
    bool ContainsMouse(const TEvent& event) const;

    // Modal execution and validation.
    virtual std::uint16_t Execute();  // a plain view returns cmCancel
    virtual void EndModal(std::uint16_t command);
    virtual bool Valid(std::uint16_t command);
    TView* TopView();  // the innermost modal view that holds this one

    // Data records: DataSize bytes that GetData writes and SetData reads.
    virtual std::size_t DataSize();
    virtual void GetData(void* record);
    virtual void SetData(const void* record);

    // Neighbours in the owner's list, front to back (nullptr at the ends).
    TView* NextView() const;
    TView* PrevView() const;
    TView* Prev() const;  // the one in front, wrapping around

    // The commands enabled for the whole program.
    static bool CommandEnabled(TCommand command);
    static void EnableCommands(const TCommandSet& commands);
    static void DisableCommands(const TCommandSet& commands);
    static void EnableCommand(TCommand command);
    static void DisableCommand(TCommand command);
    static void GetCommands(TCommandSet& commands);
    static void SetCommands(const TCommandSet& commands);
    // The set a new program starts with: everything but the window commands.
    static void ResetCommands();
    // True once the set changed; the program broadcasts cmCommandSetChanged from Idle and clears it.
    static bool commandSetChanged;

    // Fields, public as in the classic framework.
    TGroup* Owner = nullptr;  // borrowed: the group that owns this view
    TView* Next = nullptr;  // the next view behind in the owner's circular list
    TPoint Origin;
    TPoint Size;
    TPoint Cursor;
    std::uint8_t GrowMode = 0;
    std::uint8_t DragMode = dmLimitLoY;
    std::uint16_t HelpCtx = hcNoContext;
    std::uint16_t State = sfVisible;
    std::uint16_t Options = 0;
    std::uint16_t EventMask = evMouseDown | evKeyDown | evCommand;

protected:
    // Redraws what lies under rect (owner coordinates): the owner's views, clipped to it.
    void DrawUnder(const TRect& rect);
    // The bounds with the shadow, when the view casts one.
    TRect ShadowBounds() const;
    // Called by DrawView and the state changes: where the cursor is now.
    void UpdateCursor();

private:
    friend class TGroup;
    friend class TDrawing;
    void WriteRow(int x, int y, const TCell* cells, int count);
    void MoveGrow(TPoint p, TPoint s, const TRect& limits, TPoint minSize, TPoint maxSize, std::uint8_t mode);
    void DragByMouse(TEvent& event, std::uint8_t mode, const TRect& limits, TPoint minSize, TPoint maxSize);
    void DragByKeys(TEvent& event, std::uint8_t mode, const TRect& limits, TPoint minSize, TPoint maxSize);
};
using PView = TView*;

// Sends receiver an event of kind what with the command and info, at once, and returns the InfoPtr of the
// view that handled it (the handler clears the event with ClearEvent), or nullptr when none did.
void* Message(TView* receiver, std::uint16_t what, TCommand command, void* infoPtr);
void* Message(TView* receiver, std::uint16_t what, TCommand command, std::int32_t infoInt);

}  // namespace lecterna
