// SPDX-License-Identifier: MIT
// The tab control: a sheet control with a strip of tabs on one side.  It measures a tab for
// every included page, places them through LayoutTabs (ZRKTabLayout.h) and answers hit
// tests from the placement of the last paint (recomputed when something invalidated the
// whole control since).  The user changes pages with clicks, the arrow keys, Ctrl+Tab, the
// wheel, accelerators, the close button and two auto-repeating scroll buttons.  It knows
// its pages only through the tab source operations below, which the page control
// implements.  Drawing of tabs and buttons goes through the DrawTab and DrawButton slots.
#pragma once

#include "pagecontrol/ZRKSheet.h"
#include "pagecontrol/ZRKTabLayout.h"
#include "paint/ZRKGraph.h"
#include "platform/controls/ControlTypes.h"

#include <array>
#include <memory>
#include <vector>

namespace zrk {

class TBitmap;
struct TTypeInfo;
class TFont;
class TPopupMenu;
class TZRKFxCaption;
class TZRKTimer;
class TZRKCustomTabControl;

// procedure(Control; TabIndex; const Rect; Active)
using TZRKDrawTabEvent = TEvent<TZRKCustomTabControl*, int, const TRect&, bool>;
// procedure(Sender; var AllowChange)
using TTabChangingEvent = TEvent<TObject*, bool&>;
// procedure(Sender; TabIndex; var ImageIndex); stored, never fired
using TTabGetImageEvent = TEvent<TObject*, int, int&>;

// Type information for publishing the tab control's enumerations and option set.
const TTypeInfo& TabStyleType();     // TZRKTabStyle
const TTypeInfo& TabPositionType();  // TTabPosition
const TTypeInfo& TabOptionType();    // TZRKTabOption
const TTypeInfo& TabOptionsType();   // TZRKTabOptions
const TTypeInfo& TabAlignmentType(); // TZRKAlignment

inline constexpr const char16_t* TabPositionIncompatibleMessage =
    u"Tab position incompatible with current tab style";

class TZRKCustomTabControl : public TZRKCustomSheetControl {
    ZRK_CLASS(TZRKCustomTabControl)
public:
    explicit TZRKCustomTabControl(TComponent* owner);
    ~TZRKCustomTabControl() override;

    // ---- properties ----
    // Index 0 ShowTabs, 1 OwnerDraw, 2 ScrollOpposite, 3 MultiLine, 4 RaggedRight, 5 HotTrack.
    bool GetTabBool(int index) const noexcept;
    void SetTabBool(int index, bool v);
    bool ShowTabs() const noexcept { return FShowTabs; }
    void SetShowTabs(bool v) { SetTabBool(0, v); }
    bool OwnerDraw() const noexcept { return FOwnerDraw; }
    void SetOwnerDraw(bool v) { SetTabBool(1, v); }
    bool ScrollOpposite() const noexcept { return FScrollOpposite; }
    void SetScrollOpposite(bool v) { SetTabBool(2, v); }
    bool MultiLine() const noexcept { return FMultiLine; }
    void SetMultiLine(bool v) { SetTabBool(3, v); }
    bool RaggedRight() const noexcept { return FRaggedRight; }
    void SetRaggedRight(bool v) { SetTabBool(4, v); }
    bool HotTrack() const noexcept { return FHotTrack; }
    void SetHotTrack(bool v) { SetTabBool(5, v); }
    // Index 0 TabWidth, 1 TabHeight, 2 OffsetX, 3 OffsetY, 4 MinTabWidth.
    int GetTabSize(int index) const noexcept;
    void SetTabSize(int index, int v);
    int TabWidth() const noexcept { return FTabWidth; }
    void SetTabWidth(int v) { SetTabSize(0, v); }
    int TabHeight() const noexcept { return FTabHeight; }
    void SetTabHeight(int v) { SetTabSize(1, v); }
    int OffsetX() const noexcept { return FOffsetX; }
    void SetOffsetX(int v) { SetTabSize(2, v); }
    int OffsetY() const noexcept { return FOffsetY; }
    void SetOffsetY(int v) { SetTabSize(3, v); }
    int MinTabWidth() const noexcept { return FMinTabWidth; }
    void SetMinTabWidth(int v) { SetTabSize(4, v); }
    // Both raise EInvalidOperation (TabPositionIncompatibleMessage) for a button style on
    // the left or right, and then change nothing.
    TTabPosition TabPosition() const noexcept { return FTabPosition; }
    void SetTabPosition(TTabPosition v);
    TZRKTabStyle TabStyle() const noexcept { return FTabStyle; }
    void SetTabStyle(TZRKTabStyle v);
    TZRKTabOptions Options() const noexcept { return FOptions; }
    void SetOptions(TZRKTabOptions v);
    TZRKAlignment TabAlignment() const noexcept { return FTabAlignment; }
    void SetTabAlignment(TZRKAlignment v);
    TColor TabBkColor() const noexcept { return FTabBKColor; }
    void SetTabBkColor(TColor v);
    TColor HotColor() const noexcept { return FHotColor; }
    void SetHotColor(TColor v) noexcept { FHotColor = v; }
    TPopupMenu* TabMenu() const noexcept { return FTabMenu; }
    void SetTabMenu(TPopupMenu* v);
    TZRKFxCaption* Font3D() const noexcept { return FFont3D.get(); }
    TBitmap* CloseGlyph() const noexcept { return FCloseBtnBitmap.get(); }
    int ImageGap() const noexcept { return FImageGap; }
    int IntImageWidth() const noexcept { return FIntImageWidth; }
    int IntImageHeight() const noexcept { return FIntImageHeight; }
    Word TimerInterval() const noexcept { return FTimerInterval; }

