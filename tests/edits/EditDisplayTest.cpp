// SPDX-License-Identifier: MIT
// The edit's display: unit boundaries against the glyphs actually drawn, horizontal
// scrolling and alignment, the password character, the cue banner, the selection, custom
// buttons, automatic height and the caret's shapes.  Also writes edit-sheet.png (a few
// edits in their looks) to the working folder for a look by eye.
#include "EditControlEnv.h"

#include "bases/ZRKPanel.h"
#include "edits/ZRKCaret.h"
#include "paint/ZRKBevel.h"
#include "platform/controls/Caret.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CustomImageList.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageFile.h"

#include <cstdio>
#include <filesystem>

using namespace zrk;
using namespace zrk::test;

namespace {

// Adds two measuring helpers to EditEnv for the display tests.
struct EditDisplay : EditEnv {
    // Columns of the text rectangle that hold anything but the background.
    std::vector<bool> InkColumns() {
        // Pending paints are done first, so the pixels read are current. Only the first row of the
        // text rectangle is scanned, and a column counts as inked if any of its pixels differs
        // from the edit's background colour.
        TPaintCycle::UpdateAll();
        const TRect& t = E->TextRect();
        const TColorRef bg = ColorToRGB(E->Color());
        std::vector<bool> ink(size_t(E->Width()), false);
        for (int x = t.Left; x < t.Right; ++x)
            for (int y = t.Top; y < t.Top + E->RowHeight() && y < t.Bottom; ++y)
                if (Pixel(x, y) != bg) ink[size_t(x)] = true;
        return ink;
    }
    // Width of a string in the edit's font, measured apart from the edit.
    int Measure(StringView s) {
        // A separate one-pixel bitmap with the same font gives a width that does not depend on how
        // the edit itself draws.
        TBitmap b(1, 1);
        b.Canvas()->SetFont(E->Font());
        return b.Canvas()->TextWidth(s);
    }
};

// Each unit k owns the columns from its boundary CharPosToX(k) - 1 up to the next one.  The
// ink drawn for a glyph must fall inside its own cell, and every visible glyph has ink.
TEST_F(EditDisplay, BoundariesEncloseTheDrawnGlyphs) {
    // tracing adds extra pixels after each unit. toEnd puts the caret past the last unit, so the
    // long text scrolls left and ScrollOffset turns negative.
    struct Case {
        const char* what;
        const char16_t* text;
        WideChar password;
        TAlignment align;
        bool toEnd; // caret at the end (a long text scrolls)
        int tracing = 0;
    } cases[] = {
        {"plain", u"Hm l.E nI", 0, TAlignment::taLeftJustify, false},
        {"right", u"Hm l.E nI", 0, TAlignment::taRightJustify, false},
        {"centred", u"Hm l.E nI", 0, TAlignment::taCenter, false},
        {"password", u"Hm l.E nI", u'*', TAlignment::taLeftJustify, false},
        {"traced", u"Hm l.E nI", 0, TAlignment::taLeftJustify, false, 3},
        {"scrolled", u"H m l . E n I H m l . E n I H m l . E n I H m l . E n I H m l . E n I H m l . E n I",
         0, TAlignment::taLeftJustify, true},
    };
    for (const Case& c : cases) {
        Fresh(c.text, 1);
        E->Font3D()->SetTracing(c.tracing);
        E->SetAlignment(c.align);
        E->SetPasswordChar(c.password);
        if (c.toEnd) E->SetCurrentChar(E->GetLength() + 1);
        if (c.toEnd) {
            ASSERT_LT(E->DisplayText().ScrollOffset(), 0) << "the long text must scroll";
        }
        const std::vector<bool> ink = InkColumns();
        const TRect& t = E->TextRect();
        const String& shown = E->DisplayText().Text();
        // 0 marks a column that lies in no wholly visible unit's cell.
        std::vector<int> owner(ink.size(), 0); // 1-based unit whose cell holds the column
        int visible = 0;
        for (int k = 1; k <= E->GetLength(); ++k) {
            // A unit's cell runs from column a to b - 1, and a < b requires every unit to have a
            // positive width.
            const int a = E->CharPosToX(k) - 1, b = E->CharPosToX(k + 1) - 1;
            ASSERT_LT(a, b) << c.what << " unit " << k;
            // Partly visible units at the edges take no part in the checks.
            if (a < t.Left || b > t.Right) continue; // not wholly visible
            ++visible;
            bool any = false;
            for (int x = a; x < b; ++x) {
                owner[size_t(x)] = k;
                any = any || ink[size_t(x)];
            }
            // The shown text is used, so under a password every unit is a star and must have ink.
            // A space must have none, and every other glyph must have some.
            EXPECT_EQ(any, shown[size_t(k - 1)] != u' ') << c.what << " unit " << k;
        }
        EXPECT_GT(visible, 5) << c.what;
        // Each inked column inside a cell must belong to a unit that is not a space, so no glyph
        // draws into a neighbouring space's cell.
        for (int x = t.Left; x < t.Right; ++x)
            if (ink[size_t(x)] && owner[size_t(x)] != 0) {
                EXPECT_NE(shown[size_t(owner[size_t(x)] - 1)], u' ') << c.what << " ink at " << x;
            }
        // Ink outside every cell may only be a glyph cut at the edge of the rectangle.
        int stray = 0;
        // Stray ink is allowed only when scrolled, up to two widths of "m" for the glyphs cut at
        // the two edges.
        for (int x = t.Left; x < t.Right; ++x) stray += ink[size_t(x)] && owner[size_t(x)] == 0;
        EXPECT_LE(stray, c.toEnd ? 2 * Measure(u"m") : 0) << c.what;
    }
}

// A point is measured from its column's right side: in a unit w pixels wide starting at
// column a, column a + w/2 - 1 lies as far from both boundaries (the tie goes left) and
// column a + w/2 is nearer the right one.
TEST_F(EditDisplay, AClickAtTheMiddleOfAUnitGoesToItsLeftBoundary) {
    Fresh(u"Hm l.E nI", 1);
    int tested = 0;
    for (int k = 1; k <= E->GetLength(); ++k) {
        const int a = E->CharPosToX(k) - 1, w = E->CharPosToX(k + 1) - 1 - a;
        // Only units of even width have an exact middle; odd ones are skipped.
        if (w % 2) continue;
        ++tested;
        // For a unit starting at column 20 that is 8 wide, column 23 is the tie and maps to unit
        // k, and column 24 maps to k + 1.
        const int tie = a + w / 2 - 1;
        EXPECT_EQ(E->CharFromPoint({tie, 5}), k) << "unit " << k;
        EXPECT_EQ(E->CharFromPoint({tie + 1, 5}), k + 1) << "unit " << k;
        EXPECT_EQ(E->CharFromPoint({a, 5}), k) << "unit " << k;
        Clock.Advance(1000);
        // A real press and release at the tie column must put the caret at the same unit that
        // CharFromPoint gives.
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, At(E, tie, 8));
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, At(E, tie, 8));
        EXPECT_EQ(E->CurrentChar(), k);
    }
    EXPECT_GT(tested, 0);
    // The leftmost column maps to the first position, and the last column maps to one past the
    // last unit.
    EXPECT_EQ(E->CharFromPoint({0, 5}), 1);
    EXPECT_EQ(E->CharFromPoint({E->Width() - 1, 5}), E->GetLength() + 1);
}

