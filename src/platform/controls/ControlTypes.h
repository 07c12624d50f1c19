// SPDX-License-Identifier: MIT
// Enumerations, sets and event types shared by the control classes.
#pragma once

#include "platform/classes/Set.h"
#include "platform/controls/Messages.h"
#include "platform/core/Event.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/SystemMetrics.h"

namespace zrk {

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum class TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
inline constexpr TAnchors AnchorsDefault{TAnchorKind::akLeft, TAnchorKind::akTop};

enum class TControlStyleFlag {
    csAcceptsControls,
    csCaptureMouse,
    csDesignInteractive,
    csClickEvents,
    csFramed,
    csSetCaption,
    csOpaque,
    csDoubleClicks,
    csFixedWidth,
    csFixedHeight,
    csNoDesignVisible,
    csReplicatable,
    csNoStdEvents,
    csDisplayDragImage,
    csReflector,
    csActionClient,
    csMenuEvents,
    csNeedsBorderPaint,
    csParentBackground,
    csPannable,
    csAlignWithMargins,
    csGestures,
    csPaintBlackOpaqueOnGlass,
    csOverrideStylePaint
};
using TControlStyle = TSet<TControlStyleFlag>;

enum class TControlStateFlag {
    csLButtonDown,
    csClicked,
    csPalette,
    csReadingState,
    csAlignmentNeeded,
    csFocusing,
    csCreating,
    csPaintCopy,
    csCustomPaint,
    csDestroyingHandle,
    csDocking,
    csDesignerHide,
    csPanning,
    csRecreating,
    csAligning,
    csGlassPaint,
    csPrintClient
};
using TControlState = TSet<TControlStateFlag>;

enum class TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
enum class TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;
enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// A key with modifier bits, as in "Ctrl+S".
using TShortCut = Word;
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0;
inline TShortCut ShortCut(Word key, TShiftState shift) {
    if (key & 0xFF00) return scNone;
    TShortCut s = key;
    if (shift.Contains(TShiftStateFlag::ssShift)) s |= scShift;
    if (shift.Contains(TShiftStateFlag::ssCtrl)) s |= scCtrl;
    if (shift.Contains(TShiftStateFlag::ssAlt)) s |= scAlt;
    return s;
}
enum class TDockOrientation { doNoOrient, doHorizontal, doVertical };

using TCursor = int;
enum : TCursor {
    crDefault = 0,
    crNone = -1,
    crArrow = -2,
    crCross = -3,
    crIBeam = -4,
    crSizeNESW = -6,
    crSizeNS = -7,
    crSizeNWSE = -8,
    crSizeWE = -9,
    crUpArrow = -10,
    crHourGlass = -11,
    crDrag = -12,
    crNoDrop = -13,
    crHSplit = -14,
    crVSplit = -15,
    crMultiDrag = -16,
    crSQLWait = -17,
    crNo = -18,
    crAppStart = -19,
    crHelp = -20,
    crHandPoint = -21,
    crSizeAll = -22
};

// Modal results.
enum : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrHelp = 9,
    mrTryAgain = 10,
    mrContinue = 11,
    mrAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14
};
using TModalResult = int;

using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TEvent<TObject*, TShiftState, int, int>;
using TKeyEvent = TEvent<TObject*, Word&, TShiftState>;
using TKeyPressEvent = TEvent<TObject*, WideChar&>;
using TMouseWheelUpDownEvent = TEvent<TObject*, TShiftState, TPoint, bool&>;
using TCloseAction = int;
enum : TCloseAction { caNone = 0, caHide = 1, caFree = 2, caMinimize = 3 };
using TCloseEvent = TEvent<TObject*, TCloseAction&>;
using TCloseQueryEvent = TEvent<TObject*, bool&>;

// ---- published surface: the enumerations, sets and events forms store and bind ----
// (their type information is in ControlTypeInfo.h)
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
using TLeftRight = TAlignment; // taLeftJustify or taRightJustify only
enum class TBorderStyle { bsNone, bsSingle };
enum class TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
enum class THitTest {
    htAbove,
    htBelow,
    htNowhere,
    htOnItem,
    htOnButton,
    htOnIcon,
    htOnIndent,
    htOnLabel,
    htOnRight,
    htOnStateIcon,
    htToLeft,
    htToRight
};
using THitTests = TSet<THitTest>;
enum class TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };
enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
// How a control wants the input method: imDisable switches text input off while the control
// has the focus; the language-specific modes after imDontCare are stored only.
enum class TImeMode {
    imDisable,
    imClose,
    imOpen,
    imDontCare,
    imSAlpha,
    imAlpha,
    imHira,
    imSKata,
    imKata,
    imChinese,
    imSHanguel,
    imHanguel
};
enum class TDragMode { dmManual, dmAutomatic };
enum class TDragKind { dkDrag, dkDock };
enum class TDragState { dsDragEnter, dsDragLeave, dsDragMove };
enum class TStyleElement { seFont, seClient, seBorder };
using TStyleElements = TSet<TStyleElement>;
inline constexpr TStyleElements StyleElementsDefault{TStyleElement::seFont, TStyleElement::seClient,
                                                     TStyleElement::seBorder};
enum class TMouseActivate { maDefault, maActivate, maActivateAndEat, maNoActivate, maNoActivateAndEat };

// Drag and drop inside the program (DragDrop.h).  The source handed to OnDragOver and
// OnDragDrop is the dragged control, or the drag object OnStartDrag supplied.
class TDragObject;
using TContextPopupEvent = TEvent<TObject*, TPoint, bool&>; // client point; -1,-1 from keys
using TMouseActivateEvent = TEvent<TObject*, TMouseButton, TShiftState, int, int, int, TMouseActivate&>;
using TCanResizeEvent = TEvent<TObject*, int&, int&, bool&>;              // new width, height, resize
using TConstrainedResizeEvent = TEvent<TObject*, int&, int&, int&, int&>; // min w, min h, max w, max h
using TStartDragEvent = TEvent<TObject*, TDragObject*&>;
using TDragOverEvent = TEvent<TObject*, TObject*, int, int, TDragState, bool&>; // source, x, y, state, accept
using TDragDropEvent = TEvent<TObject*, TObject*, int, int>;                    // source, x, y
using TEndDragEvent = TEvent<TObject*, TObject*, int, int>;                     // target, x, y
// ---- end of the published surface ----

UINT GetDoubleClickTime() noexcept; // 500

} // namespace zrk
