// SPDX-License-Identifier: MIT
#include "platform/controls/Clipboard.h"

#include "platform/controls/Backend.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/Gdi.h"

namespace zrk {

namespace {

// Both text formats share the single backend text slot, so they are set, read and tested together.
bool IsText(Word format) {
    return format == CF_TEXT || format == CF_UNICODETEXT;
}

// Bytes of the BMP file header that precede the packed DIB in a saved bitmap stream.
constexpr size_t BmpFileHeaderSize = 14;

// The provider answers the one clipboard object, created on first use.
TClipboardAccess& Provide() {
    return TClipboard::Get();
}
// Code below the runtime reaches this clipboard as soon as the unit is in the program.
const bool kProvided = (SetClipboardProvider(&Provide), true);

} // namespace

TClipboard::TClipboard() {
    (void)kProvided;
}
TClipboard::~TClipboard() = default;

TClipboard& TClipboard::Get() {
    // Function-local static: built on the first call and kept until program exit.
    static TClipboard c;
    return c;
}

void TClipboard::Open() {
    // The outermost Open starts a new bracket, so its first put empties the clipboard again.
    if (FOpenCount++ == 0) FEmptied = false;
}

void TClipboard::Close() {
    // An unmatched Close is ignored, so the count never goes below 0.
    if (FOpenCount == 0) return;
    if (--FOpenCount == 0) FEmptied = false;
}

void TClipboard::BeginPut() {
    // Within a bracket only the first put empties; e.g. Open, SetAsText, SetBuffer(CF_DIB), Close
    // leaves text and bitmap side by side.
    if (FOpenCount > 0 && FEmptied) return;
    FData.clear();
    FBitmap.reset();
    // The backend text is blanked and marked absent, so HasFormat(CF_TEXT) answers false once
    // another format replaces it.
    Backend().SetClipboardText(String());
    Backend().MarkClipboard(false);
    if (FOpenCount > 0) FEmptied = true;
}

String TClipboard::AsText() {
    String s;
    // When the backend reports no text the answer is an empty string, whatever was written into s.
    return Backend().GetClipboardText(s) ? s : String();
}

void TClipboard::SetAsText(const String& text) {
    BeginPut();
    // BeginPut runs first because it blanks the backend text; the other order would wipe the new
    // text.
    Backend().SetClipboardText(text);
}

bool TClipboard::HasFormat(Word format) {
    if (IsText(format)) return Backend().HasClipboardText();
    if (format == CF_BITMAP || format == CF_DIB) return FBitmap != nullptr;
    // A palette is offered only for bitmaps of 8 bits per pixel or fewer.
    if (format == CF_PALETTE) return FBitmap && FBitmap->BitsPerPixel() <= 8;
    return FData.count(format) != 0;
}

void TClipboard::SetBuffer(Word format, std::string data) {
    if (IsText(format)) return; // text goes through SetAsText
    if (format == CF_BITMAP || format == CF_PALETTE)
        throw EInvalidArgument(u"Bitmaps and palettes go on the clipboard as objects");
    if (format == CF_DIB) {
        // Checked before anything is replaced, so bad data leaves the clipboard as it was.
        std::unique_ptr<TGdiBitmap> image =
            ReadPackedDib(reinterpret_cast<const Byte*>(data.data()), data.size());
        auto bitmap = std::make_unique<TBitmap>();
        // The decoded image's ownership passes to the new TBitmap; only after that does BeginPut
        // empty the old contents.
        bitmap->SetHandle(image.release());
        BeginPut();
        FBitmap = std::move(bitmap);
        return;
    }
    BeginPut();
    FData[format] = std::move(data);
}

bool TClipboard::GetBuffer(Word format, std::string& data) const {
    if (format == CF_DIB && FBitmap) {
        // The packed form is a BMP file without its file header.
        TMemoryStream s;
        FBitmap->SaveToStream(s);
        std::string_view bytes = s.Bytes();
        // A stream no longer than the file header holds no DIB and is answered as absent.
        if (bytes.size() <= BmpFileHeaderSize) return false;
        data.assign(bytes.substr(BmpFileHeaderSize));
        return true;
    }
    auto it = FData.find(format);
    if (it == FData.end()) return false;
    data = it->second;
    return true;
}

void TClipboard::SetAsHandle(Word format, HGDIOBJ handle) {
    if (format != CF_BITMAP || !handle || GetObjectType(handle) != OBJ_BITMAP)
        throw EInvalidArgument(u"Only a bitmap goes on the clipboard as a handle");
    auto bitmap = std::make_unique<TBitmap>();
    // The bitmap wrapper takes the handle before BeginPut, so the old contents are dropped only
    // once the new one is ready.
    bitmap->SetHandle(static_cast<HBITMAP>(handle));
    BeginPut();
    FBitmap = std::move(bitmap);
}

HGDIOBJ TClipboard::GetAsHandle(Word format) const {
    if (!FBitmap) return nullptr;
    if (format == CF_BITMAP) return FBitmap->Handle();
    if (format == CF_PALETTE) return FBitmap->Palette();
    return nullptr;
}

void TClipboard::Assign(TBitmap* bitmap) {
    if (!bitmap) throw EInvalidArgument(u"No bitmap to put on the clipboard");
    // The copy is made before BeginPut, so a failing Assign leaves the clipboard as it was.
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(bitmap);
    BeginPut();
    FBitmap = std::move(copy);
}

void TClipboard::AssignTo(TBitmap* bitmap) const {
    if (!bitmap) throw EInvalidArgument(u"No bitmap to copy the clipboard into");
    if (!FBitmap) throw EInvalidOperation(u"The clipboard holds no bitmap");
    bitmap->Assign(FBitmap.get());
}

// Empties even after a put inside a bracket, and marks the bracket emptied so the next put there
// joins instead of clearing again.
void TClipboard::Clear() {
    FData.clear();
    FBitmap.reset();
    Backend().SetClipboardText(String());
    Backend().MarkClipboard(false);
    if (FOpenCount > 0) FEmptied = true;
}

} // namespace zrk
