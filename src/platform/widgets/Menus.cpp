// SPDX-License-Identifier: MIT
#include "platform/widgets/Menus.h"
#include "platform/core/ScopeGuard.h"

#include "platform/controls/Application.h"
#include "platform/controls/Backend.h"
#include "platform/controls/ControlText.h"
#include "platform/controls/InputManager.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Gdi.h"
#include "platform/text/TextLayout.h"

#include <algorithm>

namespace zrk {

// Implements popup menus: a tree of TMenuItem nodes, text conversion of short cuts, and one
// TMenuWindow per open menu level. Each level points to its parent through FParentMenu and to its
// open sub-level through FSub. TPopupMenu::Popup builds the root window, measures and places it,
// then runs a modal message loop until FDone is set or the window closes. Mouse and key messages
// in each level move the hot row, open sub-levels or choose a leaf item. A chosen item is stored
// in FChosen, guarded by a free notification, and its Click runs only after the loop has ended and
// the root window has been deleted. Closed sub-levels delete themselves through a posted
// CM_RELEASE.
ZRK_CLASS_IMPL(EMenuError, Exception, nullptr)
ZRK_CLASS_IMPL(TMenuItem, TComponent, &ComponentFactory<TMenuItem>)
ZRK_CLASS_IMPL(TMenuWindow, TPopupWindow, nullptr)
ZRK_CLASS_IMPL(TPopupMenu, TComponent, &ComponentFactory<TPopupMenu>)

// ---- short cuts -------------------------------------------------------------------------

namespace {

// Pairs a virtual key code with its display name, for keys that are not letters, digits or
// function keys.
struct TKeyText {
    Word Key;
    const char16_t* Text;
};
constexpr TKeyText KeyTexts[] = {
    {VK_BACK, u"BkSp"},   {VK_TAB, u"Tab"},    {VK_RETURN, u"Enter"}, {VK_ESCAPE, u"Esc"},
    {VK_SPACE, u"Space"}, {VK_PRIOR, u"PgUp"}, {VK_NEXT, u"PgDn"},    {VK_END, u"End"},
    {VK_HOME, u"Home"},   {VK_LEFT, u"Left"},  {VK_UP, u"Up"},        {VK_RIGHT, u"Right"},
    {VK_DOWN, u"Down"},   {VK_INSERT, u"Ins"}, {VK_DELETE, u"Del"},
};

// Letters and digits are shown as their own character, and VK_F1 up to VK_F1+11 become "F1" to
// "F12" (VK_F1+4 gives "F5"). Other keys are looked up in KeyTexts, and any key not found there
// gives an empty string.
String KeyText(Word key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return String(1, char16_t(key));
    if (key >= VK_F1 && key < VK_F1 + 12) return u"F" + Utf8ToString(std::to_string(key - VK_F1 + 1));
    for (const TKeyText& k : KeyTexts)
        if (k.Key == key) return k.Text;
    return {};
}

} // namespace

// The low byte holds the key and the modifier bits are added in the fixed order Shift, Ctrl, Alt,
// so scCtrl|'S' gives "Ctrl+S". A key with no name gives an empty string even when modifiers are
// set.
String ShortCutToText(TShortCut shortCut) {
    String key = KeyText(Word(shortCut & 0xFF));
    if (key.empty()) return {};
    String s;
    if (shortCut & scShift) s += u"Shift+";
    if (shortCut & scCtrl) s += u"Ctrl+";
    if (shortCut & scAlt) s += u"Alt+";
    return s + key;
}

// Takes "Mod+" prefixes off the front one at a time; an unknown prefix gives scNone at once. A '+'
// that ends the text is not treated as a separator, so it stays in the key name.
TShortCut TextToShortCut(StringView text) {
    TShortCut mods = 0;
    String rest(text);
    for (;;) {
        size_t plus = rest.find(u'+');
        if (plus == String::npos || plus + 1 >= rest.size()) break;
        String mod = rest.substr(0, plus);
        if (SameText(mod, u"Shift"))
            mods |= scShift;
        else if (SameText(mod, u"Ctrl"))
            mods |= scCtrl;
        else if (SameText(mod, u"Alt"))
            mods |= scAlt;
        else
            return scNone;
        rest = rest.substr(plus + 1);
    }
    // Parses the key by trying every code from 1 to 255 through KeyText, which makes this the
    // inverse of ShortCutToText; the first code whose name matches wins.
    for (int k = 1; k < 256; ++k)
        if (String t = KeyText(Word(k)); !t.empty() && SameText(t, rest)) return TShortCut(k | mods);
    return scNone;
}

// ---- items ------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

// Each child's destructor calls Remove on this item, which shortens FItems, so the loop ends once
// every child is deleted. After that, this item detaches itself from its own parent.
TMenuItem::~TMenuItem() {
    Destroying();
    while (!FItems.empty()) delete FItems.back();
    if (FParent) FParent->Remove(this);
}

// Checking a radio item unchecks the other radio items under the same parent that share its group
// index. Those siblings are changed directly, not through SetChecked. Unchecking an item leaves
// the others as they are.
void TMenuItem::SetChecked(bool v) {
    if (v == FChecked) return;
    FChecked = v;
    if (v && FRadioItem && FParent)
        for (TMenuItem* s : FParent->FItems)
            if (s != this && s->FRadioItem && s->FGroupIndex == FGroupIndex) s->FChecked = false;
}

TMenuItem* TMenuItem::Items(int index) const {
    if (index < 0 || index >= Count()) throw EMenuError(u"Menu index out of range");
    return FItems[size_t(index)];
}

int TMenuItem::MenuIndex() const noexcept {
    return FParent ? FParent->IndexOf(this) : -1;
}

int TMenuItem::IndexOf(const TMenuItem* item) const noexcept {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

void TMenuItem::Add(TMenuItem* item) {
    Insert(Count(), item);
}

// The checks come before the insert, so a failing call leaves the tree unchanged. The loop walks
// from this item up to the root, which rejects inserting an ancestor into its own subtree. An
// index equal to Count appends.
void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item) throw EMenuError(u"Cannot insert a null menu item");
    if (item->FParent) throw EMenuError(u"Menu inserted twice");
    for (const TMenuItem* p = this; p; p = p->FParent)
        if (p == item) throw EMenuError(u"A menu item cannot contain itself");
    if (index < 0 || index > Count()) throw EMenuError(u"Menu index out of range");
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
}

