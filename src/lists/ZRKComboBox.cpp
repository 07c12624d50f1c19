// SPDX-License-Identifier: MIT
#include "lists/ZRKComboBox.h"

#include "platform/classes/TypeInfoBuilder.h"

#include "platform/controls/Control.h"
#include "platform/controls/PaintCycle.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/DcScope.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/SystemMetrics.h"
#include "services/ZRKTimer.h"
#include "themes/ZRKThemeServices.h"

#include <algorithm>

namespace zrk {

// Only TZRKComboBox publishes properties for stored forms; the themed and custom classes are
// registered with a factory and nothing else.
ZRK_CLASS_IMPL(TZRKThemedComboBox, TComboBox, &ComponentFactory<TZRKThemedComboBox>)
ZRK_CLASS_IMPL(TZRKCustomComboBox, TZRKThemedComboBox, &ComponentFactory<TZRKCustomComboBox>)
ZRK_CLASS_IMPL_PUBLISHED(TZRKComboBox, TZRKCustomComboBox, &ComponentFactory<TZRKComboBox>) {
    // A function-local static, so the Style enum's type info is built once, the first time this
    // block runs, and reused after that.
    static const TTypeInfo styles =
        MakeEnumType(u"TComboBoxStyle", {u"csDropDown", u"csSimple", u"csDropDownList", u"csOwnerDrawFixed",
                                         u"csOwnerDrawVariable"});
    P.Prop<&TZRKComboBox::Style, &TZRKComboBox::SetStyle>(u"Style", styles)
        .Default(TComboBoxStyle::csDropDown);
    // Items is published through ItemsList with no setter given here.
    P.Prop<&TZRKComboBox::ItemsList>(u"Items");
    P.Prop<&TZRKComboBox::OnChange, &TZRKComboBox::OnChange>(u"OnChange");
    P.Prop<&TZRKComboBox::OnSelect, &TZRKComboBox::OnSelect>(u"OnSelect");
}

// ==== themed combo box ===================================================================

TZRKThemedComboBox::TZRKThemedComboBox(TComponent* owner) : TComboBox(owner) {
    // FBtnWidth starts at 0, so it is read here so that BtnRect has a real width before the first
    // paint.
    ReadBtnWidth();
    // FillList takes over the list's background only while themed; otherwise the list fills its
    // background itself.
    List().OnFillBackground = {this, &TZRKThemedComboBox::FillList};
}

TZRKThemedComboBox::~TZRKThemedComboBox() = default;

// ThemeChanged and the CM_COLORCHANGED handler both skip their work while this is true.
bool TZRKThemedComboBox::Loading() const {
    return HasState(TComponentStateFlag::csLoading) || HasState(TComponentStateFlag::csReading);
}

void TZRKThemedComboBox::ReadBtnWidth() {
    int w = ThemeServicesInstance().GetThemeSysSize(EffectiveThemeMode(), TThemedElement::teComboBox,
                                                    SM_CXVSCROLL);
    // A non-positive themed size falls back to the SM_CXHTHUMB system metric.
    FBtnWidth = w > 0 ? w : GetSystemMetrics(SM_CXHTHUMB);
}

TZRKThemeMode TZRKThemedComboBox::EffectiveThemeMode() const {
    return zrk::EffectiveThemeMode(this, FThemeMode, FParentThemeMode, FThemeGlobalMode);
}

void TZRKThemedComboBox::SetThemeMode(TZRKThemeMode v) {
    // Each theme setter returns early on an unchanged value, so the window is only recreated by a
    // real change.
    if (FThemeMode == v) return;
    FThemeMode = v;
    ThemeChanged();
}

void TZRKThemedComboBox::SetThemeGlobalMode(bool v) {
    if (FThemeGlobalMode == v) return;
    FThemeGlobalMode = v;
    ThemeChanged();
}

void TZRKThemedComboBox::SetParentThemeMode(bool v) {
    if (FParentThemeMode == v) return;
    FParentThemeMode = v;
    ThemeChanged();
}

void TZRKThemedComboBox::SetCtlXP(bool v) {
    // CtlXP tests FThemeMode itself, not the effective mode: true maps to ttmPlatform and false to
    // ttmNone.
    if (v != CtlXP()) SetThemeMode(v ? TZRKThemeMode::ttmPlatform : TZRKThemeMode::ttmNone);
}

// While the control is themed, FBgrColor keeps the current Color. When theming goes off, that
// colour is put back, unless it is still clNone because none was ever recorded.
void TZRKThemedComboBox::ThemeChanged() {
    if (Loading()) return;
    ReadBtnWidth();
    if (HandleAllocated()) RecreateWnd();
    if (IsThemed())
        FBgrColor = Color();
    else if (FBgrColor != clNone)
        SetColor(FBgrColor);
    Invalidate();
}

// Example: client rect (0,0,121,21), ttmPlatform, left-to-right and FBtnWidth 17 give a button at
// 104..121. Other theme modes first shrink the client rect by 1 pixel on every side.
TRect TZRKThemedComboBox::BtnRect() const {
    if (Style() == TComboBoxStyle::csSimple) return TRect{};
    TRect c = ClientRect();
    if (EffectiveThemeMode() != TZRKThemeMode::ttmPlatform) InflateRect(c, -1, -1);
    if (UseRightToLeftAlignment()) return Rect(c.Left, c.Top, c.Left + FBtnWidth, c.Bottom);
    return Rect(c.Right - FBtnWidth, c.Top, c.Right, c.Bottom);
}

void TZRKThemedComboBox::FillList(TObject*, HDC dc, const TRect& r, bool& handled) {
    // When unthemed, handled is left untouched, so the default fill runs.
    if (!IsThemed()) return;
    FillSolidRect(dc, r, Color());
    handled = true;
}

void TZRKThemedComboBox::PaintWindow(HDC dc) {
    if (IsThemed()) return PaintThemed(dc);
    TComboBox::PaintWindow(dc);
    if (Style() == TComboBoxStyle::csSimple) return;
    TRect c = ClientRect();
    // The classic button uses the SM_CXVSCROLL width, not FBtnWidth.
    int w = GetSystemMetrics(SM_CXVSCROLL);
    TRect b = UseRightToLeftAlignment() ? Rect(c.Left, c.Top, c.Left + w, c.Bottom)
                                        : Rect(c.Right - w, c.Top, c.Right, c.Bottom);
    UINT state =
        DFCS_SCROLLCOMBOBOX | (FPressed ? UINT(DFCS_PUSHED) : 0u) | (Enabled() ? 0u : UINT(DFCS_INACTIVE));
    DrawFrameControl(dc, b, DFC_SCROLL, state);
}

// Everything is drawn off-screen and copied once, so the frame never flickers over the text.
void TZRKThemedComboBox::PaintThemed(HDC dc) {
    // Set so that a CM_COLORCHANGED arriving during painting is not recorded as the colour to
    // restore.
    FPainting = true;
    TZRKThemeMode mode = EffectiveThemeMode();
    TRect c = ClientRect();
    HDC mem = CreateCompatibleDC(dc);
    // Clamped to 1 so an empty client area still gets a valid bitmap.
    HBITMAP bmp = CreateCompatibleBitmap(dc, std::max(1, c.Width()), std::max(1, c.Height()));
    HGDIOBJ old = SelectObject(mem, bmp);
    FillSolidRect(mem, c, Color());
    TZRKThemeServices& themes = ThemeServicesInstance();
    TThemedComboBox frame = !Enabled()    ? TThemedComboBox::tcBorderDisabled
                            : FMouseAbove ? TThemedComboBox::tcBorderHot
                                          : TThemedComboBox::tcBorderNormal;
    themes.DrawElement(mode, mem, frame, c);
    if (Style() != TComboBoxStyle::csSimple) {
        // State offset: 3 disabled, 2 pressed or dropped, 1 hot, 0 normal. It is added to the
        // normal element, so each button's four states must follow it in that order; for example,
        // a hot right-hand platform button is tcDropDownButtonRightNormal+1.
        int s = !Enabled() ? 3 : (FPressed || DroppedDown()) ? 2 : FMouseAboveBtn ? 1 : 0;
        TThemedComboBox first =
            mode == TZRKThemeMode::ttmPlatform
                ? (UseRightToLeftAlignment() ? TThemedComboBox::tcDropDownButtonLeftNormal
                                             : TThemedComboBox::tcDropDownButtonRightNormal)
                : TThemedComboBox::tcDropDownButtonNormal;
        themes.DrawElement(mode, mem, TThemedComboBox(int(first) + s), BtnRect());
    }
    {
        // The text area is the client rect inset by 3 and cut off at the button, so the base
        // painting cannot overwrite the frame or the button. Example: width 121 with the button
        // from 104 gives 3..104.
        TRect t = c;
        InflateRect(t, -3, -3);
        TRect b = BtnRect();
        if (UseRightToLeftAlignment())
            t.Left = std::max(t.Left, b.Right);
        else
            t.Right = std::min(t.Right, b.Left);
        // The saver puts mem's clip region back when the block ends.
        TDcStateSaver saved(mem);
        IntersectClipRect(mem, t.Left, t.Top, t.Right, t.Bottom);
        TComboBox::PaintWindow(mem);
    }
    // The frame and the text reach the screen in one copy. The old bitmap is selected back before
    // bmp is deleted, because GDI does not delete a bitmap still selected into a DC.
    BitBlt(dc, 0, 0, c.Width(), c.Height(), mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    FPainting = false;
}

void TZRKThemedComboBox::MouseEntered() {
    FMouseAbove = true;
    Invalidate();
}

void TZRKThemedComboBox::MouseExited() {
    FMouseAbove = FMouseAboveBtn = FPressed = false;
    Invalidate();
}

void TZRKThemedComboBox::MouseDown(TMessage& m) {
    TPoint p{GetXLParam(m.LParam), GetYLParam(m.LParam)};
    // A press counts only inside the drop-down button.
    if (BtnRect().Contains(p)) {
        FPressed = true;
        Invalidate();
    }
}

void TZRKThemedComboBox::MouseMove(TMessage& m) {
    bool above = BtnRect().Contains({GetXLParam(m.LParam), GetYLParam(m.LParam)});
    // Repaints only when the hover state over the button changes, not on every move.
    if (above == FMouseAboveBtn) return;
    FMouseAboveBtn = above;
    Invalidate();
}

void TZRKThemedComboBox::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        MouseDown(m);
        break;
    case WM_LBUTTONUP:
        if (FPressed) {
            FPressed = false;
            Invalidate();
        }
        break;
    case WM_MOUSEMOVE:
        MouseMove(m);
        break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        // The base handler runs first. LParam 0 or this means the notice concerns this control
        // rather than a child, and the return keeps the base handler from running a second time.
        TComboBox::WndProc(m);
        if (m.LParam == 0 || m.LParam == LPARAM(this))
            m.Msg == CM_MOUSEENTER ? MouseEntered() : MouseExited();
        return;
    case CM_COLORCHANGED:
        // Only colour changes made outside painting and loading become the colour restored when
        // theming ends.
        if (!FPainting && !Loading()) FBgrColor = Color();
        break;
    case CN_COMMAND:
        // The pressed look ends when the list closes up.
        if (HiWord(m.WParam) == CBN_CLOSEUP) FPressed = false;
        break;
    case CM_ZRKTHEMECHANGED:
        ThemeChanged();
        return;
    case WM_THEMECHANGED:
        // Ignored at design time. The result is set and the message returned, so the base handler
        // never sees it.
        if (!HasState(TComponentStateFlag::csDesigning)) ThemeChanged();
        m.Result = 1;
        return;
    default:
        break;
    }
    TComboBox::WndProc(m);
}

