// SPDX-License-Identifier: MIT
// Mask edit parsing and typing: any mask, text, base and key sequence.  The blank text and
// every overlay have the mask's length, numbers written in a base read back, and a mask
// edit's text keeps fitting its mask whatever is typed, pasted or deleted; a number edit
// never throws from its value views.
#include "FuzzInput.h"
#include "edits/ZRKMaskEngine.h"

#include <cstdlib>
#include <memory>

namespace {

using namespace zrk;

void Check(bool ok) {
    if (!ok) std::abort();
}

// Passes the edit core's callbacks to the mask engine; typing, deleting and caret moves all reach
// the engine through it.
struct Host : IZRKEditCoreHost {
    TZRKMaskEngine* engine = nullptr;
    bool insert = true;
    bool InsertMode() const override { return insert; }
    bool CanEdit(StringView s) override { return engine->CanEdit(s); }
    void DeletionText(String& s) override { engine->DeletionText(s); }
    void BeforeDeleteText(int pos, StringView s) override { engine->BeforeDeleteText(pos, s); }
    void FilterInsertText(int pos, String& s) override { engine->FilterInsertText(pos, s); }
    void TextChangedAt(int) override { engine->TextChanged(); }
    void CursorPosChanged() override { engine->CaretMoved(); }
};

// The blank text and both overlays must be exactly one character per mask position.
void CheckPattern(const TZRKMaskPattern& p, const String& s) {
    const String blank = p.BlankText();
    Check(int(blank.size()) == p.Count());
    Check(p.Fits(blank));
    const String laid = p.FormatTextByMask(s, 0);
    Check(laid.size() == blank.size());
    Check(p.FormatTextByMask(s, u'x').size() == blank.size());
    Check(p.UnMaskedText(blank).empty());
    // The first unfilled required position may be Count itself.
    const int req = p.FirstUnfilledRequired(s);
    Check(req >= 0 && req <= p.Count());
    // From any 1-based position up to one past the end, the next and previous edit characters
    // either stay put or land on a non-literal position.
    for (int c = 1; c <= p.Count() + 1; ++c) {
        const int n = p.NextEditChar(c), b = p.PrevEditChar(c);
        Check(n == c || !p.IsLiteral(n));
        Check(b == c || !p.IsLiteral(b));
    }
}

void CheckNumbers(const String& s, int base) {
    Int64 v = 0;
    // Only a string that parses in the base is checked; writing the value and reading it back must
    // give the same number.
    if (TryBaseToInt(s, base, v)) {
        Int64 back = 0;
        Check(TryBaseToInt(IntToBase(v, base), base, back) && back == v);
    }
    double d = 0;
    TryBaseToFloat(s, base, u'.', d);
    // d == d rejects NaN, and the bound keeps values small. The text written with three digits
    // only has to read again; its value is not compared.
    if (d == d && d > -1e15 && d < 1e15) {
        const String t = FloatToBase(d, base, 3, u'.');
        double again = 0;
        Check(TryBaseToFloat(t, base, u'.', again));
    }
    // Called only to make sure it does not crash.
    GroupThousands(s, u'.', u',');
}

// Characters 0–7 are the keys in kKeys; 8–11 set a selection; 12 followed by three characters
// pastes them; anything else is typed.
void Drive(TZRKMaskEngine& engine, TZRKEditCore& core, const String& keys) {
    static const TZRKMaskKey kKeys[] = {TZRKMaskKey::mkUp,    TZRKMaskKey::mkDown,  TZRKMaskKey::mkLeft,
                                        TZRKMaskKey::mkRight, TZRKMaskKey::mkHome,  TZRKMaskKey::mkEnd,
                                        TZRKMaskKey::mkBack,  TZRKMaskKey::mkDelete};
    for (size_t i = 0; i < keys.size(); ++i) {
        const char16_t k = keys[i];
        if (k < 8) {
            // When the engine does not handle a key, the core's default is done by hand. Left and
            // Right move the caret by one. Back and Delete with no selection select one character,
            // before the caret for Back and at it for Delete, and then clear the selection.
            if (!engine.KeyDown(kKeys[k])) {
                if (kKeys[k] == TZRKMaskKey::mkLeft) core.SetCurrentChar(core.CurrentChar() - 1);
                if (kKeys[k] == TZRKMaskKey::mkRight) core.SetCurrentChar(core.CurrentChar() + 1);
                if (kKeys[k] == TZRKMaskKey::mkBack || kKeys[k] == TZRKMaskKey::mkDelete) {
                    if (core.SelLength() == 0 && core.Length() > 0) {
                        // The bool counts as 1 for Back, so a caret at 4 selects from 3, clamped
                        // to 1.
                        core.SetSelStart(std::max(1, core.CurrentChar() - (kKeys[k] == TZRKMaskKey::mkBack)));
                        core.SetSelLength(1);
                    }
                    core.ClearSelection();
                }
            }
        } else if (k < 12) {
            // Character 10 gives SelStart 3 and SelLength 2.
            core.SetSelStart(int(k) - 8 + 1);
            core.SetSelLength(int(k) - 8);
        } else if (k == 12 && i + 3 < keys.size()) {
            engine.Paste(StringView(keys).substr(i + 1, 3));
            i += 3;
        } else {
            engine.KeyPress(k);
        }
        // After every key the caret must stay within 1..Length+1.
        Check(core.CurrentChar() >= 1 && core.CurrentChar() <= core.Length() + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::TFuzzInput in = fuzz::SplitInput(data, size, 3);
    // Base runs from 2 to 36; Mode 40 gives 2 + 5 = 7.
    const int base = 2 + in.Mode % 35;
    TZRKMaskPattern p(in.Fields[0]);
    CheckPattern(p, in.Fields[1]);
    CheckNumbers(in.Fields[1], base);

    Host host;
    TZRKEditCore core(&host);
    TZRKMaskEngine engine(core);
    host.engine = &engine;
    // Bits 3–7 taken mod 11. Bit 7 also turns on the suffix, so Mode 0x80 gives type 5 with a
    // suffix.
    const auto type = TZRKMaskType((in.Mode >> 3) % 11);
    try {
        if (type == TZRKMaskType::meMask) {
            engine.SetMask(in.Fields[0]);
        } else {
            engine.SetMaskType(type);
            if (type != TZRKMaskType::meCurrency) engine.SetNumberBase(base);
            if (in.Mode & 0x80) engine.SetSuffix(u" u");
        }
        Drive(engine, core, in.Fields[2]);
        // Only a plain mask has a pattern its text must fit.
        if (type == TZRKMaskType::meMask) Check(engine.Pattern().Fits(core.Text()));
        switch (type) {
        case TZRKMaskType::meInteger:
            engine.AsInt64();
            break;
        case TZRKMaskType::meWord:
            engine.AsCardinal();
            break;
        case TZRKMaskType::meDate:
        case TZRKMaskType::meTime:
        case TZRKMaskType::meDateTime:
            engine.AsDateTime();
            break;
        case TZRKMaskType::meNone:
            break;
        case TZRKMaskType::meMask:
            engine.UnMaskedText();
            break;
        default:
            engine.AsFloat();
            break;
        }
        engine.FocusLeave();
    } catch (const EZRKWrongDataType&) {
        std::abort(); // every view above fits its type
    }
    return 0;
}
