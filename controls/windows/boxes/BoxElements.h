#pragma once
// The language elements of the boxes and the waits: the message boxes
// (information, error, warning, yes/no, OK/cancel), the dialog box with
// its button captions, the box delay, the message pumps and waits, and the
// hourglass. Their rows go into the control library's function table.
#include <cstdint>

// The message boxes and the box delay take numbers of their own at the end
// of the table, after every element the language's functions are given.
inline constexpr uint32_t kElementInfo = 600;
inline constexpr uint32_t kElementError = 601;
inline constexpr uint32_t kElementYesNo = 602;
inline constexpr uint32_t kElementWarning = 603;
inline constexpr uint32_t kElementOkCancel = 604;
inline constexpr uint32_t kElementTakeBoxDelay = 605;
inline constexpr uint32_t kElementSetBoxDelay = 606;
inline constexpr uint32_t kElementPumpMessages = 29;
inline constexpr uint32_t kElementHourglass = 90;
inline constexpr uint32_t kElementDialog = 264;
inline constexpr uint32_t kElementWait = 289;
