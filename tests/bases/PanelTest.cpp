// SPDX-License-Identifier: MIT
// The panels: published defaults, the fill and bevel in pixels, transparent children over a
// filled panel, child alignment inside the bevel and the background bitmap's rebuilds;
// nested transparent panels, the grandparent's background, the bitmap effect on a copied
// background and the caption's effects.
#include "../platform/controls/ControlTestEnv.h"
#include "bases/ZRKGraphicControl.h"
#include "bases/ZRKPanel.h"
#include "paint/ZRKBevel.h"
#include "paint/ZRKBitmapEffectObject.h"
#include "paint/ZRKCaptions.h"
#include "paint/ZRKFillObject.h"
#include "paint/ZRKGradient.h"
#include "platform/classes/TypeInfo.h"
#include "platform/controls/InputManager.h"
#include "platform/controls/PaintCycle.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CustomImageList.h"
#include "platform/graphics/Gdi.h"
#include "platform/styles/StyleServices.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeServices.h"

#include <map>
#include <memory>

using namespace zrk;
using namespace zrk::test;
using M = TZRKThemeMode;

namespace {

// A filled panel that counts how often its background bitmap is painted.
class TFillPanel : public TZRKCustomPanelFill {
public:
    // ttmNone is set before the parent so the first paint is already unthemed.
    TFillPanel(TComponent* owner, TWinControl* parent, TRect bounds) : TZRKCustomPanelFill(owner) {
        SetThemeMode(M::ttmNone);
        SetBoundsRect(bounds);
        SetParent(parent);
    }
    int Builds = 0;

protected:
    // Counts each paint of the background bitmap, which is how the tests tell a rebuild from a
    // copy of the kept bitmap.
    void PaintBack(TBitmap& bmp) override {
        ++Builds;
        TZRKCustomPanelFill::PaintBack(bmp);
    }
};

// A parent panel as the sheets and group boxes derive it.
class TParentPanel : public TZRKCustomParentPanel {
public:
    TParentPanel(TComponent* owner, TWinControl* parent, TRect bounds) : TZRKCustomParentPanel(owner) {
        SetThemeMode(M::ttmNone);
        SetBoundsRect(bounds);
        SetParent(parent);
    }
};

// A transparent child that paints nothing but its background copy.
class TSeeThrough : public TZRKCustomControl {
public:
    // Paints nothing of its own, so every pixel it shows comes from the background copy.
    TSeeThrough(TComponent* owner, TWinControl* parent, TRect bounds) : TZRKCustomControl(owner) {
        SetThemeMode(M::ttmNone);
        SetTransparent(true);
        SetBoundsRect(bounds);
        SetParent(parent);
    }
};

// A simple panel that counts its windows.
class TCountedPanel : public TZRKSimplePanel {
public:
    TCountedPanel(TComponent* owner, TWinControl* parent, TRect bounds) : TZRKSimplePanel(owner) {
        SetBoundsRect(bounds);
        SetParent(parent);
    }
    int Creates = 0;

protected:
    // Counts every window creation, so a test can tell a recreated window from a repaint.
    void CreateParams(TCreateParams& p) override {
        TZRKSimplePanel::CreateParams(p);
        ++Creates;
    }
};

// A transparent child that counts the colour notices its parent sends.
class TColourWatcher : public TSeeThrough {
public:
    using TSeeThrough::TSeeThrough;
    int ColourNotices = 0;
    // Counts CM_COLORCHANGED before the base handles it; GradientPanelTellsItsChildrenWhenResized
    // reads it.
    void WndProc(TMessage& m) override {
        if (m.Msg == CM_COLORCHANGED) ++ColourNotices;
        TSeeThrough::WndProc(m);
    }
};

// A parent panel that counts the background updates it is told of.
class TCountingParentPanel : public TParentPanel {
public:
    using TParentPanel::TParentPanel;
    int BackUpdates = 0;
    // Counts before forwarding, so one notice through the image list's change link shows as 1.
    void BackUpdate() override {
        ++BackUpdates;
        TParentPanel::BackUpdate();
    }
};

// A windowless family control that paints red, then its background copy over it.
class TSeeThroughGraphic : public TZRKBaseGraphicControl {
public:
    TSeeThroughGraphic(TComponent* owner, TWinControl* parent, TRect bounds) : TZRKBaseGraphicControl(owner) {
        SetBoundsRect(bounds);
        SetParent(parent);
    }

protected:
    // Red first, so any pixel the background copy misses stays red.
    void Paint() override {
        Canvas().Brush().SetColor(clRed);
        Canvas().FillRect(ClientRect());
        BackDrawArea(Canvas(), ClientRect(), {0, 0}, 0);
    }
};

// A windowed container of the class library that knows nothing of backgrounds.
class TPlainBox : public TCustomControl {
public:
    // Paints fuchsia and takes part in no background sharing, so a transparent child over it needs
    // another way to reach the panel further up.
    TPlainBox(TComponent* owner, TWinControl* parent, TRect bounds) : TCustomControl(owner) {
        SetColor(clFuchsia);
        SetBoundsRect(bounds);
        SetParent(parent);
    }

protected:
    void Paint() override {
        Canvas().Brush().SetColor(clFuchsia);
        Canvas().FillRect(ClientRect());
    }
};

// A transparent filled panel that may hand its bitmap effect on to its children.
class TForwardingPanel : public TFillPanel {
public:
    // Transparency is turned on after the base constructor, so the panel copies its parent;
    // forward decides whether its bitmap effect also reaches its children.
    TForwardingPanel(TComponent* owner, TWinControl* parent, TRect bounds, bool forward)
        : TFillPanel(owner, parent, bounds) {
        SetFwdBackFX(forward);
        SetTransparent(true);
    }
};

// A 5 x 3 picture of fifteen distinct colours: any shift or mirror of its tiling shows.
TColorRef TileColour(int x, int y) {
    // Red steps with x % 5 and green with y % 3, so each of the fifteen cells differs. At (4, 2):
    // red 40 + 200 = 240, green 30 + 160 = 190, blue 200 - 120 - 20 = 60.
    return RGB(40 + 50 * (x % 5), 30 + 80 * (y % 3), 200 - 30 * (x % 5) - 10 * (y % 3));
}
// The list's size is set to 5 x 3 before Add, so the image goes in whole as entry 0.
void AddTile(TCustomImageList& list, TColorRef (*colour)(int, int)) {
    TBitmap image;
    image.SetSize(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) SetPixel(image.Canvas()->Handle(), x, y, colour(x, y));
    list.SetWidth(5);
    list.SetHeight(3);
    list.Add(&image, nullptr);
}

// Same set-up as the control bases, with themed controls allowed only after the application
// exists; Show here does not clear the log.
struct Panels : ControlEnv {
    std::unique_ptr<TZRKApplication> App;
    TForm* F = nullptr;
    void SetUp() override {
        ControlEnv::SetUp();
        StyleServices().SetEnabled(true);
        if (!ZRKApplicationIfExists()) {
            TZRKApplicationSetup setup;
            setup.CheckInstance = false;
            App = std::make_unique<TZRKApplication>(nullptr, setup);
        }
        StyleServices().SetThemeAppProperties(STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS);
        ZRKApplication()->SetUseXPThemes(true);
        ZRKApplication()->SetThemeGlobalMode(M::ttmPlatform);
        F = MakeForm(300, 200);
    }
    void TearDown() override {
        delete F;
        ControlEnv::TearDown();
        FreeThemeServices();
        App.reset();
    }
    void Show() {
        F->Show();
        TPaintCycle::UpdateAll();
    }
    TColorRef Pixel(int x, int y) {
        HDC dc = CreateSurfaceDC(TPaintCycle::BackBuffer(F));
        TColorRef c = GetPixel(dc, x, y);
        DeleteDC(dc);
        return c;
    }
    // How many pixels of the form's area `r` differ from expected(x, y), x and y counted
    // from r's top-left.
    template <class E> int Mismatches(TRect r, E expected) {
        HDC dc = CreateSurfaceDC(TPaintCycle::BackBuffer(F));
        int wrong = 0;
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x)
                wrong += GetPixel(dc, r.Left + x, r.Top + y) != expected(x, y);
        DeleteDC(dc);
        return wrong;
    }
    // The box around the pixels of area r that are not `paper`, in form coordinates.
    TRect InkBox(TRect r, TColorRef paper) {
        HDC dc = CreateSurfaceDC(TPaintCycle::BackBuffer(F));
        // The box starts inverted, right and bottom at r's top-left and left and top at its
        // bottom-right, so the first ink pixel sets all four sides; with no ink it stays inverted.
        TRect box{r.Right, r.Bottom, r.Left, r.Top};
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (GetPixel(dc, x, y) != paper)
                    box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                           std::max(box.Bottom, y + 1)};
        DeleteDC(dc);
        return box;
    }
    int CountOf(TRect r, TColorRef c) {
        // The pixels equal to c are the area less those that differ from c.
        return int(r.Width() * r.Height()) - Mismatches(r, [c](int, int) { return c; });
    }
};

} // namespace

