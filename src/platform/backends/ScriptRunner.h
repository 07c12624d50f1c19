// SPDX-License-Identifier: MIT
// Automation scripts (ZRK_SCRIPT): one command a line, run against the main form while the
// message loop is idle, so a script goes on inside modal loops and can answer dialogs.
//   move X Y | click X Y [right|double] | down X Y | up X Y | drag X1 Y1 X2 Y2 | wheel N
//   key KEYS (Alt+A, Shift+Tab, Right, F2, Ctrl+C) | type TEXT | ime TEXT | wait MS
//   screenshot FILE | dump FILE | waitfile MS FILE | quit
// "waitfile" holds the script until FILE exists, so an outside driver (a test feeding real
// input to the window) can say when it is done; after MS milliseconds it fails.
// "ime" delivers TEXT as an input method's finished composition (start, composition string,
// result, end) to the focused control.
// "dump" writes the main form's control tree as JSON (ControlDump.h).
// Coordinates are client coordinates of the main form.  Blank lines and lines starting
// with '#' are ignored.  Errors name the script and the line.
#pragma once

#include "platform/controls/ControlTypes.h"
#include "platform/core/Exceptions.h"

#include <functional>
#include <vector>

namespace zrk {

ZRK_EXCEPTION(EScriptError, Exception)

struct TKeySpec {
    Word Key = 0;
    bool Shift = false, Ctrl = false, Alt = false;
};
// "Alt+A", "Shift+Tab", "Right", "Enter", "F2"; raises EScriptError for unknown names.
TKeySpec ParseKeySpec(StringView keys);

class TScriptRunner {
public:
    struct TCommand {
        int Line = 0;
        String Name;
        std::vector<int> Numbers;
        String Text; // type, ime, screenshot, dump, click option, key combination
    };

    // Parses the whole script first; the first bad line raises EScriptError "NAME:LINE: ...".
    void Load(StringView text, const String& name);
    void LoadFromFile(const String& fileName);

    // Runs the next command; false when the script is done.  A failing command stops the
    // script and is reported with its line.
    bool Step();
    bool Finished() const noexcept { return FNext >= FCommands.size(); }
    bool Failed() const noexcept { return FFailed; }
    const std::vector<TCommand>& Commands() const noexcept { return FCommands; }

    // Where errors and notes go (stderr by default).
    std::function<void(const String&)> Report;

private:
    void Run(const TCommand& c);
    TPoint ToScreen(int x, int y) const;

    std::vector<TCommand> FCommands;
    size_t FNext = 0;
    String FName;
    bool FFailed = false;
    Int64 FWaitSince = -1; // when the pending waitfile started, -1 when none
};

} // namespace zrk
