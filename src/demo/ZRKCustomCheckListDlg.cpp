// SPDX-License-Identifier: MIT
#include "demo/ZRKCustomCheckListDlg.h"

#include "buttons/ZRKButton.h"
#include "buttons/ZRKSpeedButton.h"
#include "lists/ZRKCustomCheckListBox.h"
#include "platform/classes/TypeInfo.h"
#include "platform/controls/Application.h"
#include "platform/controls/Form.h"
#include "platform/controls/Screen.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CustomImageList.h"
#include "platform/graphics/Font.h"
#include "platform/widgets/Label.h"
#include "themes/ZRKThemeServices.h"

#include <algorithm>

namespace zrk {

// The base dialog is given nullptr where the check-list dialog is given ComponentFactory, so only
// the latter has a factory here.
ZRK_CLASS_IMPL(TZRKBaseDialog, TZRKCustomComponent, nullptr)
ZRK_CLASS_IMPL(TZRKCustomCheckListDlg, TZRKBaseDialog, &ComponentFactory<TZRKCustomCheckListDlg>)

namespace {

const char16_t* const PromptText = u"Select desired option(s)...";
const char16_t* const DefaultTitle = u"Select...";
const char16_t* const NoItemsText = u"No Items available - Dialog will not be displayed...";
constexpr TColor Magenta = 16711935;

// A 12 x 14 picture of a flat check box on the transparent magenta.
std::unique_ptr<TBitmap> CheckGlyph(bool checked) {
    // The whole 12 x 14 cell is first filled with Magenta; the box is then drawn from row 1 to row
    // 13, leaving one Magenta row above and below it.
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetSize(12, 14);
    TCanvas& c = *bmp->Canvas();
    c.Brush().SetColor(Magenta);
    c.FillRect(Rect(0, 0, 12, 14));
    c.Brush().SetColor(clWindow);
    c.Pen().SetColor(clBtnShadow);
    c.Rectangle(0, 1, 12, 13);
    if (checked) {
        c.Pen().SetColor(clWindowText);
        for (int i = 0; i < 2; ++i) { // a two-pixel tick
            c.MoveTo(3, 6 + i);
            c.LineTo(5, 8 + i);
            c.LineTo(9, 4 + i);
        }
    }
    return bmp;
}

} // namespace

// Works out the top-left corner for a dialog of the given outer size against a reference
// rectangle, then keeps it on the desktop. For example, with ref (0,0,800,600), a 200 x 100 dialog
// and bpCenter, cx = (800-200)/2 = 300 and cy = (600-100)/2 = 250.
TPoint PlaceDialog(const TRect& ref, TSize size, int position, const TRect& desktop) {
    using P = TZRKDlgPosition;
    // Integer division, so an odd leftover space puts the dialog one pixel nearer the left or top.
    int cx = ref.Left + (ref.Width() - size.cx) / 2, cy = ref.Top + (ref.Height() - size.cy) / 2;
    int right = ref.Right - size.cx, bottom = ref.Bottom - size.cy;
    TPoint p{0, 0};
    switch (P(position)) {
    // bpCustom is placed like bpTopLeft, at the reference's own corner.
    case P::bpCustom:
    case P::bpTopLeft:
        p = {ref.Left, ref.Top};
        break;
    case P::bpTopCenter:
        p = {cx, ref.Top};
        break;
    case P::bpTopRight:
        p = {right, ref.Top};
        break;
    case P::bpCenterLeft:
        p = {ref.Left, cy};
        break;
    case P::bpCenter:
        p = {cx, cy};
        break;
    case P::bpCenterRight:
        p = {right, cy};
        break;
    case P::bpBottomLeft:
        p = {ref.Left, bottom};
        break;
    case P::bpBottomCenter:
        p = {cx, bottom};
        break;
    case P::bpBottomRight:
        p = {right, bottom};
        break;
    }
    // A position outside the enumeration starts from the desktop origin before the clamping below.
    if (position < 0 || position > int(P::bpBottomRight)) p = {0, 0};
    // The right and bottom edges are pulled in first and the left and top edges are checked last,
    // so a dialog larger than the desktop ends up with its top-left corner showing.
    if (p.X + size.cx > desktop.Right) p.X = desktop.Right - size.cx;
    if (p.Y + size.cy > desktop.Bottom) p.Y = desktop.Bottom - size.cy;
    p.X = std::max(p.X, desktop.Left);
    p.Y = std::max(p.Y, desktop.Top);
    return p;
}

// --- TZRKBaseDialog ---------------------------------------------------------------------

TZRKBaseDialog::TZRKBaseDialog(TComponent* owner)
    : TZRKCustomComponent(owner), FHints(std::make_unique<TStringList>()), FFont(std::make_unique<TFont>()) {
    FFont->SetName(u"Segoe UI");
    FFont->SetSize(9);
    FFont->SetColor(clWindowText);
}

TZRKBaseDialog::~TZRKBaseDialog() = default;

void TZRKBaseDialog::SetCaptionTitle(const String& v) {
    FCaptionTitle = v;
    // The live form's caption follows the property only while ExecuteEnh has a form open; an empty
    // title shows the default one.
    if (FOpenedDlg) FOpenedDlg->SetCaption(v.empty() ? String(DefaultTitle) : v);
}

void TZRKBaseDialog::SetImageList(TCustomImageList* v) {
    if (v == FImageList) return;
    // The free notification is moved to the new list so that Notification can clear FImageList
    // when the list is destroyed.
    if (FImageList) FImageList->RemoveFreeNotification(this);
    FImageList = v;
    if (v) v->FreeNotification(this);
}

void TZRKBaseDialog::Notification(TComponent* component, TOperation operation) {
    TZRKCustomComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FImageList) FImageList = nullptr;
}

