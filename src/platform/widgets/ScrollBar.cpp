// SPDX-License-Identifier: MIT
#include "platform/widgets/ScrollBar.h"

#include "platform/classes/TypeInfoBuilder.h"
#include "platform/core/Exceptions.h"
#include "platform/styles/StyleServices.h"

namespace zrk {

namespace {

const TTypeInfo& KindType() {
    static const TTypeInfo t = MakeEnumType(u"TScrollBarKind", {u"sbHorizontal", u"sbVertical"});
    return t;
}
const TTypeInfo& ScrollEventType() {
    static const TTypeInfo t = MakeMethodType(u"TScrollEvent", TScrollEvent::Signature());
    return t;
}

constexpr int MaxChange = 32767;
constexpr std::uint32_t SBS_HORZ = 0x0, SBS_VERT = 0x1;

[[noreturn]] void RangeError() {
    throw EInvalidOperation(u"Scroll bar property out of range");
}

} // namespace

ZRK_CLASS_IMPL_PUBLISHED(TScrollBar, TWinControl, &ComponentFactory<TScrollBar>) {
    P.Prop<&TScrollBar::Kind, &TScrollBar::SetKind>(u"Kind", KindType())
        .Default(TScrollBarKind::sbHorizontal);
    P.Prop<&TScrollBar::LargeChange, &TScrollBar::SetLargeChange>(u"LargeChange").Default(1);
    P.Prop<&TScrollBar::Max, &TScrollBar::SetMax>(u"Max").Default(100);
    P.Prop<&TScrollBar::Min, &TScrollBar::SetMin>(u"Min").Default(0);
    P.Prop<&TScrollBar::PageSize, &TScrollBar::SetPageSize>(u"PageSize").Default(0);
    P.Prop<&TScrollBar::Position, &TScrollBar::SetPosition>(u"Position").Default(0);
    P.Prop<&TScrollBar::SmallChange, &TScrollBar::SetSmallChange>(u"SmallChange").Default(1);
    P.Prop<&TScrollBar::TabStop, &TScrollBar::SetTabStop>(u"TabStop").Default(true);
    P.Prop<&TScrollBar::OnChange, &TScrollBar::OnChange>(u"OnChange");
    P.Prop<&TScrollBar::OnScroll, &TScrollBar::OnScroll>(u"OnScroll", ScrollEventType());
}

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner) {
    // Each bar installs the themed scroll-bar hook again; the call only stores the drawing
    // function, so repeating it is harmless.
    InstallStyledScrollBars();
    // Double clicks are dropped so that a quick second click is handled as another press and steps
    // the bar again.
    FControlStyle.Exclude(TControlStyleFlag::csDoubleClicks).Exclude(TControlStyleFlag::csSetCaption);
    FControlStyle.Include(TControlStyleFlag::csOpaque);
    FTabStop = true;
    // The scroll information starts from the field defaults (0..100, page 0, position 0), so
    // Layout and painting have a range before any property is set.
    SyncInfo();
    // The default bar is 121 pixels long and as tall as the system's horizontal scroll bar,
    // matching the default horizontal kind.
    SetBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
}

void TScrollBar::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.Style |= Vertical() ? SBS_VERT : SBS_HORZ;
    // Without CS_DBLCLKS the window receives WM_LBUTTONDOWN instead of WM_LBUTTONDBLCLK for a fast
    // second click.
    p.WindowClassStyle &= ~UINT(CS_DBLCLKS);
}

void TScrollBar::SetKind(TScrollBarKind v) {
    if (v == FKind) return;
    FKind = v;
    // The width and height are swapped, so a 121 x 17 horizontal bar becomes 17 x 121. While
    // loading, the streamed bounds already fit the streamed kind and are kept.
    if (!HasState(TComponentStateFlag::csLoading)) SetBounds(Left(), Top(), Height(), Width());
    // The window style carries SBS_HORZ or SBS_VERT from CreateParams, so a new kind needs a new
    // window.
    RecreateWnd();
    Invalidate();
}

void TScrollBar::Check() const {
    // This is the same range rule SetParams applies, for values that were stored unchecked while
    // loading. Int64 keeps Max - Min + 1 from overflowing when Min is very negative.
    if (FMax < FMin || Int64(FPageSize) > Int64(FMax) - FMin + 1) RangeError();
}

void TScrollBar::SetParams(int position, int min, int max) {
    bool loading = HasState(TComponentStateFlag::csLoading);
    // The page size must fit the new range. With min 0 and max 9, a page of 10 passes and a page
    // of 11 raises.
    if (!loading && (max < min || Int64(FPageSize) > Int64(max) - min + 1)) RangeError();
    FMin = min;
    FMax = max;
    // The last reachable position is max - PageSize + 1. With min 0, max 100 and page 10, a
    // request for 95 becomes 91. With page 0 the limit is max itself.
    if (!loading) position = std::clamp(position, min, FPageSize > 0 ? max - FPageSize + 1 : max);
    bool changed = position != FPosition;
    FPosition = position;
    SyncInfo();
    Invalidate();
    // OnChange fires only for a real change outside loading, so clamping to the same value stays
    // silent.
    if (changed && !loading) Change();
}

