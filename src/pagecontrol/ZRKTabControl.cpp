// SPDX-License-Identifier: MIT
#include "pagecontrol/ZRKTabControl.h"

#include "pagecontrol/ZRKTabDump.h"
#include "pagecontrol/ZRKTabPaint.h"

#include "paint/ZRKCaptions.h"
#include "paint/ZRKImageAccess.h"
#include "platform/classes/TypeInfo.h"
#include "platform/controls/Form.h"
#include "platform/controls/InputManager.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CustomImageList.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Gdi.h"
#include "platform/text/TextLayout.h"
#include "platform/widgets/Menus.h"
#include "services/ZRKTimer.h"

#include <algorithm>

namespace zrk {

ZRK_CLASS_IMPL(TZRKCustomTabControl, TZRKCustomSheetControl, nullptr)

using Kind = TZRKTabButtonKind;
using Flag = TControlStyleFlag;

namespace {

// The two scroll arrows are the only buttons that repeat while held: ButtonPressed starts the
// timer for them, and TimerTick scrolls only when the pressed button is one of these.
bool IsScrollKind(Kind k) {
    return k == Kind::tbkScrollLeft || k == Kind::tbkScrollRight;
}

// The close button and both scroll arrows have a place in the layout's button table; tbkTab and
// tbkNone do not, so this guards every FLayout.Button lookup below.
bool IsButtonKind(Kind k) {
    return k == Kind::tbkClose || IsScrollKind(k);
}

// Clamps to the signed 16-bit range, so SetTabSize stores 70000 as 32767 and -40000 as -32768.
int SmallIntOf(int v) {
    return std::clamp(v, -32768, 32767);
}

// A screen DC with a font selected, for measuring outside painting.
class TScreenCanvas {
public:
    // Borrows the screen DC for as long as this object lives and copies the font into the canvas;
    // a null font leaves the canvas font as it was.
    explicit TScreenCanvas(TFont* font) : FDc(GetDC(nullptr)) {
        Canvas.SetHandle(FDc);
        if (font) Canvas.Font().Assign(font);
    }
    // The canvas lets go of the handle before the DC is released.
    ~TScreenCanvas() {
        Canvas.SetHandle(nullptr);
        ReleaseDC(nullptr, FDc);
    }
    TScreenCanvas(const TScreenCanvas&) = delete;
    TScreenCanvas& operator=(const TScreenCanvas&) = delete;
    TCanvas Canvas;

private:
    HDC FDc;
};

} // namespace

// Built on the first call and handed out by reference after that; later calls build nothing.
const TTypeInfo& TabStyleType() {
    static const TTypeInfo t = MakeEnumType(
        u"TZRKTabStyle", {u"tsTabs", u"tsButtons", u"tsFlatButtons", u"tsSquareTabs", u"tsNetTabs"});
    return t;
}

const TTypeInfo& TabPositionType() {
    static const TTypeInfo t = MakeEnumType(u"TTabPosition", {u"tpTop", u"tpBottom", u"tpLeft", u"tpRight"});
    return t;
}

const TTypeInfo& TabOptionType() {
    static const TTypeInfo t =
        MakeEnumType(u"TZRKTabOption", {u"toCloseButton", u"toNoTabIfEmpty", u"toShowBorder",
                                        u"toShowFocusRect", u"toMouseWheelSupport", u"toShowAccelChar"});
    return t;
}

// The set type is built over the option enum, so the first call here also builds TabOptionType.
const TTypeInfo& TabOptionsType() {
    static const TTypeInfo t = MakeSetType(u"TZRKTabOptions", TabOptionType());
    return t;
}

const TTypeInfo& TabAlignmentType() {
    static const TTypeInfo t = MakeEnumType(
        u"TZRKAlignment", {u"agTopLeft", u"agTopCenter", u"agTopRight", u"agCenterLeft", u"agCenter",
                           u"agCenterRight", u"agBottomLeft", u"agBottomCenter", u"agBottomRight"});
    return t;
}

// The control takes child controls (its sheets) and paints its own background instead of the
// parent's. AutoFocus is turned off here, unlike the sheet container's default. Changes to the
// caption effect are routed to Font3DChanged, which ignores those raised while painting or laying
// out.
TZRKCustomTabControl::TZRKCustomTabControl(TComponent* owner) : TZRKCustomSheetControl(owner) {
    RegisterTabControlDump();
    FControlStyle.Include(Flag::csAcceptsControls);
    FControlStyle.Include(Flag::csOpaque);
    FControlStyle.Exclude(Flag::csParentBackground);
    SetAutoFocus(false);
    SetTabStop(true);
    FFont3D = std::make_unique<TZRKFxCaption>();
    FFont3D->SetOnChange(TNotifyEvent(this, &TZRKCustomTabControl::Font3DChanged));
    FCloseBtnBitmap = std::make_unique<TBitmap>();
    MakeCloseGlyph();
}

// The repeat timer is freed first. The effect's OnChange is cleared before the effect is freed, so
// a change it reports while going away no longer reaches Font3DChanged.
TZRKCustomTabControl::~TZRKCustomTabControl() {
    FTimer.reset();
    FFont3D->SetOnChange(nullptr);
    FFont3D.reset();
    FCloseBtnBitmap.reset();
}

// The caption close glyph is drawn into a 14x13 bitmap over a rectangle that reaches one pixel
// past every edge (-1..15 by -1..14), so the frame's outermost pixel row and column fall outside
// the bitmap.
void TZRKCustomTabControl::MakeCloseGlyph() {
    FCloseBtnBitmap->SetSize(14, 13);
    TRect r{-1, -1, 15, 14};
    DrawFrameControl(FCloseBtnBitmap->Canvas()->Handle(), r, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_FLAT);
    FCloseBtnBitmap->SetTransparent(true);
}

// ---- properties ------------------------------------------------------------------------

bool TZRKCustomTabControl::GetTabBool(int index) const noexcept {
    // Indices: 0 ShowTabs, 1 OwnerDraw, 2 ScrollOpposite, 3 MultiLine, 4 RaggedRight, 5 HotTrack;
    // any other index reads false.
    switch (index) {
    case 0:
        return FShowTabs;
    case 1:
        return FOwnerDraw;
    case 2:
        return FScrollOpposite;
    case 3:
        return FMultiLine;
    case 4:
        return FRaggedRight;
    case 5:
        return FHotTrack;
    default:
        return false;
    }
}

// Same index map as GetTabBool; an unknown index is ignored.
void TZRKCustomTabControl::SetTabBool(int index, bool v) {
    bool* field = nullptr;
    switch (index) {
    case 0:
        field = &FShowTabs;
        break;
    case 1:
        field = &FOwnerDraw;
        break;
    case 2:
        field = &FScrollOpposite;
        break;
    case 3:
        field = &FMultiLine;
        break;
    case 4:
        field = &FRaggedRight;
        break;
    case 5:
        field = &FHotTrack;
        break;
    default:
        return;
    }
    // Setting the value the flag already has costs no relayout.
    if (*field == v) return;
    *field = v;
    // ScrollOpposite and RaggedRight only matter on several rows.
    if ((index == 2 || index == 4) && !FMultiLine) return;
    // Relayout drops the measured lengths, marks the layout stale and realigns the sheets, since
    // the display rectangle can move.
    Relayout();
}

// Indices: 0 TabWidth, 1 TabHeight, 2 OffsetX, 3 OffsetY, 4 MinTabWidth; any other index reads 0.
int TZRKCustomTabControl::GetTabSize(int index) const noexcept {
    switch (index) {
    case 0:
        return FTabWidth;
    case 1:
        return FTabHeight;
    case 2:
        return FOffsetX;
    case 3:
        return FOffsetY;
    case 4:
        return FMinTabWidth;
    default:
        return 0;
    }
}

void TZRKCustomTabControl::SetTabSize(int index, int v) {
    int* field = nullptr;
    switch (index) {
    case 0:
        field = &FTabWidth;
        break;
    case 1:
        field = &FTabHeight;
        break;
    case 2:
        field = &FOffsetX;
        break;
    case 3:
        field = &FOffsetY;
        break;
    case 4:
        field = &FMinTabWidth;
        break;
    default:
        return;
    }
    // Clamping comes before the comparison, so setting 70000 on a field that already holds 32767
    // does nothing.
    v = SmallIntOf(v);
    if (*field == v) return;
    *field = v;
    Relayout();
}

void TZRKCustomTabControl::SetTabPosition(TTabPosition v) {
    if (v == FTabPosition) return;
    // Checked against the current style before anything is stored: a rejected position throws and
    // leaves both the position and the layout as they were.
    if (!TabStyleFitsPosition(FTabStyle, v)) throw EInvalidOperation(TabPositionIncompatibleMessage);
    FTabPosition = v;
    Relayout();
}

void TZRKCustomTabControl::SetTabStyle(TZRKTabStyle v) {
    if (v == FTabStyle) return;
    // The mirror of SetTabPosition: the new style must fit the current position, or nothing
    // changes.
    if (!TabStyleFitsPosition(v, FTabPosition)) throw EInvalidOperation(TabPositionIncompatibleMessage);
    FTabStyle = v;
    Relayout();
}

void TZRKCustomTabControl::SetOptions(TZRKTabOptions v) {
    if (v == FOptions) return;
    FOptions = v;
    InvalidateTabLengths(); // toShowAccelChar changes what a caption measures
    // The overridden Invalidate also marks the layout stale, so the next TabLayout rebuilds with
    // the new options.
    Invalidate();
}

void TZRKCustomTabControl::SetTabAlignment(TZRKAlignment v) {
    if (v == FTabAlignment) return;
    FTabAlignment = v;
    Invalidate();
}

void TZRKCustomTabControl::SetTabBkColor(TColor v) {
    if (v == FTabBKColor) return;
    FTabBKColor = v;
    Invalidate();
}

// Registers for free notification, so Notification clears FTabMenu when the menu is destroyed
// instead of keeping a dangling pointer.
void TZRKCustomTabControl::SetTabMenu(TPopupMenu* v) {
    if (v == FTabMenu) return;
    if (FTabMenu) FTabMenu->RemoveFreeNotification(this);
    FTabMenu = v;
    if (FTabMenu) FTabMenu->FreeNotification(this);
}

void TZRKCustomTabControl::Notification(TComponent* component, TOperation operation) {
    TZRKCustomSheetControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FTabMenu) FTabMenu = nullptr;
}

