// SPDX-License-Identifier: MIT
// The clipboard (format numbers in ClipboardFormats.h).  Text (CF_TEXT and CF_UNICODETEXT, both one UTF-8
// target on the desktop) goes through the backend; every other format stays inside the process: a bitmap
// (with its palette, and as a packed DIB on request), named formats from RegisterClipboardFormat and any
// other numbered buffer.  Putting data on the clipboard replaces what was there, as on the desktop; inside an
// Open/Close bracket the formats put together stay together.
#pragma once

#include "platform/controls/ControlsFwd.h"
#include "platform/core/Types.h"
#include "platform/graphics/ClipboardFormats.h"
#include "platform/graphics/GraphicsFwd.h"

#include <map>
#include <memory>
#include <string>

namespace zrk {

class TClipboard : public TClipboardAccess {
public:
    static TClipboard& Get();
    ~TClipboard() override;

    // Brackets that nest: the first put inside empties the clipboard, the rest join it.
    void Open();
    void Close();

    String AsText();
    void SetAsText(const String& text);
    bool HasFormat(Word format) override;
    // Any format but the text ones, which go through SetAsText.  CF_DIB takes a packed image
    // (checked; bad data raises EInvalidGraphic) and makes the bitmap formats available;
    // CF_BITMAP and CF_PALETTE are objects, put with SetAsHandle or Assign.
    void SetBuffer(Word format, std::string data) override;
    bool GetBuffer(Word format, std::string& data) const override;

    // CF_BITMAP takes an HBITMAP, whose ownership passes to the clipboard.  GetAsHandle
    // answers the clipboard's own CF_BITMAP or CF_PALETTE object (nullptr when absent),
    // valid until the contents change: copy it to keep it.
    void SetAsHandle(Word format, HGDIOBJ handle);
    HGDIOBJ GetAsHandle(Word format) const;
    // The clipboard takes a copy of the bitmap; AssignTo copies it back and raises
    // EInvalidOperation when the clipboard holds none.
    void Assign(TBitmap* bitmap);
    void AssignTo(TBitmap* bitmap) const;

    void Clear();

private:
    TClipboard();
    // Empties once per bracket (or on every put outside one).
    void BeginPut();

    std::map<Word, std::string> FData;
    std::unique_ptr<TBitmap> FBitmap;
    int FOpenCount = 0;
    bool FEmptied = false;
};

inline TClipboard& Clipboard() {
    return TClipboard::Get();
}

} // namespace zrk
