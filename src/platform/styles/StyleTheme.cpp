// SPDX-License-Identifier: MIT
#include "platform/styles/StyleTheme.h"

#include "platform/graphics/SystemMetrics.h"

#include <utility>

namespace zrk {

namespace {

constexpr TColorRef Hex(std::uint32_t rgb) noexcept {
    // Unpacks a 0xRRGGBB literal into RGB's separate arguments, so the tables can be written in
    // the usual red-green-blue order; for example 0xF3F3F3 becomes RGB(243,243,243).
    return RGB(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

using C = TStyleColor;
using M = TStyleMetric;

// Both tables name every entry once: a look with a gap would draw in black.
template <std::size_t N> using TColorTable = std::pair<C, std::uint32_t>[N];
// Both tables are taken by reference to a built-in array, so N is deduced from the braced list at
// the call site.
template <std::size_t N> using TMetricTable = std::pair<M, int>[N];

template <std::size_t NC, std::size_t NM>
TStyleTheme MakeTheme(const char16_t* name, const TColorTable<NC>& colors, const TMetricTable<NM>& metrics) {
    // These checks tie each table's length to Count, so adding an enumerator without adding an
    // entry to both looks fails to compile.
    static_assert(NC == std::size_t(C::Count), "every colour of the look is named");
    static_assert(NM == std::size_t(M::Count), "every metric of the look is named");
    // A fresh theme has value-initialised arrays, so every colour and metric is 0 until its entry
    // is set; entries are stored by key, so their order in the table does not matter.
    TStyleTheme t;
    t.Name = name;
    for (auto& [c, v] : colors) t.SetColor(c, Hex(v));
    for (auto& [m, v] : metrics) t.SetMetric(m, v);
    return t;
}

// The scroll arrow keeps the system's scroll-bar width, so controls sized by the system
// metrics fit the styled bars.
constexpr std::pair<M, int> kMetrics[] = {
    {M::CheckSize, 13},      {M::ScrollArrow, ScrollBarSize},
    {M::ThumbMin, 8},        {M::ComboButton, 17},
    {M::SpinWidth, 15},      {M::EditMargin, 2},
    {M::ButtonMargin, 3},    {M::TabPadding, 6},
    {M::TabAccent, 2},       {M::CloseSize, 14},
    {M::GripperSize, 13},    {M::EdgeSize, 2},
    {M::BorderWidth, 1},     {M::TabItemInset, 2},
    {M::PushButtonMin, 8},   {M::SpinArrowLength, 9},
    {M::SplitDropWidth, 13}, {M::TreeGlyphSize, 9},
    {M::TrackThickness, 4},
};

} // namespace

// Light neutral faces, grey one-pixel borders and one blue accent (#2B6FD6).
const TStyleTheme& DefaultStyleTheme() noexcept {
    // Built once on the first call and then returned by reference; this look and the dark one
    // share kMetrics and differ only in colours.
    static const TStyleTheme t = MakeTheme(
        u"Light", {{C::Surface, 0xF3F3F3},      {C::Face, 0xFDFDFD},          {C::FaceHot, 0xEAF2FC},
                   {C::FacePressed, 0xD3E3F8},  {C::FaceDisabled, 0xF3F3F3},  {C::Border, 0xB4B4B4},
                   {C::BorderHot, 0x5B93E3},    {C::BorderPressed, 0x2B6FD6}, {C::BorderDisabled, 0xD9D9D9},
                   {C::Accent, 0x2B6FD6},       {C::AccentHot, 0x4A86E0},     {C::AccentPressed, 0x1D55AA},
                   {C::AccentSoft, 0xCFE0F8},   {C::AccentText, 0xFFFFFF},    {C::Text, 0x1B1B1B},
                   {C::TextDisabled, 0x9E9E9E}, {C::Glyph, 0x505050},         {C::GlyphDisabled, 0xBDBDBD},
                   {C::Field, 0xFFFFFF},        {C::FieldDisabled, 0xF5F5F5}, {C::FieldReadOnly, 0xF7F7F7},
                   {C::Pane, 0xFFFFFF},         {C::TabFace, 0xE9E9E9},       {C::TabFaceHot, 0xDCE8F8},
                   {C::Track, 0xEDEDED},        {C::Thumb, 0xC2C2C2},         {C::ThumbHot, 0xA8A8A8},
                   {C::ThumbPressed, 0x8A8A8A}, {C::CloseHot, 0xE0434B},      {C::ClosePressed, 0xB8262E},
                   {C::InfoFace, 0xFFFFF0}},
        kMetrics);
    return t;
}

const TStyleTheme& DarkStyleTheme() noexcept {
    // Like the light look, this is a function-local static, so switching between the two with
    // SetTheme copies the table into the engine and never rebuilds it.
    static const TStyleTheme t = MakeTheme(
        u"Dark", {{C::Surface, 0x202020},      {C::Face, 0x2D2D2D},          {C::FaceHot, 0x363D48},
                  {C::FacePressed, 0x27405F},  {C::FaceDisabled, 0x262626},  {C::Border, 0x5A5A5A},
                  {C::BorderHot, 0x6AA0EE},    {C::BorderPressed, 0x4C8DF0}, {C::BorderDisabled, 0x3A3A3A},
                  {C::Accent, 0x4C8DF0},       {C::AccentHot, 0x6AA0EE},     {C::AccentPressed, 0x3570C8},
                  {C::AccentSoft, 0x25446E},   {C::AccentText, 0x101010},    {C::Text, 0xEDEDED},
                  {C::TextDisabled, 0x777777}, {C::Glyph, 0xCFCFCF},         {C::GlyphDisabled, 0x5E5E5E},
                  {C::Field, 0x1B1B1B},        {C::FieldDisabled, 0x252525}, {C::FieldReadOnly, 0x232323},
                  {C::Pane, 0x2A2A2A},         {C::TabFace, 0x232323},       {C::TabFaceHot, 0x30394A},
                  {C::Track, 0x262626},        {C::Thumb, 0x5C5C5C},         {C::ThumbHot, 0x737373},
                  {C::ThumbPressed, 0x8C8C8C}, {C::CloseHot, 0xC42B33},      {C::ClosePressed, 0x94202A},
                  {C::InfoFace, 0x2F2F2F}},
        kMetrics);
    return t;
}

} // namespace zrk