TEST_F(EditDisplay, NarrowTextFollowsTheAlignment) {
    Fresh(u"abc", 1);
    const TRect& t = E->TextRect();
    E->SetAlignment(TAlignment::taRightJustify);
    // Right-justified, the end boundary of "abc" falls on the rectangle's right edge.
    EXPECT_EQ(E->CharPosToX(4) - 1, t.Right) << "ends at the right edge";
    E->SetAlignment(TAlignment::taCenter);
    // left and right are the free columns on each side. Their difference is the parity of the free
    // width, so an odd spare pixel sits on the right.
    const int left = E->CharPosToX(1) - 1 - t.Left, right = t.Right - (E->CharPosToX(4) - 1);
    EXPECT_EQ(right - left, (t.Width() - Measure(u"abc")) % 2) << "the odd pixel goes right";
    E->SetAlignment(TAlignment::taLeftJustify);
    EXPECT_EQ(E->CharPosToX(1) - 1, t.Left);
}

TEST_F(EditDisplay, TypingAtTheRightEdgeScrollsAQuarterIn) {
    // Typing at the start of a long text walks the caret to the right edge with text beyond.
    Fresh(String(80, u'm'), 1);
    const TRect& t = E->TextRect();
    // The text starts unscrolled, with the caret at the start.
    ASSERT_EQ(E->DisplayText().ScrollOffset(), 0);
    int keys = 0;
    // Each typed character pushes the caret right, and until scrolling starts the caret must stay
    // left of the right edge. keys caps the loop at 200.
    while (E->DisplayText().ScrollOffset() == 0 && keys < 200) {
        Keys('M');
        ++keys;
        const TPoint caret = CaretState().Pos;
        if (E->DisplayText().ScrollOffset() == 0) {
            EXPECT_LT(caret.X, t.Right);
        }
    }
    ASSERT_LT(E->DisplayText().ScrollOffset(), 0);
    // When scrolling starts, the caret is placed a quarter of the rectangle's width in from the
    // right edge, on the top row.
    EXPECT_EQ(CaretState().Pos.X, t.Right - t.Width() / 4);
    EXPECT_EQ(CaretState().Pos.Y, t.Top);
    // Going home scrolls back; deleting from the end never leaves a gap at the right while
    // the text is wider than the edit.
    Keys(VK_HOME);
    EXPECT_EQ(E->DisplayText().ScrollOffset(), 0);
    EXPECT_EQ(CaretState().Pos.X, t.Left);
    Keys(VK_END);
    // This is enough presses for the typed characters and the 80 original ones, plus two more on
    // the empty text that must change nothing.
    for (int i = 0; i < keys + 82; ++i) {
        Keys(VK_BACK);
        const int w = E->DisplayText().Width();
        // While the text is wider than the rectangle, its end boundary stays at or past the right
        // edge; once it fits, the offset is back to 0.
        if (w > t.Width())
            EXPECT_GE(E->CharPosToX(E->GetLength() + 1) - 1, t.Right) << i;
        else
            EXPECT_EQ(E->DisplayText().ScrollOffset(), 0) << i;
    }
    EXPECT_EQ(E->Text(), u"");
}

