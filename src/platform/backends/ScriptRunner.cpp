// SPDX-License-Identifier: MIT
#include "platform/backends/ScriptRunner.h"

#include "platform/backends/HeadlessBackend.h"
#include "platform/backends/Screenshot.h"
#include "platform/controls/Application.h"
#include "platform/controls/Clock.h"
#include "platform/controls/ControlDump.h"
#include "platform/controls/Form.h"
#include "platform/controls/InputManager.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Gdi.h"

#include <charconv>
#include <cstdio>
#include <filesystem>

namespace zrk {

ZRK_CLASS_IMPL(EScriptError, Exception, nullptr)

namespace {

// One spelling that ParseKeySpec accepts, with its virtual key; several spellings may share one
// key.
struct TKeyName {
    const char16_t* Name;
    Word Key;
};

// Searched in order and case-insensitively, so "esc", "ESC" and "Escape" all give VK_ESCAPE.
constexpr TKeyName KeyNames[] = {
    {u"Tab", VK_TAB},      {u"Enter", VK_RETURN},   {u"Return", VK_RETURN}, {u"Escape", VK_ESCAPE},
    {u"Esc", VK_ESCAPE},   {u"Space", VK_SPACE},    {u"Left", VK_LEFT},     {u"Right", VK_RIGHT},
    {u"Up", VK_UP},        {u"Down", VK_DOWN},      {u"Home", VK_HOME},     {u"End", VK_END},
    {u"PageUp", VK_PRIOR}, {u"PageDown", VK_NEXT},  {u"Insert", VK_INSERT}, {u"Delete", VK_DELETE},
    {u"Del", VK_DELETE},   {u"Backspace", VK_BACK}, {u"Apps", VK_APPS},     {u"Menu", VK_APPS},
};

// Splits on spaces and tabs only, and a run of them counts as one gap: " a\tb " gives two words
// and an all-blank line gives none.
std::vector<String> Words(StringView line) {
    std::vector<String> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != u' ' && line[i] != u'\t') ++i;
        if (i > start) out.emplace_back(line.substr(start, i - start));
    }
    return out;
}

// Succeeds only when the whole string is a decimal int. "12a", "" and values beyond int's range
// fail, and so does a leading '+', which from_chars does not take.
bool ToInt(const String& s, int& v) {
    std::string a = ToUtf8(s);
    auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), v);
    return ec == std::errc() && p == a.data() + a.size();
}

} // namespace

// Every part before a '+' is a modifier and the last part is the key. "Shift+Tab" sets Shift and
// finds Tab in KeyNames, and "Alt+f5" sets Alt and gives VK_F1 + 4.
TKeySpec ParseKeySpec(StringView keys) {
    TKeySpec k;
    String rest(keys);
    for (;;) {
        size_t plus = rest.find(u'+');
        // A '+' at the very end stops the split. "Ctrl++" therefore leaves "+" as the key name,
        // which is then rejected.
        if (plus == String::npos || plus + 1 >= rest.size()) break;
        String mod = rest.substr(0, plus);
        if (SameText(mod, u"Shift"))
            k.Shift = true;
        else if (SameText(mod, u"Ctrl") || SameText(mod, u"Control"))
            k.Ctrl = true;
        else if (SameText(mod, u"Alt"))
            k.Alt = true;
        else
            throw EScriptError(u"unknown modifier \"" + mod + u"\"");
        rest = rest.substr(plus + 1);
    }
    // A single letter or digit stands for itself, with lower case raised, so "a" gives 'A'.
    if (rest.size() == 1) {
        char16_t c = AsciiUpper(rest[0]);
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) {
            k.Key = Word(c);
            return k;
        }
    }
    for (const TKeyName& n : KeyNames)
        if (SameText(rest, n.Name)) {
            k.Key = n.Key;
            return k;
        }
    // Only F1 to F12 are taken. "F0", "F13" and "Fx" fall through to the error.
    if (rest.size() >= 2 && (rest[0] == u'F' || rest[0] == u'f')) {
        int f = 0;
        if (ToInt(rest.substr(1), f) && f >= 1 && f <= 12) {
            k.Key = Word(VK_F1 + f - 1);
            return k;
        }
    }
    throw EScriptError(u"unknown key \"" + rest + u"\"");
}

void TScriptRunner::LoadFromFile(const String& fileName) {
    String text = Utf8ToString(ReadFileBytes(fileName));
    Load(text, fileName);
}

