// SPDX-License-Identifier: MIT
// The family's control bases driven through the real input dispatcher and paint cycle.
#include "../platform/controls/ControlTestEnv.h"
#include "bases/ZRKCustomControl.h"
#include "bases/ZRKGraphicControl.h"
#include "paint/ZRKBitmapEffectObject.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/controls/PaintCycle.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CustomImageList.h"
#include "platform/graphics/Gdi.h"
#include "platform/styles/StyleServices.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeServices.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using namespace zrk;
using namespace zrk::test;
using M = TZRKThemeMode;

namespace zrk {

// A windowed family control that publishes ThemeMode, logs its family events and may wear
// a border like a panel's bmWindows bevel (client edge with Ctl3D, else a single line).
class TZPanel : public TZRKCustomControl {
    ZRK_CLASS(TZPanel)
public:
    // Bounds are set before the parent, so the control joins its parent at its final rectangle.
    // Each of the five family events routes to a member that appends Tag plus an event name to the
    // shared Log(), which the tests read back with Take().
    TZPanel(TComponent* owner, std::string tag, TWinControl* parent, TRect bounds)
        : TZRKCustomControl(owner), Tag(tag) {
        SetBoundsRect(bounds);
        SetParent(parent);
        OnAfterEnter = TNotifyEvent(this, &TZPanel::AfterEnter);
        OnAfterExit = TNotifyEvent(this, &TZPanel::AfterExit);
        OnMouseEnter = TNotifyEvent(this, &TZPanel::MouseEntered);
        OnMouseExit = TNotifyEvent(this, &TZPanel::MouseExited);
        OnMove = TNotifyEvent(this, &TZPanel::Moved);
    }
    // Getter and setter that the published ThemeMode property below binds to; they go straight to
    // the family's own stored mode.
    M GetThemeMode() const noexcept { return ThemeMode(); }
    void PutThemeMode(M v) { SetThemeMode(v); }
    std::string Tag;
    // Read only in CreateParams, so a change shows only after the window is made again; the tests
    // call RecreateWnd after setting it.
    bool WindowsBorder = false;
    // An empty rectangle means GetGripArea falls back to the base class's grip area;
    // HitTestAnswersCodesOnly sets it to the panel's bottom-right 20 x 20 corner.
    TRect Grip;
    // Counters the tests read and reset: OnMove events, background updates, CM_ZRKTHEMECHANGED
    // messages seen and CreateParams calls (one per window creation).
    int Moves = 0, BackUpdates = 0, ThemeNotices = 0, Creates = 0;
    void AfterEnter(TObject*) { Log().push_back(Tag + ":afterenter"); }
    void AfterExit(TObject*) { Log().push_back(Tag + ":afterexit"); }
    void MouseEntered(TObject*) { Log().push_back(Tag + ":mouseenter"); }
    void MouseExited(TObject*) { Log().push_back(Tag + ":mouseexit"); }
    void Moved(TObject*) { ++Moves; }
    // Counts before forwarding, so a count of 1 means the base's background update ran exactly
    // once.
    void BackUpdate() override {
        ++BackUpdates;
        TZRKCustomControl::BackUpdate();
    }
    // Counts and logs before the base handles the message, so the log keeps the order in which
    // messages arrive; the after-enter and after-exit entries come from the posted events, not
    // from here.
    void WndProc(TMessage& m) override {
        if (m.Msg == CM_ZRKTHEMECHANGED) ++ThemeNotices;
        if (m.Msg == WM_SETFOCUS || m.Msg == WM_KILLFOCUS || m.Msg == CM_ENTER || m.Msg == CM_EXIT)
            Log().push_back(Tag + ":" + MessageName(m.Msg));
        TZRKCustomControl::WndProc(m);
    }

protected:
    // Lets a test place the size grip anywhere; with Grip empty the base decides the area.
    void GetGripArea(TRect& r) override {
        if (Grip.IsEmpty())
            TZRKCustomControl::GetGripArea(r);
        else
            r = Grip;
    }
    // Counts every window creation. With WindowsBorder the choice is a client edge when Ctl3D or
    // themed, else a single line; on a 100 x 40 control that leaves a 96 x 36 or a 98 x 38 client.
    void CreateParams(TCreateParams& p) override {
        TZRKCustomControl::CreateParams(p);
        ++Creates;
        if (!WindowsBorder) return;
        if (Ctl3D() || IsThemed())
            p.ExStyle |= WS_EX_CLIENTEDGE;
        else
            p.Style |= WS_BORDER;
    }
};

// Publishes ThemeMode with the ordinal 1 as its stored default. No factory is given, so a form
// stream cannot create this class, unlike TZStreamPanel below.
ZRK_CLASS_IMPL_PUBLISHED(TZPanel, TZRKCustomControl, nullptr) {
    P.Prop<&TZPanel::GetThemeMode, &TZPanel::PutThemeMode>(u"ThemeMode", ZRKThemeModeType()).Default(1);
}

// What a stream creates: a family control that publishes ThemeMode.
class TZStreamPanel : public TZRKCustomControl {
    ZRK_CLASS(TZStreamPanel)
public:
    using TZRKCustomControl::TZRKCustomControl;
    M GetThemeMode() const noexcept { return ThemeMode(); }
    void PutThemeMode(M v) { SetThemeMode(v); }
};

// The factory lets ReadForm build this class by name once it is registered with RegisterClasses;
// ThemeMode carries the same default as on TZPanel.
ZRK_CLASS_IMPL_PUBLISHED(TZStreamPanel, TZRKCustomControl, &ComponentFactory<TZStreamPanel>) {
    P.Prop<&TZStreamPanel::GetThemeMode, &TZStreamPanel::PutThemeMode>(u"ThemeMode", ZRKThemeModeType())
        .Default(1);
}

} // namespace zrk

