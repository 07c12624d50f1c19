// SPDX-License-Identifier: MIT
// Drawing outside a paint pass: control canvases, window DCs and what reaches the screen,
// RedrawWindow and UpdateWindow, and printing with the non-client area.
#include "../graphics/Surface.h"
#include "ControlTestEnv.h"

#include "platform/backends/Screenshot.h"
#include "platform/controls/Backend.h"
#include "platform/controls/ControlCanvas.h"
#include "platform/controls/CustomControl.h"
#include "platform/controls/PaintCycle.h"
#include "platform/controls/WindowDC.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/GdiObjects.h"

using namespace zrk;
using namespace zrk::test;

namespace {

// Colors are in COLORREF byte order, with blue in the high byte: 0xFF0000 is pure blue and
// 0x00FF00 pure green. The frame switches between them, so a test can tell which event drew it
// last.
constexpr TColorRef kLime = 0x00FF00, kBlue = 0xFF0000;

// Remembers every presentation.
class TRecordingBackend : public TBackend {
public:
    // Holds one entry per Present call, in call order. Each entry is the dirty rectangle in the
    // form's coordinates. The fixture clears it after setup, so each test sees only what its own
    // actions present.
    std::vector<TRect> Presented;
    // The bitmap and the control are ignored; only the dirty rectangle is kept.
    void Present(TWinControl*, HBITMAP, const TRect& dirty) override { Presented.push_back(dirty); }
};

// A control with a sunken edge that draws its own 1-pixel frame over it: in its
// non-client paint, and at once (outside any paint) when the mouse leaves or enters.
class TFramedBox : public TLogged<TCustomControl> {
public:
    // The log name "B" prefixes every entry this control writes to the shared log, as in
    // "B:ncpaint".
    TFramedBox(TComponent* owner, TWinControl* parent, TRect bounds) : TLogged<TCustomControl>(owner, "B") {
        SetBoundsRect(bounds);
        SetParent(parent);
    }
    // FrameColor is read only on WM_NCPAINT, while mouse enter and leave use fixed colors. Tests
    // set it to kLime to tell a non-client paint apart from an enter event.
    TColorRef FrameColor = kBlue;
    // Stays -1 until the first Paint, so a positive value proves a paint pass ran with the current
    // font.
    int Measured = -1;
    void WndProc(TMessage& m) override {
        // The base handler runs first, so the frame drawn afterwards lies on top of whatever the
        // default non-client handling painted.
        TLogged<TCustomControl>::WndProc(m);
        if (m.Msg == WM_NCPAINT) DrawFrame(FrameColor);
        if (m.Msg == CM_MOUSELEAVE) DrawFrame(kLime);
        if (m.Msg == CM_MOUSEENTER) DrawFrame(kBlue);
    }
    void DrawFrame(TColorRef c) {
        // A window DC has its origin at the window's top-left, edge included. Rect(0, 0, Width,
        // Height) is therefore the outer 1-pixel ring of the whole 60 x 30 window, which is form
        // pixels 20..79 by 20..49 for the fixture's box.
        HDC dc = GetWindowDC(Handle());
        HBRUSH b = CreateSolidBrush(c);
        FrameRect(dc, Rect(0, 0, Width(), Height()), b);
        DeleteObject(b);
        // Releasing the DC is what queues the changed pixels for the next presentation, as the
        // ReleaseDC test checks.
        ReleaseDC(Handle(), dc);
    }

protected:
    void CreateParams(TCreateParams& p) override {
        TLogged<TCustomControl>::CreateParams(p);
        // The sunken client edge is 2 pixels wide, so the client area starts at (2, 2) in window
        // coordinates; the tests' offsets rely on this.
        p.ExStyle |= WS_EX_CLIENTEDGE;
    }
    void Paint() override {
        // Measured inside the paint pass with the control's current font; the measuring test
        // compares widths taken outside a paint against it.
        Measured = Canvas().TextWidth(u"Hello, World");
        Canvas().Brush().SetColor(clWhite);
        // Tests read this white fill as 0xFFFFFF anywhere inside the box's client area.
        Canvas().FillRect(ClientRect());
    }
};

// A container that may drop WS_CLIPCHILDREN.
class TParentBox : public TCustomControl {
public:
    // Read only in CreateParams, so it takes effect only when set before the window is created.
    bool Clip = true;
    using TCustomControl::TCustomControl;

protected:
    void CreateParams(TCreateParams& p) override {
        TCustomControl::CreateParams(p);
        // Without WS_CLIPCHILDREN, drawing through the parent's DC also covers its children's
        // areas.
        if (!Clip) p.Style &= ~WS_CLIPCHILDREN;
    }
};

// Reads one pixel through a temporary DC that is deleted before returning. It serves both
// screenshots and the form's back buffer.
TColorRef PixelOf(HBITMAP b, int x, int y) {
    HDC dc = CreateSurfaceDC(b);
    TColorRef c = GetPixel(dc, x, y);
    DeleteDC(dc);
    return c;
}

struct WindowDC : ControlEnv {
    TRecordingBackend Rec;
    TForm* F = nullptr;
    TFramedBox* B = nullptr;
    void SetUp() override {
        ControlEnv::SetUp();
        SetBackend(&Rec);
        // The box's window sits at (20, 20) with size 60 x 30 inside the 200 x 100 form.
        F = MakeForm(200, 100);
        F->SetColor(clBtnFace);
        B = new TFramedBox(F, F, Bounds(20, 20, 60, 30));
        F->Show();
        // The first paint pass runs here. Emptying the log and the presentation list afterwards
        // leaves each test only the effects of its own actions.
        Application().ProcessMessages();
        Take();
        Rec.Presented.clear();
    }
    void TearDown() override {
        // The form owns B, so deleting it frees the box too.
        delete F;
        ControlEnv::TearDown();
        SetBackend(nullptr);
    }
    // Reads the back buffer the paint cycle presents from, not the screen.
    TColorRef Back(int x, int y) { return PixelOf(TPaintCycle::BackBuffer(F), x, y); }
};

} // namespace

