// SPDX-License-Identifier: MIT
// The face controller: which state kind a control is in, what the controller answers for
// it, how its setting-object list and its states stay in step, the styles it applies on
// state changes, and its streams and files.
#include "../platform/controls/ControlTestEnv.h"
#include "appearance/ZRKFaceController.h"
#include "appearance/ZRKStyleManager.h"
#include "bases/ZRKCustomControl.h"
#include "bases/ZRKFaceState.h"
#include "paint/ZRKBevel.h"
#include "paint/ZRKBitmapEffectObject.h"
#include "paint/ZRKCaptions.h"
#include "paint/ZRKFillObject.h"
#include "platform/classes/FormStream.h"
#include "platform/classes/TypeInfo.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <unistd.h>

using namespace zrk;
using namespace zrk::test;

namespace zrk::test {

// A family control whose state flags the test sets (unless Real, when the control's own
// focus, mouse and enabled state count), with Color published for styles.
class TFaceProbe : public TZRKCustomControl,
                   public IZRKFaceControllerPressable,
                   public IZRKFaceControllerEditable {
    ZRK_CLASS(TFaceProbe)
public:
    explicit TFaceProbe(TComponent* owner) : TZRKCustomControl(owner) {}
    // When true, focus, mouse and enabled come from the control itself; pressed, modified,
    // read-only and error always come from the flags.
    bool Real = false;
    bool Focus = false, Hot = false, Pressed = false, Modified = false, ReadOnly = false, Error = false,
         Disabled = false;
    bool FaceFocused() override { return Real ? TZRKCustomControl::FaceFocused() : Focus; }
    bool FaceMouseAbove() override { return Real ? TZRKCustomControl::FaceMouseAbove() : Hot; }
    bool FaceEnabled() override { return Real ? TZRKCustomControl::FaceEnabled() : !Disabled; }
    bool FacePressed() override { return Pressed; }
    bool FaceModified() override { return Modified; }
    bool FaceReadOnly() override { return ReadOnly; }
    bool FaceError() override { return Error; }
};

// Publishing Color lets style sections set the probe's colour by property name.
ZRK_CLASS_IMPL_PUBLISHED(TFaceProbe, TZRKCustomControl, &ComponentFactory<TFaceProbe>) {
    P.Prop<&TFaceProbe::Color, &TFaceProbe::SetColor>(u"Color", ColorType());
}

} // namespace zrk::test

