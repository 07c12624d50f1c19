// SPDX-License-Identifier: MIT
// The clipboard as the layers below the window runtime see it: the format numbers, named
// formats, and an abstract access to the buffers.  Codecs put and take their data through
// it without linking the window system; the runtime's clipboard registers itself as the
// access when its unit is part of the program.
#pragma once

#include "platform/core/Types.h"

#include <string>

namespace zrk {

enum : Word { CF_TEXT = 1, CF_BITMAP = 2, CF_DIB = 8, CF_PALETTE = 9, CF_UNICODETEXT = 13 };

// Named formats get numbers from 0xC000 on; the same name (ignoring case) gets the same
// number.  0 for an empty name or when the range is used up.
Word RegisterClipboardFormat(const String& name);
// The name of a registered format; false for other numbers.
bool GetClipboardFormatName(Word format, String& name);

class TClipboardAccess {
public:
    virtual ~TClipboardAccess() = default;
    virtual bool HasFormat(Word format) = 0;
    // Bad data for a checked format (CF_DIB) raises and leaves the clipboard as it was.
    virtual void SetBuffer(Word format, std::string data) = 0;
    virtual bool GetBuffer(Word format, std::string& data) const = 0;
};

// The clipboard the program has, or null when no clipboard is linked in.
TClipboardAccess* ClipboardAccess() noexcept;
// Called by the clipboard's unit at start-up; the function answers the one clipboard.
void SetClipboardProvider(TClipboardAccess& (*provider)()) noexcept;

} // namespace zrk