namespace {

// Four distinct colours laid out so that no mirror or shift of the picture matches it.
TColorRef Picture(int x, int y) {
    // Colour index from three terms. At (4, 6): 4 / 3 = 1, (6 / 5) * 2 = 2, (4 * 6) % 3 = 0, sum
    // 3, so the fourth colour; the mixed x * y term keeps shifted or mirrored copies from
    // matching.
    static const TColorRef colours[] = {0x0000C0, 0x00A000, 0x900000, 0x30B0B0};
    return colours[(x / 3 + (y / 5) * 2 + (x * y) % 3) % 4];
}

// A control that owns its background bitmap (as a panel with a fill does): it paints the
// picture and hands it to transparent children.
class TBackPanel : public TZPanel {
public:
    // WindowsBorder is set before RecreateWnd so CreateParams adds the border; ttmNone with the
    // default Ctl3D gives the client edge that puts the client at (12, 12) for a panel at (10,
    // 10). Rebuild runs last so the bitmap matches the new client size.
    TBackPanel(TComponent* owner, TWinControl* parent, TRect bounds) : TZPanel(owner, "B", parent, bounds) {
        WindowsBorder = true;
        SetThemeMode(M::ttmNone);
        RecreateWnd();
        Rebuild();
    }
    // Owned by the panel; BackBitmap hands out the raw pointer, which stays valid as long as the
    // panel does.
    std::unique_ptr<TBitmap> Bmp = std::make_unique<TBitmap>();
    int Rebuilds = 0;
    // Resizes the bitmap to the client and sets each pixel from Picture, so the bitmap holds the
    // picture in client coordinates. Rebuilds lets the tests tell a rebuild from a plain repaint.
    void Rebuild() {
        ++Rebuilds;
        Bmp->SetSize(ClientWidth(), ClientHeight());
        HDC dc = Bmp->Canvas()->Handle();
        for (int y = 0; y < Bmp->Height(); ++y)
            for (int x = 0; x < Bmp->Width(); ++x) SetPixel(dc, x, y, Picture(x, y));
    }
    TBitmap* BackBitmap() override { return Bmp.get(); }
    bool BackBitmapCheck() override { return true; }
    // Identity mapping: the bitmap's origin is the client origin, so a point needs no offset.
    TPoint BackMapPoint(TPoint p) override { return p; }
    // The base handles WM_SIZE first, so ClientWidth and ClientHeight already hold the new size
    // when Rebuild reads them. Only WM_SIZE rebuilds, which BackgroundRebuildsOnlyOnResize checks
    // against moves and invalidations.
    void WndProc(TMessage& m) override {
        TZPanel::WndProc(m);
        if (m.Msg != WM_SIZE) return;
        Rebuild();
        BackUpdate(); // the owner of the picture tells the children
    }

protected:
    // Copies the bitmap 1:1 to the client origin, so the panel's own pixels are the picture too.
    void Paint() override {
        BitBlt(Canvas().Handle(), 0, 0, Bmp->Width(), Bmp->Height(), Bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
    }
};

// A windowless family control that paints red, then its background copy over it; with a
// theme look it paints only clLime, classic only clAqua.
class TZGraphic : public TZRKBaseGraphicControl {
public:
    TZGraphic(TComponent* owner, TWinControl* parent, TRect bounds) : TZRKBaseGraphicControl(owner) {
        SetBoundsRect(bounds);
        SetParent(parent);
    }
    bool ShowsTheme = false;
    int BackUpdates = 0;
    void BackUpdate() override {
        ++BackUpdates;
        TZRKBaseGraphicControl::BackUpdate();
    }

protected:
    // Red is painted first, so any pixel that BackDrawArea fails to cover stays red and shows as a
    // mismatch. With ShowsTheme only the theme test's colours are drawn and no copy is made.
    void Paint() override {
        Canvas().Brush().SetColor(ShowsTheme ? (IsThemed() ? clLime : clAqua) : clRed);
        Canvas().FillRect(ClientRect());
        if (!ShowsTheme) BackDrawArea(Canvas(), ClientRect(), {0, 0}, 0);
    }
};

// Each test gets a 300 x 200 form with styles on, themed controls allowed and the application's
// global mode at ttmPlatform. The application is made only if none exists, and App owns it only
// then.
struct Bases : ControlEnv {
    std::unique_ptr<TZRKApplication> App;
    TForm* F = nullptr;
    void SetUp() override {
        ControlEnv::SetUp();
        StyleServices().SetEnabled(true);
        StyleServices().SetThemeAppProperties(STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS);
        if (!ZRKApplicationIfExists()) {
            TZRKApplicationSetup setup;
            setup.CheckInstance = false;
            App = std::make_unique<TZRKApplication>(nullptr, setup);
        }
        ZRKApplication()->SetUseXPThemes(true);
        ZRKApplication()->SetThemeGlobalMode(M::ttmPlatform);
        F = MakeForm(300, 200);
    }
    // The form goes first, since it owns every control the tests create with F as owner; theme
    // services and the application are released after the environment.
    void TearDown() override {
        delete F;
        ControlEnv::TearDown();
        FreeThemeServices();
        App.reset();
    }
    // After the first full paint, Take() drops the log entries produced by showing, so each test's
    // log starts empty.
    void Show() {
        F->Show();
        TPaintCycle::UpdateAll();
        Take();
    }
    // Reads one pixel of the form's back buffer in form coordinates, through a temporary surface
    // DC that is deleted straight away.
    TColorRef Pixel(int x, int y) {
        HDC dc = CreateSurfaceDC(TPaintCycle::BackBuffer(F));
        TColorRef c = GetPixel(dc, x, y);
        DeleteDC(dc);
        return c;
    }
    // At converts a point local to the given control into the input manager's coordinates, so Move
    // and Press take control-local positions.
    void Move(TControl* c, int x, int y) { TInputManager::Get().MouseMove(At(c, x, y)); }
    void Press(TControl* c, int x, int y, bool down) {
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, down, At(c, x, y));
    }
};

} // namespace

