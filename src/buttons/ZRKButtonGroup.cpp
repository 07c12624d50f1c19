// SPDX-License-Identifier: MIT
#include "buttons/ZRKButtonGroup.h"

#include "buttons/ZRKCheckBox.h"
#include "paint/ZRKBevel.h"
#include "paint/ZRKCaptions.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/controls/Form.h"
#include "platform/controls/InputManager.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/CustomImageList.h"
#include "platform/graphics/Font.h"
#include "themes/ZRKThemeServices.h"

#include <algorithm>
#include <cstdint>

namespace zrk {

ZRK_CLASS_IMPL(TZRKCustomButtonGroup, TZRKCustomGroupBox, nullptr)
ZRK_CLASS_IMPL(TZRKCustomRadioGroup, TZRKCustomButtonGroup, nullptr)
ZRK_CLASS_IMPL(TZRKCustomCheckGroup, TZRKCustomButtonGroup, nullptr)

namespace {
// Built once on first call and reused. The three names are those of the TZRKChildHelpContextID
// values that PushSettings switches on.
const TTypeInfo& ChildHelpContextType() {
    static const TTypeInfo t =
        MakeEnumType(u"TZRKChildHelpContextID", {u"ciDefault", u"ciSameAsParent", u"ciAutoNumbered"});
    return t;
}

// Type info for the OnChange event, built once from the handler signature of TZRKChildBtnClick.
const TTypeInfo& ChildBtnClickType() {
    static const TTypeInfo t = MakeMethodType(u"TZRKChildBtnClick", TZRKChildBtnClick::Signature());
    return t;
}

// What both groups publish besides the group box's settings.
template <class S, class B> void PublishGroup(B& P, bool glyphTransparent) {
    // Registers the group box's properties first, then the group's own. Only the GlyphTransparent
    // default varies: radio groups pass true, matching their constructor, and check groups pass
    // false.
    PublishGroupBox<S>(P);
    P.template Prop<&S::Columns, &S::SetColumns>(u"Columns").Default(1);
    // A negative ItemHeight lets ArrangeGroupItems split the area height evenly between rows, and
    // CanAutoSize refuses to size the group then.
    P.template Prop<&S::ItemHeight, &S::SetItemHeight>(u"ItemHeight").Default(-1);
    P.template Prop<&S::ItemOffset, &S::SetItemOffset>(u"ItemOffset").Default(4);
    P.template Prop<&S::Items, &S::SetItems>(u"Items");
    P.template Prop<&S::BtnAlignment, &S::SetBtnAlignment>(u"BtnAlignment");
    P.template Prop<&S::MultiLine, &S::SetMultiLine>(u"MultiLine").Default(true);
    P.template Prop<&S::FlatGlyphs, &S::SetFlatGlyphs>(u"FlatGlyphs").Default(false);
    P.template Prop<&S::GlyphFlat, &S::SetGlyphFlat>(u"GlyphFlat").Default(false);
    P.template Prop<&S::GlyphSize, &S::SetGlyphSize>(u"GlyphSize").Default(13);
    P.template Prop<&S::GlyphTransparent, &S::SetGlyphTransparent>(u"GlyphTransparent")
        .Default(glyphTransparent);
    P.template Prop<&S::GlyphTransparentColor, &S::SetGlyphTransparentColor>(u"GlyphTransparentColor",
                                                                             ColorType())
        .Default(clOlive);
    P.template Prop<&S::FocusStyle, &S::SetFocusStyle>(u"FocusStyle", GlyphTextFocusStyleType())
        .Default(TZRKGlyphTextFocusStyle::fcText);
    P.template Prop<&S::FocusColor, &S::SetFocusColor>(u"FocusColor", ColorType()).Default(clGray);
    P.template Prop<&S::UseFocusColor, &S::SetUseFocusColor>(u"UseFocusColor").Default(false);
    P.template Prop<&S::Font3D, &S::SetFont3D>(u"Font3D");
    P.template Prop<&S::ReadOnly, &S::SetReadOnly>(u"ReadOnly").Default(false);
    P.template Prop<&S::GlyphImageList, &S::SetGlyphImageList>(u"GlyphImageList");
    P.template Prop<&S::GlyphImageIndex, &S::SetGlyphImageIndex>(u"GlyphImageIndex").Default(0);
    P.template Prop<&S::GlyphListIndex, &S::SetGlyphListIndex>(u"GlyphListIndex").Default(0);
    P.template Prop<&S::HelpContextBtn, &S::SetHelpContextBtn>(u"HelpContextBtn", ChildHelpContextType())
        .Default(TZRKChildHelpContextID::ciDefault);
    P.template Prop<&S::TabStop, &S::SetTabStop>(u"TabStop").Default(false);
    P.template Prop<&S::OnChange, &S::OnChange>(u"OnChange", ChildBtnClickType());
}
} // namespace

// A radio group adds ItemIndex, where -1 means no item is selected.
ZRK_CLASS_IMPL_PUBLISHED(TZRKRadioGroup, TZRKCustomRadioGroup, &ComponentFactory<TZRKRadioGroup>) {
    using S = TZRKRadioGroup;
    PublishGroup<S>(P, true);
    P.Prop<&S::ItemIndex, &S::SetItemIndex>(u"ItemIndex").Default(-1);
}

// A check group adds Value, the bitmask of checked items, plus IgnoreValue and GlyphNumber.
ZRK_CLASS_IMPL_PUBLISHED(TZRKCheckGroup, TZRKCustomCheckGroup, &ComponentFactory<TZRKCheckGroup>) {
    using S = TZRKCheckGroup;
    PublishGroup<S>(P, false);
    P.Prop<&S::Value, &S::SetValue>(u"Value").Default(0);
    P.Prop<&S::IgnoreValue, &S::SetIgnoreValue>(u"IgnoreValue").Default(false);
    P.Prop<&S::GlyphNumber, &S::SetGlyphNumber>(u"GlyphNumber").Default(3);
}

using GS = TZRKGroupSide;
using State = TComponentStateFlag;

// The mask holds one bit per item below the sign bit.
constexpr int kMaskItems = 31;

// ---- geometry --------------------------------------------------------------------------------

TRect GroupItemsArea(TZRKGroupCaptionAlign a, int w, int h, int e, int c) noexcept {
    // The caption side gets the larger of the bevel extent and the caption height. With e=2 and
    // c=15, a top caption and a 200x100 client gives {2,15,198,98}, and the final inset makes it
    // {3,16,197,97}.
    const int m = std::max(e, c);
    TRect r;
    switch (GroupCaptionSide(a)) {
    case GS::gsTop:
        r = {e, m, w - e, h - e};
        break;
    case GS::gsLeft:
        r = {m, e, w - e, h - e};
        break;
    case GS::gsBottom:
        r = {e, e, w - e, h - m};
        break;
    case GS::gsRight:
        r = {e, e, w - m, h - e};
        break;
    }
    return {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
}

// Lays the items out column by column. With 5 items and 2 columns there are 3 rows. A 200-wide
// area with offset 4 gives colW = 196/2-1 = 97. Item 3 lands in column 1, row 0.
std::vector<TRect> ArrangeGroupItems(const TRect& area, int count, int columns, int itemHeight,
                                     int itemOffset) {
    std::vector<TRect> out;
    // A count of zero or less gives an empty list, so no rectangles are made.
    if (count <= 0) return out;
    // Uses the same 1 to 32 range as SetColumns, so a value set elsewhere cannot divide by zero.
    columns = std::clamp(columns, 1, 32);
    const int rows = (count + columns - 1) / columns;
    const int colW = (area.Width() - itemOffset) / columns - 1;
    // A negative itemHeight splits the area evenly. A 92-high area with 3 rows gives (92-2)/3 =
    // 30.
    const int itemH = itemHeight >= 0 ? itemHeight : (area.Height() - 2) / rows;
    const int top0 = area.Top + 1 + (itemH % rows) / 2;
    out.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const int left = area.Left + itemOffset + colW * (i / rows), top = top0 + itemH * (i % rows);
        out.push_back({left, top, left + colW, top + itemH});
    }
    return out;
}

// ---- TZRKGroupItems --------------------------------------------------------------------------

int TZRKGroupItems::Add(const String& s) {
    // Check gets the count the list would have after the add, and runs before the list changes. A
    // refused count throws and leaves the list as it was.
    Check(Count() + 1);
    return TStringList::Add(s);
}

int TZRKGroupItems::AddObject(const String& s, TObject* object) {
    Check(Count() + 1);
    return TStringList::AddObject(s, object);
}

void TZRKGroupItems::Insert(int index, const String& s) {
    Check(Count() + 1);
    TStringList::Insert(index, s);
}

void TZRKGroupItems::InsertObject(int index, const String& s, TObject* object) {
    Check(Count() + 1);
    TStringList::InsertObject(index, s, object);
}

void TZRKGroupItems::Assign(const TStrings& source) {
    // Assign replaces the whole list, so the count to check is the source's own count.
    Check(source.Count());
    TStringList::Assign(source);
}

// ---- the group's buttons ---------------------------------------------------------------------

namespace {

// A group's button lets the group's keyboard events see its keys first; while the group
// is read-only the characters that would toggle or clear a button do nothing.
void ForwardKeyDown(TZRKCustomButtonGroup* g, Word& key, TShiftState shift) {
    // The group's handler runs first and may set key to 0. The buttons then skip their own
    // handling.
    if (g) g->OnKeyDown(g, key, shift);
}
void ForwardKeyUp(TZRKCustomButtonGroup* g, Word& key, TShiftState shift) {
    if (g) g->OnKeyUp(g, key, shift);
}
void ForwardKeyPress(TZRKCustomButtonGroup* g, WideChar& key) {
    if (!g) return;
    g->OnKeyPress(g, key);
    // The space and backspace keys are cleared after the group's handler runs. They stay cleared
    // while the group cannot be modified, so a read-only group's buttons never toggle from the
    // keyboard.
    if ((key == u' ' || key == u'\b') && !g->CanModify()) key = 0;
}

// Adds itself to the group's button list when built and removes itself when destroyed.
// SetButtonCount relies on both to grow and shrink the list. After Detach it no longer calls the
// group, and CanModify then reports false.
class TZRKRadioGroupButton : public TZRKRadioButton {
public:
    explicit TZRKRadioGroupButton(TZRKCustomButtonGroup* group) : TZRKRadioButton(group), FGroup(group) {
        group->RegisterButton(this);
    }
    ~TZRKRadioGroupButton() override {
        if (FGroup) FGroup->UnRegisterButton(this);
    }
    bool CanModify() override { return FGroup ? FGroup->CanModify() : false; }
    void Detach() noexcept { FGroup = nullptr; }

protected:
    void Clicked() override {
        // The radio button's own click handling runs first. ButtonNotice then reads the new state
        // into the group's result.
        TZRKRadioButton::Clicked();
        if (FGroup) FGroup->ButtonNotice(this);
    }
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
        TZRKRadioButton::MouseUp(button, shift, x, y);
        // Only left-button releases reach the group's OnMouseUp, and the button itself is passed
        // as sender. DblClick passes the group instead.
        if (button == TMouseButton::mbLeft && FGroup) FGroup->OnMouseUp(this, button, shift, x, y);
    }
    void DblClick() override {
        TZRKRadioButton::DblClick();
        if (FGroup) FGroup->OnDblClick(FGroup);
    }
    void KeyDown(Word& key, TShiftState shift) override {
        ForwardKeyDown(FGroup, key, shift);
        if (key) TZRKRadioButton::KeyDown(key, shift);
    }
    void KeyUp(Word& key, TShiftState shift) override {
        ForwardKeyUp(FGroup, key, shift);
        if (key) TZRKRadioButton::KeyUp(key, shift);
    }
    void KeyPress(WideChar& key) override {
        ForwardKeyPress(FGroup, key);
        if (key) TZRKRadioButton::KeyPress(key);
    }

private:
    TZRKCustomButtonGroup* FGroup;
};

// Same registration and detach rules as the radio button, but it reports to the group from
// DoChange, on every change of the check state. It forwards KeyDown and KeyPress only.
class TZRKCheckGroupButton : public TZRKCustomCheckBox {
public:
    explicit TZRKCheckGroupButton(TZRKCustomButtonGroup* group) : TZRKCustomCheckBox(group), FGroup(group) {
        group->RegisterButton(this);
    }
    ~TZRKCheckGroupButton() override {
        if (FGroup) FGroup->UnRegisterButton(this);
    }
    bool CanModify() override { return FGroup ? FGroup->CanModify() : false; }
    void Detach() noexcept { FGroup = nullptr; }

protected:
    void DoChange() override {
        TZRKCustomCheckBox::DoChange();
        if (FGroup) FGroup->ButtonNotice(this);
    }
    void KeyDown(Word& key, TShiftState shift) override {
        ForwardKeyDown(FGroup, key, shift);
        if (key) TZRKCustomCheckBox::KeyDown(key, shift);
    }
    void KeyPress(WideChar& key) override {
        ForwardKeyPress(FGroup, key);
        if (key) TZRKCustomCheckBox::KeyPress(key);
    }

private:
    TZRKCustomButtonGroup* FGroup;
};

// Clears the group pointer of either kind of group button. A button destroyed after this never
// unregisters from, or calls into, a group that is going away.
void DetachButton(TZRKButtonControl* b) noexcept {
    if (auto* r = dynamic_cast<TZRKRadioGroupButton*>(b)) r->Detach();
    if (auto* c = dynamic_cast<TZRKCheckGroupButton*>(b)) c->Detach();
}

} // namespace