namespace {

// Collects a string list's entries as UTF-8 so whole lists can be compared in one assertion.
std::vector<std::string> Names(const TStrings& s) {
    std::vector<std::string> v;
    for (int i = 0; i < s.Count(); ++i) v.push_back(ToUtf8(s[i]));
    return v;
}

// The same for the controller's setting-object list, whose names come from Names(i).
std::vector<std::string> ListNames(const TZRKCFCSettingObjects& l) {
    std::vector<std::string> v;
    for (int i = 0; i < l.Count(); ++i) v.push_back(ToUtf8(l.Names(i)));
    return v;
}

// --- state kinds ------------------------------------------------------------------------------------

TEST(FaceStateKinds, MasksAndNamesInOrder) {
    // Focused, Hot, Pressed, Modified, ReadOnly, Error, Disabled.
    const struct {
        const char* Name;
        TZRKStateList Mask;
    } expected[] = {{"Disabled", {0, 0, 0, 0, 0, 0, 1}}, {"Error", {0, 0, 0, 0, 0, 1, 2}},
                    {"Focused", {1, 0, 0, 0, 0, 2, 2}},  {"ReadOnly", {2, 0, 0, 0, 1, 2, 2}},
                    {"Hot", {2, 1, 0, 0, 2, 2, 2}},      {"Pressed", {2, 2, 1, 0, 2, 2, 2}},
                    {"Modified", {2, 2, 2, 1, 2, 2, 2}}, {"Normal", {2, 2, 2, 2, 2, 2, 2}}};
    // Kind i must have the i-th name and mask, so the order Disabled, Error, Focused, ReadOnly,
    // Hot, Pressed, Modified, Normal is itself part of what is checked.
    ASSERT_EQ(ZRKStateKindCount, 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(ToUtf8(ZRKStateKindName(TZRKStateKind(i))), expected[i].Name);
        EXPECT_EQ(ZRKStateKindMask(TZRKStateKind(i)), expected[i].Mask) << expected[i].Name;
    }
}

struct FaceTest : ControlEnv {
    // Built with no owner; the fixture holds it as a member.
    TZRKFaceController FC{nullptr};
    TFaceProbe* P = nullptr;
    // Owns the probe; P is a plain alias used throughout.
    std::unique_ptr<TFaceProbe> Own;
    void SetUp() override {
        ControlEnv::SetUp();
        Own = std::make_unique<TFaceProbe>(nullptr);
        P = Own.get();
        // A colour that differs from everything the controller sets, so a test can tell the
        // control's own colour from an answered one.
        P->SetColor(TColor(0x00010203));
        P->SetFaceController(&FC);
    }
    void TearDown() override {
        // The probe is destroyed here, before the controller, which as a member goes only after
        // TearDown.
        Own.reset();
        ControlEnv::TearDown();
    }
    // A state object of `kind` linking the named setting objects.
    TZRKCFCStateObject* State(TZRKStateKind kind, std::initializer_list<TPersistent*> objects) {
        TZRKCFCStateObject* s = FC.States()->Add();
        s->setKind(kind);
        // Each Add must succeed, so a test fails at once if an object is not in the controller's
        // list.
        for (TPersistent* o : objects) EXPECT_TRUE(s->Add(o, false));
        return s;
    }
    // Creates a setting object, with a null owner when the class takes one, and releases it to the
    // controller; the raw pointer is returned so tests can compare against it.
    template <class T> T* Make() {
        std::unique_ptr<T> o;
        if constexpr (std::is_constructible_v<T, std::nullptr_t>)
            o = std::make_unique<T>(nullptr);
        else
            o = std::make_unique<T>();
        T* raw = o.get();
        FC.AddSettingObject(o.release());
        return raw;
    }
};

TEST_F(FaceTest, StateKindOfEveryFlagMix) {
    // One colour object per state kind; the colour the controller answers names the kind.
    const char* kinds[] = {"Disabled", "Error",   "Focused",  "ReadOnly",
                           "Hot",      "Pressed", "Modified", "Normal"};
    // Colour 0x100 * (k + 1) marks kind k, e.g. 0x300 for Focused, so the answered colour
    // identifies the kind that was chosen.
    for (int k = 0; k < 8; ++k) {
        auto* c = Make<TZRKColorObject>();
        c->SetColor(TColor(0x100 * (k + 1)));
        State(TZRKStateKind(k), {c});
    }
    // The cases follow the enum order as priority: Disabled beats Error, Error beats Focused,
    // Focused beats ReadOnly, ReadOnly beats Hot, Hot beats Pressed and Pressed beats Modified.
    const struct {
        const char* Flags; // F H P M R E D
        const char* Kind;
    } cases[] = {
        {"", "Normal"},      {"FHPMRED", "Disabled"}, {"FE", "Error"},   {"ED", "Disabled"},
        {"FH", "Focused"},   {"FR", "Focused"},       {"HP", "Hot"},     {"P", "Pressed"},
        {"HRM", "ReadOnly"}, {"PM", "Pressed"},       {"M", "Modified"}, {"E", "Error"},
    };
    for (const auto& c : cases) {
        std::string f = c.Flags;
        auto has = [&](char x) { return f.find(x) != std::string::npos; };
        P->Focus = has('F'), P->Hot = has('H'), P->Pressed = has('P'), P->Modified = has('M');
        P->ReadOnly = has('R'), P->Error = has('E'), P->Disabled = has('D');
        TZRKCFCStateObject* s = FC.findState(P);
        ASSERT_NE(s, nullptr) << f;
        EXPECT_EQ(ToUtf8(s->DisplayName()), c.Kind) << f;
        // Finds the expected kind's index to get its colour; the kinds array follows the enum
        // order.
        int k = 0;
        while (std::string(kinds[k]) != c.Kind) ++k;
        EXPECT_EQ(FC.GetBackColor(P), TColor(0x100 * (k + 1))) << f;
        // The control's effective colour must agree with the controller's answer.
        EXPECT_EQ(P->EffectiveBackColor(), TColor(0x100 * (k + 1))) << f;
    }
}

TEST_F(FaceTest, WithoutAStateObjectTheControlKeepsItsOwnLook) {
    auto* bevel = Make<TZRKBevel>();
    auto* ctl = Make<TZRKCtlSettings>();
    ctl->SetTransparent(true);
    ctl->SetCtlXP(false);
    State(TZRKStateKind::skHot, {bevel, ctl});
    // Normal: no state object of that kind.
    EXPECT_EQ(FC.findState(P), nullptr);
    EXPECT_EQ(FC.GetBevel(P), nullptr);
    EXPECT_EQ(FC.GetFont(P), nullptr);
    // With no state object the controller answers the control's own colour and nulls for objects.
    EXPECT_EQ(FC.GetBackColor(P), TColor(0x00010203));
    EXPECT_FALSE(FC.GetTransparent(P));
    // With no state object the border setting reads true, the opposite of the hot state's CtlXP
    // false.
    EXPECT_TRUE(FC.GetBorderCtlXP(P));
    EXPECT_EQ(P->EffectiveBevel(), nullptr);
    EXPECT_EQ(P->EffectiveFont(), P->Font());
    EXPECT_FALSE(P->EffectiveTransparent());
    // Hot: the state object answers, and only for what it has.
    P->Hot = true;
    EXPECT_EQ(FC.GetBevel(P), bevel);
    EXPECT_EQ(P->EffectiveBevel(), bevel);
    EXPECT_TRUE(FC.GetTransparent(P));
    EXPECT_TRUE(P->EffectiveTransparent());
    EXPECT_FALSE(FC.GetBorderCtlXP(P));
    EXPECT_FALSE(P->EffectiveBorderCtlXP());
    // The hot state links no colour object, so the control's own colour still comes through.
    EXPECT_EQ(FC.GetBackColor(P), TColor(0x00010203));
    EXPECT_EQ(FC.GetFillObject(P), nullptr);
    // A control of another family reads all flags False and has the background colour.
    TTestWin other(nullptr, "w", nullptr, {0, 0, 10, 10});
    EXPECT_EQ(FC.GetBackColor(&other), TColor(-16777215));
    EXPECT_FALSE(FC.Paint(P));
}

TEST_F(FaceTest, AQueryAnswersTheFirstObjectOfTheClassOrADescendant) {
    auto* fx = Make<TZRKFxCaption>();
    auto* font = Make<TFont>();
    auto* fill = Make<TZRKFillObject>();
    auto* effect = Make<TZRKBitmapEffectObject>();
    auto* plain3d = Make<TZRK3DCaption>();
    TZRKCFCStateObject* s = State(TZRKStateKind::skNormal, {fx, font, fill, effect});
    // Another class name than the effect caption's: appended after it, so never asked.
    EXPECT_TRUE(s->Add(plain3d, false));
    // The effect caption, listed first, answers the 3D caption query because it descends from
    // TZRK3DCaption.
    EXPECT_EQ(FC.GetFont3D(P), fx);
    EXPECT_EQ(P->Effective3DCaption(), fx);
    EXPECT_EQ(FC.GetFont(P), font);
    EXPECT_EQ(P->EffectiveFont(), font);
    EXPECT_EQ(FC.GetFillObject(P), fill);
    EXPECT_EQ(FC.GetBackFX(P), effect);
    // IndexOfSetting gives positions in the state's list: the effect caption at 0 serves the
    // Font3D kind, the bitmap effect is at 3, and absent or unknown kinds give -1.
    EXPECT_EQ(s->IndexOfSetting(TZRKCFCSettingObjectKind::cfcFont3D), 0);
    EXPECT_EQ(s->IndexOfSetting(TZRKCFCSettingObjectKind::cfcBitmapEffect), 3);
    EXPECT_EQ(s->IndexOfSetting(TZRKCFCSettingObjectKind::cfcBevel), -1);
    EXPECT_EQ(s->IndexOfSetting(TZRKCFCSettingObjectKind::cfcUnknown), -1);
}

// --- the setting-object list ------------------------------------------------------------------------

TEST_F(FaceTest, UnnamedObjectsGetTheClassNameAndANumber) {
    // Unnamed objects are numbered per class from 0.
    FC.AddSettingObject(TZRKCFCSettingObjectKind::cfcBevel);
    FC.AddSettingObject(TZRKCFCSettingObjectKind::cfcBevel);
    FC.AddSettingObject(TZRKCFCSettingObjectKind::cfcColor);
    // An unknown kind or a null object adds nothing and returns -1.
    EXPECT_EQ(FC.AddSettingObject(TZRKCFCSettingObjectKind::cfcUnknown), -1);
    EXPECT_EQ(FC.AddSettingObject(nullptr), -1);
    EXPECT_EQ(ListNames(*FC.Settings()),
              (std::vector<std::string>{"TZRKBevel0", "TZRKBevel1", "TZRKColorObject0"}));
    FC.RemoveSettingObject(FC.Settings()->Items(0));
    // After the first bevel is removed its name is free again, so UniqueName hands out TZRKBevel0
    // once more.
    EXPECT_EQ(ToUtf8(FC.Settings()->UniqueName(u"TZRKBevel")), "TZRKBevel0");
    // A taken name is refused and the object stays the caller's.
    auto extra = std::make_unique<TZRKBevel>(nullptr);
    // Name comparison ignores case: lower-case tzrkbevel1 collides with TZRKBevel1.
    EXPECT_THROW(FC.Settings()->Add(extra.get(), u"tzrkbevel1"), EListError);
    EXPECT_EQ(FC.Settings()->Count(), 2);
    // Exact class or descendants.
    FC.Settings()->Add(new TZRKFxCaption, u"fx");
    // True asks for the exact class, so it rejects the effect caption that false accepts as a
    // descendant; the only bevel left is at 0, so a search given 1 finds none.
    EXPECT_EQ(FC.Settings()->FindInstanceOf(TZRK3DCaption::StaticClass(), false), 2);
    EXPECT_EQ(FC.Settings()->FindInstanceOf(TZRK3DCaption::StaticClass(), true), -1);
    EXPECT_EQ(FC.Settings()->FindInstanceOf(TZRKBevel::StaticClass(), true, 1), -1);
}

TEST_F(FaceTest, AStateAddsOnlyListObjectsAndReplacesOnlyWhenAsked) {
    auto* a = Make<TZRKBevel>();
    auto* b = Make<TZRKBevel>();
    TZRKBevel stranger(nullptr);
    TZRKCFCStateObject* s = FC.States()->Add();
    // An object not in the controller's list is refused even when replacing is allowed.
    EXPECT_FALSE(s->Add(&stranger, true));
    EXPECT_TRUE(s->Add(a, false));
    // A second object of the same class is refused without the replace flag, and with the flag it
    // takes the first one's place.
    EXPECT_FALSE(s->Add(b, false));
    EXPECT_EQ(Names(*s->Settings()), (std::vector<std::string>{"TZRKBevel0"}));
    EXPECT_TRUE(s->Add(b, true));
    EXPECT_EQ(Names(*s->Settings()), (std::vector<std::string>{"TZRKBevel1"}));
    EXPECT_EQ(FC.GetBevel(P), b);
}

// Whatever changes the list, no state keeps a name or an object the list lost.
TEST_F(FaceTest, ChangingTheListKeepsEveryStateLinked) {
    // Each case starts from the same list, bevel b and colour c, with hot linking both and focused
    // linking c, and then checks what the states keep after the change.
    const struct {
        const char* What;
        std::function<void(TZRKFaceController&)> Change;
        std::vector<std::string> Hot;     // names left in the hot state
        std::vector<std::string> Focused; // and in the focused state
        int BevelAt;                      // the list index the hot bevel must be, or -1
    } cases[] = {
        {"controller removes",
         [](TZRKFaceController& fc) { fc.RemoveSettingObject(fc.Settings()->Items(0)); },
         {"c"},
         {"c"},
         -1},
        {"list removes",
         [](TZRKFaceController& fc) { fc.Settings()->Remove(fc.Settings()->Items(0)); },
         {"c"},
         {"c"},
         -1},
        {"list clears", [](TZRKFaceController& fc) { fc.Settings()->Clear(); }, {}, {}, -1},
        {"list assigned",
         [](TZRKFaceController& fc) {
             TZRKCFCSettingObjects other;
             other.Add(new TZRKBevel(nullptr), u"b");
             other.Add(new TZRKColorObject, u"x");
             // Assigning a list with a new b and an x replaces the objects: hot keeps only the
             // name b, now bound to the new bevel at index 0, and focused loses c.
             fc.Settings()->Assign(&other);
         },
         {"b"},
         {},
         0},
    };
    for (const auto& c : cases) {
        // Clearing both lists resets the controller before each case.
        FC.Settings()->Clear();
        FC.States()->Clear();
        FC.Settings()->Add(new TZRKBevel(nullptr), u"b");
        FC.Settings()->Add(new TZRKColorObject, u"c");
        State(TZRKStateKind::skHot, {FC.Settings()->Items(0), FC.Settings()->Items(1)});
        State(TZRKStateKind::skFocused, {FC.Settings()->Items(1)});
        c.Change(FC);
        EXPECT_EQ(Names(*FC.States()->Items(0)->Settings()), c.Hot) << c.What;
        EXPECT_EQ(Names(*FC.States()->Items(1)->Settings()), c.Focused) << c.What;
        // Hot is set only to ask which bevel the hot state yields, and is cleared again for the
        // next case.
        P->Hot = true;
        TZRKBevel* expected =
            c.BevelAt < 0 ? nullptr : static_cast<TZRKBevel*>(FC.Settings()->Items(c.BevelAt));
        EXPECT_EQ(FC.GetBevel(P), expected) << c.What;
        P->Hot = false;
    }
}

TEST_F(FaceTest, RenamedEntriesFollowTheirObjects) {
    auto* a = Make<TZRKBevel>();
    TZRKCFCStateObject* s = State(TZRKStateKind::skNormal, {a});
    // After SynchronizeName the entry carries its object's name again; after Synchronize an entry
    // renamed to "gone" is removed.
    s->Settings()->Put(0, u"old name");
    s->SynchronizeName();
    EXPECT_EQ(Names(*s->Settings()), (std::vector<std::string>{"TZRKBevel0"}));
    s->Settings()->Put(0, u"gone");
    s->Synchronize();
    EXPECT_EQ(s->Settings()->Count(), 0);
}

// An event handler that lets the controller be set on every control except Refused.
struct Refuser : TObject {
    TControl* Refused = nullptr;
    void Ask(TObject*, TControl* c, bool& canSet) { canSet = c != Refused; }
};

TEST_F(FaceTest, FillControlListOffersItselfToTheOwnersControls) {
    TComponent owner(nullptr);
    auto* fc = new TZRKFaceController(&owner);
    auto* a = new TFaceProbe(&owner);
    auto* b = new TFaceProbe(&owner);
    Refuser r;
    r.Refused = b;
    fc->OnSetFaceController = TZRKSetFaceControllerEvent(&r, &Refuser::Ask);
    // Both probes belong to the owner, but b is refused by the handler, so only a joins.
    fc->FillControlList();
    EXPECT_EQ(a->FaceController(), fc);
    EXPECT_EQ(b->FaceController(), nullptr);
    ASSERT_EQ(fc->ControlCount(), 1);
    EXPECT_EQ(fc->Controls(0), a);
}

TEST_F(FaceTest, ControllerAndManagerMayGoFirst) {
    auto* bevel = Make<TZRKBevel>();
    State(TZRKStateKind::skNormal, {bevel});
    auto fc = std::make_unique<TZRKFaceController>(nullptr);
    auto m = std::make_unique<TZRKStyleManager>(nullptr);
    TFaceProbe c(nullptr);
    c.SetFaceController(fc.get());
    fc->SetStyleManager(m.get());
    // Destroying the manager first clears the controller's link to it, and setting a style name
    // afterwards must not reach it.
    m.reset();
    EXPECT_EQ(fc->StyleManager(), nullptr);
    fc->SetStyleName(u"Any");
    // Destroying the controller first detaches it from the control, which then falls back to its
    // own font and no bevel.
    fc.reset();
    EXPECT_EQ(c.FaceController(), nullptr);
    EXPECT_EQ(c.EffectiveFont(), c.Font());
    EXPECT_EQ(c.EffectiveBevel(), nullptr);

    // The other way round: the manager no longer tells a controller that is gone.
    TZRKStyleManager kept(nullptr);
    auto second = std::make_unique<TZRKFaceController>(nullptr);
    second->SetStyleManager(&kept);
    // The manager counts its controllers: one after linking, none after the controller is
    // destroyed.
    EXPECT_EQ(kept.LinkCount(), 1);
    second.reset();
    EXPECT_EQ(kept.LinkCount(), 0);
    // A property write notifies linked controllers, as the style tests show; with none left it
    // must simply succeed.
    kept.WritePropValue(u"Any", u"Color", u"TColor", 0x00112233);
}

TEST_F(FaceTest, AControlThatGoesFirstLeavesTheList) {
    // As when a form frees its components: all are marked first, then freed one by one.
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* fc = new TZRKFaceController(owner.get());
    auto* c = new TFaceProbe(owner.get());
    c->SetFaceController(fc);
    // The control is deleted while the owner is marked as destroying, and the controller must
    // still drop it from its list.
    owner->Destroying();
    delete c;
    EXPECT_EQ(fc->ControlCount(), 0);
    // The owner then frees the controller, which no longer refers to the deleted control.
    owner.reset();
}

// --- styles on state changes -----------------------------------------------------------------------

const char* const kStyles = "[(Default)]\n"
                            "Color:TColor=$00FFFFFF\n"
                            "[Light]\n"
                            "Color:TColor=$00EEEEEE\n"
                            "[Light|Light.hot]\n"
                            "Color:TColor=$0000CCFF\n"
                            "[Dark]\n"
                            "Color:TColor=$00202020\n"
                            "[Dark|Light.hot]\n"
                            "Color:TColor=$00006080\n";

struct FaceStyleTest : FaceTest {
    TZRKStyleManager M{nullptr};
    void SetUp() override {
        FaceTest::SetUp();
        TStringStream s(U(kStyles));
        s.SetPosition(0);
        M.LoadFromStream(s);
        auto* hotStyle = Make<TZRKStyleObject>();
        // The hot state's style object names Light.hot; the expected colours show that
        // "[Light|Light.hot]" holds that state's values under the base style Light, and
        // "[Dark|Light.hot]" under Dark.
        hotStyle->SetStyleName(u"Light.hot");
        State(TZRKStateKind::skHot, {hotStyle});
        // The focused state changes the bevel only; it has no style of its own.
        State(TZRKStateKind::skFocused, {Make<TZRKBevel>()});
        // Once the style name is also set, the probe already has Light's colour, 0x00EEEEEE.
        FC.SetStyleManager(&M);
        FC.SetStyleName(u"Light");
    }
    void TearDown() override {
        // Unlinks the manager, because M, a member of this derived fixture, is destroyed ahead of
        // FC.
        FC.SetStyleManager(nullptr);
        FaceTest::TearDown();
    }
};

TEST_F(FaceStyleTest, AStateStyleLastsOnlyAsLongAsItsState) {
    EXPECT_EQ(P->Color(), TColor(0x00EEEEEE));
    P->Hot = true;
    // StateChanged makes the controller read the flags again and apply the style of the state it
    // finds.
    FC.StateChanged(P);
    EXPECT_EQ(P->Color(), TColor(0x0000CCFF));
    // Focused wins over hot; its state object has no style, so the plain style applies.
    P->Focus = true;
    FC.StateChanged(P);
    EXPECT_EQ(P->Color(), TColor(0x00EEEEEE));
    P->Focus = false;
    FC.StateChanged(P);
    EXPECT_EQ(P->Color(), TColor(0x0000CCFF));
    P->Hot = false;
    FC.StateChanged(P);
    EXPECT_EQ(P->Color(), TColor(0x00EEEEEE));
}

TEST_F(FaceStyleTest, NewStyleOrNewStyleTextReachesEveryControl) {
    TFaceProbe second(nullptr);
    second.Hot = true;
    second.SetFaceController(&FC);
    // Changing the style name reapplies it to every linked control, each in its own state: P gets
    // Dark's colour, the hot second control gets Dark's hot section.
    FC.SetStyleName(u"Dark");
    EXPECT_EQ(P->Color(), TColor(0x00202020));
    EXPECT_EQ(second.Color(), TColor(0x00006080)) << "a hot control keeps its state style";
    // Rewriting a value in the manager reaches linked controls at once.
    M.WritePropValue(u"Dark", u"Color", u"TColor", 0x00303030);
    EXPECT_EQ(P->Color(), TColor(0x00303030));
    // Without a manager nothing is applied any more.
    FC.SetStyleManager(nullptr);
    FC.SetStyleName(u"Light");
    EXPECT_EQ(P->Color(), TColor(0x00303030));
    // Unlinks the second probe, which lives on the stack, before it is destroyed while FC lives on
    // in the fixture.
    second.SetFaceController(nullptr);
}

TEST_F(FaceStyleTest, TheMouseOverARealControlAppliesTheHotStyle) {
    TForm* form = MakeForm();
    auto* c = new TFaceProbe(form);
    // Real makes the probe report the mouse position it actually sees.
    c->Real = true;
    c->SetBounds(10, 10, 60, 30);
    c->SetParent(form);
    form->Show();
    c->SetFaceController(&FC);
    // UpdateStyle applies the current style to the newly linked control.
    FC.UpdateStyle();
    EXPECT_EQ(c->Color(), TColor(0x00EEEEEE));
    // A mouse move reaches the control only once messages are processed.
    TInputManager::Get().MouseMove(At(c, 20, 10));
    Application().ProcessMessages();
    EXPECT_TRUE(c->MouseAbove());
    EXPECT_EQ(c->Color(), TColor(0x0000CCFF));
    // Moving to a point of the form well away from the probe ends the hot state.
    TInputManager::Get().MouseMove(At(form, 250, 150));
    Application().ProcessMessages();
    EXPECT_EQ(c->Color(), TColor(0x00EEEEEE));
    delete form;
}

// --- streams and files ------------------------------------------------------------------------------

// One object of each of the nine classes with one setting away from its default.
struct Setting {
    TZRKCFCSettingObjectKind Kind;
    const char* Class;
    const char16_t* Prop;
    Int64 Value;
};
// The order matters: FillNine and ExpectNine use list indexes 5, 6 and 8 for the bevel, the colour
// and the style.
const Setting kNine[] = {
    {TZRKCFCSettingObjectKind::cfcFont, "TFont", u"Color", 0x00123456},
    {TZRKCFCSettingObjectKind::cfcFont3D, "TZRK3DCaption", u"ShadowDepth", 4},
    {TZRKCFCSettingObjectKind::cfcFontFX, "TZRKFxCaption", u"Angle", 90},
    {TZRKCFCSettingObjectKind::cfcFillObject, "TZRKFillObject", u"OffsetX", 7},
    {TZRKCFCSettingObjectKind::cfcBitmapEffect, "TZRKBitmapEffectObject", u"Invert", 1},
    {TZRKCFCSettingObjectKind::cfcBevel, "TZRKBevel", u"BorderWidth", 3},
    {TZRKCFCSettingObjectKind::cfcColor, "TZRKColorObject", u"Color", 0x00ABCDEF},
    {TZRKCFCSettingObjectKind::cfcCtlSettings, "TZRKCtlSettings", u"Transparent", 1},
    {TZRKCFCSettingObjectKind::cfcStyle, "TZRKStyleObject", nullptr, 0},
};

void FillNine(TZRKFaceController& fc) {
    for (const Setting& s : kNine) {
        // Each object is added by kind, so its name is the class name followed by 0.
        int i = fc.AddSettingObject(s.Kind);
        TPersistent* o = fc.Settings()->Items(i);
        // The style object has no ordinal property to set, so its StyleName string is set instead.
        if (s.Prop)
            SetOrdProp(o, s.Prop, s.Value);
        else
            SetStrProp(o, u"StyleName", u"Blue.hot");
    }
    TZRKCFCStateObject* hot = fc.States()->Add();
    hot->setKind(TZRKStateKind::skHot);
    hot->Add(fc.Settings()->Items(5), false); // the bevel
    hot->Add(fc.Settings()->Items(6), false); // the colour
    TZRKCFCStateObject* err = fc.States()->Add();
    err->setKind(TZRKStateKind::skError);
    err->Add(fc.Settings()->Items(8), false); // the style
}

void ExpectNine(TZRKFaceController& fc) {
    ASSERT_EQ(fc.Settings()->Count(), 9);
    // Saved names and values must come back in the same order, with the same generated names.
    for (int i = 0; i < 9; ++i) {
        const Setting& s = kNine[i];
        TPersistent* o = fc.Settings()->Items(i);
        EXPECT_EQ(ToUtf8(o->ClassName()), s.Class);
        EXPECT_EQ(ToUtf8(fc.Settings()->Names(i)), std::string(s.Class) + "0");
        if (s.Prop)
            EXPECT_EQ(GetOrdProp(o, s.Prop), s.Value) << s.Class;
        else
            EXPECT_EQ(ToUtf8(GetStrProp(o, u"StyleName")), "Blue.hot");
    }
    ASSERT_EQ(fc.States()->Count(), 2);
    TZRKCFCStateObject* hot = fc.States()->Items(0);
    EXPECT_EQ(ToUtf8(hot->DisplayName()), "Hot");
    EXPECT_EQ(Names(*hot->Settings()), (std::vector<std::string>{"TZRKBevel0", "TZRKColorObject0"}));
    // The states must link the very objects of the loaded list, not copies or bare names.
    EXPECT_EQ(hot->Settings()->Objects(0), fc.Settings()->Items(5));
    EXPECT_EQ(hot->Settings()->Objects(1), fc.Settings()->Items(6));
    TZRKCFCStateObject* err = fc.States()->Items(1);
    EXPECT_EQ(ToUtf8(err->DisplayName()), "Error");
    EXPECT_EQ(err->Settings()->Objects(0), fc.Settings()->Items(8));
}

std::string SavedFile(TZRKFaceController& fc) {
    TMemoryStream s;
    fc.SaveToStream(s);
    return std::string(s.Bytes());
}

TEST(FaceStreams, AllNineClassesSurviveFileStreamAndForm) {
    TZRKFaceController source(nullptr);
    FillNine(source);
    ExpectNine(source);

    // The process id makes the file name unique, so parallel test runs do not share it.
    std::string path = "face_nine_" + std::to_string(::getpid()) + ".zfc";
    source.SaveToFile(U(path));
    TZRKFaceController fromFile(nullptr);
    fromFile.LoadFromFile(U(path));
    // The file is removed before the checks, so a failing assertion leaves nothing behind.
    std::remove(path.c_str());
    ExpectNine(fromFile);

    // The controller also round-trips as a component through the binary form format.
    std::string form = WriteFormBinary(&source);
    std::unique_ptr<TComponent> read(ReadForm(form));
    auto* fromForm = dynamic_cast<TZRKFaceController*>(read.get());
    ASSERT_NE(fromForm, nullptr);
    ExpectNine(*fromForm);

    TZRKFaceController copy(nullptr);
    copy.Assign(&source);
    ExpectNine(copy);
    // Assign copies the setting objects rather than sharing them.
    EXPECT_NE(copy.Settings()->Items(0), source.Settings()->Items(0));
}

// Replaces the first occurrence of a name written as UTF-16 little-endian, each ASCII byte
// followed by a zero byte, which is how the names are found in the saved bytes; a missing name
// fails the test.
std::string Replace(std::string bytes, const char* from, const char* to) {
    auto wide = [](const char* s) {
        std::string w;
        for (; *s; ++s) w += std::string{*s, '\0'};
        return w;
    };
    std::string f = wide(from), t = wide(to);
    size_t at = bytes.find(f);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) bytes.replace(at, f.size(), t);
    return bytes;
}