TEST_F(EditDisplay, APasswordShowsOneCharacterPerUnit) {
    Fresh(u"wide", 1);
    E->SetPasswordChar(u'*');
    // Four characters give four stars.
    EXPECT_EQ(E->DisplayText().Text(), u"****");
    const int star = Measure(u"*");
    for (int p = 1; p <= 5; ++p) {
        E->SetCurrentChar(p);
        // Each boundary and the caret sit (p - 1) star widths from the left edge, whatever the
        // widths of the real glyphs.
        EXPECT_EQ(E->CharPosToX(p) - 1, E->TextRect().Left + (p - 1) * star) << p;
        EXPECT_EQ(CaretState().Pos.X, E->TextRect().Left + (p - 1) * star) << p;
    }
    Keys('X');
    // The display gains one star, while the typed character goes into the real text.
    EXPECT_EQ(E->DisplayText().Text(), u"*****");
    EXPECT_EQ(E->Text(), u"widex");
}

TEST_F(EditDisplay, TheSelectionIsPaintedBetweenItsBoundaries) {
    Fresh(u"Hm l.E nI", 1);
    E->SetHighlightBack(TColor(RGB(0, 160, 0)));
    // Units 3 to 6 are selected. The painted band runs from column a = CharPosToX(3) - 1 to b - 1,
    // and the columns just outside it keep other colours.
    E->SetSelStart(3);
    E->SetSelLength(4);
    TPaintCycle::UpdateAll();
    const int a = E->CharPosToX(3) - 1, b = E->CharPosToX(7);
    const int y = E->TextRect().Top + 1;
    const TColorRef green = RGB(0, 160, 0);
    EXPECT_NE(Pixel(a - 1, y), green);
    EXPECT_EQ(Pixel(a, y), green);
    EXPECT_EQ(Pixel(b - 1, y), green);
    EXPECT_NE(Pixel(b, y), green);
    // Hidden while another control has the focus.
    auto* other = new TTestWin(F, "other", F, Bounds(10, 100, 50, 20));
    // The highlight is not painted while another control has the focus, and it comes back with the
    // focus.
    other->SetFocus();
    TPaintCycle::UpdateAll();
    EXPECT_NE(Pixel(a + 1, y), green);
    E->SetFocus();
    TPaintCycle::UpdateAll();
    EXPECT_EQ(Pixel(a + 1, y), green);
}