// Three levels: c's parent is b and b's parent is a. The asserts show a child follows its parent's
// stored mode, not its effective one: c stays themed while b is unthemed only because of a.
TEST_F(Bases, ThemeModeInheritsTheParentsStoredModeAcrossThreeLevels) {
    auto* a = new TZPanel(F, "A", F, Bounds(0, 0, 200, 150));
    auto* b = new TZPanel(F, "B", a, Bounds(5, 5, 150, 100));
    auto* c = new TZPanel(F, "C", b, Bounds(5, 5, 100, 50));
    Show();
    a->SetThemeMode(M::ttmNone);
    EXPECT_FALSE(b->IsThemed()) << "the parent's ttmNone wins over the own ttmPlatform";
    EXPECT_TRUE(c->IsThemed()) << "the parent's stored mode counts, not its effective one";
    EXPECT_EQ(c->ThemeNotices, 1) << "the change reaches the grandchild";
    b->SetThemeMode(M::ttmNone);
    EXPECT_FALSE(c->IsThemed());
    b->SetParentThemeMode(false);
    EXPECT_FALSE(b->IsThemed()) << "its own ttmNone";
    b->SetThemeMode(M::ttmPlatform);
    EXPECT_TRUE(b->IsThemed());

    // The global mode decides without a parent rule; changing the own mode then does nothing.
    c->SetParentThemeMode(false);
    // With the global rule on, the application's mode decides, so after the paint cycle settles,
    // toggling the own mode leaves nothing invalid and c stays unthemed.
    c->SetThemeGlobalMode(true);
    ZRKApplication()->SetThemeGlobalMode(M::ttmNone);
    EXPECT_FALSE(c->IsThemed());
    TPaintCycle::UpdateAll();
    c->SetThemeMode(M::ttmNone);
    c->SetThemeMode(M::ttmPlatform);
    EXPECT_FALSE(TPaintCycle::HasInvalid(F));
    EXPECT_FALSE(c->IsThemed());
    // Legacy CtlXP maps onto the own mode.
    c->SetCtlXP(false);
    EXPECT_EQ(c->ThemeMode(), M::ttmNone);
}

