// SPDX-License-Identifier: MIT
#include "lists/ZRKColorComboBox.h"

#include "platform/classes/TypeInfoBuilder.h"

#include "paint/ZRKGraphUtils.h"
#include "platform/controls/ControlText.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/system/IniFile.h"

namespace zrk {

// The component factory lets stored forms create the control by its class name.
ZRK_CLASS_IMPL(TZRKCustomColorComboBox, TZRKCustomComboBox, &ComponentFactory<TZRKCustomColorComboBox>)
// Options and OnSelect for stored forms.
ZRK_CLASS_IMPL_PUBLISHED(TZRKColorComboBox, TZRKCustomColorComboBox, &ComponentFactory<TZRKColorComboBox>) {
    static const TTypeInfo option =
        MakeEnumType(u"TZRKColorCBOption", {u"coDefaultColors", u"coSystemColors", u"coCustomColors",
                                            u"coAllowAnyColor", u"coAllowDialog"});
    static const TTypeInfo options = MakeSetType(u"TZRKColorCBOptions", option);
    // With this Default, a stored form writes Options only when the set differs from
    // {coDefaultColors, coAllowAnyColor}.
    P.Prop<&TZRKColorComboBox::Options, &TZRKColorComboBox::SetOptions>(u"Options", options)
        .Default(TZRKColorCBOptions{TZRKColorCBOption::coDefaultColors, TZRKColorCBOption::coAllowAnyColor});
    // The same member serves as getter and setter, so the event is read and written directly.
    P.Prop<&TZRKColorComboBox::OnSelect, &TZRKColorComboBox::OnSelect>(u"OnSelect");
}

// The dialog entry is recognised only by this caption: BuildItems, CustomItemSelected, SelectColor
// and DrawItem all find it by comparing item text.
const char16_t* const ZRKCustomColorItem = u"Custom color...";
const char16_t* const ZRKCustomColorName = u"Color";
// The 16 letters give the custom colour keys "ColorA" to "ColorP"; BuildItems and SetCustomColors
// read them in this order.
const char16_t* const ZRKCustomColorLetters = u"ABCDEFGHIJKLMNOP";

namespace {

// Entries of the colour identifier table below this index count as default colours; the rest count
// as system colours.
constexpr int DefaultColorCount = 16;

// Fills from the right and pads with zeros; bits beyond the requested digits are dropped. For
// example, 0x12AB with 6 digits gives "0012AB".
String HexDigits(std::uint32_t v, int digits) {
    static const char16_t hex[] = u"0123456789ABCDEF";
    String s(size_t(digits), u'0');
    for (int i = digits - 1; i >= 0; --i, v >>= 4) s[size_t(i)] = hex[v & 15];
    return s;
}

// A colour name or number; false when the text is neither.
bool TextToColor(StringView text, TColor& c) {
    // StringToColor reports bad text by throwing, so the catch below turns that into false.
    if (text.empty()) return false;
    try {
        c = StringToColor(text);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

} // namespace

// Takes an optional "$" and then 1 to 8 hex digits in either case. For example, "$00ff80" gives
// 0x00FF80, while "$" alone, "12G4" or 9 digits give false and leave color untouched.
bool ParseCustomColor(StringView text, TColor& color) {
    if (!text.empty() && text[0] == u'$') text.remove_prefix(1);
    // At most 8 digits, so v cannot overflow 32 bits.
    if (text.empty() || text.size() > 8) return false;
    std::uint32_t v = 0;
    for (char16_t ch : text) {
        int d = ch >= u'0' && ch <= u'9'   ? ch - u'0'
                : ch >= u'A' && ch <= u'F' ? ch - u'A' + 10
                : ch >= u'a' && ch <= u'f' ? ch - u'a' + 10
                                           : -1;
        if (d < 0) return false;
        v = v << 4 | std::uint32_t(d);
    }
    // "FFFFFFFF" is the dialog's empty slot; nothing above $FFFFFF is an RGB value.
    if (v > 0xFFFFFF) return false;
    color = TColor(v);
    return true;
}

// A colour with 0xFF in its top byte is a system colour index and is showable only if that index
// is below SysColorCount. For example, -1 is 0xFFFFFFFF, so its index is 0xFFFFFF. Plain RGB
// values are always showable.
bool IsShowableColor(TColor c) noexcept {
    if (c == clNone) return false;
    if ((std::uint32_t(c) & 0xFF000000u) == 0xFF000000u)
        return (std::uint32_t(c) & 0xFFFFFFu) < SysColorCount;
    return true;
}

TZRKCustomColorComboBox::TZRKCustomColorComboBox(TComponent* owner)
    : TZRKCustomComboBox(owner), FCustomColors(std::make_unique<TStringList>()) {
    // Any edit to the custom colour list rebuilds the items through CustomColorsChanged.
    FCustomColors->OnChange = {this, &TZRKCustomColorComboBox::CustomColorsChanged};
    // The variable owner-draw style is needed so that MeasureItem sets the item heights.
    SetStyle(TComboBoxStyle::csOwnerDrawVariable);
    UpdateSize();
    // A control made at run time shows its colours at once; a loaded one rebuilds in Loaded.
    BuildItems();
}

TZRKCustomColorComboBox::~TZRKCustomColorComboBox() {
    // The unique_ptr member is destroyed after this body runs, so the handler is detached first;
    // no notification can then reach the control while it is being torn down.
    FCustomColors->OnChange = nullptr;
}

void TZRKCustomColorComboBox::Loaded() {
    TZRKCustomComboBox::Loaded();
    // The constructor's BuildItems ran with default options; streamed Options and custom colours
    // only take effect here.
    Init();
}

void TZRKCustomColorComboBox::Init() {
    BuildItems();
}

// ---- items ------------------------------------------------------------------------------

void TZRKCustomColorComboBox::BuildItems() {
    // Guards against re-entry: for example, CustomColorsChanged firing while the items are being
    // rebuilt.
    if (FBuilding) return;
    FBuilding = true;
    // The selected colour is remembered before clearing and selected again at the end, so it
    // survives a rebuild. The value -1 means nothing was selected.
    TColor keep = ItemIndex() >= 0 ? SelectedColor() : TColor(-1);
    TStrings& items = Items();
    items.BeginUpdate();
    items.Clear();
    using O = TZRKColorCBOption;
    if (FCustomMode) {
        // In custom mode, the raw "Name=Value" lines are copied as they are.
        items.Assign(*FCustomColors);
    } else {
        if (FOptions.Contains(O::coDefaultColors) || FOptions.Contains(O::coSystemColors))
            for (int i = 0; i < ColorIdentCount(); ++i) {
                const TIdentMapEntry& e = ColorIdent(i);
                if (e.Value == clNone) continue;
                // Both options share one identifier table; the index decides which option admits
                // an entry, and clNone is never listed.
                if (FOptions.Contains(i < DefaultColorCount ? O::coDefaultColors : O::coSystemColors))
                    items.Add(e.Name);
            }
        if (FOptions.Contains(O::coCustomColors) && FCustomColors->Count() > 0)
            for (const char16_t* l = ZRKCustomColorLetters; *l; ++l) {
                TColor c;
                // Missing or invalid slots are skipped. For example, ColorB=FF8000 is shown as
                // "$00FF8000".
                if (ParseCustomColor(FCustomColors->Values(String(ZRKCustomColorName) + *l), c))
                    items.Add(u"$" + HexDigits(std::uint32_t(c), 8));
            }
        // The dialog entry goes last, after every colour.
        if (FOptions.Contains(O::coAllowDialog) && items.IndexOf(ZRKCustomColorItem) < 0)
            items.Add(ZRKCustomColorItem);
    }
    items.EndUpdate();
    // The selection is cleared and FBuilding reset before SelectColor, which may insert the kept
    // colour when coAllowAnyColor allows it.
    SetItemIndex(-1);
    FBuilding = false;
    SelectColor(keep);
}

void TZRKCustomColorComboBox::CustomColorsChanged(TObject*) {
    BuildItems();
}

void TZRKCustomColorComboBox::SetCustomColors(const TStrings* v) {
    if (FCustomMode) {
        // In custom mode, the lines are copied unchecked; the attached OnChange rebuilds the
        // items.
        if (v)
            FCustomColors->Assign(*v);
        else
            FCustomColors->Clear();
        return;
    }
    // The handler is detached while the list is refilled, so the many SetValue calls cause a
    // single BuildItems at the end instead of one each.
    FCustomColors->OnChange = nullptr;
    FCustomColors->Clear();
    if (v)
        for (const char16_t* l = ZRKCustomColorLetters; *l; ++l) {
            String name = String(ZRKCustomColorName) + *l;
            TColor c;
            // Only valid ColorA..ColorP entries are kept, normalised to 6 digits. For example,
            // "ColorC=$ff" is stored as "ColorC=0000FF".
            if (ParseCustomColor(v->Values(name), c))
                FCustomColors->SetValue(name, HexDigits(std::uint32_t(c), 6));
        }
    FCustomColors->OnChange = {this, &TZRKCustomColorComboBox::CustomColorsChanged};
    BuildItems();
}

void TZRKCustomColorComboBox::SetCustomMode(bool v) {
    if (FCustomMode == v) return;
    FCustomMode = v;
    BuildItems();
}

void TZRKCustomColorComboBox::SetOptions(TZRKColorCBOptions v) {
    if (FOptions == v) return;
    FOptions = v;
    // Options do not affect the item list in custom mode, so no rebuild happens there.
    if (!FCustomMode) BuildItems();
}

// ---- colours ----------------------------------------------------------------------------

bool TZRKCustomColorComboBox::CustomItemSelected() const {
    return Text() == ZRKCustomColorItem;
}

TColor TZRKCustomColorComboBox::SelectedColor() const {
    String t = Text();
    // In custom mode, only the part after "=" is parsed. For example, "Sky=$00FF8000" parses
    // "$00FF8000".
    if (t.empty() || t == ZRKCustomColorItem) return -1;
    if (FCustomMode) {
        size_t eq = t.find(u'=');
        if (eq != String::npos) t = t.substr(eq + 1);
    }
    TColor c;
    return TextToColor(t, c) ? c : TColor(-1);
}

String TZRKCustomColorComboBox::SelectedColorName() const {
    String t = Text();
    size_t eq = t.find(u'=');
    // Splits on "=" in every mode; items outside custom mode contain none, so the whole text comes
    // back.
    return eq == String::npos ? t : t.substr(0, eq);
}

TColor TZRKCustomColorComboBox::GetColor(int index) const {
    // Items() is non-const, hence the const_cast; index is not range-checked here.
    auto& items = const_cast<TZRKCustomColorComboBox*>(this)->Items();
    String t = items[index];
    if (FCustomMode) {
        size_t eq = t.find(u'=');
        if (eq != String::npos) t = t.substr(eq + 1);
    }
    TColor c;
    return TextToColor(t, c) ? c : TColor(-1);
}

String TZRKCustomColorComboBox::GetColorName(int index) const {
    String t = const_cast<TZRKCustomColorComboBox*>(this)->Items()[index];
    size_t eq = FCustomMode ? t.find(u'=') : String::npos;
    return eq == String::npos ? t : t.substr(0, eq);
}

// In custom mode, this selects the first item whose colour equals v; with no match, the selection
// stays as it was.
void TZRKCustomColorComboBox::SelectColor(TColor v) {
    if (FCustomMode) {
        if (v == SelectedColor()) return;
        for (int i = 0; i < Items().Count(); ++i)
            if (GetColor(i) == v) return SetItemIndex(i);
        return;
    }
    // -1 and the other colours nothing can show select nothing and add nothing.
    if (!IsShowableColor(v)) {
        SetItemIndex(-1);
        return;
    }
    String name = ColorToString(v);
    if (name == Text()) return;
    int i = Items().IndexOf(name);
    // A missing colour is added only under coAllowAnyColor. It is inserted before the dialog entry
    // so that entry stays last; without the option, i stays -1 and the selection clears.
    if (i < 0 && FOptions.Contains(TZRKColorCBOption::coAllowAnyColor)) {
        int custom = Items().IndexOf(ZRKCustomColorItem);
        if (custom < 0) {
            i = Items().Add(name);
        } else {
            Items().Insert(custom, name);
            i = custom;
        }
    }
    SetItemIndex(i);
    // FOldColor remembers the last colour actually shown, which is what a cancelled dialog returns
    // to.
    if (i >= 0) FOldColor = v;
}

void TZRKCustomColorComboBox::SetSelectedColor(TColor v) {
    SelectColor(v);
    // Unlike a plain SelectColor, which BuildItems and UpdateSize use internally, this notifies
    // through Change outside custom mode.
    if (!FCustomMode) Change();
}

void TZRKCustomColorComboBox::RestoreColor(TColor v) {
    if (IsShowableColor(v))
        SelectColor(v);
    else
        SetItemIndex(-1);
}

// ---- size -------------------------------------------------------------------------------

void TZRKCustomColorComboBox::SetDisplayStyle(TZRKColorCBStyle v) {
    if (FDisplayStyle == v) return;
    FDisplayStyle = v;
    UpdateSize();
}

void TZRKCustomColorComboBox::UpdateSize() {
    // The colour is kept because RecreateWnd below may rebuild the window. For example, with a
    // text height of 13 the control becomes 24 pixels high and items 15.
    TColor keep = Text().empty() ? TColor(-1) : SelectedColor();
    int th = ControlTextHeight(*Font());
    int height = FDisplayStyle == TZRKColorCBStyle::csColor ? 25 : th + 11;
    if (FDisplayStyle != TZRKColorCBStyle::csColor) FIHeight = th + 2;
    // The field fills the control inside its 2-pixel edge.
    Perform(CB_SETITEMHEIGHT, WPARAM(-1), LPARAM(height - 4));
    SetBounds(Left(), Top(), Width(), height);
    // An existing window is re-created so the new heights apply, and the kept colour is selected
    // again afterwards.
    if (HandleAllocated()) RecreateWnd();
    if (keep != -1) SelectColor(keep);
}

void TZRKCustomColorComboBox::MeasureItem(int, int& height) {
    // FIHeight changes only outside csColor, where UpdateSize sets it to the text height plus 2.
    height = FDisplayStyle == TZRKColorCBStyle::csColor ? 15 : FIHeight;
}

// ---- selection and the dialog -----------------------------------------------------------

void TZRKCustomColorComboBox::DropDown() {
    TColor c = SelectedColor();
    // The colour shown before the list opens becomes the one a cancelled dialog returns to.
    if (IsShowableColor(c)) FOldColor = c;
    TZRKCustomComboBox::DropDown();
}

void TZRKCustomColorComboBox::Select() {
    if (!FCustomMode && CustomItemSelected() && FOptions.Contains(TZRKColorCBOption::coAllowDialog)) {
        // The choice is the dialog's: OnSelect follows only a colour really picked.
        if (Execute()) TZRKCustomComboBox::Select();
        return;
    }
    TColor c = SelectedColor();
    if (IsShowableColor(c)) FOldColor = c;
    TZRKCustomComboBox::Select();
}

bool TZRKCustomColorComboBox::Execute() {
    return ExecuteEnh(FCustomColors.get());
}

bool TZRKCustomColorComboBox::ExecuteEnh(TStrings* list) {
    if (FCustomMode) return false;
    TColorDialog dialog(this);
    if (list) dialog.SetCustomColors(list);
    dialog.SetOptions(FDlgOptions);
    TColor current = SelectedColor();
    // Starts from the selected colour, else the last shown colour, else black, because the dialog
    // entry itself has no colour.
    if (!IsShowableColor(current)) current = IsShowableColor(FOldColor) ? FOldColor : clBlack;
    dialog.SetColor(current);
    dialog.SetHelpContext(FContext);
    OnBeforeDialogShow(this, &dialog);
    bool ok = dialog.Execute();
    if (ok) {
        // When list is FCustomColors, this Assign fires OnChange and rebuilds the items before
        // SelectColor picks the chosen colour.
        if (list) list->Assign(*dialog.CustomColors());
        SelectColor(dialog.Color());
    } else {
        // The text still shows the dialog entry, so the previous colour is selected again.
        RestoreColor(FOldColor);
    }
    OnAfterDialogShow(this, &dialog);
    return ok;
}

void TZRKCustomColorComboBox::LoadCustomColors(TCustomIniFile* ini, const String& section) {
    if (!ini) return;
    // BeginUpdate/EndUpdate bracket the refill, so the list's change notification is deferred
    // until it is finished. The lines are read as they stand, without the normalisation
    // SetCustomColors applies.
    FCustomColors->BeginUpdate();
    FCustomColors->Clear();
    ini->ReadSectionValues(section, *FCustomColors);
    FCustomColors->EndUpdate();
}

void TZRKCustomColorComboBox::SaveCustomColors(TCustomIniFile* ini, const String& section) {
    if (!ini) return;
    // Writes every line of the list; keys already in the section but not in the list are left in
    // place.
    for (int i = 0; i < FCustomColors->Count(); ++i)
        ini->WriteString(section, FCustomColors->Names(i), FCustomColors->ValueFromIndex(i));
}

void TZRKCustomColorComboBox::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_RBUTTONDOWN:
        if (!FCustomMode && !HasState(TComponentStateFlag::csDesigning) &&
            FOptions.Contains(TZRKColorCBOption::coAllowDialog)) {
            // The message is consumed so the base never sees the right-click; at design time and
            // in custom mode it passes through.
            Execute();
            return;
        }
        break;
    case CM_FONTCHANGED:
        // The base handles the font change first, so UpdateSize measures the new font.
        TZRKCustomComboBox::WndProc(m);
        UpdateSize();
        return;
    default:
        break;
    }
    TZRKCustomComboBox::WndProc(m);
}

// ---- drawing ----------------------------------------------------------------------------

void TZRKCustomColorComboBox::DrawItem(int index, const TRect& r, TOwnerDrawState state) {
    if (index < 0 || index >= Items().Count()) return;
    TCanvas& c = Canvas();
    bool selected = state.Contains(TOwnerDrawStateFlag::odSelected);
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.Brush().SetColor(selected ? clHighlight : Color());
    // Disabled items use the inactive caption colour unless selected.
    c.Font().SetColor(selected ? clHighlightText : !Enabled() ? clInactiveCaption : Font()->Color());
    // The background is filled before parsing, so unknown colours still show their selection
    // highlight.
    c.FillRect(r);
    String text = Items()[index];
    if (text == ZRKCustomColorItem) {
        c.Brush().SetStyle(TBrushStyle::bsClear);
        c.TextRect(r, r.Left + 2, r.Top + 2, text);
        return;
    }
    String name = text;
    TColor color = -1;
    bool known = false;
    size_t eq = FCustomMode ? text.find(u'=') : String::npos;
    if (eq != String::npos) {
        name = text.substr(0, eq);
        String value = text.substr(eq + 1);
        if (value.find(u"cl") != String::npos) {
            known = IdentToColor(value, color);
        } else {
            Int64 n = 0;
            // A hex value may come with or without "$". For example, "Sky=FF8000" parses "$FF8000"
            // to 0xFF8000.
            known = !value.empty() && TryStrToInt64(value[0] == u'$' ? value : u"$" + value, n);
            color = TColor(n);
        }
    } else if (!text.empty() && text[0] == u'$') {
        known = TextToColor(text, color);
    } else {
        known = IdentToColor(text, color);
        // Identifier names lose their first two letters. For example, "clRed" is shown as "Red".
        if (!text.empty() && text[0] == u'c') name = text.substr(std::min<size_t>(2, text.size()));
    }
    // An unparsable or unshowable colour leaves only the filled background.
    if (!known || !IsShowableColor(color)) return;
    c.Brush().SetColor(color);
    switch (FDisplayStyle) {
    case TZRKColorCBStyle::csColor:
        c.Rectangle(r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3);
        break;
    case TZRKColorCBStyle::csText:
        c.Brush().SetStyle(TBrushStyle::bsClear);
        c.TextRect(r, r.Left + 2, r.Top + 2, name);
        break;
    case TZRKColorCBStyle::csColorText:
    case TZRKColorCBStyle::csColor3DText: {
        // The swatch spans r.Height()+4 pixels. For example, an item 15 high gives a swatch 19
        // wide, and the text starts 29 pixels from the item's left edge.
        TRect sw = Rect(r.Left + 4, r.Top + 2, r.Left + r.Height() + 8, r.Bottom - 2);
        if (FDisplayStyle == TZRKColorCBStyle::csColorText) {
            c.Rectangle(sw);
        } else {
            c.FillRect(sw);
            TRect b = sw;
            DrawStandardBorder(c, b, TZRKBorderStyle::lsSingleRaised, 0);
        }
        c.Brush().SetStyle(TBrushStyle::bsClear);
        c.TextRect(r, sw.Right + 6, r.Top + 2, name);
        break;
    }
    }
}

} // namespace zrk