TEST_F(EditDisplay, TheCueBannerShowsOnlyWhileEmptyAndUnfocused) {
    auto* other = new TTestWin(F, "other", F, Bounds(10, 100, 50, 20));
    Fresh(u"", 1);
    E->SetCueBanner(u"Type here");
    // Counts the clGray pixels in the text rectangle after painting; more than 20 is taken as the
    // banner being shown.
    auto grey = [this] {
        TPaintCycle::UpdateAll();
        int n = 0;
        const TRect& t = E->TextRect();
        for (int y = t.Top; y < t.Bottom; ++y)
            for (int x = t.Left; x < t.Right; ++x) n += Pixel(x, y) == ColorToRGB(clGray);
        return n;
    };
    EXPECT_EQ(grey(), 0) << "focused";
    other->SetFocus();
    EXPECT_GT(grey(), 20) << "unfocused and empty";
    E->SetText(u"x");
    EXPECT_EQ(grey(), 0) << "with text";
}

// Logs each item callback with its button's caption and index, and each edit callback with its
// index.
struct ButtonLog : TObject {
    std::vector<std::string> Log;
    void Item(TObject* sender, int index) {
        // The sender of an item callback is the TZRKSpecialButton that was clicked, which gives
        // the caption.
        Log.push_back("item " + ToUtf8(static_cast<TZRKSpecialButton*>(sender)->Caption()) + " " +
                      std::to_string(index));
    }
    void Edit(TObject*, TObject*, int index) { Log.push_back("edit " + std::to_string(index)); }
};

TEST_F(EditDisplay, CustomButtonsTakeTheirSides) {
    Fresh(u"abc", 1);
    ButtonLog log;
    E->OnBtnClick = TZRKOnBtnClick(&log, &ButtonLog::Edit);
    const TRect inner = E->InnerRect();
    const char16_t* names[] = {u"R1", u"L", u"R2"};
    // Three 16-pixel buttons are added. R1 and R2 stay on the right in that order, and L, item 1,
    // is moved to the left.
    for (const char16_t* n : names) {
        TZRKSpecialButton* b = E->CustomButtons()->Add();
        b->SetCaption(n);
        b->OnClick = TZRKOnCustomBtnClick(&log, &ButtonLog::Item);
    }
    E->CustomButtons()->Items(1)->SetAlignment(TAlignment::taLeftJustify);
    EXPECT_EQ(E->CustomButtons()->LeftCount(), 1);
    EXPECT_EQ(E->CustomButtons()->RightCount(), 2);
    // The paint rectangle loses one button width on the left and two on the right, and the text
    // starts one pixel further in.
    EXPECT_EQ(E->PaintRect().Left, inner.Left + 16);
    EXPECT_EQ(E->PaintRect().Right, inner.Right - 32);
    EXPECT_EQ(E->TextRect().Left, inner.Left + 17);
    struct Where {
        int item, left;
    } where[] = {{1, inner.Left}, {0, inner.Right - 32}, {2, inner.Right - 16}};
    for (const Where& w : where) {
        TZRKEditButton* b = E->CustomButtons()->Items(w.item)->Btn();
        EXPECT_EQ(b->BoundsRect(), Bounds(w.left, inner.Top, 16, inner.Height())) << w.item;
    }
    // With a bevel of its own the buttons keep a pixel off every side.
    E->Bevel()->SetMode(TZRKBevelMode::bmStandard);
    E->ButtonsChanged();
    const TRect inner2 = E->InnerRect();
    // With a bevel of its own, each side of the paint rectangle moves one pixel further in, and
    // the buttons lose a pixel at top and bottom.
    EXPECT_EQ(E->PaintRect().Left, inner2.Left + 17);
    EXPECT_EQ(E->PaintRect().Right, inner2.Right - 33);
    EXPECT_EQ(E->CustomButtons()->Items(2)->Btn()->BoundsRect(),
              Bounds(inner2.Right - 16, inner2.Top + 1, 16, inner2.Height() - 2));
    // A click on a button, and BtnClick.
    TZRKEditButton* r2 = E->CustomButtons()->Items(2)->Btn();
    const TPoint mid = At(E, r2->Left() + 8, r2->Top() + r2->Height() / 2);
    // A press and release in the middle of R2 fire its item callback and the edit's, both with
    // index 2. BtnClick(1) does the same for L, while BtnClick(3), beyond the three items, logs
    // nothing.
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, mid);
    EXPECT_TRUE(r2->Pressed());
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, mid);
    E->BtnClick(1);
    E->BtnClick(3);
    EXPECT_EQ(log.Log, (std::vector<std::string>{"item R2 2", "edit 2", "item L 1", "edit 1"}));
    EXPECT_EQ(E->Text(), u"abc") << "the button click leaves the text";
    // The buttons draw in the edit's theme mode unless told to keep their own.
    TZRKSpecialButton* first = E->CustomButtons()->Items(0);
    first->SetThemeMode(TZRKThemeMode::ttmNative);
    // With parent theming on, the button reports ttmNone although its own mode is ttmNative; with
    // it off, its own mode is reported.
    EXPECT_EQ(E->ButtonThemeMode(first), TZRKThemeMode::ttmNone);
    E->SetCustomButtonParentCtlXP(false);
    EXPECT_EQ(E->ButtonThemeMode(first), TZRKThemeMode::ttmNative);
    E->SetCustomButtonParentCtlXP(true);
    // Deleting an item frees its button and gives the room back.
    delete E->CustomButtons()->Items(0);
    EXPECT_EQ(E->PaintRect().Right, inner2.Right - 17);
}