// The panel is 100 x 60 at (20, 20), with child K at (60, 10) inside it. The table shows the
// sizing band covers x 2 but not x 5, that corners win at (1, 1), that a locked control answers
// HTCLIENT, and that at (65, 15), over K, the windowed flag alone turns HTCAPTION into HTCLIENT.
TEST_F(Bases, HitTestAnswersCodesOnly) {
    auto* p = new TZPanel(F, "P", F, Bounds(20, 20, 100, 60));
    new TZPanel(F, "K", p, Bounds(60, 10, 20, 20));
    Show();
    struct Case {
        bool size, move, grip, windowed, locked;
        int x, y, code;
    };
    const Case cases[] = {
        {true, false, false, false, false, 2, 30, HTLEFT},
        {true, false, false, false, false, 5, 30, HTCLIENT},
        {true, false, false, false, false, 97, 30, HTRIGHT},
        {true, false, false, false, false, 50, 2, HTTOP},
        {true, false, false, false, false, 50, 58, HTBOTTOM},
        {true, false, false, false, false, 1, 1, HTTOPLEFT},
        {true, false, false, false, false, 99, 1, HTTOPRIGHT},
        {true, false, false, false, false, 1, 59, HTBOTTOMLEFT},
        {true, false, false, false, false, 99, 59, HTBOTTOMRIGHT},
        {true, true, false, false, false, 30, 30, HTCAPTION},
        {false, true, false, false, true, 30, 30, HTCLIENT},
        {true, false, false, false, true, 2, 30, HTCLIENT},
        {true, true, true, false, false, 85, 45, HTBOTTOMRIGHT},
        {true, true, true, false, false, 2, 30, HTCAPTION},
        {false, true, false, true, false, 65, 15, HTCLIENT},
        {false, true, false, false, false, 65, 15, HTCAPTION},
    };
    // The flags are set anew on each row, so rows do not depend on each other; HitTest must only
    // answer a code, never start a move.
    for (const Case& c : cases) {
        p->SetAllowSizing(c.size);
        p->SetAllowMoving(c.move);
        p->SetSizeGrip(c.grip);
        p->Grip = Rect(80, 40, 100, 60);
        p->SetWindowed(c.windowed);
        p->SetControlLocked(c.locked);
        EXPECT_EQ(p->HitTest(At(p, c.x, c.y)), c.code) << c.x << "," << c.y;
        EXPECT_FALSE(p->Moving());
    }
}

TEST_F(Bases, PressDragReleaseMovesOrSizesOnceAndBringsToFrontOnThePressOnly) {
    auto* a = new TZPanel(F, "A", F, Bounds(20, 20, 100, 60));
    auto* b = new TZPanel(F, "B", F, Bounds(150, 20, 100, 60));
    a->SetAllowMoving(true);
    a->SetAllowSizing(true);
    Show();
    // The last entry of the form's control list is the topmost one; b was created last, so it
    // starts in front.
    auto front = [&] { return F->Controls(F->ControlCount() - 1); };
    ASSERT_EQ(front(), b);
    // Hovering over the move area and the sizing band changes nothing.
    Move(a, 30, 30);
    Move(a, 98, 30);
    EXPECT_EQ(front(), b);
    EXPECT_FALSE(a->Moving());

    Move(a, 30, 30);
    Press(a, 30, 30, true);
    EXPECT_TRUE(a->Moving());
    EXPECT_EQ(front(), a) << "brought to front by the press";
    // The press was at a's (30, 30), which is the form's (50, 50); two moves end at (57, 55), a
    // net (7, 5), so a lands at (27, 25) and OnMove fires once for the whole drag.
    TInputManager::Get().MouseMove(At(F, 53, 52)); // pressed at (50, 50) of the form
    TInputManager::Get().MouseMove(At(F, 57, 55));
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, At(F, 57, 55));
    EXPECT_EQ(a->BoundsRect(), Bounds(27, 25, 100, 60));
    EXPECT_EQ(a->Moves, 1);
    EXPECT_FALSE(a->Moving());

    b->BringToFront();
    // a's left is now 27, so local x 98 is in its right sizing band; dragging 10 pixels right
    // makes the width 110 without moving it, and the press alone brings it to the front again.
    Move(a, 98, 30); // the right sizing band
    Press(a, 98, 30, true);
    TInputManager::Get().MouseMove(At(a, 108, 30));
    Press(a, 108, 30, false);
    EXPECT_EQ(a->BoundsRect(), Bounds(27, 25, 110, 60));
    EXPECT_EQ(a->Moves, 1) << "sizing is no move";
    EXPECT_EQ(front(), a);
}

