// SPDX-License-Identifier: MIT
// The scroll-bar control: a horizontal or vertical bar whose Position runs from Min to
// Max - PageSize + 1.  The mouse goes through the runtime's scroll-bar tracker, the keys
// (arrows: SmallChange, PgUp/PgDn: LargeChange, Home/End: the ends) through the same
// requests; each request reaches OnScroll with the proposed position, which the handler
// may change, and a changed Position fires OnChange.
#pragma once

#include "platform/controls/ScrollBars.h"
#include "platform/controls/WinControl.h"

namespace zrk {

enum class TScrollCode {
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTrack,
    scTop,
    scBottom,
    scEndScroll
};
using TScrollEvent = TEvent<TObject*, TScrollCode, int&>;

class TScrollBar : public TWinControl {
    ZRK_CLASS(TScrollBar)
public:
    explicit TScrollBar(TComponent* owner);

    TScrollBarKind Kind() const noexcept { return FKind; }
    // Turning the bar swaps its width and height (not while it is read from a stream).
    void SetKind(TScrollBarKind v);
    int Min() const noexcept { return FMin; }
    void SetMin(int v) { SetParams(FPosition, v, FMax); }
    int Max() const noexcept { return FMax; }
    void SetMax(int v) { SetParams(FPosition, FMin, v); }
    int Position() const noexcept { return FPosition; }
    void SetPosition(int v) { SetParams(v, FMin, FMax); }
    int PageSize() const noexcept { return FPageSize; }
    void SetPageSize(int v);
    int SmallChange() const noexcept { return FSmallChange; }
    void SetSmallChange(int v);
    int LargeChange() const noexcept { return FLargeChange; }
    void SetLargeChange(int v);
    // Position clamped to the range.  Raises EInvalidOperation when Max < Min or the page
    // does not fit the range; while the bar is read from a stream the check waits for Loaded.
    void SetParams(int position, int min, int max);

    // The scroll information and layout the bar paints (for tests and owners).
    const TScrollInfoState& Info() const noexcept { return FInfo; }
    TScrollBarLayout Layout() const;
    // The part under the cursor while no button is held (the themed look lights it).
    TScrollBarPart HotPart() const noexcept { return FHot; }

    TNotifyEvent OnChange;
    TScrollEvent OnScroll;

    void WndProc(TMessage& m) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void PaintWindow(HDC dc) override;
    void Loaded() override;
    virtual void Change();
    virtual void Scroll(TScrollCode code, int& pos);
    // One request (SB_* code) of the mouse or the keys.
    void DoScroll(UINT code);

private:
    bool Vertical() const noexcept { return FKind == TScrollBarKind::sbVertical; }
    void Check() const;
    void SyncInfo();
    bool ScrollKey(Word key, bool down);
    void SetHot(TScrollBarPart part);
    TScrollBarKind FKind = TScrollBarKind::sbHorizontal;
    int FMin = 0, FMax = 100, FPosition = 0, FPageSize = 0;
    int FSmallChange = 1, FLargeChange = 1;
    TScrollInfoState FInfo{false};
    TScrollBarTracker FTracker;
    TScrollBarPart FHot = TScrollBarPart::spNone;
};

// Draws scroll-bar parts with the style engine while it is on; installed as the runtime's
// scroll-bar theme hook by InstallStyledScrollBars (a TScrollBar installs it too).
bool DrawStyledScrollBarPart(const TScrollBarPartPaint& part);
void InstallStyledScrollBars() noexcept;

} // namespace zrk
