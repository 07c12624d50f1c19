// SPDX-License-Identifier: MIT
#include "platform/controls/Clipboard.h"

#include "platform/controls/Backend.h"

namespace zrk {

TClipboard& TClipboard::Get() {
    static TClipboard c;
    return c;
}

String TClipboard::AsText() {
    String s;
    return Backend().GetClipboardText(s) ? s : String();
}

void TClipboard::SetAsText(const String& text) {
    FData.clear();
    Backend().SetClipboardText(text);
}

bool TClipboard::HasFormat(Word format) {
    if (format == CF_TEXT || format == CF_UNICODETEXT) return Backend().HasClipboardText();
    return FData.count(format) != 0;
}

void TClipboard::SetBuffer(Word format, std::string data) {
    if (format == CF_TEXT || format == CF_UNICODETEXT) return; // text goes through SetAsText
    FData.clear();
    Backend().SetClipboardText(String());
    Backend().MarkClipboard(false);
    FData[format] = std::move(data);
}

bool TClipboard::GetBuffer(Word format, std::string& data) const {
    auto it = FData.find(format);
    if (it == FData.end()) return false;
    data = it->second;
    return true;
}

void TClipboard::Clear() {
    FData.clear();
    Backend().SetClipboardText(String());
    Backend().MarkClipboard(false);
}

} // namespace zrk
