// SPDX-License-Identifier: MIT
// Popup menus.  A menu is a tree of items; TPopupMenu shows its items in a popup window at
// screen coordinates and runs a nested message loop until the menu closes, so Popup
// returns after the choice is made.  The chosen item's OnClick runs after the menu closed.
// Sub-menus open as cascading popups.  The keyboard works while a menu is open: Up and Down
// skip separators, hidden and disabled items; Right and Enter open a sub-menu, Left and
// Escape close one; a letter picks the item whose caption marks it with '&'.
#pragma once

#include "platform/classes/Component.h"
#include "platform/core/Exceptions.h"
#include "platform/widgets/PopupWindow.h"

#include <vector>

namespace zrk {

// "Ctrl+Shift+F2", "Del", "Alt+X"; "" for scNone.
String ShortCutToText(TShortCut shortCut);
// The reverse; scNone for text it does not know.
TShortCut TextToShortCut(StringView text);

class TMenuItem : public TComponent {
    ZRK_CLASS(TMenuItem)
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override; // frees the sub-items

    const String& Caption() const noexcept { return FCaption; }
    void SetCaption(const String& v) { FCaption = v; }
    // A caption of "-" makes a separator line.
    bool IsLine() const noexcept { return FCaption == u"-"; }
    bool Enabled() const noexcept { return FEnabled; }
    void SetEnabled(bool v) noexcept { FEnabled = v; }
    bool Visible() const noexcept { return FVisible; }
    void SetVisible(bool v) noexcept { FVisible = v; }
    // Checking a radio item unchecks the other radio items of its group among its siblings.
    bool Checked() const noexcept { return FChecked; }
    void SetChecked(bool v);
    bool RadioItem() const noexcept { return FRadioItem; }
    void SetRadioItem(bool v) noexcept { FRadioItem = v; }
    int GroupIndex() const noexcept { return FGroupIndex; }
    void SetGroupIndex(int v) noexcept { FGroupIndex = v; }
    // Bold; Enter or a double click on the parent item would choose it.
    bool Default() const noexcept { return FDefault; }
    void SetDefault(bool v) noexcept { FDefault = v; }
    bool AutoCheck() const noexcept { return FAutoCheck; }
    void SetAutoCheck(bool v) noexcept { FAutoCheck = v; }
    TShortCut ShortCut() const noexcept { return FShortCut; }
    void SetShortCut(TShortCut v) noexcept { FShortCut = v; }
    const String& Hint() const noexcept { return FHint; }
    void SetHint(const String& v) { FHint = v; }

    // ---- sub-items ----
    int Count() const noexcept { return int(FItems.size()); }
    TMenuItem* Items(int index) const; // raises EMenuError out of range
    TMenuItem* Parent() const noexcept { return FParent; }
    int MenuIndex() const noexcept;
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    // Removes without freeing.
    void Remove(TMenuItem* item);
    // Removes and frees.
    void Delete(int index);
    void Clear();
    int IndexOf(const TMenuItem* item) const noexcept;
    // The direct sub-item whose caption, without its '&' marks, equals `caption` (any case).
    TMenuItem* Find(StringView caption) const;
    // Adds a new item owned by this item's owner; answers it.
    TMenuItem* AddItem(const String& caption, TNotifyEvent onClick = nullptr);

    // Runs the choice: toggles AutoCheck items and fires OnClick.
    virtual void Click();
    TNotifyEvent OnClick;

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;

private:
    String FCaption;
    String FHint;
    TMenuItem* FParent = nullptr;
    std::vector<TMenuItem*> FItems;
    bool FEnabled = true, FVisible = true, FChecked = false, FRadioItem = false, FDefault = false;
    bool FAutoCheck = false;
    int FGroupIndex = 0;
    TShortCut FShortCut = scNone;
};

ZRK_EXCEPTION(EMenuError, Exception)

class TPopupMenu;

// The popup window of one level of a menu.  Items are laid out top to bottom; the window
// keeps a hot item and at most one open sub-menu window.
class TMenuWindow : public TPopupWindow {
    ZRK_CLASS(TMenuWindow)
public:
    TMenuWindow(TPopupMenu* menu, TMenuItem* item, TMenuWindow* parentMenu);
    ~TMenuWindow() override;

