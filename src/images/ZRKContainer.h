// SPDX-License-Identifier: MIT
// The sound and string-list containers, the container component that holds one list of each
// kind, and the process-wide internal container whose bitmap and image lists forms name by
// reference: "ZRKBML30" and "ZRKIML30" in the stream property "Internal".
//
// A container keeps its items in order like the image lists, streams them as its children
// and stores them in container files.  The container component stores its four lists in
// forms as binary properties holding each list's stream form.
#pragma once

#include "foundation/ZRKBaseController.h"
#include "images/ZRKImageList.h"

#include <memory>
#include <string>

namespace zrk {

class TStringList;

class TZRKCustomContainer : public TZRKBaseController, public TZRKItemHolder {
    ZRK_CLASS(TZRKCustomContainer)
public:
    TZRKCustomContainer(TComponent* owner, const TMetaClass& listClass, TZRKListItemClassType listType);
    ~TZRKCustomContainer() override;

    TComponent* HolderComponent() override { return this; }
    void ItemsChanged() override { Change(); }
    void BeginItemsUpdate() override { BeginUpdate(); }
    void EndItemsUpdate() override { EndUpdate(true); }

    // value or a new item; its index.
    int Add(TZRKListItem* value) { return AddItem(value); }
    int Insert(int index, TZRKListItem* value) { return InsertItem(index, value); }
    void AddList(TZRKCustomContainer* value);
    void Delete(int index) { DeleteItem(index); }
    void Clear() { ClearItems(); }
    void Move(int oldIndex, int newIndex) { MoveItem(oldIndex, newIndex); }

    void Assign(TPersistent* source) override;
    void LoadFromFile(const String& fileName) { LoadItemsFromFile(fileName); }
    void SaveToFile(const String& fileName) { SaveItemsToFile(fileName); }
    void LoadFromStream(TStream& stream) { LoadItemsFromStream(stream); }
    void SaveToStream(TStream& stream) { SaveItemsToStream(stream); }

    void GetChildren(TGetChildProc& proc, TComponent* root) override;
    TComponent* GetChildOwner() override { return this; }

private:
    bool GetDefaultCompressed() const noexcept { return DefaultCompressed(); }
    void PutDefaultCompressed(bool v) noexcept { SetDefaultCompressed(v); }
    String GetFileName() const { return FileName(); }
    void PutFileName(const String& v) { SetFileName(v); }
    TZRKPathPrefix GetFilePrefix() const noexcept { return FilePrefix(); }
    void PutFilePrefix(TZRKPathPrefix v) { SetFilePrefix(v); }
    TZRKContainerSource GetSource() const noexcept { return Source(); }
    void PutSource(TZRKContainerSource v) { SetSource(v); }
};

// A sound kept as the bytes of its sound file.
class TZRKWave : public TPersistent {
    ZRK_CLASS(TZRKWave)
public:
    const std::string& Data() const noexcept { return FData; }
    void SetData(std::string data);
    bool Empty() const noexcept { return FData.empty(); }
    void LoadFromFile(const String& fileName);
    void Assign(TPersistent* source) override;
    TNotifyEvent OnChange;

private:
    std::string FData;
};

class TZRKWaveListItem : public TZRKListItem {
    ZRK_CLASS(TZRKWaveListItem)
public:
    explicit TZRKWaveListItem(TComponent* owner);
    ~TZRKWaveListItem() override;
    TZRKWave* Wave() const noexcept { return FWave.get(); }
    void SetWave(TZRKWave* v) { FWave->Assign(v); }
    bool Empty() const override { return FWave->Empty(); }
    void FreeData() override { FWave->SetData(std::string()); }
    void SaveRecord(TZRKContainerItem& rec) override;
    void LoadRecord(const TZRKContainerItem& rec) override;
    TZRKListItemClassType RecordKind() const override { return TZRKListItemClassType::icWave; }

private:
    void WaveChanged(TObject*) { Change(); }
    std::unique_ptr<TZRKWave> FWave;
};

class TZRKStringListItem : public TZRKListItem {
    ZRK_CLASS(TZRKStringListItem)
public:
    explicit TZRKStringListItem(TComponent* owner);
    ~TZRKStringListItem() override;
    TStringList* Strings() const noexcept { return FStrings.get(); }
    void SetStrings(TStringList* v);
    bool Empty() const override;
    void FreeData() override;
    void SaveRecord(TZRKContainerItem& rec) override;
    void LoadRecord(const TZRKContainerItem& rec) override;
    TZRKListItemClassType RecordKind() const override { return TZRKListItemClassType::icStringList; }

private:
    std::unique_ptr<TStringList> FStrings;
};

class TZRKWaveList : public TZRKCustomContainer {
    ZRK_CLASS(TZRKWaveList)
public:
    explicit TZRKWaveList(TComponent* owner);
    TZRKWaveListItem* Contents(int i) const noexcept {
        return static_cast<TZRKWaveListItem*>(TZRKItemHolder::Contents(i));
    }
};

class TZRKStringList : public TZRKCustomContainer {
    ZRK_CLASS(TZRKStringList)
public:
    explicit TZRKStringList(TComponent* owner);
    TZRKStringListItem* Contents(int i) const noexcept {
        return static_cast<TZRKStringListItem*>(TZRKItemHolder::Contents(i));
    }
};

class TZRKContainer : public TZRKBaseController {
    ZRK_CLASS(TZRKContainer)
public:
    explicit TZRKContainer(TComponent* owner);
    ~TZRKContainer() override;

    TZRKBitmapList* BitmapList() const noexcept { return FBitmapList.get(); }
    TZRKImageList* ImageList() const noexcept { return FImageList.get(); }
    TZRKWaveList* WaveList() const noexcept { return FWaveList.get(); }
    TZRKStringList* StringList() const noexcept { return FStringList.get(); }
    // Writing a list assigns into the owned one.
    void SetBitmapList(TZRKBitmapList* v);
    void SetImageList(TZRKImageList* v);
    void SetWaveList(TZRKWaveList* v);
    void SetStringList(TZRKStringList* v);

    void Assign(TPersistent* source) override;
    void DefineProperties(TFiler& filer) override;

private:
    void ListChanged(TObject* sender);
    std::unique_ptr<TZRKBitmapList> FBitmapList;
    std::unique_ptr<TZRKImageList> FImageList;
    std::unique_ptr<TZRKWaveList> FWaveList;
    std::unique_ptr<TZRKStringList> FStringList;
};

// The process-wide container, made when the program starts and freed when it ends.
TZRKContainer* InternalContainer();
// "ZRKBML30" for the internal bitmap list, "ZRKIML30" for the internal image list, else "".
String InternalListReference(const TCustomImageList* list);
// The internal list a reference names; nullptr for any other string.
TCustomImageList* InternalListOfReference(StringView reference);

} // namespace zrk