TRect TZRKBaseDialog::ReferenceRect(const TCustomForm* aForm) const {
    // A form passed by the caller overrides the FDlgPosRel setting.
    if (aForm) return aForm->BoundsRect();
    TRect screen = Rect(0, 0, Screen().Width(), Screen().Height());
    switch (FDlgPosRel) {
    case TZRKDlgPosRel::brScreen:
        return screen;
    case TZRKDlgPosRel::brScreenWorkArea:
        return Screen().WorkAreaRect();
    case TZRKDlgPosRel::brMainForm:
        // With no main form (or, below, no active form) the whole screen is used instead.
        return Application().MainForm() ? Application().MainForm()->BoundsRect() : screen;
    case TZRKDlgPosRel::brActiveWindow:
        return Screen().ActiveForm() ? Screen().ActiveForm()->BoundsRect() : screen;
    }
    return screen;
}

// --- TZRKCustomCheckListDlg -------------------------------------------------------------

TZRKCustomCheckListDlg::TZRKCustomCheckListDlg(TComponent* owner)
    : TZRKBaseDialog(owner), FItems(std::make_unique<TStringList>()) {}

TZRKCustomCheckListDlg::~TZRKCustomCheckListDlg() = default;

std::unique_ptr<TForm> TZRKCustomCheckListDlg::BuildForm(TCustomForm* aForm) {
    using O = TZRKCheckListBoxDlgOption;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(TFormBorderStyle::bsDialog);
    form->Font()->Assign(Font());
    TZRKThemeMode mode = ThemeServicesInstance().UseTheme(ThemeMode());
    bool themed = mode != TZRKThemeMode::ttmNone;

    // An explicit FWidth wins; otherwise the list width plus 30 is used, or 280 with no list
    // width. For example, FListWidth 250 gives 280.
    int w = FWidth != -1 ? FWidth : FListWidth == -1 ? 280 : FListWidth + 30;
    // The 24-pixel column for the check-all and uncheck-all buttons exists only in check mode,
    // never together with radio buttons.
    int side = FOptions.Contains(O::cloCheckButtons) && !FOptions.Contains(O::cloRadioButtons) ? 24 : 0;
    TCanvas& measure = form->Canvas();
    measure.Font().Assign(Font());
    // Each button is at least 75 wide, and wider if "Cancel" or the custom caption needs it, plus
    // 6.
    int v = std::max({75, measure.TextWidth(u"Cancel") + 6, measure.TextWidth(CustomButton()) + 6});
    // The button row's width: two buttons with gaps, or three with 5-pixel gaps. With v = 75 that
    // is 160 or 240.
    int block = CustomButton().empty() ? 2 * (v + 5) : 3 * v + 15;
    // Widening to block + 10 makes firstLeft 5, so the buttons sit 5 pixels from each edge.
    if (w < block) w = block + 10;
    int firstLeft = (w - block) / 2;
    form->SetClientWidth(w);

    auto* prompt = new TLabel(form.get());
    prompt->SetName(u"Prompt");
    prompt->SetParent(form.get());
    prompt->SetTransparent(true);
    prompt->SetWordWrap(true);
    prompt->SetFont(Font());
    prompt->SetBounds(10, 10, w - 30, 13);
    prompt->SetCaption(FPrompt);
    prompt->SetAutoSize(true); // height to the text, width kept for the wrapping

    auto* list = new TZRKCheckListBox(form.get());
    list->SetName(u"List");
    list->SetParentThemeMode(false);
    list->SetThemeMode(ThemeMode());
    // The list starts FMargin below the prompt, whose height was just fitted to its wrapped text.
    int top = prompt->Top() + prompt->Height() + FMargin;
    int left = 10, width = w - side - 30;
    // FListWidth is used only if it fits within w - 20; the list is then centred, and it gives up
    // the side column's width to the buttons.
    if (FListWidth != -1 && FListWidth <= w - 20) {
        width = FListWidth - side;
        left = (w - width) / 2;
    }
    list->SetTabOrder(0);
    list->Items().Assign(*FItems);
    if (FOptions.Contains(O::cloHideBox)) {
        list->SetBorderStyle(TBorderStyle::bsNone);
        list->SetParentColor(true);
        list->SetSelectedColor(form->Color());
        list->SetSelectedFontColor(list->Font()->Color());
        list->SetHideFocus(true);
    }
    if (FOptions.Contains(O::cloRadioButtons)) list->SetBtnMode(TZRKButtonListMode::blRadioButton);
    list->SetSelectByClick(FOptions.Contains(O::cloSelectByClick));
    list->SetItemHeight(FItemHeight);
    int rows = FItems->Count();
    // FListHeight caps the visible rows; zero, a negative value or a value above the item count
    // shows every item.
    if (FListHeight > 0 && FListHeight < rows) rows = FListHeight;
    // The border allowance comes from the ThemeMode property and not from the resolved mode. For
    // example, 10 items at height 18 without a theme give 184.
    int height = rows * FItemHeight + (ThemeMode() != TZRKThemeMode::ttmNone ? 2 : 4);
    list->SetBounds(left, top, width, height);
    list->SetParent(form.get());
    list->SetItemIndex(FItemIndex);
    list->SetValue(FDefaultValue);
    // The check-all handlers and ExecuteEnh reach the list through FList, and it is valid only
    // while the form lives.
    FList = list;

    int bottom = list->Top() + list->Height();
    TZRKSpeedButton* checkAll = nullptr;
    TZRKSpeedButton* uncheckAll = nullptr;
    // side is 24 exactly when the check-button option applies.
    if (side == 24) {
        auto make = [&](const char16_t* name, int y, bool checked,
                        void (TZRKCustomCheckListDlg::*click)(TObject*)) {
            auto* b = new TZRKSpeedButton(form.get());
            b->SetName(name);
            b->SetCaption(String());
            // The buttons sit 1 pixel right of the list and, once both are made, are stacked with
            // a 1-pixel gap.
            b->SetBounds(list->Left() + list->Width() + 1, y, 24, 22);
            if (!themed)
                b->SetButtonStyle(FOptions.Contains(O::cloSpeedBtnFlat) ? TZRKUserButtonStyle::ubsFlat
                                                                        : TZRKUserButtonStyle::ubsWin40);
            b->SetGlyph(CheckGlyph(checked).get());
            b->OnClick = TNotifyEvent(this, click);
            b->SetParent(form.get());
            return b;
        };
        checkAll = make(u"C", list->Top(), true, &TZRKCustomCheckListDlg::CheckAllClick);
        uncheckAll = make(u"U", checkAll->Top() + checkAll->Height() + 1, false,
                          &TZRKCustomCheckListDlg::UncheckAllClick);
        // The button row goes below whichever is lower, the list or the side buttons.
        bottom = std::max(bottom, uncheckAll->Top() + uncheckAll->Height());
    }
    // 37 pixels are reserved for the button row. Buttons placed at clientHeight - 30 with height
    // 24 leave 6 pixels beneath.
    int clientHeight = bottom + 37;
    form->SetClientHeight(clientHeight);

    auto button = [&](const char16_t* name, const String& caption, int x, int order, TModalResult result) {
        auto* b = new TZRKButton(form.get());
        b->SetName(name);
        b->SetCaption(caption);
        b->SetBounds(x, clientHeight - 30, v, 24);
        b->SetTabOrder(order);
        b->SetModalResult(result);
        if (!themed) b->SetStyle(TZRKNormalButtonStyle::nbsWin40);
        b->SetParent(form.get());
        return b;
    };
    // Ok is the default button and closes with mrOk; Cancel closes with mrCancel.
    auto* ok = button(u"Ok", u"Ok", firstLeft, 0, mrOk);
    ok->SetDefault(true);
    auto* cancel = button(u"Cancel", u"Cancel", firstLeft + v + 5, 1, mrCancel);
    cancel->SetCancel(true);
    TZRKButton* custom = nullptr;
    if (!CustomButton().empty()) {
        // mrNone keeps the form open when the custom button is clicked; only OnCustomClick runs.
        custom = button(u"Custom", CustomButton(), firstLeft + 2 * (v + 5), 2, mrNone);
        custom->OnClick = OnCustomClick;
    }
    // The list takes the focus before the buttons, whatever order they were made in.
    list->SetTabOrder(0);

    // Hint i goes to targets[i], so its order is Ok, Cancel, list, custom, list, check all,
    // uncheck all. Absent buttons are null and their hints are skipped, and any hints past the
    // seventh are ignored.
    const TStringList& hints = *Hints();
    if (ShowHints() && hints.Count() > 0) {
        form->SetShowHint(true);
        TControl* targets[] = {ok, cancel, list, custom, list, checkAll, uncheckAll};
        for (int i = 0; i < hints.Count() && i < 7; ++i)
            if (targets[i]) targets[i]->SetHint(hints[i]);
    }
    form->SetCaption(CaptionTitle().empty() ? String(DefaultTitle) : CaptionTitle());

    // Placement uses the outer size, which is known only after the client width and height were
    // set.
    TSize size{form->Width(), form->Height()};
    TPoint at = PlaceDialog(ReferenceRect(aForm), size, int(Position()), Screen().DesktopRect());
    form->SetBounds(at.X, at.Y, size.cx, size.cy);

    // Through RTTI, each owned control with a writable ThemeMode property gets the resolved mode.
    for (int i = 0; i < form->ComponentCount(); ++i) {
        TComponent* c = form->Components(i);
        if (const TPropInfo* p = GetPropInfo(c, u"ThemeMode"))
            if (!p->IsReadOnly()) SetOrdProp(c, *p, Int64(mode));
    }
    list->SetThemeMode(mode);
    return form;
}

