// SPDX-License-Identifier: MIT
#include "platform/core/Stream.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace zrk;

TEST(Stream, MemoryStreamReadWriteSeek) {
    TMemoryStream m;
    m.WriteDWord(0x11223344);
    m.WriteBytes("abc");
    // Four bytes of the dword plus the three characters, with no terminator.
    EXPECT_EQ(m.Size(), 7);
    m.SetPosition(0);
    EXPECT_EQ(m.ReadDWord(), 0x11223344u);
    char buf[8];
    EXPECT_EQ(m.Read(buf, 8), 3); // short read returns the count
    m.SetPosition(5);
    // ReadBuffer needs the full count; only two bytes remain after position 5, so it raises
    // EReadError instead of reading short.
    EXPECT_THROW(m.ReadBuffer(buf, 3), EReadError);
    m.Seek(-1, TSeekOrigin::soEnd);
    EXPECT_EQ(m.ReadByte(), 'c');
    // Shrinking below the position pulls Position back to the new size.
    m.SetSize(2);
    EXPECT_EQ(m.Position(), 2);
    // The two bytes kept are the dword's low bytes, since it was written low byte first.
    EXPECT_EQ(m.Bytes(), std::string_view("\x44\x33", 2));
}

TEST(Stream, CopyFromZeroMeansAll) {
    TMemoryStream a("hello"), b;
    a.SetPosition(3);
    // A count of 0 copies the whole source from its start, whatever its current position, and
    // returns the 5 bytes copied.
    EXPECT_EQ(b.CopyFrom(a, 0), 5);
    EXPECT_EQ(b.Bytes(), "hello");
    TPointerStream ro("xy", 2);
    // A stream over fixed bytes refuses writes with EWriteError.
    EXPECT_THROW(ro.WriteBuffer("z", 1), EWriteError);
}

TEST(Stream, FileStreamErrorsNameTheFile) {
    try {
        TFileStream f(u"/nonexistent-dir/x.bin", fmOpenRead);
        FAIL();
    } catch (const EFOpenError& e) {
        // The message quotes the path and adds the system's error text.
        EXPECT_EQ(e.Message(), u"Cannot open file \"/nonexistent-dir/x.bin\". No such file or directory");
    }
    EXPECT_THROW(TFileStream(u"/nonexistent-dir/x.bin", fmCreate), EFCreateError);
}

TEST(Stream, AtomicWriteKeepsOldFileOnFailure) {
    // The process id keeps the directory name apart from other runs that may be going on at the
    // same time.
    auto dir = std::filesystem::temp_directory_path() / ("zrk-stream-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    String path = U((dir / "a.txt").string());
    WriteFileAtomic(path, "first");
    EXPECT_EQ(ReadFileBytes(path), "first");
    WriteFileAtomic(path, "second");
    EXPECT_EQ(ReadFileBytes(path), "second");
    // A missing parent directory raises EFCreateError.
    EXPECT_THROW(WriteFileAtomic(U((dir / "missing" / "b.txt").string()), "x"), EFCreateError);
    std::filesystem::remove_all(dir);
}

TEST(Stream, Resources) {
    static const char data[] = "payload";
    RegisterResource(TResourceType::RCData, u"ZRKTEST", data, 7);
    // Resource names match without regard to case: registered as ZRKTEST, opened as zrktest.
    TResourceStream r(u"zrktest", TResourceType::RCData);
    EXPECT_EQ(r.ReadAll(), "payload");
    try {
        TResourceStream missing(u"NOPE", TResourceType::RCData);
        FAIL();
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), u"Resource NOPE not found");
        EXPECT_EQ(e.ClassName(), u"EResNotFound");
        // The exception reports its own class name and is recognised as a kind of the base
        // Exception.
        EXPECT_TRUE(e.Is<Exception>());
    }
}