// ---- TZRKCustomButtonGroup -------------------------------------------------------------------

TZRKCustomButtonGroup::TZRKCustomButtonGroup(TComponent* owner) : TZRKCustomGroupBox(owner) {
    FBtnAlignment = std::make_unique<TZRKGlyphTextLayout>(this);
    // Items default to a centre-left glyph and caption layout.
    FBtnAlignment->SetAlignment(TZRKAlignment::agCenterLeft);
    FFont3D = std::make_unique<TZRK3DCaption>(this);
    // Font3D changes and item changes share ItemsChange, which tells them apart by sender.
    FFont3D->SetOnChange(TNotifyEvent(this, &TZRKCustomButtonGroup::ItemsChange));
    FItems = std::make_unique<TZRKGroupItems>();
    FItems->OnChange = TNotifyEvent(this, &TZRKCustomButtonGroup::ItemsChange);
    // Starts with TabStop off, matching the published default.
    SetTabStop(false);
}

TZRKCustomButtonGroup::~TZRKCustomButtonGroup() {
    // Unhooks the change handlers first, so the members destroyed with the group cannot call back
    // into it.
    FItems->OnChange = nullptr;
    FFont3D->SetOnChange(nullptr);
    // The buttons are components of the group and go with it; they must not call back.
    for (TZRKButtonControl* b : FButtons) DetachButton(b);
    FButtons.clear();
}

