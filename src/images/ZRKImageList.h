// SPDX-License-Identifier: MIT
// The family's pack image lists: TZRKImageList holds strips of equally sized images,
// TZRKBitmapList single bitmaps.  Both answer the image access protocol (the strip or bitmap
// by its index, the image inside it by the second index); indexes outside the list answer
// "no image" (0, -1, white, none) and never raise.  In forms they store their items as
// children and their design position as "Left" and "Top" instead of the plain list's images.
#pragma once

#include "images/ZRKImageListItem.h"
#include "paint/ZRKImageAccess.h"
#include "platform/graphics/CustomImageList.h"

namespace zrk {

class TZRKCustomImageList : public TCustomImageList,
                            public IZRKComponent,
                            public IZRKPackImageList,
                            public TZRKItemHolder {
    ZRK_CLASS(TZRKCustomImageList)
public:
    TZRKCustomImageList(TComponent* owner, const TMetaClass& listClass, TZRKListItemClassType listType);
    ~TZRKCustomImageList() override;

    int getZRKPackage() const override { return 27; }
    TComponent* HolderComponent() override { return this; }
    void ItemsChanged() override { Change(); }
    void BeginItemsUpdate() override { BeginUpdate(); }
    void EndItemsUpdate() override { EndUpdate(); }

    // Protocol slot 14: value or a new item; its index.
    int Add(TPersistent* value) override;
    int Insert(int index, TZRKListItem* value) { return InsertItem(index, value); }
    void AddList(TZRKCustomImageList* value);
    void Delete(int index) { DeleteItem(index); }
    void Clear() { ClearItems(); }
    void Move(int oldIndex, int newIndex) { MoveItem(oldIndex, newIndex); }
    int PackCount() override { return Count(); }
    int Count() const noexcept { return TZRKItemHolder::Count(); }

    // Setting Index at or beyond the count raises "List index out of bounds (%d)".
    int Index() const noexcept { return FIndex; }
    void SetIndex(int v);
    TZRKSavePixelFormat DefaultPixelFormat() const noexcept { return FDefaultPixel; }
    void SetDefaultPixelFormat(TZRKSavePixelFormat v) { FDefaultPixel = v; }
    int Left() const noexcept { return FLeft; }
    int Top() const noexcept { return FTop; }
    void SetLeft(int v) noexcept { FLeft = v; }
    void SetTop(int v) noexcept { FTop = v; }

    void BeginUpdate() noexcept { ++FUpdateCount; }
    void EndUpdate();
    bool IsUpdating() const noexcept { return FUpdateCount > 0; }

    void Assign(TPersistent* source) override;
    void LoadFromFile(const String& fileName) { LoadItemsFromFile(fileName); }
    void SaveToFile(const String& fileName) { SaveItemsToFile(fileName); }
    void LoadFromStream(TStream& stream) { LoadItemsFromStream(stream); }
    void SaveToStream(TStream& stream) { SaveItemsToStream(stream); }

    void DefineProperties(TFiler& filer) override;
    void GetChildren(TGetChildProc& proc, TComponent* root) override;
    TComponent* GetChildOwner() override { return this; }

protected:
    void Change() override;
    void PrepareNewItem(TZRKListItem* item) override;

private:
    // The shared settings as published properties of this class.
    bool GetDefaultCompressed() const noexcept { return DefaultCompressed(); }
    void PutDefaultCompressed(bool v) noexcept { SetDefaultCompressed(v); }
    String GetFileName() const { return FileName(); }
    void PutFileName(const String& v) { SetFileName(v); }
    TZRKPathPrefix GetFilePrefix() const noexcept { return FilePrefix(); }
    void PutFilePrefix(TZRKPathPrefix v) { SetFilePrefix(v); }
    TZRKContainerSource GetSource() const noexcept { return Source(); }
    void PutSource(TZRKContainerSource v) { SetSource(v); }
    int FIndex = 0;
    TZRKSavePixelFormat FDefaultPixel = TZRKSavePixelFormat::spfDefault;
    Word FUpdateCount = 0;
    int FLeft = 0, FTop = 0;
};

class TZRKImageList : public TZRKCustomImageList {
    ZRK_CLASS(TZRKImageList)
public:
    explicit TZRKImageList(TComponent* owner);
    // The strip at i; nullptr outside the list.
    TZRKImageListItem* Contents(int i) const noexcept;
    TZRKImageListItem* ContentsByName(StringView name) const noexcept;
    // The strip at Index; nullptr when Index is outside the list.
    TZRKImageListItem* Item() const noexcept { return Contents(Index()); }