TEST_F(EditDisplay, AutoSizeFitsTheRowHeight) {
    int h = 4;
    // The font height is raised step by step until the row is 13 pixels tall.
    for (; h < 40; ++h) {
        E->Font()->SetHeight(-h);
        if (E->RowHeight() == 13) break;
    }
    ASSERT_EQ(E->RowHeight(), 13) << "no font size gives a row height of 13";
    E->SetAutoSize(true);
    // AutoSize gives a height of 21, 8 more than the row, and leaves the width at 200.
    EXPECT_EQ(E->Height(), 21);
    EXPECT_EQ(E->Width(), 200);
}

TEST_F(EditDisplay, CorrectWidthFitsTheText) {
    Fresh(u"fit me", 1);
    E->CorrectWidth();
    // The width is one "Q" wider than the text.
    EXPECT_EQ(E->Width(), Measure(u"Q") + Measure(u"fit me"));
    E->Font3D()->SetTracing(2);
    E->CorrectWidth();
    // With tracing 2, each of the six units of "fit me" adds two pixels.
    EXPECT_EQ(E->Width(), Measure(u"Q") + Measure(u"fit me") + 6 * 2) << "two more pixels after each unit";
    EXPECT_EQ(E->Height(), 24) << "the height stays";
}

TEST_F(EditDisplay, TheCaretTakesItsShape) {
    Fresh(u"abc", 2);
    TZRKCaret* c = E->Caret();
    // Width 7 and height 9 shape every style but the default line. The 5 x 3 bitmap has a red
    // first column and is blue elsewhere.
    c->SetWidth(7);
    c->SetHeight(9);
    const int row = E->RowHeight(), top = E->TextRect().Top, x = E->CharPosToX(2) - 1;
    TBitmap bmp(5, 3);
    for (int yy = 0; yy < 3; ++yy)
        for (int xx = 0; xx < 5; ++xx) bmp.Canvas()->SetPixel(xx, yy, xx == 0 ? clRed : clBlue);
    c->SetBitmap(&bmp);
    // The default caret is a 1-pixel line the row's height. Block is 7 x 9 at the top. Under and
    // Over are 7 x 1 at the row's bottom or top. UnderBlock is 7 x 9 ending at the row's bottom.
    // Bitmap takes its own 5 x 3 size, or 7 x 9 when tiled or stretched.
    struct Case {
        TZRKCaretStyle style;
        TZRKCaretBitmap mode;
        int w, h, y;
    } cases[] = {
        {TZRKCaretStyle::csDefault, TZRKCaretBitmap::cbBmpSize, 1, row, top},
        {TZRKCaretStyle::csBlock, TZRKCaretBitmap::cbBmpSize, 7, 9, top},
        {TZRKCaretStyle::csUnder, TZRKCaretBitmap::cbBmpSize, 7, 1, top + row - 1},
        {TZRKCaretStyle::csOver, TZRKCaretBitmap::cbBmpSize, 7, 1, top},
        {TZRKCaretStyle::csUnderBlock, TZRKCaretBitmap::cbBmpSize, 7, 9, top + row - 9},
        {TZRKCaretStyle::csBitmap, TZRKCaretBitmap::cbBmpSize, 5, 3, top},
        {TZRKCaretStyle::csBitmap, TZRKCaretBitmap::cbTile, 7, 9, top},
        {TZRKCaretStyle::csBitmap, TZRKCaretBitmap::cbStretch, 7, 9, top},
    };
    for (const Case& k : cases) {
        c->SetCaretBmpMode(k.mode);
        c->SetStyle(k.style);
        E->SetCurrentChar(1);
        E->SetCurrentChar(2);
        const TCaretState& s = CaretState();
        EXPECT_EQ(s.Owner, E->Handle());
        EXPECT_EQ(s.Width, k.w) << int(k.style) << "/" << int(k.mode);
        EXPECT_EQ(s.Height, k.h) << int(k.style) << "/" << int(k.mode);
        // Every shape sits at unit 2's boundary; only y varies between styles.
        EXPECT_EQ(s.Pos, (TPoint{x, k.y})) << int(k.style) << "/" << int(k.mode);
        EXPECT_TRUE(s.Visible() || !s.BlinkOn);
    }
    // Tiled: the red first column comes back every five columns; stretched: it widens.
    c->SetCaretBmpMode(TZRKCaretBitmap::cbTile);
    // Xor holds 7 x 9 = 63 pixels row by row, so yy * 7 + 5 is column 5. With a 5-column tile it
    // repeats column 0 (red), while column 1 is blue.
    const std::vector<std::uint32_t> tiled = CaretState().Xor;
    ASSERT_EQ(tiled.size(), 63u);
    for (int yy = 0; yy < 9; ++yy) {
        EXPECT_EQ(tiled[size_t(yy * 7 + 5)], tiled[size_t(yy * 7)]) << yy;
        EXPECT_NE(tiled[size_t(yy * 7 + 1)], tiled[size_t(yy * 7)]) << yy;
    }
    c->SetCaretBmpMode(TZRKCaretBitmap::cbStretch);
    // Stretched over 7 columns, column 0 is still red and column 6 is blue like tiled column 1,
    // and column 5 is no longer red.
    const std::vector<std::uint32_t> stretched = CaretState().Xor;
    ASSERT_EQ(stretched.size(), 63u);
    EXPECT_EQ(stretched[0], tiled[0]);
    EXPECT_EQ(stretched[6], tiled[1]) << "the last column is blue";
    EXPECT_NE(stretched[5], stretched[0]);
}