void TScrollBar::SetPageSize(int v) {
    if (v == FPageSize) return;
    bool loading = HasState(TComponentStateFlag::csLoading);
    // Negative pages and pages wider than the range are refused. Zero is allowed and means no
    // page.
    if (!loading && (v < 0 || Int64(v) > Int64(FMax) - FMin + 1)) RangeError();
    FPageSize = v;
    // FPageSize is already updated here, so SetParams re-clamps the position against the new last
    // position.
    if (!loading) SetParams(FPosition, FMin, FMax); // the position may now be past the end
    SyncInfo();
    Invalidate();
}

void TScrollBar::SetSmallChange(int v) {
    if (v < 1 || v > MaxChange) throw EInvalidOperation(u"SmallChange must lie between 1 and 32767");
    FSmallChange = v;
}

void TScrollBar::SetLargeChange(int v) {
    if (v < 1 || v > MaxChange) throw EInvalidOperation(u"LargeChange must lie between 1 and 32767");
    FLargeChange = v;
}

// Streamed values were stored unchecked, so the range is validated once all of them are in, and
// the position is then clamped.
void TScrollBar::Loaded() {
    TWinControl::Loaded();
    Check();
    SetParams(FPosition, FMin, FMax);
}

void TScrollBar::SyncInfo() {
    TScrollInfo si;
    si.Mask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.Min = FMin;
    // While loading, Max may be below Min for a moment; the info range is kept non-inverted and
    // the page non-negative.
    si.Max = std::max(FMin, FMax);
    si.Page = UINT(std::max(0, FPageSize));
    si.Pos = FPosition;
    FInfo.SetInfo(si);
}

void TScrollBar::Change() {
    Changed();
    OnChange(this);
}

void TScrollBar::Scroll(TScrollCode code, int& pos) {
    OnScroll(this, code, pos);
}

void TScrollBar::DoScroll(UINT code) {
    static const TScrollCode codes[] = {
        TScrollCode::scLineUp,   TScrollCode::scLineDown, TScrollCode::scPageUp,
        TScrollCode::scPageDown, TScrollCode::scPosition, TScrollCode::scTrack,
        TScrollCode::scTop,      TScrollCode::scBottom,   TScrollCode::scEndScroll};
    // SB_LINEUP through SB_ENDSCROLL are 0 through 8, the same order as codes, so codes[code]
    // stays inside the array.
    if (code > SB_ENDSCROLL) return;
    // Int64 lets position plus SmallChange or LargeChange exceed the int range before the clamp.
    Int64 pos = FPosition;
    switch (code) {
    case SB_LINEUP:
        pos -= FSmallChange;
        break;
    case SB_LINEDOWN:
        pos += FSmallChange;
        break;
    case SB_PAGEUP:
        pos -= FLargeChange;
        break;
    case SB_PAGEDOWN:
        pos += FLargeChange;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        pos = FInfo.TrackPos(); // the full 32 bits, not the request's 16
        break;
    case SB_TOP:
        pos = FMin;
        break;
    case SB_BOTTOM:
        pos = FMax;
        break;
    default:
        break;
    }
    // Example: position 95, Max 100, page 10, LargeChange 10 gives 105, which is clamped by
    // FInfo.MaxPos(). SB_BOTTOM's FMax is clamped the same way.
    int p = int(std::clamp<Int64>(pos, FMin, FInfo.MaxPos()));
    // OnScroll may rewrite p, and SetPosition clamps whatever it returns through SetParams.
    Scroll(codes[code], p);
    SetPosition(p);
}

TScrollBarLayout TScrollBar::Layout() const {
    return ScrollBarGeometry(ClientRect(), Vertical(), FInfo, TScrollBarMetrics::System(Vertical()));
}

void TScrollBar::PaintWindow(HDC dc) {
    TScrollBarPaintState ps;
    ps.Pressed = FTracker.PressedPart();
    ps.Hot = FHot;
    ps.Enabled = Enabled();
    PaintScrollBar(dc, Layout(), Vertical(), FInfo, ps);
}

void TScrollBar::SetHot(TScrollBarPart part) {
    if (part == FHot) return;
    FHot = part;
    Invalidate();
}

bool TScrollBar::ScrollKey(Word key, bool down) {
    UINT code;
    switch (key) {
    case VK_UP:
    case VK_LEFT:
        code = SB_LINEUP;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        code = SB_LINEDOWN;
        break;
    case VK_PRIOR:
        code = SB_PAGEUP;
        break;
    case VK_NEXT:
        code = SB_PAGEDOWN;
        break;
    case VK_HOME:
        code = SB_TOP;
        break;
    case VK_END:
        code = SB_BOTTOM;
        break;
    default:
        return false;
    }
    // Releasing a key sends SB_ENDSCROLL, which leaves the position unchanged but still reaches
    // OnScroll as scEndScroll.
    DoScroll(down ? code : UINT(SB_ENDSCROLL));
    return true;
}