// ==== custom combo box ===================================================================

TZRKCustomComboBox::TZRKCustomComboBox(TComponent* owner) : TZRKThemedComboBox(owner) {}

TZRKCustomComboBox::~TZRKCustomComboBox() {
    if (FFocusCtrl) FFocusCtrl->RemoveFreeNotification(this);
}

void TZRKCustomComboBox::SetFlat(bool v) {
    if (FFlat == v) return;
    FFlat = v;
    Invalidate();
    // Redraws the border at once in the new look.
    DrawBorder(false);
}

void TZRKCustomComboBox::SetFocusControl(TWinControl* v) {
    if (FFocusCtrl == v) return;
    if (FFocusCtrl) FFocusCtrl->RemoveFreeNotification(this);
    FFocusCtrl = v;
    // The free notice lets Notification clear FFocusCtrl when that control is destroyed.
    if (FFocusCtrl) FFocusCtrl->FreeNotification(this);
}

void TZRKCustomComboBox::Notification(TComponent* component, TOperation operation) {
    TZRKThemedComboBox::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FFocusCtrl) FFocusCtrl = nullptr;
}

void TZRKCustomComboBox::SetSearch(bool v) {
    FSearch = v;
    // SearchTimer does nothing on an unsorted list, so turning search on forces Sorted. Turning it
    // off leaves Sorted as it is.
    if (v) SetSorted(true);
}

