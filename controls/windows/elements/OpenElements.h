#pragma once
// The language elements of the control library that open a window from its
// open text ("[alias =] name [, top [, left]]"): element 1 opens it
// modally, the application's first window included, and element 11 opens
// another window the same way for the machine; the call's result is the
// window's return value. Element 12 opens a sister of the current window
// (a window of the same parent) and element 569 a child of it: both stay
// open after the call. The window's description is asked of the machine by
// its name and the window gets a code context below the calling code's.
#include <cstdint>
#include <vector>

class CComponentBase;
class CTypedValue;

// The element numbers the machine calls.
inline constexpr uint32_t kElementOpenFirstWindow = 1;
inline constexpr uint32_t kElementOpenWindow = 11;

// The handler of both: the machine's call record, the library object (whose
// error object takes the call's error), the open text argument's pointer.
void OpenWindowModal(void* call, CComponentBase* library, void** arguments);
// No current window: 10034.
void OpenSisterWindow(void* call, CComponentBase* library, void** arguments);
void OpenChildWindow(void* call, CComponentBase* library, void** arguments);

class CBinaryStream;
class CField;
class CFunctionCall;
class CWindow;
class CXError;
// The description of the window of that name asked of the machine into
// `description`; when the machine gives none, 10019 (the name, the
// machine's message, then the machine's detail lines) in `error` and false.
bool bRequestWindowDescription(void* machine, const char16_t* name, CBinaryStream* description,
                               CXError* error) noexcept;
// A window a host program opens by its open text below the machine context
// it gives, with the parent window (null: none), without modal run: the
// window with one reference for the caller, or null with the failure in
// `error`.
CWindow* pOpenWindowForHost(void* machine, const char16_t* openText, CWindow* parent, CXError* error) noexcept;
// The modal opening of the language for the library's own windows: the
// window of the name, below the machine context and the current window,
// gets the values for its parameters. Whether it opened and ran (its
// return value in `returned`); else the failure in `error`.
bool bOpenWindowModally(void* machine, const char16_t* name, const std::vector<CTypedValue>& arguments,
                        CTypedValue* returned, CXError* error) noexcept;
// A popup window of the opener's window, opened for the opener field and
// run modally, beside the opener by the placement flags; the call's result
// is its return value.
void OpenPopupWindow(const CFunctionCall& call, const char16_t* text, CField& opener, uint32_t flags) noexcept;
// The popup a field opens in place of its drop-down: the window of the
// open text, opened for the field below the machine context, gets the
// field's value as its parameter. Whether it opened and ran (its return
// value in `returned`); else the failure in `error`.
bool bOpenPopupForField(void* machine, const char16_t* openText, CField& opener, const CTypedValue& value,
                        CTypedValue* returned, CXError* error) noexcept;
