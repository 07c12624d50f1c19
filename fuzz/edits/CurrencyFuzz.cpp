// SPDX-License-Identifier: MIT
// Currency settings: any text reads without raising.  Under the locale patterns an
// amount written and read back comes back cut to the written decimals, with its sign.
#include "FuzzInput.h"
#include "edits/ZRKCurrencySettings.h"
#include "platform/core/FormatSettings.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace {

using namespace zrk;

void Check(bool ok) {
    if (!ok) std::abort();
}

struct TSetup {
    const char16_t* symbol;
    char16_t fraction, group;
};
const std::array<TSetup, 5> kSetups = {{{u"$", u'.', u','},
                                        {u"\u20AC", u',', u'.'},
                                        {u"kr.", u',', u' '},
                                        {u"CHF", u'.', u'\''},
                                        {u"", u'.', u','}}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const TSetup& setup = kSetups[data[0] % kSetups.size()];
    TFormatSettings& fs = FormatSettings();
    fs.CurrencyString = setup.symbol;
    fs.DecimalSeparator = setup.fraction;
    fs.MonetaryThousandSeparator = setup.group;
    fs.NegCurrFormat = data[1] % 16;
    fs.CurrencyFormat = (data[1] >> 4) % 4;
    fs.CurrencyDecimals = data[2] % 7;
    fs.MonetaryGrouping = data[2] & 0x80 ? u"0;0" : u"3;0";
    TZRKCurrencySettings c(nullptr);

    const fuzz::TFuzzInput in = fuzz::SplitInput(data + 2, size - 2, 3);
    // Any text reads.
    Int64 read = 0;
    const bool ok = c.TryToCur(in.Fields[0], read);
    Check(ok || read == 0);
    Check(c.toCur(in.Fields[0]) == read);
    c.IsNegative(in.Fields[0]);

    // Amounts round trip under the locale patterns.
    Int64 values[2] = {read, 0};
    if (size >= 11) std::memcpy(&values[1], data + 3, sizeof(Int64));
    Int64 unit = 1;
    for (int i = c.Digits(); i < 4; ++i) unit *= 10;
    for (Int64 v : values) {
        const String text = c.toStr(v);
        const Int64 cut = v - v % unit;
        Check(c.toCur(text) == cut);
        Check(c.IsNegative(text) == (v < 0));
        if (cut != 0 || v == 0) Check(c.toStr(cut) == text); // a cut to zero loses the sign
    }

    // Patterns of any text: reading and writing still never fail hard.
    c.SetSystemDefaults(TZRKCurrencyMode::cmUser);
    c.SetNegativeFormatStr(in.Fields[1]);
    c.SetPositiveFormatStr(in.Fields[2]);
    c.SetSymbol(in.Fields[2].substr(0, 3));
    c.toCur(c.toStr(read, true));
    c.toCur(in.Fields[0]);
    c.firstDigitPos(read);
    ResetFormatSettings();
    return 0;
}