// For each property the type info must declare a default, hold the listed value and match what a
// new panel holds; the Bevel property must return the panel's own bevel object.
TEST_F(Panels, SimplePanelPublishesItsDefaults) {
    auto* p = new TZRKSimplePanel(F);
    struct Case {
        const char16_t* name;
        Int64 value;
    } cases[] = {
        {u"ParentBackground", 0}, {u"NoHandleUpdate", 0}, {u"AllowMoving", 0},    {u"AllowSizing", 0},
        {u"ControlLocked", 0},    {u"SizeGrip", 0},       {u"ThemeMode", 1},      {u"ThemeGlobalMode", 0},
        {u"Color", -16777201},    {u"Locked", 0},         {u"Transparent", 0},    {u"TabStop", 0},
        {u"TabOrder", -1},        {u"DragCursor", -12},   {u"Align", 0},          {u"Enabled", 1},
        {u"Visible", 1},          {u"ParentCtl3D", 1},    {u"ParentShowHint", 1}, {u"StyleElements", 7},
        {u"ParentColor", 0},      {u"ParentBiDiMode", 1},
    };
    for (const Case& c : cases) {
        const TPropInfo* info = GetPropInfo(p, c.name);
        ASSERT_NE(info, nullptr) << ToUtf8(c.name);
        EXPECT_TRUE(info->HasDefault) << ToUtf8(c.name);
        EXPECT_EQ(info->Default, c.value) << ToUtf8(c.name);
        EXPECT_EQ(GetOrdProp(p, *info), c.value) << "a new panel holds " << ToUtf8(c.name) << "'s default";
    }
    const TPropInfo* bevel = GetPropInfo(p, u"Bevel");
    ASSERT_NE(bevel, nullptr);
    EXPECT_EQ(GetObjectProp(p, *bevel), p->Bevel());
    EXPECT_TRUE(p->HasStyle(TControlStyleFlag::csAcceptsControls));
    EXPECT_TRUE(p->HasStyle(TControlStyleFlag::csOpaque));
}