TEST(FaceStreams, AClassOutsideTheNineIsRejected) {
    TZRKFaceController good(nullptr);
    FillNine(good);
    // The new class name has the same length, so only the class lookup fails.
    std::string bad = Replace(SavedFile(good), "TZRKColorObject", "TZRKColorObjecX");

    TZRKFaceController fc(nullptr);
    // The controller starts with one bevel, which a failed load must leave in place.
    fc.AddSettingObject(TZRKCFCSettingObjectKind::cfcBevel);
    TMemoryStream in(bad);
    try {
        fc.LoadFromStream(in);
        FAIL() << "loaded";
    } catch (const EReadError& e) {
        EXPECT_NE(ToUtf8(e.Message()).find("TZRKColorObjecX is not a setting-object class"),
                  std::string::npos)
            << ToUtf8(e.Message());
    }
    EXPECT_EQ(ListNames(*fc.Settings()), (std::vector<std::string>{"TZRKBevel0"}));

    TMemoryStream list;
    good.Settings()->SaveToStream(list);
    // "TComponen" has the same length as "TZRKBevel" and names no setting-object class.
    TMemoryStream badList(Replace(std::string(list.Bytes()), "TZRKBevel", "TComponen"));
    EXPECT_THROW(fc.Settings()->LoadFromStream(badList), EReadError);
    EXPECT_EQ(fc.Settings()->Count(), 1);
}

