// SPDX-License-Identifier: MIT
// The text model every single-line field shares: the text in UTF-16 units, a caret and a
// selection anchor (positions are gaps, 0 .. Length, never between the halves of a
// surrogate pair), word steps, the editing keys and the clipboard keys, typing and
// replacing under a maximum length, and an input-method composition shown at the caret
// until its result is committed.  The model knows nothing of pixels: a field measures the
// text it shows and hands the partial extents in to turn positions into x and back.
#pragma once

#include "platform/controls/ControlTypes.h"

#include <algorithm>
#include <cstdlib>
#include <span>

namespace zrk {

enum class TLineCommand { lcNone, lcCopy, lcCut, lcPaste, lcSelectAll };

struct TLineKeyResult {
    bool Handled = false;     // the key belongs to the field
    bool TextChanged = false; // it edited the text
};

class TLineText {
public:
    const String& Text() const noexcept { return FText; }
    int Length() const noexcept { return int(FText.size()); }
    // Text set by the program: not cut to MaxLength; caret and anchor go to 0.
    void SetText(StringView text);

    int Caret() const noexcept { return FCaret; }
    int Anchor() const noexcept { return FAnchor; }
    int SelStart() const noexcept { return std::min(FAnchor, FCaret); }
    int SelLength() const noexcept { return std::abs(FCaret - FAnchor); }
    String SelText() const;
    // Both clamped to the text and moved off the second half of a pair.
    void SetSel(int anchor, int caret);
    void SelectAll();

    // 0: no limit.
    int MaxLength() const noexcept { return FMaxLength; }
    void SetMaxLength(int v) noexcept { FMaxLength = std::max(0, v); }

    // Replaces the selection as typing does: the inserted text is cut to the room MaxLength
    // leaves (never inside a pair) and the caret follows it.  False when nothing changed.
    bool ReplaceSelection(StringView s);

    // The editing keys: Left/Right (Ctrl: by words; a selection collapses to its end
    // first), Home/End (Shift extends), Delete (Shift: cut), the clipboard keys.
    TLineKeyResult KeyDown(Word key, TShiftState shift);
    // A typed character: Backspace deletes the selection or the unit before the caret;
    // other control characters are ignored.  The halves of a pair arrive one by one and
    // are inserted together.  True when the text changed.
    bool Char(WideChar ch);

    // Ctrl+C/X/V/A, Ctrl+Insert (copy), Shift+Insert (paste), Shift+Delete (cut).
    static TLineCommand CommandOf(Word key, TShiftState shift) noexcept;
    // Runs a command against the clipboard; true when the text changed.
    bool Execute(TLineCommand command);
    void CopyToClipboard() const;
    bool CutToClipboard();
    // Inserts the clipboard text up to its first line break.
    bool PasteFromClipboard();

    // Word steps: left over blanks then over the word before them; right over the word
    // then over the blanks after it.
    int WordLeft(int pos) const noexcept;
    int WordRight(int pos) const noexcept;
    // The neighbouring caret positions, a pair counting as one step.
    int PrevPos(int pos) const noexcept;
    int NextPos(int pos) const noexcept;

    // ---- composition --------------------------------------------------------------------
    // The preedit of an input method, shown in place of the selection; `cursor` is the
    // caret inside it (-1: at its end).  An empty preedit ends the composition.
    void SetComposition(StringView preedit, int cursor = -1);
    bool Composing() const noexcept { return !FComposition.empty(); }
    const String& Composition() const noexcept { return FComposition; }
    void CancelComposition() noexcept { FComposition.clear(); }
    // Ends the composition and inserts its result as typed text (control characters
    // dropped, up to a null).  True when the text changed.
    bool CommitComposition(StringView result);
    // What the field shows (the text with the preedit at the caret) and where the caret is
    // in it.
    String DisplayText() const;
    int DisplayCaret() const noexcept;

private:
    int Snap(int pos) const noexcept;
    String FText;
    int FAnchor = 0, FCaret = 0;
    int FMaxLength = 0;
    char16_t FPendingHigh = 0;
    String FComposition;
    int FCompositionCursor = 0;
};

// Caret geometry from the measured text: extents[i] is the x where unit i ends, from the
// start of the text (extents.size() == the text's length).
int LineCaretX(std::span<const int> extents, int pos) noexcept;
// The caret position nearest to x (ties go to the earlier one), never inside a pair.
int LinePosFromX(StringView text, std::span<const int> extents, int x) noexcept;
// The horizontal scroll (pixels of text hidden on the left) after the least movement that
// shows a caret at caretX (text coordinates) in a field `width` pixels wide.
int LineScrollToCaret(int caretX, int scroll, int width) noexcept;

} // namespace zrk