void TZRKCustomTabControl::Relayout() {
    SettingsChanged(nullptr);
    Realign();
}

bool TZRKCustomTabControl::IsDesigning() const noexcept {
    return HasState(TComponentStateFlag::csDesigning);
}

// ---- measuring and placement -----------------------------------------------------------

void TZRKCustomTabControl::TabFont(TFont& font) {
    // A copy of the control font; a font that IsTrueTypeFont rejects is renamed to Arial, and the
    // rest of what Assign copied is kept.
    font.Assign(Font());
    if (!IsTrueTypeFont(font)) font.SetName(u"Arial");
}

// A fixed TabHeight wins. Otherwise the height of "Wq" (a capital and a descender) is measured on
// a fresh screen canvas and combined with the image height, which is -1 without images, the style
// and the theme.
int TZRKCustomTabControl::MeasureTabHeight() {
    if (FTabHeight != 0) return FTabHeight;
    TFont font;
    TabFont(font);
    TScreenCanvas m(&font);
    return TabHeightFromText(m.Canvas.TextHeight(u"Wq"), FIntImageHeight, FTabStyle, IsThemed());
}

// A fixed TabWidth gives every tab that same length. The measuring font is created once and kept
// until LayoutInput resets it, so one layout pass measures every caption with a single font.
int TZRKCustomTabControl::TabLength(int index) {
    if (FTabWidth != 0) return FTabWidth;
    if (!FMeasureFont) {
        FMeasureFont = std::make_unique<TFont>();
        TabFont(*FMeasureFont);
    }
    const bool horizontal = IsHorizontalTabPosition(FTabPosition);
    Cardinal flags = DT_SINGLELINE;
    if (UseRightToLeftReading()) flags |= DT_RTLREADING;
    if (!FOptions.Contains(TZRKTabOption::toShowAccelChar)) flags |= DT_NOPREFIX;
    if (horizontal) flags |= DT_VCENTER;
    // Measured unturned: a quarter turn only swaps the extent's sides.
    TRect r;
    const String caption = GetTabCaption(index);
    MeasureCaptionText(caption, FFont3D.get(), r, flags, 0, true, false, FMeasureFont.get());
    // A vertical caption counts one pixel more than its measured width.
    const int length = horizontal ? r.Width() : r.Width() + 1;
    // The image width and gap count only when ImageMissing is false; TabLengthFromText also
    // applies FMinTabWidth.
    return TabLengthFromText(length, !ImageMissing(), FIntImageWidth, FImageGap, FTabStyle, IsThemed(),
                             FMinTabWidth);
}

