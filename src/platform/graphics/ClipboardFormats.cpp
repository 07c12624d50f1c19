// SPDX-License-Identifier: MIT
#include "platform/graphics/ClipboardFormats.h"

#include "platform/core/Unicode.h"

#include <vector>

namespace zrk {

namespace {

// Named format i, counted from 0 in order of first registration, gets number 0xC000 + i, so at
// most 0x4000 names fit below 0x10000.
constexpr Word FirstNamedFormat = 0xC000;

// A function-local static exists on first use, whatever the order of static initialisation;
// entries are never removed, so every number handed out stays valid.
std::vector<String>& FormatNames() {
    static std::vector<String> names;
    return names;
}

// Null until SetClipboardProvider runs; ClipboardAccess calls it on every request.
TClipboardAccess& (*gProvider)() = nullptr;

} // namespace

Word RegisterClipboardFormat(const String& name) {
    if (name.empty()) return 0;
    auto& names = FormatNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (SameText(names[i], name)) return Word(FirstNamedFormat + i);
    if (names.size() >= size_t(0x10000 - FirstNamedFormat)) return 0;
    names.push_back(name);
    return Word(FirstNamedFormat + names.size() - 1);
}

bool GetClipboardFormatName(Word format, String& name) {
    auto& names = FormatNames();
    if (format < FirstNamedFormat || size_t(format - FirstNamedFormat) >= names.size()) return false;
    name = names[format - FirstNamedFormat];
    return true;
}

TClipboardAccess* ClipboardAccess() noexcept {
    return gProvider ? &gProvider() : nullptr;
}

void SetClipboardProvider(TClipboardAccess& (*provider)()) noexcept {
    gProvider = provider;
}

} // namespace zrk
