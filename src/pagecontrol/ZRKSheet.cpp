// SPDX-License-Identifier: MIT
#include "pagecontrol/ZRKSheet.h"

#include "paint/ZRKBevel.h"
#include "platform/classes/Reader.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/controls/ControlTypes.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Canvas.h"
#include "themes/ZRKThemeServices.h"

#include <algorithm>

namespace zrk {

using Flag = TControlStyleFlag;
using State = TComponentStateFlag;

// PageIndex is not stored because the container's GetChildren writes its pages in page order,
// which is what restores the order on reading.
ZRK_CLASS_IMPL_PUBLISHED(TZRKCustomSheet, TZRKCustomPanelFill, nullptr) {
    using S = TZRKCustomSheet;
    P.Prop<&S::Bevel, &S::SetBevel>(u"Bevel");
    P.Prop<&S::Caption, &S::SetCaption>(u"Caption");
    P.Prop<&S::Description, &S::SetDescription>(u"Description");
    P.Prop<&S::PageIndex, &S::SetPageIndex>(u"PageIndex").Stored(false);
    P.Prop<&S::OnBeforeShowPage, &S::OnBeforeShowPage>(u"OnBeforeShowPage");
    P.Prop<&S::OnAfterShowPage, &S::OnAfterShowPage>(u"OnAfterShowPage");
    // Color is written only when IsColorStored says so.
    P.Prop<&S::Color, &S::SetColor>(u"Color", ColorType()).Default(clBtnFace).Stored<&S::IsColorStored>();
    // The setter is TZRKCustomControl's; sheets take their parent's background by default.
    P.Prop<&S::ParentBackground, &TZRKCustomControl::SetParentBackground>(u"ParentBackground").Default(true);
    P.Prop<&S::ParentColor, &S::SetParentColor>(u"ParentColor").Default(false);
    P.Prop<&S::ParentFont, &S::SetParentFont>(u"ParentFont").Default(true);
}

ZRK_CLASS_IMPL_PUBLISHED(TZRKCustomSheetControl, TZRKCustomPanel, nullptr) {
    using S = TZRKCustomSheetControl;
    P.Prop<&S::OnChange, &S::OnChange>(u"OnChange");
    P.Prop<&S::SaveResources, &S::SetSaveResources>(u"SaveResources").Default(false);
    P.Prop<&S::StartFirstPage, &S::SetStartFirstPage>(u"StartFirstPage").Default(true);
}

namespace {
// True while the component is loading, reading or being destroyed; activation on insert and
// OnChange are skipped then.
bool Quiet(const TComponent* c) {
    return c->HasState(State::csLoading) || c->HasState(State::csReading) || c->HasState(State::csDestroying);
}
} // namespace

// ---- TZRKCustomSheet -------------------------------------------------------------------------

TZRKCustomSheet::TZRKCustomSheet(TComponent* owner) : TZRKCustomPanelFill(owner) {
    // A sheet fills its container's client area and starts hidden; only becoming the active sheet
    // makes it visible.
    FControlStyle.Include(Flag::csAcceptsControls)
        .Include(Flag::csDoubleClicks)
        .Include(Flag::csNoDesignVisible);
    SetAlign(TAlign::alClient);
    SetVisible(false);
}

TZRKCustomSheet::~TZRKCustomSheet() {
    // The container's switch away from this sheet must see it as going.
    Destroying();
    SetSheetControl(nullptr);
}

// Leaving the old container first lets it pick a neighbour while this sheet is still listed there;
// joining the new one also makes the sheet its active page unless that container is loading,
// reading or destroying.
void TZRKCustomSheet::SetSheetControl(TZRKCustomSheetControl* v) {
    if (v == FSheetControl) return;
    if (FSheetControl) FSheetControl->RemovePage(this);
    if (v) v->InsertPage(this, true);
    FSheetControl = v;
}

int TZRKCustomSheet::PageIndex() const {
    // -1 outside any container.
    return FSheetControl ? FSheetControl->IndexOfSheet(this) : -1;
}

void TZRKCustomSheet::SetPageIndex(int v) {
    // Does nothing without a container; MovePage raises EListError for an index outside the list.
    if (FSheetControl) FSheetControl->MovePage(PageIndex(), v);
}

void TZRKCustomSheet::SetIncluded(bool v) {
    if (v == FInclude) return;
    FInclude = v;
    // The flag always changes; at design time, or with no container, there is no repaint and no
    // switch.
    if (HasState(State::csDesigning) || !FSheetControl) return;
    if (FInclude)
        FSheetControl->Invalidate();
    else if (FSheetControl->ActiveSheet() == this)
        FSheetControl->SetActiveSheet(FSheetControl->Neighbour(PageIndex()));
}

void TZRKCustomSheet::ThemeChanged() {
    if (FSheetControl && FSheetControl->ThemeMode() != ThemeMode()) {
        // Unless the mode is global, SetThemeMode runs ThemeChanged again with the adopted mode,
        // so this call stops to avoid doing the rest twice.
        bool rerun = !ThemeGlobalMode();
        SetThemeMode(FSheetControl->ThemeMode());
        if (rerun) return; // the mode's setter has run this again with the new mode
    }
    // The opaque style is updated first, then the children are told through CM_ZRKTHEMECHANGED.
    UpdateOpaque();
    TMessage m{CM_ZRKTHEMECHANGED, 0, 0, 0};
    Broadcast(m);
}

void TZRKCustomSheet::Loaded() {
    TZRKCustomPanelFill::Loaded();
    // Once streaming is done the sheet takes the container's theme mode.
    if (FSheetControl) SetThemeMode(FSheetControl->ThemeMode());
}

void TZRKCustomSheet::ReadState(TReader& reader) {
    TZRKCustomPanelFill::ReadState(reader);
    // During reading the reader's parent is the container; InsertPage does not activate the sheet
    // while that container is Quiet.
    if (auto* c = dynamic_cast<TZRKCustomSheetControl*>(reader.Parent())) SetSheetControl(c);
}

// ---- TZRKCustomSheetControl: list ------------------------------------------------------------

TZRKCustomSheetControl::TZRKCustomSheetControl(TComponent* owner) : TZRKCustomPanel(owner) {
    // Controls cannot be dropped straight on the container; sheets join through InsertPage.
    FControlStyle.Exclude(Flag::csAcceptsControls).Exclude(Flag::csPannable);
}

TZRKCustomSheetControl::~TZRKCustomSheetControl() {
    // The sheets outlive their container when their owner frees them later.
    Destroying();
    // Only the back-pointers are cleared: a sheet freed later then finds no container to leave,
    // and none is deleted here.
    for (TZRKCustomSheet* s : FPages) s->FSheetControl = nullptr;
    FPages.clear();
    FActivePage = nullptr;
}

TZRKCustomSheet* TZRKCustomSheetControl::GetSheet(int index) const {
    if (index < 0 || index >= Count()) throw EListError(u"List index out of bounds (%d)", {index});
    return FPages[size_t(index)];
}

// -1 for a sheet that is not listed, and for nullptr, which InsertPage never lists.
int TZRKCustomSheetControl::IndexOfSheet(const TZRKCustomSheet* sheet) const noexcept {
    auto it = std::find(FPages.begin(), FPages.end(), sheet);
    return it == FPages.end() ? -1 : int(it - FPages.begin());
}

bool TZRKCustomSheetControl::PageIncluded(int index) {
    // At design time every page counts as included, so hidden pages can still be reached and
    // edited.
    return HasState(State::csDesigning) || GetSheet(index)->Included();
}

int TZRKCustomSheetControl::IncludedCount() {
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        if (PageIncluded(i)) ++n;
    return n;
}

// The sheet at index itself is never returned. Example: five pages, index 2, page 3 excluded, page
// 4 included gives page 4; with 3 and 4 both excluded it tries 1, then 0. The min clamps an index
// past the end.
TZRKCustomSheet* TZRKCustomSheetControl::Neighbour(int index) {
    for (int i = index + 1; i < Count(); ++i)
        if (PageIncluded(i)) return FPages[size_t(i)];
    for (int i = std::min(index, Count()) - 1; i >= 0; --i)
        if (PageIncluded(i)) return FPages[size_t(i)];
    return nullptr;
}

void TZRKCustomSheetControl::InsertPage(TZRKCustomSheet* sheet, bool active) {
    // A null sheet is ignored.
    if (!sheet) return;
    // A sheet belongs to one container only.
    if (sheet->FSheetControl && sheet->FSheetControl != this) sheet->FSheetControl->RemovePage(sheet);
    // A sheet already listed is not added twice, but it is still reparented and marked as this
    // container's.
    if (IndexOfSheet(sheet) < 0) FPages.push_back(sheet);
    sheet->SetParent(this);
    sheet->FSheetControl = this;
    if (active && !Quiet(this)) SetActiveSheet(sheet);
}

void TZRKCustomSheetControl::RemovePage(TZRKCustomSheet* sheet) {
    int index = IndexOfSheet(sheet);
    if (index < 0) return;
    // The neighbour is chosen before the erase, while indices still match the old list.
    TZRKCustomSheet* next = Neighbour(index);
    FPages.erase(FPages.begin() + index);
    sheet->FSheetControl = nullptr;
    // While the container itself is destroyed there is no switching and no repainting.
    bool destroying = HasState(State::csDestroying);
    if (!destroying) SetActiveSheet(next);
    if (FActivePage == sheet) {
        // The switch was suppressed (an update bracket) or cancelled: the page leaves anyway,
        // quietly, so that no freed or foreign sheet stays active.
        FActivePage = nullptr;
        if (!destroying) {
            if (!sheet->HasState(State::csDestroying)) sheet->SetVisible(false);
            Invalidate();
        }
    }
    // An empty container keeps no active page.
    if (!destroying && FPages.empty() && FActivePage) SetActiveSheet(nullptr);
}

void TZRKCustomSheetControl::FreePage(TZRKCustomSheet* sheet) {
    // Only sheets of this container are freed; RemovePage clears the sheet's back-pointer, so the
    // destructor's SetSheetControl returns at once.
    if (IndexOfSheet(sheet) < 0) return;
    RemovePage(sheet);
    delete sheet;
}

void TZRKCustomSheetControl::FreePages() {
    // Inside the update bracket SetActiveSheet only invalidates, so RemovePage clears each active
    // page quietly. Freeing from the back leaves earlier indices unchanged, and EndUpdate(true)
    // runs on both the normal and the exception path.
    BeginUpdate();
    try {
        while (!FPages.empty()) FreePage(FPages.back());
    } catch (...) {
        EndUpdate(true);
        throw;
    }
    EndUpdate(true);
}

void TZRKCustomSheetControl::MovePage(int oldIndex, int newIndex) {
    // newIndex counts in the list after the erase. Example: [A,B,C] with MovePage(0,2): A goes,
    // giving [B,C], then it is inserted at 2, giving [B,C,A]. Nothing is repainted here.
    TZRKCustomSheet* s = GetSheet(oldIndex);
    GetSheet(newIndex); // range check before anything moves
    FPages.erase(FPages.begin() + oldIndex);
    FPages.insert(FPages.begin() + newIndex, s);
}

// ---- TZRKCustomSheetControl: switching -------------------------------------------------------

void TZRKCustomSheetControl::SetActiveSheet(TZRKCustomSheet* v) {
    if (!v) {
        // The outgoing sheet hears OnAfterShowPage and is hidden, unless it is being freed;
        // FNeedInvalidate decides whether the container repaints.
        if (FActivePage && !FActivePage->HasState(State::csDestroying)) {
            FActivePage->OnAfterShowPage(FActivePage);
            FActivePage->SetVisible(false);
        }
        FActivePage = nullptr;
        if (FNeedInvalidate) Invalidate();
        return;
    }
    // The same page, a sheet not listed here, or an open update bracket only repaints; nothing
    // switches.
    if (v == FActivePage || IndexOfSheet(v) < 0 || IsUpdating()) return Invalidate();
    bool cancel = false;
    // Descendants may cancel here, as the page control does through OnChangingEx or OnChanging.
    PageChanging(v, cancel);
    if (cancel) return;
    // Alignment is held off while the new sheet is shown and raised, and turned back on only after
    // it is active.
    v->DisableAlign();
    v->SetVisible(true);
    v->BringToFront();
    // Focus moves only at run time, only to a focusable sheet, and only with AutoFocus.
    if (!v->HasState(State::csDesigning) && v->CanFocus() && FAutoFocus) v->SelectFirst();
    // A sheet that is being freed is no longer whole enough to hear of it.
    if (TZRKCustomSheet* old = FActivePage; old && !old->HasState(State::csDestroying)) {
        old->OnAfterShowPage(old);
        old->SetVisible(false);
    }
    v->OnBeforeShowPage(v);
    FActivePage = v;
    v->EnableAlign();
    // With SaveResources set, the window handles of every other page are given up after each
    // switch.
    if (FSaveResources) ReleaseInactiveWindows();
    // OnChange is held back while the new sheet is loading, reading or being destroyed.
    if (!Quiet(v)) OnChange(this);
    Invalidate();
}

void TZRKCustomSheetControl::ReleaseInactiveWindows() {
    for (TZRKCustomSheet* s : FPages)
        if (s != FActivePage && s->HandleAllocated()) s->DestroyHandle();
}

void TZRKCustomSheetControl::SelectPageIndex(int index) {
    // -1 clears the active page. While loading or reading, even the current page is passed on to
    // SetActiveSheet.
    TZRKCustomSheet* s = index == -1 ? nullptr : GetSheet(index);
    if (s != FActivePage || HasState(State::csLoading) || HasState(State::csReading)) SetActiveSheet(s);
}

void TZRKCustomSheetControl::FirstPage() {
    // Excluded pages are skipped; with none included nothing changes.
    for (int i = 0; i < Count(); ++i)
        if (PageIncluded(i)) return SetActiveSheet(FPages[size_t(i)]);
}

void TZRKCustomSheetControl::LastPage() {
    for (int i = Count() - 1; i >= 0; --i)
        if (PageIncluded(i)) return SetActiveSheet(FPages[size_t(i)]);
}

void TZRKCustomSheetControl::NextPage() {
    if (!FActivePage) return;
    bool cancel = false;
    // The active sheet may veto moving forward through OnNextPage; PrevPage has no such check.
    FActivePage->OnNextPage(this, cancel);
    if (cancel) return;
    for (int i = IndexOfSheet(FActivePage) + 1; i < Count(); ++i)
        if (PageIncluded(i)) return SetActiveSheet(FPages[size_t(i)]);
}

void TZRKCustomSheetControl::PrevPage() {
    if (!FActivePage) return;
    for (int i = IndexOfSheet(FActivePage) - 1; i >= 0; --i)
        if (PageIncluded(i)) return SetActiveSheet(FPages[size_t(i)]);
}

void TZRKCustomSheetControl::ActivePageByCaption(const String& caption) {
    // The first included page whose caption matches exactly wins; no match leaves the active page
    // as it is.
    for (int i = 0; i < Count(); ++i)
        if (PageIncluded(i) && FPages[size_t(i)]->Caption() == caption)
            return SetActiveSheet(FPages[size_t(i)]);
}

void TZRKCustomSheetControl::ActivePageByName(const String& name) {
    for (int i = 0; i < Count(); ++i)
        if (PageIncluded(i) && FPages[size_t(i)]->Name() == name) return SetActiveSheet(FPages[size_t(i)]);
}

// ---- TZRKCustomSheetControl: streaming, loading, painting ------------------------------------

// Pages first, in page order, so that a stored form keeps the page order.
void TZRKCustomSheetControl::GetChildren(TGetChildProc& proc, TComponent* root) {
    // Only children owned by root are written: pages first in list order, then the other controls,
    // so each appears once.
    for (TZRKCustomSheet* s : FPages)
        if (s->Owner() == root) proc(s);
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        // A control that is not a sheet casts to nullptr, which IndexOfSheet reports as -1, so it
        // is written.
        if (c->Owner() == root && IndexOfSheet(dynamic_cast<TZRKCustomSheet*>(c)) < 0) proc(c);
    }
}