    TZRKDrawTabEvent OnDrawTab;
    TTabGetImageEvent OnGetImageIndex;
    TTabChangingEvent OnChanging;

    // ---- state ----
    int HotTabIndex() const noexcept { return FHotTabIndex; }
    TZRKTabButtonKind HotButton() const noexcept { return FHotButton; }
    TZRKTabButtonKind DownButton() const noexcept { return FDownButton; }
    int FirstTab() const noexcept { return FFirstTab; }
    // The tab area of the last paint (empty before the first and without tabs).
    TRect TabAreaRect() const noexcept { return FTabRect; }
    // The active page index (-1 for none) and selecting one, through the tab source.
    int TabIndex() { return GetTabIndex(); }
    virtual int GetTabIndex() = 0;
    virtual void SetTabIndex(int index) = 0;

    // ---- placement ----
    // The placement of the last paint, laid out again when the control was invalidated.
    const TZRKTabLayout& TabLayout();
    // What the layout is computed from: the control's state and the measured tabs.
    TZRKTabLayoutInput LayoutInput();
    int RowCount() { return TabLayout().RowCount; }
    int IndexOfTabAt(int x, int y);
    int IndexOfTabByCaption(const String& caption);
    int IndexOfTabByName(const String& name);
    THitTests GetHitTestInfoAt(int x, int y);
    TRect TabRect(int index);
    bool TabShowing(int index);
    TRect ButtonRect(TZRKTabButtonKind kind);
    // The enabled state of the close and scroll buttons as last laid out.
    bool ButtonEnabled(TZRKTabButtonKind kind);
    // The measured tab height H.
    int MeasureTabHeight();
    // Forgets the measured tab lengths.  Lengths are kept per page with the caption they
    // were measured for; a setting change (font, style, position, options, images, theme)
    // forgets them all, a new caption its own.
    void InvalidateTabLengths() noexcept { ++FMeasureGen; }

    // ---- navigation ----
    virtual bool NextTab() = 0;
    virtual bool PrevTab() = 0;
    // Scrolls the single row by delta included tabs (none in multi-line mode).
    void ScrollTabs(int delta);
    // Scrolls the single row so that the page's tab shows.
    void ScrollTabIntoView(int index);