// ---- most recently used entries ---------------------------------------------------------

void TZRKCustomComboBox::SetMRUList(bool v) {
    if (FMRUList == v) return;
    FMRUList = v;
    if (v) {
        // The 4 extra pixels leave room for the double underline drawn under the block's last
        // entry.
        SetStyle(TComboBoxStyle::csOwnerDrawFixed);
        List().SetItemHeight(ItemHeight() + 4);
    } else {
        // Turning MRU off deletes every entry of the block from the list.
        DeleteMRU(0);
        List().SetItemHeight(ItemHeight());
    }
}

void TZRKCustomComboBox::SetMRUMax(int v) {
    FMRUMax = v;
    // FMRUMax keeps a negative value, but trimming treats it as 0. Example: with a count of 5,
    // SetMRUMax(3) deletes index 4, then index 3.
    DeleteMRU(std::max(0, v));
}

// The oldest entries are the ends of the block.
void TZRKCustomComboBox::DeleteMRU(int keep) {
    // Clamped because items may have been deleted outside this class.
    FMRUCount = std::min(FMRUCount, Items().Count());
    while (FMRUCount > keep) {
        Items().Delete(FMRUCount - 1);
        --FMRUCount;
    }
}

void TZRKCustomComboBox::AddMRU() {
    int sel = ItemIndex();
    if (sel < 0) return;
    FMRUCount = std::min(FMRUCount, Items().Count());
    String text = Items()[sel];
    // If the text is already in the block, that entry is selected and no copy is added.
    for (int i = 0; i < FMRUCount; ++i)
        if (Items()[i] == text) {
            if (i != sel) SetItemIndex(i);
            return;
        }
    // No room at all: a non-positive maximum keeps the block empty.
    if (FMRUMax <= 0) return;
    // The copy carries the selected item's object too.
    TObject* object = Items().Objects(sel);
    // When the block is full, its oldest entry (the last one) is dropped so the count stays the
    // same. Example: with MRUMax 5 and a count of 5, index 4 goes, the new copy goes in at 0 and
    // the count stays 5.
    if (FMRUCount >= FMRUMax)
        Items().Delete(FMRUCount - 1);
    else
        ++FMRUCount;
    Items().InsertObject(0, text, object);
    SetItemIndex(0);
}

