// SPDX-License-Identifier: MIT
#include "images/ZRKPNGObject.h"
#include "PngTestUtil.h"
#include "images/PngCrc.h"
#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

using namespace zrk;
using namespace pngtest;

namespace {

// Loads the picture from a stream over the bytes of the given string.
void Load(TZRKPNGObject& png, const std::string& bytes) {
    TPointerStream s(bytes.data(), Int64(bytes.size()));
    png.LoadFromStream(s);
}

// Saves into a memory stream and returns everything written as one string of file bytes.
std::string Save(TZRKPNGObject& png) {
    TMemoryStream s;
    png.SaveToStream(s);
    return std::string(s.Bytes());
}

// Loading must fail with exactly that class and message.
template <class E> void ExpectLoadError(const std::string& bytes, const char16_t* message) {
    // Passes only when loading throws an EZRKPNGError whose class is exactly E, compared by class
    // identity so a subclass does not match, and whose message equals message; any other exception
    // type leaves the function and fails the test.
    TZRKPNGObject png;
    try {
        Load(png, bytes);
        ADD_FAILURE() << "loaded";
    } catch (const EZRKPNGError& e) {
        EXPECT_EQ(&e.ClassType(), &E::StaticClass()) << e.what();
        EXPECT_EQ(e.Message(), String(message));
    }
}

// Chunk types of a file in file order.
std::vector<std::string> ChunkTypes(const std::string& file) {
    std::vector<std::string> t;
    for (auto& c : SplitChunks(file)) t.push_back(c.Type);
    return t;
}

// 8-bit grey rows with filter byte 0.
std::string GreyRows(int w, int h, int seed = 0) {
    // Each row starts with filter byte 0, followed by samples (x*7 + y*13 + seed) & 0xFF; for
    // example x = 2, y = 1 gives 27.
    std::string rows;
    for (int y = 0; y < h; ++y) {
        rows += '\0';
        for (int x = 0; x < w; ++x) rows += char((x * 7 + y * 13 + seed) & 0xFF);
    }
    return rows;
}

TEST(PngCrc, MatchesZlib) {
    // Lengths 0, 1, 3, 4, 5, 17 and the whole string cover empty input and both partial and whole
    // four-byte steps.
    const std::string data = "IEND and some more bytes to cross the four-byte steps";
    for (size_t n : {0u, 1u, 3u, 4u, 5u, 17u, unsigned(data.size())})
        EXPECT_EQ(PngUpdateCrc(0, data.data(), n),
                  crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(n)));
    // Continuing a CRC over the rest must equal a single pass over all bytes.
    EXPECT_EQ(PngUpdateCrc(PngUpdateCrc(0, data.data(), 10), data.data() + 10, data.size() - 10),
              PngUpdateCrc(0, data.data(), data.size()));
}

TEST(PngLoad, ReadsHeaderAndPixels) {
    TZRKPNGObject png;
    Load(png, MakePng(5, 3, 8, 0, GreyRows(5, 3)));
    EXPECT_EQ(png.Width(), 5);
    EXPECT_EQ(png.Height(), 3);
    EXPECT_EQ(png.Header().IHDRData.ColorType, 0);
    // Pixel (2,1) holds 2*7 + 1*13 = 27, shown as grey 27.
    EXPECT_EQ(png.Pixel(2, 1), RGBColor(27, 27, 27));
    // The list keeps IHDR, IDAT and IEND.
    EXPECT_EQ(png.Chunks().Count(), 3);
}

