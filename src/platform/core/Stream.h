// SPDX-License-Identifier: MIT
// Byte streams: the abstract stream, memory, file, string and resource streams.
#pragma once

#include "platform/core/Object.h"

#include <vector>

namespace zrk {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
    ZRK_CLASS(TStream)
public:
    // Read/Write transfer up to count bytes and return how many moved.
    virtual Int64 Read(void* buffer, Int64 count) = 0;
    virtual Int64 Write(const void* buffer, Int64 count) = 0;
    virtual Int64 Seek(Int64 offset, TSeekOrigin origin) = 0;

    Int64 Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(Int64 pos) { Seek(pos, TSeekOrigin::soBeginning); }
    virtual Int64 Size();
    virtual void SetSize(Int64 newSize);
    Int64 Remaining() { return Size() - Position(); }

    // Raise EReadError "Stream read error" / EWriteError "Stream write error" on a short transfer.
    void ReadBuffer(void* buffer, Int64 count);
    void WriteBuffer(const void* buffer, Int64 count);
    // Copies count bytes from source (0 = all of source from its start); returns the count.
    Int64 CopyFrom(TStream& source, Int64 count);

    // Little-endian helpers.
    Byte ReadByte();
    Word ReadWord();
    Cardinal ReadDWord();
    Int64 ReadInt64();
    void WriteByte(Byte v) { WriteBuffer(&v, 1); }
    void WriteWord(Word v);
    void WriteDWord(Cardinal v);
    void WriteInt64(Int64 v);
    // Writes raw bytes.
    void WriteBytes(std::string_view bytes) { WriteBuffer(bytes.data(), Int64(bytes.size())); }
    // Reads everything from the current position to the end.
    std::string ReadAll();
};

class TCustomMemoryStream : public TStream {
    ZRK_CLASS(TCustomMemoryStream)
public:
    Int64 Read(void* buffer, Int64 count) override;
    Int64 Seek(Int64 offset, TSeekOrigin origin) override;
    Int64 Size() override { return FSize; }
    void* Memory() const noexcept { return FMemory; }
    void SaveToStream(TStream& dest);
    void SaveToFile(const String& fileName);

protected:
    void SetPointer(void* p, Int64 size) noexcept { FMemory = p, FSize = size; }
    void* FMemory = nullptr;
    Int64 FSize = 0;
    Int64 FPosition = 0;
};

class TMemoryStream : public TCustomMemoryStream {
    ZRK_CLASS(TMemoryStream)
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::string_view initial);
    Int64 Write(const void* buffer, Int64 count) override;
    void SetSize(Int64 newSize) override;
    void Clear();
    void LoadFromStream(TStream& source);
    void LoadFromFile(const String& fileName);
    std::string_view Bytes() const noexcept { return {static_cast<const char*>(FMemory), size_t(FSize)}; }

private:
    std::vector<char> FData;
};

// A read-only view over bytes owned elsewhere (embedded resources, caller buffers).
class TPointerStream : public TCustomMemoryStream {
    ZRK_CLASS(TPointerStream)
public:
    TPointerStream(const void* data, Int64 size) { SetPointer(const_cast<void*>(data), size); }
    Int64 Write(const void*, Int64) override { return 0; }
};

// Bytes plus an encoding for DataString: code page 0 = ANSI, 65001 = UTF-8, 1200 = UTF-16LE.
class TStringStream : public TMemoryStream {
    ZRK_CLASS(TStringStream)
public:
    explicit TStringStream(const String& s = String(), int codePage = 65001);
    String DataString() const;
    void WriteString(const String& s);
    int CodePage() const noexcept { return FCodePage; }

private:
    int FCodePage;
};

// File open modes: one access mode or'ed with one share mode, or fmCreate.
enum : unsigned {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareCompat = 0x0000,
    fmShareExclusive = 0x0010, // advisory exclusive lock
    fmShareDenyWrite = 0x0020, // advisory shared lock
    fmShareDenyRead = 0x0030,  // treated as exclusive
    fmShareDenyNone = 0x0040,
    fmCreate = 0xFF00, // create or truncate, read-write
};

class TFileStream : public TStream {
    ZRK_CLASS(TFileStream)
public:
    // Raises EFCreateError 'Cannot create file "%s". %s' or EFOpenError 'Cannot open file "%s". %s'.
    TFileStream(const String& fileName, unsigned mode, unsigned rights = 0666);
    ~TFileStream() override;
    Int64 Read(void* buffer, Int64 count) override;
    Int64 Write(const void* buffer, Int64 count) override;
    Int64 Seek(Int64 offset, TSeekOrigin origin) override;
    void SetSize(Int64 newSize) override;
    const String& FileName() const noexcept { return FFileName; }
    int Handle() const noexcept { return FHandle; }

private:
    String FFileName;
    int FHandle = -1;
};

// --- Embedded resources ------------------------------------------------------------------
// Data compiled into the program, found by type and name (or numeric id).  Names compare
// case-insensitively.  Programs register their data at start-up.
enum class TResourceType { RCData = 10, Bitmap = 2 };
void RegisterResource(TResourceType type, const String& name, const void* data, size_t size);
void RegisterResource(TResourceType type, int id, const void* data, size_t size);
bool FindResourceData(TResourceType type, const String& name, const void*& data, size_t& size);
bool FindResourceData(TResourceType type, int id, const void*& data, size_t& size);

class TResourceStream : public TPointerStream {
    ZRK_CLASS(TResourceStream)
public:
    // Raises EResNotFound "Resource %s not found" when missing.
    TResourceStream(const String& name, TResourceType type);
    TResourceStream(int id, TResourceType type);
};

// Whole-file helpers.
std::string ReadFileBytes(const String& fileName);                   // raises EFOpenError / EReadError
void WriteFileBytes(const String& fileName, std::string_view bytes); // raises EFCreateError / EWriteError
// Writes a temporary file beside fileName and renames it over on success, so a failed
// save never destroys an existing file.  mode is the new file's permission bits.
void WriteFileAtomic(const String& fileName, std::string_view bytes, unsigned mode = 0644);
std::string PathToNative(const String& fileName); // UTF-8 file system path

} // namespace zrk