// Panel columns 10 to 129 and rows 10 to 89. x 10 and row 10 are the red light, x 129 and row 89
// the blue shadow, x 11 and 12, x 127 and 128 and rows 87 and 88 the lime two-pixel border, and
// the yellow fill starts at x 13 and ends at row 86.
TEST_F(Panels, FilledPanelPaintsItsFillInsideItsBevel) {
    auto* p = new TFillPanel(F, F, Bounds(10, 10, 120, 80));
    p->FillObject()->SetStyle(TZRKFillStyle::sfBrush);
    p->FillObject()->Brush()->SetColor(clYellow);
    p->Bevel()->SetStyleOuter(TZRKBevelStyle::bvRaised);
    p->Bevel()->SetLightColor(clRed);
    p->Bevel()->SetShadowColor(clBlue);
    p->Bevel()->SetBorderColor(clLime);
    p->Bevel()->SetBorderWidth(2);
    Show();
    // Worked by hand: a raised ring of one pixel (light on top and left, shadow on bottom and
    // right), then two pixels of the flat ring, then the fill.
    struct Case {
        int x, y;
        TColor c;
    } cases[] = {
        {10, 50, clRed},   {60, 10, clRed},    {129, 50, clBlue},   {60, 89, clBlue},
        {11, 50, clLime},  {12, 50, clLime},   {128, 50, clLime},   {60, 88, clLime},
        {126, 87, clLime}, {13, 50, clYellow}, {126, 86, clYellow},
    };
    for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), ColorToRGB(c.c)) << c.x << "," << c.y;
    EXPECT_EQ(Pixel(9, 50), ColorToRGB(F->Color())) << "nothing outside the panel";
}

// First checks that the gradient differs across the child, or an equal colour would hide an
// offset. The child is compared with the panel's Back bitmap at the child's position, and rows 60
// to 69, below the child, must show the same bitmap.
TEST_F(Panels, TransparentChildShowsTheFilledPanelsPixels) {
    auto* p = new TFillPanel(F, F, Bounds(10, 10, 200, 120));
    TZRKFillObject* fill = p->FillObject();
    fill->Gradient()->SetColor(clBlack);
    fill->Gradient()->SetEndColor(clWhite);
    fill->Gradient()->SetStyle(TZRKGradientStyle::gstHorizontal);
    fill->SetStyle(TZRKFillStyle::sfGradient);
    auto* t = new TSeeThrough(F, p, Bounds(37, 21, 61, 33));
    Show();
    ASSERT_NE(p->Back(), nullptr);
    HDC back = p->Back()->Canvas()->Handle();
    ASSERT_NE(GetPixel(back, 40, 30), GetPixel(back, 90, 30)) << "the fill must vary across the child";
    int wrong = 0;
    for (int y = 0; y < t->Height(); ++y)
        for (int x = 0; x < t->Width(); ++x)
            wrong += Pixel(10 + 37 + x, 10 + 21 + y) != GetPixel(back, 37 + x, 21 + y);
    EXPECT_EQ(wrong, 0);
    int wrongAround = 0; // the panel's own rows below the child show the same bitmap
    for (int y = 60; y < 70; ++y)
        for (int x = 0; x < p->Width(); ++x) wrongAround += Pixel(10 + x, 10 + y) != GetPixel(back, x, y);
    EXPECT_EQ(wrongAround, 0);
}

// The alClient child fills the panel while the default bevel takes no room; a lowered outer ring
// of width 3 takes 3 pixels a side, and the grip raises the bottom from 97 to 81.
TEST_F(Panels, ChildrenAlignInsideTheBevelAndAboveTheGrip) {
    auto* p = new TZRKSimplePanel(F);
    p->SetBoundsRect(Bounds(0, 0, 200, 100));
    p->SetParent(F);
    auto* child = new TZRKSimplePanel(F);
    child->SetParent(p);
    child->SetAlign(TAlign::alClient);
    EXPECT_EQ(child->BoundsRect(), Rect(0, 0, 200, 100)) << "the default bevel takes nothing";
    p->Bevel()->SetStyleOuter(TZRKBevelStyle::bvLowered);
    p->Bevel()->SetWidthOuter(3);
    p->Realign();
    EXPECT_EQ(child->BoundsRect(), Rect(3, 3, 197, 97));
    p->SetShowGrip(true);
    p->Realign();
    EXPECT_EQ(child->BoundsRect(), Rect(3, 3, 197, 81));
}