TEST(PngLoad, RejectsBadFiles) {
    const std::string rows = Zlib(GreyRows(4, 4));
    const std::string body = Chunk("IDAT", rows) + Chunk("IEND", "");
    // The last signature byte is 0x0b instead of 0x0a.
    ExpectLoadError<EZRKPNGInvalidFileHeader>("\x89PNG\r\n\x1a\x0b" + Ihdr(4, 4, 8, 0) + body,
                                              pngtest::msg::InvalidFileHeader);
    // A signature cut off after four bytes is also a bad header, not an unexpected end.
    ExpectLoadError<EZRKPNGInvalidFileHeader>("\x89PN", pngtest::msg::InvalidFileHeader);
    // A gAMA chunk comes before IHDR.
    ExpectLoadError<EZRKPNGIHDRNotFirst>(Signature() + Chunk("gAMA", Be32(45455)) + Ihdr(4, 4, 8, 0) + body,
                                         pngtest::msg::IHDRNotFirst);
    // Header only: the stream ends before any IDAT or IEND.
    ExpectLoadError<EZRKPNGUnexpectedEnd>(Signature() + Ihdr(4, 4, 8, 0), pngtest::msg::UnexpectedEnd);
    // IEND arrives without any IDAT.
    ExpectLoadError<EZRKPNGNoImageData>(Signature() + Ihdr(4, 4, 8, 0) + Chunk("IEND", ""),
                                        pngtest::msg::NoImageData);
    // An IHDR body of 12 zero bytes, one short of the 13 the standard gives it.
    ExpectLoadError<EZRKPNGInvalidIHDR>(Signature() + Chunk("IHDR", std::string(12, '\0')) + body,
                                        pngtest::msg::InvalidIHDR);
    // Width or height 65536 is one past the accepted range; 65535 loads in
    // TheLargestHeaderLoadsWhatItsDataHolds.
    ExpectLoadError<EZRKPNGSizeExceeds>(Signature() + Ihdr(65536, 4, 8, 0) + body, pngtest::msg::SizeExceeds);
    ExpectLoadError<EZRKPNGSizeExceeds>(Signature() + Ihdr(4, 65536, 8, 0) + body, pngtest::msg::SizeExceeds);
    // The sixth Ihdr argument sets compression method 1 and the fifth sets interlace method 2;
    // neither is known.
    ExpectLoadError<EZRKPNGUnknownCompression>(Signature() + Ihdr(4, 4, 8, 0, 0, 1) + body,
                                               pngtest::msg::UnknownCompression);
    ExpectLoadError<EZRKPNGUnknownInterlace>(Signature() + Ihdr(4, 4, 8, 0, 2) + body,
                                             pngtest::msg::UnknownInterlace);
    // Bytes that do not inflate; the message carries zlib's description and its code -3.
    ExpectLoadError<EZRKPNGZLIBError>(
        Signature() + Ihdr(4, 4, 8, 0) + Chunk("IDAT", "\x78\x9c\xff\xff\xff") + body,
        u"Could not decompress the image because it contains invalid compressed "
        u"data.\r\n Description: data error (-3)");
}

TEST(PngLoad, ValidatesHeaderLikeCreateBlank) {
    // IDAT and IEND are valid, so only the header can make each case fail.
    const std::string body = Chunk("IDAT", Zlib(GreyRows(4, 4))) + Chunk("IEND", "");
    struct Case {
        uint32_t w, h;
        int depth, type;
    };
    // Zero width, zero height, then depth and type pairs the standard forbids: grey at 3 bits,
    // colour at 4, palette at 16, grey with alpha at 4, colour with alpha at 1, and the undefined
    // colour type 5.
    for (Case c : {Case{0, 4, 8, 0}, Case{4, 0, 8, 0}, Case{4, 4, 3, 0}, Case{4, 4, 4, 2}, Case{4, 4, 16, 3},
                   Case{4, 4, 4, 4}, Case{4, 4, 1, 6}, Case{4, 4, 8, 5}})
        ExpectLoadError<EZRKPNGInvalidIHDR>(Signature() + Ihdr(c.w, c.h, c.depth, c.type) + body,
                                            pngtest::msg::InvalidIHDR);
    // A second IHDR after a valid first one is also refused.
    ExpectLoadError<EZRKPNGInvalidIHDR>(Signature() + Ihdr(4, 4, 8, 0) + Ihdr(4, 4, 8, 0) + body,
                                        pngtest::msg::InvalidIHDR);
}