// The first Take() clears the entries from giving a the focus. Moving the focus logs kill-focus of
// the old control, set-focus of the new, then exit and enter; the after-notices only show once the
// message queue is processed.
TEST_F(Bases, FocusAndMouseMessagesComeInOrderWithPostedAfterNotices) {
    auto* a = new TZPanel(F, "A", F, Bounds(0, 0, 100, 100));
    auto* b = new TZPanel(F, "B", F, Bounds(150, 0, 100, 100));
    auto* c = new TZPanel(F, "C", b, Bounds(20, 20, 40, 40));
    a->SetTabStop(true);
    b->SetTabStop(true);
    Show();
    a->SetFocus();
    Application().ProcessMessages();
    Take();
    b->SetFocus();
    EXPECT_EQ(Take(), (Strings{"A:killfocus", "B:setfocus", "A:exit", "B:enter"}));
    Application().ProcessMessages();
    EXPECT_EQ(Take(), (Strings{"A:afterexit", "B:afterenter"})) << "posted, so after the focus handling";

    // b is at (150, 0) and c covers b's (20, 20)-(60, 60). Over c, b reports the mouse as not
    // above it: b exits, c enters, and leaving c at (90, 90) returns the mouse to b.
    Move(b, 5, 5);
    Move(b, 30, 30);
    EXPECT_FALSE(b->MouseAbove());
    EXPECT_TRUE(c->MouseAbove());
    Move(b, 90, 90);
    EXPECT_EQ(Take(),
              (Strings{"B:mouseenter", "B:mouseexit", "C:mouseenter", "C:mouseexit", "B:mouseenter"}));
}

// t's pixels are compared in form coordinates against Picture in the panel's client coordinates:
// client origin 12, plus t at (13, 7). g's BackMapPoint maps its origin to (13 + 5, 7 + 3) in the
// picture.
TEST_F(Bases, TransparentControlsShowTheParentsPictureExactly) {
    auto* panel = new TBackPanel(F, F, Bounds(10, 10, 200, 150)); // client at (12, 12)
    auto* t = new TZPanel(F, "T", panel, Bounds(13, 7, 41, 23));
    t->SetTransparent(true);
    auto* g = new TZGraphic(F, t, Bounds(5, 3, 11, 9));
    Show();
    int wrong = 0;
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 41; ++x) wrong += Pixel(12 + 13 + x, 12 + 7 + y) != Picture(13 + x, 7 + y);
    EXPECT_EQ(wrong, 0);
    // Sanity: the windowless child really paints (red under its copy) and an opaque
    // control covers the picture.
    EXPECT_EQ(g->BackMapPoint({0, 0}), TPoint(18, 10));
    // Once opaque, t paints its own colour over the picture, shown one pixel inside t.
    t->SetTransparent(false);
    TPaintCycle::UpdateAll();
    EXPECT_EQ(Pixel(12 + 13 + 1, 12 + 7 + 1), ColorToRGB(clBtnFace));
}

// counts() gives the panel's rebuilds since showing and the two children's background updates.
// Hovering, invalidating and moving t change none of them; widening the panel rebuilds once and
// updates each child once; growing t updates t and g again without a rebuild.
TEST_F(Bases, BackgroundRebuildsOnlyOnResize) {
    auto* panel = new TBackPanel(F, F, Bounds(10, 10, 200, 150));
    auto* t = new TZPanel(F, "T", panel, Bounds(13, 7, 41, 23));
    t->SetTransparent(true);
    auto* g = new TZGraphic(F, t, Bounds(5, 3, 11, 9));
    Show();
    int rebuilds = panel->Rebuilds;
    auto counts = [&] {
        return std::vector<int>{panel->Rebuilds - rebuilds, t->BackUpdates, g->BackUpdates};
    };
    t->BackUpdates = g->BackUpdates = 0;
    Move(t, 5, 5);
    Move(t, 20, 10);
    panel->Invalidate();
    t->SetLeft(15); // a move repaints but rebuilds nothing
    TPaintCycle::UpdateAll();
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0}));
    panel->SetWidth(220);
    TPaintCycle::UpdateAll();
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1}));
    t->SetHeight(30);
    TPaintCycle::UpdateAll();
    EXPECT_EQ(counts(), (std::vector<int>{1, 2, 2}));
}

TEST_F(Bases, ClientRectangleFollowsTheBorderForCtl3DAndTheme) {
    struct Case {
        bool ctl3d;
        M mode;
        TRect client;
    };
    const Case cases[] = {{true, M::ttmNone, Rect(0, 0, 96, 36)},
                          {false, M::ttmNone, Rect(0, 0, 98, 38)},
                          {false, M::ttmPlatform, Rect(0, 0, 96, 36)}};
    for (const Case& c : cases) {
        auto* p = new TZPanel(F, "P", F, Bounds(10, 10, 100, 40));
        p->WindowsBorder = true;
        p->SetCtl3D(c.ctl3d);
        p->SetThemeMode(c.mode);
        p->RecreateWnd();
        p->HandleNeeded();
        EXPECT_EQ(p->ClientRect(), c.client) << c.ctl3d << int(c.mode);
        delete p;
    }
}

// Turning transparency off on an opaque control makes no new window; turning it on makes exactly
// one and clears csOpaque.
TEST_F(Bases, TransparentRecreatesTheWindowOnlyWhenTheOpaqueStyleChanges) {
    auto* p = new TZPanel(F, "P", F, Bounds(10, 10, 100, 40));
    p->SetThemeMode(M::ttmNone);
    Show();
    int creates = p->Creates;
    p->SetTransparent(false);
    EXPECT_EQ(p->Creates, creates);
    p->SetTransparent(true);
    EXPECT_EQ(p->Creates, creates + 1);
    EXPECT_FALSE(p->HasStyle(TControlStyleFlag::csOpaque));
}

