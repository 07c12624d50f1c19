// SPDX-License-Identifier: MIT
#include "platform/text/TextLayout.h"

#include "platform/core/Unicode.h"
#include "platform/text/TextFont.h"
#include "platform/text/TextRaster.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/ushape.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>

namespace zrk {

namespace {

constexpr StringView Ellipsis = u"...";

bool HasStrongRtl(StringView s) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] < 0x0590) continue; // below Hebrew nothing is right-to-left
        UChar32 c = s[i];
        if (U16_IS_LEAD(s[i]) && i + 1 < s.size() && U16_IS_TRAIL(s[i + 1])) {
            c = U16_GET_SUPPLEMENTARY(s[i], s[i + 1]);
            ++i;
        }
        switch (u_charDirection(c)) {
        case U_RIGHT_TO_LEFT:
        case U_RIGHT_TO_LEFT_ARABIC:
        case U_RIGHT_TO_LEFT_EMBEDDING:
        case U_RIGHT_TO_LEFT_OVERRIDE:
        case U_RIGHT_TO_LEFT_ISOLATE:
            return true;
        default:
            break;
        }
    }
    return false;
}

// A run in display order when it holds right-to-left characters: Arabic letters take their
// joined forms in reading order first (keeping the length), then the bidirectional algorithm
// orders the run at the paragraph level of the reading order and mirrors brackets.  Other
// runs come back unchanged.  The advances are per character, so the run's width is the same.
String VisualOrder(StringView s, bool rtlReading) {
    if (s.empty() || s.size() > (1u << 20) || !HasStrongRtl(s)) return String(s);
    const auto n = static_cast<int32_t>(s.size());
    String joined(s.size(), u'\0');
    UErrorCode err = U_ZERO_ERROR;
    u_shapeArabic(s.data(), n, joined.data(), n,
                  U_SHAPE_LETTERS_SHAPE | U_SHAPE_LENGTH_FIXED_SPACES_NEAR | U_SHAPE_TEXT_DIRECTION_LOGICAL,
                  &err);
    if (U_FAILURE(err)) joined.assign(s);
    err = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, void (*)(UBiDi*)> bidi(ubidi_openSized(n, 0, &err), ubidi_close);
    if (U_FAILURE(err) || !bidi) return String(s);
    ubidi_setPara(bidi.get(), joined.data(), n, rtlReading ? UBIDI_RTL : UBIDI_LTR, nullptr, &err);
    String out(s.size(), u'\0');
    int32_t len = ubidi_writeReordered(bidi.get(), out.data(), n, UBIDI_DO_MIRRORING, &err);
    if (U_FAILURE(err)) return String(s);
    out.resize(static_cast<size_t>(len));
    return out;
}

// The text with its prefix marks resolved: Source[i] is the caller's unit behind Display[i].
struct TPrefixed {
    String Display;
    std::vector<int> Source;
    int Prefix = -1; // display index of the underlined character
};

TPrefixed ResolvePrefixes(StringView text, bool process) {
    TPrefixed r;
    r.Display.reserve(text.size());
    r.Source.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (process && text[i] == u'&') {
            if (i + 1 >= text.size()) break; // a lone trailing '&' marks nothing
            ++i;
            if (text[i] != u'&') r.Prefix = static_cast<int>(r.Display.size()); // the last mark wins
        }
        r.Display.push_back(text[i]);
        r.Source.push_back(static_cast<int>(i));
    }
    return r;
}

bool IsBreakSpace(char16_t c) {
    return c == u' ' || c == u'\t';
}

// Measures and splits lines; tab stops are relative to the line's start.
class TLineMeasure {
public:
    TLineMeasure(const TTextFont& font, int charExtra, int tabWidth)
        : FFont(font), FExtra(charExtra), FTab(tabWidth) {}

    int Width(StringView s) const {
        if (FTab <= 0 || s.find(u'\t') == StringView::npos) return FFont.TextExtent(s, FExtra).Cx;
        int x = 0;
        size_t start = 0;
        for (;;) {
            size_t tab = s.find(u'\t', start);
            x += FFont
                     .TextExtent(s.substr(start, tab == StringView::npos ? StringView::npos : tab - start),
                                 FExtra)
                     .Cx;
            if (tab == StringView::npos) return x;
            x = (x / FTab + 1) * FTab;
            start = tab + 1;
        }
    }