TEST(PngLoad, TheLargestHeaderLoadsWhatItsDataHolds) {
    // 65535 x 65535 one-bit grey: the size is accepted, only the rows the data holds are set.
    // The file ends inside its image (a flushed, unfinished stream), so the rest stays 0.
    std::string row(1 + 8192, '\0');
    row[1] = char(0x80); // the first pixel white
    z_stream zs{};
    ASSERT_EQ(deflateInit(&zs, 6), Z_OK);
    std::string flushed(1024, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(row.data());
    zs.avail_in = uInt(row.size());
    zs.next_out = reinterpret_cast<Bytef*>(flushed.data());
    zs.avail_out = uInt(flushed.size());
    // Z_SYNC_FLUSH emits all of the first row without ending the stream, so inflating runs out of
    // data inside the image.
    ASSERT_EQ(deflate(&zs, Z_SYNC_FLUSH), Z_OK);
    flushed.resize(flushed.size() - zs.avail_out);
    deflateEnd(&zs);
    // No IEND follows, yet loading succeeds.
    const std::string file = Signature() + Ihdr(65535, 65535, 1, 0) + Chunk("IDAT", flushed);
    TZRKPNGObject png;
    Load(png, file);
    EXPECT_EQ(png.Width(), 65535);
    EXPECT_EQ(png.Height(), 65535);
    EXPECT_EQ(png.Pixel(0, 0), RGBColor(255, 255, 255));
    EXPECT_EQ(png.Pixel(1, 0), RGBColor(0, 0, 0));
    // Rows that never arrived read as black.
    EXPECT_EQ(png.Pixel(65534, 65534), RGBColor(0, 0, 0));
}

TEST(PngLoad, ChunkLengthsAreChecked) {
    const std::string head = Signature() + Ihdr(4, 4, 8, 0);
    // Above 2^31 - 1, and past the end of the stream.
    ExpectLoadError<EZRKPNGUnexpectedEnd>(head + Be32(0x80000000u) + "tEXt" + "abc",
                                          pngtest::msg::UnexpectedEnd);
    ExpectLoadError<EZRKPNGUnexpectedEnd>(head + Be32(100) + "tEXt" + std::string(50, 'a'),
                                          pngtest::msg::UnexpectedEnd);
    // Data there but the CRC cut off.
    ExpectLoadError<EZRKPNGUnexpectedEnd>(head + Be32(3) + "tEXt" + "a\0b" + "\x01\x02",
                                          pngtest::msg::UnexpectedEnd);
    // The same oversized length on IDAT with nothing after the type.
    ExpectLoadError<EZRKPNGUnexpectedEnd>(head + Be32(0x80000000u) + "IDAT", pngtest::msg::UnexpectedEnd);
}

TEST(PngLoad, TruncatedImageKeepsTheRowsThatArrived) {
    const int w = 64, h = 64;
    std::string rows = GreyRows(w, h);
    // With level 0 the compressed half holds the first rows uncompressed.
    std::string z = Zlib(rows, 0); // stored blocks: the first rows sit at the start
    std::string file =
        Signature() + Ihdr(w, h, 8, 0) + Be32(uint32_t(z.size())) + "IDAT" + z.substr(0, z.size() / 2);
    TZRKPNGObject png;
    Load(png, file);
    // 3*7 + 1*13 = 34.
    EXPECT_EQ(png.Pixel(3, 1), RGBColor(34, 34, 34));
    EXPECT_EQ(png.Pixel(3, h - 1), 0u); // never arrived
    TZRKPNGObject back;
    // The rows kept after truncation survive a save and reload unchanged.
    Load(back, Save(png));
    EXPECT_EQ(back.ToRGBA(), png.ToRGBA());
}

TEST(PngLoad, SplitImageDataLoadsAsOneImage) {
    const std::string rows = GreyRows(16, 16);
    const std::string z = Zlib(rows);
    std::string file = Signature() + Ihdr(16, 16, 8, 0);
    // 7-byte IDAT pieces, the last one shorter when the size is not a multiple of 7.
    for (size_t i = 0; i < z.size(); i += 7) file += Chunk("IDAT", z.substr(i, 7));
    file += Chunk("IEND", "");
    TZRKPNGObject split, whole;
    Load(split, file);
    Load(whole, MakePng(16, 16, 8, 0, rows));
    EXPECT_EQ(split.ToRGBA(), whole.ToRGBA());
    // On save the pieces are joined into one IDAT.
    EXPECT_EQ(ChunkTypes(Save(split)), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));

    // IDAT chunks must be consecutive; a tEXt between them raises MissingMultipleIDAT.
    std::string broken = Signature() + Ihdr(16, 16, 8, 0) + Chunk("IDAT", z.substr(0, 10)) +
                         Chunk("tEXt", "a\0b") + Chunk("IDAT", z.substr(10)) + Chunk("IEND", "");
    ExpectLoadError<EZRKPNGMissingMultipleIDAT>(broken, pngtest::msg::MissingMultipleIDAT);
}