// Gathers everything LayoutTabs needs into one snapshot. TabLayout stores it in FInput, and the
// scroll helpers reuse it.
TZRKTabLayoutInput TZRKCustomTabControl::LayoutInput() {
    TZRKTabLayoutInput in;
    const TRect c = ClientRect();
    in.ClientWidth = c.Width();
    in.ClientHeight = c.Height();
    in.Position = FTabPosition;
    in.Style = FTabStyle;
    in.Themed = IsThemed();
    in.Options = FOptions;
    in.ShowTabs = FShowTabs;
    in.MultiLine = FMultiLine;
    in.RaggedRight = FRaggedRight;
    in.OffsetX = FOffsetX;
    in.OffsetY = FOffsetY;
    in.TabHeight = MeasureTabHeight();
    // Dropping any kept font means font changes made since the last layout are picked up.
    FMeasureFont.reset();
    // A negative page count is treated as no pages.
    const int n = std::max(GetPageCount(), 0);
    in.Pages.resize(std::size_t(n));
    // When FMeasureGen has moved on since the cache was filled, every kept length is discarded at
    // once.
    if (FMeasuredGen != FMeasureGen) {
        FMeasured.clear();
        FMeasuredGen = FMeasureGen;
    }
    // Entries follow the index, not the sheet: after a move or removal a slot keeps its old
    // length, and that length is measured again only when the caption at that index differs.
    FMeasured.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        TZRKTabLayoutPage& page = in.Pages[std::size_t(i)];
        page.Included = PageIncluded(i);
        if (!page.Included) continue;
        // A fixed width needs no cache, because TabLength answers FTabWidth without measuring.
        if (FTabWidth != 0) {
            page.Length = TabLength(i);
            continue;
        }
        // Measuring text is the costly part of a layout: a length is kept with its caption.
        TMeasuredTab& m = FMeasured[std::size_t(i)];
        String caption = GetTabCaption(i);
        // A slot whose length is negative, or whose caption changed, is measured again; otherwise
        // the kept length is reused.
        if (m.Length < 0 || m.Caption != caption) {
            m.Length = TabLength(i);
            m.Caption = std::move(caption);
        }
        page.Length = m.Length;
    }
    FMeasureFont.reset();
    in.ActiveIndex = GetTabIndex();
    in.FirstTab = FFirstTab;
    return in;
}