// An unmatched EndUpdate leaves the count at 0. A BackFX change made while updating invalidates
// nothing, EndUpdate(false) closes without a repaint, and of two nested levels only the outermost
// close with true invalidates.
TEST_F(Bases, GraphicEndUpdateNeverGoesBelowZero) {
    auto* g = new TZGraphic(F, F, Bounds(10, 10, 20, 20));
    Show();
    g->EndUpdate(true); // unmatched
    TPaintCycle::UpdateAll();
    EXPECT_EQ(g->UpdateCount(), 0);
    g->BeginUpdate();
    EXPECT_TRUE(g->IsUpdating());
    g->BackFX()->SetGrayScale(true);
    EXPECT_FALSE(TPaintCycle::HasInvalid(F)) << "suppressed while updating";
    g->EndUpdate(false);
    EXPECT_FALSE(g->IsUpdating());
    EXPECT_FALSE(TPaintCycle::HasInvalid(F)) << "closed without repaint";
    g->BeginUpdate();
    g->BeginUpdate();
    g->EndUpdate(true);
    EXPECT_FALSE(TPaintCycle::HasInvalid(F)) << "an inner level does not repaint";
    g->EndUpdate(true);
    EXPECT_TRUE(TPaintCycle::HasInvalid(F));
}

// ShowsTheme makes the control paint lime when themed and aqua when not, so the pixel at the
// form's (15, 15) shows which look the repaint after the switch used.
TEST_F(Bases, GraphicThemeSwitchToNoneRepaintsTheClassicLook) {
    auto* g = new TZGraphic(F, F, Bounds(10, 10, 20, 20));
    g->ShowsTheme = true;
    g->SetParentThemeMode(false);
    g->SetThemeMode(M::ttmPlatform);
    Show();
    ASSERT_EQ(Pixel(15, 15), ColorToRGB(clLime));
    g->SetThemeMode(M::ttmNone);
    TPaintCycle::UpdateAll();
    EXPECT_EQ(Pixel(15, 15), ColorToRGB(clAqua));
}

// Each notice is coded as pos * 2 + size: SetLeft gives 2, SetWidth 1, the first SetBounds changes
// both for 3, and the identical second SetBounds sends nothing. Image index -1 is kept, -2 leaves
// the -1, and slot 1 reads 0 after being set to -1.
TEST_F(Bases, GraphicBoundsChangeAndImageIndexRules) {
    auto* g = new TZGraphic(F, F, Bounds(10, 10, 20, 20));
    std::vector<int> seen;
    struct Sink : TObject {
        std::vector<int>* Seen;
        void Changed(TObject*, TZRKBoundsChangeStates s) {
            Seen->push_back(int(s.Contains(TZRKBoundsChangeState::bcPos)) * 2 +
                            int(s.Contains(TZRKBoundsChangeState::bcSize)));
        }
    } sink;
    sink.Seen = &seen;
    g->OnBoundsChange = TZRKOnBoundsChangeEvent(&sink, &Sink::Changed);
    g->SetLeft(12);
    g->SetWidth(25);
    g->SetBounds(1, 1, 5, 5);
    g->SetBounds(1, 1, 5, 5);
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 3}));
    g->SetImageIndex(0, -1);
    EXPECT_EQ(g->GetImageIndex(0), -1);
    g->SetImageIndex(0, -2);
    EXPECT_EQ(g->GetImageIndex(0), -1);
    g->SetImageIndex(1, -1);
    EXPECT_EQ(g->GetImageIndex(1), 0);
}

// The panel spans form x 10 to 109, so (10, 30) and (11, 30) are the left border's two columns and
// (109, 30) and (108, 30) the right one's. While the control is flat and cold all of them show
// clBtnFace; hovering shows the Ctl3D edge or the single line.
TEST_F(Bases, FlatBorderIsPlainUntilTheMouseMakesItHot) {
    struct Case {
        bool ctl3d;
        TColor outer, second, right, beforeRight; // left edge x 0 and 1, right edge x W-1 and W-2
    };
    const Case cases[] = {{true, clBtnShadow, clWindowFrame, clBtnHighlight, clBtnFace},
                          {false, clWindowFrame, clBtnFace, clWindowFrame, clBtnFace}};
    for (const Case& c : cases) {
        auto* p = new TZPanel(F, "P", F, Bounds(10, 10, 100, 40));
        p->WindowsBorder = true;
        p->SetThemeMode(M::ttmNone);
        p->SetCtl3D(c.ctl3d);
        p->SetColor(clBtnFace);
        p->SetFlat(true);
        p->RecreateWnd();
        Show();
        EXPECT_EQ(Pixel(10, 30), ColorToRGB(clBtnFace)) << "flat: a plain frame";
        Move(p, 20, 15);
        EXPECT_EQ(Pixel(10, 30), ColorToRGB(c.outer)) << c.ctl3d;
        EXPECT_EQ(Pixel(11, 30), ColorToRGB(c.second)) << c.ctl3d;
        EXPECT_EQ(Pixel(109, 30), ColorToRGB(c.right)) << c.ctl3d;
        EXPECT_EQ(Pixel(108, 30), ColorToRGB(c.beforeRight)) << c.ctl3d;
        Move(F, 250, 150);
        EXPECT_EQ(Pixel(10, 30), ColorToRGB(clBtnFace)) << "the mouse left: flat again";
        delete p;
    }
}

