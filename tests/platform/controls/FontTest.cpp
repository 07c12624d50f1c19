// SPDX-License-Identifier: MIT
#include "ControlTestEnv.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/controls/ControlText.h"
#include "platform/controls/CustomControl.h"
#include "platform/controls/PaintCycle.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/text/TextFont.h"
#include "platform/widgets/Label.h"

#include <functional>
#include <memory>

using namespace zrk;
using namespace zrk::test;

namespace {

// Counts the font notices it gets.
template <class Base> class TFontCounter : public Base {
public:
    using Base::Base;
    // Each counter grows by one per matching notice, because the bool comparison in WndProc
    // converts to 0 or 1; ResetCounts zeroes them so a test counts only what happens after a
    // chosen point.
    int FontChanged = 0, ParentFontChanged = 0;
    // Counts before forwarding, so Base::WndProc still handles every message and any further
    // notices it sends from inside are counted too.
    void WndProc(TMessage& m) override {
        FontChanged += m.Msg == CM_FONTCHANGED;
        ParentFontChanged += m.Msg == CM_PARENTFONTCHANGED;
        Base::WndProc(m);
    }
};
using TCountWin = TFontCounter<TTestWin>;
using TCountGraphic = TFontCounter<TTestGraphic>;

// Form F holds panel W (ParentFont), which holds windowless G (ParentFont); panel O has its own
// font from the start.
struct Fonts : ControlEnv {
    // Owns the form; W, G and O are created with F as their first argument and are never deleted
    // here, so the raw pointers below are used only while F is alive.
    std::unique_ptr<TForm> F;
    TCountWin* W = nullptr;
    TCountGraphic* G = nullptr;
    TCountWin* O = nullptr;
    void SetUp() override {
        ControlEnv::SetUp();
        F.reset(MakeForm());
        // W is parented to the form and G to W, so G is two levels below the font that starts the
        // changes in these tests.
        W = new TCountWin(F.get(), "W", F.get(), Bounds(0, 0, 100, 100), true);
        G = new TCountGraphic(F.get(), "G", W, Bounds(0, 0, 10, 10));
        O = new TCountWin(F.get(), "O", F.get(), Bounds(100, 0, 50, 50), true);
        // A direct change to O's own font before any parent change leaves O with ParentFont false;
        // the first test checks this.
        O->Font()->SetName(u"Courier New");
    }
    void TearDown() override {
        F.reset();
        ControlEnv::TearDown();
    }
    // SetUp itself can raise notices, for example O's SetName, so tests that count notices call
    // this first.
    void ResetCounts() {
        for (auto* c : {W, O}) c->FontChanged = c->ParentFontChanged = 0;
        G->FontChanged = G->ParentFontChanged = 0;
    }
};

// Fixes the default font values: Height -11 and Size 8 are checked together, so the conversion
// between them must keep mapping one to the other.
TEST_F(Fonts, ControlsStartWithTheDefaultFontAndFormsOwnTheirs) {
    const TFont& f = *F->Font();
    EXPECT_EQ(f.Name(), u"MS Sans Serif");
    EXPECT_EQ(f.Height(), -11);
    EXPECT_EQ(f.Size(), 8);
    EXPECT_EQ(f.Color(), clWindowText);
    EXPECT_TRUE(f.Style().Empty());
    EXPECT_FALSE(F->ParentFont());
    EXPECT_TRUE(W->ParentFont());
    EXPECT_TRUE(G->ParentFont());
    EXPECT_FALSE(O->ParentFont()) << "a direct change clears ParentFont";
}

// Each row changes something and then states which controls carry which font face and
// whether they still follow their parent.
struct PropagationCase {
    // Shown by SCOPED_TRACE so a failing row names itself.
    const char* Name;
    // Runs on a freshly built fixture, so each row starts from SetUp's tree.
    std::function<void(Fonts&)> Act;
    // Face names expected on W, G and O after Act.
    const char16_t *WFace, *GFace, *OFace;
    // ParentFont flags expected on W, G and O after Act.
    bool WParent, GParent, OParent;
};

TEST_F(Fonts, PropagationFollowsParentFont) {
    const PropagationCase cases[] = {
        {"form change reaches followers, nested too", [](Fonts& t) { t.F->Font()->SetName(u"Arial"); },
         u"Arial", u"Arial", u"Courier New", true, true, false},
        {"direct child change stops following",
         [](Fonts& t) {
             // W changes first, so the form's later change to Arial no longer reaches W, and G,
             // which follows W rather than the form, keeps Times New Roman.
             t.W->Font()->SetName(u"Times New Roman");
             t.F->Font()->SetName(u"Arial");
         },
         u"Times New Roman", u"Times New Roman", u"Courier New", false, true, false},
        {"grandchild follows its own parent, not the form",
         [](Fonts& t) {
             t.W->Font()->SetName(u"Times New Roman");
             t.F->Font()->SetName(u"Arial");
             // W has stopped following the form, but G still follows W, so W's own change to
             // Verdana reaches G.
             t.W->Font()->SetName(u"Verdana");
         },
         u"Verdana", u"Verdana", u"Courier New", false, true, false},
        {"change after a parent change clears only the child",
         [](Fonts& t) {
             t.F->Font()->SetName(u"Arial");
             // Only G's flag is cleared: the later Tahoma change still reaches W but stops at G,
             // which keeps Verdana.
             t.G->Font()->SetName(u"Verdana");
             t.F->Font()->SetName(u"Tahoma");
         },
         u"Tahoma", u"Verdana", u"Courier New", true, false, false},
        {"ParentFont True takes the parent's font again",
         [](Fonts& t) {
             t.F->Font()->SetName(u"Arial");
             // Turning ParentFont back on makes O drop Courier New and take the form's current
             // Arial at once.
             t.O->SetParentFont(true);
         },
         u"Arial", u"Arial", u"Arial", true, true, true},
        {"SetFont assigns values and clears ParentFont",
         [](Fonts& t) {
             TFont other;
             other.SetName(u"Georgia");
             // SetFont copies the values, so W stays on Georgia when other is renamed on the next
             // line; G follows W and gets Georgia too.
             t.W->SetFont(&other);
             other.SetName(u"Arial"); // the control keeps a copy
         },
         u"Georgia", u"Georgia", u"Courier New", false, true, false},
    };
    // gtest ran SetUp once before the body and runs TearDown once after it, so each row first
    // tears down the previous tree and builds a new one; the last tree is freed by gtest's own
    // TearDown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TearDown();
        SetUp();
        c.Act(*this);
        EXPECT_EQ(W->Font()->Name(), c.WFace);
        EXPECT_EQ(G->Font()->Name(), c.GFace);
        EXPECT_EQ(O->Font()->Name(), c.OFace);
        EXPECT_EQ(W->ParentFont(), c.WParent);
        EXPECT_EQ(G->ParentFont(), c.GParent);
        EXPECT_EQ(O->ParentFont(), c.OParent);
    }
}