void TZRKCustomButtonGroup::RegisterButton(TZRKButtonControl* b) {
    // Duplicates are ignored. The order of registration is the item order used for captions, for
    // the radio result and for the check bits.
    if (std::find(FButtons.begin(), FButtons.end(), b) == FButtons.end()) FButtons.push_back(b);
}

void TZRKCustomButtonGroup::UnRegisterButton(TZRKButtonControl* b) noexcept {
    FButtons.erase(std::remove(FButtons.begin(), FButtons.end(), b), FButtons.end());
}

// Returns -1 for a button that was never registered, and ButtonNotice then ignores the notice.
int TZRKCustomButtonGroup::IndexOfButton(const TZRKButtonControl* b) const noexcept {
    auto it = std::find(FButtons.begin(), FButtons.end(), b);
    return it == FButtons.end() ? -1 : int(it - FButtons.begin());
}

void TZRKCustomButtonGroup::SetItems(TStrings* v) {
    // A null source is ignored. Copying goes through Assign, so the check group's count limit
    // applies.
    if (v) FItems->Assign(*v);
}

void TZRKCustomButtonGroup::ItemsChange(TObject* sender) {
    // A Font3D change only alters how the items look, so it takes the glyph settings path instead
    // of the item path.
    if (sender == FFont3D.get()) return GlyphSettingsChanged();
    ItemsChanged();
}