const TZRKTabLayout& TZRKCustomTabControl::TabLayout() {
    const TRect c = ClientRect();
    // A size change since the last snapshot makes the layout stale even if nothing invalidated it.
    if (c.Width() != FInput.ClientWidth || c.Height() != FInput.ClientHeight) FLayoutStale = true;
    // While going away the tab source may be gone already: answer from the last layout.
    if (HasState(TComponentStateFlag::csDestroying)) return FLayout;
    // FLayingOut stops re-entry: a call made while the layout is being built gets the previous
    // FLayout.
    if (FLayoutStale && !FLayingOut) {
        FLayingOut = true;
        try {
            FInput = LayoutInput();
            FLayout = LayoutTabs(FInput);
        } catch (...) {
            // On a failure the guard is cleared and the layout stays stale, so the next call tries
            // again.
            FLayingOut = false;
            throw;
        }
        FLayingOut = false;
        // The layout may correct the requested first tab, for example when it is past the last
        // tab; the corrected value becomes the starting point for the next layout.
        FFirstTab = FLayout.FirstTab;
        FLayoutStale = false;
    }
    return FLayout;
}

// Every repaint request also marks the layout stale.
void TZRKCustomTabControl::Invalidate() {
    FLayoutStale = true;
    TZRKCustomSheetControl::Invalidate();
}

// The sheets are laid out in the layout's DisplayRect; the incoming rectangle is replaced, not
// narrowed.
void TZRKCustomTabControl::AdjustClientRect(TRect& rect) {
    rect = TabLayout().DisplayRect;
}

int TZRKCustomTabControl::IndexOfTabAt(int x, int y) {
    return zrk::IndexOfTabAt(TabLayout(), {x, y});
}

// Returns the first page in page order whose caption matches, included or not; -1 when none does.
int TZRKCustomTabControl::IndexOfTabByCaption(const String& caption) {
    const int n = GetPageCount();
    for (int i = 0; i < n; ++i)
        if (GetTabCaption(i) == caption) return i;
    return -1;
}

// Walks the sheet list itself (Count and Sheet), whereas the caption search walks GetPageCount.
int TZRKCustomTabControl::IndexOfTabByName(const String& name) {
    for (int i = 0; i < Count(); ++i)
        if (Sheet(i)->Name() == name) return i;
    return -1;
}

// A point outside the client area gets an empty set; inside it, the point is either on a tab or
// nowhere.
THitTests TZRKCustomTabControl::GetHitTestInfoAt(int x, int y) {
    if (!ClientRect().Contains({x, y})) return {};
    return IndexOfTabAt(x, y) >= 0 ? THitTests{THitTest::htOnItem} : THitTests{THitTest::htNowhere};
}

// A tab that is not laid out (excluded, or scrolled out of view) gets an empty rectangle.
TRect TZRKCustomTabControl::TabRect(int index) {
    const TZRKTabListItem* item = TabLayout().Find(index);
    return item ? item->pRect : TRect{};
}

bool TZRKCustomTabControl::TabShowing(int index) {
    return TabLayout().Find(index) != nullptr;
}

TRect TZRKCustomTabControl::ButtonRect(TZRKTabButtonKind kind) {
    // tbkTab stands for the hot tab, so this gives the rectangle of the tab under the mouse.
    if (kind == Kind::tbkTab) return TabRect(FHotTabIndex);
    if (!IsButtonKind(kind)) return {};
    return TabLayout().Button(kind).Rect;
}

bool TZRKCustomTabControl::ButtonEnabled(TZRKTabButtonKind kind) {
    return IsButtonKind(kind) && TabLayout().Button(kind).Enabled;
}

// ---- scrolling -------------------------------------------------------------------------

void TZRKCustomTabControl::ScrollTabs(int delta) {
    // Several rows show every tab, so there is nothing to scroll; a zero step does nothing either.
    if (FMultiLine || delta == 0) return;
    const TZRKTabLayout& layout = TabLayout();
    // The layout is fetched first so FInput is current when the target is computed.
    const int first = ScrollTabsTarget(FInput, layout, delta);
    if (first == FFirstTab) return;
    FFirstTab = first;
    // Invalidate marks the layout stale, so the next layout starts from the new first tab.
    Invalidate();
}