// Complete image data are inflated in one piece; whatever that cannot take (a wrong
// checksum, several zlib streams, data in a file) must load exactly as the streamed inflate does.
TEST(PngLoad, WholeAndStreamedInflateAgree) {
    const int w = 40, h = 30;
    std::string rows;
    for (int y = 0; y < h; ++y) {
        rows += char(y % 5); // every filter type
        // Colour type 2, so each row holds w*3 samples after its filter byte.
        for (int x = 0; x < w * 3; ++x) rows += char((x * 5 + y * 11 + x * y) & 0xFF);
    }
    const std::string head = Signature() + Ihdr(w, h, 8, 2);
    const std::string text = Chunk("tEXt", std::string("k\0v", 3));
    const std::string z = Zlib(rows);
    const std::string good = head + Chunk("IDAT", z) + text + Chunk("IEND", "");
    TZRKPNGObject ref;
    Load(ref, good);
    ASSERT_EQ(ref.Width(), w);

    std::string badSum = z;
    // The last byte belongs to the zlib trailer.
    badSum.back() = char(badSum.back() ^ 0x55); // the checksum is not checked
    // Two separate zlib streams, one per half of the rows.
    const std::string half1 = Zlib(rows.substr(0, rows.size() / 2)),
                      half2 = Zlib(rows.substr(rows.size() / 2));
    std::string split = head;
    for (size_t i = 0; i < z.size(); i += 50) split += Chunk("IDAT", z.substr(i, 50));
    // A spoiled checksum, two zlib streams in two IDATs, and 50-byte pieces followed by an empty
    // IDAT; each must give the reference pixels and save as one IDAT with the tEXt kept after it.
    const std::vector<std::string> variants = {
        head + Chunk("IDAT", badSum) + text + Chunk("IEND", ""),
        head + Chunk("IDAT", half1) + Chunk("IDAT", half2) + text + Chunk("IEND", ""),
        split + Chunk("IDAT", "") + text + Chunk("IEND", ""),
    };
    for (const std::string& file : variants) {
        TZRKPNGObject png;
        Load(png, file);
        EXPECT_EQ(png.ToRGBA(), ref.ToRGBA());
        EXPECT_EQ(ChunkTypes(Save(png)), (std::vector<std::string>{"IHDR", "IDAT", "tEXt", "IEND"}));
        // The same through a file stream, which is read piece by piece.
        const std::string path = "/tmp/zrk_png_paths_" + std::to_string(getpid()) + ".png";
        {
            // Closing the scope ends the writer before the same path is read back.
            TFileStream out(Utf8ToString(path), fmCreate);
            out.WriteBuffer(file.data(), Int64(file.size()));
        }
        TZRKPNGObject fromFile;
        fromFile.LoadFromFile(Utf8ToString(path));
        std::remove(path.c_str());
        EXPECT_EQ(fromFile.ToRGBA(), ref.ToRGBA());
        // IHDR, IDAT, tEXt and IEND, whether the source held one IDAT or many.
        EXPECT_EQ(fromFile.Chunks().Count(), 4);
    }
}

TEST(PngLoad, KeepsUnknownChunksDropsChrmIgnoresCrc) {
    std::string file =
        MakePng(4, 4, 8, 0, GreyRows(4, 4),
                Chunk("cHRM", std::string(32, '\1')) + Chunk("prVt", std::string("xyz\0\1", 5)));
    // 8 skips the signature, 25 the IHDR (4 length, 4 type, 13 data, 4 CRC), 8 the cHRM length and
    // type, 32 its data; +2 lands inside the cHRM CRC.
    file[8 + 25 + 8 + 32 + 2] ^= 0x55; // spoil the cHRM CRC
    TZRKPNGObject png;
    Load(png, file);
    bool crcsValid = false;
    // The saved file has valid CRCs and four chunks, so cHRM was dropped and the private chunk
    // kept byte for byte right after IHDR.
    auto chunks = SplitChunks(Save(png), &crcsValid);
    EXPECT_TRUE(crcsValid);
    ASSERT_EQ(chunks.size(), 4u);
    EXPECT_EQ(chunks[1].Type, "prVt");
    EXPECT_EQ(chunks[1].Data, std::string("xyz\0\1", 5));
}

TEST(PngLoad, PaletteRules) {
    // Filter byte 0, then the palette indexes 0 to 3.
    const std::string rows = std::string("\0\x00\x01\x02\x03", 5);
    // Two palette entries, red and green.
    const std::string plte2 = Chunk("PLTE", std::string("\xff\0\0\0\xff\0", 6));
    // Entries the file does not give are black.
    TZRKPNGObject png;
    Load(png, MakePng(4, 1, 8, 3, rows, plte2));
    EXPECT_EQ(png.Pixel(0, 0), RGBColor(255, 0, 0));
    EXPECT_EQ(png.Pixel(1, 0), RGBColor(0, 255, 0));
    // Index 3 lies beyond the two entries and reads as black.
    EXPECT_EQ(png.Pixel(3, 0), 0u);
    // Item(2) on a two-entry palette throws.
    EXPECT_THROW(png.Chunks().Find<TZRKPNGChunkPLTE>()->Item(2), EZRKPNGError);
    // Refused: a second PLTE, 4 bytes (not a multiple of 3), 771 bytes (257 entries), and a tRNS
    // of 257 entries.
    ExpectLoadError<EZRKPNGInvalidPalette>(MakePng(4, 1, 8, 3, rows, plte2 + plte2),
                                           pngtest::msg::InvalidPalette);
    ExpectLoadError<EZRKPNGInvalidPalette>(MakePng(4, 1, 8, 3, rows, Chunk("PLTE", "abcd")),
                                           pngtest::msg::InvalidPalette);
    ExpectLoadError<EZRKPNGInvalidPalette>(MakePng(4, 1, 8, 3, rows, Chunk("PLTE", std::string(771, 'a'))),
                                           pngtest::msg::InvalidPalette);
    ExpectLoadError<EZRKPNGInvalidPalette>(
        MakePng(4, 1, 8, 3, rows, plte2 + Chunk("tRNS", std::string(257, 'a'))),
        pngtest::msg::InvalidPalette);
}