TEST_F(Fonts, NoticesGoToTheControlAndItsChildren) {
    ResetCounts();
    // The form's change reaches W and G, which follow it, so each gets one parent notice and one
    // font notice; O gets only the parent notice.
    F->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
    EXPECT_EQ(W->ParentFontChanged, 1);
    EXPECT_EQ(W->FontChanged, 1);
    EXPECT_EQ(G->ParentFontChanged, 1);
    EXPECT_EQ(G->FontChanged, 1);
    EXPECT_EQ(O->ParentFontChanged, 1) << "every child hears of the parent's change";
    EXPECT_EQ(O->FontChanged, 0) << "but a control with its own font keeps it";
    // G's bold came through W, two levels below the form.
    EXPECT_TRUE(G->Font()->Style().Contains(TFontStyle::fsBold));

    ResetCounts();
    // Sets the same style again, then assigns the form's font to itself and gives W an equal copy:
    // three calls that must each raise no notice.
    F->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
    F->Font()->Assign(F->Font());
    TFont same;
    same.Assign(W->Font());
    // SetFont clears ParentFont when the values change (see the case table), but here the values
    // are equal, so W keeps following.
    W->SetFont(&same);
    EXPECT_EQ(W->FontChanged + G->FontChanged + G->ParentFontChanged, 0) << "unchanged values fire nothing";
    EXPECT_TRUE(W->ParentFont()) << "nor clear ParentFont";
}

