// SPDX-License-Identifier: MIT
// The tabbed notebook: a tab control whose pages are tab sheets.  It answers the tab
// source from its sheets, asks OnChangingEx (else OnChanging) before every page switch and
// then scrolls the new tab into view, closes the active page through the close button
// (freeing it, or only hiding its tab when FreeClosedPages is False), and adds, removes and
// moves pages by index.  Docking is not built: its stored properties are kept.
#pragma once

#include "pagecontrol/ZRKTabControl.h"
#include "pagecontrol/ZRKTabSheet.h"

namespace zrk {

// procedure(Sender; NewPage; var Cancel)
using TZRKPageChangeEvent = TEvent<TObject*, TZRKTabSheet*, bool&>;
// procedure(Sender; Page; var Cancel)
using TZRKPageCloseEvent = TEvent<TObject*, TZRKTabSheet*, bool&>;
// The docking events, kept for stored forms: procedure(Sender; Source; X, Y; State; var
// Accept), procedure(Sender; Source; X, Y), procedure(Sender; DockClient; var
// InfluenceRect; MousePos; var CanDock).
using TZRKDockOverEvent = TEvent<TObject*, TObject*, int, int, int, bool&>;
using TZRKDockDropEvent = TEvent<TObject*, TObject*, int, int>;
using TZRKGetSiteInfoEvent = TEvent<TObject*, TControl*, TRect&, TPoint, bool&>;

class TZRKPageControl : public TZRKCustomTabControl {
    ZRK_CLASS(TZRKPageControl)
public:
    explicit TZRKPageControl(TComponent* owner);

    const TMetaClass& GetSheetClass() override;
    // Raise EListError for an index outside the list; nullptr for a listed sheet that is
    // not a tab sheet.
    TZRKTabSheet* GetPage(int index) const;
    TZRKTabSheet* Pages(int index) const { return GetPage(index); }
    // Hidden pages included.
    int PageCount() const noexcept { return Count(); }
    // A new sheet owned by this control's owner, joined and made active.
    TZRKTabSheet* AddPage();
    using TZRKCustomSheetControl::RemovePage;
    // The page at the index leaves and is freed.
    void RemovePage(int index);
    void MovePage(int oldIndex, int newIndex) override;
    bool NextTab() override;
    bool PrevTab() override;
    // The page whose tab lies under the client point, else nullptr.
    TZRKTabSheet* PageAt(int x, int y);
    TZRKTabSheet* ActivePage() const noexcept;
    void SetActivePage(TZRKTabSheet* v) { SetActiveSheet(v); }
    int ActivePageIndex() { return GetTabIndex(); }
    void SetActivePageIndex(int v) { SetTabIndex(v); }
    int GetTabIndex() override;
    void SetTabIndex(int index) override;

    bool FreeClosedPages() const noexcept { return FXPages; }
    void SetFreeClosedPages(bool v) noexcept { FXPages = v; }
    TZRKTabSheet* DefaultPage() const noexcept { return FDefaultPage; }
    void SetDefaultPage(TZRKTabSheet* v) noexcept { FDefaultPage = v; }
    bool DockSite() const noexcept { return FDockSite; }
    void SetDockSite(bool v) noexcept { FDockSite = v; }

    TZRKPageChangeEvent OnChangingEx;
    TZRKPageCloseEvent OnPageClose;
    TZRKDockOverEvent OnDockOver;
    TZRKDockDropEvent OnDockDrop;
    TZRKGetSiteInfoEvent OnGetSiteInfo;

    // The published ThemeMode and friends, as plain methods for the property table.
    TZRKThemeMode GetThemeMode() const noexcept { return ThemeMode(); }
    void PutThemeMode(TZRKThemeMode v) { SetThemeMode(v); }
    bool GetThemeGlobalMode() const noexcept { return ThemeGlobalMode(); }
    void PutThemeGlobalMode(bool v) { SetThemeGlobalMode(v); }
    bool GetParentBackground() const noexcept { return ParentBackground(); }
    void PutParentBackground(bool v) { SetParentBackground(v); }
    bool GetCtlXP() const noexcept { return CtlXP(); }
    void PutCtlXP(bool v) { SetCtlXP(v); }

protected:
    void PageChanging(TZRKCustomSheet* newPage, bool& cancel) override;
    void CloseTab(int index) override;
    bool GetTabEnabled(int index) override;
    String GetTabCaption(int index) override;
    TColor GetTabColor(int index) override;
    int GetPageCount() override { return Count(); }
    TComponent* GetTabMenuComponent() override { return ActiveSheet(); }
    void Notification(TComponent* component, TOperation operation) override;

private:
    // The next included page from the active one in steps of dir, selected through TabIndex.
    bool Step(int dir);

    bool FXPages = true;
    TZRKTabSheet* FDefaultPage = nullptr;
    bool FDockSite = false;
};

} // namespace zrk