void TZRKCustomTabControl::ScrollTabIntoView(int index) {
    if (FMultiLine) return;
    const TZRKTabLayout& layout = TabLayout();
    const int first = ScrollIntoViewTarget(FInput, layout, index);
    if (first == FFirstTab) return;
    FFirstTab = first;
    Invalidate();
}

void TZRKCustomTabControl::ButtonPressed(TZRKTabButtonKind kind) {
    ScrollTabs(kind == Kind::tbkScrollLeft ? -1 : 1);
    // A timer marked dead in its own tick is freed here, outside any tick.
    if (FTimerDead) FreeTimer();
    // The first repeat waits 200 ms longer than the steady rate; with FTimerInterval at 50 the
    // first tick comes after 250 ms.
    const Word first = Word(FTimerInterval + 200);
    if (!FTimer) {
        FTimer = std::make_unique<TZRKTimer>(first, TNotifyEvent(this, &TZRKCustomTabControl::TimerTick),
                                             true, false);
    } else {
        FTimer->SetInterval(first);
        FTimer->SetEnabled(true);
    }
}

void TZRKCustomTabControl::TimerTick(TObject*) {
    if (!FTimer || FTimerDead) return;
    try {
        // Once the first, longer delay has passed, ticks repeat at FTimerInterval.
        FTimer->SetInterval(FTimerInterval);
        // After a release or a slide off the button, FDownButton is no scroll kind and the tick
        // scrolls nothing.
        if (IsScrollKind(FDownButton)) {
            ScrollTabs(FDownButton == Kind::tbkScrollLeft ? -1 : 1);
            // Nothing more to scroll that way: the repeat ends.
            if (!ButtonEnabled(FDownButton)) FTimer->SetEnabled(false);
        }
    } catch (...) {
        // The timer cannot be destroyed inside its own tick; it is stopped here and freed on
        // the next release or press.
        FTimer->SetEnabled(false);
        // The dead flag makes later ticks return at once until FreeTimer resets it.
        FTimerDead = true;
        throw;
    }
}

void TZRKCustomTabControl::FreeTimer() {
    FTimer.reset();
    FTimerDead = false;
}

// ---- mouse -----------------------------------------------------------------------------

void TZRKCustomTabControl::InvalidateElement(TZRKTabButtonKind kind, int index) {
    TRect r;
    if (kind == Kind::tbkTab) {
        // A negative index means the hot tab; with no hot tab nothing is invalidated.
        const int i = index >= 0 ? index : FHotTabIndex;
        if (i < 0) return;
        // Reads FLayout directly: the area from the last layout is repainted without forcing a
        // rebuild.
        r = TabRepaintRect(FLayout, i, FTabPosition);
    } else if (IsButtonKind(kind)) {
        r = FLayout.Button(kind).Rect;
    }
    // tbkNone leaves the rectangle empty, and an empty rectangle invalidates nothing.
    if (!r.IsEmpty()) InvalidateRect(r, false);
}

void TZRKCustomTabControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TZRKCustomSheetControl::MouseDown(button, shift, x, y);
    const Kind hit = TabButtonAt(TabLayout(), {x, y});
    if (button == TMouseButton::mbLeft) {
        if (hit == Kind::tbkNone) {
            const int i = IndexOfTabAt(x, y);
            if (i >= 0) {
                // Selecting goes through SetTabIndex only for another tab, so clicking the active
                // tab does not switch again.
                if (i != GetTabIndex()) SetTabIndex(i);
                FDownButton = Kind::tbkTab;
            }
        } else {
            FDownButton = hit;
            // The close button only shows itself pressed here; MouseUp decides whether anything
            // closes.
            if (hit == Kind::tbkClose)
                InvalidateElement(hit); // closing waits for the release
            else
                ButtonPressed(hit);
        }
    } else if (button == TMouseButton::mbRight && FTabMenu && hit == Kind::tbkNone) {
        // The right button first selects the tab under the mouse and then opens the menu at that
        // point in screen coordinates; over a button or empty space no menu opens.
        const int i = IndexOfTabAt(x, y);
        if (i >= 0) {
            if (i != GetTabIndex()) SetTabIndex(i);
            FTabMenu->SetPopupComponent(GetTabMenuComponent());
            const TPoint p = ClientToScreen({x, y});
            FTabMenu->Popup(p.X, p.Y);
        }
    }
    // The click then takes the focus, except in design mode or when the control cannot or should
    // not take it.
    if (!IsDesigning() && TabStop() && CanFocus() && !Focused()) SetFocus();
}

