// SPDX-License-Identifier: MIT
// The face controller's showcase form: a backdrop and three cards of the family's filled
// panels share one face controller, which takes its look from a style manager holding a light
// and a dark named style as style text.  The button switches between them while the form
// runs; the hot card and the disabled card show the state styles.  Shared by the showcase
// program and its test.
#pragma once

#include "platform/controls/Form.h"

namespace zrk {

class TButton;
class TZRKCustomPanelFill;
class TZRKFaceController;
class TZRKStyleManager;

class TFaceShowcaseForm : public TForm {
public:
    // The styles as the form stores them.
    static const char* const StyleText;

    explicit TFaceShowcaseForm(TComponent* owner);
    ~TFaceShowcaseForm() override;

    // Light -> Dark -> Light ...
    void SwitchStyle();
    bool Dark() const;

    TZRKStyleManager* Styles = nullptr;
    TZRKFaceController* Faces = nullptr;
    TZRKCustomPanelFill* Backdrop = nullptr;
    TZRKCustomPanelFill* Cards[3] = {};
    TButton* Switch = nullptr;

private:
    void SwitchClick(TObject* sender);
};

} // namespace zrk
