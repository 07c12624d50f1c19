// SPDX-License-Identifier: MIT
// The style manager: named styles (sets of published-property values keyed by property path
// and type name) kept as ini text in a memory ini, stored in a form as the binary property
// "Style", and applied to any object with published properties.  Applying with cascading
// picks the style that fits the object's class, then copies "(Default)", the style and the
// state style (the part after the last "|" refines the part before it) into the scratch
// section "...Temp" and applies that.
//
// Contract beyond the obvious:
//  - a line whose property is missing, of another type, read-only, of an unsupported kind, or
//    whose value is out of the property's range, names an unknown set element, or holds bad
//    hex or picture data is skipped; the other lines still apply;
//  - a TDateTime property takes a number or the date-time text WritePropValue stores;
//  - a colour, float or date-time text that cannot be converted raises EConvertError out of
//    ApplyStyle, after the object's update bracket is closed and "...Temp" is erased;
//  - EraseStyle and RenameStyle touch the style of exactly that name and the sections named
//    after it followed by "." or "|", never "(Default)"; a blank name does nothing;
//  - the list of style names is rebuilt before OnChange and the change links run, so a
//    follower resolves names against the new list.
//
// Seam for the family's controls: an object is applied inside one update bracket, so it
// repaints once.  Settings objects (TZRKObject) get theirs built in; the windowed control
// base registers its own with ZRKRegisterStyleUpdateBracket.  The face controller follows a
// style manager through a TZRKChangeLink and calls ApplyStyle(control, StyleName, true,
// stateStyle) when its style, the manager or a control's state changes.
#pragma once

#include "foundation/ZRKBaseController.h"
#include "platform/core/StringList.h"

namespace zrk {

class TZRKIniCtrl;
class TMemoryStream;
class TStream;

// Opens and closes an object's update bracket; Close notifies (repaints) once.
struct TZRKStyleUpdateBracket {
    void (*Open)(TPersistent* target) = nullptr;
    void (*Close)(TPersistent* target) = nullptr;
};
// Objects of cls and its descendants are applied inside this bracket.  A later registration
// for the same class replaces the earlier one.
void ZRKRegisterStyleUpdateBracket(const TMetaClass& cls, TZRKStyleUpdateBracket bracket);
void ZRKUnregisterStyleUpdateBracket(const TMetaClass& cls);

class TZRKStyleManager : public TZRKBaseController {
    ZRK_CLASS(TZRKStyleManager)
public:
    static constexpr const char16_t* DefaultStyle = u"(Default)";
    static constexpr const char16_t* TempStyle = u"...Temp";

    explicit TZRKStyleManager(TComponent* owner);
    ~TZRKStyleManager() override;

    // The manager's own bracket; it does not hold back notifications, and closing the
    // outermost one notifies once more.
    void BeginUpdate() noexcept { ++FUpdateCount; }
    void EndUpdate();

    void Clear(); // no notification

    // Every section of the store, state styles and "(Default)" included.
    void GetStyleNames(TStrings& list) const;
    // The styles ApplyStyle chooses from: no state styles; sorted, ignoring case.
    const TStringList& StyleNames() const noexcept { return FStyleNames; }
    // The keys of a style, in store order.
    void GetProperties(const String& styleName, TStrings& propNames) const;

    static bool IsStateStyle(StringView styleName);
    static bool IsValidStyleName(StringView styleName);

    bool PropValueExists(const String& styleName, const String& propName, const String& typeName) const;
    void EraseProperty(const String& styleName, const String& propName, const String& typeName);
    void EraseStyle(const String& styleName);
    void RenameStyle(const String& oldName, const String& newName);

    // Typed values; each write notifies.  "TColor" is kept as colour text, "TDateTime" as
    // date-time text, streams as hex.
    void WritePropValue(const String& styleName, const String& propName, const String& typeName, int value);
    void WritePropValue(const String& styleName, const String& propName, const String& typeName,
                        double value);
    void WritePropValue(const String& styleName, const String& propName, const String& typeName,
                        const String& value);
    void WritePropValue(const String& styleName, const String& propName, const String& typeName,
                        TStream& value);
    void ReadPropValue(const String& styleName, const String& propName, const String& typeName, int& value);
    void ReadPropValue(const String& styleName, const String& propName, const String& typeName,
                       double& value);
    void ReadPropValue(const String& styleName, const String& propName, const String& typeName,
                       String& value);
    void ReadPropValue(const String& styleName, const String& propName, const String& typeName,
                       TMemoryStream& value);

    // Applies the style `qualifier` to target.  Without cascading exactly that section is
    // applied; with it, the style fitting target's class is chosen and cascaded from
    // "(Default)", refined by stateStyle when one is given.
    void ApplyStyle(TPersistent* target, const String& qualifier, bool cascadeStyles,
                    const String& stateStyle = String());
    // The style ApplyStyle would cascade for target (before the state style is added).
    String ChooseStyle(const TPersistent* target, const String& qualifier) const;

    // The stream holds the ini text (UTF-8; a byte-order mark or legacy ANSI text is read too).
    void LoadFromStream(TStream& stream);
    void SaveToStream(TStream& stream) const;
    void LoadFromFile(const String& fileName);
    void SaveToFile(const String& fileName) const;
    String Text() const;

    TZRKIniCtrl* Styles() const noexcept { return FStyles; }

    void Change() override;
    void Loaded() override;
    void DefineProperties(TFiler& filer) override;

protected:
    void AssignTo(TPersistent* dest) override;

private:
    bool HasLines() const;
    void RebuildStyleNames();
    void CascadeInto(const String& styleName);
    void ApplySection(TPersistent* target, const String& section);
    void ApplyLines(TPersistent* target, const String& section);
    void ApplyLine(TObject* target, const String& section, StringView key, const String& value);
    std::vector<String> SectionsOf(const String& styleName) const;

    TStringList FStyleNames;
    TZRKIniCtrl* FStyles = nullptr;
    int FUpdateCount = 0;
    TStringList FUsesList;
    TStringList FValues;
};

} // namespace zrk