void TZRKCustomButtonGroup::ItemsChanged() {
    // Nothing happens while reading. While loading, Loaded calls UpdateButtons once the load is
    // complete.
    if (Reading()) return;
    if (!Loading()) UpdateButtons();
}

void TZRKCustomButtonGroup::SetColumns(int v) {
    // Values outside 1 to 32 are pulled in: 0 becomes 1 and 40 becomes 32.
    v = std::clamp(v, 1, 32);
    if (v == FColumns) return;
    FColumns = v;
    ArrangeButtons();
}

void TZRKCustomButtonGroup::SetItemHeight(int v) {
    if (v == FItemHeight) return;
    FItemHeight = v;
    // AdjustSize comes first because CanAutoSize derives the group height from FItemHeight.
    AdjustSize();
    ArrangeButtons();
}

void TZRKCustomButtonGroup::SetItemOffset(int v) {
    if (v == FItemOffset) return;
    FItemOffset = v;
    ArrangeButtons();
}

void TZRKCustomButtonGroup::SetMultiLine(bool v) {
    if (v == FMultiLine) return;
    FMultiLine = v;
    PushToButtons([v](TZRKButtonControl* b) { b->SetMultiLine(v); });
    ArrangeButtons();
}

void TZRKCustomButtonGroup::SetFlatGlyphs(bool v) {
    if (v == FFlatGlyphs) return;
    FFlatGlyphs = v;
    // While loading the value is only stored. The PushSettings calls run by Loaded's UpdateButtons
    // hand it to the buttons.
    if (Loading()) return;
    PushToButtons([v](TZRKButtonControl* b) { b->SetFlat(v); });
    ArrangeButtons();
}

void TZRKCustomButtonGroup::SetGlyphFlat(bool v) {
    if (v == FGlyphFlat) return;
    FGlyphFlat = v;
    if (!Loading()) PushToButtons([v](TZRKButtonControl* b) { b->SetGlyphFlat(v); });
}

void TZRKCustomButtonGroup::SetGlyphSize(int v) {
    if (v == FGlyphSize) return;
    FGlyphSize = v;
    if (Loading()) return;
    PushToButtons([v](TZRKButtonControl* b) { b->SetGlyphSize(v); });
    ArrangeButtons();
}

void TZRKCustomButtonGroup::SetBtnAlignment(TZRKGlyphTextLayout* v) {
    if (!v) return;
    FBtnAlignment->Assign(v);
    // Each button gets the group's own layout object after it has taken the new values.
    PushToButtons([this](TZRKButtonControl* b) { b->SetAlignment(FBtnAlignment.get()); });
    ArrangeButtons();
}

