#pragma once
// Event procedures registered by the language: a procedure of the code
// run when a window message reaches a field or a window, and removed by
// the id its registration answered.
#include <cstdint>

class CFunctionCall;

// Registers the procedure for the message on the field the designation
// names in the current window (an empty designation: the window itself):
// the registration's id, -1 when the code of the field's window has no
// such procedure, 0 with error 10041 when the designation names nothing.
int32_t nRegisterEvent(const CFunctionCall& call, const char16_t* procedure, const char16_t* designation,
                       uint32_t message) noexcept;
// Offers the id to every open window and to every field of each one:
// true when one of them removed its registration.
bool bRemoveEvent(int32_t id) noexcept;