void TZRKCustomTabControl::MouseMove(TShiftState shift, int x, int y) {
    TZRKCustomSheetControl::MouseMove(shift, x, y);
    if (IsDesigning()) return;
    const Kind hit = TabButtonAt(TabLayout(), {x, y});
    // Over a button the hot state moves to it only with HotTrack on. The early return keeps a tab
    // from turning hot under a button.
    if (hit != Kind::tbkNone) {
        if (FHotTrack && hit != FHotButton) {
            InvalidateElement(FHotButton);
            FHotButton = hit;
            FHotTabIndex = -1;
            InvalidateElement(hit);
        }
        return;
    }
    // Leaving a pressed button drops its pressed look and clears FDownButton, so the release
    // closes nothing and pending ticks stop scrolling.
    if (IsButtonKind(FDownButton)) {
        InvalidateElement(FDownButton);
        FDownButton = Kind::tbkNone;
    }
    if (!FHotTrack) return;
    const int i = IndexOfTabAt(x, y);
    if (i >= 0) {
        // Still on the same hot tab: nothing to repaint.
        if (FHotButton == Kind::tbkTab && i == FHotTabIndex) return;
        InvalidateElement(FHotButton);
        FHotButton = Kind::tbkTab;
        FHotTabIndex = i;
        InvalidateElement(Kind::tbkTab, i);
    } else if (FHotButton != Kind::tbkNone) {
        InvalidateElement(FHotButton);
        FHotButton = Kind::tbkNone;
        FHotTabIndex = -1;
    }
}

void TZRKCustomTabControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TZRKCustomSheetControl::MouseUp(button, shift, x, y);
    const Kind down = FDownButton;
    FDownButton = Kind::tbkNone;
    // Every release ends the scroll repeat.
    FreeTimer();
    if (!IsButtonKind(down)) return;
    // Only a press that began on the close button closes, and only when released over it
    // while it is enabled: a scroll button slid onto it closes nothing.
    if (!IsDesigning() && down == Kind::tbkClose && TabButtonAt(TabLayout(), {x, y}) == Kind::tbkClose) {
        // The close button closes the active tab, not the tab under the mouse.
        const int active = GetTabIndex();
        if (active >= 0) CloseTab(active);
    }
    // A button that became disabled by this action, such as a scroll arrow at the end of the tabs,
    // stops being hot so it does not stay lit.
    if (FHotButton == down && !ButtonEnabled(down)) FHotButton = Kind::tbkNone;
    InvalidateElement(down);
}

void TZRKCustomTabControl::DoMouseExit() {
    TZRKCustomSheetControl::DoMouseExit();
    if (!FHotTrack || FHotButton == Kind::tbkNone) return;
    InvalidateElement(FHotButton);
    FHotButton = Kind::tbkNone;
    FHotTabIndex = -1;
}

bool TZRKCustomTabControl::DoMouseWheel(TShiftState shift, int delta, TPoint mousePos) {
    if (FOptions.Contains(TZRKTabOption::toMouseWheelSupport) && Focused() && TabStop()) {
        // Wheel up turns to the next tab and wheel down to the previous one; a zero delta is still
        // reported as handled.
        if (delta > 0)
            NextTab();
        else if (delta < 0)
            PrevTab();
        return true;
    }
    return TZRKCustomSheetControl::DoMouseWheel(shift, delta, mousePos);
}

// ---- keyboard and focus ----------------------------------------------------------------

bool TZRKCustomTabControl::DialogChar(WideChar ch) {
    if (TZRKCustomSheetControl::DialogChar(ch)) return true;
    if (!FOptions.Contains(TZRKTabOption::toShowAccelChar) || !CanFocus()) return false;
    const int active = GetTabIndex();
    const int n = GetPageCount();
    for (int i = 0; i < n; ++i) {
        // The active tab, excluded pages and disabled tabs are skipped, and the first remaining
        // caption in page order whose accelerator matches wins.
        if (i == active || !PageIncluded(i) || !GetTabEnabled(i)) continue;
        if (IsAccel(ch, GetTabCaption(i))) {
            SetTabIndex(i);
            return true;
        }
    }
    return false;
}

