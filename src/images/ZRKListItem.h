// SPDX-License-Identifier: MIT
// The items of the family's lists and containers, and what the lists share.
//
// An item is a component owned by its list.  In forms it is streamed as the list's child,
// its data travelling in the binary property "Data" as a one-record stream form of the
// container format; reading it from a form adds it to the list that is its parent.  A list
// (TZRKItemHolder) keeps its items in order, creates new ones of its item class, and loads
// and saves them through TZRKContainerFile; a load that fails leaves the list unchanged.
#pragma once

#include "foundation/ZRKCustomComponent.h"
#include "images/ZRKContainerFile.h"
#include "services/ZRKApplication.h" // TZRKPathPrefix (the enumeration only: nothing is linked)

#include <vector>

namespace zrk {

class TZRKItemHolder;

enum class TZRKContainerSource : Byte { sdComponent, sdFile, sdAppResource, sdLibResource, sdPath };

const TTypeInfo& ZRKContainerSourceType();
const TTypeInfo& ZRKPathPrefixType();
const TTypeInfo& ZRKSavePixelFormatType();

class TZRKListItem : public TZRKCustomComponent {
    ZRK_CLASS(TZRKListItem)
public:
    explicit TZRKListItem(TComponent* owner);
    ~TZRKListItem() override; // leaves its list first

    const String& Description() const noexcept { return FDescription; }
    void SetDescription(const String& v);
    Word Ident() const noexcept { return FIdent; }
    void SetIdent(Word v);
    bool Compressed() const noexcept { return FCompressed; }
    void SetCompressed(bool v);
    virtual TZRKSavePixelFormat PixelFormat() const noexcept { return TZRKSavePixelFormat::spfDefault; }
    virtual void SetPixelFormat(TZRKSavePixelFormat) {}
    virtual bool Empty() const { return false; }
    // Its position in the list that holds it; -1 outside a list.
    int ListIndex() const;
    TZRKItemHolder* Holder() const noexcept { return FHolder; }

    // One record in the stream form of the container format (its count is 1).
    void LoadFromStream(TStream& stream);
    void SaveToStream(TStream& stream);
    virtual void FreeData() {}

    // The record of the container format; LoadRecord checks the payload before it keeps any.
    virtual void SaveRecord(TZRKContainerItem& rec);
    virtual void LoadRecord(const TZRKContainerItem& rec);
    // The list type whose records this item writes.
    virtual TZRKListItemClassType RecordKind() const { return TZRKListItemClassType::icGeneric; }

    // From an item of the same class: its record.
    void Assign(TPersistent* source) override;
    void Change() override;

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;
    void DefineProperties(TFiler& filer) override;

private:
    friend class TZRKItemHolder;
    TZRKItemHolder* FHolder = nullptr;
    String FDescription;
    Word FIdent = 0;
    bool FCompressed = false;
};

// The item list shared by the image lists and the containers.
class TZRKItemHolder {
public:
    TZRKItemHolder(const TMetaClass& listClass, TZRKListItemClassType listType) noexcept
        : FListClass(&listClass), FListType(listType) {}
    virtual ~TZRKItemHolder() = default;
    TZRKItemHolder(const TZRKItemHolder&) = delete;
    TZRKItemHolder& operator=(const TZRKItemHolder&) = delete;

    virtual TComponent* HolderComponent() = 0;
    // A change notice of the list (suppressed while updating or being destroyed).
    virtual void ItemsChanged() = 0;
    virtual void BeginItemsUpdate() = 0;
    virtual void EndItemsUpdate() = 0;

    int Count() const noexcept { return int(FList.size()); }
    // nullptr for an index outside the list.
    TZRKListItem* Contents(int index) const noexcept;
    // Exact match of Description; nullptr when absent.
    TZRKListItem* ContentsByName(StringView name) const noexcept;
    int IndexOf(const TZRKListItem* item) const noexcept;
    TZRKListItemClassType ListType() const noexcept { return FListType; }
    const TMetaClass& ListClass() const noexcept { return *FListClass; }

    bool DefaultCompressed() const noexcept { return FDefault; }
    void SetDefaultCompressed(bool v) noexcept { FDefault = v; }
    TZRKPathPrefix FilePrefix() const noexcept { return FPrefix; }
    void SetFilePrefix(TZRKPathPrefix v);
    TZRKContainerSource Source() const noexcept { return FSource; }
    void SetSource(TZRKContainerSource v);
    const String& FileName() const noexcept { return FFileName; }
    void SetFileName(const String& v);
    // The file a bitmap item of this list reads on demand for the file sources: the prefix
    // folder (as the ini control's: the user's configuration folder, the program's, none), the first three
    // letters of FileName, the ident and ".bmp" (sdFile), or FileName's own folder with the first three
    // letters of its last part (sdPath).  Raises EZRKContainerError when the name part holds a path
    // separator; empty for other sources.
    String ItemFileName(Word ident) const;

    // value (taken over from its owner) or a new item; returns its index.
    int AddItem(TZRKListItem* value);
    int InsertItem(int index, TZRKListItem* value);
    // A new item per item of source, each assigned from it; one change notice.
    void AddItems(const TZRKItemHolder& source);
    void DeleteItem(int index); // raises EListError outside the list
    void ClearItems();
    void MoveItem(int oldIndex, int newIndex);

    void LoadItemsFromFile(const String& fileName);
    void SaveItemsToFile(const String& fileName);
    void LoadItemsFromStream(TStream& stream);
    void SaveItemsToStream(TStream& stream);

protected:
    // New items start with these.
    virtual void PrepareNewItem(TZRKListItem* item);
    // Frees every item without notices; called at the start of the owner's destructor.
    void FreeItems() noexcept;
    TZRKListItem* NewItem();
    bool FDestroying = false;

private:
    friend class TZRKListItem;
    void Detach(TZRKListItem* item) noexcept;
    void Attach(int index, TZRKListItem* item);
    void ReplaceAll(const TZRKContainerFile& file);
    TZRKContainerFile Collect();

    const TMetaClass* FListClass;
    TZRKListItemClassType FListType;
    std::vector<TZRKListItem*> FList;
    bool FDefault = false;
    TZRKPathPrefix FPrefix = TZRKPathPrefix::ppProgram;
    TZRKContainerSource FSource = TZRKContainerSource::sdComponent;
    String FFileName;
};

} // namespace zrk
