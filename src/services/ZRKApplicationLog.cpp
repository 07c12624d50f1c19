// SPDX-License-Identifier: MIT
// The application object's log file.  Entries are UTF-8 lines ending in "\n"; the file is
// private to the user (0600) and never followed through a symbolic link.  Writing never
// raises and never processes messages, so a handler cannot start a nested write that
// truncates the file.
#include "services/ZRKApplication.h"

#include "platform/classes/Component.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/StringList.h"
#include "platform/core/Unicode.h"
#include "platform/system/Paths.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zrk {

namespace {

constexpr int MaxBackups = 10000; // ".l0" .. ".l9999"

// Empty text counts as blank too, because all_of holds on an empty range. Only the space character
// counts, so a tab makes the text non-blank.
bool IsBlank(StringView s) {
    return std::all_of(s.begin(), s.end(), [](char16_t c) { return c == u' '; });
}

// Both stamps follow the current locale's short formats, so headers and entries written under
// other regional settings read differently.
String ShortDate(TDateTime t) {
    return FormatDateTime(FormatSettings().ShortDateFormat, t);
}

String ShortTime(TDateTime t) {
    return FormatDateTime(FormatSettings().ShortTimeFormat, t);
}

// Loops until every byte is written, because write may accept only part of the buffer. A call
// interrupted by a signal is retried. An error or a zero-byte write returns false and leaves fd
// open for the caller to close.
bool WriteWhole(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= std::size_t(n);
    }
    return true;
}

} // namespace

// ppFixed and any other value give an empty directory, so the caller's file name stands on its
// own.
String TZRKApplication::LogDirectory(TZRKPathPrefix prefix) const {
    switch (prefix) {
    case TZRKPathPrefix::ppProgram:
        return ExeDirectory();
    case TZRKPathPrefix::ppWindows:
    case TZRKPathPrefix::ppSystem:
        return UserConfigDir();
    default:
        return String();
    }
}

// A blank value falls back to the executable path with ".LOG", and a name without an extension
// gets ".LOG" appended. For ppFixed the whole normalized path is kept. Otherwise only the file
// name is joined to the prefix's directory, so "/x/app" becomes LogDirectory(prefix) + "app.LOG".
void TZRKApplication::SetLogName(const String& value) {
    String v = value;
    if (IsBlank(v))
        v = ChangeFileExt(ParamStr0(), u".LOG");
    else if (ExtractFileExt(v).empty())
        v += u".LOG";
    if (FLogPrefix == TZRKPathPrefix::ppFixed)
        FLogName = NormalizePath(v);
    else
        FLogName = LogDirectory(FLogPrefix) + ExtractFileName(v);
}

void TZRKApplication::SetLogPrefix(TZRKPathPrefix v) {
    FLogPrefix = v;
    // Passing the stored name back through SetLogName moves its file name under the new prefix's
    // directory; the old directory part is dropped by ExtractFileName.
    SetLogName(FLogName);
}

// Built anew for each use, so the start stamp is the current time. OnHeaderWrite may add its own
// lines between the fixed fields and the 80-star rule.
String TZRKApplication::LogHeaderText() {
    TDateTime now = Now();
    String stars(80, u'*');
    String text = u"\n";
    text += u"LogFile started: " + ShortDate(now) + u" " + ShortTime(now) + u"\n";
    text += u"Application    : " + FTitle + u"\n";
    text += u"Path/ExeName   : " + ParamStr0() + u"\n";
    if (!IsBlank(FVersion)) text += u"Version        : " + FVersion + u"\n";
    if (OnHeaderWrite) {
        TStringList lines;
        OnHeaderWrite(this, &lines);
        for (int i = 0; i < lines.Count(); ++i) text += lines[i] + u"\n";
    }
    text += stars + u"\n\nEntries:\n";
    return text;
}