void TZRKCustomTabControl::WMKeyDown(TMessage& m) {
    TZRKCustomSheetControl::WndProc(m);
    // Left and Up go back, Right and Down go forward, whatever the tab position. The base handles
    // the key first.
    switch (m.WParam) {
    case VK_LEFT:
    case VK_UP:
        PrevTab();
        break;
    case VK_RIGHT:
    case VK_DOWN:
        NextTab();
        break;
    default:
        break;
    }
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the pages while the focus is anywhere inside the control.
void TZRKCustomTabControl::CMDialogKey(TMessage& m) {
    const TShiftState shift = TInputManager::Get().ShiftState();
    TWinControl* focus = TInputManager::Get().Focus();
    // Alt must be up, and the focus must be on this control or on one of its children.
    if (m.WParam == VK_TAB && shift.Contains(TShiftStateFlag::ssCtrl) &&
        !shift.Contains(TShiftStateFlag::ssAlt) && focus && (focus == this || ContainsControl(focus))) {
        if (shift.Contains(TShiftStateFlag::ssShift))
            PrevTab();
        else
            NextTab();
        // A nonzero result marks the key as handled, and the base never sees it.
        m.Result = 1;
        return;
    }
    TZRKCustomSheetControl::WndProc(m);
}

void TZRKCustomTabControl::WMSetFocus(TMessage& m) {
    TZRKCustomSheetControl::WndProc(m);
    if (!TabStop()) return;
    // With AutoFocus the focus moves on to the first control of the active sheet. The tab strip
    // repaints so the focus rectangle can appear.
    if (AutoFocus() && ActiveSheet()) ActiveSheet()->SelectFirst();
    InvalidateRect(FTabRect, false);
}

void TZRKCustomTabControl::WMKillFocus(TMessage& m) {
    TZRKCustomSheetControl::WndProc(m);
    if (TabStop()) InvalidateRect(FTabRect, false);
}

void TZRKCustomTabControl::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_KEYDOWN:
        return WMKeyDown(m);
    case WM_GETDLGCODE:
        TZRKCustomSheetControl::WndProc(m);
        // Asks for the arrow keys so they reach WMKeyDown instead of moving the dialog focus.
        m.Result |= DLGC_WANTARROWS;
        return;
    case WM_SETFOCUS:
        return WMSetFocus(m);
    case WM_KILLFOCUS:
        return WMKillFocus(m);
    case CM_DIALOGKEY:
        return CMDialogKey(m);
    case CM_FONTCHANGED:
    case CM_BIDIMODECHANGED:
        // A new font or reading direction changes every caption's measured length.
        InvalidateTabLengths();
        FLayoutStale = true;
        break;
    default:
        break;
    }
    TZRKCustomSheetControl::WndProc(m);
}

// ---- notifications ---------------------------------------------------------------------

void TZRKCustomTabControl::SettingsChanged(TObject* sender) {
    // Several rows always start at the first tab.
    if (FMultiLine) FFirstTab = 0;
    // Image sizes are read again only when the change comes from the control's own image list.
    if (sender && sender == static_cast<TObject*>(ImageList())) UpdateImageSize();
    InvalidateTabLengths();
    FLayoutStale = true;
    TZRKCustomSheetControl::SettingsChanged(sender);
}

void TZRKCustomTabControl::Font3DChanged(TObject* sender) {
    // Painting turns the caption for every tab; that is no change of the settings.
    if (FPainting || FLayingOut) return;
    SettingsChanged(sender);
}

void TZRKCustomTabControl::ImageListChanged(TObject* sender) {
    UpdateImageSize();
    TZRKCustomSheetControl::ImageListChanged(sender);
}

void TZRKCustomTabControl::UpdateImageSize() {
    TCustomImageList* list = ImageList();
    const int listIndex = GetImageIndex(1);
    if (list && ListImageCount(list, listIndex) > 0) {
        FIntImageWidth = ListImageWidth(list, listIndex);
        FIntImageHeight = ListImageHeight(list, listIndex);
    } else {
        // -1 stands for no images in MeasureTabHeight and TabLength.
        FIntImageWidth = FIntImageHeight = -1;
    }
    InvalidateTabLengths();
    FLayoutStale = true;
}

void TZRKCustomTabControl::ThemeChanged() {
    TZRKCustomSheetControl::ThemeChanged();
    Relayout();
}

void TZRKCustomTabControl::Loaded() {
    TZRKCustomSheetControl::Loaded();
    UpdateImageSize();
    const int active = GetTabIndex();
    // With StartFirstPage off, the restored active tab is scrolled into view when the loaded
    // layout leaves it hidden.
    if (!StartFirstPage() && active >= 0 && !TabShowing(active)) ScrollTabIntoView(active);
    // Realign lays the sheets out again in the layout's DisplayRect.
    Realign();
}

void TZRKCustomTabControl::Resize() {
    FLayoutStale = true;
    TZRKCustomSheetControl::Resize();
}

// ---- painting --------------------------------------------------------------------------

void TZRKCustomTabControl::Paint() {
    if (!Showing() || IsUpdating()) return;
    // Each paint rebuilds the layout, so the tabs are drawn from the current state even when no
    // invalidation marked it stale.
    FLayoutStale = true;
    const TZRKTabLayout& layout = TabLayout();
    // Cleared so the focus handlers repaint nothing when no tabs are shown.
    FTabRect = {};
    const TRect client = ClientRect();
    if (!layout.TabsShown) {
        // No tabs (none wanted, or no page and toNoTabIfEmpty): the page area takes everything.
        PaintPageArea(client);
        return;
    }
    // The page area is the client area minus the tab strip on the side where the tabs sit.
    TRect pages = client;
    switch (FTabPosition) {
    case TTabPosition::tpTop:
        pages.Top = layout.TabArea.Bottom;
        break;
    case TTabPosition::tpBottom:
        pages.Bottom = layout.TabArea.Top;
        break;
    case TTabPosition::tpLeft:
        pages.Left = layout.TabArea.Right;
        break;
    case TTabPosition::tpRight:
        pages.Right = layout.TabArea.Left;
        break;
    }
    PaintPageArea(pages);
    FTabRect = layout.TabArea;
    // While FPainting is set, Font3DChanged ignores the caption turns made for each tab.
    FPainting = true;
    try {
        PaintTabArea();
    } catch (...) {
        FPainting = false;
        throw;
    }
    FPainting = false;
    // The canvas font goes back to the control font after the tabs changed it.
    Canvas().Font().Assign(Font());
}

