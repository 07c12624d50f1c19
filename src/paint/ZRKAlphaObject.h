// SPDX-License-Identifier: MIT
// The blend part of a bitmap effect: a fill (brush, bitmap, gradient, or an image taken from
// an image list) mixed into a picture at a constant strength.  Strength 1 leaves the picture
// unchanged, 0 replaces it by the fill.  The object follows its image list through a change
// link and copies the chosen image into its fill's list bitmap.
#pragma once

#include "foundation/ZRKObject.h"
#include "platform/graphics/Gdi.h"

#include <memory>

namespace zrk {

class TBitmap;
class TCanvas;
class TChangeLink;
class TCustomImageList;
class TZRKFillObject;

class TZRKAlphaObject : public TZRKObject {
    ZRK_CLASS(TZRKAlphaObject)
public:
    explicit TZRKAlphaObject(TPersistent* owner = nullptr);
    ~TZRKAlphaObject() override;

    // nullptr once the list is destroyed.
    TCustomImageList* ImageList() const noexcept;
    void SetImageList(TCustomImageList* v);
    // Index 0 ImageIndex, 1 ListIndex; both re-read the image even when unchanged.
    int GetIndex(int index) const noexcept { return index == 0 ? FImageIndex : FListIndex; }
    void SetIndex(int index, int v);
    int ImageIndex() const noexcept { return FImageIndex; }
    int ListIndex() const noexcept { return FListIndex; }
    void SetImageIndex(int v) { SetIndex(0, v); }
    void SetListIndex(int v) { SetIndex(1, v); }
    float Strength() const noexcept { return FStrength; }
    void SetStrength(float v);
    bool IsStrengthStored() const;
    TZRKFillObject* FillObject() const noexcept { return FFillObject.get(); }
    void SetFillObject(TZRKFillObject* v);

    bool Enabled() const noexcept;
    HPALETTE GetPalette() const;
    // Blends the fill over the whole target, which becomes 24 bits per pixel.
    void AlphaBlend(TBitmap* target);
    void ControlBlend(TBitmap* originalBack, const TRect& controlsRect, const TRect& destinationRect,
                      TCanvas* target, const TRect& src);

    void Assign(TPersistent* source) override;
    String GetSetStr() const override;
    // The process-wide internal lists are stored by name ("Internal"), not as ImageList.
    bool IsImageListStored() const;
    void DefineProperties(TFiler& filer) override;

private:
    void ImageListChange(TObject* sender);
    float FStrength = 0.6f;
    int FImageIndex = 0;
    int FListIndex = 0;
    std::unique_ptr<TZRKFillObject> FFillObject;
    std::unique_ptr<TChangeLink> FChangeLink;
};

} // namespace zrk