TEST_F(EditDisplay, TheBlinkRateHoldsWhileFocused) {
    auto* other = new TTestWin(F, "other", F, Bounds(10, 100, 50, 20));
    other->SetFocus();
    // The system blink time is read while another control has the focus. The checks show that it
    // takes the edit's rate only while the edit is focused and returns on leaving, and that the
    // caret is enabled only while focused.
    const UINT before = GetCaretBlinkTime();
    E->Caret()->SetBlinkRate(Word(before + 111));
    E->SetFocus();
    EXPECT_EQ(GetCaretBlinkTime(), before + 111);
    EXPECT_TRUE(E->Caret()->Enabled());
    other->SetFocus();
    EXPECT_EQ(GetCaretBlinkTime(), before);
    EXPECT_FALSE(E->Caret()->Enabled());
}

TEST_F(EditDisplay, Sheet) {
    F->SetBounds(100, 100, 260, 214);
    E->SetBoundsRect(Bounds(10, 10, 240, 24));
    Fresh(u"Selected text in an edit", 1);
    E->SetSelStart(10);
    E->SetSelLength(4);
    // Four more edits below the first show the cue banner, a password, custom buttons and right
    // alignment with read-only.
    auto* cue = new TTestEdit(F);
    Place(cue, Bounds(10, 44, 240, 24));
    cue->SetCueBanner(u"Search the web");
    auto* pw = new TTestEdit(F);
    Place(pw, Bounds(10, 78, 240, 24));
    pw->SetPasswordChar(u'*');
    pw->SetText(u"secret");
    auto* btn = new TTestEdit(F);
    Place(btn, Bounds(10, 112, 240, 24));
    btn->SetText(u"With buttons");
    for (const char16_t* c : {u"<", u"...", u"x"}) btn->CustomButtons()->Add()->SetCaption(c);
    btn->CustomButtons()->Items(0)->SetAlignment(TAlignment::taLeftJustify);
    btn->SetCustomButtonsStyle(TZRKUserButtonStyle::ubsWin40);
    auto* right = new TTestEdit(F);
    Place(right, Bounds(10, 146, 240, 24));
    right->SetAlignment(TAlignment::taRightJustify);
    right->SetText(u"Right aligned, read only");
    right->SetReadOnly(true);
    // Styles and themes are enabled only before the last, themed edit is created.
    StyleServices().SetEnabled(true);
    StyleServices().SetThemeAppProperties(STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS);
    ZRKApplication()->SetUseXPThemes(true);
    auto* themed = new TTestEdit(F);
    Place(themed, Bounds(10, 180, 240, 24));
    themed->SetThemeMode(TZRKThemeMode::ttmPlatform);
    themed->SetText(u"Themed, with a button");
    themed->CustomButtons()->Add()->SetCaption(u"v");
    TPaintCycle::UpdateAll();
    // The form's back buffer holds every edit; it is written to the working folder and the path is
    // printed.
    std::string path = (std::filesystem::current_path() / "edit-sheet.png").string();
    SaveBitmapToFile(TPaintCycle::BackBuffer(F), U(path));
    std::printf("edit sheet: %s\n", path.c_str());
    EXPECT_TRUE(std::filesystem::exists(path));
}

} // namespace

