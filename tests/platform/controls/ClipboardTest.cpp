// SPDX-License-Identifier: MIT
#include "ControlTestEnv.h"

#include "platform/controls/Clipboard.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Gdi.h"

#include <cstring>
#include <memory>

using namespace zrk;
using namespace zrk::test;

namespace {

struct ClipboardEnv : ControlEnv {
    void TearDown() override {
        // The contents would otherwise carry over into the next test.
        Clipboard().Clear();
        ControlEnv::TearDown();
    }
    // A small picture whose pixels tell their position apart.
    static std::unique_ptr<TBitmap> Picture(TPixelFormat format = TPixelFormat::pf24bit) {
        auto b = std::make_unique<TBitmap>();
        b->SetPixelFormat(format);
        b->SetSize(5, 3);
        b->Canvas()->SetPixel(0, 0, clRed);
        b->Canvas()->SetPixel(4, 2, clBlue);
        b->Canvas()->SetPixel(2, 1, clLime);
        return b;
    }
    static void ExpectSamePicture(TBitmap& a, TBitmap& b) {
        // Sizes are asserted first, so the pixel loop cannot read past either picture.
        ASSERT_EQ(a.Width(), b.Width());
        ASSERT_EQ(a.Height(), b.Height());
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                EXPECT_EQ(a.Canvas()->Pixel(x, y), b.Canvas()->Pixel(x, y)) << x << "," << y;
    }
};

TEST_F(ClipboardEnv, NamedFormatsAreNumberedOncePerName) {
    Word a = RegisterClipboardFormat(u"Zrk Rich Cells");
    Word b = RegisterClipboardFormat(u"zrk rich CELLS");
    Word c = RegisterClipboardFormat(u"Zrk Other");
    // Named formats are numbered from 0xC000 up. The same name in another case gets the same
    // number, and an empty name gets 0.
    EXPECT_GE(a, 0xC000);
    EXPECT_EQ(a, b) << "names ignore case";
    EXPECT_NE(a, c);
    EXPECT_EQ(RegisterClipboardFormat(u""), 0);
    String name;
    ASSERT_TRUE(GetClipboardFormatName(c, name));
    EXPECT_EQ(name, u"Zrk Other");
    // Only registered names can be looked up. The predefined CF_TEXT and a number never handed out
    // both fail.
    EXPECT_FALSE(GetClipboardFormatName(CF_TEXT, name));
    EXPECT_FALSE(GetClipboardFormatName(Word(c + 100), name));
}

TEST_F(ClipboardEnv, BitmapIsCopiedInAndOut) {
    auto pic = Picture();
    Clipboard().SetAsText(u"old");
    Clipboard().Assign(pic.get());
    pic->Canvas()->SetPixel(0, 0, clYellow); // the clipboard holds its own copy
    // Assign replaced the earlier text and offers the picture both as a bitmap handle and as
    // packed bytes.
    EXPECT_TRUE(Clipboard().HasFormat(CF_BITMAP));
    EXPECT_TRUE(Clipboard().HasFormat(CF_DIB)) << "the packed form is offered too";
    EXPECT_FALSE(Clipboard().HasFormat(CF_PALETTE)) << "no colour table above 8 bits";
    EXPECT_FALSE(Clipboard().HasFormat(CF_TEXT)) << "the bitmap replaced the text";
    TBitmap out;
    Clipboard().AssignTo(&out);
    EXPECT_EQ(out.Canvas()->Pixel(0, 0), clRed);
    EXPECT_EQ(out.Canvas()->Pixel(4, 2), clBlue);
    EXPECT_EQ(out.Width(), 5);
    Clipboard().SetAsText(u"new");
    EXPECT_FALSE(Clipboard().HasFormat(CF_BITMAP));
    // Once text has replaced the bitmap, there is nothing to copy into a bitmap, and AssignTo
    // throws.
    EXPECT_THROW(Clipboard().AssignTo(&out), EInvalidOperation);
}

TEST_F(ClipboardEnv, HandlesPassOwnershipAndAreChecked) {
    auto pic = Picture();
    // The handle is taken out of the TBitmap so the clipboard becomes its only owner.
    Clipboard().SetAsHandle(CF_BITMAP, pic->ReleaseHandle());
    HGDIOBJ h = Clipboard().GetAsHandle(CF_BITMAP);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetObjectType(h), OBJ_BITMAP);
    TBitmap copy;
    Clipboard().AssignTo(&copy);
    EXPECT_EQ(copy.Canvas()->Pixel(2, 1), clLime);
    HBRUSH brush = CreateSolidBrush(clRed);
    // The handle's object type must match the format: a brush is refused as CF_BITMAP, and a
    // bitmap as CF_PALETTE.
    EXPECT_THROW(Clipboard().SetAsHandle(CF_BITMAP, brush), EInvalidArgument);
    EXPECT_THROW(Clipboard().SetAsHandle(CF_PALETTE, Clipboard().GetAsHandle(CF_BITMAP)), EInvalidArgument);
    DeleteObject(brush);
    EXPECT_TRUE(Clipboard().HasFormat(CF_BITMAP)) << "a refused handle leaves the contents";
    EXPECT_EQ(Clipboard().GetAsHandle(CF_TEXT), nullptr);
}

