// SPDX-License-Identifier: MIT
// The block codec: hand-assembled blocks decode to what the format says, the encoder's output
// decodes back at and around the block boundary, and malformed data is refused with its reason.
#include "images/ZRKBlockCodec.h"

#include <gtest/gtest.h>
#include <random>

using namespace zrk;

namespace {

std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(char(b));
    return s;
}

std::string Decode(const std::string& block) {
    std::string out;
    DecompressBlock(block, out);
    return out;
}

std::string LE32(Cardinal v) {
    return Bytes({int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF), int(v >> 24)});
}

// A compressed form around the given blocks, total and lengths written out.
std::string Form(std::initializer_list<std::string> blocks) {
    std::string body;
    for (const std::string& b : blocks) body += LE32(Cardinal(b.size())) + b;
    return LE32(Cardinal(body.size())) + body;
}

std::string Random(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = char(rng());
    return s;
}

// Words from a small vocabulary with runs of spaces and digits between them: copies, runs
// and literals all occur.
std::string Repetitive(size_t n) {
    static const char* words[] = {"strip ", "bitmap ", "image ", "list ", "mask ", "container "};
    std::mt19937 rng(7);
    std::string s;
    while (s.size() < n) {
        s += words[rng() % 6];
        if (rng() % 5 == 0) s.append(10 + rng() % 40, ' ');
        if (rng() % 3 == 0) s += char('0' + rng() % 10);
    }
    s.resize(n);
    return s;
}

struct HandBlock {
    const char* Name;
    std::string Block;
    std::string Expected;
};