void TZRKCustomButtonGroup::SetFont3D(TZRK3DCaption* v) {
    if (v) FFont3D->Assign(v);
}

void TZRKCustomButtonGroup::SetGlyphTransparent(bool v) {
    if (v == FGlyphTransparent) return;
    FGlyphTransparent = v;
    GlyphSettingsChanged();
}

void TZRKCustomButtonGroup::SetGlyphTransparentColor(TColor v) {
    if (v == FTransparentColor) return;
    FTransparentColor = v;
    GlyphSettingsChanged();
}

void TZRKCustomButtonGroup::SetFocusStyle(TZRKGlyphTextFocusStyle v) {
    if (v == FFocusStyle) return;
    FFocusStyle = v;
    // At design time a focus setting is only stored. It reaches the buttons on the next
    // UpdateButtons.
    if (!HasState(State::csDesigning)) GlyphSettingsChanged();
}

void TZRKCustomButtonGroup::SetFocusColor(TColor v) {
    if (v == FFocusColor) return;
    FFocusColor = v;
    if (!HasState(State::csDesigning)) GlyphSettingsChanged();
}

void TZRKCustomButtonGroup::SetUseFocusColor(bool v) {
    if (v == FUseFocusColor) return;
    FUseFocusColor = v;
    if (!HasState(State::csDesigning)) GlyphSettingsChanged();
}

void TZRKCustomButtonGroup::SetUseBitmap(bool v) {
    if (v == FUseBitmap) return;
    FUseBitmap = v;
    GlyphSettingsChanged();
}

void TZRKCustomButtonGroup::SetHelpContextBtn(TZRKChildHelpContextID v) {
    if (v == FID) return;
    FID = v;
    // PushSettings sets the help context, so every button gets its full settings again with its
    // own index.
    for (int i = 0; i < int(FButtons.size()); ++i) PushSettings(FButtons[std::size_t(i)], i);
}

void TZRKCustomButtonGroup::SetGlyphImageList(TCustomImageList* v) {
    if (v == FGlyphImageList) return;
    // The free notification moves to the new list, so Notification can clear the pointer if that
    // list is destroyed.
    if (FGlyphImageList) FGlyphImageList->RemoveFreeNotification(this);
    FGlyphImageList = v;
    if (v) v->FreeNotification(this);
    GlyphSettingsChanged();
}

void TZRKCustomButtonGroup::SetGlyphImageIndex(int v) {
    // Negative values are refused. Without an image list the index is only stored.
    if (v == FGlyphIndex || v < 0) return;
    FGlyphIndex = v;
    if (FGlyphImageList) GlyphSettingsChanged();
}

void TZRKCustomButtonGroup::SetGlyphListIndex(int v) {
    if (v == FGlyphListIndex || v < 0) return;
    FGlyphListIndex = v;
    if (FGlyphImageList) GlyphSettingsChanged();
}

void TZRKCustomButtonGroup::Notification(TComponent* component, TOperation operation) {
    TZRKCustomGroupBox::Notification(component, operation);
    // When the glyph list goes away, the group and every button drop their pointer to it.
    if (operation == TOperation::opRemove && component == FGlyphImageList) {
        FGlyphImageList = nullptr;
        PushToButtons([](TZRKButtonControl* b) { b->SetImageList(nullptr); });
    }
}

// Does nothing while loading. Otherwise it rebuilds every button from the current settings, then
// runs SettingsChanged unless reading.
void TZRKCustomButtonGroup::GlyphSettingsChanged() {
    if (Loading()) return;
    UpdateButtons();
    if (!Reading()) SettingsChanged(nullptr);
}

void TZRKCustomButtonGroup::PushToButtons(const std::function<void(TZRKButtonControl*)>& f) {
    for (TZRKButtonControl* b : FButtons) f(b);
}

void TZRKCustomButtonGroup::SetButtonCount(int n) {
    // Each new button registers itself in its constructor, which is what grows FButtons and ends
    // this loop. New buttons stay hidden until ArrangeButtons gives them bounds.
    while (int(FButtons.size()) < n) {
        TZRKButtonControl* b = CreateButton(); // registers itself
        b->SetEnabled(Enabled());
        b->SetVisible(false);
        b->SetParentShowHint(false);
        b->SetTransparent(true);
        b->SetParent(this);
    }
    while (int(FButtons.size()) > n) {
        TZRKButtonControl* b = FButtons.back();
        // Focus moves off the last button before it is deleted: to the group if the group can take
        // it, otherwise to the parent.
        if (b->Focused()) {
            if (CanFocus())
                SetFocus();
            else if (Parent() && Parent()->CanFocus())
                Parent()->SetFocus();
        }
        // The destructor takes the button out of FButtons, which is what ends this loop.
        delete b; // unregisters itself
    }
}

