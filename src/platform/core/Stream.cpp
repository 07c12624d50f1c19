// SPDX-License-Identifier: MIT
#include "platform/core/Stream.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zrk {

// None of these stream classes has a factory, so none can be created through a class reference;
// the parent chain runs from TResourceStream through TPointerStream and TCustomMemoryStream to
// TStream.
ZRK_CLASS_IMPL(TStream, TObject, nullptr)
ZRK_CLASS_IMPL(TCustomMemoryStream, TStream, nullptr)
ZRK_CLASS_IMPL(TMemoryStream, TCustomMemoryStream, nullptr)
ZRK_CLASS_IMPL(TPointerStream, TCustomMemoryStream, nullptr)
ZRK_CLASS_IMPL(TStringStream, TMemoryStream, nullptr)
ZRK_CLASS_IMPL(TFileStream, TStream, nullptr)
ZRK_CLASS_IMPL(TResourceStream, TPointerStream, nullptr)

Int64 TStream::Size() {
    // Saves the position, reads the end offset and seeks back, so a caller's position is
    // unchanged; a Seek that fails returns -1 from this size.
    Int64 pos = Seek(0, TSeekOrigin::soCurrent);
    Int64 end = Seek(0, TSeekOrigin::soEnd);
    Seek(pos, TSeekOrigin::soBeginning);
    return end;
}

void TStream::SetSize(Int64) {
    // The base stream has a fixed size; the memory and file streams override this.
    throw EStreamError(u"Stream size cannot be changed");
}

void TStream::ReadBuffer(void* buffer, Int64 count) {
    // Either exactly count bytes arrive or the call throws; a count of 0 calls Read not at all,
    // and a negative count throws.
    if (count < 0 || (count != 0 && Read(buffer, count) != count)) throw EReadError(u"Stream read error");
}

void TStream::WriteBuffer(const void* buffer, Int64 count) {
    if (count < 0 || (count != 0 && Write(buffer, count) != count)) throw EWriteError(u"Stream write error");
}

Int64 TStream::CopyFrom(TStream& source, Int64 count) {
    if (count == 0) {
        // A count of 0 means the whole source from its start.
        source.SetPosition(0);
        count = source.Size();
    }
    Int64 total = count;
    char buf[65536];
    while (count > 0) {
        Int64 n = std::min<Int64>(count, sizeof buf);
        // Copies in 64 KiB stack chunks; a short read or write throws, and chunks already written
        // stay in this stream.
        source.ReadBuffer(buf, n);
        WriteBuffer(buf, n);
        count -= n;
    }
    return total;
}

Byte TStream::ReadByte() {
    Byte v;
    ReadBuffer(&v, 1);
    return v;
}

Word TStream::ReadWord() {
    unsigned char b[2];
    ReadBuffer(b, 2);
    // Little-endian whatever the host byte order: bytes 0x34 0x12 give 0x1234.
    return Word(b[0] | (b[1] << 8));
}

Cardinal TStream::ReadDWord() {
    unsigned char b[4];
    ReadBuffer(b, 4);
    return Cardinal(b[0]) | (Cardinal(b[1]) << 8) | (Cardinal(b[2]) << 16) | (Cardinal(b[3]) << 24);
}

Int64 TStream::ReadInt64() {
    // Low dword first, matching WriteInt64.
    UInt64 lo = ReadDWord();
    UInt64 hi = ReadDWord();
    return Int64(lo | (hi << 32));
}

void TStream::WriteWord(Word v) {
    unsigned char b[2] = {Byte(v), Byte(v >> 8)};
    WriteBuffer(b, 2);
}

void TStream::WriteDWord(Cardinal v) {
    unsigned char b[4] = {Byte(v), Byte(v >> 8), Byte(v >> 16), Byte(v >> 24)};
    WriteBuffer(b, 4);
}

void TStream::WriteInt64(Int64 v) {
    WriteDWord(Cardinal(UInt64(v)));
    WriteDWord(Cardinal(UInt64(v) >> 32));
}

std::string TStream::ReadAll() {
    std::string r;
    char buf[65536];
    for (;;) {
        // Reads from the current position until Read returns 0 or less; the position is not reset
        // first.
        Int64 n = Read(buf, sizeof buf);
        if (n <= 0) break;
        r.append(buf, size_t(n));
    }
    return r;
}

// --- memory streams ------------------------------------------------------------------------

Int64 TCustomMemoryStream::Read(void* buffer, Int64 count) {
    // A position at or past the end reads nothing.
    if (count <= 0 || FPosition >= FSize) return 0;
    Int64 n = std::min(count, FSize - FPosition);
    std::memcpy(buffer, static_cast<char*>(FMemory) + FPosition, size_t(n));
    FPosition += n;
    return n;
}

Int64 TCustomMemoryStream::Seek(Int64 offset, TSeekOrigin origin) {
    Int64 base = origin == TSeekOrigin::soBeginning ? 0
                 : origin == TSeekOrigin::soCurrent ? FPosition
                                                    : FSize;
    Int64 p = base + offset;
    // Negative results clamp to 0, but a position past the end is kept; TMemoryStream::Write then
    // extends the data up to it.
    if (p < 0) p = 0;
    FPosition = p;
    return p;
}