    // Pieces between tab stops with their offsets from the line start.
    void Runs(StringView s, int x0, std::vector<TTextLayoutRun>& out) const {
        if (FTab <= 0) {
            out.push_back({String(s), x0});
            return;
        }
        int x = 0;
        size_t start = 0;
        for (;;) {
            size_t tab = s.find(u'\t', start);
            StringView piece = s.substr(start, tab == StringView::npos ? StringView::npos : tab - start);
            if (!piece.empty()) out.push_back({String(piece), x0 + x});
            x += FFont.TextExtent(piece, FExtra).Cx;
            if (tab == StringView::npos) return;
            x = (x / FTab + 1) * FTab;
            start = tab + 1;
        }
    }

    // x offset and advance of the character starting at unit i of line s.
    void CharSpan(StringView s, size_t i, int& x, int& w) const {
        size_t len =
            (i + 1 < s.size() && s[i] >= 0xD800 && s[i] < 0xDC00 && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
                ? 2
                : 1;
        x = Width(s.substr(0, i));
        w = std::max(0, Width(s.substr(0, i + len)) - x - FExtra);
    }

private:
    const TTextFont& FFont;
    int FExtra;
    int FTab;
};

// A line of the display text: [Start, End) plus what replaced part of it.
struct TLine {
    int Start = 0;
    int End = 0;
    String Text;      // what is drawn
    int CutFrom = -1; // display index where the ellipsis starts (-1: none)
    int CutTo = -1;   // display index after the removed part
    int FullEnd = 0;  // End before an ellipsis shortened the line's tail
};

TLine MakeLine(int start, int end) {
    TLine l;
    l.Start = start;
    l.End = end;
    return l;
}

// Largest k <= limit with fits(k) true, fits being monotone (true up to some point).
template <class F> int LargestFitting(int limit, F fits) {
    int lo = 0, hi = limit;
    if (!fits(0)) return -1;
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

void ApplyEllipsis(const TLineMeasure& measure, const String& display, TLine& line, int width, bool path) {
    StringView s = StringView(display).substr(line.Start, line.End - line.Start);
    if (measure.Width(s) <= width) return;
    const int n = static_cast<int>(s.size());
    int head = n;
    if (path) {
        size_t slash = s.rfind(u'\\');
        if (slash != StringView::npos) head = static_cast<int>(slash);
    }
    StringView tail = s.substr(head);
    int k = LargestFitting(head, [&](int k) {
        String t(s.substr(0, k));
        t += Ellipsis;
        t += tail;
        return measure.Width(t) <= width;
    });
    if (k >= 0) {
        // Keep a surrogate pair together.
        if (k > 0 && k < n && s[k - 1] >= 0xD800 && s[k - 1] < 0xDC00) --k;
        line.Text = String(s.substr(0, k)) + String(Ellipsis) + String(tail);
        line.CutFrom = line.Start + k;
        line.CutTo = line.Start + head;
        return;
    }
    // Not even the ellipsis and the last path element fit: cut the tail's end instead.
    int t = LargestFitting(static_cast<int>(tail.size()), [&](int t) {
        return measure.Width(String(Ellipsis) + String(tail.substr(0, t))) <= width;
    });
    t = std::max(t, 0);
    line.Text = String(Ellipsis) + String(tail.substr(0, t));
    line.CutFrom = line.Start;
    line.CutTo = line.Start + head;
    if (t < static_cast<int>(tail.size())) line.End = line.Start + head + t;
}

} // namespace

TTextLayout LayoutText(const TTextFont& font, StringView text, const TTextRect& rect, Cardinal format,
                       const TDrawTextParams* params) {
    TDrawTextParams prm = params ? *params : TDrawTextParams{};
    TTextLayout out;
    // With DT_TABSTOP, bits 8..15 hold the tab length and are not flags.
    int tabLength = prm.TabLength;
    if (format & DT_TABSTOP) {
        tabLength = static_cast<int>((format >> 8) & 0xFF);
        format &= ~Cardinal(0xFF00);
    }
    if (tabLength <= 0) tabLength = 8;
    const TTextMetric& tm = font.Metrics();
    const bool single = format & DT_SINGLELINE;
    const bool prefixes = !(format & DT_NOPREFIX);
    const int tabWidth = (format & DT_EXPANDTABS) ? tabLength * tm.AveCharWidth : 0;
    const TLineMeasure measure(font, prm.CharExtra, tabWidth);
    const int left = rect.Left + prm.LeftMargin;
    const int width = rect.Right - rect.Left - prm.LeftMargin - prm.RightMargin;
    out.LineHeight = tm.Height + ((format & DT_EXTERNALLEADING) ? tm.ExternalLeading : 0);
    out.CharExtra = prm.CharExtra;
    out.ClipRect = rect;
    out.Clipped = !(format & DT_NOCLIP);
    out.PrefixOnly = format & DT_PREFIXONLY;
    out.LengthDrawn = static_cast<int>(text.size());

    const TPrefixed pre = ResolvePrefixes(text, prefixes);
    const String& disp = pre.Display;
    const int n = static_cast<int>(disp.size());

    // Paragraphs end at CR, LF or CRLF; a final line break opens no new line.
    std::vector<TLine> lines;
    auto addParagraph = [&](int start, int end) {
        if (!(format & DT_WORDBREAK) || single) {
            lines.push_back(MakeLine(start, end));
            return;
        }
        StringView para = StringView(disp).substr(start, end - start);
        std::vector<int> ext = font.TextExtents(para, prm.CharExtra);
        const bool hasTabs = tabWidth > 0 && para.find(u'\t') != StringView::npos;
        auto spanWidth = [&](int a, int b) { // [a, b) relative to para, trailing spaces dropped
            while (b > a && IsBreakSpace(para[b - 1])) --b;
            if (b <= a) return 0;
            if (hasTabs) return measure.Width(para.substr(a, b - a));
            return ext[b - 1] - (a > 0 ? ext[a - 1] : 0);
        };
        const int len = static_cast<int>(para.size());
        int pos = 0;
        if (len == 0) lines.push_back(MakeLine(start, end));
        while (pos < len) {
            int best = -1;
            int k = pos;
            while (k < len) {
                // Next break opportunity: the end of the following run of spaces.
                while (k < len && !IsBreakSpace(para[k])) ++k;
                while (k < len && IsBreakSpace(para[k])) ++k;
                if (spanWidth(pos, k) <= width || best < 0) {
                    if (spanWidth(pos, k) > width) { // a word too wide stays whole
                        best = k;
                        break;
                    }
                    best = k;
                } else {
                    break;
                }
            }
            int lineEnd = best;
            int visibleEnd = lineEnd;
            while (visibleEnd > pos && IsBreakSpace(para[visibleEnd - 1])) --visibleEnd;
            lines.push_back(MakeLine(start + pos, start + visibleEnd));
            pos = lineEnd;
        }
    };
    if (single) {
        addParagraph(0, n);
    } else {
        int start = 0;
        for (int i = 0; i < n; ++i) {
            if (disp[i] == u'\r' || disp[i] == u'\n') {
                addParagraph(start, i);
                if (disp[i] == u'\r' && i + 1 < n && disp[i + 1] == u'\n') ++i;
                start = i + 1;
            }
        }
        if (start < n) addParagraph(start, n);
    }
    if (n == 0) lines.clear();

    // Path and word ellipses shorten every line that is too wide; the end ellipsis only the
    // end of the text, the last line (earlier lines are just clipped).
    const bool everyLine = format & (DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS);
    const bool lastLine = everyLine || (format & DT_END_ELLIPSIS);
    int ellipsized = 0;
    for (TLine& line : lines) {
        line.Text = disp.substr(line.Start, line.End - line.Start);
        line.FullEnd = line.End;
        if (everyLine || (lastLine && &line == &lines.back())) {
            ApplyEllipsis(measure, disp, line, width, (format & DT_PATH_ELLIPSIS) != 0);
            if (line.CutFrom >= 0) ++ellipsized;
        }
    }
    if ((format & DT_MODIFYSTRING) && ellipsized == 1) {
        for (const TLine& line : lines) {
            if (line.CutFrom < 0) continue;
            const int size = static_cast<int>(text.size());
            auto src = [&](int d) { return d < n ? pre.Source[d] : size; };
            out.Modified = true;
            out.ModifiedText = String(text.substr(0, src(line.CutFrom))) + String(Ellipsis) +
                               String(text.substr(src(line.CutTo), src(line.End) - src(line.CutTo))) +
                               String(text.substr(src(line.FullEnd)));
        }
    }

    // Positions.
    const int textHeight = static_cast<int>(lines.size()) * out.LineHeight;
    int y = rect.Top;
    if (single && (format & DT_VCENTER))
        y = rect.Top + (rect.Bottom - rect.Top - out.LineHeight) / 2;
    else if (single && (format & DT_BOTTOM))
        y = rect.Bottom - out.LineHeight;
    int widest = 0;
    const bool calc = format & DT_CALCRECT;
    for (size_t i = 0; i < lines.size(); ++i) {
        const TLine& line = lines[i];
        const int w = measure.Width(line.Text);
        widest = std::max(widest, w);
        int x = left;
        if (format & DT_CENTER)
            x += (width - w) / 2;
        else if (format & DT_RIGHT)
            x += width - w;
        const int ly = y + static_cast<int>(i) * out.LineHeight;
        // The prefix underline sits under the marked character if it survived the cut.
        if (prefixes && !(format & DT_HIDEPREFIX) && pre.Prefix >= line.Start && pre.Prefix < line.End &&
            !(line.CutFrom >= 0 && pre.Prefix >= line.CutFrom && pre.Prefix < line.CutTo)) {
            int idx = pre.Prefix - line.Start;
            if (line.CutFrom >= 0 && pre.Prefix >= line.CutTo)
                idx = (line.CutFrom - line.Start) + static_cast<int>(Ellipsis.size()) +
                      (pre.Prefix - line.CutTo);
            char16_t c = line.Text[idx];
            if (c != u'\t' && c != u'\r' && c != u'\n') {
                int ux, uw;
                measure.CharSpan(line.Text, idx, ux, uw);
                out.HasUnderline = uw > 0;
                out.UnderlineLeft = x + ux;
                out.UnderlineRight = x + ux + uw;
                out.UnderlineTop = ly + tm.Ascent + font.Decoration().UnderlineOffset;
                out.UnderlineSize = font.Decoration().UnderlineSize;
            }
        }
        if (!calc) {
            TTextLayoutLine ll;
            ll.X = x;
            ll.Y = ly;
            ll.Width = w;
            measure.Runs(line.Text, x, ll.Runs);
            for (TTextLayoutRun& run : ll.Runs) run.Text = VisualOrder(run.Text, format & DT_RTLREADING);
            out.Lines.push_back(std::move(ll));
        }
    }
    out.Rect = rect;
    if (calc) {
        out.Rect.Right = rect.Left + widest + prm.LeftMargin + prm.RightMargin;
        out.Rect.Bottom = rect.Top + textHeight;
        out.HasUnderline = false;
    }
    out.Height = textHeight;
    if (single && (format & (DT_VCENTER | DT_BOTTOM)) && !lines.empty())
        out.Height = y + out.LineHeight - rect.Top;
    return out;
}

void DrawTextLayout(const TBgraTarget& target, const TTextFont& font, const TTextLayout& layout,
                    const TTextLayoutStyle& style) {
    TTextDrawParams p;
    p.Align = TA_LEFT | TA_TOP;
    p.Color = style.Color;
    p.CharExtra = layout.CharExtra;
    p.Clip = style.Clip;
    p.ClipCount = style.ClipCount;
    p.ClipRect = layout.Clipped ? &layout.ClipRect : nullptr;
    p.FillCell = style.FillCell;
    p.BackColor = style.BackColor;
    p.AlphaByte = style.AlphaByte;
    if (!layout.PrefixOnly)
        for (const TTextLayoutLine& line : layout.Lines)
            for (const TTextLayoutRun& run : line.Runs) {
                p.X = run.X;
                p.Y = line.Y;
                font.Draw(target, run.Text, p);
            }
    if (layout.HasUnderline) {
        std::vector<TTextRect> clip;
        textraster::BuildClip(target, style.Clip, style.ClipCount, p.ClipRect, clip);
        textraster::FillRect(target, clip,
                             {layout.UnderlineLeft, layout.UnderlineTop, layout.UnderlineRight,
                              layout.UnderlineTop + layout.UnderlineSize},
                             style.Color, style.AlphaByte);
    }
}

WideChar GetAccelChar(StringView caption) {
    WideChar result = 0;
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        ++i;
        if (caption[i] != u'&') result = caption[i]; // a later mark replaces an earlier one
    }
    return result;
}

bool IsAccel(WideChar key, StringView caption) {
    WideChar c = GetAccelChar(caption);
    return c != 0 && ToUpper(c) == ToUpper(key);
}

String StripPrefix(StringView caption) {
    return ResolvePrefixes(caption, true).Display;
}

} // namespace zrk