TEST_F(WindowDC, ABorderDrawnOnMouseLeaveIsInTheNextScreenshotAndOnlyItsAreaIsPresented) {
    // Entering first is needed so the next move out of the box sends CM_MOUSELEAVE; the enter
    // already draws the blue frame at once.
    TInputManager::Get().MouseMove(At(B, 10, 10));
    Application().ProcessMessages();
    ASSERT_EQ(Back(20, 20), kBlue) << "drawn at once on enter";
    Rec.Presented.clear();
    // Recorded so the test can prove the leave frame is drawn without any paint pass.
    int passes = TPaintCycle::PassCount();

    TInputManager::Get().MouseMove(At(F, 150, 80));
    // Shot coordinates are read as form coordinates: (20, 20) and (79, 49) are the frame's
    // opposite corners.
    HBITMAP shot = CaptureScreen(Bounds(100, 100, 200, 100));
    EXPECT_EQ(PixelOf(shot, 20, 20), kLime);
    EXPECT_EQ(PixelOf(shot, 79, 49), kLime);
    EXPECT_EQ(PixelOf(shot, 50, 35), 0xFFFFFFu) << "the client area stays as painted";
    DeleteObject(shot);
    EXPECT_EQ(TPaintCycle::PassCount(), passes) << "no paint pass ran for the border";
    // The frame's bounding box is the box's window: 60 x 30 of the form's 200 x 100.
    ASSERT_EQ(Rec.Presented.size(), 1u);
    // The whole window rectangle is presented even though only its 1-pixel ring changed: 60 x 30
    // gives 1800 pixels.
    EXPECT_EQ(Rec.Presented[0], Rect(20, 20, 80, 50));
    EXPECT_EQ(Rec.Presented[0].Width() * Rec.Presented[0].Height(), 1800);
}

