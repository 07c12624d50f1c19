// SPDX-License-Identifier: MIT
// The class library's image list: equally sized images, each with an optional mask
// (1 = transparent), drawn enabled or embossed, followed through change links, and stored in
// forms as the binary "Bitmap" property.  Descendants may suppress that property.
#pragma once

#include "platform/classes/Component.h"
#include "platform/core/Event.h"
#include "platform/graphics/Gdi.h"

#include <vector>

namespace zrk {

class TBitmap;
class TCanvas;
class TChangeLink;

class TCustomImageList : public TComponent {
    ZRK_CLASS(TCustomImageList)
public:
    explicit TCustomImageList(TComponent* owner);
    ~TCustomImageList() override;

    int Width() const noexcept { return FWidth; }
    int Height() const noexcept { return FHeight; }
    // Changing the size clears the list.
    void SetWidth(int v);
    void SetHeight(int v);
    int Count() const noexcept { return int(FImages.size()); }
    TColor BkColor() const noexcept { return FBkColor; }
    void SetBkColor(TColor v);
    bool Masked() const noexcept { return FMasked; }
    void SetMasked(bool v);

    // An image wider than Width adds one image per Width columns.  mask: 1 = transparent
    // (may be null: nothing is transparent).  Returns the index of the first image added.
    int Add(TBitmap* image, TBitmap* mask);
    // Pixels of maskColor (the bottom-left pixel for clDefault) become transparent.
    int AddMasked(TBitmap* image, TColor maskColor);
    void Replace(int index, TBitmap* image, TBitmap* mask);
    void Insert(int index, TBitmap* image, TBitmap* mask);
    void Delete(int index); // -1 deletes all
    void Clear() { Delete(-1); }
    // bmp becomes Width x Height; transparent pixels come out in BkColor, or in the fixed
    // key clFuchsia when BkColor is clNone.
    void GetBitmap(int index, TBitmap* bmp);
    void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true);

    void RegisterChanges(TChangeLink* link);
    void UnRegisterChanges(TChangeLink* link);
    TNotifyEvent OnChange;

    void DefineProperties(TFiler& filer) override;
    // The stream form of the images ("IL", sizes, then BMP strips); bad data raises
    // EInvalidGraphic and leaves the list unchanged.
    void WriteImages(TStream& stream);
    void ReadImages(TStream& stream);

protected:
    virtual void Change();

private:
    struct TImage {
        std::vector<std::uint32_t> Pixels; // BGRA, Width x Height
        std::vector<Byte> Mask;            // 1 = transparent; empty when not masked
    };
    TImage Extract(TBitmap* image, TBitmap* mask, TColor maskColor, int column) const;
    void CheckIndex(int index) const;
    int FWidth = 16, FHeight = 16;
    TColor FBkColor = clNone;
    bool FMasked = true;
    std::vector<TImage> FImages;
    std::vector<TChangeLink*> FLinks;
};

} // namespace zrk
