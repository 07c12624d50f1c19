// SPDX-License-Identifier: MIT
// The class library's showcase: a form with labels, push buttons, a combo box, a list box, a
// popup menu, hints, a message box and the colour dialog.  It runs
// in a real window, or headlessly; without a display and without a script it plays a short
// demonstration by itself and says what it did.
#include "platform/backends/HeadlessBackend.h"
#include "platform/backends/Platform.h"
#include "platform/backends/ScriptRunner.h"
#include "platform/controls/Application.h"
#include "platform/controls/Form.h"
#include "platform/controls/Screen.h"
#include "platform/core/StringList.h"
#include "platform/core/Unicode.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ColorDialog.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/Menus.h"

#include <cstdio>
#include <memory>

using namespace zrk;

namespace {

// Form holding every demonstrated widget; each handler updates a label and reports through Say,
// which prints only when Verbose is set.
class TShowcaseForm : public TForm {
public:
    explicit TShowcaseForm(TComponent* owner) : TForm(owner) {
        SetCaption(u"zrk showcase");
        SetPosition(TPosition::poScreenCenter);
        SetClientSize(520, 200);

        auto* title = new TLabel(this);
        title->SetName(u"Title");
        title->SetCaption(u"Class library showcase");
        title->SetBounds(16, 16, 200, 13);
        title->SetParent(this);

        Counter = new TLabel(this);
        Counter->SetName(u"Counter");
        Counter->SetCaption(u"Clicks: 0");
        Counter->SetBounds(16, 40, 200, 13);
        Counter->SetParent(this);

        auto* nameLabel = new TLabel(this);
        nameLabel->SetCaption(u"Press &Count or Alt+C");
        nameLabel->SetBounds(16, 64, 200, 13);
        nameLabel->SetParent(this);

        // Buttons are 80 by 25 at x 16, 104, 192 and 280 on y 96, so their centres are 56, 144,
        // 232 and 320 on y 108; the demonstration script clicks Count, Hello and Close at those
        // points.
        CountButton = AddButton(u"CountButton", u"&Count", 16, 96, &TShowcaseForm::CountClick);
        AddButton(u"HelloButton", u"&Hello", 104, 96, &TShowcaseForm::HelloClick);
        auto* close = AddButton(u"CloseButton", u"Close", 192, 96, &TShowcaseForm::CloseClick);
        close->SetCancel(true);
        CountButton->SetDefault(true);
        CountButton->SetHint(u"Adds one|Adds one to the counter");
        CountButton->SetShowHint(true);
        AddButton(u"ColourButton", u"C&olour...", 280, 96, &TShowcaseForm::ColourClick);

        Combo = new TComboBox(this);
        Combo->SetName(u"Combo");
        Combo->SetStyle(TComboBoxStyle::csDropDownList);
        Combo->SetBounds(376, 16, 128, 0);
        Combo->SetParent(this);
        List = new TListBox(this);
        List->SetName(u"List");
        List->SetBounds(376, 48, 128, 97);
        List->SetParent(this);
        // Both lists get the same eight names in the same order, so an index means the same colour
        // in either.
        for (const char16_t* s :
             {u"Red", u"Green", u"Blue", u"Cyan", u"Magenta", u"Yellow", u"Black", u"White"}) {
            Combo->Items().Add(s);
            List->Items().Add(s);
        }
        // The first item is chosen before OnSelect is assigned, so no handler runs for this
        // initial choice.
        Combo->SetItemIndex(0);
        Combo->OnSelect = TNotifyEvent(this, &TShowcaseForm::ComboSelect);
        List->OnClick = TNotifyEvent(this, &TShowcaseForm::ListClick);

        Menu = new TPopupMenu(this);
        Menu->Items()->AddItem(u"&Count", TNotifyEvent(this, &TShowcaseForm::CountClick));
        Menu->Items()->AddItem(u"C&olour...", TNotifyEvent(this, &TShowcaseForm::ColourClick));
        Menu->Items()->AddItem(u"-");
        Menu->Items()->AddItem(u"&Close", TNotifyEvent(this, &TShowcaseForm::CloseClick));
        // The popup menu reuses the button handlers, so choosing Count or Colour from the menu
        // does the same as the buttons.
        SetPopupMenu(Menu);

        Status = new TLabel(this);
        Status->SetName(u"Status");
        Status->SetCaption(u"Ready.");
        Status->SetBounds(16, 140, 320, 13);
        Status->SetParent(this);
    }

    // Makes an 80 by 25 button at x, y on this form and binds the given member function of this
    // form as its click handler; the caller keeps the pointer only when it needs further settings.
    TButton* AddButton(const String& name, const String& caption, int x, int y,
                       void (TShowcaseForm::*click)(TObject*)) {
        auto* b = new TButton(this);
        b->SetName(name);
        b->SetCaption(caption);
        b->SetBounds(x, y, 80, 25);
        b->SetParent(this);
        b->OnClick = TNotifyEvent(this, click);
        return b;
    }

