// SPDX-License-Identifier: MIT
// Writes components as a form.  Per component: the header, the published properties in
// table order (stored ones that differ from their defaults), the defined properties, then
// the children in GetChildren order.  Owned sub-objects are written inline as "Font.Color",
// collections as < item ... end >, references by name and events by published method name.
#pragma once

#include "platform/classes/Filer.h"
#include "platform/classes/ValueStream.h"

namespace zrk {

class TCollection;
struct TPropInfo;

class TWriter : public TFiler {
public:
    explicit TWriter(TValueWriter& dest);

    void WriteRootComponent(TComponent* root); // signature, root and children
    void WriteComponent(TComponent* component);
    void WriteData(TComponent* component); // called from TComponent::WriteState
    // Writes the properties of instance with a name prefix ("Font."); no list end.
    void WriteProperties(TPersistent* instance, StringView prefix = {});
    void WriteCollection(TCollection* collection);

    // For DefineProperties write procedures.
    void WriteBoolean(bool v) { FDest.WriteIdent(v ? u"True" : u"False"); }
    void WriteInteger(Int64 v) { FDest.WriteInteger(v); }
    void WriteSingle(float v) { FDest.WriteSingle(v); }
    void WriteFloat(double v) { FDest.WriteDouble(v); }
    void WriteString(StringView v) { FDest.WriteString(v); }
    void WriteIdent(StringView v) { FDest.WriteIdent(v); }
    void WriteListBegin() { FDest.BeginList(); }
    void WriteListEnd() { FDest.EndList(); }

    void DefineProperty(StringView name, TReaderProc readData, TWriterProc writeData, bool hasData) override;
    void DefineBinaryProperty(StringView name, TStreamProc readData, TStreamProc writeData,
                              bool hasData) override;

    TValueWriter& Dest() noexcept { return FDest; }

private:
    void WriteProperty(TPersistent* instance, const TPropInfo& prop, StringView prefix);
    String ReferenceName(TComponent* c) const;

    TValueWriter& FDest;
    String FPrefix;
    int FDepth = 0;
};

} // namespace zrk
