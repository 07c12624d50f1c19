// SPDX-License-Identifier: MIT
// Reads a form into components.  Reading a root:
//   1. each component is created (class registry) with csLoading and csReading set;
//   2. its properties are assigned in stream order, paths like "Font.Color" reaching into
//      owned sub-objects, unknown names going to DefineProperties;
//   3. ReadState(reader) reads it, with the reader's Owner and Parent set for its children,
//      and a child gets SetParentComponent(Parent) first;
//   4. csReading is cleared;
//   5. after the whole root, references are fixed up by name (null when unresolved), then
//      Loaded runs once per component in reading order, root first.
// Events bind to the root's published methods by name; an unknown name is an error.
// Any fault raises EReadError naming the property and the position.
#pragma once

#include "platform/classes/Filer.h"
#include "platform/classes/ValueStream.h"

#include <string>
#include <vector>

namespace zrk {

class TCollection;
struct TPropInfo;

class TReader : public TFiler {
public:
    explicit TReader(TValueReader& source);
    ~TReader() override;

    // Reads the whole form.  With root == nullptr the root is created from the registry and
    // belongs to the caller; otherwise the stream's root class must match root's.
    TComponent* ReadRootComponent(TComponent* root = nullptr);
    // Reads the properties and children of instance (called from TComponent::ReadState).
    void ReadData(TComponent* instance);
    // Reads properties until the end of the property list (settings objects, items).
    void ReadProperties(TPersistent* instance);
    void ReadCollection(TCollection* collection);
    // "Lines.Strings = ( ... )": the lines of a string list.
    void ReadStrings(TStrings* strings);

    TComponent* Owner() const noexcept { return FOwner; }
    void SetOwner(TComponent* owner) noexcept { FOwner = owner; }
    TComponent* Parent() const noexcept { return FParent; }
    void SetParent(TComponent* parent) noexcept { FParent = parent; }

    // For DefineProperties read procedures.
    TValueType NextValue() { return FSource.NextValue(); }
    bool ReadBoolean();
    int ReadInteger();
    Int64 ReadInt64();
    long double ReadFloat();
    String ReadString();
    String ReadIdent();
    void ReadListBegin();
    bool EndOfList();
    void ReadListEnd();
    void SkipValue();
    String Position() const { return FSource.Position(); }
    [[noreturn]] void PropertyError(const String& message) const;

    void DefineProperty(StringView name, TReaderProc readData, TWriterProc writeData, bool hasData) override;
    void DefineBinaryProperty(StringView name, TStreamProc readData, TStreamProc writeData,
                              bool hasData) override;

    TValueReader& Source() noexcept { return FSource; }

private:
    struct Fixup {
        TObject* Instance;
        const TPropInfo* Prop;
        String Name;
        UInt64 Where;
    };

    TComponent* ReadComponent();
    void ReadProperty(TPersistent* instance);
    void ReadPropValue(TObject* instance, const TPropInfo& prop);
    void FixupReferences();
    TComponent* FindReference(StringView name) const;
    void DiscardCreated();

    TValueReader& FSource;
    TComponent* FOwner = nullptr;
    TComponent* FParent = nullptr;
    std::vector<TComponent*> FLoaded;
    std::vector<TComponent*> FCreated;
    std::vector<Fixup> FFixups;
    // The property being read, for messages and DefineProperty matching.
    TComponent* FCurComponent = nullptr;
    String FPropPath;
    UInt64 FPropWhere = 0; // source mark of the property name
    String FItemPrefix;    // "Panels[0]." inside a collection item
    String FDefinedName;
    bool FDefinedHandled = false;
    int FDepth = 0;
};

} // namespace zrk
