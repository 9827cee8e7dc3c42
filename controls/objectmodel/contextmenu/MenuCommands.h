#pragma once
// Menu commands of field windows: WM_COMMAND reaches the option that runs
// it (the popup the window tracked, then the field's own automatic
// options, then the window's menus),
// commands above 0xFFFF are relayed to the window they name, and
// WM_MENUCHAR finds an option by its mnemonic or, failing that, by the
// shortcut the character stands for.
#include <cstdint>

class CField;
class CWindowObject;

// 0 when an option ran the command; else the default processing's answer.
int32_t nRunMenuOption(CField* field, uint32_t wParam, int32_t lParam) noexcept;
// A window's WM_COMMAND.
int32_t nRunMenuCommand(CField* field, uint32_t wParam, int32_t lParam) noexcept;
// The WM_MENUCHAR answer: (2 << 16) | position of the option to run, 0
// when the menu or the option is unknown.
int32_t nMenuChar(CField* field, uint32_t wParam, int32_t lParam) noexcept;

// The field windows' handlers of both messages.
int32_t OnMenuCommand(CWindowObject* object, uint32_t wParam, int32_t lParam);
int32_t OnMenuChar(CWindowObject* object, uint32_t wParam, int32_t lParam);
