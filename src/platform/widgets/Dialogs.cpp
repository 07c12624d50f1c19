// SPDX-License-Identifier: MIT
#include "platform/widgets/Dialogs.h"

#include "platform/controls/Application.h"
#include "platform/controls/ControlText.h"
#include "platform/controls/Form.h"
#include "platform/graphics/Font.h"
#include "platform/text/TextLayout.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"

#include <algorithm>
#include <memory>

namespace zrk {

namespace {
// Exceptions that escape a handler are shown in an error box from the moment the program
// starts (the widgets library is linked whole, so this runs in every program using it).
const bool GExceptionDisplayInstalled = [] {
    // Each message the application reports for an escaped exception is shown here as an error box
    // with a single OK button.
    Application().ExceptionDisplay = [](const String& msg) {
        MessageDlg(msg, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
    };
    return true;
}();
} // namespace

// Each button maps to its own modal result; a value outside the listed enumerators falls through
// to mrNone.
TModalResult ModalResultOf(TMsgDlgBtn b) noexcept {
    switch (b) {
    case TMsgDlgBtn::mbYes:
        return mrYes;
    case TMsgDlgBtn::mbNo:
        return mrNo;
    case TMsgDlgBtn::mbOK:
        return mrOk;
    case TMsgDlgBtn::mbCancel:
        return mrCancel;
    case TMsgDlgBtn::mbAbort:
        return mrAbort;
    case TMsgDlgBtn::mbRetry:
        return mrRetry;
    case TMsgDlgBtn::mbIgnore:
        return mrIgnore;
    case TMsgDlgBtn::mbAll:
        return mrAll;
    case TMsgDlgBtn::mbNoToAll:
        return mrNoToAll;
    case TMsgDlgBtn::mbYesToAll:
        return mrYesToAll;
    case TMsgDlgBtn::mbHelp:
        return mrHelp;
    case TMsgDlgBtn::mbClose:
        return mrClose;
    }
    return mrNone;
}

// The letter after & is the accelerator; OK and Cancel carry none, and a value outside the
// enumerators gives an empty caption.
String ButtonCaptionOf(TMsgDlgBtn b) {
    switch (b) {
    case TMsgDlgBtn::mbYes:
        return u"&Yes";
    case TMsgDlgBtn::mbNo:
        return u"&No";
    case TMsgDlgBtn::mbOK:
        return u"OK";
    case TMsgDlgBtn::mbCancel:
        return u"Cancel";
    case TMsgDlgBtn::mbAbort:
        return u"&Abort";
    case TMsgDlgBtn::mbRetry:
        return u"&Retry";
    case TMsgDlgBtn::mbIgnore:
        return u"&Ignore";
    case TMsgDlgBtn::mbAll:
        return u"&All";
    case TMsgDlgBtn::mbNoToAll:
        return u"N&o to All";
    case TMsgDlgBtn::mbYesToAll:
        return u"Yes to &All";
    case TMsgDlgBtn::mbHelp:
        return u"&Help";
    case TMsgDlgBtn::mbClose:
        return u"&Close";
    }
    return {};
}

namespace {

String TypeCaption(TMsgDlgType t) {
    switch (t) {
    case TMsgDlgType::mtWarning:
        return u"Warning";
    case TMsgDlgType::mtError:
        return u"Error";
    case TMsgDlgType::mtInformation:
        return u"Information";
    case TMsgDlgType::mtConfirmation:
        return u"Confirm";
    case TMsgDlgType::mtCustom:
        break;
    }
    // mtCustom, and any value not listed, takes the application's title as the caption.
    return Application().Title();
}

} // namespace

int MessageDlg(const String& msg, TMsgDlgType type, const std::vector<TMsgDlgBtn>& buttons, int helpContext,
               const String& caption) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(TFormBorderStyle::bsDialog);
    form->SetPosition(TPosition::poScreenCenter);
    // An empty caption means the caption comes from the dialog type.
    form->SetCaption(caption.empty() ? TypeCaption(type) : caption);
    form->SetHelpContext(helpContext);
    form->SetName(u"MessageDlg");

    constexpr int margin = 12, gap = 8, bw = 75, bh = 25;
    // The message label takes the form's font (ParentFont), so it is measured in that font.
    TSize text = MeasureControlText(*form->Font(), msg, DT_WORDBREAK | DT_NOPREFIX, 400);
    // With no buttons n stays 1, so the gap term never goes negative. For example, three buttons
    // give 3*75 + 2*8 = 241 pixels of row width.
    int n = std::max<int>(1, int(buttons.size()));
    int buttonsWidth = n * bw + (n - 1) * gap;
    // The form is as wide as the wider of the text and the button row, plus a margin each side.
    // Text 300 wide with that 241 row gives 300 + 24 = 324.
    int cw = std::max(text.cx, buttonsWidth) + 2 * margin;
    // From the top: a margin, the text, two margins of gap, the button row and a margin. Text 30
    // high gives 12 + 30 + 24 + 25 + 12 = 103.
    int ch = margin + text.cy + 2 * margin + bh + margin;
    form->SetClientSize(cw, ch);

    auto* label = new TLabel(form.get());
    label->SetName(u"Message");
    label->SetShowAccelChar(false);
    label->SetWordWrap(true);
    label->SetAutoSize(false);
    label->SetBounds(margin, margin, text.cx, text.cy);
    label->SetCaption(msg);
    label->SetParent(form.get());

    // The row is centred, and the buttons sit one margin above the bottom. With the numbers above,
    // x = (324 - 241) / 2 = 41 and y = 103 - 12 - 25 = 66.
    int x = (cw - buttonsWidth) / 2, y = ch - margin - bh;
    bool hasCancel = std::find(buttons.begin(), buttons.end(), TMsgDlgBtn::mbCancel) != buttons.end();
    TButton* first = nullptr;
    for (TMsgDlgBtn b : buttons) {
        auto* btn = new TButton(form.get());
        btn->SetBounds(x, y, bw, bh);
        btn->SetCaption(ButtonCaptionOf(b));
        btn->SetModalResult(ModalResultOf(b));
        if (!first) first = btn;
        // An mbCancel button gets the cancel role. Without one, mbNo gets it, or a lone button
        // does, such as a single OK.
        if (b == TMsgDlgBtn::mbCancel || (!hasCancel && (b == TMsgDlgBtn::mbNo || buttons.size() == 1)))
            btn->SetCancel(true);
        btn->SetParent(form.get());
        x += bw + gap;
    }
    // The first button listed is the default and has the focus; an empty list leaves no button at
    // all.
    if (first) {
        first->SetDefault(true);
        form->SetActiveControl(first);
    }
    // The form is freed when this function returns; the label and buttons were created with it as
    // their owner.
    TModalResult r = form->ShowModal();
    return r;
}

int MessageDlg(const String& msg, TMsgDlgType type, std::initializer_list<TMsgDlgBtn> buttons,
               int helpContext) {
    // An empty caption makes the full overload choose the caption from the type.
    return MessageDlg(msg, type, std::vector<TMsgDlgBtn>(buttons), helpContext, String());
}

void ShowMessage(const String& msg) {
    // A set handler replaces the box entirely, and nothing waits for a button.
    if (ShowMessageHandler) {
        ShowMessageHandler(msg);
        return;
    }
    MessageDlg(msg, TMsgDlgType::mtCustom, std::vector<TMsgDlgBtn>{TMsgDlgBtn::mbOK}, 0, String());
}

} // namespace zrk