void TZRKCustomButtonGroup::PushSettings(TZRKButtonControl* b, int i) {
    b->UpDateNow(true);
    // Button i shows item i, so the button order and the Items order must match.
    b->SetCaption(FItems->Get(i));
    b->SetImageIndex(0, FGlyphIndex);
    b->SetImageIndex(1, FGlyphListIndex);
    b->SetImageList(FGlyphImageList);
    b->SetAlignment(FBtnAlignment.get());
    b->SetParentColor(true);
    b->SetGlyphTransparent(FGlyphTransparent);
    b->SetGlyphTransparentColor(FTransparentColor);
    b->SetGlyphSize(FGlyphSize);
    b->SetGlyphFlat(FGlyphFlat);
    b->SetFocusStyle(FFocusStyle);
    b->SetFocusColor(FFocusColor);
    b->SetUseFocusColor(FUseFocusColor);
    b->SetFont3D(FFont3D.get());
    b->SetUseBitmap(FUseBitmap);
    b->SetFlat(FFlatGlyphs);
    b->SetMultiLine(FMultiLine);
    b->SetParentBackground(ParentBackground());
    b->SetThemeMode(ThemeMode());
    // Example with HelpContext 100: ciDefault gives every button 0, ciSameAsParent gives 100, and
    // ciAutoNumbered gives buttons 0, 1 and 2 the values 101, 102 and 103.
    switch (FID) {
    case TZRKChildHelpContextID::ciDefault:
        b->SetHelpContext(0);
        break;
    case TZRKChildHelpContextID::ciSameAsParent:
        b->SetHelpContext(HelpContext());
        break;
    case TZRKChildHelpContextID::ciAutoNumbered:
        b->SetHelpContext(HelpContext() + i + 1);
        break;
    }
    b->UpDateNow(false);
}

void TZRKCustomButtonGroup::UpdateButtons() {
    // The button count follows the item count first, then every button gets its settings with its
    // own index.
    SetButtonCount(FItems->Count());
    for (int i = 0; i < int(FButtons.size()); ++i) PushSettings(FButtons[std::size_t(i)], i);
    AdjustSize();
}

void TZRKCustomButtonGroup::ArrangeButtons() {
    // Nothing moves while reading, loading or inside BeginUpdate. Buttons made meanwhile stay
    // hidden until a later call arranges them.
    if (Reading() || FButtons.empty() || IsUpdating() || Loading()) return;
    const int e = PanelBevel()->BevelExtend();
    // The caption height counts only when the trimmed caption has text. Otherwise the bevel extent
    // alone borders every side.
    const int c = TrimmedCaption().empty() ? 0 : FCaptionHeight;
    const TRect area = GroupItemsArea(FAlignCaption, ClientWidth(), ClientHeight(), e, c);
    const std::vector<TRect> rects =
        ArrangeGroupItems(area, int(FButtons.size()), FColumns, FItemHeight, FItemOffset);
    // One rectangle is made per button, so the indices line up. Each button is shown only once it
    // has its place.
    for (std::size_t i = 0; i < rects.size(); ++i) {
        FButtons[i]->SetBoundsRect(rects[i]);
        FButtons[i]->SetVisible(true);
    }
}

void TZRKCustomButtonGroup::ButtonNotice(TZRKButtonControl* b) {
    // FUpdating is set while the group checks buttons itself, so those changes are not reported
    // back as user changes.
    if (FUpdating) return;
    const int index = IndexOfButton(b);
    if (index < 0) return;
    const int old = FResult;
    ResultFromButtons(index);
    // With IgnoreValue on, a check group's result stays 0 and never differs from the old one. So
    // every notice fires OnChange with the item's index, skipping Click.
    if (FIgnoreItemCount && dynamic_cast<TZRKCustomCheckGroup*>(this)) {
        if (!IsUpdating()) OnChange(this, index);
        return;
    }
    // Click and OnChange run only when the result really changed and no BeginUpdate is open.
    if (FResult == old || IsUpdating()) return;
    Click();
    OnChange(this, index);
}

void TZRKCustomButtonGroup::EndUpdate(bool arrange) {
    // The count never drops below 0. With arrange set, the buttons are arranged and OnChange fires
    // with index -1, whatever count is left.
    if (FUpdateCount > 0) --FUpdateCount;
    if (!arrange) return;
    ArrangeButtons();
    OnChange(this, -1);
}

void TZRKCustomButtonGroup::Loaded() {
    TZRKCustomGroupBox::Loaded();
    UpdateButtons();
}

void TZRKCustomButtonGroup::Resize() {
    TZRKCustomGroupBox::Resize();
    ArrangeButtons();
}