bool TZRKCustomCheckListDlg::ExecuteEnh(TCustomForm* aForm) {
    // Without items no form is built and the call throws.
    if (FItems->Count() == 0) throw EInvalidOperation(NoItemsText);
    std::unique_ptr<TForm> form = BuildForm(aForm);
    // The guard clears FOpenedDlg and FList on every exit, including exceptions from OnCustomize
    // or ShowModal. It is declared after form, so it runs before the form is destroyed.
    struct Reset {
        TZRKCustomCheckListDlg* D;
        ~Reset() {
            D->FOpenedDlg = nullptr;
            D->FList = nullptr;
        }
    } reset{this};
    FOpenedDlg = form.get();
    // OnCustomize receives the fully built form before it is shown.
    OnCustomize(form.get());
    if (form->ShowModal() == mrOk) {
        FResult = int(FList->Value());
        return true;
    }
    // Any close other than Ok leaves FResult at -1.
    FResult = -1;
    return false;
}

bool TZRKCustomCheckListDlg::DisplayOptionsDlg(const String& caption, const String& prompt,
                                               const TStrings& options, int& value) {
    // The caption and prompt stay set on the dialog after the call.
    SetCaptionTitle(caption);
    SetPrompt(prompt);
    return DisplayOptionsDlg(options, value);
}