void TZRKCustomComboBox::MeasureItem(int index, int& height) {
    TZRKThemedComboBox::MeasureItem(index, height);
    if (FMRUList) height = ItemHeight() + 4;
}

void TZRKCustomComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    TZRKThemedComboBox::DrawItem(index, rect, state);
    // The block's last entry is underlined in the open list only.
    if (!FMRUList || index != FMRUCount - 1 || state.Contains(TOwnerDrawStateFlag::odComboBoxEdit)) return;
    TCanvas& c = Canvas();
    c.Pen().SetStyle(TPenStyle::psSolid);
    c.Pen().SetWidth(1);
    c.Pen().SetColor(clBlack);
    // The two lines lie in the 4 pixels added to the item height.
    for (int y : {rect.Bottom - 3, rect.Bottom - 1}) {
        c.MoveTo(rect.Left, y);
        c.LineTo(rect.Right, y);
    }
}

// ---- selection and focus hand-over ------------------------------------------------------

void TZRKCustomComboBox::Select() {
    TZRKThemedComboBox::Select();
    // The base Select runs first, then the MRU update. The focus moves only when the list is
    // closed and the selection did not come from a navigation key.
    if (FMRUList) AddMRU();
    if (!DroppedDown() && !FKeyed && FFocusCtrl) HandOverFocus();
}

// Only a control that can take the focus gets it; otherwise the focus stays here.
void TZRKCustomComboBox::HandOverFocus() {
    if (!FFocusCtrl || !FFocusCtrl->CanFocus()) return;
    FFocusCtrl->SetFocus();
    // The border is redrawn as if the control were being left.
    DrawBorder(true);
}

// ---- incremental search -----------------------------------------------------------------

void TZRKCustomComboBox::StartSearch(int interval) {
    if (!FSearch) return;
    // Clamped to 1..65535 because the timer takes a Word. Replacing FTimer frees the running
    // timer, so every key restarts the countdown.
    FTimer = std::make_unique<TZRKTimer>(Word(std::clamp(interval, 1, 0xFFFF)),
                                         TNotifyEvent(this, &TZRKCustomComboBox::SearchTimer), true,
                                         FUseGlobalTimer);
}

void TZRKCustomComboBox::StopSearch() {
    FTimer.reset();
}

void TZRKCustomComboBox::SearchTimer(TObject*) {
    // Moved into a local, so Searching() is already false during the search below.
    std::unique_ptr<TZRKTimer> done = std::move(FTimer); // one shot, freed when this returns
    String text = Text();
    if (!Sorted() || text.empty()) return;
    for (int i = 0; i < Items().Count(); ++i) {
        String item = Items()[i];
        // Finds the first item, in sorted order, that starts with the text. Example: text "Ap"
        // with the caret at 2 and the item "Apple" selects "Apple" and highlights "ple".
        if (item.compare(0, text.size(), text) != 0 || item.size() < text.size()) continue;
        int caret = SelStart();
        SetItemIndex(i);
        SetSelStart(caret);
        SetSelLength(int(item.size()) - caret);
        return;
    }
}

