// SPDX-License-Identifier: MIT
// Message boxes.  Each runs a modal form with a nested loop and answers the button that
// closed it.
#pragma once

#include "platform/controls/ControlTypes.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace zrk {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum class TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp,
    mbClose
};

int MessageDlg(const String& msg, TMsgDlgType type, std::initializer_list<TMsgDlgBtn> buttons,
               int helpContext = 0);
int MessageDlg(const String& msg, TMsgDlgType type, const std::vector<TMsgDlgBtn>& buttons, int helpContext,
               const String& caption);
void ShowMessage(const String& msg);
// When set, ShowMessage hands its text here instead of opening a box (headless runs, tests).
inline std::function<void(const String&)> ShowMessageHandler;

// The modal result a button gives (mbYes -> mrYes ...).
TModalResult ModalResultOf(TMsgDlgBtn b) noexcept;
String ButtonCaptionOf(TMsgDlgBtn b);

} // namespace zrk