// Builds is reset after the first paint. A repaint, a move and a WM_SIZE carrying the current size
// all copy the kept bitmap; a new width rebuilds once and a new brush colour once more, which then
// shows in the panel's middle.
TEST_F(Panels, BackgroundBitmapIsRebuiltOnlyOnResizeOrSettingChange) {
    auto* p = new TFillPanel(F, F, Bounds(10, 10, 120, 80));
    p->FillObject()->SetStyle(TZRKFillStyle::sfBrush);
    p->FillObject()->Brush()->SetColor(clYellow);
    new TSeeThrough(F, p, Bounds(5, 5, 20, 20));
    Show();
    ASSERT_NE(p->Back(), nullptr);
    p->Builds = 0;
    p->Invalidate();
    TPaintCycle::UpdateAll();
    p->SetLeft(20);
    p->Perform(WM_SIZE, 0, MakeLParam(p->Width(), p->Height())); // a size notice without a new size
    TPaintCycle::UpdateAll();
    EXPECT_EQ(p->Builds, 0) << "painting and moving copy the kept bitmap";
    p->SetWidth(130);
    TPaintCycle::UpdateAll();
    EXPECT_EQ(p->Builds, 1);
    p->FillObject()->Brush()->SetColor(clAqua);
    TPaintCycle::UpdateAll();
    EXPECT_EQ(p->Builds, 2);
    EXPECT_EQ(Pixel(20 + 60, 10 + 40), ColorToRGB(clAqua)) << "the setting shows";
}

// Each panel is made unthemed or themed and given an own Ctl3D; the client stays 100 x 60 until
// the bevel mode turns to bmWindows, which makes one new window.
TEST_F(Panels, WindowsBevelGivesTheWindowItsBorder) {
    // The client rectangle each border leaves on a 100 x 60 panel, worked out by hand: a
    // client edge takes 2 pixels a side, a single line 1, the themed ring 1.
    struct Case {
        M mode;
        bool ctl3d;
        TRect client;
    } cases[] = {
        {M::ttmNone, true, Rect(0, 0, 96, 56)},
        {M::ttmNone, false, Rect(0, 0, 98, 58)},
        {M::ttmPlatform, true, Rect(0, 0, 98, 58)},
        {M::ttmPlatform, false, Rect(0, 0, 98, 58)},
    };
    for (const Case& c : cases) {
        auto* p = new TCountedPanel(F, F, Bounds(5, 5, 100, 60));
        p->SetThemeMode(c.mode);
        p->SetCtl3D(c.ctl3d);
        p->SetParentCtl3D(false);
        Show();
        ASSERT_EQ(p->IsThemed(), c.mode != M::ttmNone);
        EXPECT_EQ(p->ClientRect(), Rect(0, 0, 100, 60)) << "no border before bmWindows";
        int creates = p->Creates;
        p->Bevel()->SetMode(TZRKBevelMode::bmWindows);
        EXPECT_EQ(p->Creates, creates + 1) << "the mode change makes a new window";
        EXPECT_EQ(p->ClientRect(), c.client) << int(c.mode) << c.ctl3d;
        delete p;
    }
    auto* quiet = new TCountedPanel(F, F, Bounds(5, 5, 100, 60));
    // With NoHandleUpdate the same mode change makes no new window.
    quiet->SetNoHandleUpdate(true);
    Show();
    int creates = quiet->Creates;
    quiet->Bevel()->SetMode(TZRKBevelMode::bmWindows);
    EXPECT_EQ(quiet->Creates, creates) << "NoHandleUpdate repaints instead";
}

// Raised outer ring 2 wide: x 10 and 11 are the red light and x 108 the blue shadow. Cold, they
// and the bottom row at 58 show clBtnFace; a repaint while hot keeps the bevel.
TEST_F(Panels, FlatPanelShowsItsBevelOnlyWhileHot) {
    auto* p = new TCountedPanel(F, F, Bounds(10, 10, 100, 50));
    p->SetThemeMode(M::ttmNone);
    p->Bevel()->SetStyleOuter(TZRKBevelStyle::bvRaised);
    p->Bevel()->SetWidthOuter(2);
    p->Bevel()->SetLightColor(clRed);
    p->Bevel()->SetShadowColor(clBlue);
    p->SetFlat(true);
    Show();
    auto move = [](TControl* c, int x, int y) { TInputManager::Get().MouseMove(At(c, x, y)); };
    EXPECT_EQ(Pixel(10, 30), ColorToRGB(clBtnFace)) << "flat and cold: no bevel";
    EXPECT_EQ(Pixel(108, 30), ColorToRGB(clBtnFace));
    move(p, 50, 25);
    EXPECT_EQ(Pixel(10, 30), ColorToRGB(clRed)) << "hot: the raised bevel";
    EXPECT_EQ(Pixel(11, 30), ColorToRGB(clRed));
    EXPECT_EQ(Pixel(108, 30), ColorToRGB(clBlue));
    p->Invalidate();
    TPaintCycle::UpdateAll();
    EXPECT_EQ(Pixel(10, 30), ColorToRGB(clRed)) << "a repaint while hot keeps it";
    move(F, 250, 150);
    EXPECT_EQ(Pixel(10, 30), ColorToRGB(clBtnFace)) << "the mouse left: the rings take the back colour";
    EXPECT_EQ(Pixel(108, 30), ColorToRGB(clBtnFace));
    EXPECT_EQ(Pixel(60, 58), ColorToRGB(clBtnFace));
}