void TCustomMemoryStream::SaveToStream(TStream& dest) {
    if (FSize) dest.WriteBuffer(FMemory, FSize);
}

void TCustomMemoryStream::SaveToFile(const String& fileName) {
    TFileStream f(fileName, fmCreate);
    SaveToStream(f);
}

TMemoryStream::TMemoryStream(std::string_view initial) {
    // Rewinds after filling so reading starts at the first byte.
    WriteBytes(initial), FPosition = 0;
}

Int64 TMemoryStream::Write(const void* buffer, Int64 count) {
    if (count <= 0) return 0;
    Int64 end = FPosition + count;
    if (end > Int64(FData.size())) {
        // Grows to at least 1.5 times the old buffer, so many small writes do not reallocate each
        // time; FSize stays the logical length while FData.size() can be larger.
        size_t cap = std::max<size_t>(size_t(end), FData.size() + FData.size() / 2);
        FData.resize(cap);
    }
    std::memcpy(FData.data() + FPosition, buffer, size_t(count));
    FPosition = end;
    if (end > FSize) FSize = end;
    // The resize may move the buffer, so the base class pointer is refreshed after every write.
    SetPointer(FData.data(), FSize);
    return count;
}

void TMemoryStream::SetSize(Int64 newSize) {
    if (newSize < 0) throw EStreamError(u"Invalid stream size");
    FData.resize(size_t(newSize));
    SetPointer(FData.data(), newSize);
    // Keeps the position within the new size.
    if (FPosition > newSize) FPosition = newSize;
}

void TMemoryStream::Clear() {
    FData.clear();
    // Frees the buffer, not just its contents.
    FData.shrink_to_fit();
    SetPointer(nullptr, 0);
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& source) {
    // Always copies the whole source from its start, whatever its position, and leaves this stream
    // at 0.
    source.SetPosition(0);
    Int64 n = source.Size();
    SetSize(n);
    if (n) source.ReadBuffer(FData.data(), n);
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const String& fileName) {
    // Takes a shared lock while reading, so a writer holding an exclusive lock makes this throw.
    TFileStream f(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(f);
}

TStringStream::TStringStream(const String& s, int codePage) : FCodePage(codePage) {
    WriteString(s);
    FPosition = 0;
}

String TStringStream::DataString() const {
    auto b = Bytes();
    // Code page 1200 means UTF-16LE; any other value goes through the ANSI conversion for that
    // code page.
    if (FCodePage == 1200) return Utf16LEToString(b.data(), b.size());
    return AnsiToString(b, FCodePage);
}

void TStringStream::WriteString(const String& s) {
    // Writes at the current position, so the constructor rewinds afterwards.
    if (FCodePage == 1200)
        WriteBytes(StringToUtf16LE(s));
    else
        WriteBytes(StringToAnsi(s, FCodePage));
}

// --- file stream ------------------------------------------------------------------------------

std::string PathToNative(const String& fileName) {
    return StringToUtf8(fileName);
}

TFileStream::TFileStream(const String& fileName, unsigned mode, unsigned rights) : FFileName(fileName) {
    std::string path = PathToNative(fileName);
    // fmCreate lives in the high byte and creates or truncates the file; rights are the permission
    // bits for a new file.
    if ((mode & 0xFF00) == fmCreate) {
        FHandle = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, rights);
        if (FHandle < 0)
            throw EFCreateError(u"Cannot create file \"" + fileName + u"\". " + SysErrorMessage(errno));
        return;
    }
    // The low two bits choose the access; anything other than write or read-write opens read-only.
    int access = (mode & 3) == fmOpenWrite ? O_WRONLY : (mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
    FHandle = ::open(path.c_str(), access | O_CLOEXEC);
    if (FHandle < 0) throw EFOpenError(u"Cannot open file \"" + fileName + u"\". " + SysErrorMessage(errno));
    unsigned share = mode & 0xF0;
    // Sharing is advisory on this platform: other programs are not bound by it.
    int lock = share == fmShareExclusive || share == fmShareDenyRead ? LOCK_EX
               : share == fmShareDenyWrite                           ? LOCK_SH
                                                                     : 0;
    // LOCK_NB makes a conflicting lock fail at once instead of waiting.
    if (lock && ::flock(FHandle, lock | LOCK_NB) != 0) {
        // errno is saved before close, which may change it.
        int err = errno;
        ::close(FHandle);
        FHandle = -1;
        throw EFOpenError(u"Cannot open file \"" + fileName + u"\". " + SysErrorMessage(err));
    }
}

TFileStream::~TFileStream() {
    if (FHandle >= 0) ::close(FHandle);
}

Int64 TFileStream::Read(void* buffer, Int64 count) {
    Int64 done = 0;
    while (done < count) {
        ssize_t n = ::read(FHandle, static_cast<char*>(buffer) + done, size_t(count - done));
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR) continue;
        // End of file or an error ends the loop; the short count returned lets ReadBuffer report
        // the failure.
        if (n <= 0) break;
        done += n;
    }
    return done;
}