// The width is left alone. Example: e=2, caption height 16, 3 buttons, ItemHeight 20 gives
// 16+2+3*21 = 81. Without a caption, the top part is 2*e instead.
bool TZRKCustomButtonGroup::CanAutoSize(int&, int& newHeight) {
    if (FButtons.empty() || FItemHeight <= 0) return false;
    const int e = PanelBevel()->BevelExtend();
    const int top = TrimmedCaption().empty() ? 2 * e : FCaptionHeight + e;
    newHeight = top + int(FButtons.size()) * (FItemHeight + 1);
    return true;
}

void TZRKCustomButtonGroup::PassFocusOn() {
    // With Shift held, focus moves backward past the group, otherwise forward.
    const bool back = TInputManager::Get().ShiftState().Contains(TShiftStateFlag::ssShift);
    if (TCustomForm* form = GetParentForm(this)) form->SelectNext(this, !back, true);
}

void TZRKCustomButtonGroup::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_SETFOCUS:
        // WParam holds the handle of the window that lost the focus. FocusArrived uses it later to
        // tell Shift+Tab out of a button apart from entry from outside.
        FFocusFrom = m.WParam;
        return TZRKCustomGroupBox::WndProc(m);
    case CM_ZRKAFTERENTER:
        // The focus change is complete only now; handing it on during it would be undone.
        TZRKCustomGroupBox::WndProc(m);
        if (Focused()) FocusArrived(FFocusFrom);
        return;
    case CM_ENABLEDCHANGED:
        TZRKCustomGroupBox::WndProc(m);
        // Enabling or disabling the group does the same to every button.
        PushToButtons([this](TZRKButtonControl* b) { b->SetEnabled(Enabled()); });
        return;
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
        TZRKCustomGroupBox::WndProc(m);
        // Font and caption changes can change the caption height, so the items are laid out again.
        return ArrangeButtons();
    default:
        TZRKCustomGroupBox::WndProc(m);
    }
}

// ---- TZRKCustomRadioGroup --------------------------------------------------------------------

TZRKCustomRadioGroup::TZRKCustomRadioGroup(TComponent* owner) : TZRKCustomButtonGroup(owner) {
    FGlyphTransparent = true;
}

TZRKButtonControl* TZRKCustomRadioGroup::CreateButton() {
    return new TZRKRadioGroupButton(this);
}

void TZRKCustomRadioGroup::UpdateButtons() {
    // The result is pulled into -1 to count-1 before the buttons are checked. FUpdating keeps the
    // notices these checks raise from changing the result.
    FResult = std::clamp(FResult, -1, FItems->Count() - 1);
    FUpdating = true;
    TZRKCustomButtonGroup::UpdateButtons();
    // Only the button at FResult is checked, and none at all when FResult is -1.
    for (int i = 0; i < int(FButtons.size()); ++i) FButtons[std::size_t(i)]->SetChecked(i == FResult);
    FUpdating = false;
    ArrangeButtons();
}

void TZRKCustomRadioGroup::ItemsChanged() {
    if (Reading()) return;
    // Shrinking the list moves the selection to the last remaining item. Example: a selection at
    // 4, with items cut to 3, becomes 2.
    if (FResult > FItems->Count() - 1) FResult = FItems->Count() - 1;
    TZRKCustomButtonGroup::ItemsChanged();
}

void TZRKCustomRadioGroup::ResultFromButtons(int index) {
    FResult = index;
}

void TZRKCustomRadioGroup::SetItemIndex(int v) {
    // While reading, the buttons may not exist yet, so the raw value is kept. UpdateButtons clamps
    // it later.
    if (Reading()) {
        FResult = v;
        return;
    }
    // Clamped against the buttons that exist: 7 with 3 buttons becomes 2, and -5 becomes -1.
    v = std::clamp(v, -1, int(FButtons.size()) - 1);
    if (v == FResult) return;
    bool hadFocus = false;
    if (FResult >= 0 && FResult < int(FButtons.size())) {
        TZRKButtonControl* old = FButtons[std::size_t(FResult)];
        // If the old selected button had the focus, the focus follows the selection to the new
        // button.
        hadFocus = old->Focused();
        old->SetChecked(false);
    }
    FResult = v;
    // -1 leaves every button unchecked.
    if (v < 0) return;
    TZRKButtonControl* b = FButtons[std::size_t(v)];
    b->SetChecked(true);
    if (hadFocus && b->CanFocus()) b->SetFocus();
}

bool TZRKCustomRadioGroup::CaptionAccelerator() {
    // The caption's accelerator focuses the selected button. Without a focusable selection the
    // group box's own handling runs.
    if (FResult >= 0 && FResult < int(FButtons.size()) && FButtons[std::size_t(FResult)]->CanFocus()) {
        FButtons[std::size_t(FResult)]->SetFocus();
        return true;
    }
    return TZRKCustomButtonGroup::CaptionAccelerator();
}