TEST_F(Fonts, FontMessagesAnswerAndTakeTheHandle) {
    // WM_GETFONT returns the HFONT in the message result; its logical font must carry the
    // control's face name and height.
    auto h = reinterpret_cast<HFONT>(W->Perform(WM_GETFONT));
    TLogFont lf;
    ASSERT_TRUE(GetObject(h, lf));
    EXPECT_EQ(lf.lfFaceName, W->Font()->Name());
    EXPECT_EQ(lf.lfHeight, W->Font()->Height());
    TLogFont big = lf;
    big.lfFaceName = u"Verdana";
    big.lfHeight = -20;
    HFONT other = CreateFontIndirect(big);
    ResetCounts();
    // The handle is deleted right after WM_SETFONT, so the checks below show that W kept the font
    // values and not merely the handle.
    W->Perform(WM_SETFONT, WPARAM(other), 1);
    DeleteObject(other);
    EXPECT_EQ(W->Font()->Name(), u"Verdana");
    EXPECT_EQ(W->Font()->Height(), -20);
    // Like SetFont, WM_SETFONT counts as a direct change and clears ParentFont.
    EXPECT_FALSE(W->ParentFont());
    EXPECT_EQ(G->Font()->Name(), u"Verdana") << "children follow as with any change";
    // Exactly one font notice for W from a single WM_SETFONT.
    EXPECT_EQ(W->FontChanged, 1);
}

TEST_F(Fonts, ReparentingTakesTheNewParentsFont) {
    // G keeps ParentFont across the move and takes its new parent O's Courier New instead of W's
    // font.
    G->SetParent(O);
    EXPECT_EQ(G->Font()->Name(), u"Courier New");
    EXPECT_TRUE(G->ParentFont());
}

TEST_F(Fonts, AutoSizeLabelRemeasuresInABiggerFont) {
    auto* l = new TLabel(F.get());
    l->SetParent(F.get());
    l->SetCaption(u"Measure me");
    int w0 = l->Width(), h0 = l->Height();
    // With the default font the auto-sized label must equal MeasureControlText called without a
    // font argument.
    EXPECT_EQ((TSize{w0, h0}), MeasureControlText(l->Caption(), l->TextFormat()))
        << "the default font measures as the old helpers do";
    TFont big;
    big.SetName(u"Arial");
    big.SetSize(12);
    big.SetStyle(TFontStyles{TFontStyle::fsBold});
    // A bigger, bold font makes the auto-sized label grow in both directions, to exactly what
    // MeasureControlText gives for that font.
    l->SetFont(&big);
    EXPECT_GT(l->Width(), w0);
    EXPECT_GT(l->Height(), h0);
    EXPECT_EQ((TSize{l->Width(), l->Height()}), MeasureControlText(big, l->Caption(), l->TextFormat()));
    // The parent's font reaches a following label the same way.
    auto* follower = new TLabel(F.get());
    follower->SetParent(F.get());
    follower->SetCaption(u"Measure me");
    // The form's SetFont reaches the follower, which remeasures; with the same caption and font
    // values it ends up as wide as l.
    F->SetFont(&big);
    EXPECT_EQ(follower->Width(), l->Width());
    EXPECT_TRUE(follower->ParentFont());
}