// Widening sends one CM_COLORCHANGED to the child only when the fill is a gradient; the bitmap is
// rebuilt once in both cases.
TEST_F(Panels, GradientPanelTellsItsChildrenWhenResized) {
    struct Case {
        TZRKFillStyle style;
        int notices, builds;
    } cases[] = {{TZRKFillStyle::sfGradient, 1, 1}, {TZRKFillStyle::sfBrush, 0, 1}};
    for (const Case& c : cases) {
        auto* p = new TFillPanel(F, F, Bounds(10, 10, 120, 80));
        p->FillObject()->SetStyle(c.style);
        auto* w = new TColourWatcher(F, p, Bounds(5, 5, 20, 20));
        Show();
        w->ColourNotices = 0;
        p->Builds = 0;
        p->SetWidth(140);
        TPaintCycle::UpdateAll();
        EXPECT_EQ(w->ColourNotices, c.notices) << int(c.style);
        EXPECT_EQ(p->Builds, c.builds) << int(c.style);
        delete p;
    }
}

// With no image list the panel keeps no bitmap. With a 3 x 2 image the tiling starts at the
// panel's origin, so form pixel (10 + x, 10 + y) must be picture[y % 2][x % 3], across the
// transparent child too. Removing the list frees the bitmap.
TEST_F(Panels, ParentPanelTilesItsImageUnderTransparentChildren) {
    // A 3 x 2 picture with six distinct colours, so any shift of the tiling shows.
    const TColor picture[2][3] = {{clRed, clLime, clBlue}, {clYellow, clAqua, clFuchsia}};
    TBitmap image;
    image.SetSize(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) SetPixel(image.Canvas()->Handle(), x, y, ColorToRGB(picture[y][x]));
    TCustomImageList list(nullptr);
    list.SetWidth(3);
    list.SetHeight(2);
    ASSERT_EQ(list.Add(&image, nullptr), 0);
    auto* p = new TParentPanel(F, F, Bounds(10, 10, 100, 60));
    ASSERT_EQ(p->Back(), nullptr) << "no image, no bitmap";
    new TSeeThrough(F, p, Bounds(31, 17, 20, 11));
    p->SetImageList(&list);
    Show();
    ASSERT_NE(p->Back(), nullptr);
    int wrong = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) wrong += Pixel(10 + x, 10 + y) != ColorToRGB(picture[y % 2][x % 3]);
    EXPECT_EQ(wrong, 0) << "the panel and its transparent child show one tiling";
    p->SetImageList(nullptr);
    EXPECT_EQ(p->Back(), nullptr);
}

// A tiled sfBitmapList fill reports empty until the list is set, then tiles the 2 x 2 image from
// the panel's origin; removing the list empties it again.
TEST_F(Panels, FilledPanelFillsWithTheListsImage) {
    TBitmap image;
    image.SetSize(2, 2);
    const TColor picture[2][2] = {{clRed, clLime}, {clBlue, clYellow}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) SetPixel(image.Canvas()->Handle(), x, y, ColorToRGB(picture[y][x]));
    TCustomImageList list(nullptr);
    list.SetWidth(2);
    list.SetHeight(2);
    ASSERT_EQ(list.Add(&image, nullptr), 0);
    auto* p = new TFillPanel(F, F, Bounds(10, 10, 40, 30));
    p->FillObject()->SetStyle(TZRKFillStyle::sfBitmapList);
    p->FillObject()->SetTileMode(TZRKTileMode::tmTile);
    EXPECT_TRUE(p->FillObject()->Empty()) << "no image yet";
    p->SetImageList(&list);
    Show();
    EXPECT_EQ(p->FillObject()->ListBitmap()->Width(), 2);
    int wrong = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) wrong += Pixel(10 + x, 10 + y) != ColorToRGB(picture[y % 2][x % 2]);
    EXPECT_EQ(wrong, 0);
    p->SetImageList(nullptr);
    EXPECT_TRUE(p->FillObject()->Empty()) << "the list left: the fill has no image";
}

// The client edge puts the outer panel's client at form (12, 12). The inner panel keeps no bitmap,
// so it and its graphic child must show TileColour at outer client (13 + x, 7 + y).
TEST_F(Panels, NestedTransparentPanelsShowTheTilingPixelForPixel) {
    TCustomImageList list(nullptr);
    AddTile(list, TileColour);
    // The outer panel wears a client edge, so its picture starts 2 pixels into its window.
    auto* outer = new TParentPanel(F, F, Bounds(10, 10, 180, 120));
    outer->SetCtl3D(true);
    outer->Bevel()->SetMode(TZRKBevelMode::bmWindows);
    outer->SetImageList(&list);
    auto* inner = new TCountingParentPanel(F, outer, Bounds(13, 7, 61, 37));
    inner->SetTransparent(true);
    new TSeeThroughGraphic(F, inner, Bounds(5, 3, 11, 9));
    Show();
    ASSERT_EQ(outer->ClientRect(), Rect(0, 0, 176, 116));
    ASSERT_EQ(inner->Back(), nullptr) << "a transparent panel copies; it keeps no picture";
    // The inner panel and the graphic control inside it, at the outer client's (13, 7).
    EXPECT_EQ(
        Mismatches(Bounds(12 + 13, 12 + 7, 61, 37), [](int x, int y) { return TileColour(13 + x, 7 + y); }),
        0);
    EXPECT_EQ(Mismatches(Bounds(12, 12, 176, 5), [](int x, int y) { return TileColour(x, y); }), 0)
        << "the outer panel's own rows";

    // A new image in the list reaches both panels through the change link.
    TBitmap other;
    other.SetSize(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) SetPixel(other.Canvas()->Handle(), x, y, TileColour(4 - x, 2 - y));
    inner->BackUpdates = 0;
    // The new image is the tile turned round, TileColour(4 - x, 2 - y), so at outer position (X,
    // Y) the tiling shows TileColour(4 - X % 5, 2 - Y % 3); replacing it must update the inner
    // panel once.
    list.Replace(0, &other, nullptr);
    TPaintCycle::UpdateAll();
    EXPECT_EQ(inner->BackUpdates, 1) << "the transparent child is told once";
    EXPECT_EQ(Mismatches(Bounds(12 + 13, 12 + 7, 61, 37),
                         [](int x, int y) { return TileColour(4 - (13 + x) % 5, 2 - (7 + y) % 3); }),
              0);
}