void TZRKCustomRadioGroup::FocusArrived(WPARAM from) {
    // Without a selected button there is nothing to focus inside, so the focus passes on.
    if (FResult < 0 || FResult >= int(FButtons.size())) return PassFocusOn();
    TZRKButtonControl* selected = FButtons[std::size_t(FResult)];
    // Shift+Tab out of the selected button lands here: go on past the group.
    if (selected->HandleAllocated() && from == WPARAM(selected->Handle())) return PassFocusOn();
    if (selected->CanFocus()) selected->SetFocus();
}

// ---- TZRKCustomCheckGroup --------------------------------------------------------------------

TZRKCustomCheckGroup::TZRKCustomCheckGroup(TComponent* owner) : TZRKCustomButtonGroup(owner) {
    FResult = 0;
    // Refused before Items changes: the mask has no bit for a 32nd item.
    FItems->CheckCount = [this](int n) {
        if (!FIgnoreItemCount && !Reading() && n > kMaskItems)
            throw EListError(u"List count out of bounds (%d)", {n});
    };
}

TZRKButtonControl* TZRKCustomCheckGroup::CreateButton() {
    return new TZRKCheckGroupButton(this);
}

void TZRKCustomCheckGroup::PushSettings(TZRKButtonControl* b, int index) {
    // The shared settings go first, then the check group's own glyph number and tab stop.
    TZRKCustomButtonGroup::PushSettings(b, index);
    auto* box = static_cast<TZRKCustomCheckBox*>(b);
    box->UpDateNow(true);
    box->SetGlyphNumber(FNumGlyphs);
    box->SetTabStop(TabStop());
    box->UpDateNow(false);
}

void TZRKCustomCheckGroup::UpdateButtons() {
    TZRKCustomButtonGroup::UpdateButtons();
    // Runs after the base creates the buttons, so new buttons also get their bit from the stored
    // value.
    PushValue(FResult);
    ArrangeButtons();
}

// Bit i is set when button i is checked, for the first 31 buttons only. Buttons 0 and 2 checked
// gives 5.
int TZRKCustomCheckGroup::BitSum() const {
    std::uint32_t sum = 0;
    const int n = std::min(int(FButtons.size()), kMaskItems);
    for (int i = 0; i < n; ++i)
        if (FButtons[std::size_t(i)]->Checked()) sum |= std::uint32_t(1) << i;
    return int(sum);
}

void TZRKCustomCheckGroup::ResultFromButtons(int) {
    // With IgnoreValue on, the result stays 0 whatever the buttons show.
    FResult = FIgnoreItemCount ? 0 : BitSum();
}

void TZRKCustomCheckGroup::PushValue(int v) {
    FUpdating = true;
    // A negative value is treated as 0 and unchecks every button. Buttons at index 31 and above
    // are always unchecked.
    const std::uint32_t mask = v >= 0 ? std::uint32_t(v) : 0u;
    for (int i = 0; i < int(FButtons.size()); ++i)
        FButtons[std::size_t(i)]->SetChecked(i < kMaskItems && ((mask >> i) & 1u) != 0);
    FUpdating = false;
}

void TZRKCustomCheckGroup::SetValue(int v) {
    FResult = FIgnoreItemCount ? 0 : v;
    // While reading, only the value is stored. UpdateButtons pushes it to the buttons after
    // loading.
    if (!Reading()) PushValue(v);
}

void TZRKCustomCheckGroup::SetIgnoreValue(bool v) {
    if (v == FIgnoreItemCount) return;
    FIgnoreItemCount = v;
    // Turning IgnoreValue on resets the value to 0 and unchecks every button.
    if (v) SetValue(0);
}

void TZRKCustomCheckGroup::SetGlyphNumber(int v) {
    if (v == FNumGlyphs) return;
    FNumGlyphs = v;
    GlyphSettingsChanged();
}

bool TZRKCustomCheckGroup::ItemChecked(int index) const {
    // Out-of-range indices read as unchecked.
    return index >= 0 && index < int(FButtons.size()) && FButtons[std::size_t(index)]->Checked();
}

void TZRKCustomCheckGroup::SetItemChecked(int index, bool v) {
    // Out-of-range indices, and requests that change nothing, are ignored. Otherwise the result is
    // rebuilt from every button's state.
    if (index < 0 || index >= int(FButtons.size()) || ItemChecked(index) == v) return;
    FButtons[std::size_t(index)]->SetChecked(v);
    FResult = FIgnoreItemCount ? 0 : BitSum();
}

void TZRKCustomCheckGroup::FocusArrived(WPARAM) {
    // Entering the group forward focuses the first button. Entering it with Shift held, or with no
    // buttons, passes the focus on past the group.
    if (!FButtons.empty() && !TInputManager::Get().ShiftState().Contains(TShiftStateFlag::ssShift)) {
        if (FButtons.front()->CanFocus()) FButtons.front()->SetFocus();
        return;
    }
    PassFocusOn();
}

} // namespace zrk