void TScrollBar::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_GETDLGCODE:
        // This asks dialog navigation to leave the arrow keys to the bar.
        m.Result = DLGC_WANTARROWS;
        return;
    case CN_HSCROLL:
    case CN_VSCROLL:
        // The SB_* request sits in the low word of WParam.
        DoScroll(LoWord(m.WParam));
        return;
    case WM_KEYDOWN:
    case WM_KEYUP:
        // OnKeyDown / OnKeyUp have had the key already (CN_KEYDOWN / CN_KEYUP).
        if (Enabled()) ScrollKey(Word(m.WParam), m.Msg == WM_KEYDOWN);
        break;
    case WM_LBUTTONDOWN: {
        // A click focuses the bar first, so the keys work after using the mouse.
        if (CanFocus() && !Focused()) SetFocus();
        // The tracker's requests are addressed to this window with the CN_ message for its
        // orientation, so mouse scrolling comes back through the CN_ cases into DoScroll.
        TScrollTarget target{Handle(), UINT(Vertical() ? CN_VSCROLL : CN_HSCROLL), LPARAM(Handle())};
        FTracker.MouseDown({GetXLParam(m.LParam), GetYLParam(m.LParam)}, ClientRect(), Vertical(), FInfo,
                           target);
        Invalidate();
        break;
    }
    case WM_MOUSEMOVE:
        // No part is lit while a button is held; the pressed part is shown instead.
        SetHot(FTracker.Active() ? TScrollBarPart::spNone
                                 : Layout().PartAt({GetXLParam(m.LParam), GetYLParam(m.LParam)}));
        if (FTracker.Active()) {
            TScrollBarPart before = FTracker.PressedPart();
            FTracker.MouseMove({GetXLParam(m.LParam), GetYLParam(m.LParam)});
            // A repaint happens only when the cursor enters or leaves the pressed part, not on
            // every move.
            if (FTracker.PressedPart() != before) Invalidate();
        }
        break;
    case WM_LBUTTONUP:
        if (FTracker.Active()) {
            FTracker.MouseUp({GetXLParam(m.LParam), GetYLParam(m.LParam)});
            Invalidate();
        }
        break;
    case CM_MOUSELEAVE:
        SetHot(TScrollBarPart::spNone);
        break;
    case WM_CANCELMODE:
    // Losing capture or the window ends tracking, so no part stays drawn pressed.
    case WM_CAPTURECHANGED:
    case WM_DESTROY:
        if (FTracker.Active()) {
            FTracker.Cancel();
            Invalidate();
        }
        break;
    default:
        break;
    }
    // Messages that break here also reach the base class. The dialog-code and CN_ cases return
    // earlier and do not.
    TWinControl::WndProc(m);
}

// ---- the themed look ------------------------------------------------------------------------

bool DrawStyledScrollBarPart(const TScrollBarPartPaint& p) {
    const TStyleServices& s = StyleServices();
    // Returning false tells the caller nothing was drawn while styles are off.
    if (!s.UseThemes()) return false;
    // States of thumbs and tracks: normal, hot, pressed, disabled.
    int four = p.Disabled ? 4 : p.Pressed ? 3 : p.Hot ? 2 : 1;
    // Part 0 is replaced below. Thumbs and tracks keep the four-state value as their state.
    TThemedElementDetails d{TThemedElement::teScrollBar, 0, four};
    switch (p.Part) {
    case TScrollBarPart::spNone:
        d.Part = SBP_SIZEBOX;
        d.State = SZB_RIGHTALIGN;
        break;
    case TScrollBarPart::spLineUp:
    case TScrollBarPart::spLineDown: {
        bool first = p.Part == TScrollBarPart::spLineUp;
        int dir = p.Vertical ? (first ? 0 : 1) : (first ? 2 : 3); // up, down, left, right
        d.Part = SBP_ARROWBTN;
        // Arrow states come in groups of four per direction. A hot down arrow gives four 2 and dir
        // 1, so the state is ABS_UPNORMAL + 4 + 1.
        d.State = ABS_UPNORMAL + dir * 4 + (four - 1);
        break;
    }
    case TScrollBarPart::spThumb:
        d.Part = p.Vertical ? SBP_THUMBBTNVERT : SBP_THUMBBTNHORZ;
        break;
    case TScrollBarPart::spPageUp:
        d.Part = p.Vertical ? SBP_UPPERTRACKVERT : SBP_UPPERTRACKHORZ;
        break;
    case TScrollBarPart::spPageDown:
        d.Part = p.Vertical ? SBP_LOWERTRACKVERT : SBP_LOWERTRACKHORZ;
        break;
    }
    return s.DrawElement(p.Dc, d, p.Rect);
}

void InstallStyledScrollBars() noexcept {
    SetScrollBarThemeProc(&DrawStyledScrollBarPart);
}

namespace {
// From the moment the program starts (the widgets library is linked whole): the bars of every
// window and list are themed like the control, though the runtime knows no style engine.
const bool GStyledScrollBarsInstalled = [] {
    // This runs during static initialization, before main.
    InstallStyledScrollBars();
    return true;
}();
} // namespace

} // namespace zrk