TEST_F(ClipboardEnv, PackedImageRoundTripsAndBadOnesAreRefused) {
    auto pic = Picture();
    Clipboard().Assign(pic.get());
    std::string dib;
    ASSERT_TRUE(Clipboard().GetBuffer(CF_DIB, dib));
    EXPECT_EQ(dib.substr(0, 2), std::string("\x28\x00", 2)) << "starts with the 40-byte header size";
    Clipboard().Clear();
    Clipboard().SetBuffer(CF_DIB, dib);
    ASSERT_TRUE(Clipboard().HasFormat(CF_BITMAP));
    TBitmap back;
    Clipboard().AssignTo(&back);
    ExpectSamePicture(*pic, back);
    // The bad inputs are empty data, four bytes, 30 bytes (shorter than the 40-byte header), and
    // the full image missing its last four pixel bytes.
    const std::string bad[] = {"", "bits", dib.substr(0, 30), dib.substr(0, dib.size() - 4)};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.size());
        EXPECT_THROW(Clipboard().SetBuffer(CF_DIB, b), EInvalidGraphic);
        EXPECT_TRUE(Clipboard().HasFormat(CF_BITMAP)) << "bad data leaves the clipboard as it was";
    }
    // CF_BITMAP is held as a handle, so raw bytes under it are refused with EInvalidArgument.
    EXPECT_THROW(Clipboard().SetBuffer(CF_BITMAP, "x"), EInvalidArgument);
}

TEST_F(ClipboardEnv, PaletteComesWithAnIndexedBitmap) {
    auto pic = Picture(TPixelFormat::pf8bit);
    Clipboard().Assign(pic.get());
    ASSERT_TRUE(Clipboard().HasFormat(CF_PALETTE));
    auto* pal = static_cast<HPALETTE>(Clipboard().GetAsHandle(CF_PALETTE));
    ASSERT_NE(pal, nullptr);
    EXPECT_EQ(GetObjectType(pal), OBJ_PAL);
    TPaletteEntry mine[256], theirs[256];
    UINT n = GetPaletteEntries(pic->Palette(), 0, 256, mine);
    ASSERT_GT(n, 0u);
    ASSERT_EQ(GetPaletteEntries(pal, 0, 256, theirs), n);
    // The clipboard's palette must match the picture's entry for entry, byte by byte, over the n
    // entries the picture has.
    for (UINT i = 0; i < n; ++i) EXPECT_EQ(std::memcmp(&mine[i], &theirs[i], sizeof mine[i]), 0) << i;
}

TEST_F(ClipboardEnv, FormatsPutInOneBracketStayTogether) {
    Word own = RegisterClipboardFormat(u"Zrk Cells");
    auto pic = Picture();
    Clipboard().SetBuffer(own, "stale");
    // Inside an Open/Close bracket, each put adds its format instead of clearing the others. A
    // nested Open needs its own Close, and the bracket ends at the outer Close.
    Clipboard().Open();
    Clipboard().SetAsText(u"cells as text");
    Clipboard().Open(); // brackets nest
    Clipboard().Assign(pic.get());
    Clipboard().Close();
    Clipboard().SetBuffer(own, "cells");
    Clipboard().Close();
    EXPECT_EQ(Clipboard().AsText(), u"cells as text");
    EXPECT_TRUE(Clipboard().HasFormat(CF_BITMAP));
    std::string d;
    ASSERT_TRUE(Clipboard().GetBuffer(own, d));
    EXPECT_EQ(d, "cells");
    // Outside a bracket each put replaces everything.
    Clipboard().SetBuffer(own, "alone");
    EXPECT_FALSE(Clipboard().HasFormat(CF_TEXT));
    EXPECT_FALSE(Clipboard().HasFormat(CF_BITMAP));
    Clipboard().Close(); // an unmatched close does no harm
    Clipboard().SetAsText(u"x");
    // The extra Close left no bracket open: this put again replaced everything, including the own
    // format.
    EXPECT_FALSE(Clipboard().HasFormat(own));
}

} // namespace

TEST_F(ClipboardEnv, CodecsBelowTheRuntimeReachThisClipboard) {
    TClipboardAccess* access = ClipboardAccess();
    // The access interface is the same object as Clipboard(), so data put through one is seen
    // through the other. The Clear that follows shows the reverse direction.
    ASSERT_EQ(access, static_cast<TClipboardAccess*>(&Clipboard()));
    Word format = RegisterClipboardFormat(u"Zrk Seam Probe");
    access->SetBuffer(format, "cells");
    std::string data;
    ASSERT_TRUE(Clipboard().GetBuffer(format, data));
    EXPECT_EQ(data, "cells");
    Clipboard().Clear();
    EXPECT_FALSE(access->HasFormat(format));
}
