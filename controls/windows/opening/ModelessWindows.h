#pragma once
// The windows that stay open after the call that opened them returned
// (sister and child windows): the library holds their reference until their
// system window is gone.
class CWindow;

// Takes the caller's reference of an open window.
void KeepModelessWindow(CWindow* window) noexcept;
// Gives back the references of the windows whose system window is gone.
void ReleaseClosedModelessWindows() noexcept;
// At the library's end: every kept window goes.
void ReleaseAllModelessWindows() noexcept;