// Only detaches the item and does not delete it; an item that is not a child is ignored.
void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end()) return;
    FItems.erase(it);
    item->FParent = nullptr;
}

// Deleting the item is enough, because its destructor removes it from this list.
void TMenuItem::Delete(int index) {
    delete Items(index);
}

void TMenuItem::Clear() {
    while (!FItems.empty()) delete FItems.back();
}

// Both captions are compared with their accelerator prefix stripped; the first match wins, and
// null means no match.
TMenuItem* TMenuItem::Find(StringView caption) const {
    for (TMenuItem* i : FItems)
        if (SameText(StripPrefix(i->FCaption), StripPrefix(caption))) return i;
    return nullptr;
}

// The new item is owned by this item's owner, or by this item when it has no owner.
TMenuItem* TMenuItem::AddItem(const String& caption, TNotifyEvent onClick) {
    auto* item = new TMenuItem(Owner() ? Owner() : this);
    item->SetCaption(caption);
    item->OnClick = onClick;
    Add(item);
    return item;
}

// With AutoCheck on, a radio item always becomes checked and any other item toggles. This happens
// before OnClick runs.
void TMenuItem::Click() {
    if (FAutoCheck) SetChecked(FRadioItem ? true : !FChecked);
    OnClick(this);
}

TComponent* TMenuItem::GetParentComponent() const {
    return FParent;
}

// ---- the menu window --------------------------------------------------------------------

