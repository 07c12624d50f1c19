// SPDX-License-Identifier: MIT
// SDL's entry points, looked up in the shared library when the SDL backend starts, so that a
// program running headlessly never loads SDL and the sound, D-Bus and X libraries it brings.
// Include instead of <SDL.h>: each SDL function used by the backend then calls through the
// table, which LoadSdlApi fills (it raises EOSError naming what is missing).  Add a function
// to ZRK_SDL_FUNCTIONS and to the redirections below before using it.
#pragma once

#include <SDL.h>

// clang-format off
#define ZRK_SDL_FUNCTIONS(X) \
    X(SDL_ConvertPixels) \
    X(SDL_CreateColorCursor) \
    X(SDL_CreateRGBSurfaceWithFormatFrom) \
    X(SDL_CreateSystemCursor) \
    X(SDL_CreateWindow) \
    X(SDL_DestroyWindow) \
    X(SDL_FreeCursor) \
    X(SDL_FreeSurface) \
    X(SDL_GetClipboardText) \
    X(SDL_GetDisplayBounds) \
    X(SDL_GetDisplayUsableBounds) \
    X(SDL_GetError) \
    X(SDL_GetKeyboardFocus) \
    X(SDL_GetModState) \
    X(SDL_GetWindowID) \
    X(SDL_GetWindowSurface) \
    X(SDL_HasClipboardText) \
    X(SDL_HideWindow) \
    X(SDL_Init) \
    X(SDL_LockSurface) \
    X(SDL_PollEvent) \
    X(SDL_PushEvent) \
    X(SDL_Quit) \
    X(SDL_RaiseWindow) \
    X(SDL_RegisterEvents) \
    X(SDL_SetClipboardText) \
    X(SDL_SetCursor) \
    X(SDL_SetHint) \
    X(SDL_SetTextInputRect) \
    X(SDL_SetWindowInputFocus) \
    X(SDL_SetWindowPosition) \
    X(SDL_SetWindowSize) \
    X(SDL_SetWindowTitle) \
    X(SDL_ShowWindow) \
    X(SDL_StartTextInput) \
    X(SDL_StopTextInput) \
    X(SDL_UnlockSurface) \
    X(SDL_UpdateWindowSurfaceRects) \
    X(SDL_WaitEvent) \
    X(SDL_WaitEventTimeout) \
    X(SDL_free)

// clang-format on

namespace zrk {

struct TSdlApi {
#define ZRK_SDL_POINTER(name) decltype(&::name) name##Fn = nullptr;
    ZRK_SDL_FUNCTIONS(ZRK_SDL_POINTER)
#undef ZRK_SDL_POINTER
};

extern TSdlApi GSdlApi;
// Loads SDL once; later calls return at once.
void LoadSdlApi();

} // namespace zrk

// clang-format off
#define SDL_ConvertPixels (::zrk::GSdlApi.SDL_ConvertPixelsFn)
#define SDL_CreateColorCursor (::zrk::GSdlApi.SDL_CreateColorCursorFn)
#define SDL_CreateRGBSurfaceWithFormatFrom (::zrk::GSdlApi.SDL_CreateRGBSurfaceWithFormatFromFn)
#define SDL_CreateSystemCursor (::zrk::GSdlApi.SDL_CreateSystemCursorFn)
#define SDL_CreateWindow (::zrk::GSdlApi.SDL_CreateWindowFn)
#define SDL_DestroyWindow (::zrk::GSdlApi.SDL_DestroyWindowFn)
#define SDL_FreeCursor (::zrk::GSdlApi.SDL_FreeCursorFn)
#define SDL_FreeSurface (::zrk::GSdlApi.SDL_FreeSurfaceFn)
#define SDL_GetClipboardText (::zrk::GSdlApi.SDL_GetClipboardTextFn)
#define SDL_GetDisplayBounds (::zrk::GSdlApi.SDL_GetDisplayBoundsFn)
#define SDL_GetDisplayUsableBounds (::zrk::GSdlApi.SDL_GetDisplayUsableBoundsFn)
#define SDL_GetError (::zrk::GSdlApi.SDL_GetErrorFn)
#define SDL_GetKeyboardFocus (::zrk::GSdlApi.SDL_GetKeyboardFocusFn)
#define SDL_GetModState (::zrk::GSdlApi.SDL_GetModStateFn)
#define SDL_GetWindowID (::zrk::GSdlApi.SDL_GetWindowIDFn)
#define SDL_GetWindowSurface (::zrk::GSdlApi.SDL_GetWindowSurfaceFn)
#define SDL_HasClipboardText (::zrk::GSdlApi.SDL_HasClipboardTextFn)
#define SDL_HideWindow (::zrk::GSdlApi.SDL_HideWindowFn)
#define SDL_Init (::zrk::GSdlApi.SDL_InitFn)
#define SDL_LockSurface (::zrk::GSdlApi.SDL_LockSurfaceFn)
#define SDL_PollEvent (::zrk::GSdlApi.SDL_PollEventFn)
#define SDL_PushEvent (::zrk::GSdlApi.SDL_PushEventFn)
#define SDL_Quit (::zrk::GSdlApi.SDL_QuitFn)
#define SDL_RaiseWindow (::zrk::GSdlApi.SDL_RaiseWindowFn)
#define SDL_RegisterEvents (::zrk::GSdlApi.SDL_RegisterEventsFn)
#define SDL_SetClipboardText (::zrk::GSdlApi.SDL_SetClipboardTextFn)
#define SDL_SetCursor (::zrk::GSdlApi.SDL_SetCursorFn)
#define SDL_SetHint (::zrk::GSdlApi.SDL_SetHintFn)
#define SDL_SetTextInputRect (::zrk::GSdlApi.SDL_SetTextInputRectFn)
#define SDL_SetWindowInputFocus (::zrk::GSdlApi.SDL_SetWindowInputFocusFn)
#define SDL_SetWindowPosition (::zrk::GSdlApi.SDL_SetWindowPositionFn)
#define SDL_SetWindowSize (::zrk::GSdlApi.SDL_SetWindowSizeFn)
#define SDL_SetWindowTitle (::zrk::GSdlApi.SDL_SetWindowTitleFn)
#define SDL_ShowWindow (::zrk::GSdlApi.SDL_ShowWindowFn)
#define SDL_StartTextInput (::zrk::GSdlApi.SDL_StartTextInputFn)
#define SDL_StopTextInput (::zrk::GSdlApi.SDL_StopTextInputFn)
#define SDL_UnlockSurface (::zrk::GSdlApi.SDL_UnlockSurfaceFn)
#define SDL_UpdateWindowSurfaceRects (::zrk::GSdlApi.SDL_UpdateWindowSurfaceRectsFn)
#define SDL_WaitEvent (::zrk::GSdlApi.SDL_WaitEventFn)
#define SDL_WaitEventTimeout (::zrk::GSdlApi.SDL_WaitEventTimeoutFn)
#define SDL_free (::zrk::GSdlApi.SDL_freeFn)
// clang-format on
