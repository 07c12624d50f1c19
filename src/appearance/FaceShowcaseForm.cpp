// SPDX-License-Identifier: MIT
#include "appearance/FaceShowcaseForm.h"

#include "appearance/ZRKFaceController.h"
#include "appearance/ZRKStyleManager.h"
#include "bases/ZRKPanel.h"
#include "paint/ZRKBevel.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Font.h"
#include "platform/widgets/Button.h"

namespace zrk {

namespace {

// A filled panel that publishes what the styles set.
class TShowcasePanel : public TZRKCustomPanelFill {
    // A filled panel with no theme mode of its own, so what it shows comes from its Color and
    // Font, the properties the style text sets.
    ZRK_CLASS(TShowcasePanel)
public:
    TShowcasePanel(TComponent* owner, TWinControl* parent, const char16_t* caption, TRect bounds)
        : TZRKCustomPanelFill(owner) {
        SetThemeMode(TZRKThemeMode::ttmNone);
        SetCaption(caption);
        SetBoundsRect(bounds);
        SetParent(parent);
    }
};

} // namespace

// Color and Font are published here so a style can reach them by name: "Color:TColor" sets Color,
// and "Font.Color:TColor" goes through Font to its colour.
ZRK_CLASS_IMPL_PUBLISHED(TShowcasePanel, TZRKCustomPanelFill, nullptr) {
    P.Prop<&TShowcasePanel::Color, &TShowcasePanel::SetColor>(u"Color", ColorType());
    P.Prop<&TShowcasePanel::Font, &TShowcasePanel::SetFont>(u"Font");
}

// Each state section, such as [Light|face.hot], names a base style followed by a style-object name
// that the constructor sets up below.
const char* const TFaceShowcaseForm::StyleText = "[(Default)]\n"
                                                 "Font.Color:TColor=clWindowText\n"
                                                 "[Light]\n"
                                                 "Color:TColor=$00F4F1EE\n"
                                                 "Font.Color:TColor=$00302820\n"
                                                 "[Light|face.hot]\n"
                                                 "Color:TColor=$00FFE0B0\n"
                                                 "[Light|face.disabled]\n"
                                                 "Color:TColor=$00DCDCDC\n"
                                                 "[Dark]\n"
                                                 "Color:TColor=$00302B28\n"
                                                 "Font.Color:TColor=$00EEEEEE\n"
                                                 "[Dark|face.hot]\n"
                                                 "Color:TColor=$00805020\n"
                                                 "[Dark|face.disabled]\n"
                                                 "Color:TColor=$00202020\n";

TFaceShowcaseForm::TFaceShowcaseForm(TComponent* owner) : TForm(owner) {
    SetCaption(u"Face controller showcase");
    SetClientSize(420, 200);

    Styles = new TZRKStyleManager(this);
    TStringStream text(U(StyleText));
    // Rewound so that LoadFromStream reads the text from its first character.
    text.SetPosition(0);
    Styles->LoadFromStream(text);

    Faces = new TZRKFaceController(this);
    // Hot: its own style and a raised bevel; disabled: its own style.
    auto* hotStyle = new TZRKStyleObject;
    hotStyle->SetStyleName(u"face.hot");
    // A state's Add refuses any object that is not in the controller's setting-object list, so
    // each object goes through AddSettingObject before it is tied to a state.
    Faces->AddSettingObject(hotStyle);
    auto* hotBevel = new TZRKBevel(nullptr);
    hotBevel->SetStyleOuter(TZRKBevelStyle::bvRaised);
    hotBevel->SetWidthOuter(2);
    Faces->AddSettingObject(hotBevel);
    TZRKCFCStateObject* hot = Faces->States()->Add();
    hot->setKind(TZRKStateKind::skHot);
    // With replace false, a second object of the same class is refused, so this state keeps one
    // style object and one bevel.
    hot->Add(hotStyle, false);
    hot->Add(hotBevel, false);
    auto* offStyle = new TZRKStyleObject;
    offStyle->SetStyleName(u"face.disabled");
    Faces->AddSettingObject(offStyle);
    TZRKCFCStateObject* off = Faces->States()->Add();
    off->setKind(TZRKStateKind::skDisabled);
    off->Add(offStyle, false);

    Backdrop = new TShowcasePanel(this, this, u"", {0, 0, 420, 200});
    Backdrop->SetAlign(TAlign::alClient);
    const char16_t* captions[] = {u"Normal", u"Hot (point here)", u"Disabled"};
    for (int i = 0; i < 3; ++i) {
        Cards[i] =
            new TShowcasePanel(this, Backdrop, captions[i], {16 + 132 * i, 16, 16 + 132 * i + 120, 116});
        Cards[i]->Bevel()->SetStyleOuter(TZRKBevelStyle::bvLowered);
    }
    // A disabled control sets the Disabled flag, so this card matches the state that carries the
    // "face.disabled" style.
    Cards[2]->SetEnabled(false);

    Switch = new TButton(this);
    Switch->SetCaption(u"Dark");
    Switch->SetBounds(16, 140, 100, 28);
    Switch->SetParent(Backdrop);
    Switch->OnClick = TNotifyEvent(this, &TFaceShowcaseForm::SwitchClick);

    // The order matters. UpdateStyle returns at once while the controller has no manager or no
    // controls, so the manager and the control list are set before the style name that applies
    // them.
    Faces->SetStyleManager(Styles);
    // This picks up the components the form owns that belong to the control family, the backdrop
    // and the cards among them.
    Faces->FillControlList();
    Faces->SetStyleName(u"Light");
}

TFaceShowcaseForm::~TFaceShowcaseForm() = default;

bool TFaceShowcaseForm::Dark() const {
    // An exact comparison: any style name other than "Dark", "Light" included, counts as light.
    return Faces->StyleName() == u"Dark";
}

void TFaceShowcaseForm::SwitchStyle() {
    bool dark = !Dark();
    Faces->SetStyleName(dark ? u"Dark" : u"Light");
    // The caption names the style that the next click will give.
    Switch->SetCaption(dark ? u"Light" : u"Dark");
}

void TFaceShowcaseForm::SwitchClick(TObject*) {
    SwitchStyle();
}

} // namespace zrk