// Lines are split at '\n' and a trailing '\r' is dropped, so CRLF files parse too. lineNo counts
// every line, blank and comment lines included, so errors give the file's own line numbers.
void TScriptRunner::Load(StringView text, const String& name) {
    FCommands.clear();
    FNext = 0;
    FFailed = false;
    FName = name;
    int lineNo = 0;
    size_t pos = 0;
    // The test is <= so that a last line without '\n', or an empty text, is still looked at once.
    // The break on end == text.size() stops after that line.
    while (pos <= text.size()) {
        size_t end = text.find(u'\n', pos);
        if (end == StringView::npos) end = text.size();
        StringView line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        auto fail = [&](const String& msg) {
            throw EScriptError(FName + u":" + Utf8ToString(std::to_string(lineNo)) + u": " + msg);
        };
        std::vector<String> w = Words(line);
        // Only the first word's first character marks a comment. "  # note" is skipped, but "move
        // 1 2 # x" fails on its word count.
        if (w.empty() || w[0][0] == u'#') {
            if (end == text.size()) break;
            continue;
        }
        TCommand c;
        c.Line = lineNo;
        // Command words are compared in lower case, so "Click" works too.
        c.Name = LowerCase(w[0]);
        // Requires between 1 + count and 1 + count + extraAllowed words and parses only the first
        // count of them. The extra words are left to the caller, as with click's option and
        // waitfile's file.
        auto numbers = [&](size_t count, size_t extraAllowed) {
            if (w.size() < 1 + count || w.size() > 1 + count + extraAllowed)
                fail(u"\"" + c.Name + u"\" expects " + Utf8ToString(std::to_string(count)) + u" numbers");
            for (size_t i = 1; i <= count; ++i) {
                int v = 0;
                if (!ToInt(w[i], v)) fail(u"\"" + w[i] + u"\" is not a number");
                c.Numbers.push_back(v);
            }
        };
        if (c.Name == u"move" || c.Name == u"down" || c.Name == u"up") {
            numbers(2, 0);
        } else if (c.Name == u"click") {
            numbers(2, 1);
            if (w.size() == 4) {
                c.Text = LowerCase(w[3]);
                if (c.Text != u"right" && c.Text != u"double") fail(u"click option must be right or double");
            }
        } else if (c.Name == u"drag") {
            numbers(4, 0);
        } else if (c.Name == u"wheel" || c.Name == u"wait") {
            numbers(1, 0);
            if (c.Name == u"wait" && c.Numbers[0] < 0) fail(u"wait needs a time of 0 or more");
        } else if (c.Name == u"waitfile") {
            // The file is a single word, so a file name with spaces cannot be given.
            if (w.size() != 3) fail(u"\"waitfile\" expects a time and a file");
            numbers(1, 1);
            if (c.Numbers[0] < 0) fail(u"waitfile needs a time of 0 or more");
            c.Text = w[2];
        } else if (c.Name == u"key") {
            if (w.size() != 2) fail(u"\"key\" expects one key, e.g. key Alt+A");
            // The key is parsed here only so that a bad key is reported with its line at load
            // time. Run parses the kept text again.
            try {
                ParseKeySpec(w[1]);
            } catch (const EScriptError& e) {
                fail(e.Message());
            }
            c.Text = w[1];
        } else if (c.Name == u"type" || c.Name == u"ime" || c.Name == u"screenshot" || c.Name == u"dump") {
            // The rest of the line after the command word and one space, kept as written.
            size_t at = line.find(w[0]) + w[0].size();
            // The command word is the first non-blank text, so find lands on it. Exactly one
            // separator is skipped, so "type  hi" keeps " hi".
            if (at < line.size()) ++at;
            c.Text = String(line.substr(std::min(at, line.size())));
            // A bare "type", or one followed by a single space, is rejected.
            if (c.Text.empty()) fail(u"\"" + c.Name + u"\" needs an argument");
        } else if (c.Name == u"quit") {
            if (w.size() != 1) fail(u"\"quit\" takes no arguments");
        } else {
            fail(u"unknown command \"" + w[0] + u"\"");
        }
        FCommands.push_back(std::move(c));
        if (end == text.size()) break;
    }
}

// Turns main-form client coordinates into the screen points the input manager takes, and raises
// when there is no main form.
TPoint TScriptRunner::ToScreen(int x, int y) const {
    TCustomForm* main = Application().MainForm();
    if (!main) throw EScriptError(u"there is no main form");
    return main->ClientToScreen({x, y});
}

bool TScriptRunner::Step() {
    // Once a command has failed, the script stays stopped and later calls answer false.
    if (Finished() || FFailed) return false;
    const TCommand& c = FCommands[FNext++]; // advanced first: a command may open a modal loop
    try {
        Run(c);
    } catch (const std::exception& e) {
        FFailed = true;
        String msg = dynamic_cast<const Exception*>(&e) ? static_cast<const Exception&>(e).Message()
                                                        : Utf8ToString(e.what());
        String text = FName + u":" + Utf8ToString(std::to_string(c.Line)) + u": " + msg;
        if (Report)
            Report(text);
        else
            std::fprintf(stderr, "%s\n", ToUtf8(text).c_str());
        // The application is told to end. Step still answers true, because a command was consumed.
        Application().Terminate();
    }
    return true;
}