void TZRKCustomTabControl::PaintPageArea(const TRect& r) {
    // Without themes the background is painted first and the page frame drawn on top of it.
    if (!IsThemed()) PaintBackground();
    DrawTabPageArea(Canvas(), r, FTabStyle, FOptions.Contains(TZRKTabOption::toShowBorder),
                    EffectiveThemeMode());
}

void TZRKCustomTabControl::PaintTabArea() {
    const TZRKTabLayout& layout = FLayout;
    FAreaColor = TabAreaColor(FTabStyle, FTabBKColor, EffectiveThemeMode(), IsDesigning());
    // The strip is filled unless the control is transparent, or themed without csOpaque, which the
    // constructor sets.
    if (!Transparent() && (!IsThemed() || HasStyle(Flag::csOpaque))) {
        Canvas().Brush().SetStyle(TBrushStyle::bsSolid);
        Canvas().Brush().SetColor(FAreaColor);
        Canvas().FillRect(layout.TabArea);
    }
    const int active = GetTabIndex();
    const TZRKTabListItem* activeItem = nullptr;
    // Inactive tabs are drawn in layout order and the active tab last, so it overlaps its
    // neighbours.
    for (const TZRKTabListItem& item : layout.Tabs) {
        if (item.RefIndex == active)
            activeItem = &item;
        else
            DrawTab(item.RefIndex, item.pRect, false);
    }
    if (activeItem) DrawTab(activeItem->RefIndex, activeItem->pRect, true);
    // The buttons come after the tabs, so they cover any tab beneath them.
    for (Kind k : {Kind::tbkClose, Kind::tbkScrollLeft, Kind::tbkScrollRight})
        if (layout.Button(k).Shown) DrawButton(k);
}

void TZRKCustomTabControl::DrawTab(int index, const TRect& rect, bool active) {
    // Owner draw hands the whole tab to OnDrawTab; without a handler the tab stays blank.
    if (FOwnerDraw) {
        if (OnDrawTab) OnDrawTab(this, index, rect, active);
        return;
    }
    TFont font;
    TabFont(font);
    const String caption = GetTabCaption(index);
    TZRKTabPaint p;
    p.Rect = rect, p.Style = FTabStyle, p.Position = FTabPosition, p.Theme = EffectiveThemeMode();
    p.Active = active, p.Hot = index == FHotTabIndex, p.Enabled = GetTabEnabled(index);
    p.FocusRect = FOptions.Contains(TZRKTabOption::toShowFocusRect) && TabStop() && Focused();
    // Marks the last tab of the layout.
    p.Last = !FLayout.Tabs.empty() && FLayout.Tabs.back().RefIndex == index;
    p.DesignMode = IsDesigning();
    p.Client = {ClientWidth(), ClientHeight()};
    p.TabColor = GetTabColor(index), p.AreaColor = FAreaColor, p.HotColor = FHotColor;
    TBitmap image;
    TCustomImageList* list = ImageList();
    const int listIndex = GetImageIndex(1);
    // A tab gets an image only when the list holds more images than its index: with three images,
    // tab 3 has none.
    if (list && ListImageCount(list, listIndex) > index) {
        CopyListImage(list, listIndex, index, &image);
        p.Image = &image;
    }
    p.ImageGap = FImageGap, p.Caption = caption, p.Alignment = FTabAlignment;
    p.ShowAccelChar = FOptions.Contains(TZRKTabOption::toShowAccelChar);
    p.RightToLeft = UseRightToLeftReading();
    p.Effect = FFont3D.get(), p.Font = &font;
    // With a back bitmap, the painter can ask for the control's background under any rectangle
    // while this call runs.
    if (UsesBackBitmap()) p.Background = [this](TCanvas&, const TRect& r) { PaintBackground(r); };
    zrk::DrawTab(Canvas(), p);
}

void TZRKCustomTabControl::DrawButton(TZRKTabButtonKind kind) {
    // A button kind with no place in the layout table draws nothing.
    if (!IsButtonKind(kind)) return;
    const TZRKTabButtonPlace& place = FLayout.Button(kind);
    TZRKTabButtonPaint b;
    b.Kind = kind, b.Rect = place.Rect, b.Style = FTabStyle, b.Theme = EffectiveThemeMode();
    b.Vertical = !IsHorizontalTabPosition(FTabPosition);
    // Pressed and hot come from the mouse state, and enabled comes from the layout.
    b.Enabled = place.Enabled, b.Pressed = FDownButton == kind, b.Hot = FHotButton == kind;
    b.AreaColor = FAreaColor, b.CloseGlyph = FCloseBtnBitmap.get();
    DrawTabButton(Canvas(), b);
}

} // namespace zrk