TEST(FaceStreams, ABadStreamGetsAClearErrorAndChangesNothing) {
    TZRKFaceController good(nullptr);
    FillNine(good);
    std::string file = SavedFile(good);
    TMemoryStream listOnly;
    good.Settings()->SaveToStream(listOnly);
    std::string wrongRoot = WriteFormBinary(&good);
    // Each bad input must raise EReadError whose message contains Message, where an empty one
    // matches any text, and must leave the bevel and its state link as they were; the list alone
    // lacks the state collection a controller file has, and the renamed effect caption duplicates
    // the 3D caption's name.
    const struct {
        const char* What;
        std::string Bytes;
        const char* Message;
    } cases[] = {
        {"empty", "", ""},
        {"truncated", file.substr(0, file.size() / 2), ""},
        {"no states", std::string(listOnly.Bytes()), "State collection expected"},
        {"trailing data", file + "x", "Unexpected data"},
        {"another root", wrongRoot, "Setting objects expected, found TZRKFaceController"},
        {"duplicate name", Replace(file, "TZRKFxCaption0", "TZRK3DCaption0"), "is empty or taken"},
    };
    for (const auto& c : cases) {
        TZRKFaceController fc(nullptr);
        fc.AddSettingObject(TZRKCFCSettingObjectKind::cfcBevel);
        // The state links the bevel so the checks can see that a failed load keeps links too.
        fc.States()->Add()->Add(fc.Settings()->Items(0), false);
        TMemoryStream in(c.Bytes);
        try {
            fc.LoadFromStream(in);
            ADD_FAILURE() << c.What << ": loaded";
        } catch (const EReadError& e) {
            EXPECT_NE(ToUtf8(e.Message()).find(c.Message), std::string::npos)
                << c.What << ": " << ToUtf8(e.Message());
        }
        EXPECT_EQ(ListNames(*fc.Settings()), (std::vector<std::string>{"TZRKBevel0"})) << c.What;
        ASSERT_EQ(fc.States()->Count(), 1) << c.What;
        EXPECT_EQ(fc.States()->Items(0)->Settings()->Objects(0), fc.Settings()->Items(0)) << c.What;
    }
}