TEST(PngLoad, PaletteTransparencyKind) {
    struct Case {
        std::string trns;
        TZRKPNGTransparencyMode mode;
    };
    const std::string rows = std::string("\0\x00\x01\x02\x03", 5);
    // Four entries, every byte 0x40.
    const std::string plte = Chunk("PLTE", std::string(12, '\x40'));
    for (const Case& c :
         {Case{std::string("\xff\0\xff", 3), ptmBit}, Case{std::string("\0", 1), ptmBit},
          Case{std::string("\0\0", 2), ptmPartial}, Case{std::string("\xff\x80", 2), ptmPartial},
          Case{std::string("\xff\xff", 2), ptmPartial}}) {
        TZRKPNGObject png;
        Load(png, MakePng(4, 1, 8, 3, rows, plte + Chunk("tRNS", c.trns)));
        // The size of the tRNS body is printed on failure to tell the cases apart.
        EXPECT_EQ(png.TransparencyMode(), c.mode) << c.trns.size();
    }
}

TEST(PngLoad, GammaTables) {
    TZRKPNGObject png;
    // This gAMA value leaves both tables as identity.
    Load(png, MakePng(4, 4, 8, 0, GreyRows(4, 4), Chunk("gAMA", Be32(45455))));
    for (int i = 0; i < 256; ++i) ASSERT_EQ(png.GammaTable[i], i);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(png.InverseGamma[i], i);
    // A zero gAMA also gives identity tables instead of an error.
    Load(png, MakePng(4, 4, 8, 0, GreyRows(4, 4), Chunk("gAMA", Be32(0))));
    EXPECT_EQ(png.GammaTable[100], 100);
    // 0.5: x = 1 / 1.1, and Round((128 / 255)^(1 / 1.1) * 255) = 136.
    Load(png, MakePng(4, 4, 8, 0, GreyRows(4, 4), Chunk("gAMA", Be32(50000))));
    EXPECT_EQ(png.GammaTable[128], 136);
    EXPECT_EQ(png.GammaTable[0], 0);
    EXPECT_EQ(png.GammaTable[255], 255);
    // Every displayed value maps back to a file value whose display is as near as possible.
    for (int v = 0; v < 256; ++v) {
        // back is v mapped to a file value and displayed again; it must come as close to v as any
        // file value's display does.
        int back = png.GammaTable[png.InverseGamma[v]];
        int bestDist = 256;
        for (int i = 0; i < 256; ++i) bestDist = std::min(bestDist, std::abs(png.GammaTable[i] - v));
        ASSERT_EQ(std::abs(back - v), bestDist) << v;
    }
    // A huge value read unsigned still gives a table, not a failure: g = 40265.3184, so
    // x = 1 / 88583.7, and every sample above 0 shows as Round(255 * (i / 255)^x) = 255.
    Load(png, MakePng(4, 4, 8, 0, GreyRows(4, 4), Chunk("gAMA", Be32(0xF0000000u))));
    EXPECT_EQ(png.GammaTable[0], 0);
    EXPECT_EQ(png.GammaTable[1], 255);
    EXPECT_EQ(png.GammaTable[255], 255);
    EXPECT_EQ(png.InverseGamma[255], 255);               // the last of the samples that show as 255
    EXPECT_EQ(png.Pixel(1, 0), RGBColor(255, 255, 255)); // the sample 7
}