TEST_F(WindowDC, ReleaseDCPresentsTheChangedPixelsAtTheNextPresentation) {
    HDC dc = GetDC(B->Handle());
    HBRUSH red = CreateSolidBrush(0x0000FF);
    // The fill covers the 3 x 2 pixels (5, 4)..(8, 6) in B's client coordinates.
    FillRect(dc, Rect(5, 4, 8, 6), red);
    DeleteObject(red);
    EXPECT_TRUE(Rec.Presented.empty()) << "nothing reaches the screen while the DC is out";
    ReleaseDC(B->Handle(), dc);
    EXPECT_TRUE(Rec.Presented.empty()) << "only at the next presentation";
    Application().ProcessMessages();
    // B's client area starts 2 pixels inside its window (the sunken edge) at (20, 20).
    EXPECT_EQ(Rec.Presented, (std::vector<TRect>{Rect(27, 26, 30, 28)}));
    // 27 = 20 + 2 + 5 and 26 = 20 + 2 + 4, so the back buffer holds red at the fill's first pixel.
    EXPECT_EQ(Back(27, 26), 0x0000FFu);
    // An empty log means no erase or paint entries were written.
    EXPECT_TRUE(Take().empty()) << "and no control was repainted";
}

TEST_F(WindowDC, AWindowDCIsClippedToTheVisiblePartAndKeepsOutChildrenUnderClipChildren) {
    struct Case {
        bool ClipChildren;
        TColorRef UnderChild;
    };
    // The child's white survives at form (115, 25) only while the parent clips children. The child
    // covers form (110, 20)..(130, 40), so that point lies inside it.
    for (Case c : {Case{true, 0xFFFFFF}, Case{false, 0x0000FF}}) {
        SCOPED_TRACE(c.ClipChildren);
        auto* p = new TParentBox(F);
        p->Clip = c.ClipChildren;
        p->SetBounds(100, 10, 80, 60);
        p->SetParent(F);
        auto* child = new TWinControl(p);
        child->SetBounds(10, 10, 20, 20);
        child->SetColor(clWhite);
        child->SetParent(p);
        Application().ProcessMessages();
        HDC dc = GetDC(p->Handle());
        HBRUSH red = CreateSolidBrush(0x0000FF);
        // The rectangle reaches far past the window to show the DC is clipped to it. Form x 99 and
        // 185 lie just outside the parent's 100..179.
        FillRect(dc, Rect(-50, -50, 500, 500), red);
        DeleteObject(red);
        ReleaseDC(p->Handle(), dc);
        EXPECT_EQ(Back(100, 10), 0x0000FFu);
        EXPECT_EQ(Back(115, 25), c.UnderChild);
        EXPECT_EQ(Back(99, 10), ColorToRGB(clBtnFace)) << "nothing outside the window";
        EXPECT_EQ(Back(185, 10), ColorToRGB(clBtnFace));
        // Each case builds a fresh parent, because ClipChildren is read only when the window is
        // created.
        delete p;
        Application().ProcessMessages();
    }
}

TEST_F(WindowDC, MeasuringOutsidePaintEqualsMeasuringInside) {
    struct Case {
        const char16_t* Face;
        int Size;
        bool TrueType;
    };
    // MS Sans Serif is a raster face, MS Serif an outline face without TrueType, Arial TrueType.
    for (Case c :
         {Case{u"MS Sans Serif", 8, false}, Case{u"MS Serif", 10, false}, Case{u"Arial", 12, true}}) {
        SCOPED_TRACE(ToUtf8(c.Face));
        // Three fonts cover a raster face, a non-TrueType outline face and a TrueType face. Each
        // should give the same width in and out of a paint pass.
        F->Font()->SetName(c.Face);
        F->Font()->SetSize(c.Size);
        // A windowless control, which has no DC of its own, must still measure like the others.
        auto* g = new TTestGraphic(F, "G", F, Bounds(100, 60, 50, 20));
        // Repainting B re-measures Measured with the font just set.
        B->Invalidate();
        Application().ProcessMessages();
        ASSERT_GT(B->Measured, 0);
        EXPECT_EQ(B->Canvas().TextWidth(u"Hello, World"), B->Measured);
        EXPECT_EQ(g->Canvas().TextWidth(u"Hello, World"), B->Measured) << "a windowless control";
        EXPECT_EQ(F->Canvas().TextWidth(u"Hello, World"), B->Measured) << "the form";
        EXPECT_GT(B->Canvas().TextHeight(u"Hg"), 0);
        EXPECT_EQ(IsTrueTypeFont(B->Canvas()), c.TrueType);
        EXPECT_EQ(IsTrueTypeFont(F->Canvas()), c.TrueType);
        delete g;
    }
    // A control that belongs to no form measures on a screen DC.
    TFramedBox loose(nullptr, nullptr, Bounds(0, 0, 40, 20));
    // The loose control has no owner or parent; assigning the form's font gives it the same face
    // and size to measure with.
    loose.Font()->Assign(F->Font());
    EXPECT_EQ(loose.Canvas().TextWidth(u"Hello, World"), B->Measured);
}

