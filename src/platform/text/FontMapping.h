// SPDX-License-Identifier: MIT
// The one table that maps requested face names to installed families.  Only fonts from the
// project's Debian packages are named: fonts-wine (/usr/share/wine/fonts), fonts-liberation
// and fonts-dejavu-core.
//
//   requested name                      resolved family        kind     TrueType bit
//   MS Sans Serif, MS Shell Dlg, Helv   MS Sans Serif (wine)   raster   clear
//   Small Fonts                         Small Fonts (wine)     raster   clear
//   System                              System (wine)          raster   clear
//   Courier                             Courier (wine)         raster   clear
//   Fixedsys, Terminal                  Fixedsys (wine)        raster   clear
//   MS Serif                            Liberation Serif       outline  clear (raster name)
//   Tahoma, MS Shell Dlg 2              Tahoma (wine)          outline  set
//   Arial, Helvetica, Microsoft Sans Serif  Liberation Sans    outline  set
//   Segoe UI, Verdana                   DejaVu Sans            outline  set
//   Times New Roman, Times              Liberation Serif       outline  set
//   Courier New, Lucida Console, Consolas  Liberation Mono     outline  set
//   Marlett, Symbol, Wingdings, Webdings  the wine faces       outline  set
//   an installed family's own name      that family            outline  set
//   anything else (and "")             Liberation Sans        outline  set
//
// Segoe UI goes to DejaVu Sans because with per-component rounding of the scaled ascent and
// descent its -11 height measures 13 pixels, the classic UI font's cell.  When a resolved
// family is missing the next one of its fallback list is used, finally DejaVu Sans.
// Characters missing from a face are taken from the fallback families (same pixel size and
// baseline) instead of showing the missing-glyph box.
#pragma once

#include "platform/core/Types.h"

#include <vector>

namespace zrk {

struct TFaceMapping {
    const char* Family;   // fontconfig family name to look for
    const char* Fallback; // next family if Family is not installed (nullptr: none)
    bool Raster;          // Family is a bitmap (Windows FNT) face
    bool TrueType;        // report TMPF_TRUETYPE
    Byte Genre;           // FF_ROMAN, FF_SWISS, ...
    bool FixedPitch;
};

// The mapping for a requested face name (case-insensitive), or nullptr when the table does
// not name it.
const TFaceMapping* FindFaceMapping(StringView faceName);
// The entry for names the table does not know (after an installed family of that name).
const TFaceMapping& DefaultFaceMapping();

// Families, in order, that supply characters a resolved face lacks (DejaVu Sans, then
// Droid Sans Fallback when that is installed).
const std::vector<const char*>& FallbackFamilies();

} // namespace zrk