TEST(PngText, RoundTripsAndCapsInflation) {
    // Grey, 8 bits, 2x2.
    auto png = TZRKPNGObject::CreateBlank(0, 8, 2, 2);
    png->AddtEXt("Title", "plain");
    png->AddzTXt("Comment", std::string(5000, 'z'));
    png->AddzTXt("Empty", "");
    TZRKPNGObject back;
    Load(back, Save(*png));
    auto* text = back.Chunks().Find<TZRKPNGChunkTEXT>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Keyword, "Title");
    EXPECT_EQ(text->Text, "plain");
    auto* z = back.Chunks().Find<TZRKPNGChunkzTXT>();
    ASSERT_TRUE(z);
    EXPECT_EQ(z->Text, std::string(5000, 'z'));
    // The chunk after Comment is the Empty one; its empty text comes back as a single space.
    EXPECT_EQ(static_cast<TZRKPNGChunkzTXT*>(back.Chunks().Item(z->Index() + 1))->Text, " ");
    // A bomb: far more text than the cap, inflated from a few kilobytes, reads as no text.
    const std::string bomb = Zlib(std::string(ZRKPNGMaxInflatedText + 1000, 'b'), 9);
    TZRKPNGObject bombed;
    Load(bombed,
         MakePng(2, 1, 8, 0, std::string("\0\0\0", 3), Chunk("zTXt", std::string("k\0\0", 3) + bomb)));
    // Over the cap the whole text is dropped, not cut at the cap.
    EXPECT_EQ(bombed.Chunks().Find<TZRKPNGChunkzTXT>()->Text, "");
}