// Every branch relies on Load's checks: the numbers are there, the key text parses, and the text
// commands have text.
void TScriptRunner::Run(const TCommand& c) {
    auto& im = TInputManager::Get();
    const auto& n = c.Numbers;
    if (c.Name == u"move") {
        im.MouseMove(ToScreen(n[0], n[1]));
    } else if (c.Name == u"down" || c.Name == u"up") {
        im.MouseButton(TMouseButton::mbLeft, c.Name == u"down", ToScreen(n[0], n[1]));
    } else if (c.Name == u"click") {
        TPoint p = ToScreen(n[0], n[1]);
        TMouseButton b = c.Text == u"right" ? TMouseButton::mbRight : TMouseButton::mbLeft;
        im.MouseMove(p);
        // "double" sends two full press-release pairs at the same point after one move. "right"
        // sends one pair with the right button.
        int times = c.Text == u"double" ? 2 : 1;
        for (int i = 0; i < times; ++i) {
            im.MouseButton(b, true, p);
            im.MouseButton(b, false, p);
        }
    } else if (c.Name == u"drag") {
        TPoint a = ToScreen(n[0], n[1]), b = ToScreen(n[2], n[3]);
        im.MouseMove(a);
        im.MouseButton(TMouseButton::mbLeft, true, a);
        // The path is cut into four moves with integer division. From (0,0) to (10,6) the pointer
        // visits (2,1), (5,3), (7,4) and (10,6), so the last move lands on the target.
        constexpr int steps = 4;
        for (int i = 1; i <= steps; ++i)
            im.MouseMove({a.X + (b.X - a.X) * i / steps, a.Y + (b.Y - a.Y) * i / steps});
        im.MouseButton(TMouseButton::mbLeft, false, b);
    } else if (c.Name == u"wheel") {
        // N notches of WHEEL_DELTA each, at the pointer's current place, because wheel takes no
        // coordinates.
        im.MouseWheel(n[0] * WHEEL_DELTA, im.CursorPos());
    } else if (c.Name == u"key") {
        TKeySpec k = ParseKeySpec(c.Text);
        // Modifiers go down in the order Ctrl, Alt, Shift and come up in the reverse order around
        // the key.
        if (k.Ctrl) im.KeyDown(VK_CONTROL);
        if (k.Alt) im.KeyDown(VK_MENU);
        if (k.Shift) im.KeyDown(VK_SHIFT);
        PressKey(k.Key);
        if (k.Shift) im.KeyUp(VK_SHIFT);
        if (k.Alt) im.KeyUp(VK_MENU);
        if (k.Ctrl) im.KeyUp(VK_CONTROL);
    } else if (c.Name == u"type") {
        im.Text(c.Text);
    } else if (c.Name == u"ime") {
        im.ImeCompose(c.Text); // as an input method finishes a composition
    } else if (c.Name == u"wait") {
        Application().AdvanceTime(n[0]);
    } else if (c.Name == u"screenshot") {
        TCustomForm* main = Application().MainForm();
        if (!main) throw EScriptError(u"there is no main form");
        HBITMAP bmp = CaptureFormClient(main);
        // The guard deletes the bitmap even when SaveImage raises.
        TScopeGuard release([bmp] { DeleteObject(bmp); });
        SaveImage(bmp, c.Text);
    } else if (c.Name == u"dump") {
        TCustomForm* main = Application().MainForm();
        if (!main) throw EScriptError(u"there is no main form");
        WriteFileBytes(c.Text, DumpFormJson(*main));
    } else if (c.Name == u"waitfile") {
        std::error_code ec;
        // The error_code overload reports a failed check instead of throwing, and a failed check
        // counts as "not there yet".
        if (std::filesystem::exists(std::filesystem::u8path(ToUtf8(c.Text)), ec)) {
            FWaitSince = -1;
            return;
        }
        Int64 now = Clock().Milliseconds();
        // The time limit runs from the first try. For example, "waitfile 100 f" first tried at
        // 5000 ms fails on the first try at or after 5100 ms.
        if (FWaitSince < 0) FWaitSince = now;
        if (now - FWaitSince >= n[0]) {
            // FWaitSince is reset on both outcomes, so the next waitfile starts its own timer.
            FWaitSince = -1;
            throw EScriptError(c.Text + u" did not appear within " + Utf8ToString(std::to_string(n[0])) +
                               u" ms");
        }
        --FNext; // again on the next idle pass; the loop keeps handling input meanwhile
        // Each retry moves the application's time on by 20 ms, the call that "wait 20" makes.
        Application().AdvanceTime(20);
    } else if (c.Name == u"quit") {
        Application().Terminate();
    }
}

} // namespace zrk
