// SPDX-License-Identifier: MIT
#include "edits/ZRKMaskEdit.h"

#include "platform/classes/TypeInfoBuilder.h"
#include "platform/controls/Clipboard.h"
#include "platform/controls/Form.h"
#include "platform/controls/Messages.h"

namespace zrk {

const TTypeInfo& ZRKMaskTypeType() {
    static const TTypeInfo t = MakeEnumType(
        u"TZRKMaskType", {u"meInteger", u"meWord", u"meFloat", u"meFloatFixed", u"meFloatNumber",
                          u"meCurrency", u"meDate", u"meTime", u"meMask", u"meNone", u"meDateTime"});
    return t;
}

ZRK_CLASS_IMPL(TZRKCustomMaskEdit, TZRKCustomEdit, nullptr)
ZRK_CLASS_IMPL_PUBLISHED(TZRKMaskEdit, TZRKCustomMaskEdit, &ComponentFactory<TZRKMaskEdit>) {
    using S = TZRKMaskEdit;
    // The published properties bind a getter and a setter each; NumberBase goes through
    // GetNumberBase and PutNumberBase, the stored form's views, and MaskType is written and read
    // by the enum names listed above.
    P.Prop<&S::MaskType, &S::SetMaskType>(u"MaskType", ZRKMaskTypeType()).Default(TZRKMaskType::meMask);
    P.Prop<&S::Mask, &S::SetMask>(u"Mask");
    P.Prop<&S::GetNumberBase, &S::PutNumberBase>(u"NumberBase").Default(10);
    P.Prop<&S::ForceMaskCheck, &S::SetForceMaskCheck>(u"ForceMaskCheck").Default(false);
    P.Prop<&S::ProcessBlankChar, &S::SetProcessBlankChar>(u"ProcessBlankChar").Default(false);
    P.Prop<&S::SuppressBlankCharOnDelete, &S::SetSuppressBlankCharOnDelete>(u"SuppressBlankCharOnDelete")
        .Default(false);
    P.Prop<&S::OnValidationError, &S::OnValidationError>(u"OnValidationError");
}

// FEngine is built on FCore, the edit core from the base class, which is constructed first. The
// engine reads and writes all text, caret and selection through it.
TZRKCustomMaskEdit::TZRKCustomMaskEdit(TComponent* owner) : TZRKCustomEdit(owner), FEngine(FCore) {
    FEngine.OnValidationError = [this] { DoValidationError(); };
    // UserRule backs the mask's 'r' positions. Ok starts false, so without an OnUserRule handler
    // every 'r' position refuses its character.
    FEngine.Pattern().UserRule = [this](char16_t c, int at) {
        bool ok = false;
        if (OnUserRule) OnUserRule(this, ok, c, at);
        return ok;
    };
}

TZRKCustomMaskEdit::~TZRKCustomMaskEdit() = default;

void TZRKCustomMaskEdit::SetMaskType(TZRKMaskType v) {
    // While loading, the engine's SetMaskType would convert or reset the text, so the text already
    // read is put back. Loaded then checks it against the mask.
    const bool loading = ComponentState().Contains(TComponentStateFlag::csLoading);
    const String stored = Text();
    FEngine.SetMaskType(v);
    if (loading) FCore.SetText(stored);
}

void TZRKCustomMaskEdit::SetMask(const String& v) {
    const bool loading = ComponentState().Contains(TComponentStateFlag::csLoading);
    const String stored = Text();
    FEngine.SetMask(v);
    if (loading) FCore.SetText(stored);
}

void TZRKCustomMaskEdit::Loaded() {
    TZRKCustomEdit::Loaded();
    // After loading, a meMask text that the pattern does not accept is replaced by the blank
    // template. For example, mask "00" with stored text "ab" becomes two Blank characters.
    if (MaskType() == TZRKMaskType::meMask && !FEngine.Pattern().Fits(Text()))
        FCore.SetText(FEngine.Pattern().BlankText());
}

void TZRKCustomMaskEdit::DoValidationError() {
    if (OnValidationError) OnValidationError(this);
}

int TZRKCustomMaskEdit::NextEditChar() {
    // meMask steps over the pattern's literal positions. The date and time types ask the field
    // editor, which reads the current text.
    if (MaskType() == TZRKMaskType::meMask) return FEngine.Pattern().NextEditChar(CurrentChar());
    return FEngine.FieldEditor().NextEditChar(Text(), CurrentChar());
}

int TZRKCustomMaskEdit::PrevEditChar() {
    if (MaskType() == TZRKMaskType::meMask) return FEngine.Pattern().PrevEditChar(CurrentChar());
    return FEngine.FieldEditor().PrevEditChar(Text(), CurrentChar());
}

// Both messages pass through WndProc. The kill-focus message carries no target window, so
// FocusLost runs DoFocusLeave (its formatting and validation) but never takes the focus back.
void TZRKCustomMaskEdit::ForceMaskValidation() {
    Perform(WM_KILLFOCUS, 0, 0);
    Perform(WM_SETFOCUS, 0, 0);
}

bool TZRKCustomMaskEdit::SuffixInSelection() const {
    if (!FEngine.HasSuffix() || SelLength() <= 0) return false;
    // The suffix starts at GetLength() - size + 1. For text "12 kg" with suffix " kg", it starts
    // at 3. A selection from 2 of length 2 ends at 4 > 3 and so touches it; a selection of length
    // 1 ends at 3 and does not.
    return SelStart() + SelLength() > GetLength() - int(FEngine.Suffix().size()) + 1;
}

void TZRKCustomMaskEdit::CutToClipboard() {
    // A selection reaching into the suffix blocks cut and paste as a whole, so the clipboard can
    // neither remove the suffix nor overwrite it.
    if (SuffixInSelection()) return;
    TZRKCustomEdit::CutToClipboard();
}

void TZRKCustomMaskEdit::PasteFromClipboard() {
    if (SuffixInSelection() || !Options().Contains(TZRKEditOption::eoAllowPaste)) return;
    // Pasting goes through the engine, which marks the paste so that in meMask a paste without a
    // selection overwrites rather than inserts.
    FEngine.Paste(Clipboard().AsText());
}

bool TZRKCustomMaskEdit::CanEdit(StringView s) {
    // The base check and the engine check must both agree. The engine may also move the caret when
    // it refuses, for example around a protected decimal separator.
    return TZRKCustomEdit::CanEdit(s) && FEngine.CanEdit(s);
}

void TZRKCustomMaskEdit::TextChangedAt(int pos) {
    // The engine's own rewrites are reported once, with the final text, by the outer call.
    if (FEngine.Busy()) return;
    // TextChanging runs before the engine reformats, so a subclass still sees the text as the user
    // typed it.
    TextChanging();
    FEngine.TextChanged();
    TZRKCustomEdit::TextChangedAt(pos);
}

void TZRKCustomMaskEdit::CursorPosChanged() {
    if (FEngine.Busy()) return;
    // For the date and time types, each caret move selects the whole field under the caret.
    FEngine.CaretMoved();
    TZRKCustomEdit::CursorPosChanged();
}

int TZRKCustomMaskEdit::CharFromPoint(TPoint p) {
    const int pos = TZRKCustomEdit::CharFromPoint(p);
    using M = TZRKMaskType;
    const M t = MaskType();
    // For the date and time types, a click lands on the nearest editable position rather than on a
    // separator. Other types and an empty text keep the base's answer.
    if ((t != M::meDate && t != M::meTime && t != M::meDateTime) || Text().empty()) return pos;
    return FEngine.FieldEditor().NearEditPos(Text(), pos);
}

void TZRKCustomMaskEdit::DoChar(WideChar ch) {
    // Every typed character goes to the engine; the base's character handling is never called.
    FEngine.KeyPress(ch);
}

void TZRKCustomMaskEdit::KeyCommand(Word& key, TShiftState shift) {
    // Keys without a case become mkOther, which the engine never consumes, so they reach the base.
    // Enter with ForceMaskCheck set validates and is swallowed.
    TZRKMaskKey k = TZRKMaskKey::mkOther;
    switch (key) {
    case VK_UP:
        k = TZRKMaskKey::mkUp;
        break;
    case VK_DOWN:
        k = TZRKMaskKey::mkDown;
        break;
    case VK_LEFT:
        k = TZRKMaskKey::mkLeft;
        break;
    case VK_RIGHT:
        k = TZRKMaskKey::mkRight;
        break;
    case VK_HOME:
        k = TZRKMaskKey::mkHome;
        break;
    case VK_END:
        k = TZRKMaskKey::mkEnd;
        break;
    case VK_BACK:
        k = TZRKMaskKey::mkBack;
        break;
    case VK_DELETE:
        k = TZRKMaskKey::mkDelete;
        break;
    case VK_RETURN:
        if (FForceMaskCheck) {
            ForceMaskValidation();
            key = 0;
            return;
        }
        break;
    default:
        break;
    }
    // The engine's changes and any base key handling happen inside one BeginUpdate/EndUpdate pair.
    FCore.BeginUpdate();
    const bool consumed = FEngine.KeyDown(k);
    // The numeric types give Up and Down no meaning here (the spin edit does).
    const bool arrowsIdle = (k == TZRKMaskKey::mkUp || k == TZRKMaskKey::mkDown) && !consumed;
    // A zeroed key is not handled any further.
    if (consumed || arrowsIdle)
        key = 0;
    else
        TZRKCustomEdit::KeyCommand(key, shift);
    FCore.EndUpdate();
}

bool TZRKCustomMaskEdit::DoMouseWheel(TShiftState shift, int delta, TPoint mousePos) {
    if (TZRKCustomEdit::DoMouseWheel(shift, delta, mousePos)) return true;
    // The base gets the wheel first. Otherwise a turn up steps like Up and a turn down like Down,
    // and the engine's result tells the caller whether the wheel was used.
    if (delta == 0 || ReadOnly()) return false;
    return FEngine.KeyDown(delta > 0 ? TZRKMaskKey::mkUp : TZRKMaskKey::mkDown);
}

void TZRKCustomMaskEdit::FocusLost(HWND to) {
    // Taking the focus back sends focus messages of its own.
    if (FInFocusLoss || ComponentState().Contains(TComponentStateFlag::csDestroying)) return;
    FInFocusLoss = true;
    // The engine's FocusLeave returns non-zero only for meMask, giving the first unfilled required
    // position. It also reformats date and time text, and may fire OnValidationError.
    const int pos = DoFocusLeave();
    // Only a move inside the same form is held up; leaving the form or the application is not.
    TWinControl* next = to ? FindControl(to) : nullptr;
    if (pos > 0 && next && next != this && GetParentForm(next) == GetParentForm(this) && CanFocus()) {
        SetFocus();
        // The caret goes to the unfilled position and that one character is selected, so the next
        // keystroke overwrites it.
        FCore.SetCurrentChar(pos);
        FCore.SetSelStart(pos);
        FCore.SetSelLength(1);
    }
    FInFocusLoss = false;
}

void TZRKCustomMaskEdit::WndProc(TMessage& m) {
    // The base processes the message first, so by the time FocusLost runs the focus has already
    // moved. WParam names the window that gains it.
    TZRKCustomEdit::WndProc(m);
    if (m.Msg == WM_KILLFOCUS) FocusLost(HWND(m.WParam));
}

} // namespace zrk
