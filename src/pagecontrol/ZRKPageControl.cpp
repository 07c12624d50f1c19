// SPDX-License-Identifier: MIT
#include "pagecontrol/ZRKPageControl.h"

#include "paint/ZRKGraph.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/graphics/CustomImageList.h"
#include "platform/widgets/Menus.h"

namespace zrk {

using State = TComponentStateFlag;

namespace {
// Each event type Ev gets one type-info object, built on the first call with the name passed then;
// later calls return that same object whatever name they pass, as TKeyEvent does for OnKeyDown and
// OnKeyUp.
template <class Ev> const TTypeInfo& EventType(const char16_t* name) {
    static const TTypeInfo t = MakeMethodType(name, Ev::Signature());
    return t;
}
// Events that share a signature keep a type of their own each.
const TTypeInfo& PageChangeEventType() {
    // TZRKPageChangeEvent and TZRKPageCloseEvent are the same TEvent instantiation, so EventType
    // would hand both the one static object; a function of its own per name keeps them apart.
    static const TTypeInfo t = MakeMethodType(u"TZRKPageChangeEvent", TZRKPageChangeEvent::Signature());
    return t;
}
const TTypeInfo& PageCloseEventType() {
    static const TTypeInfo t = MakeMethodType(u"TZRKPageCloseEvent", TZRKPageCloseEvent::Signature());
    return t;
}
const TTypeInfo& DockOrientationType() {
    static const TTypeInfo t =
        MakeEnumType(u"TDockOrientation", {u"doNoOrient", u"doHorizontal", u"doVertical"});
    return t;
}
} // namespace

// The streaming table: the tab control's inherited properties first, then the page control's own,
// each with the default that is not written to a stored form.
ZRK_CLASS_IMPL_PUBLISHED(TZRKPageControl, TZRKCustomTabControl, &ComponentFactory<TZRKPageControl>) {
    using S = TZRKPageControl;
    using B = TZRKCustomTabControl;
    // The tab control's properties.
    P.Prop<&B::GetTabBool, &B::SetTabBool>(u"ShowTabs").Index(0).Default(true);
    // Index chooses which flag the shared GetTabBool/SetTabBool pair reads and writes: ShowTabs is
    // 0, OwnerDraw 1, and so on up to HotTrack at 5.
    P.Prop<&B::GetTabBool, &B::SetTabBool>(u"OwnerDraw").Index(1).Default(false);
    P.Prop<&B::GetTabBool, &B::SetTabBool>(u"ScrollOpposite").Index(2).Default(false);
    P.Prop<&B::GetTabBool, &B::SetTabBool>(u"MultiLine").Index(3).Default(false);
    P.Prop<&B::GetTabBool, &B::SetTabBool>(u"RaggedRight").Index(4).Default(true);
    P.Prop<&B::GetTabBool, &B::SetTabBool>(u"HotTrack").Index(5).Default(false);
    // The five size properties share GetTabSize/SetTabSize by index 0 to 4; only MinTabWidth
    // defaults to something other than 0, namely 40.
    P.Prop<&B::GetTabSize, &B::SetTabSize>(u"TabWidth").Index(0).Default(0);
    P.Prop<&B::GetTabSize, &B::SetTabSize>(u"TabHeight").Index(1).Default(0);
    P.Prop<&B::GetTabSize, &B::SetTabSize>(u"OffsetX").Index(2).Default(0);
    P.Prop<&B::GetTabSize, &B::SetTabSize>(u"OffsetY").Index(3).Default(0);
    P.Prop<&B::GetTabSize, &B::SetTabSize>(u"MinTabWidth").Index(4).Default(40);
    P.Prop<&B::TabPosition, &B::SetTabPosition>(u"TabPosition", TabPositionType())
        .Default(TTabPosition::tpTop);
    P.Prop<&B::TabStyle, &B::SetTabStyle>(u"TabStyle", TabStyleType()).Default(TZRKTabStyle::tsTabs);
    P.Prop<&B::Options, &B::SetOptions>(u"Options", TabOptionsType()).Default(DefaultTabOptions);
    P.Prop<&B::TabAlignment, &B::SetTabAlignment>(u"TabAlignment", TabAlignmentType())
        .Default(TZRKAlignment::agCenterLeft);
    P.Prop<&B::TabBkColor, &B::SetTabBkColor>(u"TabBkColor", ColorType()).Default(clBtnFace);
    P.Prop<&B::HotColor, &B::SetHotColor>(u"HotColor", ColorType()).Default(clHighlight);
    P.Prop<&S::ImageList, &S::SetImageList>(u"ImageList");
    P.Prop<&S::GetImageIndex, &S::SetImageIndex>(u"ListIndex").Index(1).Default(0);
    P.Prop<&B::TabMenu, &B::SetTabMenu>(u"TabMenu");
    P.Prop<&S::AutoFocus, &S::SetAutoFocus>(u"AutoFocus").Default(false);
    P.Prop<&S::TabStop, &S::SetTabStop>(u"TabStop").Default(true);
    // The control defaults to not taking its parent's background, unlike its sheets, which are
    // published with ParentBackground defaulting to true.
    P.Prop<&S::GetParentBackground, &S::PutParentBackground>(u"ParentBackground").Default(false);
    P.Prop<&S::GetThemeMode, &S::PutThemeMode>(u"ThemeMode", ZRKThemeModeType())
        .Default(TZRKThemeMode::ttmPlatform);
    P.Prop<&S::GetThemeGlobalMode, &S::PutThemeGlobalMode>(u"ThemeGlobalMode").Default(false);
    // CtlXP is readable and settable but never written to a stored form.
    P.Prop<&S::GetCtlXP, &S::PutCtlXP>(u"CtlXP").Default(true).Stored(false);
    P.Prop<&B::OnChanging, &B::OnChanging>(u"OnChanging", EventType<TTabChangingEvent>(u"TTabChangingEvent"));
    P.Prop<&B::OnDrawTab, &B::OnDrawTab>(u"OnDrawTab", EventType<TZRKDrawTabEvent>(u"TZRKDrawTabEvent"));
    P.Prop<&B::OnGetImageIndex, &B::OnGetImageIndex>(u"OnGetImageIndex",
                                                     EventType<TTabGetImageEvent>(u"TTabGetImageEvent"));
    P.Prop<&S::OnKeyDown, &S::OnKeyDown>(u"OnKeyDown", EventType<TKeyEvent>(u"TKeyEvent"));
    P.Prop<&S::OnKeyUp, &S::OnKeyUp>(u"OnKeyUp", EventType<TKeyEvent>(u"TKeyEvent"));
    P.Prop<&S::OnKeyPress, &S::OnKeyPress>(u"OnKeyPress", EventType<TKeyPressEvent>(u"TKeyPressEvent"));
    // The page control's own.
    P.Prop<&S::ActivePage, &S::SetActivePage>(u"ActivePage");
    P.Prop<&S::DockSite, &S::SetDockSite>(u"DockSite").Default(false);
    P.Prop<&S::DockOrientation, &S::SetDockOrientation>(u"DockOrientation", DockOrientationType())
        .Default(TDockOrientation::doNoOrient);
    // The stored type names are TDockOverEvent and the like, not the C++ alias names.
    P.Prop<&S::OnDockOver, &S::OnDockOver>(u"OnDockOver", EventType<TZRKDockOverEvent>(u"TDockOverEvent"));
    P.Prop<&S::OnDockDrop, &S::OnDockDrop>(u"OnDockDrop", EventType<TZRKDockDropEvent>(u"TDockDropEvent"));
    P.Prop<&S::OnGetSiteInfo, &S::OnGetSiteInfo>(u"OnGetSiteInfo",
                                                 EventType<TZRKGetSiteInfoEvent>(u"TGetSiteInfoEvent"));
    P.Prop<&S::DefaultPage, &S::SetDefaultPage>(u"DefaultPage");
    // The default matches FXPages starting out true, so a closed page is freed unless a form says
    // otherwise.
    P.Prop<&S::FreeClosedPages, &S::SetFreeClosedPages>(u"FreeClosedPages").Default(true);
    P.Prop<&S::OnChangingEx, &S::OnChangingEx>(u"OnChangingEx", PageChangeEventType());
    P.Prop<&S::OnPageClose, &S::OnPageClose>(u"OnPageClose", PageCloseEventType());
}

TZRKPageControl::TZRKPageControl(TComponent* owner) : TZRKCustomTabControl(owner) {
    // Double clicks and panning are switched on for the notebook itself.
    FControlStyle.Include(TControlStyleFlag::csDoubleClicks).Include(TControlStyleFlag::csPannable);
    // Stored forms create their sheets by class name.
    static const bool registered = (RegisterClass(TZRKTabSheet::StaticClass()), true);
    (void)registered;
}

// AddPage creates its new sheets through this metaclass.
const TMetaClass& TZRKPageControl::GetSheetClass() {
    return TZRKTabSheet::StaticClass();
}

TZRKTabSheet* TZRKPageControl::GetPage(int index) const {
    return dynamic_cast<TZRKTabSheet*>(GetSheet(index));
}

TZRKTabSheet* TZRKPageControl::ActivePage() const noexcept {
    return dynamic_cast<TZRKTabSheet*>(ActiveSheet());
}

TZRKTabSheet* TZRKPageControl::AddPage() {
    // The new sheet is owned by the control's owner, not by the control, so that owner frees it
    // and a stored form names it.
    auto* page = dynamic_cast<TZRKTabSheet*>(GetSheetClass().Create(Owner()));
    page->SetPageControl(this);
    SetActivePage(page);
    return page;
}

// GetSheet raises EListError for a bad index before anything changes; detaching first lets the
// container pick a neighbour while the sheet is still whole.
void TZRKPageControl::RemovePage(int index) {
    TZRKCustomSheet* sheet = GetSheet(index);
    sheet->SetSheetControl(nullptr);
    delete sheet;
}

void TZRKPageControl::MovePage(int oldIndex, int newIndex) {
    // The base only reorders the list; the repaint shows the tabs in their new order.
    TZRKCustomTabControl::MovePage(oldIndex, newIndex);
    Invalidate();
}

bool TZRKPageControl::Step(int dir) {
    // The search starts one step past the active index. With no active page GetTabIndex is -1, so
    // +1 starts at 0 and -1 starts at -2, which ends the loop at once. Example: active 2 of 5 with
    // pages 3 and 4 excluded: Step(+1) tries 3 and 4 and returns false.
    for (int i = GetTabIndex() + dir; i >= 0 && i < Count(); i += dir)
        if (PageIncluded(i)) {
            SetTabIndex(i);
            return true;
        }
    return false;
}

bool TZRKPageControl::NextTab() {
    return Step(+1);
}

bool TZRKPageControl::PrevTab() {
    return Step(-1);
}

TZRKTabSheet* TZRKPageControl::PageAt(int x, int y) {
    int i = IndexOfTabAt(x, y);
    // IndexOfTabAt's answer is range-checked so GetPage never raises here.
    return i >= 0 && i < PageCount() ? GetPage(i) : nullptr;
}

// ---- the tab source --------------------------------------------------------------------

int TZRKPageControl::GetTabIndex() {
    // -1 while no sheet is active.
    return IndexOfSheet(ActiveSheet());
}

void TZRKPageControl::SetTabIndex(int index) {
    // -1 clears the active page; any other index outside the list raises EListError.
    SelectPageIndex(index);
}

bool TZRKPageControl::GetTabEnabled(int index) {
    TZRKTabSheet* page = GetPage(index);
    // A listed sheet that is not a tab sheet counts as enabled.
    return !page || page->TabEnabled();
}

String TZRKPageControl::GetTabCaption(int index) {
    return GetSheet(index)->Caption();
}

// A themed control shows a page that takes its parent's background in the control's colour.
TColor TZRKPageControl::GetTabColor(int index) {
    TZRKCustomSheet* sheet = GetSheet(index);
    // Otherwise the sheet's own colour is used.
    return IsThemed() && sheet->ParentBackground() ? Color() : sheet->Color();
}

void TZRKPageControl::PageChanging(TZRKCustomSheet* newPage, bool& cancel) {
    // No events fire while loading, reading or destroying. OnChangingEx wins when both are set;
    // page is nullptr for a sheet that is not a tab sheet.
    if (!HasState(State::csLoading) && !HasState(State::csReading) && !HasState(State::csDestroying)) {
        auto* page = dynamic_cast<TZRKTabSheet*>(newPage);
        if (OnChangingEx) {
            OnChangingEx(this, page, cancel);
        } else if (OnChanging) {
            // OnChanging speaks in allow, the inverse of cancel: cancel false gives allow true,
            // and a handler that sets allow false cancels the switch.
            bool allow = !cancel;
            OnChanging(this, allow);
            cancel = !allow;
        }
    }
    // The new tab is scrolled into view only for a switch that goes ahead and only on a single tab
    // row, including during loading.
    if (!cancel && !MultiLine()) ScrollTabIntoView(IndexOfSheet(newPage));
}

// The close button always closes the active page.
void TZRKPageControl::CloseTab(int index) {
    TZRKCustomSheet* sheet = GetSheet(index);
    auto* page = dynamic_cast<TZRKTabSheet*>(sheet);
    bool cancel = false;
    // A handler that sets cancel keeps the page open and listed.
    OnPageClose(this, page, cancel);
    if (cancel) return;
    // FreePage removes and deletes the sheet; otherwise it stays listed with its tab hidden, and
    // if it was active SetIncluded moves to a neighbour.
    if (FXPages)
        FreePage(sheet);
    else
        sheet->SetIncluded(false);
}

void TZRKPageControl::Notification(TComponent* component, TOperation operation) {
    TZRKCustomTabControl::Notification(component, operation);
    // The default page may be freed elsewhere; dropping the pointer here keeps it from dangling.
    if (operation == TOperation::opRemove && component == FDefaultPage) FDefaultPage = nullptr;
}

} // namespace zrk