namespace {

// Small glyphs in the item's text colour (check mark, radio bullet, sub-menu arrow).
void Spans(HDC dc, TColor color, int x, int y, const int (*spans)[2], int count) {
    // Draws a glyph column by column: entry i fills a one-pixel-wide column at x+i between rows
    // y+spans[i][0] and y+spans[i][1]. A brush is created and deleted on every call.
    HBRUSH b = CreateSolidBrush(color);
    for (int i = 0; i < count; ++i) FillRect(dc, Rect(x + i, y + spans[i][0], x + i + 1, y + spans[i][1]), b);
    DeleteObject(b);
}

// Centres a 7x7 check or a 6x6 bullet in the box. In a 16-pixel-wide box the check starts (16-7)/2
// = 4 pixels in.
void DrawCheck(HDC dc, const TRect& box, TColor color, bool radio) {
    static constexpr int check[7][2] = {{2, 5}, {3, 6}, {4, 7}, {3, 6}, {2, 5}, {1, 4}, {0, 3}};
    static constexpr int bullet[6][2] = {{2, 4}, {1, 5}, {0, 6}, {0, 6}, {1, 5}, {2, 4}};
    if (radio)
        Spans(dc, color, box.Left + (box.Width() - 6) / 2, box.Top + (box.Height() - 6) / 2, bullet, 6);
    else
        Spans(dc, color, box.Left + (box.Width() - 7) / 2, box.Top + (box.Height() - 7) / 2, check, 7);
}

// A right-pointing arrow 4 columns wide and 7 rows tall, narrowing by one row at each end per
// column.
void DrawArrow(HDC dc, const TRect& box, TColor color) {
    static constexpr int arrow[4][2] = {{0, 7}, {1, 6}, {2, 5}, {3, 4}};
    Spans(dc, color, box.Left + (box.Width() - 4) / 2, box.Top + (box.Height() - 7) / 2, arrow, 4);
}

// Gray colour for disabled text: clGrayText on a highlighted row, clBtnShadow elsewhere.
TColor GrayOf(bool hot) {
    return hot ? clGrayText : clBtnShadow;
}

} // namespace

// A sub-level is owned by its parent level, so the DestroyComponents call in the parent's
// destructor frees any deeper windows still open. The root level has no owner.
TMenuWindow::TMenuWindow(TPopupMenu* menu, TMenuItem* item, TMenuWindow* parentMenu)
    : TPopupWindow(parentMenu ? static_cast<TComponent*>(parentMenu) : nullptr), FMenu(menu), FItem(item),
      FParentMenu(parentMenu) {
    // Each level gets its own mouse input by position; a press never captures.
    FControlStyle.Exclude(TControlStyleFlag::csCaptureMouse);
    FControlStyle.Exclude(TControlStyleFlag::csDoubleClicks);
    SetColor(clMenu);
    SetFrame(TPopupFrame::pfRaised);
    SetGrabKeyboard(true);
}

TMenuWindow::~TMenuWindow() {
    // Deeper levels go first, while this one is still whole.
    Destroying();
    DestroyComponents();
    // Clears the parent's link so the parent never closes a window that has already been deleted.
    if (FParentMenu && FParentMenu->FSub == this) FParentMenu->FSub = nullptr;
}

// The row height is the control text height plus 6 pixels of padding.
int TMenuWindow::ItemHeight() {
    return ControlTextHeight() + 6;
}

// Works in two passes. The first finds the widest caption (bold for Default items) and the widest
// short-cut text among visible rows that are not separators. The second stacks the visible rows
// from Margin downward. Hidden items keep an empty rectangle, which ItemAtPos and Paint skip.
void TMenuWindow::Measure() {
    TFont bold;
    bold.Assign(Font());
    bold.SetStyle({TFontStyle::fsBold});
    FTextWidth = 0;
    FShortCutWidth = 0;
    for (int i = 0; i < FItem->Count(); ++i) {
        TMenuItem* it = FItem->Items(i);
        if (!it->Visible() || it->IsLine()) continue;
        const TFont& f = it->Default() ? bold : *Font();
        FTextWidth = std::max(FTextWidth, MeasureControlText(f, it->Caption(), DT_SINGLELINE).cx);
        if (String sc = ShortCutToText(it->ShortCut()); !sc.empty())
            FShortCutWidth = std::max(FShortCutWidth, MeasureControlText(*Font(), sc, DT_SINGLELINE).cx);
    }
    // The width adds the margins, the check column, the text, a 24-pixel gap plus the short-cut
    // column when any item has a short cut, and 20 pixels for the sub-menu arrow. For example,
    // text of 80 and short cuts of 40 give 80+64+20 on top of the margins and check column.
    int width = Margin * 2 + CheckWidth + FTextWidth + (FShortCutWidth ? 24 + FShortCutWidth : 0) + 20;
    FRects.assign(size_t(FItem->Count()), TRect());
    int y = Margin;
    for (int i = 0; i < FItem->Count(); ++i) {
        TMenuItem* it = FItem->Items(i);
        if (!it->Visible()) continue;
        int h = it->IsLine() ? SeparatorHeight : ItemHeight();
        FRects[size_t(i)] = Rect(Margin, y, width - Margin, y + h);
        y += h;
    }
    // The window is at least 48 pixels wide, and its height adds the bottom margin.
    SetBounds(Left(), Top(), std::max(width, 48), y + Margin);
}