TEST_F(WindowDC, PaintToAndPrintShowTheCustomNonClientPainter) {
    B->FrameColor = kLime;
    // The surface matches B's window size, 60 x 30, so surface pixels map to window pixels.
    TSurface s(60, 30);
    B->PaintTo(s.Dc, 0, 0);
    EXPECT_EQ(GetPixel(s.Dc, 0, 0), kLime);
    EXPECT_EQ(GetPixel(s.Dc, 59, 29), kLime);
    // kSentinel marks a pixel no painter touched, as the client-only cases below expect at the
    // corner.
    EXPECT_NE(GetPixel(s.Dc, 1, 1), kSentinel) << "the sunken edge under the frame";
    EXPECT_EQ(GetPixel(s.Dc, 30, 15), 0xFFFFFFu);

    struct Case {
        UINT Msg;
        LPARAM Flags;
        TColorRef Corner;
    };
    // Only WM_PRINT with PRF_NONCLIENT runs the frame painter, so only that case has lime at (0,
    // 0). The client-only cases leave the corner untouched.
    for (Case c : {Case{WM_PRINT, PRF_NONCLIENT | PRF_CLIENT, kLime}, Case{WM_PRINT, PRF_CLIENT, kSentinel},
                   Case{WM_PRINTCLIENT, PRF_CLIENT, kSentinel}}) {
        TSurface t(60, 30);
        // Restoring the DC undoes the viewport offset, so GetPixel reads in surface coordinates.
        int saved = SaveDC(t.Dc);
        // WM_PRINTCLIENT's DC has the client origin.
        if (c.Msg == WM_PRINTCLIENT) OffsetViewportOrgEx(t.Dc, 2, 2, nullptr);
        B->Perform(c.Msg, WPARAM(t.Dc), c.Flags);
        RestoreDC(t.Dc, saved);
        EXPECT_EQ(GetPixel(t.Dc, 0, 0), c.Corner) << c.Msg << " " << c.Flags;
        // (30, 15) is client pixel (28, 13), white in every case.
        EXPECT_EQ(GetPixel(t.Dc, 30, 15), 0xFFFFFFu);
    }
    // With PRF_NONCLIENT WM_PRINTCLIENT draws the frame around the client origin too.
    TSurface u(60, 30);
    // Applied before the print and undone after it. This shows the non-client drawing is shifted
    // back by the client origin and still lands at surface (0, 0).
    OffsetViewportOrgEx(u.Dc, 2, 2, nullptr);
    B->Perform(WM_PRINTCLIENT, WPARAM(u.Dc), PRF_CLIENT | PRF_NONCLIENT);
    OffsetViewportOrgEx(u.Dc, -2, -2, nullptr);
    EXPECT_EQ(GetPixel(u.Dc, 0, 0), kLime);
    // The back buffer still has the blue frame from setup, although FrameColor is now lime.
    EXPECT_EQ(Back(20, 20), kBlue) << "printing never touches the screen copy";
}

TEST_F(WindowDC, AClosedFormsScreenshotShowsCustomBorders) {
    B->FrameColor = kLime;
    F->Hide();
    // The form is hidden, so lime at the corners proves the capture ran the non-client painter
    // instead of copying what was on screen, which was blue.
    HBITMAP shot = CaptureFormClient(F);
    EXPECT_EQ(PixelOf(shot, 20, 20), kLime);
    EXPECT_EQ(PixelOf(shot, 79, 49), kLime);
    DeleteObject(shot);
}

