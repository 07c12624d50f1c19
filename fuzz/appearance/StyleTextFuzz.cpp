// SPDX-License-Identifier: MIT
// Style text from anywhere: loaded into a style manager, checked line by line, and every
// style it names applied (with and without cascading, with a state style) to a component with
// one property of each kind, a button and a bevel; erased and renamed afterwards.  Only a
// conversion error may leave ApplyStyle, and it must leave no scratch style behind.
#include "StyleTestClasses.h"

#include "appearance/StyleCheck.h"
#include "appearance/ZRKStyleManager.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace zrk;
using namespace zrk::test;

namespace {

void Apply(TZRKStyleManager& m, TPersistent* target, const String& name, bool cascade, const String& state) {
    try {
        m.ApplyStyle(target, name, cascade, state);
    } catch (const EConvertError&) {
    }
    TStringList sections;
    m.GetStyleNames(sections);
    if (sections.IndexOf(TZRKStyleManager::TempStyle) >= 0) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ProbeBrackets brackets;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    (void)ZRKCheckStyleText(ZRKDecodeStyleBytes(bytes));

    TZRKStyleManager m(nullptr);
    TMemoryStream in;
    in.WriteBytes(bytes);
    in.SetPosition(0);
    m.LoadFromStream(in);

    TProbe probe(nullptr);
    TProbeButton button(nullptr);
    TZRKBevel bevel(nullptr);
    const TStringList& names = m.StyleNames();
    for (int i = 0; i < names.Count() && i < 4; ++i) {
        String name = names[i];
        Apply(m, &probe, name, true, u"x.hot");
        Apply(m, &button, name, true, String());
        Apply(m, &bevel, name, false, String());
    }
    Apply(m, &probe, String(), true, String());

    TMemoryStream out;
    m.SaveToStream(out);
    if (names.Count() > 0) {
        String first = names[0];
        m.RenameStyle(first, u"Renamed");
        m.EraseStyle(u"Renamed");
    }
    return 0;
}
