// SPDX-License-Identifier: MIT
// Captions with a 3D look: the settings objects TZRK3DCaption (sunken, raised, shadowed,
// outlined or extruded text, extra character spacing, the disabled look) and TZRKFxCaption
// (adds rotation and a fixed text position), and the routines that draw and measure every
// caption of the family with them.  The drawing routines change the canvas's brush, pen and
// font (a rotated caption leaves the rotated font selected) and do not restore them; the
// clip region, text alignment, character extra and path state they touch are restored.
#pragma once

#include "foundation/ZRKObject.h"
#include "paint/ZRKGraph.h"
#include "platform/classes/Set.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace zrk {

class TCanvas;
class TFont;

enum class TZRKThreeDStyle : Byte {
    tdNone,
    tdSunken,
    tdRaised,
    tdSunkenShadow,
    tdRaisedShadow,
    tdPColorSunken,
    tdPColorRaised,
    tdShadow,
    tdOutline,
    tdExtrude,
    tdExtrudeEnh
};
// The direction the extrusion runs from the text.
enum class TZRKThreeDOrientation : Byte { toBottomLeft, toBottomRight, toTopLeft, toTopRight };
enum class TZRKDisabledStyle : Byte { dsAuto, dsStandard, ds3d, dsNone };
enum class TZRKDrawTextStyle : Byte {
    dtDisabled,
    dtEnabled,
    dt3DDisabled,
    dtClip,
    dtAccelChar,
    dtAutoSize,
    dtRectText,
    dtRectGlyph,
    dtRectGlyphText,
    dtCalculate,
    dtGhostGlyph,
    dtRectClip
};
// Stored in 16 bits, bit i for value i (dtEnabled 2, dt3DDisabled 4, dtClip 8, ...).
using TZRKDrawTextStyles = TSet<TZRKDrawTextStyle>;
enum class TZRKTextArrange : Byte {
    taLeft,
    taLeftTop,
    taRight,
    taRightTop,
    taTop,
    taTopLeft,
    taBottom,
    taBottomLeft
};
using TZRKAngle = Word;       // 0..360 degrees, counter-clockwise (360 is kept as 0)
using TZRKShadowDepth = Byte; // 0..40

// Bit 31 of the text flags: output with ExtTextOut (the other bits are its options) at the
// rectangle's top-left, clipped to the rectangle, instead of DrawTextEx.
constexpr Cardinal CaptionExtTextOut = 0x80000000u;

class TZRK3DCaption : public TZRKObject {
    ZRK_CLASS(TZRK3DCaption)
public:
    explicit TZRK3DCaption(TPersistent* owner);

    TZRKDisabledStyle DisabledStyle() const noexcept { return FDisabledStyle; }
    void SetDisabledStyle(TZRKDisabledStyle v);
    // Index 0 LightDepth, 1 ShadowDepth; 0..255.
    int GetDepth(int index) const noexcept { return index == 0 ? FLightDepth : FShadowDepth; }
    void SetDepth(int index, int v);
    int LightDepth() const noexcept { return FLightDepth; }
    void SetLightDepth(int v) { SetDepth(0, v); }
    int ShadowDepth() const noexcept { return FShadowDepth; }
    void SetShadowDepth(int v) { SetDepth(1, v); }
    // Index 0 LightColor, 1 ShadowColor.
    TColor GetColor(int index) const noexcept { return index == 0 ? FLightColor : FShadowColor; }
    void SetColor(int index, TColor v);
    TColor LightColor() const noexcept { return FLightColor; }
    void SetLightColor(TColor v) { SetColor(0, v); }
    TColor ShadowColor() const noexcept { return FShadowColor; }
    void SetShadowColor(TColor v) { SetColor(1, v); }
    TZRKThreeDStyle Style() const noexcept { return FStyle; }
    void SetStyle(TZRKThreeDStyle v);
    TZRKThreeDOrientation Orientation() const noexcept { return FOrientation; }
    void SetOrientation(TZRKThreeDOrientation v);
    // Extra pixels between characters (negative draws them closer).
    int Tracing() const noexcept { return FTracing; }
    void SetTracing(int v);

    // From another 3D caption: every setting, inside one change notification.
    void Assign(TPersistent* source) override;
    // "{Sunken}" and so on.
    String GetSetStr() const override;

protected:
    TZRKDisabledStyle FDisabledStyle = TZRKDisabledStyle::dsAuto;
    Byte FLightDepth = 1;
    Byte FShadowDepth = 1;
    TColor FLightColor = clBtnHighlight;
    TColor FShadowColor = clBtnShadow;
    TZRKThreeDStyle FStyle = TZRKThreeDStyle::tdNone;
    TZRKThreeDOrientation FOrientation = TZRKThreeDOrientation::toTopLeft;
    int FTracing = 0;
};

// A 3D caption that can be turned and placed at a fixed offset in its rectangle.  It keeps
// no owner: its control hears of changes through OnChange.
class TZRKFxCaption : public TZRK3DCaption {
    ZRK_CLASS(TZRKFxCaption)
public:
    TZRKFxCaption();

    // Degrees counter-clockwise; any value is taken modulo 360 (so 360 is stored as 0, and
    // setting it still notifies when the value passed differs).
    int Angle() const noexcept { return FAngle; }
    void SetAngle(int v);
    // Offset of the text inside its rectangle, kept within 0..65535.
    int PosX() const noexcept { return FPosX; }
    void SetPosX(int v);
    int PosY() const noexcept { return FPosY; }
    void SetPosY(int v);
    // Both offsets at once, without a change notification.
    void SetPosXY(int x, int y);

    // From an effect caption also the angle and the offsets.
    void Assign(TPersistent* source) override;
    // "{ rot: 90°}" for a turned caption, else as the 3D caption.
    String GetSetStr() const override;

private:
    TZRKAngle FAngle = 0;
    Word FPosX = 0;
    Word FPosY = 0;
};

// Draws text into r with the caption's effect (plain text in the canvas's font and colour
// when caption is null).  flags are DrawTextEx formats, or ExtTextOut options with
// CaptionExtTextOut.  Styles without dtEnabled draw the disabled look; dtClip limits
// drawing to clip (r when null) within the canvas's current clip.
void DrawCaptionText(TCanvas& canvas, StringView text, TZRK3DCaption* caption, const TRect& r, Cardinal flags,
                     TZRKDrawTextStyles styles, const TRect* clip = nullptr);

// The rectangle the caption needs, measured in font (the default font when null) on a
// screen DC: r's width limits word breaks, and r grows by the effect and by 2 * margin + 2.
// A turned or traced effect caption instead keeps r as the area, turns it with the text and
// writes the PosX/PosY that centre the text in it (its owner sees the change).
void MeasureCaptionText(StringView text, TZRK3DCaption* caption, TRect& r, Cardinal flags, int margin,
                        bool showAccel, bool wordBreak, TFont* font);

// Measures the caption in area less its last column and places the result in area.
TRect AlignCaptionRect(TZRKAlignment alignment, StringView text, TZRK3DCaption* caption, TRect& out,
                       Cardinal flags, bool showAccel, bool wordBreak, TFont* font, const TRect& area);

// The height of "W" in font plus the extra height of the caption's effect.
int CaptionTextHeight(const TZRK3DCaption* caption, TFont* font);

// Whether the font is an outline (TrueType) font; raster fonts cannot be turned.  The
// canvas form is the class library's (Canvas.h).
bool IsTrueTypeFont(TFont& font);

} // namespace zrk
