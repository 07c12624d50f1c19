// SPDX-License-Identifier: MIT
// The value model shared by the text and binary form formats, and the readers and
// writers of both.  A form is a root component: a header (class and name), properties
// (name = value), then child components.  Values are integers, floats, strings,
// identifiers (enumeration names, True/False, nil, references, method names), sets,
// lists ( ... ), collections < item ... end > and binary blocks { hex }.
//
// Text strings that are not UTF-8 are read in the process's ANSI code page, and identifiers
// may hold non-ASCII letters.
//
// Binary layout (ours): "ZRKF" and a version byte, then the root component.
//   component  = flags:u8 [childpos:value] class:name name:name property* 0 child* 0
//   child      = 1 component
//   property   = name value              (a name is never empty; 0 ends the list)
//   name       = varint byte count, UTF-8
//   item       = [index:integer value] vaList property* 0
//   value      = type:u8 payload, see TValueType
// Readers raise EReadError naming the position (line and column, or byte offset) and never
// read past their input.
#pragma once

#include "platform/core/Types.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zrk {

enum class TValueType : std::uint8_t {
    vaNull = 0, // end of a list
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaString = 6, // UTF-16, count of units then units (little-endian)
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15, // text "12.5s"
    vaDate = 17,   // a date-time as a double; text "36526.5d"
    vaInt64 = 19,
    vaCurrency = 20, // fixed point, 4 decimals, as Int64 ten-thousandths; text "100c"
    vaDouble = 21,
};

inline bool IsFloatValue(TValueType t) noexcept {
    return t == TValueType::vaSingle || t == TValueType::vaDouble || t == TValueType::vaDate ||
           t == TValueType::vaCurrency;
}

inline constexpr char BinaryFormSignature[4] = {'Z', 'R', 'K', 'F'};
inline constexpr std::uint8_t BinaryFormVersion = 1;
inline constexpr int MaxFormNesting = 200;

struct TComponentHeader {
    bool Inherited = false;
    bool Inline = false;
    int ChildPos = -1;
    String ClassName;
    String Name;
};

class TValueReader {
public:
    virtual ~TValueReader() = default;
    // Where the last token read starts, as a cheap mark and as text for messages
    // ("Line 3, column 5" or "Offset 120").
    virtual UInt64 Mark() const = 0;
    virtual String PositionAt(UInt64 mark) const = 0;
    String Position() const { return PositionAt(Mark()); }
    virtual void ReadSignature() = 0;
    virtual void ReadComponentHeader(TComponentHeader& header) = 0;
    virtual bool EndOfProperties() = 0; // also ends a collection item
    virtual void ReadPropertiesEnd() = 0;
    virtual bool EndOfChildren() = 0;
    virtual void ReadChildrenEnd() = 0;
    virtual void ReadEnd() = 0; // nothing may follow the root
    virtual String ReadPropName() = 0;

    virtual TValueType NextValue() = 0;
    virtual Int64 ReadInteger() = 0;     // vaInt8..vaInt64
    virtual long double ReadFloat() = 0; // the float types and integers
    virtual String ReadString() = 0;     // vaString
    virtual String ReadIdent() = 0;      // vaIdent, vaFalse, vaTrue, vaNil, vaNull
    virtual void ReadSetStart() = 0;
    virtual bool ReadSetElement(String& element) = 0; // false at the end of the set
    virtual void ReadListStart() = 0;
    virtual bool EndOfList() = 0;
    virtual void ReadListEnd() = 0;
    virtual void ReadCollectionStart() = 0;
    virtual bool EndOfCollection() = 0;
    // The item's stored index ("item [2]"), or -1 when it has none.
    virtual int ReadItemStart() = 0;
    virtual void ReadItemEnd() = 0;
    virtual void ReadCollectionEnd() = 0;
    virtual std::string ReadBinary() = 0;

    [[noreturn]] void Error(const String& message) const;
    void SkipValue(int depth = 0);
};

class TValueWriter {
public:
    virtual ~TValueWriter() = default;
    virtual void WriteSignature() = 0;
    virtual void BeginComponent(const TComponentHeader& header) = 0;
    virtual void EndProperties() = 0;
    virtual void EndComponent() = 0; // after the children
    virtual void WritePropName(StringView name) = 0;

    virtual void WriteInteger(Int64 v) = 0;
    virtual void WriteSingle(float v) = 0;
    virtual void WriteDouble(double v) = 0;
    virtual void WriteDate(double v) = 0;
    virtual void WriteCurrency(Int64 tenThousandths) = 0;
    virtual void WriteString(StringView v) = 0;
    virtual void WriteIdent(StringView v) = 0; // True, False and nil get their own types
    virtual void WriteSet(const std::vector<String>& elements) = 0;
    virtual void BeginList() = 0;
    virtual void EndList() = 0;
    virtual void BeginCollection() = 0;
    virtual void BeginItem(int index = -1) = 0; // index >= 0 is written with the item
    virtual void EndItem() = 0;
    virtual void EndCollection() = 0;
    virtual void WriteBinary(std::string_view bytes) = 0;
};

// The input must outlive the reader; the writers append to `out`.
std::unique_ptr<TValueReader> CreateTextValueReader(std::string_view text);
std::unique_ptr<TValueReader> CreateBinaryValueReader(std::string_view bytes);
std::unique_ptr<TValueWriter> CreateTextValueWriter(std::string& out);
std::unique_ptr<TValueWriter> CreateBinaryValueWriter(std::string& out);

bool IsBinaryForm(std::string_view bytes) noexcept;                      // by signature
std::unique_ptr<TValueReader> CreateValueReader(std::string_view bytes); // either format

// Copies a whole form (signature, root and children) value by value.
void CopyForm(TValueReader& source, TValueWriter& dest);
std::string FormBinaryToText(std::string_view bytes);
std::string FormTextToBinary(std::string_view text);
// Parses a form of either format without creating objects; raises EReadError.
void CheckFormSyntax(std::string_view bytes);

} // namespace zrk