void TZRKApplication::LogWrite(const String& value) {
    try {
        using O = TZRKApplicationOption;
        bool fresh = false;
        // Rotation is checked only when the limit is above 100. OnMaxLogSize can cancel, and then
        // this entry is not written at all.
        if (FLogMaxSize > 100 && FileSize(FLogName) > FLogMaxSize) {
            bool cancel = false;
            OnMaxLogSize(this, FLogName, cancel);
            if (cancel) return;
            if (FLogAction == TZRKLogAction::laClearLog) {
                fresh = true;
            } else if (FLogAction == TZRKLogAction::laBackupLog) {
                // Only a log that was moved aside is started afresh; without a backup the
                // old entries stay and the file grows.
                for (int i = 0; i < MaxBackups; ++i) {
                    // Takes the first free backup name. With ".l0" and ".l1" present the log
                    // becomes ".l2". If the rename fails, fresh stays false and the entry is
                    // appended.
                    String backup = ChangeFileExt(FLogName, u".l" + U(std::to_string(i)));
                    if (FileExists(backup)) continue;
                    fresh = RenameFile(FLogName, backup);
                    break;
                }
            }
        }

        // Truncates after a rotation, when the file is missing, or with aoLogAlwaysClear only on
        // the first write of the run. FUpdate is set after each completed write, so later writes
        // append.
        bool create = fresh || !FileExists(FLogName) || (FOptions.Contains(O::aoLogAlwaysClear) && !FUpdate);
        // O_NOFOLLOW makes open fail on a symbolic link, and the entry is then dropped by the
        // early return.
        int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (create ? O_TRUNC : O_APPEND);
        int fd = ::open(ToUtf8(FLogName).c_str(), flags, 0600);
        if (fd < 0) return;
        ::fchmod(fd, 0600); // an older file may have been readable by others

        String text;
        // The automatic header goes only at the top of a rotated file, or on the first write of
        // the run when aoLogHeader is set.
        if (fresh || (!FUpdate && FOptions.Contains(O::aoLogHeader))) text += LogHeaderText();
        // "#CR", "#Header" and "#Line" are commands that write a blank line, a header or a star
        // rule instead of the text. They leave the counter unchanged.
        if (value == u"#CR") {
            text += u"\n";
        } else if (value == u"#Header") {
            text += LogHeaderText();
        } else if (value == u"#Line") {
            text += String(80, u'*') + u"\n";
        } else {
            // Wraps to 1 instead of overflowing.
            FCounter = FCounter == INT32_MAX ? 1 : FCounter + 1;
            TDateTime now = Now();
            // FMask sets the field order. '#', 'd' and 't' appear only when their option is on,
            // 'l' inserts the value, and any other character is skipped. For example, mask "#tl"
            // with counter 42 gives "00042:  [time]text".
            for (char16_t c : FMask) {
                if (c == u'#' && FOptions.Contains(O::aoLogNr))
                    text += Format(u"%.5d", {FCounter}) + u": ";
                else if (c == u'd' && FOptions.Contains(O::aoLogDate))
                    text += u" [" + ShortDate(now) + u"]";
                else if (c == u't' && FOptions.Contains(O::aoLogTime))
                    text += u" [" + ShortTime(now) + u"]";
                else if (c == u'l')
                    text += value;
            }
            text += u"\n";
        }
        // A failed or short write is not reported, and the descriptor is closed either way.
        WriteWhole(fd, ToUtf8(text));
        ::close(fd);
        FUpdate = true;
    } catch (...) {
        // A failing header handler or conversion ends the write like an I/O error.
    }
}

void TZRKApplication::LogExceptionObject(TObject* sender, const Exception& e) {
    // The printed address is that of the exception object itself.
    String text = Format(u"%s, Address: %p", {e.Message(), static_cast<const void*>(&e)});
    // A named component is shown with its class and Name, any other sender by class only, and a
    // null sender leaves just the message.
    if (auto* component = dynamic_cast<TComponent*>(sender); component && !component->Name().empty())
        text = component->ClassName() + u" (Name: " + component->Name() + u"): " + text;
    else if (sender)
        text = sender->ClassName() + u": " + text;
    LogWrite(text);
}

void TZRKApplication::LogException(TObject* sender) {
    std::exception_ptr current = std::current_exception();
    // Outside a catch handler nothing is current, so nothing is logged.
    if (!current) return;
    try {
        // Rethrowing sorts the exception by type. Platform exceptions are logged as they are,
        // standard ones are wrapped with their what() text, and anything else is dropped silently.
        std::rethrow_exception(current);
    } catch (const Exception& e) {
        LogExceptionObject(sender, e);
    } catch (const std::exception& e) {
        LogExceptionObject(sender, Exception(U(e.what())));
    } catch (...) {
    }
}

} // namespace zrk