    TCanvas* BmpCanvas(int index) override;
    TRect ItemRect(int index, int item) override;
    int Dimensions(int index, int tp) override;
    int ItemCount(int index) override;
    bool IsValidItem(int index, int item) override;
    void GetBitmapItem(int index, int item, TBitmap* tb) override;
    bool Masked(int index) override;
    HPALETTE Palette(int index) override;
    TColor TransparentColor(int index, int item) override;
    TColor GetColorAtPoint(TPoint point, int index, int item) override;
    void Draw(TCanvas* canvas, int x, int y, int listIndex, int index) override;
    TRect DrawExt(TCanvas* canvas, const TRect& target, Word flags, int listIndex, int index) override;
    void ClipDraw(TCanvas* canvas, const TRect& target, Word flags, std::uint32_t pos, TColor transColor,
                  int listIndex, int index) override;
    bool IsStripList() const override { return true; }
};

// One bitmap.  An empty bitmap asked for outside design and loading is read from the list's
// Source: sdAppResource loads the bitmap resource Ident, sdFile and sdPath the file the list
// names for Ident; other sources, and any failure, leave it empty.
class TZRKBitmapListItem : public TZRKListItem {
    ZRK_CLASS(TZRKBitmapListItem)
public:
    explicit TZRKBitmapListItem(TComponent* owner);
    ~TZRKBitmapListItem() override;

    TBitmap* Bitmap();
    void SetBitmap(TBitmap* v); // assigns
    TZRKSavePixelFormat PixelFormat() const noexcept override { return FPixelFormat; }
    void SetPixelFormat(TZRKSavePixelFormat v) override { FPixelFormat = v; }
    bool Empty() const override;
    void FreeData() override;

    void SaveRecord(TZRKContainerItem& rec) override;
    void LoadRecord(const TZRKContainerItem& rec) override;
    TZRKListItemClassType RecordKind() const override { return TZRKListItemClassType::icBitmap; }

private:
    void BitmapChanged(TObject* sender);
    std::unique_ptr<TBitmap> FBitmap;
    TZRKSavePixelFormat FPixelFormat = TZRKSavePixelFormat::spfDefault;
    bool FLoading = false;
};

class TZRKBitmapList : public TZRKCustomImageList {
    ZRK_CLASS(TZRKBitmapList)
public:
    explicit TZRKBitmapList(TComponent* owner);
    TZRKBitmapListItem* Contents(int i) const noexcept;
    TZRKBitmapListItem* ContentsByName(StringView name) const noexcept;
    // The bitmap at Index; nullptr when Index is outside the list.
    TBitmap* Item() const;

    TCanvas* BmpCanvas(int index) override;
    TRect ItemRect(int index, int item) override;
    int Dimensions(int index, int tp) override;
    int ItemCount(int index) override;
    bool IsValidItem(int index, int item) override;
    void GetBitmapItem(int index, int item, TBitmap* tb) override;
    bool Masked(int index) override { return false; }
    HPALETTE Palette(int index) override;
    TColor TransparentColor(int index, int item) override;
    TColor GetColorAtPoint(TPoint point, int index, int item) override;
    void Draw(TCanvas* canvas, int x, int y, int listIndex, int index) override;
    TRect DrawExt(TCanvas* canvas, const TRect& target, Word flags, int listIndex, int index) override;
    void ClipDraw(TCanvas* canvas, const TRect& target, Word flags, std::uint32_t pos, TColor transColor,
                  int listIndex, int index) override;

private:
    TBitmap* Valid(int index) const;
};

} // namespace zrk