// A plain fuchsia box sits between the outer panel and the inner one. Without FDSupport the inner
// panel shows the box's colour; with it, the outer tiling at outer client (20 + 7, 11 + 5) shows
// through, and a parent-background notice causes one background update.
TEST_F(Panels, TransparentPanelReadsItsGrandparentsBackgroundWithFDSupport) {
    struct Case {
        bool fdSupport;
        bool tiled;      // else the plain parent's colour shows
        int backUpdates; // on a notice that the parent's background changed
    } cases[] = {{false, false, 0}, {true, true, 1}};
    TCustomImageList list(nullptr);
    AddTile(list, TileColour);
    for (const Case& c : cases) {
        auto* outer = new TParentPanel(F, F, Bounds(10, 10, 180, 120));
        outer->SetImageList(&list);
        auto* box = new TPlainBox(F, outer, Bounds(20, 11, 120, 80));
        auto* inner = new TCountingParentPanel(F, box, Bounds(7, 5, 41, 23));
        inner->SetTransparent(true);
        inner->SetFDSupport(c.fdSupport);
        Show();
        EXPECT_EQ(inner->BackBitmapCheck(), c.fdSupport);
        TRect area = Bounds(10 + 20 + 7, 10 + 11 + 5, 41, 23);
        if (c.tiled)
            EXPECT_EQ(Mismatches(area, [](int x, int y) { return TileColour(27 + x, 16 + y); }), 0);
        else
            EXPECT_EQ(CountOf(area, ColorToRGB(clFuchsia)), 41 * 23);
        inner->BackUpdates = 0;
        inner->Perform(CM_ZRKPARENTBACKCHANGED);
        EXPECT_EQ(inner->BackUpdates, c.backUpdates) << c.fdSupport;
        delete outer;
    }
}

// Each case gives the effect, which background column feeds panel column x (x itself, or 60 - x
// when mirrored on a 61-wide panel) and how that colour changes (xor 0xFFFFFF inverts).
// expected(left) reads the outer Back at (left + under(x), 13 + y).
TEST_F(Panels, TransparentPanelShowsItsBackgroundThroughItsEffect) {
    struct Case {
        const char* name;
        void (*set)(TZRKBitmapEffectObject*);
        // The colour at (x, y) of a 61-pixel-wide panel from the colour under it at (ux, y).
        int (*under)(int x);
        TColorRef (*colour)(TColorRef c);
    } cases[] = {
        {"invert", [](TZRKBitmapEffectObject* fx) { fx->SetInvert(true); }, [](int x) { return x; },
         [](TColorRef c) { return c ^ 0xFFFFFFu; }},
        {"mirror", [](TZRKBitmapEffectObject* fx) { fx->SetFlipHorizontal(true); },
         [](int x) { return 60 - x; }, [](TColorRef c) { return c; }},
        {"buffered invert",
         [](TZRKBitmapEffectObject* fx) {
             fx->SetInvert(true);
             fx->SetBuffered(true);
         },
         [](int x) { return x; }, [](TColorRef c) { return c ^ 0xFFFFFFu; }},
    };
    for (const auto& c : cases) {
        auto* outer = new TFillPanel(F, F, Bounds(10, 10, 200, 120));
        outer->FillObject()->Gradient()->SetColor(clBlack);
        outer->FillObject()->Gradient()->SetEndColor(clWhite);
        outer->FillObject()->Gradient()->SetStyle(TZRKGradientStyle::gstHorizontal);
        outer->FillObject()->SetStyle(TZRKFillStyle::sfGradient);
        auto* inner = new TParentPanel(F, outer, Bounds(21, 13, 61, 37));
        inner->SetTransparent(true);
        c.set(inner->BackFX());
        Show();
        ASSERT_NE(outer->Back(), nullptr);
        HDC back = outer->Back()->Canvas()->Handle();
        auto expected = [&](int left) {
            return [&, left](int x, int y) { return c.colour(GetPixel(back, left + c.under(x), 13 + y)); };
        };
        EXPECT_EQ(Mismatches(Bounds(10 + 21, 10 + 13, 61, 37), expected(21)), 0) << c.name;
        inner->Invalidate();
        TPaintCycle::UpdateAll();
        EXPECT_EQ(Mismatches(Bounds(10 + 21, 10 + 13, 61, 37), expected(21)), 0)
            << c.name << ", painted again";
        // Moved over another part of the gradient: a kept result must not show.
        inner->SetLeft(50);
        TPaintCycle::UpdateAll();
        EXPECT_EQ(Mismatches(Bounds(10 + 50, 10 + 13, 61, 37), expected(50)), 0) << c.name << ", moved";
        delete outer;
    }
}

