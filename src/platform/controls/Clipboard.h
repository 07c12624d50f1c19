// SPDX-License-Identifier: MIT
// The clipboard.  Text (CF_TEXT and CF_UNICODETEXT, both one UTF-8 target on the desktop)
// goes through the backend; every other format stays inside the process.  Putting data on
// the clipboard replaces what was there, as on the desktop.
#pragma once

#include "platform/core/Types.h"

#include <map>
#include <string>

namespace zrk {

enum : Word { CF_TEXT = 1, CF_BITMAP = 2, CF_DIB = 8, CF_PALETTE = 9, CF_UNICODETEXT = 13 };

class TClipboard {
public:
    static TClipboard& Get();
    String AsText();
    void SetAsText(const String& text);
    bool HasFormat(Word format);
    void SetBuffer(Word format, std::string data); // in-process formats
    bool GetBuffer(Word format, std::string& data) const;
    void Clear();
    // Kept for code written against the open/close bracket; nothing to do here.
    void Open() {}
    void Close() {}

private:
    std::map<Word, std::string> FData;
};

inline TClipboard& Clipboard() {
    return TClipboard::Get();
}

} // namespace zrk