TRect TMenuWindow::ItemRect(int index) const {
    if (index < 0 || index >= int(FRects.size())) return {};
    return FRects[size_t(index)];
}

int TMenuWindow::ItemAtPos(TPoint p) const {
    for (size_t i = 0; i < FRects.size(); ++i)
        if (!FRects[i].IsEmpty() && FRects[i].Contains(p)) return int(i);
    return -1;
}

// Any index out of range, including -1, answers false, so callers can pass FHot without checking
// it first.
bool TMenuWindow::Selectable(int index) const {
    if (index < 0 || index >= FItem->Count()) return false;
    TMenuItem* it = FItem->Items(index);
    return it->Visible() && !it->IsLine() && it->Enabled();
}

// Repaints only the rows of the old and the new hot item.
void TMenuWindow::SetHotIndex(int index) {
    if (index == FHot) return;
    auto invalidate = [this](int i) {
        TRect r = ItemRect(i);
        if (!r.IsEmpty()) InvalidateRect(r);
    };
    invalidate(FHot);
    FHot = index;
    invalidate(FHot);
}

// The search wraps around. From -1 it starts at the first row (step > 0) or the last row; with 5
// rows, hot 4 and step 1 it moves to 0. After n tries with no selectable row, the hot row stays as
// it was.
void TMenuWindow::MoveHot(int step) {
    int n = FItem->Count();
    if (n == 0) return;
    int i = FHot;
    for (int tries = 0; tries < n; ++tries) {
        i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
        if (Selectable(i)) {
            CloseSubMenu();
            SetHotIndex(i);
            return;
        }
    }
}

// If this sub-menu is already open, the call only selects its first row when asked. Otherwise any
// other sub-level is closed and the new one opens at this window's right edge, level with the row.
// It moves to the left side when it would pass the screen's right edge, and moves up to end at the
// row's bottom when it would pass the screen's bottom.
void TMenuWindow::OpenSubMenu(int index, bool selectFirst) {
    if (FSub && FSubIndex == index) {
        if (selectFirst && FSub->HotIndex() < 0) FSub->MoveHot(1);
        return;
    }
    CloseSubMenu();
    if (!Selectable(index) || FItem->Items(index)->Count() == 0) return;
    SetHotIndex(index);
    auto* sub = new TMenuWindow(FMenu, FItem->Items(index), this);
    sub->SetOwnerForm(OwnerForm());
    sub->Measure();
    TRect r = ItemRect(index);
    TPoint at = ClientToScreen({Width() - Margin, r.Top - Margin});
    TRect screen = Backend().ScreenRect();
    if (at.X + sub->Width() > screen.Right) at.X = Left() - sub->Width() + Margin;
    if (at.Y + sub->Height() > screen.Bottom) at.Y = ClientToScreen({0, r.Bottom + Margin}).Y - sub->Height();
    FSub = sub;
    FSubIndex = index;
    sub->Popup(at.X, at.Y);
    if (selectFirst) sub->MoveHot(1);
}

void TMenuWindow::CloseSubMenu() {
    if (FSub) FSub->CloseUp(TPopupCloseReason::pcrClosed);
}