// ---- border -----------------------------------------------------------------------------

bool TZRKCustomComboBox::ShowsFlatBorder() const {
    // Both Focused() and FFocused must be false.
    return FFlat && !MouseAbove() && !Focused() && !FFocused;
}

void TZRKCustomComboBox::DrawBorder(bool exiting) {
    // Themed frames come from PaintThemed, so nothing is drawn here.
    if (IsThemed() || !HandleAllocated() || !Showing()) return;
    HDC dc = TPaintCycle::GetWindowDC(this);
    if (!dc) return;
    TRect r = Rect(0, 0, Width(), Height());
    auto frame = [dc](TRect f, TColor c) {
        HBRUSH b = CreateSolidBrush(ColorToRGB(c));
        FrameRect(dc, f, b);
        DeleteObject(b);
    };
    // Flat look: two btnface rings and one window ring inside them cover the 3D edge. Otherwise
    // the classic sunken frame is drawn.
    if (ShowsFlatBorder() || (FFlat && exiting)) {
        frame(r, clBtnFace);
        InflateRect(r, -1, -1);
        frame(r, clBtnFace);
        InflateRect(r, -1, -1);
        frame(r, clWindow);
    } else {
        frame(Rect(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1), clWindowFrame);
        frame(Rect(r.Left, r.Top, r.Right - 1, r.Bottom - 1), clBtnFace);
        DrawEdge(dc, r, BDR_SUNKENOUTER, BF_ADJUST | BF_RECT);
    }
    DeleteDC(dc);
}

void TZRKCustomComboBox::MouseEntered() {
    TZRKThemedComboBox::MouseEntered();
    if (FFlat && !Focused()) DrawBorder(false);
}

void TZRKCustomComboBox::MouseExited() {
    TZRKThemedComboBox::MouseExited();
    // The border is kept while the list is dropped or the control holds the focus.
    if (FFlat && !Focused() && !DroppedDown() && !FFocused) DrawBorder(false);
}

// ---- messages ---------------------------------------------------------------------------

void TZRKCustomComboBox::WMKeyDown(TMessage& m) {
    Word key = Word(m.WParam);
    // Set before the base handling so that the Select this key triggers does not hand over the
    // focus.
    FKeyed = key == VK_PRIOR || key == VK_NEXT || key == VK_LEFT || key == VK_RIGHT || key == VK_UP ||
             key == VK_DOWN;
    // Read before the base handler runs, because the key itself may close the list.
    bool dropped = DroppedDown();
    TZRKThemedComboBox::WndProc(m);
    // Backspace and Delete give the user one extra second before the search runs.
    if (key == VK_BACK || key == VK_DELETE) StartSearch(FTimerInterval + 1000);
    if (key == VK_RETURN && !dropped && FFocusCtrl) HandOverFocus();
}

void TZRKCustomComboBox::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_KEYDOWN:
        return WMKeyDown(m);
    case WM_CHAR:
        TZRKThemedComboBox::WndProc(m);
        // Only printable characters (0x20 and up) start a search.
        if (m.WParam >= 0x20) StartSearch(FTimerInterval);
        return;
    case WM_LBUTTONDOWN: {
        // A click ends the keyed state. The point is taken before the base handler runs, and
        // OnEditClick fires only for clicks outside the button.
        FKeyed = false;
        TPoint p{GetXLParam(m.LParam), GetYLParam(m.LParam)};
        TZRKThemedComboBox::WndProc(m);
        if (HasEdit() && !BtnRect().Contains(p)) OnEditClick(this);
        return;
    }
    case WM_SETFOCUS:
        FFocused = true;
        TZRKThemedComboBox::WndProc(m);
        if (FFlat) DrawBorder(false);
        return;
    case WM_KILLFOCUS:
        FFocused = false;
        // Leaving the control cancels any pending search.
        StopSearch();
        TZRKThemedComboBox::WndProc(m);
        if (!MouseAbove()) DrawBorder(true);
        return;
    case WM_NCPAINT:
        TZRKThemedComboBox::WndProc(m);
        // Drawn after the base handler so the custom border lies over the nonclient painting.
        DrawBorder(false);
        return;
    default:
        break;
    }
    TZRKThemedComboBox::WndProc(m);
}

} // namespace zrk
