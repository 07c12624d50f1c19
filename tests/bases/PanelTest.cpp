// SPDX-License-Identifier: MIT
// The panels: published defaults, the fill and bevel in pixels, transparent children over a
// filled panel, child alignment inside the bevel and the background bitmap's rebuilds.
#include "../platform/controls/ControlTestEnv.h"
#include "bases/ZRKPanel.h"
#include "paint/ZRKBevel.h"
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

#include <memory>

using namespace zrk;
using namespace zrk::test;
using M = TZRKThemeMode;

namespace {

// A filled panel that counts how often its background bitmap is painted.
class TFillPanel : public TZRKCustomPanelFill {
public:
    TFillPanel(TComponent* owner, TWinControl* parent, TRect bounds) : TZRKCustomPanelFill(owner) {
        SetThemeMode(M::ttmNone);
        SetBoundsRect(bounds);
        SetParent(parent);
    }
    int Builds = 0;

protected:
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
    void WndProc(TMessage& m) override {
        if (m.Msg == CM_COLORCHANGED) ++ColourNotices;
        TSeeThrough::WndProc(m);
    }
};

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
};

} // namespace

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
    quiet->SetNoHandleUpdate(true);
    Show();
    int creates = quiet->Creates;
    quiet->Bevel()->SetMode(TZRKBevelMode::bmWindows);
    EXPECT_EQ(quiet->Creates, creates) << "NoHandleUpdate repaints instead";
}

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
