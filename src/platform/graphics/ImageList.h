// SPDX-License-Identifier: MIT
// The concrete image list that forms hold: the class library's list with its size, colours,
// drawing style, image type, masking and allocation step published, the images stored as the
// inherited binary "Bitmap" data, and an update bracket that gathers the change notices of a
// batch of edits into one, sent when the outermost bracket closes.
#pragma once

#include "platform/graphics/CustomImageList.h"

namespace zrk {

struct TTypeInfo;

enum class TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
enum class TImageType { itImage, itMask };

const TTypeInfo& DrawingStyleType();
const TTypeInfo& ImageTypeType();

class TImageList : public TCustomImageList {
    ZRK_CLASS(TImageList)
public:
    explicit TImageList(TComponent* owner);

    TColor BlendColor() const noexcept { return FBlendColor; }
    void SetBlendColor(TColor v);
    TDrawingStyle DrawingStyle() const noexcept { return FDrawingStyle; }
    void SetDrawingStyle(TDrawingStyle v);
    TImageType ImageType() const noexcept { return FImageType; }
    void SetImageType(TImageType v);
    // How many image slots a growing list reserves at a time; kept for stored forms.
    int AllocBy() const noexcept { return FAllocBy; }
    void SetAllocBy(int v);

    void BeginUpdate() noexcept { ++FUpdateCount; }
    // Closing the outermost bracket sends one notice when anything changed inside it.
    void EndUpdate();
    bool IsUpdating() const noexcept { return FUpdateCount > 0; }

protected:
    void Change() override;

private:
    TColor FBlendColor = clNone;
    TDrawingStyle FDrawingStyle = TDrawingStyle::dsNormal;
    TImageType FImageType = TImageType::itImage;
    int FAllocBy = 4;
    int FUpdateCount = 0;
    bool FChangePending = false;
};

} // namespace zrk
