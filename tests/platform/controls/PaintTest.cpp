// SPDX-License-Identifier: MIT
#include "ControlTestEnv.h"

#include "platform/controls/PaintCycle.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiObjects.h"

using namespace zrk;
using namespace zrk::test;

namespace {

// Records the clip box of every paint it gets.
class TClipWin : public TTestWin {
public:
    using TTestWin::TTestWin;
    // Clip boxes of the painted DCs, in order. ExtraStyle and ExtraEx take effect only through
    // CreateParams, so they need a RecreateWnd. DuringPaint runs inside each recorded paint.
    std::vector<TRect> Clips;
    std::uint32_t ExtraStyle = 0, ExtraEx = 0;
    std::function<void()> DuringPaint;
    void WndProc(TMessage& m) override {
        // Only paints that carry a DC in WParam are recorded and run DuringPaint.
        if (m.Msg == WM_PAINT && m.WParam) {
            TRect box;
            GetClipBox(reinterpret_cast<HDC>(m.WParam), &box);
            Clips.push_back(box);
            if (DuringPaint) DuringPaint();
        }
        TTestWin::WndProc(m);
    }

protected:
    void CreateParams(TCreateParams& p) override {
        TTestWin::CreateParams(p);
        p.Style |= ExtraStyle;
        p.ExStyle |= ExtraEx;
    }
};

// Fixture: a 200x100 form with a red windowed W at (20,20), 60x40, and a windowless G at (100,20),
// 40x40.
struct Paint : ControlEnv {
    TForm* F = nullptr;
    TClipWin* W = nullptr;
    TTestGraphic* G = nullptr;
    void SetUp() override {
        ControlEnv::SetUp();
        F = MakeForm(200, 100);
        W = new TClipWin(F, "W", F, Bounds(20, 20, 60, 40), true);
        W->SetColor(clRed);
        G = new TTestGraphic(F, "G", F, Bounds(100, 20, 40, 40));
        F->Show();
        Take();
    }
    void TearDown() override {
        delete F;
        ControlEnv::TearDown();
    }
    // Reads one pixel of F's back buffer through a temporary DC, which is freed before returning.
    TColorRef Pixel(int x, int y) {
        HDC dc = CreateSurfaceDC(TPaintCycle::BackBuffer(F));
        TColorRef c = GetPixel(dc, x, y);
        DeleteDC(dc);
        return c;
    }
};

} // namespace

TEST_F(Paint, FirstPassPaintsEveryControlOnceEraseFirst) {
    // UpdateAll returns true only when it painted something. Here G paints with its parent before
    // W erases and paints.
    EXPECT_TRUE(TPaintCycle::UpdateAll());
    EXPECT_EQ(Take(), (Strings{"G:paint", "W:erase", "W:paint"}))
        << "the parent first, with its windowless children";
    EXPECT_FALSE(TPaintCycle::UpdateAll()) << "nothing left to paint";
    // (30,30) lies inside W and (5,5) only on the form.
    EXPECT_EQ(Pixel(30, 30), ColorToRGB(clRed));
    EXPECT_EQ(Pixel(5, 5), ColorToRGB(clBtnFace));
}

TEST_F(Paint, TheClipIsTheUpdateRegion) {
    TPaintCycle::UpdateAll();
    Take();
    W->Clips.clear();
    W->InvalidateRect(Bounds(5, 5, 10, 10));
    // The two rects are (5,5)-(15,15) and (30,20)-(35,25). They merge into one paint whose clip
    // box is their bounds, (5,5)-(35,25).
    W->InvalidateRect(Bounds(30, 20, 5, 5));
    TPaintCycle::UpdateAll();
    EXPECT_EQ(Take(), (Strings{"W:erase", "W:paint"})) << "the windowless sibling is outside the region";
    ASSERT_EQ(W->Clips.size(), 1u);
    EXPECT_EQ(W->Clips[0], Rect(5, 5, 35, 25));

    G->Invalidate();
    TPaintCycle::UpdateAll();
    EXPECT_EQ(Take(), (Strings{"G:paint"}));
}

TEST_F(Paint, ParentPaintingNeverCoversChildren) {
    TPaintCycle::UpdateAll();
    std::vector<bool> visible;
    TWndMethod old = F->WindowProc;
    F->WindowProc = [&, old](TMessage& m) {
        if (m.Msg == WM_ERASEBKGND) {
            HDC dc = reinterpret_cast<HDC>(m.WParam);
            // During F's erase, W's area is excluded from the DC's clip while the form's own area
            // remains visible.
            visible.push_back(PtVisible(dc, 30, 30)); // inside W
            visible.push_back(PtVisible(dc, 5, 5));
        }
        old(m);
    };
    F->Invalidate();
    TPaintCycle::UpdateAll();
    EXPECT_EQ(visible, (std::vector<bool>{false, true}));
    EXPECT_EQ(Pixel(30, 30), ColorToRGB(clRed));
    F->WindowProc = old;
}

