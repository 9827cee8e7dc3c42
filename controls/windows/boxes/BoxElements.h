#pragma once
// The language elements of the boxes and the waits: the message boxes
// (information, error, warning, yes/no, OK/cancel), the dialog box with
// its button captions, the box delay, the message pumps and waits, and the
// hourglass. Their rows go into the control library's function table.
#include <cstdint>

inline constexpr uint32_t kElementInfo = 0;
inline constexpr uint32_t kElementError = 5;
inline constexpr uint32_t kElementYesNo = 6;
inline constexpr uint32_t kElementWarning = 7;
inline constexpr uint32_t kElementOkCancel = 8;
inline constexpr uint32_t kElementTakeBoxDelay = 9;
inline constexpr uint32_t kElementSetBoxDelay = 10;
inline constexpr uint32_t kElementPumpMessages = 29;
inline constexpr uint32_t kElementHourglass = 90;
inline constexpr uint32_t kElementDialog = 264;
inline constexpr uint32_t kElementWait = 289;