// A transparent edit shows, inside its bevel, exactly the picture of the panel under it.
TEST_F(EditDisplay, ATransparentEditShowsThePanelUnderItsInnerRectangle) {
    // Only the constructors are brought in, so the panel is used as a TZRKCustomParentPanel with
    // an image list.
    struct TTiledPanel : TZRKCustomParentPanel {
        using TZRKCustomParentPanel::TZRKCustomParentPanel;
    };
    // A 5 x 3 tile of fifteen distinct colours: any shift of the copy shows.
    auto tile = [](int x, int y) {
        // The channels depend on x % 5 and y % 3 so that each of the fifteen tile positions has a
        // different colour; for example, (0,0) is RGB(40,30,200) and (1,0) is RGB(90,30,170).
        return RGB(40 + 50 * (x % 5), 30 + 80 * (y % 3), 200 - 30 * (x % 5) - 10 * (y % 3));
    };
    TBitmap image;
    image.SetSize(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) SetPixel(image.Canvas()->Handle(), x, y, tile(x, y));
    TCustomImageList list(nullptr);
    list.SetWidth(5);
    list.SetHeight(3);
    // The list holds the single tile the panel is expected to repeat from its origin.
    list.Add(&image, nullptr);
    auto* panel = new TTiledPanel(F);
    panel->SetThemeMode(TZRKThemeMode::ttmNone);
    panel->SetBoundsRect(Bounds(0, 50, 300, 100));
    panel->SetParent(F);
    panel->SetImageList(&list);
    auto* e = new TTestEdit(F);
    e->SetThemeMode(TZRKThemeMode::ttmNone);
    e->Bevel()->SetMode(TZRKBevelMode::bmCustom);
    e->Bevel()->SetStyleOuter(TZRKBevelStyle::bvRaised);
    e->Bevel()->SetWidthOuter(3);
    // The edit sits at (17, 11) inside the panel, so its client point (x, y) lies over panel point
    // (17 + x, 11 + y).
    e->SetBoundsRect(Bounds(17, 11, 120, 30));
    e->SetParent(panel);
    e->SetTransparent(true);
    TPaintCycle::UpdateAll();
    TRect inner = e->InnerRect();
    // A 3-pixel outer bevel puts the inner rectangle at (3, 3).
    ASSERT_EQ(inner.TopLeft(), TPoint(3, 3)) << "the bevel's width";
    HDC dc = CreateSurfaceDC(TPaintCycle::BackBuffer(F));
    int wrong = 0;
    for (int y = inner.Top; y < inner.Bottom; ++y)
        for (int x = inner.Left; x < inner.Right; ++x) {
            // Points are mapped to the form, because the back buffer read here is the form's.
            TPoint p = e->ClientToParent({x, y}, F);
            wrong += GetPixel(dc, p.X, p.Y) != tile(17 + x, 11 + y);
        }
    DeleteDC(dc);
    // Every pixel inside the bevel must match the tile colour at its panel position.
    EXPECT_EQ(wrong, 0);
}