// The three callbacks below are capture-less lambdas, so they reach the shared list through this
// global.
TCustomImageList* gShared = nullptr;

// Both classes must be registered for ReadForm to resolve their names. A's CtlXP = False yields
// ttmNone; in B the later ThemeMode line overrides the CtlXP = True read before it.
TEST_F(Bases, StreamsReadLegacyCtlXPAndKeepSharedListsAsInternal) {
    RegisterClasses({&TForm::StaticClass(), &TZStreamPanel::StaticClass()});
    auto form = std::make_unique<TForm>(nullptr);
    ReadForm("object Main: TForm\n"
             "  object A: TZStreamPanel\n    CtlXP = False\n  end\n"
             "  object B: TZStreamPanel\n    CtlXP = True\n    ThemeMode = ttmNone\n  end\n"
             "end\n",
             form.get());
    auto* a = dynamic_cast<TZStreamPanel*>(form->FindComponent(u"A"));
    auto* b = dynamic_cast<TZStreamPanel*>(form->FindComponent(u"B"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->ThemeMode(), M::ttmNone);
    EXPECT_EQ(b->ThemeMode(), M::ttmNone) << "a stored ThemeMode read later wins";

    // A list of the shared container travels by name under "Internal".
    TCustomImageList shared(nullptr);
    gShared = &shared;
    // Three callbacks: whether a list is the shared one, the name it is written under and the
    // lookup from a name back to the list; writing A then stores Internal = 'Strip' rather than a
    // reference.
    SetZRKInternalImages({[](TCustomImageList* l) { return l == gShared; },
                          [](TCustomImageList*) { return String(u"Strip"); },
                          [](const String& n) { return n == u"Strip" ? gShared : nullptr; }});
    a->SetImageList(&shared);
    std::string text = WriteFormText(form.get());
    EXPECT_NE(text.find("Internal = 'Strip'"), std::string::npos) << text;
    EXPECT_EQ(text.find("CtlXP"), std::string::npos) << "read only";
    auto again = std::make_unique<TForm>(nullptr);
    ReadForm(text, again.get());
    auto* a2 = dynamic_cast<TZStreamPanel*>(again->FindComponent(u"A"));
    ASSERT_TRUE(a2);
    EXPECT_EQ(a2->ImageList(), &shared);
    // The list is a local that is destroyed before both forms, so each control lets go of it, and
    // the callbacks are cleared, while the list is still alive.
    a->SetImageList(nullptr);
    a2->SetImageList(nullptr);
    SetZRKInternalImages({});
}

// Same bracket rules as the graphic control: the unmatched close keeps the count at 0 and only the
// outermost close with true invalidates.
TEST_F(Bases, WindowedUpdateBracketRepaintsOnceAtTheOutermostClose) {
    auto* p = new TZPanel(F, "P", F, Bounds(10, 10, 100, 40));
    Show();
    p->EndUpdate(true); // unmatched
    TPaintCycle::UpdateAll();
    EXPECT_EQ(p->UpdateCount(), 0);
    p->BeginUpdate();
    p->BeginUpdate();
    p->EndUpdate(true);
    EXPECT_TRUE(p->IsUpdating());
    EXPECT_FALSE(TPaintCycle::HasInvalid(F));
    p->EndUpdate(true);
    EXPECT_FALSE(p->IsUpdating());
    EXPECT_TRUE(TPaintCycle::HasInvalid(F));
}

TEST(BasesMessages, FamilyMessagesKeepTheirNumbers) {
    // Stored in forms and sent between controls of separately built packages.
    struct Case {
        // Each family message constant is checked against a fixed number, so a renumbering fails
        // here.
        unsigned msg, number;
    } cases[] = {
        {CM_ZRKTRANSPARENTCHANGED, 45261}, {CM_ZRKPARENTBACKCHANGED, 45262}, {CM_ZRKAFTERENTER, 45263},
        {CM_ZRKAFTEREXIT, 45264},          {CM_ZRKBEVELCHANGED, 45265},      {CM_ZRKBACKCHANGED, 45268},
        {CM_ZRKTHEMECHANGED, 45270},
    };
    for (const Case& c : cases) EXPECT_EQ(c.msg, c.number);
}

namespace {
// A shared appearance provider that logs what the control tells it and may answer a colour.
class TFace : public TComponent, public IZRKFaceProvider {
public:
    using TComponent::TComponent;
    // An empty optional means the face gives no answer and the control paints its own colour.
    std::optional<TColor> Back;
    TComponent* FaceComponent() override { return this; }
    void RegisterControl(TZRKCustomControl*) override { Log().push_back("register"); }
    void UnregisterControl(TZRKCustomControl*) override { Log().push_back("unregister"); }
    void StateChanged(TZRKCustomControl*) override { Log().push_back("state"); }
    std::optional<TColor> FaceBackColor(TZRKCustomControl*) override { return Back; }
};
} // namespace

// The face answers fuchsia first; reset to no answer, the control paints its own aqua. The pixel
// at the form's (60, 40) is inside p.
TEST_F(Bases, FaceControllerHearsOfStateChangesAndMayAnswerTheColour) {
    auto* other = new TZPanel(F, "O", F, Bounds(150, 10, 100, 60));
    auto* p = new TZPanel(F, "P", F, Bounds(10, 10, 100, 60));
    p->SetThemeMode(M::ttmNone);
    p->SetColor(clAqua);
    p->SetTabStop(true);
    other->SetTabStop(true);
    auto* face = new TFace(nullptr);
    face->Back = clFuchsia;
    p->SetFaceController(face);
    Show();
    EXPECT_EQ(Pixel(60, 40), ColorToRGB(clFuchsia)) << "the face's colour";
    face->Back.reset();
    p->Invalidate();
    TPaintCycle::UpdateAll();
    EXPECT_EQ(Pixel(60, 40), ColorToRGB(clAqua)) << "no answer: the own colour";

    // Counts the "state" entries since the last Take() and clears the log in doing so, so each
    // step is counted on its own.
    auto states = [] {
        Strings l = Take();
        return std::count(l.begin(), l.end(), "state");
    };
    // Expected StateChanged calls per step: the focus arriving or leaving gives two (the focus
    // message, then the enter or exit), the mouse entering or leaving one, a move inside none, and
    // disabling one.
    struct Step {
        const char* what;
        std::function<void()> act;
        long states;
    } steps[] = {
        {"focus arrives", [&] { p->SetFocus(); }, 2}, // the focus message, then the enter
        {"focus leaves", [&] { other->SetFocus(); }, 2},     {"mouse enters", [&] { Move(p, 50, 30); }, 1},
        {"mouse moves inside", [&] { Move(p, 60, 30); }, 0}, {"mouse leaves", [&] { Move(F, 5, 190); }, 1},
        {"disabled", [&] { p->SetEnabled(false); }, 1},
    };
    // Drops the "register" entry from the first SetFaceController and anything logged while
    // painting, so the steps count from zero.
    Take();
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(states(), s.states) << s.what;
    }
    // Deleting the face clears the control's reference; setting and clearing a new face then logs
    // exactly one register and one unregister.
    delete face;
    EXPECT_EQ(p->FaceController(), nullptr) << "a freed face is let go";
    auto* again = new TFace(nullptr);
    p->SetFaceController(again);
    p->SetFaceController(nullptr);
    EXPECT_EQ(Take(), (Strings{"register", "unregister"}));
    delete again;
}

