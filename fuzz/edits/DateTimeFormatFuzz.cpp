// SPDX-License-Identifier: MIT
// Date and time formats: any pattern, text and key sequence.  Reading a date never
// raises, reading a time raises only the conversion error, field lookups agree with the
// field ranges, and field editing keeps the selection inside the text.
#include "FuzzInput.h"
#include "edits/ZRKDateTimeFieldEditor.h"
#include "platform/core/Exceptions.h"

#include <cstdlib>

namespace {

using namespace zrk;

void Check(bool ok) {
    if (!ok) std::abort();
}

// Probes every caret position from 0 to two past the end of the text, so positions outside the
// text are covered too.
void CheckGeometry(const TZRKFieldFormat& f, const String& text) {
    const int len = int(text.size());
    for (int c = 0; c <= len + 2; ++c) {
        const int k = f.GetPattern(c, text);
        // A positive result is a field index; the field found must contain the caret, have a type,
        // and start where CurrentStart says.
        if (k > 0) {
            const TZRKPatInfo info = f.PatInfo(k, text);
            Check(info.Start <= c && c <= info.End && info.Type != 0);
            Check(f.CurrentStart(c, text) == info.Start);
        }
        // Each edit-position lookup either leaves the caret where it was or moves it into a field.
        for (int p : {f.NearEditPos(c, text), f.NextEditPos(c, text), f.PrevEditPos(c, text)})
            Check(p == c || f.GetPattern(p, text) > 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The cap keeps each run short.
    if (size > 512) return 0; // geometry checks are quadratic in the text
    const fuzz::TFuzzInput in = fuzz::SplitInput(data, size, 4);
    TZRKDateFormat date(nullptr);
    TZRKTimeFormat time(nullptr);
    // Low two bits pick the date format; the value 3 folds to 0, so Mode 0x07 gives format 0.
    date.SetFormat(TZRKDateFormats((in.Mode & 3) % 3));
    date.SetFormatStr(in.Fields[0]);
    // Mode >> 2 is at most 63, so the year delta runs from -1 to 62; Mode 0 gives -1.
    date.SetYearDelta(int(in.Mode >> 2) % 101 - 1);
    // Bits 2–3 pick the time format, with 3 folding to 0 as for dates.
    time.SetFormat(TZRKTimeFormats(((in.Mode >> 2) & 3) % 3));
    time.SetFormatStr(in.Fields[1]);
    const String& text = in.Fields[2];

    // No try here: any exception from reading a date escapes the target and is reported.
    const TDateTime d = date.StrToDate(text);
    date.DateToStr(d);
    CheckGeometry(date, text);
    try {
        const TDateTime t = time.StrToTime(text);
        // A time that reads must be a fraction of one day.
        Check(t >= 0 && t < 1);
        time.TimeToStr(t);
    } catch (const EConvertError&) {
    }
    CheckGeometry(time, text);

    // Bits 4–7 (0..15) taken mod 3 choose the editor kind.
    TZRKDateTimeFieldEditor ed(date, time, TZRKDateTimeKind((in.Mode >> 4) % 3));
    String cur = text;
    // Positions are 1-based, so the caret starts before the first character.
    int selStart = 1, selLength = 0;
    // '>' and '<' move to the next or previous field and select it, '^' and 'v' step the field by
    // one, and any other character is typed over the selection.
    for (char16_t key : in.Fields[3]) {
        TZRKFieldEditResult r;
        switch (key) {
        case u'>':
        case u'<':
            r.Text = cur;
            r.SelStart = key == u'>' ? ed.NextEditChar(cur, selStart) : ed.PrevEditChar(cur, selStart);
            r.SelLength = ed.FieldSelLength(cur, r.SelStart);
            break;
        case u'^':
        case u'v':
            r = ed.Step(cur, selStart, key == u'^' ? 1 : -1);
            break;
        default:
            r = ed.TypeChar(cur, selStart, selLength, key);
        }
        // Stops once typing has grown the text past 4096 characters, which bounds the cost of a
        // run.
        if (r.Text.size() > 4096) break;
        cur = r.Text;
        // Clamped so the next call always gets a 1-based position, even if the editor returned 0.
        selStart = std::max(r.SelStart, 1);
        selLength = r.SelLength;
        Check(selLength >= 0 && selStart + selLength <= int(cur.size()) + 2);
        Check(time.Offset() == 0);
    }
    return 0;
}