TEST_F(Paint, InvalidationDuringPaintIsDeferredNotLost) {
    TPaintCycle::UpdateAll();
    Take();
    int left = 1;
    // The left counter limits this to one invalidation made from inside W's paint.
    W->DuringPaint = [&] {
        if (left-- > 0) {
            W->Invalidate();
            W->Repaint(); // only invalidates while painting
        }
    };
    W->Invalidate();
    TPaintCycle::UpdateAll();
    EXPECT_EQ(Take(), (Strings{"W:erase", "W:paint"}));
    // That invalidation survives the pass that raised it and is painted by the next one.
    EXPECT_TRUE(TPaintCycle::HasInvalid(F));
    TPaintCycle::UpdateAll();
    EXPECT_EQ(Take(), (Strings{"W:erase", "W:paint"}));
    EXPECT_FALSE(TPaintCycle::HasInvalid(F));
}

TEST_F(Paint, UpdateAndRepaintAreSynchronous) {
    TPaintCycle::UpdateAll();
    Take();
    G->Repaint();
    EXPECT_EQ(Take(), (Strings{"G:paint"}));
    W->Invalidate();
    // Update paints pending invalid areas at once. A second Update with nothing pending logs
    // nothing.
    W->Update();
    EXPECT_EQ(Take(), (Strings{"W:erase", "W:paint"}));
    W->Update();
    EXPECT_TRUE(Take().empty());
}

TEST_F(Paint, SetRedrawFalseSuspendsPainting) {
    TPaintCycle::UpdateAll();
    Take();
    W->Perform(WM_SETREDRAW, 0);
    W->Invalidate();
    TPaintCycle::UpdateAll();
    EXPECT_TRUE(Take().empty());
    // Redraw back on: the invalidation held during the suspension paints at the next UpdateAll.
    W->Perform(WM_SETREDRAW, 1);
    TPaintCycle::UpdateAll();
    EXPECT_EQ(Take(), (Strings{"W:erase", "W:paint"}));
}

TEST_F(Paint, BorderAndClientEdgeShrinkTheClientAndAreDrawn) {
    struct Case {
        std::uint32_t style, ex;
        int inset;
    };
    for (Case c :
         {Case{WS_BORDER, 0, 1}, Case{0, WS_EX_CLIENTEDGE, 2}, Case{WS_BORDER, WS_EX_CLIENTEDGE, 3}}) {
        W->ExtraStyle = c.style;
        W->ExtraEx = c.ex;
        W->RecreateWnd();
        EXPECT_EQ(W->ClientRect(), Rect(0, 0, 60 - 2 * c.inset, 40 - 2 * c.inset));
        EXPECT_EQ(W->ClientInWindow().TopLeft(), Point(c.inset, c.inset));
        TPaintCycle::UpdateAll();
        EXPECT_EQ(Pixel(20 + c.inset, 20 + c.inset), ColorToRGB(clRed)) << "client starts inside the frame";
        if (c.style & WS_BORDER)
            EXPECT_EQ(Pixel(20, 20), ColorToRGB(clWindowFrame));
        else
            EXPECT_EQ(Pixel(20, 20), ColorToRGB(clBtnShadow)) << "sunken edge: shadow on the outer top-left";
    }
    W->ExtraStyle = WS_VSCROLL;
    W->ExtraEx = 0;
    W->RecreateWnd();
    // A vertical scroll bar takes SM_CXVSCROLL from the client width only.
    EXPECT_EQ(W->ClientRect(), Rect(0, 0, 60 - GetSystemMetrics(SM_CXVSCROLL), 40));
}

TEST_F(Paint, PaintToDrawsAtAnOffsetIntoAnyDC) {
    HBITMAP bmp = CreateBitmap(120, 100, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    PatBlt(dc, 0, 0, 120, 100, WHITENESS);
    Take();
    // W's 60x40 lands at (50,30) to (109,69) in the white 120x100 bitmap. The pixels just outside
    // stay white.
    W->PaintTo(dc, 50, 30);
    EXPECT_EQ(Take(), (Strings{"W:erase", "W:paint"}));
    EXPECT_EQ(GetPixel(dc, 50, 30), ColorToRGB(clRed));
    EXPECT_EQ(GetPixel(dc, 109, 69), ColorToRGB(clRed));
    EXPECT_EQ(GetPixel(dc, 49, 30), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(dc, 110, 69), 0xFFFFFFu) << "clipped to the control";
    // The paint-copy state is cleared again once PaintTo returns.
    EXPECT_FALSE(W->InState(TControlStateFlag::csPaintCopy));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
}

TEST_F(Paint, ParentBackgroundShowsTheParentUnderTheChild) {
    // inner sits at W's (10,10), that is form (30,30) to (50,50), so (35,35) is inside it.
    auto* inner = new TClipWin(F, "I", W, Bounds(10, 10, 20, 20));
    inner->SetColor(clBlue);
    inner->SetParentBackground(true);
    TPaintCycle::UpdateAll();
    EXPECT_EQ(Pixel(35, 35), ColorToRGB(clRed)) << "the parent's colour, not the child's own";
    inner->SetParentBackground(false);
    TPaintCycle::UpdateAll();
    EXPECT_EQ(Pixel(35, 35), ColorToRGB(clBlue));
}