    void SettingsChanged(TObject* sender) override;
    void Invalidate() override;
    void WndProc(TMessage& m) override;

protected:
    // ---- the tab source (page indices) ----
    virtual void CloseTab(int index) = 0;
    virtual bool GetTabEnabled(int index) = 0;
    virtual String GetTabCaption(int index) = 0;
    virtual TColor GetTabColor(int index) = 0;
    virtual int GetPageCount() = 0;
    virtual TComponent* GetTabMenuComponent() = 0;

    // ---- slots ----
    virtual void DrawButton(TZRKTabButtonKind kind);
    // The length of a page's tab along the row.
    virtual int TabLength(int index);
    virtual void DrawTab(int index, const TRect& rect, bool active);

    void Paint() override;
    // The page area: the client less the tab strip.
    virtual void PaintPageArea(const TRect& r);
    // The strip behind the tabs, then every tab (the active one last) and the buttons.
    virtual void PaintTabArea();
    void AdjustClientRect(TRect& rect) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void DoMouseExit() override;
    bool DoMouseWheel(TShiftState shift, int delta, TPoint mousePos) override;
    bool DialogChar(WideChar ch) override;
    void ThemeChanged() override;
    void Loaded() override;
    void Resize() override;
    void ImageListChanged(TObject* sender) override;
    void Notification(TComponent* component, TOperation operation) override;
    // Repaints a button or a tab (tbkTab: the tab of index, else the hot one) without erasing.
    void InvalidateElement(TZRKTabButtonKind kind, int index = -1);
    void UpdateImageSize();
    // The font tabs are measured and drawn in: the control's, Arial when it cannot turn.
    void TabFont(TFont& font);

private:
    void Relayout();
    bool IsDesigning() const noexcept;
    void ButtonPressed(TZRKTabButtonKind kind);
    void TimerTick(TObject* sender);
    void FreeTimer();
    void Font3DChanged(TObject* sender);
    void WMKeyDown(TMessage& m);
    void WMSetFocus(TMessage& m);
    void WMKillFocus(TMessage& m);
    void CMDialogKey(TMessage& m);
    void MakeCloseGlyph();

    TZRKTabButtonKind FDownButton = TZRKTabButtonKind::tbkNone;
    TZRKTabButtonKind FHotButton = TZRKTabButtonKind::tbkNone;
    int FHotTabIndex = -1;
    std::unique_ptr<TZRKTimer> FTimer;
    Word FTimerInterval = 100;
    TZRKTabLayoutInput FInput; // what FLayout was computed from
    TZRKTabLayout FLayout;
    bool FLayoutStale = true;
    bool FLayingOut = false;
    bool FPainting = false;
    bool FTimerDead = false; // a tick failed: the timer waits to be freed outside its tick
    std::unique_ptr<TFont> FMeasureFont;
    struct TMeasuredTab {
        String Caption;
        int Length = -1;
    };
    std::vector<TMeasuredTab> FMeasured;
    unsigned FMeasureGen = 0, FMeasuredGen = ~0u;
    TRect FTabRect;
    int FFirstTab = 0;
    Byte FImageGap = 5;
    int FIntImageHeight = -1, FIntImageWidth = -1;
    std::unique_ptr<TZRKFxCaption> FFont3D;
    std::unique_ptr<TBitmap> FCloseBtnBitmap;
    TColor FTabBKColor = clBtnFace;
    bool FHotTrack = false, FRaggedRight = true, FMultiLine = false, FOwnerDraw = false,
         FScrollOpposite = false, FShowTabs = true;
    TTabPosition FTabPosition = TTabPosition::tpTop;
    int FOffsetX = 0, FOffsetY = 0;
    int FTabWidth = 0, FTabHeight = 0;
    int FMinTabWidth = 40;
    TZRKTabStyle FTabStyle = TZRKTabStyle::tsTabs;
    TZRKTabOptions FOptions = DefaultTabOptions;
    TColor FHotColor = clHighlight;
    TPopupMenu* FTabMenu = nullptr;
    TColor FAreaColor = clBtnFace; // the tab area's colour of the paint in progress
    TZRKAlignment FTabAlignment = TZRKAlignment::agCenterLeft;
};

} // namespace zrk