TEST_F(Fonts, CacheAnswersTheSameFontForEqualValues) {
    TFont a, b;
    a.SetName(u"Arial");
    b.SetName(u"Arial");
    // Equal font values must give the same cached object, so addresses are compared rather than
    // values.
    EXPECT_EQ(&ControlTextFont(a), &ControlTextFont(b));
    b.SetStyle(TFontStyles{TFontStyle::fsItalic});
    // Any differing value, here italic, must give a different cached entry.
    EXPECT_NE(&ControlTextFont(a), &ControlTextFont(b));
    EXPECT_TRUE(ControlTextFont(b).Desc().Italic);
    // More fonts than the cache holds still resolve to the right ones afterwards.
    for (int h = 8; h < 30; ++h) {
        TFont f;
        f.SetHeight(-h);
        EXPECT_EQ(ControlTextFont(f).Desc().Height, -h);
    }
    // After those 22 lookups, a must still resolve to Arial without italic, whether its entry was
    // kept or built again.
    EXPECT_FALSE(ControlTextFont(a).Desc().Italic);
    EXPECT_EQ(ControlTextFont(a).Desc().FaceName, u"Arial");
}

// Remembers the font the paint DC and canvas carry.
class TFontProbe : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    // Filled by Paint and checked by the test after a paint cycle.
    String DcFace, CanvasFace;
    TColorRef DcTextColor = 0;

protected:
    // The DC is read without the canvas, which would select its own font first.
    void Paint() override {
        // Reads the face name of the canvas's font object.
        CanvasFace = Canvas().Font().Name();
        HDC dc = PaintDC;
        GetTextFace(dc, DcFace);
        DcTextColor = GetTextColor(dc);
    }
    // Stores the DC before calling the base, so Paint, which reads PaintDC, sees the DC of the
    // current paint.
    void PaintWindow(HDC dc) override {
        PaintDC = dc;
        TCustomControl::PaintWindow(dc);
    }
    // Null until the first PaintWindow call.
    HDC PaintDC = nullptr;
};

TEST_F(Fonts, PaintDcAndCanvasCarryTheControlsFont) {
    auto* p = new TFontProbe(F.get());
    p->SetBounds(160, 0, 40, 40);
    p->SetParent(F.get());
    F->Font()->SetName(u"Arial");
    // The colour is set on p's own font after p took Arial from the form, so p keeps Arial and
    // only its colour differs.
    p->Font()->SetColor(clRed);
    F->Show();
    // Runs the paint cycle now, so Paint has filled the probe fields before the checks.
    TPaintCycle::UpdateAll();
    EXPECT_EQ(p->CanvasFace, u"Arial");
    EXPECT_EQ(p->DcFace, u"Arial");
    // Compared through ColorToRGB because GetTextColor returns a TColorRef, not a TColor.
    EXPECT_EQ(p->DcTextColor, ColorToRGB(clRed));
}

TEST_F(Fonts, LabelTextIsDrawnInTheFontColour) {
    auto* l = new TLabel(F.get());
    // The 10 by 10 bounds are only a start; the pixel loop below uses the label's Left, Top, Width
    // and Height as they are after the caption is set.
    l->SetBounds(0, 120, 10, 10);
    l->SetParent(F.get());
    l->SetCaption(u"WWW");
    l->Font()->SetColor(clRed);
    F->Show();
    TPaintCycle::UpdateAll();
    // Reads pixels from the form's back buffer through a surface DC, which is deleted once
    // counting ends.
    HDC dc = CreateSurfaceDC(TPaintCycle::BackBuffer(F.get()));
    int red = 0, black = 0;
    for (int y = l->Top(); y < l->Top() + l->Height(); ++y)
        for (int x = l->Left(); x < l->Left() + l->Width(); ++x) {
            TColorRef c = GetPixel(dc, x, y);
            // Counts only exact matches; more than 10 red pixels and none in clWindowText show the
            // caption was drawn in the font's colour and not the default one.
            red += c == ColorToRGB(clRed);
            black += c == ColorToRGB(clWindowText);
        }
    DeleteDC(dc);
    EXPECT_GT(red, 10);
    EXPECT_EQ(black, 0);
}

// ---- form streams --------------------------------------------------------------------------

struct FontStreams : ControlEnv {
    void SetUp() override {
        ControlEnv::SetUp();
        // Registration lets ReadForm create TForm and TLabel objects from the class names in the
        // stream.
        RegisterClasses({&TForm::StaticClass(), &TLabel::StaticClass()});
    }
};