// The panel's own columns 40 to 60, right of its child, show the inverted background with or
// without forwarding; only with forwarding does the panel keep a bitmap, and only then is the
// child's copy inverted too.
TEST_F(Panels, ForwardedEffectReachesTheChildrenOfATransparentPanel) {
    // Without forwarding the children copy the raw background; the panel itself shows the
    // effect either way.
    for (bool forward : {false, true}) {
        auto* outer = new TFillPanel(F, F, Bounds(10, 10, 200, 120));
        outer->FillObject()->Gradient()->SetColor(clBlack);
        outer->FillObject()->Gradient()->SetEndColor(clWhite);
        outer->FillObject()->Gradient()->SetStyle(TZRKGradientStyle::gstHorizontal);
        outer->FillObject()->SetStyle(TZRKFillStyle::sfGradient);
        auto* inner = new TForwardingPanel(F, outer, Bounds(21, 13, 61, 37), forward);
        inner->BackFX()->SetInvert(true);
        new TSeeThrough(F, inner, Bounds(5, 4, 20, 10));
        Show();
        ASSERT_NE(outer->Back(), nullptr);
        EXPECT_EQ(inner->Back() != nullptr, forward);
        HDC back = outer->Back()->Canvas()->Handle();
        auto under = [&](int x, int y) { return GetPixel(back, x, y); };
        EXPECT_EQ(Mismatches(Bounds(10 + 21 + 40, 10 + 13, 21, 37),
                             [&](int x, int y) { return under(21 + 40 + x, 13 + y) ^ 0xFFFFFFu; }),
                  0)
            << forward;
        EXPECT_EQ(Mismatches(Bounds(10 + 21 + 5, 10 + 13 + 4, 20, 10),
                             [&](int x, int y) {
                                 TColorRef raw = under(21 + 5 + x, 13 + 4 + y);
                                 return forward ? raw ^ 0xFFFFFFu : raw;
                             }),
                  0)
            << forward;
        // Moved over another part of the gradient: the children copy what now lies under it.
        inner->SetLeft(50);
        TPaintCycle::UpdateAll();
        EXPECT_EQ(Mismatches(Bounds(10 + 50 + 5, 10 + 13 + 4, 20, 10),
                             [&](int x, int y) {
                                 TColorRef raw = under(50 + 5 + x, 13 + 4 + y);
                                 return forward ? raw ^ 0xFFFFFFu : raw;
                             }),
                  0)
            << forward << ", moved";
        delete outer;
    }
}

// A white brush fill, a black caption and a raised three-dimensional effect with a red light; the
// panel's centre is form (70, 30).
TEST_F(Panels, CaptionEffectsReachTheCaption) {
    auto make = [&](bool enabled) {
        auto* p = new TFillPanel(F, F, Bounds(10, 10, 120, 40));
        p->FillObject()->SetStyle(TZRKFillStyle::sfBrush);
        p->FillObject()->Brush()->SetColor(clWhite);
        p->SetCaption(u"Wing");
        p->Font()->SetColor(clBlack);
        p->FontFx()->SetStyle(TZRKThreeDStyle::tdRaised);
        p->FontFx()->SetLightColor(clRed);
        p->SetEnabled(enabled);
        return p;
    };
    auto* p = make(true);
    Show();
    TRect area = Bounds(10, 10, 120, 40);
    TRect text = InkBox(area, ColorToRGB(clWhite));
    ASSERT_FALSE(text.IsEmpty());
    // Worked by hand: the raised light copy at the text's place, the text one pixel down-right.
    std::map<TColorRef, TRect> boxes;
    HDC dc = CreateSurfaceDC(TPaintCycle::BackBuffer(F));
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x) {
            TColorRef c = GetPixel(dc, x, y);
            if (c == ColorToRGB(clWhite)) continue;
            TRect& b = boxes.try_emplace(c, TRect{x, y, x + 1, y + 1}).first->second;
            b = {std::min(b.Left, x), std::min(b.Top, y), std::max(b.Right, x + 1),
                 std::max(b.Bottom, y + 1)};
        }
    DeleteDC(dc);
    ASSERT_EQ(boxes.size(), 2u) << "the text and its light copy, nothing else";
    TRect light = boxes[ColorToRGB(clRed)], dark = boxes[ColorToRGB(clBlack)];
    EXPECT_EQ(light.Left + 1, dark.Left);
    EXPECT_EQ(light.Top + 1, dark.Top);
    // Centred: the ink's middle is the panel's middle within the font's uneven leading.
    EXPECT_NEAR((text.Left + text.Right) / 2.0, 70, 1.5);
    EXPECT_NEAR((text.Top + text.Bottom) / 2.0, 30, 3);
    delete p;

    // A disabled panel draws its caption in clGrayText and no black at all.
    make(false);
    TPaintCycle::UpdateAll();
    EXPECT_GT(CountOf(area, ColorToRGB(clGrayText)), 0) << "disabled: grey text";
    EXPECT_EQ(CountOf(area, ColorToRGB(clBlack)), 0);
}