// Only a themed control with ParentBackground drops csOpaque and shows the parent's fuchsia;
// unthemed, ParentBackground has no effect and the own aqua shows. (70, 50) lies inside p.
TEST_F(Bases, ThemedControlWithParentBackgroundShowsItsParent) {
    struct Case {
        M mode;
        bool parentBackground;
        TColor shows;
    } cases[] = {
        {M::ttmPlatform, true, clFuchsia},
        {M::ttmPlatform, false, clAqua},
        {M::ttmNone, true, clAqua},
    };
    for (const Case& c : cases) {
        auto* parent = new TZPanel(F, "A", F, Bounds(0, 0, 200, 150));
        parent->SetThemeMode(M::ttmNone);
        parent->SetColor(clFuchsia);
        auto* p = new TZPanel(F, "P", parent, Bounds(20, 20, 100, 60));
        p->SetParentThemeMode(false);
        p->SetThemeMode(c.mode);
        p->SetColor(clAqua);
        p->SetParentBackground(c.parentBackground);
        Show();
        EXPECT_EQ(p->HasStyle(TControlStyleFlag::csOpaque), c.shows == clAqua)
            << int(c.mode) << c.parentBackground;
        EXPECT_EQ(Pixel(70, 50), ColorToRGB(c.shows)) << int(c.mode) << c.parentBackground;
        delete parent;
    }
}
