#pragma once
// The library's window classes: "KV7Wnd" (the creation hook's), and
// "KelvaraObject" and "KVSCROLLBAR" (the common window procedure's). All
// take double clicks and 4 window extra bytes, with no icon, cursor or
// menu and the stock null brush.
#include <cstdint>

#include "platform/ui/Types.h"

inline constexpr char16_t kHookClassName[] = u"KV7Wnd";
inline constexpr char16_t kFieldClassName[] = u"KelvaraObject";
inline constexpr char16_t kScrollBarClassName[] = u"KVSCROLLBAR";

// Registers a class; when one of that name exists, true only when it has
// the same procedure. Bit 0x4000 of the style is cleared.
bool bRegisterWindowClass(const char16_t* name, platform::ui::WindowProc procedure, platform::ui::Hinstance module,
                          uint32_t style = 0) noexcept;
