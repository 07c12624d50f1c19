// SPDX-License-Identifier: MIT
#pragma once

#include "platform/classes/Set.h"
#include "platform/graphics/GraphicsObject.h"

namespace zrk {

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum class TFontPitch { fpDefault, fpVariable, fpFixed };

// Height < 0 is the character (em) height in pixels, > 0 the cell height; Size is in points
// at 96 pixels per inch (Height = -MulDiv(Size, 96, 72), so 8 pt is -11).
class TFont : public TGraphicsObject {
    ZRK_CLASS(TFont)
public:
    static constexpr int PixelsPerInch = 96;

    const String& Name() const noexcept { return FName; }
    void SetName(const String& v);
    int Height() const noexcept { return FHeight; }
    void SetHeight(int v);
    int Size() const noexcept;
    void SetSize(int points);
    TFontStyles Style() const noexcept { return FStyle; }
    void SetStyle(TFontStyles v);
    TColor Color() const noexcept { return FColor; }
    void SetColor(TColor v);
    Byte Charset() const noexcept { return FCharset; }
    void SetCharset(Byte v);
    TFontPitch Pitch() const noexcept { return FPitch; }
    void SetPitch(TFontPitch v);
    // Escapement in tenths of a degree, counter-clockwise.
    int Orientation() const noexcept { return FOrientation; }
    void SetOrientation(int v);

    // The LOGFONT-like record; SetHandle reads one back into the properties.
    TLogFont LogFont() const;
    HFONT Handle();
    void SetHandle(HFONT font);
    void Assign(TPersistent* source) override;

private:
    String FName = u"MS Sans Serif";
    int FHeight = -11;
    TFontStyles FStyle;
    TColor FColor = clWindowText;
    Byte FCharset = DEFAULT_CHARSET;
    TFontPitch FPitch = TFontPitch::fpDefault;
    int FOrientation = 0;
};

} // namespace zrk
