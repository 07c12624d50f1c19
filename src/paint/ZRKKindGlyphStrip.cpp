// SPDX-License-Identifier: MIT
// The pictures of the kind glyph strip, drawn here as character art and stored as a
// 16-colour bitmap resource the first time anyone asks for it.  The background (olive) is
// the colour of every cell's bottom-left pixel, so it serves as the transparent colour.
#include "paint/ZRKGlyphUtils.h"

#include "platform/core/Stream.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/GdiObjects.h"

#include <mutex>
#include <string>

namespace zrk {

namespace {

// clang-format off
const char* const kCells[KindGlyphCount][KindGlyphHeight] = {
    { // ellipsis
        ".............", ".............", ".............", ".............", ".............",
        ".............", ".............", ".............", ".kk...kk...kk", ".kk...kk...kk",
        ".............", ".............", ".............", "............."},
    { // file
        ".............", "..kkkkkk.....", "..kwwwwkk....", "..kwwwwkwk...", "..kwwwwkkkk..",
        "..kwwwwwwwk..", "..kwwwwwwwk..", "..kwwwwwwwk..", "..kwwwwwwwk..", "..kwwwwwwwk..",
        "..kwwwwwwwk..", "..kwwwwwwwk..", "..kkkkkkkkk..", "............."},
    { // folder
        ".............", ".............", ".kkkk........", ".kyyyk.......", ".kyyyykkkkkk.",
        ".kyyyyyyyyyk.", ".kyyyyyyyyyk.", ".kyyyyyyyyyk.", ".kyyyyyyyyyk.", ".kyyyyyyyyyk.",
        ".kyyyyyyyyyk.", ".kkkkkkkkkkk.", ".............", "............."},
    { // calculator
        ".............", "..kkkkkkkkk..", "..kgggggggk..", "..kgwwwwwgk..", "..kgwwwwwgk..",
        "..kgggggggk..", "..kgkgkgkgk..", "..kgggggggk..", "..kgkgkgkgk..", "..kgggggggk..",
        "..kgkgkgkgk..", "..kgggggggk..", "..kkkkkkkkk..", "............."},
    { // calendar page
        ".............", ".kkkkkkkkkkk.", ".krrrrrrrrrk.", ".krrrrrrrrrk.", ".kkkkkkkkkkk.",
        ".kwwwwwwwwwk.", ".kwkwkwkwkwk.", ".kwwwwwwwwwk.", ".kwkwkwkwkwk.", ".kwwwwwwwwwk.",
        ".kwkwkwkwkwk.", ".kwwwwwwwwwk.", ".kkkkkkkkkkk.", "............."},
    { // magnifier
        ".............", "...kkkk......", "..kwwwwk.....", ".kwwwwwwk....", ".kwwwwwwk....",
        ".kwwwwwwk....", ".kwwwwwwk....", "..kwwwwk.....", "...kkkkkk....", "........kk...",
        ".........kk..", "..........kk.", "...........k.", "............."},
    { // paint palette
        ".............", "....kkkkk....", "..kksssssskk.", ".kssrrssbbssk", ".kssrrssbbssk",
        "ksssssssssssk", "kslls..ssssk.", "kslls..syysk.", "ksssssssyysk.", ".kssssssssk..",
        "..kkssssk....", "....kkkk.....", ".............", "............."},
    { // letter A
        ".............", "......k......", ".....kkk.....", ".....kkk.....", "....kk.kk....",
        "....kk.kk....", "...kk...kk...", "...kk...kk...", "..kkkkkkkkk..", "..kk.....kk..",
        ".kk.......kk.", ".kk.......kk.", "kkkk.....kkkk", "............."},
};
// clang-format on

TColorRef ColorOfChar(char c) {
    // Maps each art character to its colour. '.' and any character not listed here fall to the
    // default background colour. Every cell's last row is all '.', so the bottom-left pixel that
    // readers take as the transparent colour is always background.
    switch (c) {
    case 'k':
        return RGB(0, 0, 0);
    case 'w':
        return RGB(255, 255, 255);
    case 'g':
        return RGB(128, 128, 128);
    case 's':
        return RGB(192, 192, 192);
    case 'r':
        return RGB(255, 0, 0);
    case 'y':
        return RGB(255, 255, 0);
    case 'b':
        return RGB(0, 0, 255);
    case 'l':
        return RGB(0, 255, 0);
    default:
        return RGB(128, 128, 0); // background
    }
}

} // namespace

// Builds and registers the strip at most once per process, because call_once makes any later call
// return without work. `bytes` is static so the buffer handed to RegisterResource stays alive for
// the rest of the process.
void RegisterKindGlyphStrip() {
    static std::once_flag once;
    static std::string bytes;
    std::call_once(once, [] {
        TGdiBitmap strip;
        // The cells sit side by side: cell k starts at column k * KindGlyphWidth, so the folder's
        // pixel x = 3 lands at 2 * KindGlyphWidth + 3. The 4 gives 16 colours. Each row string
        // must hold at least KindGlyphWidth characters, since x runs that far without a check.
        strip.Allocate(KindGlyphWidth * KindGlyphCount, KindGlyphHeight, 4, false);
        // Comes before the pixel loop so the 4-bit image has its colour table when SetColor fills
        // it.
        strip.SetDefaultColors();
        for (int k = 0; k < KindGlyphCount; ++k)
            for (int y = 0; y < KindGlyphHeight; ++y)
                for (int x = 0; x < KindGlyphWidth; ++x)
                    strip.SetColor(k * KindGlyphWidth + x, y, BgraFromRef(ColorOfChar(kCells[k][y][x])));
        // Encodes the strip as BMP file bytes in memory, then copies them into the static string.
        TMemoryStream out;
        WriteBmp(strip, out);
        bytes.assign(static_cast<const char*>(out.Memory()), size_t(out.Size()));
        // Consumers find the strip under this name.
        RegisterResource(TResourceType::Bitmap, u"ZRKBMPGLYPH", bytes.data(), bytes.size());
    });
}

namespace {
// Runs the registration during this unit's static initialisation, so the resource exists before
// main. The statics inside RegisterKindGlyphStrip are function-local, so a call from another
// unit's initialiser also works.
const bool kRegistered = [] {
    RegisterKindGlyphStrip();
    return true;
}();
} // namespace

} // namespace zrk