// An item with children opens its sub-level with the first row hot instead of firing. A leaf item
// is handed to the menu.
void TMenuWindow::Choose(int index) {
    if (!Selectable(index)) return;
    TMenuItem* it = FItem->Items(index);
    if (it->Count() > 0) {
        OpenSubMenu(index, true);
        return;
    }
    FMenu->ItemChosen(it);
}

// When exactly one row matches the letter, it is chosen at once.
void TMenuWindow::Accelerator(WideChar ch) {
    std::vector<int> hits;
    for (int i = 0; i < FItem->Count(); ++i)
        if (Selectable(i) && IsAccel(ch, FItem->Items(i)->Caption())) hits.push_back(i);
    if (hits.empty()) return;
    if (hits.size() == 1) {
        SetHotIndex(hits[0]);
        Choose(hits[0]);
        return;
    }
    // Several items share the letter: it moves through them.
    auto next = std::upper_bound(hits.begin(), hits.end(), FHot);
    CloseSubMenu();
    SetHotIndex(next == hits.end() ? hits[0] : *next);
}

// Deeper levels close first. A sub-level unhooks itself from its parent and posts CM_RELEASE to
// itself; if it closed through deactivation or cancel mode, the whole menu closes. The root only
// sets FDone, which ends the loop in Popup, and Popup's guard deletes it.
void TMenuWindow::DoCloseUp(TPopupCloseReason reason) {
    CloseSubMenu();
    if (FParentMenu) {
        if (FParentMenu->FSub == this) {
            FParentMenu->FSub = nullptr;
            FParentMenu->FSubIndex = -1;
        }
        // Closed levels go away once the current message is done.
        PostMessage(Handle(), CM_RELEASE);
        if (reason == TPopupCloseReason::pcrDeactivate || reason == TPopupCloseReason::pcrCancelMode)
            FMenu->CloseMenu();
    } else {
        FMenu->FDone = true;
    }
    TPopupWindow::DoCloseUp(reason);
}

void TMenuWindow::WndProc(TMessage& m) {
    switch (m.Msg) {
    // Hovering over an item with children opens it without selecting its first row. Moving onto
    // empty space clears the hot row only when no sub-level is open, so the row leading to an open
    // sub-menu stays highlighted.
    case WM_MOUSEMOVE: {
        int i = ItemAtPos({GetXLParam(m.LParam), GetYLParam(m.LParam)});
        if (i >= 0 && i != FHot) {
            if (Selectable(i) && FItem->Items(i)->Count() > 0)
                OpenSubMenu(i, false);
            else {
                CloseSubMenu();
                SetHotIndex(i);
            }
        } else if (i < 0 && !FSub) {
            SetHotIndex(-1);
        }
        break;
    }
    case CM_MOUSELEAVE:
        if (!FSub) SetHotIndex(-1);
        break;
    // A press only opens sub-menus; leaf items are chosen when the button is released.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        int i = ItemAtPos({GetXLParam(m.LParam), GetYLParam(m.LParam)});
        if (Selectable(i) && FItem->Items(i)->Count() > 0) OpenSubMenu(i, false);
        break;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        int i = ItemAtPos({GetXLParam(m.LParam), GetYLParam(m.LParam)});
        TPopupWindow::WndProc(m);
        if (Selectable(i) && FItem->Items(i)->Count() == 0) Choose(i);
        return;
    }
    case WM_KEYDOWN:
        switch (m.WParam) {
        case VK_DOWN:
            MoveHot(1);
            return;
        case VK_UP:
            MoveHot(-1);
            return;
        // Clearing the hot row first makes MoveHot start from the first or the last selectable
        // row.
        case VK_HOME:
            SetHotIndex(-1);
            MoveHot(1);
            return;
        case VK_END:
            SetHotIndex(-1);
            MoveHot(-1);
            return;
        case VK_RIGHT:
            if (Selectable(FHot) && FItem->Items(FHot)->Count() > 0) OpenSubMenu(FHot, true);
            return;
        // Only a sub-level closes on Left; the root level ignores it.
        case VK_LEFT:
            if (FParentMenu) CloseUp(TPopupCloseReason::pcrClosed);
            return;
        case VK_RETURN:
            Choose(FHot);
            return;
        default:
            break;
        }
        break;
    // Characters below space are dropped; WM_CHAR never reaches the base handler.
    case WM_CHAR:
        if (m.WParam >= 0x20) Accelerator(WideChar(m.WParam));
        return;
    // Posted by DoCloseUp, so the window is deleted only after the message that closed it has been
    // handled.
    case CM_RELEASE:
        delete this;
        return;
    default:
        break;
    }
    TPopupWindow::WndProc(m);
}