TEST(ZRKBlockCodec, HandAssembledBlocksDecode) {
    const HandBlock cases[] = {
        // Control word 0: three literals, the unused low bits zero.
        {"literals", Bytes({64, 0x00, 0x00, 'a', 'b', 'c'}), "abc"},
        // Control 0x4000: a literal 'x', then a copy b0=0x00 b1=0x1F: distance 1, length 15+3=18,
        // each byte copied from the one just written.
        {"overlapping copy D=1 length 18", Bytes({64, 0x40, 0x00, 'x', 0x00, 0x1F}), std::string(19, 'x')},
        // "abc", then distance 3 length 3 (b1 = 3<<4 | 0), then 'd'.
        {"copy D=3 length 3", Bytes({64, 0x10, 0x00, 'a', 'b', 'c', 0x00, 0x30, 'd'}), "abcabcd"},
        // Control 0x8000: a run 0 h=1 l=2 v='z': 1*256 + 2 + 16 = 274 bytes.
        {"run", Bytes({64, 0x80, 0x00, 0x00, 0x01, 0x02, 'z'}), std::string(274, 'z')},
        // The shortest run, 16 bytes, then a literal.
        {"shortest run", Bytes({64, 0x80, 0x00, 0x00, 0x00, 0x00, 'q', '!'}), std::string(16, 'q') + "!"},
        // The longest run: h=15 l=255 gives 15*256 + 255 + 16 = 4111.
        {"longest run", Bytes({64, 0x80, 0x00, 0x00, 0x0F, 0xFF, 'r'}), std::string(4111, 'r')},
        // Seventeen literals: a second control word for the seventeenth.
        {"two groups", Bytes({64,  0,   0,   'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h',
                              'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 0,   0,   'q'}),
         "abcdefghijklmnopq"},
        {"stored", Bytes({128, 'h', 'i'}), "hi"},
        {"stored empty", Bytes({128}), ""},
    };
    for (const HandBlock& c : cases) EXPECT_EQ(Decode(c.Block), c.Expected) << c.Name;
}

TEST(ZRKBlockCodec, FormJoinsBlocksAndChecksItsTotal) {
    const std::string form = Form({Bytes({128, 'a', 'b'}), Bytes({64, 0x40, 0x00, 'c', 0x00, 0x10})});
    // Total: (4 + 3) + (4 + 6) = 17.
    EXPECT_EQ(form.substr(0, 4), LE32(17));
    EXPECT_EQ(BlockDecompress(form, 100), "abcccc");
    TMemoryStream stream(form + "tail");
    EXPECT_EQ(BlockDecompress(stream, 100), "abcccc");
    EXPECT_EQ(stream.Position(), 21); // the form only, not what follows it
}

// A block decoding to exactly 32781 bytes: seven runs of 4111 (28777), then one of 4004
// (h=15, l=148: 3840 + 148 + 16).
std::string BlockAtLimit() {
    std::string b = Bytes({64, 0xFF, 0x00});
    for (int i = 0; i < 7; ++i) b += Bytes({0, 0x0F, 0xFF, 'a'});
    b += Bytes({0, 0x0F, 148, 'b'});
    return b;
}

TEST(ZRKBlockCodec, BlockLimitIsExact) {
    std::string out = Decode(BlockAtLimit());
    EXPECT_EQ(out.size(), 32781u);
    EXPECT_EQ(out.back(), 'b');
    // The same with a ninth item, one literal more: refused.
    std::string over = BlockAtLimit() + "c"; // control 0xFF00: the ninth item is a literal
    EXPECT_THROW(Decode(over), EZRKContainerError);
    EXPECT_EQ(Decode(Bytes({128}) + std::string(32781, 's')).size(), 32781u);
}

struct BadBlock {
    const char* Name;
    std::string Block;
    const char* Reason;
};

TEST(ZRKBlockCodec, MalformedBlocksAreRefused) {
    std::string runOver = Bytes({64, 0xFF, 0x80});
    for (int i = 0; i < 9; ++i) runOver += Bytes({0, 0x0F, 0xFF, 'a'}); // 9 * 4111 > 32781
    std::string copyOver = Bytes({64, 0xFF, 0x80});
    for (int i = 0; i < 7; ++i) copyOver += Bytes({0, 0x0F, 0xFF, 'a'});
    copyOver += Bytes({0, 0x0F, 0x93, 'a'}); // 32780 bytes
    copyOver += Bytes({0x00, 0x11});         // a copy of 4 more
    const BadBlock cases[] = {
        {"empty", "", "empty"},
        {"unknown type", Bytes({65, 0, 0, 'a'}), "unknown type 65"},
        {"copy before the start", Bytes({64, 0x40, 0x00, 'x', 0x00, 0x20}),
         "Copy distance 2 at 1 reaches before"},
        {"copy with nothing decoded", Bytes({64, 0x80, 0x00, 0x00, 0x10}), "Copy distance 1 at 0"},
        {"run past the limit", runOver, "Run of 4111 bytes"},
        {"copy past the limit", copyOver, "Copy of 4 bytes at 32780 overflows"},
        {"control word cut", Bytes({64, 0x00}), "inside a control word"},
        {"copy item cut", Bytes({64, 0x40, 0x00, 'x', 0x00}), "inside a copy item"},
        {"run item cut", Bytes({64, 0x80, 0x00, 0x00, 0x01, 0x02}), "inside a run item"},
        {"bits beyond the last item", Bytes({64, 0x20, 0x00, 'a'}), "beyond its last item"},
        {"stored beyond the limit", Bytes({128}) + std::string(32782, 's'), "Stored block of 32782 bytes"},
    };
    for (const BadBlock& c : cases) {
        try {
            Decode(c.Block);
            ADD_FAILURE() << c.Name << ": accepted";
        } catch (const EZRKContainerError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << c.Name << ": " << e.what();
        }
    }
}

TEST(ZRKBlockCodec, MalformedFormsAreRefused) {
    const std::string good = Bytes({128, 'a'});
    const BadBlock cases[] = {
        {"no total", Bytes({1, 0}), "before its total"},
        {"total past the end", LE32(100) + LE32(2) + good, "claims 100 bytes but only 6 remain"},
        {"block past the total", LE32(6) + LE32(3) + good + "x",
         "Compressed block of 3 bytes at 8 runs past"},
        {"length cut", LE32(3) + Bytes({1, 0, 0}), "inside a block length"},
        {"bad block inside", Form({good, Bytes({7})}), "unknown type 7"},
    };
    for (const BadBlock& c : cases) {
        try {
            BlockDecompress(c.Block, 1000);
            ADD_FAILURE() << c.Name << ": accepted";
        } catch (const EZRKContainerError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << c.Name << ": " << e.what();
        }
    }
    // Four blocks of 4111 bytes each against a ceiling of 10000.
    const std::string run = Bytes({64, 0x80, 0x00, 0x00, 0x0F, 0xFF, 'r'});
    EXPECT_THROW(BlockDecompress(Form({run, run, run, run}), 10000), EZRKContainerError);
    EXPECT_EQ(BlockDecompress(Form({run, run}), 10000).size(), 8222u);
}

TEST(ZRKBlockCodec, RoundTripsAroundTheBlockBoundary) {
    for (size_t n :
         {size_t(0), size_t(1), size_t(32767), size_t(32768), size_t(32769), size_t(65536), size_t(100003)}) {
        for (const std::string& data : {Random(n, unsigned(n)), Repetitive(n), std::string(n, '\x5A')}) {
            const std::string form = BlockCompress(data);
            ASSERT_EQ(BlockDecompress(form, data.size()), data) << n;
        }
    }
}

TEST(ZRKBlockCodec, EncoderStoresWhatItCannotShorten) {
    // 100 random bytes: total 4 + 101 = 105, one block of 101 bytes: 128 and the data.
    const std::string data = Random(100, 3);
    const std::string form = BlockCompress(data);
    EXPECT_EQ(form, LE32(105) + LE32(101) + Bytes({128}) + data);
}

TEST(ZRKBlockCodec, EncoderCodesRunsAndCopies) {
    // 5000 equal bytes: runs of 4095 (extra 4079 = 0x0FEF) and 905 (extra 889 = 0x0379) under
    // one control word 0xC000: a block of 1 + 2 + 4 + 4 = 11 bytes.
    EXPECT_EQ(BlockCompress(std::string(5000, 'A')),
              LE32(15) + LE32(11) + Bytes({64, 0xC0, 0x00, 0, 0x0F, 0xEF, 'A', 0, 0x03, 0x79, 'A'}));
    // Repeated text shrinks well below its size.
    const std::string text = Repetitive(32768);
    EXPECT_LT(BlockCompress(text).size(), text.size() / 2);
}

} // namespace