TEST(FaceStreams, AKindOfNoRegisteredStateReadsAsNormal) {
    // Up to seven integers count; more are read and ignored.
    const struct {
        const char* Kind;
        const char* Expected;
    } cases[] = {
        {"(2 1 0 0 2 2 2)", "Hot"},  {"(2 1 0 0 2 2 2 9 9)", "Hot"},  {"(1 1 1 1 1 1 1)", "Normal"},
        {"(0 0 0 0 0 0)", "Normal"}, {"(0 0 0 0 0 0 257)", "Normal"},
    };
    // A kind list equal to a state's mask, like Hot's, reads as that state; other lists, including
    // a short one, read as Normal.
    for (const auto& c : cases) {
        std::string text = std::string("object TZRKFaceController\n  States = <\n    item\n      Kind = ") +
                           c.Kind + "\n    end>\nend\n";
        std::unique_ptr<TComponent> read(ReadForm(text));
        auto* fc = dynamic_cast<TZRKFaceController*>(read.get());
        ASSERT_NE(fc, nullptr);
        ASSERT_EQ(fc->States()->Count(), 1);
        EXPECT_EQ(ToUtf8(fc->States()->Items(0)->DisplayName()), c.Expected) << c.Kind;
    }
    std::string text =
        "object TZRKFaceController\n  States = <\n    item\n      Kind = ('x')\n    end>\nend\n";
    // A non-integer element is a read error, not Normal.
    EXPECT_THROW(ReadForm(text), EReadError);
}

} // namespace