    TMenuItem* Item() const noexcept { return FItem; }
    TMenuWindow* ParentMenu() const noexcept { return FParentMenu; }
    TMenuWindow* SubMenu() const noexcept { return FSub; }
    // Indexes are those of Item()'s sub-items; hidden ones have an empty rectangle.
    int HotIndex() const noexcept { return FHot; }
    void SetHotIndex(int index);
    TRect ItemRect(int index) const; // client coordinates
    int ItemAtPos(TPoint client) const;
    // Lays the items out and sizes the window.
    void Measure();
    // Opens the sub-menu of item `index`; with `selectFirst` its first item becomes hot.
    void OpenSubMenu(int index, bool selectFirst);
    void CloseSubMenu();

    static constexpr int Margin = 3; // frame and padding around the items
    static constexpr int CheckWidth = 20;
    static constexpr int SeparatorHeight = 9;
    static int ItemHeight();

    void WndProc(TMessage& m) override;

protected:
    void Paint() override;
    void DoCloseUp(TPopupCloseReason reason) override;

private:
    bool Selectable(int index) const;
    void MoveHot(int step);
    void Choose(int index);
    void Accelerator(WideChar ch);
    void DrawItem(int index, const TRect& r);

    TPopupMenu* FMenu;
    TMenuItem* FItem;
    TMenuWindow* FParentMenu;
    TMenuWindow* FSub = nullptr;
    int FSubIndex = -1;
    int FHot = -1;
    std::vector<TRect> FRects;
    int FTextWidth = 0, FShortCutWidth = 0;
};

enum class TPopupAlignment { paLeft, paRight, paCenter };

class TPopupMenu : public TComponent, public TContextMenu {
    ZRK_CLASS(TPopupMenu)
public:
    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;

    TMenuItem* Items() const noexcept { return FItems; }
    // The control whose context menu this is; set before OnPopup when a control pops it up.
    TComponent* PopupComponent() const noexcept { return FPopupComponent; }
    void SetPopupComponent(TComponent* c);
    bool AutoPopup() const noexcept { return FAutoPopup; }
    void SetAutoPopup(bool v) noexcept { FAutoPopup = v; }
    TPopupAlignment Alignment() const noexcept { return FAlignment; }
    void SetAlignment(TPopupAlignment v) noexcept { FAlignment = v; }

    // Shows the menu with a corner at a screen point and returns once it closed; the chosen
    // item's click runs before Popup returns.  A second Popup while open does nothing.
    virtual void Popup(int x, int y);
    // Closes the open menu without a choice.
    void CloseMenu();
    // Clicks the visible, enabled item (in any sub-menu) whose ShortCut this is; true when
    // there was one.  Focused controls offer their keys here before anything else.
    bool IsShortCut(TShortCut shortCut) override;
    // Pops up for `control` when AutoPopup is set.
    bool ContextPopup(TControl* control, TPoint screen) override;
    bool IsOpen() const noexcept { return FWindow != nullptr; }
    // The window of the top level while the menu is open (tests and scripts find items in it).
    TMenuWindow* Window() const noexcept { return FWindow; }

    TNotifyEvent OnPopup, OnClose;

protected:
    virtual void DoPopup();
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TMenuWindow;
    void ItemChosen(TMenuItem* item);

    TMenuItem* FItems;
    TComponent* FPopupComponent = nullptr;
    TMenuWindow* FWindow = nullptr;
    TMenuItem* FChosen = nullptr;
    bool FAutoPopup = true;
    bool FDone = false;
    TPopupAlignment FAlignment = TPopupAlignment::paLeft;
};

} // namespace zrk