void TMenuWindow::Paint() {
    for (int i = 0; i < FItem->Count(); ++i) {
        TRect r = ItemRect(i);
        if (!r.IsEmpty()) DrawItem(i, r);
    }
}

// A separator is drawn as an etched line across the middle of its row: a shadow line above a
// highlight line.
void TMenuWindow::DrawItem(int index, const TRect& r) {
    HDC dc = Canvas().Handle();
    TMenuItem* it = FItem->Items(index);
    if (it->IsLine()) {
        int y = r.Top + r.Height() / 2 - 1;
        FillRect(dc, Rect(r.Left + 1, y, r.Right - 1, y + 1), GetSysColorBrush(COLOR_BTNSHADOW));
        FillRect(dc, Rect(r.Left + 1, y + 1, r.Right - 1, y + 2), GetSysColorBrush(COLOR_BTNHIGHLIGHT));
        return;
    }
    bool hot = index == FHot;
    bool enabled = it->Enabled();
    if (hot) FillRect(dc, r, GetSysColorBrush(COLOR_HIGHLIGHT));
    TColor text = hot ? clHighlightText : clMenuText;
    TFont bold;
    bold.Assign(Font());
    bold.SetStyle({TFontStyle::fsBold});
    const TFont& font = it->Default() ? bold : *Font();
    TRect checkBox = Rect(r.Left, r.Top, r.Left + CheckWidth, r.Bottom);
    // The text box stops 20 pixels short of the right edge, leaving room for the arrow column that
    // Measure reserved. The short cut is drawn right-aligned in the same box.
    TRect textBox = Rect(r.Left + CheckWidth, r.Top, r.Right - 20, r.Bottom);
    String sc = ShortCutToText(it->ShortCut());
    // A disabled item is drawn embossed: a light copy one pixel down-right under a gray one
    // (only the gray one on the highlight).
    auto paint = [&](int dx, TColor color) {
        if (it->Checked()) {
            TRect b = checkBox;
            OffsetRect(b, dx, dx);
            DrawCheck(dc, b, color, it->RadioItem());
        }
        TRect t = textBox;
        OffsetRect(t, dx, dx);
        DrawControlText(dc, font, it->Caption(), t, DT_SINGLELINE | DT_VCENTER | DT_LEFT, color);
        if (!sc.empty()) {
            TRect s = textBox;
            OffsetRect(s, dx, dx);
            DrawControlText(dc, *Font(), sc, s, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX, color);
        }
        if (it->Count() > 0) {
            TRect a = Rect(r.Right - 16, r.Top, r.Right - 4, r.Bottom);
            OffsetRect(a, dx, dx);
            DrawArrow(dc, a, color);
        }
    };
    if (enabled) {
        paint(0, text);
    } else {
        if (!hot) paint(1, clBtnHighlight);
        paint(0, GrayOf(hot));
    }
}

// ---- the popup menu ---------------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), FItems(new TMenuItem(this)) {}

// If a menu is still open, FDone is set so the loop in Popup stops, and the window is closed.
TPopupMenu::~TPopupMenu() {
    Destroying();
    if (FWindow) {
        FDone = true;
        FWindow->CloseUp();
    }
}

// Registers a free notification so that Notification clears the pointer when the component is
// destroyed.
void TPopupMenu::SetPopupComponent(TComponent* c) {
    if (c == FPopupComponent) return;
    if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
    FPopupComponent = c;
    if (c) c->FreeNotification(this);
}

// Clearing FChosen here keeps Popup from clicking an item that was destroyed while the menu was
// open.
void TPopupMenu::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation != TOperation::opRemove) return;
    if (component == FPopupComponent) FPopupComponent = nullptr;
    if (component == FChosen) FChosen = nullptr;
}