namespace {

class TRedrawWin : public TTestWin {
public:
    bool ClipChildren = true;
    using TTestWin::TTestWin;

protected:
    void CreateParams(TCreateParams& p) override {
        TTestWin::CreateParams(p);
        p.Style |= WS_BORDER;
        // The flag is read only here, so it must be set before the window is created.
        if (!ClipChildren) p.Style &= ~WS_CLIPCHILDREN;
    }
};

} // namespace

TEST_F(WindowDC, RedrawWindowFlags) {
    struct Case {
        UINT Flags;
        bool ClipChildren;
        Strings Now, Later;
    };
    // Erase and paint for both parent and child: what an invalidation with erase produces once it
    // spreads to the child.
    const Strings all{"P:erase", "P:paint", "C:erase", "C:paint"};
    // Now is the log right after RedrawWindow returns, Later is the log after one message pass.
    // Without clipping, invalidation reaches the child unless RDW_NOCHILDREN is given. With
    // clipping, only RDW_ALLCHILDREN brings it in. ERASENOW paints at once but logs no erase,
    // since RDW_ERASE is absent. UPDATENOW alone has nothing invalid to paint.
    const Case cases[] = {
        {RDW_INVALIDATE, false, {}, {"P:paint", "C:paint"}},
        {RDW_INVALIDATE | RDW_ERASE, false, {}, all},
        {RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW, false, all, {}},
        {RDW_INVALIDATE | RDW_ERASENOW, false, {"P:paint", "C:paint"}, {}},
        {RDW_INVALIDATE | RDW_FRAME, false, {}, {"P:ncpaint", "P:paint", "C:paint"}},
        {RDW_INVALIDATE | RDW_NOCHILDREN, false, {}, {"P:paint"}},
        {RDW_INVALIDATE, true, {}, {"P:paint"}},
        {RDW_INVALIDATE | RDW_ALLCHILDREN, true, {}, {"P:paint", "C:paint"}},
        {RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME | RDW_UPDATENOW,
         true,
         {"P:ncpaint", "P:paint", "C:paint"},
         {}},
        {RDW_UPDATENOW, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Flags) + (c.ClipChildren ? " clip" : ""));
        // The parent is attached only after ClipChildren is set, so its window is created with the
        // case's style.
        auto* p = new TRedrawWin(F, "P", nullptr, Bounds(100, 10, 80, 60), true);
        p->ClipChildren = c.ClipChildren;
        p->SetParent(F);
        auto* ch = new TTestWin(F, "C", p, Bounds(10, 10, 20, 20));
        // The first paints of the new pair are flushed so the log starts empty for the call under
        // test.
        Application().ProcessMessages();
        Take();
        EXPECT_TRUE(RedrawWindow(p->Handle(), nullptr, nullptr, c.Flags));
        EXPECT_EQ(Take(), c.Now) << "now";
        Application().ProcessMessages();
        EXPECT_EQ(Take(), c.Later) << "later";
        delete ch;
        delete p;
        Application().ProcessMessages();
        Take();
    }
}

TEST_F(WindowDC, RedrawWindowTakesARectangleAndUpdateWindowPaintsOnlyItsWindow) {
    auto* p = new TRedrawWin(F, "P", F, Bounds(100, 10, 80, 60), true);
    auto* c = new TTestWin(F, "C", p, Bounds(10, 10, 20, 20));
    Application().ProcessMessages();
    Take();
    // A rectangle clear of the child leaves it alone even when children take part.
    TRect clear = Rect(40, 0, 60, 20);
    // In P's client coordinates the rectangle (40, 0)..(60, 20) does not meet the child at (10,
    // 10)..(30, 30).
    RedrawWindow(p->Handle(), &clear, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    c->Invalidate();
    B->Invalidate();
    UpdateWindow(p->Handle());
    // P paints without an erase entry because RDW_ERASE was not given. C erases and paints from
    // its own Invalidate.
    EXPECT_EQ(Take(), (Strings{"P:paint", "C:erase", "C:paint"})) << "P and what lies in it, now";
    Application().ProcessMessages();
    EXPECT_EQ(Take(), (Strings{"B:ncpaint", "B:erase", "B:paint"})) << "the rest waits for the pass";
    EXPECT_FALSE(RedrawWindow(HWND(987654321), nullptr, nullptr, RDW_INVALIDATE)) << "a dead handle";
}
