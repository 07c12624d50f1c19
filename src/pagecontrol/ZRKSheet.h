// SPDX-License-Identifier: MIT
// Sheets and the container that switches them.  TZRKCustomSheet is a page: a filled panel
// aligned to its container's client area, hidden until it becomes active, and excluded from
// navigation when Included is False.  TZRKCustomSheetControl lists its sheets in page order
// (it does not own them), shows exactly one of them and switches pages in a fixed order:
// the change query (which may cancel), the new page shown, the old page's OnAfterShowPage
// and hiding, the new page's OnBeforeShowPage, the new page recorded, OnChange.  The active
// sheet is always a listed sheet or none: a page that leaves the list never stays active,
// even when the switch to its neighbour is suppressed by an update bracket or cancelled.
// The tab control and the page control derive from it and answer the change query and the
// sheet class.
#pragma once

#include "bases/ZRKPanel.h"

#include <vector>

namespace zrk {

class TReader;
class TZRKCustomSheetControl;

// procedure(Sender; var Cancel: Boolean)
using TZRKStandardEvent = TEvent<TObject*, bool&>;

class TZRKCustomSheet : public TZRKCustomPanelFill {
    ZRK_CLASS(TZRKCustomSheet)
public:
    explicit TZRKCustomSheet(TComponent* owner);
    ~TZRKCustomSheet() override;

    TZRKCustomSheetControl* SheetControl() const noexcept { return FSheetControl; }
    // Leaves the old container and joins the new one (asking to become active there).
    void SetSheetControl(TZRKCustomSheetControl* v);
    // -1 without a container.
    int PageIndex() const;
    void SetPageIndex(int v);
    bool Included() const noexcept { return FInclude; }
    void SetIncluded(bool v);
    const String& Description() const noexcept { return FDescription; }
    void SetDescription(const String& v) { FDescription = v; }

    TNotifyEvent OnBeforeShowPage; // the sheet is becoming active
    TNotifyEvent OnAfterShowPage;  // the sheet stops being active, before it is hidden
    TZRKStandardEvent OnNextPage;  // asked by NextPage while this sheet is active

    void ReadState(TReader& reader) override;

protected:
    // Follows the container's theme mode; the children hear of it, the sheet itself does
    // not repaint (the container does).
    void ThemeChanged() override;
    void Loaded() override;

private:
    friend class TZRKCustomSheetControl;
    TZRKCustomSheetControl* FSheetControl = nullptr;
    bool FInclude = true;
    String FDescription;
};

class TZRKCustomSheetControl : public TZRKCustomPanel {
    ZRK_CLASS(TZRKCustomSheetControl)
public:
    explicit TZRKCustomSheetControl(TComponent* owner);
    ~TZRKCustomSheetControl() override;

    bool AutoFocus() const noexcept { return FAutoFocus; }
    void SetAutoFocus(bool v) noexcept { FAutoFocus = v; }
    TZRKCustomSheet* ActiveSheet() const noexcept { return FActivePage; }
    // Switches pages; see the contract at the top of this file.
    void SetActiveSheet(TZRKCustomSheet* v);
    const std::vector<TZRKCustomSheet*>& Sheets() const noexcept { return FPages; }
    int Count() const noexcept { return int(FPages.size()); }
    // Raises EListError for an index outside the list.
    TZRKCustomSheet* GetSheet(int index) const;
    TZRKCustomSheet* Sheet(int index) const { return GetSheet(index); }
    // -1 when the sheet is not listed.
    int IndexOfSheet(const TZRKCustomSheet* sheet) const noexcept;
    bool SaveResources() const noexcept { return FSaveResources; }
    void SetSaveResources(bool v) noexcept { FSaveResources = v; }
    bool StartFirstPage() const noexcept { return FStartFirstPage; }
    void SetStartFirstPage(bool v) noexcept { FStartFirstPage = v; }
    TNotifyEvent OnChange;

    void InsertPage(TZRKCustomSheet* sheet, bool active);
    void RemovePage(TZRKCustomSheet* sheet);
    // Removes the sheet, then frees it; nothing for a sheet that is not listed.
    void FreePage(TZRKCustomSheet* sheet);
    // Frees every page, last first, inside one update bracket: no OnChange on the way.
    void FreePages();
    virtual void MovePage(int oldIndex, int newIndex);
    virtual void FirstPage();
    void InitPages() { FirstPage(); }
    void LastPage();
    void NextPage();
    void PrevPage();
    void ActivePageByCaption(const String& caption);
    void ActivePageByName(const String& name);
    // -1 selects none; the switch runs when the sheet differs from the active one, and
    // always while loading or reading.  Raises EListError for an index outside the list.
    void SelectPageIndex(int index);

    // True in design mode, else the page's Included.
    virtual bool PageIncluded(int index);
    virtual int IncludedCount();
    // The next included page after `index`, else the previous included page before it.
    TZRKCustomSheet* Neighbour(int index);
    // The class of sheet this container creates.
    virtual const TMetaClass& GetSheetClass() = 0;

    void GetChildren(TGetChildProc& proc, TComponent* root) override;
    void WndProc(TMessage& m) override;

protected:
    // Asked before every page switch with the page that would become active.
    virtual void PageChanging(TZRKCustomSheet* newPage, bool& cancel) = 0;
    void Paint() override;
    void Loaded() override;
    // Draws the themed pane behind the pages over the client area widened by 4.
    void DrawThemedPane(HDC dc);

private:
    void WMEraseBkgnd(TMessage& m);
    void ReleaseInactiveWindows();

    bool FAutoFocus = true;
    TZRKCustomSheet* FActivePage = nullptr;
    std::vector<TZRKCustomSheet*> FPages;
    bool FSaveResources = false;
    bool FStartFirstPage = true;
};

} // namespace zrk
