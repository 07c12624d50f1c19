// SPDX-License-Identifier: MIT
// Type information of the enumerations, sets and events that controls publish, shared by
// every class that publishes them so that forms name each type one way.  Cursors read and
// write as their cr* identifiers, and as numbers where they have none.
#pragma once

#include "platform/classes/TypeInfo.h"

namespace zrk {

const TTypeInfo& AlignType();           // TAlign
const TTypeInfo& AnchorsType();         // TAnchors, a set of TAnchorKind
const TTypeInfo& CursorType();          // TCursor, a 16-bit integer with identifiers
const TTypeInfo& BiDiModeType();        // TBiDiMode
const TTypeInfo& BorderStyleType();     // TBorderStyle
const TTypeInfo& FormBorderStyleType(); // TFormBorderStyle
const TTypeInfo& AlignmentType();       // TAlignment
const TTypeInfo& LeftRightType();       // TLeftRight, the first two alignments
const TTypeInfo& CheckBoxStateType();   // TCheckBoxState
const TTypeInfo& EditCharCaseType();    // TEditCharCase
const TTypeInfo& HitTestsType();        // THitTests, a set of THitTest
const TTypeInfo& LabelPositionType();   // TLabelPosition
const TTypeInfo& ScrollStyleType();     // TScrollStyle
const TTypeInfo& ImeModeType();         // TImeMode
const TTypeInfo& ImeNameType();         // TImeName, a string
const TTypeInfo& DragModeType();        // TDragMode
const TTypeInfo& DragKindType();        // TDragKind
const TTypeInfo& StyleElementsType();   // TStyleElements
const TTypeInfo& PositionType();        // TPosition
const TTypeInfo& BorderIconsType();     // TBorderIcons

// Event types, for publishing and for binding handlers by name.
const TTypeInfo& ContextPopupEventType();
const TTypeInfo& MouseActivateEventType();
const TTypeInfo& CanResizeEventType();
const TTypeInfo& ConstrainedResizeEventType();
const TTypeInfo& StartDragEventType();
const TTypeInfo& DragOverEventType();
const TTypeInfo& DragDropEventType();
const TTypeInfo& EndDragEventType();
const TTypeInfo& CloseEventType();
const TTypeInfo& CloseQueryEventType();

// cr* identifiers of the predefined cursors.
bool CursorToIdent(Int64 cursor, String& ident);
bool IdentToCursor(StringView ident, Int64& cursor);

} // namespace zrk
