#pragma once
// TGroup: a view made of subviews, which it owns. The subviews form a list from the front (First) to the
// back (Last); Insert puts a view in front, so the list runs against the order of insertion. One subview
// is the current one (selected); when the group is focused, so is its current view.
//
// Events: keyboard and command events go in three phases, to the subviews with ofPreProcess, to the
// current view, then to the subviews with ofPostProcess (each phase only while the event is unhandled);
// mouse events go to the front-most visible subview under the mouse; broadcasts go to every subview.
// A subview removed or deleted while an event is dispatched gets no more of it.
//
// Data records: GetData and SetData walk the subviews in the order they were inserted, each taking its
// DataSize bytes in turn; DataSize is their sum. So a dialog's record is its controls' data, in the order
// the controls were inserted, packed without gaps.
#include <cstdint>
#include <vector>

#include "objects/function_ref.h"
#include "tui/view.h"

namespace lecterna {

class TScreenBuffer;

enum class TSelectMode { Normal, Enter, Leave };

class TGroup : public TView {
public:
    explicit TGroup(const TRect& bounds);
    ~TGroup() override;  // deletes the subviews

    // Inserts view (which must not be in a group) in front of all others, centring it when its options
    // ask. The group takes ownership.
    void Insert(TView* view);
    // Inserts view just in front of target (a subview), or at the back when target is nullptr.
    void InsertBefore(TView* view, TView* target);
    // Removes view (a subview) without deleting it; the caller owns it again.
    void Delete(TView* view);

    TView* First() const;  // the front subview, nullptr when empty
    TView* Last = nullptr;  // the back subview
    TView* Current = nullptr;  // the selected subview, or nullptr
    int Count() const;

    // Calls action for each subview from front to back; a subview may delete itself in the action.
    void ForEach(TFunctionRef<void(TView*)> action);
    // The first subview, from the front, for which test is true.
    TView* FirstThat(TFunctionRef<bool(TView*)> test);
    // The front-most visible subview with all of the option bits; nullptr when none.
    TView* FirstMatch(std::uint16_t state, std::uint16_t options);
    bool Contains(const TView* view) const;  // view is a direct subview

    // Drawing: while locked, nothing inside is drawn; the last Unlock draws the group once if anything
    // asked to be drawn meanwhile.
    void Lock();
    void Unlock();
    bool Locked() const { return lockFlag_ > 0; }
    void Redraw();  // draws every subview
    void Draw() override;

    // Focus.
    void SetCurrent(TView* view, TSelectMode mode);
    void ResetCurrent();  // the front-most visible, enabled, selectable view becomes current
    // The next (forwards: behind, else in front, wrapping) visible, enabled, selectable subview after the
    // current one; nullptr when there is none.
    TView* FindNext(bool forwards);
    void SelectNext(bool forwards);
    bool FocusNext(bool forwards);

    // Modal execution: runs view (inserted for the while when it has no owner) until EndModal.
    std::uint16_t ExecView(TView* view);
    std::uint16_t Execute() override;
    void EndModal(std::uint16_t command) override;
    virtual void EventError(TEvent& event);  // an event nobody handled in Execute: passed to the owner

    void HandleEvent(TEvent& event) override;
    // Any visible, enabled subview's hot key.
    bool HasHotKey(TKeyCode keyCode) const override;
    void ChangeBounds(const TRect& bounds) override;
    void SetState(std::uint16_t state, bool enable) override;
    bool Valid(std::uint16_t command) override;
    std::uint16_t GetHelpCtx() override;
    std::size_t DataSize() override;
    void GetData(void* record) override;
    void SetData(const void* record) override;

    std::uint16_t EndState = 0;  // the result of the modal loop, 0 while it runs
    std::uint16_t Phase = 0;  // the phase of the event being dispatched
    static constexpr std::uint16_t phFocused = 0, phPreProcess = 1, phPostProcess = 2;

protected:
    // Set by the program: the screen the whole tree draws into.
    TScreenBuffer* screen_ = nullptr;
    // Draws the subviews that meet rect (own coordinates), clipped to it.
    void DrawRect(const TRect& rect);
    // While locked: draw the whole group at the last Unlock even if nothing inside asked to.
    void DrawAtUnlock() { drawPending_ = true; }
    // Removes and deletes every subview, without drawing.
    void DeleteSubviews();

private:
    friend class TView;
    friend class TDrawing;
    void InsertView(TView* view, TView* target);
    void RemoveView(TView* view);
    void DispatchTo(TView* view, TEvent& event);
    void BuildCover();

    int lockFlag_ = 0;
    bool drawPending_ = false;
    // While Redraw runs: for each cell of the group, the front-most visible subview on it (or none) and
    // whether a shadow falls on it, so drawing a subview's row need not look at every view in front.
    struct TCover {
        int width = 0;
        int height = 0;
        std::vector<const TView*> owner;
        std::vector<std::uint8_t> shadow;
    };
    TCover cover_;
    bool coverActive_ = false;
    std::uint64_t membership_ = 0;  // counts inserts and removals
};
using PGroup = TGroup*;

}  // namespace lecterna