TEST_F(FontStreams, FormWithFontsRoundTrips) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName(u"Main");
    form->Font()->SetName(u"Tahoma");
    form->Font()->SetHeight(-13);
    auto* own = new TLabel(form.get());
    own->SetName(u"Own");
    own->SetParent(form.get());
    own->Font()->SetName(u"Arial");
    own->Font()->SetSize(12);
    own->Font()->SetStyle(TFontStyles{TFontStyle::fsBold, TFontStyle::fsUnderline});
    own->Font()->SetColor(clHighlight);
    // A charset that differs from the default, so it has to be written and read back.
    own->Font()->SetCharset(204);
    auto* follower = new TLabel(form.get());
    follower->SetName(u"Follower");
    follower->SetParent(form.get());
    std::string text = WriteFormText(form.get());
    // Size 12 was set on Own, yet only Height may appear.
    EXPECT_EQ(text.find("Font.Size"), std::string::npos) << "the height carries the size";
    // The first ParentFont in the whole text must be Own's "ParentFont = False", so nothing before
    // Own, the form's own part included, writes ParentFont.
    EXPECT_EQ(text.find("ParentFont"), text.find("ParentFont = False", text.find("object Own")))
        << "only the label that left its parent's font writes ParentFont; forms start without one";

    auto again = std::make_unique<TForm>(nullptr);
    ReadForm(text, again.get());
    // The two labels and nothing more were created from the stream.
    ASSERT_EQ(again->ControlCount(), 2);
    auto* own2 = dynamic_cast<TLabel*>(again->FindComponent(u"Own"));
    auto* follower2 = dynamic_cast<TLabel*>(again->FindComponent(u"Follower"));
    ASSERT_TRUE(own2 && follower2);
    EXPECT_EQ(own2->Parent(), again.get());
    EXPECT_EQ(again->Font()->Name(), u"Tahoma");
    EXPECT_EQ(again->Font()->Height(), -13);
    EXPECT_EQ(own2->Font()->Name(), u"Arial");
    // Height is compared because only the height is streamed; the size set on Own survives as its
    // height.
    EXPECT_EQ(own2->Font()->Height(), own->Font()->Height());
    EXPECT_EQ(own2->Font()->Style(), own->Font()->Style());
    EXPECT_EQ(own2->Font()->Color(), clHighlight);
    EXPECT_EQ(own2->Font()->Charset(), 204);
    EXPECT_FALSE(own2->ParentFont());
    EXPECT_TRUE(follower2->ParentFont());
    // The follower keeps ParentFont and so takes the form font read from the stream, Tahoma at
    // height -13.
    EXPECT_EQ(follower2->Font()->Name(), u"Tahoma") << "a follower takes the streamed form font";
    EXPECT_EQ(follower2->Font()->Height(), -13);
    // Writing the read form again must give the same text character for character.
    EXPECT_EQ(WriteFormText(again.get()), text);
    // The binary form carries the same.
    auto third = std::make_unique<TForm>(nullptr);
    // The binary stream, read back, must write out the same text as the original form.
    ReadForm(WriteFormBinary(form.get()), third.get());
    EXPECT_EQ(WriteFormText(third.get()), text);
}

TEST_F(FontStreams, BadFontValuesRaiseReadErrors) {
    // Each row holds one bad font value: an unknown Font property, an unknown style name, an
    // unknown charset name and a charset number the reader rejects.
    const char* bad[] = {
        "object Main: TForm\n  Font.Weight = 3\nend\n",
        "object Main: TForm\n  Font.Style = [fsHeavy]\nend\n",
        "object Main: TForm\n  Font.Charset = NO_SUCH_CHARSET\nend\n",
        "object Main: TForm\n  Font.Charset = 300\nend\n",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        auto form = std::make_unique<TForm>(nullptr);
        // Each row gets a fresh form, so a failed read cannot leave state for the next row.
        EXPECT_THROW(ReadForm(text, form.get()), EReadError);
    }
}

} // namespace