void TZRKCustomSheetControl::Loaded() {
    TZRKCustomPanel::Loaded();
    // InitPages runs only at run time and only with StartFirstPage set.
    if (FStartFirstPage && !HasState(State::csDesigning)) InitPages();
    if (FSaveResources) ReleaseInactiveWindows();
}

void TZRKCustomSheetControl::DrawThemedPane(HDC dc) {
    TRect r = ClientRect();
    // Growing the rectangle by 4 on each side puts the pane element's edges outside the client
    // area; a 200×100 client becomes -4,-4 to 204,104.
    InflateRect(r, 4, 4);
    ThemeServicesInstance().DrawElement(EffectiveThemeMode(), dc, TThemedTab::ttPane, r);
}

// The active page covers the client area; only what it leaves free is painted here.
void TZRKCustomSheetControl::Paint() {
    // Nothing is painted inside an update bracket.
    if (IsUpdating()) return;
    bool themed = IsThemed();
    if (themed && HasStyle(Flag::csOpaque)) DrawThemedPane(Canvas().Handle());
    if (!HasState(State::csDesigning)) {
        // At run time the panel background is drawn only when no page is included and the control
        // is unthemed.
        if (IncludedCount() == 0 && !themed) TZRKCustomPanel::Paint();
        return;
    }
    // At design time the panel paints unless themed and opaque; with no pages at all, a dashed
    // frame and a hint are drawn.
    if (!themed || Transparent()) TZRKCustomPanel::Paint();
    if (Count() > 0) return;
    TCanvas& c = Canvas();
    c.Pen().SetStyle(TPenStyle::psDash);
    c.Pen().SetColor(clBlack);
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.Rectangle(ClientRect());
    c.SetFont(Font());
    c.TextOut(5, 5, u"No Pages available (use Context Menu to add pages).");
}

void TZRKCustomSheetControl::WMEraseBkgnd(TMessage& m) {
    // Unthemed, erasing falls back to the panel; themed, the pane is drawn into the DC in WParam
    // and Result 1 marks the background as erased.
    if (!IsThemed()) return TZRKCustomPanel::WndProc(m);
    DrawThemedPane(reinterpret_cast<HDC>(m.WParam));
    m.Result = 1;
}

void TZRKCustomSheetControl::WndProc(TMessage& m) {
    // Only WM_ERASEBKGND is routed here; every other message goes to the panel.
    if (m.Msg == WM_ERASEBKGND) return WMEraseBkgnd(m);
    TZRKCustomPanel::WndProc(m);
}

} // namespace zrk
