// SPDX-License-Identifier: MIT
#include "platform/controls/LineText.h"

#include "platform/controls/Clipboard.h"
#include "platform/core/Unicode.h"

namespace zrk {

namespace {

// Implements the single-line text model, with positions in UTF-16 units snapped so caret and
// anchor never sit between the halves of a surrogate pair. Deletion, typing, pasting and
// committing all end in ReplaceSelection, which applies MaxLength and puts the caret after the
// insert. KeyDown maps clipboard shortcuts through CommandOf and Execute first, then moves the
// caret; Char joins a pair across two calls through FPendingHigh. The preedit is kept apart from
// FText and merged only for display until CommitComposition inserts it. The free functions turn
// positions into pixel x and back from per-unit extents the field measures.
bool IsHigh(char16_t c) noexcept {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) noexcept {
    return c >= 0xDC00 && c <= 0xDFFF;
}
// Inside a pair: between a high and a low half.
bool SplitsPair(StringView t, int pos) noexcept {
    // Example: in "a" plus a high and a low half, position 2 splits the pair; 1 and 3 do not.
    return pos > 0 && pos < int(t.size()) && IsHigh(t[size_t(pos - 1)]) && IsLow(t[size_t(pos)]);
}

} // namespace

int TLineText::Snap(int pos) const noexcept {
    pos = std::clamp(pos, 0, Length());
    // Clamps first, then moves a splitting position back before the high half. Example: length 3,
    // pos 5 becomes 3.
    return SplitsPair(FText, pos) ? pos - 1 : pos;
}

void TLineText::SetText(StringView text) {
    FText = String(text);
    FAnchor = FCaret = 0;
    // A half pair waiting from an earlier Char is dropped with the old text.
    FPendingHigh = 0;
}

String TLineText::SelText() const {
    return FText.substr(size_t(SelStart()), size_t(SelLength()));
}

void TLineText::SetSel(int anchor, int caret) {
    FAnchor = Snap(anchor);
    FCaret = Snap(caret);
}

void TLineText::SelectAll() {
    SetSel(0, Length());
}

int TLineText::PrevPos(int pos) const noexcept {
    pos = Snap(pos);
    // From just after a pair, pos - 1 splits it and Snap steps back one more, so the pair counts
    // as one step.
    return pos == 0 ? 0 : Snap(pos - 1);
}

int TLineText::NextPos(int pos) const noexcept {
    pos = Snap(pos);
    if (pos >= Length()) return Length();
    // When pos is before a high half, pos + 1 would split the pair, so the step takes both units.
    return SplitsPair(FText, pos + 1) ? pos + 2 : pos + 1;
}

int TLineText::WordLeft(int i) const noexcept {
    // Example: text "ab  " with i at 4: over the two blanks to 2, then over "ab" to 0.
    i = Snap(i);
    while (i > 0 && IsWhiteSpace(FText[size_t(i - 1)])) --i;
    while (i > 0 && !IsWhiteSpace(FText[size_t(i - 1)])) --i;
    return i;
}

int TLineText::WordRight(int i) const noexcept {
    i = Snap(i);
    // Example: text "ab cd" from 0: over "ab" to 2, then over the blank to 3.
    int len = Length();
    while (i < len && !IsWhiteSpace(FText[size_t(i)])) ++i;
    while (i < len && IsWhiteSpace(FText[size_t(i)])) ++i;
    return i;
}

bool TLineText::ReplaceSelection(StringView s) {
    int a = SelStart(), b = a + SelLength();
    String ins(s);
    if (FMaxLength > 0) {
        // Typing and pasting stop at MaxLength; text set by the program is not cut.
        int room = std::max(0, FMaxLength - (Length() - (b - a)));
        // room is what MaxLength allows once the selection is removed. Example: max 5, text of 4
        // with 1 selected: room is 2, so pasting "xyz" inserts "xy".
        if (int(ins.size()) > room) {
            ins.resize(size_t(room));
            // A cut that ends on a high half drops it, so no lone half enters the text.
            if (!ins.empty() && IsHigh(ins.back())) ins.pop_back();
        }
    }
    // When room is 0 but a selection exists, the selection is still deleted and true is returned.
    if (ins.empty() && a == b) return false;
    FText = FText.substr(0, size_t(a)) + ins + FText.substr(size_t(b));
    FAnchor = FCaret = a + int(ins.size());
    return true;
}

TLineCommand TLineText::CommandOf(Word key, TShiftState shift) noexcept {
    bool sh = shift.Contains(TShiftStateFlag::ssShift), ctrl = shift.Contains(TShiftStateFlag::ssCtrl);
    switch (key) {
    case VK_DELETE:
        return sh ? TLineCommand::lcCut : TLineCommand::lcNone;
    case VK_INSERT:
        // Ctrl wins over Shift for Insert.
        return ctrl ? TLineCommand::lcCopy : sh ? TLineCommand::lcPaste : TLineCommand::lcNone;
    case 'A':
        return ctrl ? TLineCommand::lcSelectAll : TLineCommand::lcNone;
    case 'C':
        return ctrl ? TLineCommand::lcCopy : TLineCommand::lcNone;
    case 'X':
        return ctrl ? TLineCommand::lcCut : TLineCommand::lcNone;
    case 'V':
        return ctrl ? TLineCommand::lcPaste : TLineCommand::lcNone;
    default:
        return TLineCommand::lcNone;
    }
}

bool TLineText::Execute(TLineCommand command) {
    switch (command) {
    case TLineCommand::lcCopy:
        CopyToClipboard();
        // Copy and select-all leave the text as it is, so they report false.
        return false;
    case TLineCommand::lcCut:
        return CutToClipboard();
    case TLineCommand::lcPaste:
        return PasteFromClipboard();
    case TLineCommand::lcSelectAll:
        SelectAll();
        return false;
    default:
        return false;
    }
}

void TLineText::CopyToClipboard() const {
    if (SelLength() > 0) Clipboard().SetAsText(SelText());
}

bool TLineText::CutToClipboard() {
    if (SelLength() == 0) return false;
    CopyToClipboard();
    return ReplaceSelection(u"");
}

bool TLineText::PasteFromClipboard() {
    String s = Clipboard().AsText();
    // One line only: a field has no line breaks.
    size_t br = s.find_first_of(u"\r\n");
    // Example: "one\r\ntwo" pastes as "one".
    if (br != String::npos) s.resize(br);
    return ReplaceSelection(s);
}

TLineKeyResult TLineText::KeyDown(Word key, TShiftState shift) {
    TLineKeyResult r;
    // Command keys are matched first, so Shift+Delete cuts instead of reaching the plain Delete
    // below.
    if (TLineCommand c = CommandOf(key, shift); c != TLineCommand::lcNone) {
        r.Handled = true;
        r.TextChanged = Execute(c);
        return r;
    }
    bool sh = shift.Contains(TShiftStateFlag::ssShift), ctrl = shift.Contains(TShiftStateFlag::ssCtrl);
    // With Shift the anchor stays and only the caret moves; without it both go to the target,
    // collapsing any selection.
    auto move = [&](int to) { SetSel(sh ? FAnchor : to, to); };
    r.Handled = true;
    switch (key) {
    case VK_LEFT:
        if (!sh && !ctrl && SelLength() > 0)
            move(SelStart());
        else
            move(ctrl ? WordLeft(FCaret) : PrevPos(FCaret));
        break;
    case VK_RIGHT:
        if (!sh && !ctrl && SelLength() > 0)
            move(SelStart() + SelLength());
        else
            move(ctrl ? WordRight(FCaret) : NextPos(FCaret));
        break;
    case VK_HOME:
        move(0);
        break;
    case VK_END:
        move(Length());
        break;
    case VK_DELETE:
        // With no selection, Delete first selects the unit or pair after the caret; at the end
        // nothing is selected and ReplaceSelection returns false.
        if (SelLength() == 0 && FCaret < Length()) SetSel(FCaret, NextPos(FCaret));
        r.TextChanged = ReplaceSelection(u"");
        break;
    default:
        r.Handled = false;
        break;
    }
    return r;
}

bool TLineText::Char(WideChar ch) {
    char16_t high = FPendingHigh;
    // The pending half is taken and cleared on every call, so it pairs only with the very next
    // character.
    FPendingHigh = 0;
    if (ch == VK_BACK) {
        // With no selection, Backspace selects the unit or pair before the caret so
        // ReplaceSelection removes it.
        if (SelLength() == 0 && FCaret > 0) SetSel(FCaret, PrevPos(FCaret));
        return ReplaceSelection(u"");
    }
    // Other control characters never enter the text, and any pending high half is lost.
    if (ch < 0x20) return false;
    if (IsHigh(ch)) {
        FPendingHigh = ch; // waits for its second half
        return false;
    }
    if (IsLow(ch)) {
        if (!high) return false; // a stray half is not text
        char16_t pair[2] = {high, ch};
        return ReplaceSelection(StringView(pair, 2));
    }
    char16_t s[1] = {ch};
    return ReplaceSelection(StringView(s, 1));
}

// ---- composition ----------------------------------------------------------------------------

void TLineText::SetComposition(StringView preedit, int cursor) {
    FComposition = String(preedit);
    int n = int(FComposition.size());
    // A cursor out of range, including -1, goes to the end. Example: preedit of 3 units, cursor 7
    // gives 3.
    FCompositionCursor = cursor < 0 || cursor > n ? n : cursor;
}

bool TLineText::CommitComposition(StringView result) {
    FComposition.clear();
    String s;
    for (char16_t c : result) {
        if (c == 0) break;
        // Stops at the first null and drops control characters; an empty result still ends the
        // composition but returns false.
        if (c >= 0x20) s += c;
    }
    if (s.empty()) return false;
    return ReplaceSelection(s);
}

String TLineText::DisplayText() const {
    if (!Composing()) return FText;
    int a = SelStart(), b = a + SelLength();
    // The preedit takes the selection's place only on screen; FText keeps the selected text until
    // commit.
    return FText.substr(0, size_t(a)) + FComposition + FText.substr(size_t(b));
}

int TLineText::DisplayCaret() const noexcept {
    return Composing() ? SelStart() + FCompositionCursor : FCaret;
}

// ---- geometry -------------------------------------------------------------------------------

int LineCaretX(std::span<const int> extents, int pos) noexcept {
    if (pos <= 0 || extents.empty()) return 0;
    // A position past the measured units takes the last extent. Example: extents {7,14,20}: pos 2
    // gives 14, pos 5 gives 20.
    return extents[std::min(size_t(pos), extents.size()) - 1];
}

int LinePosFromX(StringView text, std::span<const int> extents, int x) noexcept {
    int n = int(std::min(text.size(), extents.size()));
    // Position 0 sits at x 0; the strict comparison below keeps the earlier position on ties.
    int best = 0, bestDist = std::abs(x);
    for (int i = 1; i <= n; ++i) {
        if (SplitsPair(text, i)) continue;
        int d = std::abs(extents[size_t(i - 1)] - x);
        if (d < bestDist) best = i, bestDist = d;
    }
    return best;
}

int LineScrollToCaret(int caretX, int scroll, int width) noexcept {
    width = std::max(0, width);
    // Example: caretX 130, scroll 0, width 100: scroll becomes 30, putting the caret at the right
    // edge; a later caretX of 20 scrolls back to 20.
    if (caretX > scroll + width) scroll = caretX - width;
    if (caretX < scroll) scroll = caretX;
    // Never negative, even for a caret left of 0.
    return std::max(0, scroll);
}

} // namespace zrk