TEST(PngList, AddRules) {
    auto png = TZRKPNGObject::CreateBlank(3, 8, 4, 4);
    // A palette picture saves as IHDR, PLTE, IDAT, IEND.
    EXPECT_EQ(ChunkTypes(Save(*png)), (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
    png->Chunks().Add<TZRKPNGChunktRNS>();
    png->Chunks().Add<TZRKPNGChunkgAMA>();
    png->Chunks().Add<TZRKPNGChunktIME>();
    png->Chunks().Add<TZRKPNGChunkpHYs>();
    // Each added chunk lands in its ordered place, not in call order: pHYs and gAMA before PLTE,
    // tRNS after it, tIME after IDAT.
    EXPECT_EQ(ChunkTypes(Save(*png)),
              (std::vector<std::string>{"IHDR", "pHYs", "gAMA", "PLTE", "tRNS", "IDAT", "tIME", "IEND"}));
    // Every class listed is now present, so adding another of any of them raises ExistentCritical,
    // gAMA, tRNS and pHYs included.
    for (auto* cls :
         {&TZRKPNGChunkgAMA::ChunkClass(), &TZRKPNGChunktRNS::ChunkClass(), &TZRKPNGChunkpHYs::ChunkClass(),
          &TZRKPNGChunkIHDR::ChunkClass(), &TZRKPNGChunkIDAT::ChunkClass(), &TZRKPNGChunkPLTE::ChunkClass(),
          &TZRKPNGChunkIEND::ChunkClass()}) {
        try {
            png->Chunks().Add(*cls);
            ADD_FAILURE();
        } catch (const EZRKPNGError& e) {
            EXPECT_EQ(e.Message(), String(pngtest::msg::ExistentCritical));
        }
    }
    TZRKPNGObject empty;
    try {
        // Adding text to a picture without a header raises InvalidImage.
        empty.AddtEXt("a", "b");
        ADD_FAILURE();
    } catch (const EZRKPNGError& e) {
        EXPECT_EQ(e.Message(), String(pngtest::msg::InvalidImage));
    }
    // Header throws on an empty picture while Width answers 0.
    EXPECT_THROW(empty.Header(), EZRKPNGHeaderNotPresent);
    EXPECT_EQ(empty.Width(), 0);
    // tRNS without a palette goes before the image data.
    auto grey = TZRKPNGObject::CreateBlank(0, 8, 2, 2);
    grey->Chunks().Add<TZRKPNGChunktRNS>();
    EXPECT_EQ(ChunkTypes(Save(*grey)), (std::vector<std::string>{"IHDR", "tRNS", "IDAT", "IEND"}));
}

TEST(PngSave, FilterBytes) {
    struct Case {
        TFilters filters;
        int expected; // -1: not checked
    };
    const std::string rows = GreyRows(40, 6);
    for (Case c : {Case{FilterSet(pfSub), 1}, Case{FilterSet(pfNone), 0}, Case{0, 0},
                   Case{FilterSet(pfPaeth), 4}, Case{FilterSet(pfAverage), 3}}) {
        TZRKPNGObject png;
        Load(png, MakePng(40, 6, 8, 0, rows));
        png.SetFilters(c.filters);
        const std::string data = ImageData(Save(png));
        // Six rows, each one filter byte plus 40 grey samples.
        ASSERT_EQ(data.size(), 41u * 6);
        for (int y = 0; y < 6; ++y) EXPECT_EQ(int(data[size_t(y) * 41]), c.expected) << y;
    }
}

TEST(PngSave, FilterChoiceByRepeats) {
    // Row 1 is row 0 plus 7: Up gives 7s throughout, Sub follows row 0's irregular steps.
    const uint8_t r0[8] = {1, 50, 3, 200, 17, 90, 33, 140};
    std::string rows;
    rows += '\0';
    for (uint8_t v : r0) rows += char(v);
    rows += '\0';
    for (uint8_t v : r0) rows += char(v + 7);
    TZRKPNGObject png;
    Load(png, MakePng(8, 2, 8, 0, rows));
    // With Sub and Up allowed, Up turns row 1 into 7s, so byte 9, the filter byte after row 0's 9
    // bytes, is 2.
    png.SetFilters(FilterSet(pfSub) | FilterSet(pfUp));
    EXPECT_EQ(int(ImageData(Save(png))[9]), 2);
    // No filter gives any repeat: filter 0.
    Load(png, MakePng(3, 1, 8, 0, std::string("\0\x0a\xc8\x1e", 4)));
    png.SetFilters(AllFilters);
    EXPECT_EQ(int(ImageData(Save(png))[0]), 0);
}

TEST(PngSave, IdatChunksOfMaxSize) {
    const int w = 300, h = 300;
    std::string rows;
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y) {
        rows += '\0';
        for (int x = 0; x < w * 3; ++x) rows += char((seed = seed * 1103515245 + 12345) >> 16);
    }
    TZRKPNGObject png;
    Load(png, MakePng(w, h, 8, 2, rows));
    // A request below 65535 is raised to it, as 1000 shows.
    png.SetMaxIdatSize(1000);
    EXPECT_EQ(png.MaxIdatSize(), 65535);
    png.SetMaxIdatSize(70000);
    // Level 0 keeps the 300*300*3 + 300 = 270300 bytes of random rows from shrinking, so at least
    // three 70000-byte chunks are needed.
    png.SetCompressionLevel(0);
    const std::string file = Save(png);
    std::vector<size_t> sizes;
    for (auto& c : SplitChunks(file))
        if (c.Type == "IDAT") sizes.push_back(c.Data.size());
    ASSERT_GE(sizes.size(), 3u);
    // Every IDAT but the last is exactly the maximum.
    for (size_t i = 0; i + 1 < sizes.size(); ++i) EXPECT_EQ(sizes[i], 70000u);
    EXPECT_LE(sizes.back(), 70000u);
    TZRKPNGObject back;
    Load(back, file);
    EXPECT_EQ(back.ToRGBA(), png.ToRGBA());
}

TEST(PngSave, TwoBitBecomesFourBit) {
    // 2-bit grey 0,1,2,3 are the grey levels 0, 85, 170, 255.
    TZRKPNGObject png;
    // 0x1b packs the 2-bit values 0, 1, 2, 3 into one byte.
    Load(png, MakePng(4, 1, 2, 0, std::string("\0\x1b", 2)));
    const auto before = png.ToRGBA();
    EXPECT_EQ(before[4], 85);
    EXPECT_EQ(before[8], 170);
    png.SetFilters(FilterSet(pfNone));
    const std::string file = Save(png);
    // Byte 8 of the IHDR data is the bit depth: 2-bit data are saved as 4-bit.
    EXPECT_EQ(SplitChunks(file)[0].Data[8], 4);
    // Each 2-bit value v becomes 5v in 4 bits: 0 and 5 in 0x05, 10 and 15 in 0xaf, after filter
    // byte 0.
    EXPECT_EQ(ImageData(file), std::string("\0\x05\xaf", 3));
    TZRKPNGObject back;
    Load(back, file);
    EXPECT_EQ(back.ToRGBA(), before);
}

TEST(PngSave, SixteenBitSamplesRepeatTheHighByte) {
    // 16-bit colour with alpha: samples 0xFFFF, 0x1234, 0x00FF, alpha 0xFFFF.
    std::string rows = std::string("\0", 1) + std::string("\xff\xff\x12\x34\x00\xff\xff\xff", 8);
    TZRKPNGObject png;
    Load(png, MakePng(1, 1, 16, 6, rows));
    png.SetFilters(FilterSet(pfNone));
    // Each 16-bit sample is saved as its high byte twice: 0x1234 becomes 12 12 and 0x00FF becomes
    // 00 00.
    EXPECT_EQ(ImageData(Save(png)), std::string("\0\xff\xff\x12\x12\x00\x00\xff\xff", 9));
}

TEST(PngSave, SixteenBitKeyStaysTransparent) {
    // Two 16-bit grey samples, 0x1234 and 0x5678, with the tRNS key 0x1299.
    std::string rows = std::string("\0", 1) + std::string("\x12\x34\x56\x78", 4);
    TZRKPNGObject png;
    Load(png, MakePng(2, 1, 16, 0, rows, Chunk("tRNS", std::string("\x12\x99", 2))));
    EXPECT_EQ(png.ToRGBA()[3], 0); // the key compares with the high byte
    EXPECT_EQ(png.ToRGBA()[7], 255);
    TZRKPNGObject back;
    Load(back, Save(png));
    // The key's effect survives a save and reload.
    EXPECT_EQ(back.ToRGBA(), png.ToRGBA());
}

TEST(PngObject, AssignCopiesDeeply) {
    TZRKPNGObject src;
    // A gAMA and a private chunk give the copy more than pixels to carry.
    Load(src, MakePng(4, 4, 8, 0, GreyRows(4, 4), Chunk("gAMA", Be32(60000)) + Chunk("prVt", "q")));
    src.SetCompressionLevel(3);
    src.SetInterlaceMethod(imAdam7);
    TZRKPNGObject copy;
    copy.Assign(&src);
    EXPECT_EQ(copy.CompressionLevel(), 3);
    EXPECT_EQ(copy.InterlaceMethod(), imAdam7);
    // The same settings and chunks, so both save to identical bytes.
    EXPECT_EQ(Save(copy), Save(src));
    src.SetPixel(0, 0, RGBColor(255, 255, 255));
    // Changing src afterwards leaves the copy alone, so pixel data are not shared.
    EXPECT_NE(copy.Pixel(0, 0), src.Pixel(0, 0));
    copy.Assign(nullptr);
    EXPECT_TRUE(copy.Empty());
}

TEST(PngObject, ChunkAssignNeedsTheSameClass) {
    auto png = TZRKPNGObject::CreateBlank(3, 8, 2, 2);
    auto* plte = png->Chunks().Find<TZRKPNGChunkPLTE>();
    // An IEND chunk of the same picture, used as a source of another class.
    TZRKPNGChunkIEND other(png.get());
    for (TZRKPNGChunk* target :
         {static_cast<TZRKPNGChunk*>(&png->Header()), static_cast<TZRKPNGChunk*>(plte)}) {
        try {
            target->Assign(other);
            ADD_FAILURE();
        } catch (const EZRKPNGError& e) {
            EXPECT_EQ(e.Message(), String(pngtest::msg::IncompatibleChunks));
        }
    }
    TZRKPNGChunkgAMA gamma(png.get());
    // gAMA also refuses a chunk of another class.
    EXPECT_THROW(gamma.Assign(other), EZRKPNGError);
    TZRKPNGChunk raw(png.get());
    raw.Assign(*plte); // the base class copies any chunk
    // The base chunk takes over the source's name, PLTE.
    EXPECT_EQ(raw.NameStr(), "PLTE");
}

TEST(PngObject, InterlacedSaveMatchesPlain) {
    TZRKPNGObject png;
    Load(png, MakePng(13, 11, 8, 0, GreyRows(13, 11)));
    png.SetInterlaceMethod(imAdam7);
    const std::string file = Save(png);
    // Byte 12 of the IHDR data is the interlace method, 1 for Adam7.
    EXPECT_EQ(SplitChunks(file)[0].Data[12], 1);
    TZRKPNGObject back;
    Load(back, file);
    EXPECT_EQ(back.InterlaceMethod(), imAdam7);
    // Interlacing changes only the file layout; the reloaded pixels match.
    EXPECT_EQ(back.ToRGBA(), png.ToRGBA());
}

TEST(PngObject, ResourcesAndFiles) {
    // The static string lives until the program ends, beyond this test.
    static const std::string file = MakePng(3, 2, 8, 0, GreyRows(3, 2));
    RegisterResource(TResourceType::RCData, u"PNGTESTIMAGE", file.data(), file.size());
    TZRKPNGObject png;
    png.LoadFromResourceName(u"PNGTESTIMAGE");
    EXPECT_EQ(png.Width(), 3);
    try {
        // No resource has ID 4242, so loading fails with EZRKPNGCouldNotLoadResource.
        png.LoadFromResourceID(4242);
        ADD_FAILURE();
    } catch (const EZRKPNGCouldNotLoadResource& e) {
        EXPECT_EQ(e.Message(), String(pngtest::msg::CouldNotLoadResource));
    }
    // A missing file raises the stream's EFOpenError, not a PNG error.
    EXPECT_THROW(png.LoadFromFile(u"/nonexistent/dir/none.png"), EFOpenError);
}

} // namespace
