// SPDX-License-Identifier: MIT
// The chain of effects a control applies to its background picture: vertical and
// horizontal mirror, grey scale, inversion, brightness, then a blend with a fill.  With
// Buffered the result is kept and drawn again until a setting changes or the control calls
// DestroyBuffer (when it is sized or moved).
#pragma once

#include "foundation/ZRKObject.h"
#include "paint/ZRKBmp.h"

#include <memory>

namespace zrk {

class TBitmap;
class TZRKAlphaObject;

class TZRKBitmapEffectObject : public TZRKObject {
    ZRK_CLASS(TZRKBitmapEffectObject)
public:
    explicit TZRKBitmapEffectObject(TPersistent* owner = nullptr);
    ~TZRKBitmapEffectObject() override;

    TZRKAlphaObject* AlphaBlend() const noexcept { return FAlphaObject.get(); }
    void SetAlphaBlend(TZRKAlphaObject* v);
    // Index 0 FlipVertical, 1 FlipHorizontal, 2 GrayScale, 3 Invert, 4 Buffered.
    bool GetFlag(int index) const noexcept;
    void SetFlag(int index, bool v);
    bool FlipVertical() const noexcept { return FFlipVert; }
    bool FlipHorizontal() const noexcept { return FFlipHoriz; }
    bool GrayScale() const noexcept { return FGrayScale; }
    bool Invert() const noexcept { return FInvert; }
    bool Buffered() const noexcept { return FBuffered; }
    void SetFlipVertical(bool v) { SetFlag(0, v); }
    void SetFlipHorizontal(bool v) { SetFlag(1, v); }
    void SetGrayScale(bool v) { SetFlag(2, v); }
    void SetInvert(bool v) { SetFlag(3, v); }
    void SetBuffered(bool v) { SetFlag(4, v); }
    int Brightness() const noexcept { return FBrightness; }
    // Kept within -255..255.
    void SetBrightness(int v);

    TBitmap* BufferBitmap() const noexcept { return FBitmap.get(); }
    bool BufferValid() const noexcept { return FBufferValid; }
    void DestroyBuffer() noexcept { FBufferValid = false; }

    bool Enabled() const noexcept;
    // Processes the whole target in place.
    void Draw(TBitmap* target);
    // sourceRect of source into target at (0, 0), mirrored there, the colour steps and the
    // blend on targetRect, which must lie within (0, 0, w + 2, h + 2).
    void DrawCutRect2(TBitmap* source, const TRect& sourceRect, TBitmap* target, const TRect& targetRect);
    void DrawCopy(TBitmap* source, TBitmap* target);
    void DrawCopyFromRect(TBitmap* source, const TRect& sourceRect, TBitmap* target);
    void DrawCopyRect(TBitmap* source, const TRect& sourceRect, TBitmap* target, TPoint targetPt);
    void DrawCutRect(TBitmap* source, const TRect& sourceRect, TBitmap* target, const TRect& targetRect);

    void Change() override;
    void Assign(TPersistent* source) override;
    String GetSetStr() const override;

private:
    bool DrawBuffer(TBitmap* target);
    void FillBuffer(TBitmap* target);
    std::unique_ptr<TZRKAlphaObject> FAlphaObject;
    bool FBufferValid = false;
    bool FInvert = false;
    bool FBuffered = false;
    bool FGrayScale = false;
    bool FFlipVert = false;
    bool FFlipHoriz = false;
    std::unique_ptr<TBitmap> FBitmap;
    TZRKBrightness FBrightness = 0;
};

} // namespace zrk
