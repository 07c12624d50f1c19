// SPDX-License-Identifier: MIT
#include "platform/text/FontMapping.h"

#include "platform/core/Unicode.h"
#include "platform/text/TextTypes.h"

namespace zrk {

namespace {

// Pairs a requested face name with the mapping that FindFaceMapping returns for it.
struct TNamedMapping {
    const char16_t* Name;
    TFaceMapping Mapping;
};

// Requested name -> family.  See FontMapping.h for the reasoning.
const TNamedMapping Table[] = {
    {u"MS Sans Serif", {"MS Sans Serif", "Liberation Sans", true, false, FF_SWISS, false}},
    {u"MS Shell Dlg", {"MS Sans Serif", "Liberation Sans", true, false, FF_SWISS, false}},
    {u"Helv", {"MS Sans Serif", "Liberation Sans", true, false, FF_SWISS, false}},
    {u"Small Fonts", {"Small Fonts", "Liberation Sans", true, false, FF_SWISS, false}},
    {u"System", {"System", "Liberation Sans", true, false, FF_SWISS, false}},
    {u"Courier", {"Courier", "Liberation Mono", true, false, FF_MODERN, true}},
    {u"Fixedsys", {"Fixedsys", "Liberation Mono", true, false, FF_MODERN, true}},
    {u"Terminal", {"Fixedsys", "Liberation Mono", true, false, FF_MODERN, true}},
    {u"MS Serif", {"Liberation Serif", "DejaVu Serif", false, false, FF_ROMAN, false}},
    {u"Tahoma", {"Tahoma", "Liberation Sans", false, true, FF_SWISS, false}},
    {u"MS Shell Dlg 2", {"Tahoma", "Liberation Sans", false, true, FF_SWISS, false}},
    {u"Arial", {"Liberation Sans", "DejaVu Sans", false, true, FF_SWISS, false}},
    {u"Helvetica", {"Liberation Sans", "DejaVu Sans", false, true, FF_SWISS, false}},
    {u"Microsoft Sans Serif", {"Liberation Sans", "DejaVu Sans", false, true, FF_SWISS, false}},
    {u"Segoe UI", {"DejaVu Sans", "Liberation Sans", false, true, FF_SWISS, false}},
    {u"Verdana", {"DejaVu Sans", "Liberation Sans", false, true, FF_SWISS, false}},
    {u"Times New Roman", {"Liberation Serif", "DejaVu Serif", false, true, FF_ROMAN, false}},
    {u"Times", {"Liberation Serif", "DejaVu Serif", false, true, FF_ROMAN, false}},
    {u"Courier New", {"Liberation Mono", "DejaVu Sans Mono", false, true, FF_MODERN, true}},
    {u"Lucida Console", {"Liberation Mono", "DejaVu Sans Mono", false, true, FF_MODERN, true}},
    {u"Consolas", {"Liberation Mono", "DejaVu Sans Mono", false, true, FF_MODERN, true}},
    {u"Marlett", {"Marlett", "DejaVu Sans", false, true, FF_DECORATIVE, false}},
    {u"Symbol", {"Symbol", "DejaVu Sans", false, true, FF_DECORATIVE, false}},
    {u"Wingdings", {"Wingdings", "DejaVu Sans", false, true, FF_DECORATIVE, false}},
    {u"Webdings", {"Webdings", "DejaVu Sans", false, true, FF_DECORATIVE, false}},
};

// Returned by DefaultFaceMapping, for use when no table entry matches the requested name.
const TFaceMapping DefaultMapping = {"Liberation Sans", "DejaVu Sans", false, true, FF_SWISS, false};

} // namespace

// Linear scan with case-insensitive comparison, first match wins; e.g. "arial" finds the "Arial"
// entry. Unlisted names give nullptr, so the caller decides whether to use DefaultFaceMapping.
const TFaceMapping* FindFaceMapping(StringView faceName) {
    for (const TNamedMapping& m : Table)
        if (SameText(faceName, m.Name)) return &m.Mapping;
    return nullptr;
}

const TFaceMapping& DefaultFaceMapping() {
    // Returns a reference to a namespace-level constant, so it stays valid for the program's
    // lifetime.
    return DefaultMapping;
}

const std::vector<const char*>& FallbackFamilies() {
    // Built once on the first call; later calls return the same vector, so callers may keep the
    // reference.
    static const std::vector<const char*> families = {"DejaVu Sans", "Droid Sans Fallback"};
    return families;
}

} // namespace zrk