Int64 TFileStream::Write(const void* buffer, Int64 count) {
    Int64 done = 0;
    while (done < count) {
        ssize_t n = ::write(FHandle, static_cast<const char*>(buffer) + done, size_t(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

Int64 TFileStream::Seek(Int64 offset, TSeekOrigin origin) {
    int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
                 : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                    : SEEK_END;
    off_t r = ::lseek(FHandle, off_t(offset), whence);
    // Failure gives -1, which Size() would pass on as the size.
    return r < 0 ? -1 : Int64(r);
}

void TFileStream::SetSize(Int64 newSize) {
    if (::ftruncate(FHandle, off_t(newSize)) != 0) RaiseLastOSError();
    if (Position() > newSize) SetPosition(newSize);
}

std::string ReadFileBytes(const String& fileName) {
    // No lock at all, so another holder's lock does not block this read.
    TFileStream f(fileName, fmOpenRead | fmShareDenyNone);
    return f.ReadAll();
}

void WriteFileBytes(const String& fileName, std::string_view bytes) {
    TFileStream f(fileName, fmCreate);
    f.WriteBytes(bytes);
}

void WriteFileAtomic(const String& fileName, std::string_view bytes, unsigned mode) {
    std::string path = PathToNative(fileName);
    // The temporary file sits beside the target so the final rename stays within one directory and
    // replaces the target in one step; mkstemp fills in the X's.
    std::string tmp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) throw EFCreateError(u"Cannot create file \"" + fileName + u"\". " + SysErrorMessage(errno));
    // mkstemp creates the file with owner-only permissions, so the requested mode is set here.
    bool ok = ::fchmod(fd, mode) == 0;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += size_t(n);
    }
    // The data is flushed to disk before the new name can point at it.
    ok = ok && ::fsync(fd) == 0;
    // Keeps the errno of a failed write or fsync, since close below may overwrite it.
    int err = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        // When everything before succeeded, the failure was the rename and its errno is reported.
        if (ok) err = errno;
        ::unlink(tmp.c_str());
        throw EWriteError(u"Cannot write file \"" + fileName + u"\". " + SysErrorMessage(err));
    }
}

// --- resources ---------------------------------------------------------------------------------

namespace {
struct ResKey {
    int type;
    // Named and numbered entries never collide, since names use id -1 and numbers an empty name.
    int id;      // -1 when named
    // Upper-casing on both registration and lookup makes names case-insensitive.
    String name; // upper-cased
    bool operator<(const ResKey& o) const {
        if (type != o.type) return type < o.type;
        if (id != o.id) return id < o.id;
        return name < o.name;
    }
};
struct ResTable {
    std::mutex lock;
    // Stores only the pointer and size; the bytes are not copied and must stay valid while
    // registered.
    std::map<ResKey, std::pair<const void*, size_t>> items;
};
ResTable& Resources() {
    // Built on first call, so it exists however early a registration happens.
    static ResTable t;
    return t;
}
} // namespace

void RegisterResource(TResourceType type, const String& name, const void* data, size_t size) {
    auto& t = Resources();
    std::lock_guard g(t.lock);
    // Registering the same type and name again replaces the earlier entry.
    t.items[{int(type), -1, AnsiUpperCase(name)}] = {data, size};
}

void RegisterResource(TResourceType type, int id, const void* data, size_t size) {
    auto& t = Resources();
    std::lock_guard g(t.lock);
    t.items[{int(type), id, String()}] = {data, size};
}

bool FindResourceData(TResourceType type, const String& name, const void*& data, size_t& size) {
    auto& t = Resources();
    std::lock_guard g(t.lock);
    auto it = t.items.find({int(type), -1, AnsiUpperCase(name)});
    if (it == t.items.end()) return false;
    data = it->second.first, size = it->second.second;
    return true;
}

bool FindResourceData(TResourceType type, int id, const void*& data, size_t& size) {
    auto& t = Resources();
    std::lock_guard g(t.lock);
    auto it = t.items.find({int(type), id, String()});
    if (it == t.items.end()) return false;
    data = it->second.first, size = it->second.second;
    return true;
}

namespace {
std::pair<const void*, size_t> MustFind(TResourceType type, const String& name) {
    const void* d;
    size_t n;
    // The error names the resource exactly as the caller spelled it.
    if (!FindResourceData(type, name, d, n)) throw EResNotFound(u"Resource " + name + u" not found");
    return {d, n};
}
std::pair<const void*, size_t> MustFind(TResourceType type, int id) {
    const void* d;
    size_t n;
    if (!FindResourceData(type, id, d, n))
        throw EResNotFound(u"Resource " + U(std::to_string(id)) + u" not found");
    return {d, n};
}
} // namespace

TResourceStream::TResourceStream(const String& name, TResourceType type)
    : TPointerStream(MustFind(type, name).first, Int64(MustFind(type, name).second)) {}

TResourceStream::TResourceStream(int id, TResourceType type)
    : TPointerStream(MustFind(type, id).first, Int64(MustFind(type, id).second)) {}

} // namespace zrk