bool TZRKCustomCheckListDlg::DisplayOptionsDlg(const TStrings& options, int& value) {
    // value is both the initial selection and the output. It changes only when Execute returns
    // true.
    FItems->Assign(options);
    FDefaultValue = value;
    if (!Execute()) return false;
    value = FResult;
    return true;
}

void TZRKCustomCheckListDlg::CheckAllClick(TObject*) {
    if (FList) FList->CheckAll(false);
}

void TZRKCustomCheckListDlg::UncheckAllClick(TObject*) {
    if (FList) FList->CheckAll(true);
}

// --- ZRKCPSelectValueDlg ----------------------------------------------------------------

bool ZRKCPSelectValueDlg(TObject* control, StringView propName, TZRKThemeMode themeMode) {
    // Only an enumeration property, or a set whose elements form an enumeration, is accepted; a
    // null control, any other kind or a read-only property throws.
    const TPropInfo* prop = control ? GetPropInfo(control, propName) : nullptr;
    const TTypeInfo* type = prop ? prop->Type : nullptr;
    bool isEnum = type && type->Kind == TTypeKind::tkEnumeration;
    const TTypeInfo* elements = isEnum                                   ? type
                                : type && type->Kind == TTypeKind::tkSet ? type->CompType
                                                                         : nullptr;
    if (!elements || elements->Kind != TTypeKind::tkEnumeration || prop->IsReadOnly())
        throw EPropertyError(u"ZRKCPSelectValueDlg: Invalid property parameter");

    TZRKCustomCheckListDlg dlg(nullptr);
    // An enumeration allows a single choice, so the list switches to radio buttons.
    if (isEnum)
        dlg.SetOptions(dlg.Options() +
                       TZRKCheckListBoxDlgOptions{TZRKCheckListBoxDlgOption::cloRadioButtons});
    // Items follow the enumeration names in order, so item index k stands for ordinal MinValue +
    // k.
    for (const String& name : elements->EnumNames) dlg.Items()->Add(name);
    Int64 current = GetOrdProp(control, *prop);
    // For an enumeration the default is the value's offset from MinValue. For example, with
    // MinValue 0 and current value 3, item 3 is selected.
    dlg.SetDefaultValue(int(isEnum ? current - elements->MinValue : current >> elements->MinValue));
    dlg.SetPrompt(PromptText);
    dlg.SetListBoxShowItems(16);
    dlg.SetThemeMode(themeMode);
    if (!dlg.Execute()) return false;
    if (isEnum) {
        // Ok with no entry chosen keeps the old value rather than writing an invalid one.
        if (dlg.Value() < 0) return false;
        SetOrdProp(control, *prop, elements->MinValue + dlg.Value());
        return true;
    }
    Int64 mask = 0;
    // Bit k of the dialog's value marks element MinValue + k, which sets bit i of the stored mask.
    // For example, with MinValue 0 a value of 5 checks elements 0 and 2 and stores mask 5.
    // Elements above 31 are never set.
    for (Int64 i = elements->MinValue; i <= elements->MaxValue && i <= 31; ++i)
        if (dlg.Value() & (1LL << (i - elements->MinValue))) mask |= Int64(1) << i;
    SetOrdProp(control, *prop, mask);
    return true;
}

} // namespace zrk