void TPopupMenu::DoPopup() {
    OnPopup(this);
}

// Moves the free notification from any earlier choice to the new item, then closes the whole menu.
void TPopupMenu::ItemChosen(TMenuItem* item) {
    if (FChosen) FChosen->RemoveFreeNotification(this);
    FChosen = item;
    item->FreeNotification(this);
    CloseMenu();
}

// Setting FDone ends the modal loop even when the window is already closing.
void TPopupMenu::CloseMenu() {
    FDone = true;
    if (FWindow) FWindow->CloseUp(TPopupCloseReason::pcrClosed);
}

namespace {
// Searches depth first and skips hidden or disabled items together with their subtrees. Only leaf
// items can match, and the first one in menu order wins.
TMenuItem* FindShortCut(TMenuItem* parent, TShortCut shortCut) {
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* it = parent->Items(i);
        if (!it->Visible() || !it->Enabled()) continue;
        if (it->Count() == 0 && it->ShortCut() == shortCut) return it;
        if (TMenuItem* deeper = FindShortCut(it, shortCut)) return deeper;
    }
    return nullptr;
}
} // namespace

// Answers false for scNone or while the menu is open; otherwise a matching item is clicked
// directly, without showing the menu.
bool TPopupMenu::IsShortCut(TShortCut shortCut) {
    if (shortCut == scNone || FWindow) return false;
    TMenuItem* it = FindShortCut(FItems, shortCut);
    if (!it) return false;
    it->Click();
    return true;
}

// With AutoPopup off the caller keeps the request. Otherwise the control becomes the popup
// component, and the call returns true only after the menu has closed, because Popup blocks until
// then.
bool TPopupMenu::ContextPopup(TControl* control, TPoint screen) {
    if (!FAutoPopup) return false;
    SetPopupComponent(control);
    Popup(screen.X, screen.Y);
    return true;
}

// A call made while the menu is open returns at once. OnPopup runs before the visibility check, so
// its handler can still show items. With no visible item, no window opens and OnClose does not
// fire.
void TPopupMenu::Popup(int x, int y) {
    if (FWindow) return;
    DoPopup();
    bool any = false;
    for (int i = 0; i < FItems->Count(); ++i) any |= FItems->Items(i)->Visible();
    if (!any) return;
    FChosen = nullptr;
    FDone = false;
    auto* w = new TMenuWindow(this, FItems, nullptr);
    if (auto* c = dynamic_cast<TControl*>(FPopupComponent)) w->SetOwnerForm(GetParentForm(c));
    FWindow = w;
    {
        // On every exit from this block, including an exception, the guard clears FWindow and
        // deletes the root window.
        TScopeGuard gone([&] {
            FWindow = nullptr;
            delete w;
        });
        w->Measure();
        // With paRight the menu's right edge lands on x; with paCenter the menu is centred on x.
        if (FAlignment == TPopupAlignment::paRight)
            x -= w->Width();
        else if (FAlignment == TPopupAlignment::paCenter)
            x -= w->Width() / 2;
        // Where the menu does not fit, it opens the other way from the point.
        TRect screen = Backend().ScreenRect();
        // For example, with the screen's right edge at 1024, x at 1000 and a width of 150, the
        // menu opens at 850.
        if (x + w->Width() > screen.Right) x -= w->Width();
        if (y + w->Height() > screen.Bottom) y -= w->Height();
        w->Popup(x, y);
        // The loop runs until a choice or a close sets FDone, the window closes or the application
        // terminates; a window still open after that is closed.
        TModalLoopScope loop;
        while (!FDone && w->IsOpen() && !Application().Terminated()) Application().HandleMessage();
        if (w->IsOpen()) w->CloseUp();
    }
    OnClose(this);
    // FChosen is cleared before Click, so a handler that opens the menu again starts from a clean
    // state.
    TMenuItem* chosen = FChosen;
    FChosen = nullptr;
    if (chosen) {
        chosen->RemoveFreeNotification(this);
        chosen->Click(); // after the menu has gone, as a posted command would
    }
}

} // namespace zrk