    void CountClick(TObject*) {
        ++Clicks;
        // The counter goes through std::to_string and then UTF-8 to String; after three clicks the
        // label reads "Clicks: 3".
        Counter->SetCaption(u"Clicks: " + Utf8ToString(std::to_string(Clicks)));
        Say(u"counted to " + Utf8ToString(std::to_string(Clicks)));
    }

    void HelloClick(TObject*) {
        int r = MessageDlg(u"Hello from the class library.  Is it a nice day?", TMsgDlgType::mtConfirmation,
                           {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo});
        // Only mrYes counts as a nice day, so any other result, whichever way the box was closed,
        // gives the "Not a nice day." branch.
        Status->SetCaption(r == mrYes ? u"A nice day." : u"Not a nice day.");
        Say(String(u"message box answered ") + (r == mrYes ? u"Yes" : u"No"));
    }

    void ColourClick(TObject*) {
        // The dialog has no owner and lives on the stack, so it is destroyed when the handler
        // returns; it opens on the form's current colour, and the form changes colour only when
        // Execute returns true.
        TColorDialog dialog(nullptr);
        dialog.SetColor(Color());
        if (dialog.Execute()) {
            SetColor(dialog.Color());
            Say(u"colour dialog answered OK");
        } else {
            Say(u"colour dialog cancelled");
        }
    }

    void ComboSelect(TObject*) {
        Status->SetCaption(u"Combo box: " + Combo->Text());
        Say(u"combo box chose " + Combo->Text());
    }

    void ListClick(TObject*) {
        // ItemIndex is below zero when nothing is selected, and the guard keeps -1 from being used
        // to index Items.
        if (List->ItemIndex() < 0) return;
        Status->SetCaption(u"List box: " + List->Items()[List->ItemIndex()]);
        Say(u"list box chose " + List->Items()[List->ItemIndex()]);
    }

    void CloseClick(TObject*) {
        // The report is printed before Close, so it appears even if closing ends the run.
        Say(u"closing");
        Close();
    }

    void Say(const String& what) {
        if (Verbose) std::printf("showcase: %s\n", ToUtf8(what).c_str());
    }

    TLabel *Counter = nullptr, *Status = nullptr;
    TButton* CountButton = nullptr;
    TComboBox* Combo = nullptr;
    TListBox* List = nullptr;
    TPopupMenu* Menu = nullptr;
    int Clicks = 0;
    // Set only by main, in the headless demonstration, so a normal run prints nothing.
    bool Verbose = false;
};

// What the showcase does by itself when nobody drives it.
const char16_t* DemoScript = u"# built-in demonstration\n"
                             u"click 56 108\n"
                             u"key Alt+C\n"
                             u"key Enter\n"
                             u"click 144 108\n"
                             u"wait 100\n"
                             u"key Enter\n"
                             u"wait 100\n"
                             u"click 440 75\n"
                             u"click 440 26\n"
                             u"wait 50\n"
                             u"click 440 57\n"
                             u"click 100 170 right\n"
                             u"wait 50\n"
                             u"key O\n"
                             u"wait 100\n"
                             u"key Enter\n"
                             u"wait 100\n"
                             u"click 232 108\n";

} // namespace

int main() {
    try {
        // A platform that cannot start ends the program with code 2 after its message goes to
        // standard error.
        InitPlatform();
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", ToUtf8(e.Message()).c_str());
        return 2;
    }
    Application().SetTitle(u"zrk showcase");
    // The form is held by main so that it can be read after Run and destroyed before DonePlatform
    // shuts the platform down.
    auto form = std::unique_ptr<TShowcaseForm>(Application().CreateForm<TShowcaseForm>());
    std::unique_ptr<TScriptRunner> demo;
    // The built-in demonstration runs only when there is no display and no script was given; with
    // a script, the script drives the run instead.
    if (PlatformHeadless() && !ActiveScript()) {
        form->Verbose = true;
        std::printf("showcase: no display, running headlessly with a built-in demonstration\n");
        demo = std::make_unique<TScriptRunner>();
        demo->Load(DemoScript, u"demo");
        // The hook captures demo by reference, which holds because demo is a local of main that
        // outlives Run; Step's result is handed back to the application as the hook's result.
        Application().IdleHook = [&demo] { return demo->Step(); };
    }
    Application().Run();
    if (form->Verbose)
        std::printf("showcase: done after %d clicks; status \"%s\"\n", form->Clicks,
                    ToUtf8(form->Status->Caption()).c_str());
    form.reset();
    // The exit code is whatever DonePlatform returns.
    return DonePlatform();
}