// Turning MS Sans Serif by 90 degrees switches the font to Arial, unturned it keeps its name, and
// Tahoma keeps its name when turned.
TEST_F(Panels, TurnedCaptionStandsInTheMiddleAndNeedsAnOutlineFont) {
    struct FontCase {
        const char16_t* face;
        int angle;
        const char16_t* after;
    } fonts[] = {{u"MS Sans Serif", 90, u"Arial"},
                 {u"MS Sans Serif", 0, u"MS Sans Serif"},
                 {u"Tahoma", 90, u"Tahoma"}};
    for (const FontCase& c : fonts) {
        auto* p = new TFillPanel(F, F, Bounds(10, 10, 50, 50));
        p->Font()->SetName(c.face);
        p->FontFx()->SetAngle(c.angle);
        EXPECT_EQ(p->Font()->Name(), c.after) << ToUtf8(c.face) << " " << c.angle;
        delete p;
    }
    struct Case {
        int angle;
        bool upright;
    } cases[] = {{0, false}, {90, true}};
    // A 16-pixel Arial caption on a 160 x 160 panel: turned by 90 the ink box is more than twice
    // as tall as wide, unturned more than twice as wide as tall, and either way centred near form
    // (90, 90).
    for (const Case& c : cases) {
        auto* p = new TFillPanel(F, F, Bounds(10, 10, 160, 160));
        p->FillObject()->SetStyle(TZRKFillStyle::sfBrush);
        p->FillObject()->Brush()->SetColor(clWhite);
        p->Font()->SetName(u"Arial");
        p->Font()->SetHeight(-16);
        p->Font()->SetColor(clBlack);
        p->SetCaption(u"Turned text");
        p->FontFx()->SetAngle(c.angle);
        Show();
        TPaintCycle::UpdateAll();
        TRect ink = InkBox(Bounds(10, 10, 160, 160), ColorToRGB(clWhite));
        ASSERT_FALSE(ink.IsEmpty()) << c.angle;
        EXPECT_EQ(ink.Height() > 2 * ink.Width(), c.upright) << c.angle;
        EXPECT_EQ(ink.Width() > 2 * ink.Height(), !c.upright) << c.angle;
        EXPECT_NEAR((ink.Left + ink.Right) / 2.0, 90, 4) << c.angle;
        EXPECT_NEAR((ink.Top + ink.Bottom) / 2.0, 90, 4) << c.angle;
        delete p;
    }
}

TEST_F(Panels, BackgroundChangeReachesTheChildrenOnlyOfAPanelWithABitmap) {
    // Counts CM_ZRKPARENTBACKCHANGED before the base handles it.
    struct Watcher : TSeeThrough {
        using TSeeThrough::TSeeThrough;
        int Notices = 0;
        void WndProc(TMessage& m) override {
            if (m.Msg == CM_ZRKPARENTBACKCHANGED) ++Notices;
            TSeeThrough::WndProc(m);
        }
    };
    TCustomImageList list(nullptr);
    AddTile(list, TileColour);
    // A parent panel without an image keeps no bitmap, so CM_ZRKBACKCHANGED sent to it reaches
    // neither child; with an image each child gets exactly one notice.
    for (bool image : {false, true}) {
        auto* p = new TParentPanel(F, F, Bounds(10, 10, 100, 60));
        if (image) p->SetImageList(&list);
        auto* a = new Watcher(F, p, Bounds(5, 5, 20, 20));
        auto* b = new Watcher(F, p, Bounds(35, 5, 20, 20));
        Show();
        p->Perform(CM_ZRKBACKCHANGED);
        EXPECT_EQ(a->Notices, image ? 1 : 0);
        EXPECT_EQ(b->Notices, image ? 1 : 0);
        delete p;
    }
}

TEST_F(Panels, SizeGripIsTheThemesElementOrTheClassicOne) {
    // The grip's size is taken from the system's scroll bar metrics.
    int gw = GetSystemMetrics(SM_CXHSCROLL), gh = GetSystemMetrics(SM_CYVSCROLL);
    // The grip drawn on its own over the panel's colour, as each look makes it.
    auto reference = [&](bool themed) {
        auto bmp = std::make_unique<TBitmap>();
        bmp->SetSize(gw, gh);
        bmp->Canvas()->Brush().SetColor(clBtnFace);
        bmp->Canvas()->FillRect(Rect(0, 0, gw, gh));
        TRect r = Rect(0, 0, gw, gh);
        if (themed)
            ThemeServicesInstance().DrawElement(M::ttmPlatform, bmp->Canvas()->Handle(),
                                                TThemedStatus::tsGripper, r);
        else
            DrawFrameControl(bmp->Canvas()->Handle(), r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
        return bmp;
    };
    auto classic = reference(false), themed = reference(true);
    int differ = 0;
    for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x)
            differ +=
                GetPixel(classic->Canvas()->Handle(), x, y) != GetPixel(themed->Canvas()->Handle(), x, y);
    // If the two looks drew the same pixels the comparison below could not tell them apart.
    ASSERT_GT(differ, 0) << "the two looks must be told apart";
    for (M mode : {M::ttmNone, M::ttmPlatform}) {
        auto* p = new TCountedPanel(F, F, Bounds(10, 10, 120, 80));
        p->SetThemeMode(mode);
        p->SetShowGrip(true);
        Show();
        HDC want = (mode == M::ttmNone ? classic : themed)->Canvas()->Handle();
        // The grip must fill the gw x gh corner at the panel's bottom-right exactly as the
        // reference for that panel's look.
        EXPECT_EQ(Mismatches(Bounds(10 + 120 - gw, 10 + 80 - gh, gw, gh),
                             [&](int x, int y) { return GetPixel(want, x, y); }),
                  0)
            << int(mode);
        delete p;
    }
}
