// SPDX-License-Identifier: MIT
// Paints push and speed buttons in every face style and state, classic and themed by the
// style engine, and writes the sheet to buttons-sheet.png in the working folder for a look
// by eye.  The checks make sure each cell got a face, and that a themed and a classic face
// of the same style differ.
#include "../platform/graphics/Surface.h"
#include "ButtonTestEnv.h"
#include "buttons/ZRKButton.h"
#include "buttons/ZRKSpeedButton.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ImageFile.h"
#include "platform/widgets/Menus.h"

#include <filesystem>

using namespace zrk;
using namespace zrk::test;
using BS = TZRKButtonState;
using US = TZRKUserButtonStyle;

namespace {

constexpr TColorRef kBack = RGB(236, 236, 228);

// A 12 x 12 glyph: a green square with a dark corner on a keyed magenta ground.
std::unique_ptr<TBitmap> Square() {
    auto b = std::make_unique<TBitmap>(12, 12);
    TCanvas* c = b->Canvas();
    c->Brush().SetColor(TColor(RGB(255, 0, 255)));
    c->FillRect({0, 0, 12, 12});
    c->Brush().SetColor(TColor(RGB(40, 160, 60)));
    c->FillRect({2, 2, 10, 10});
    c->Brush().SetColor(TColor(RGB(20, 60, 20)));
    c->FillRect({2, 2, 6, 6});
    b->SetTransparentColor(TColor(RGB(255, 0, 255)));
    return b;
}

// Cells differ from the sheet's ground and hold more than one colour.
bool HasFace(const TSurface& s, const TRect& r) {
    TColorRef first = s.At(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
    bool other = false, ink = false;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            ink |= s.At(x, y) != kBack;
            other |= s.At(x, y) != first;
        }
    return ink && other;
}

bool SameCells(const TSurface& s, const TRect& a, const TRect& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (s.At(a.Left + x, a.Top + y) != s.At(b.Left + x, b.Top + y)) return false;
    return true;
}

} // namespace

struct ButtonSheet : ButtonEnv {};

TEST_F(ButtonSheet, EveryStyleAndStateClassicAndThemed) {
    static const char16_t* const styles[] = {
        u"Win31",    u"Win40",   u"Brimo",      u"BrimoFlat", u"Flat",   u"FlatUnCol", u"Navigator",
        u"Explorer", u"ExplCol", u"Integrated", u"Combo",     u"Office", u"OffTransp", u"Win40Ext"};
    // Push: up, hot, down, default + focus, disabled.  Speed: up, hot, down, option set,
    // disabled, split with its menu open.
    static const char16_t* const pushStates[] = {u"up", u"hot", u"down", u"focus", u"off"};
    static const char16_t* const speedStates[] = {u"up", u"hot", u"down", u"set", u"off", u"split"};
    const int cellW = 68, cellH = 30, left = 70, top = 34;
    const int blockW = 5 * cellW + 6 * cellW + 12;
    const int W = left + 2 * blockW, H = top + 14 * cellH + 4;
    TSurface s(W, H, kBack);
    TCanvas c;
    c.SetHandle(s.Dc);
    c.Font().SetName(u"Arial");
    c.Font().SetHeight(-10);
    c.Brush().SetStyle(TBrushStyle::bsClear);
    for (int row = 0; row < 14; ++row) c.TextOut(4, top + row * cellH + 9, styles[row]);
    for (int themed = 0; themed < 2; ++themed) {
        int x0 = left + themed * blockW;
        c.TextOut(x0, 2, themed ? u"themed: push" : u"classic: push");
        c.TextOut(x0 + 5 * cellW + 6, 2, u"speed");
        for (int i = 0; i < 5; ++i) c.TextOut(x0 + i * cellW + 4, 18, pushStates[i]);
        for (int i = 0; i < 6; ++i) c.TextOut(x0 + (5 + i) * cellW + 10, 18, speedStates[i]);
    }

    Show();
    auto glyph = Square();
    auto* menu = new TPopupMenu(F);
    menu->Items()->AddItem(u"One");
    TWinControl* focusElsewhere = new TTestWin(F, "edit", F, Bounds(250, 170, 20, 10));
    std::vector<TRect> cells;
    for (int themed = 0; themed < 2; ++themed) {
        TZRKThemeMode mode = themed ? TZRKThemeMode::ttmPlatform : TZRKThemeMode::ttmNone;
        int x0 = left + themed * blockW;
        for (int row = 0; row < 14; ++row) {
            int y = top + row * cellH;
            for (int st = 0; st < 5; ++st) {
                auto* b = new TZRKButton(F);
                b->SetBoundsRect(Bounds(0, 0, cellW - 4, cellH - 4));
                b->SetCaption(u"Push");
                b->SetThemeMode(mode);
                b->SetButtonStyle(US(row));
                b->SetGlyph(glyph.get());
                b->SetParent(F);
                focusElsewhere->SetFocus();
                if (st == 1) b->Perform(CM_MOUSEENTER, 0, LPARAM(b));
                if (st == 2) b->Perform(BM_SETSTATE, 1);
                if (st == 3) {
                    b->SetDefault(true);
                    b->SetFocus();
                }
                if (st == 4) b->SetEnabled(false);
                b->PaintTo(s.Dc, x0 + st * cellW, y);
                cells.push_back(Bounds(x0 + st * cellW, y, cellW - 4, cellH - 4));
                delete b;
            }
            for (int st = 0; st < 6; ++st) {
                auto* b = new TZRKSpeedButton(F);
                b->SetBoundsRect(Bounds(0, 0, cellW - 4, cellH - 4));
                b->SetCaption(u"Speed");
                b->SetColor(clBtnFace); // shows the checked pattern of the option-set look
                b->SetThemeMode(mode);
                b->SetButtonStyle(US(row));
                b->SetGlyph(glyph.get());
                b->SetParent(F);
                if (st == 1) b->DoStateChange(BS::bsMouseOver);
                if (st == 2) b->DoStateChange(BS::bsDown);
                if (st == 3) {
                    b->SetGroupIndex(1);
                    b->SetPressed(true);
                }
                if (st == 4) b->SetEnabled(false);
                if (st == 5) {
                    b->SetDropDownMenu(menu);
                    b->SetDropDownCombo(true);
                    b->SetWidth(cellW - 4);
                    b->DoStateChange(BS::bsDropDownOpen);
                }
                TRect cell = Bounds(x0 + (5 + st) * cellW + 6, y, cellW - 4, cellH - 4);
                // A windowless control paints on its parent: fill its cell as the parent would.
                HBRUSH face = CreateSolidBrush(ColorToRGB(clBtnFace));
                FillRect(s.Dc, cell, face);
                DeleteObject(face);
                b->PaintTo(s.Dc, cell.Left, cell.Top);
                cells.push_back(cell);
                delete b;
            }
        }
    }
    c.SetHandle(nullptr);
    std::string path = (std::filesystem::current_path() / "buttons-sheet.png").string();
    SaveBitmapToFile(s.Bmp, U(path));

    int faceless = 0;
    for (const TRect& r : cells) faceless += !HasFace(s, r);
    EXPECT_EQ(faceless, 0);
    // The Win40 push button, up: the theme engine's face is not the classic one.
    const size_t perBlock = 14 * 11;
    EXPECT_FALSE(SameCells(s, cells[1 * 11], cells[perBlock + 1 * 11]));
}
