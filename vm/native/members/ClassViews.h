#pragma once
// The class part of the current object the code works on: the view of the
// context's current object moved to one of the classes it derives from, and
// the instructions that ask for it.
#include <cstdint>

#include "vm/interpreter/context/ExecContext.h"

inline constexpr uint32_t kErrClassNotInTree = 2419;  // (class name, searched name)
// Flag bit: the running procedure's own object becomes the current object
// first.
inline constexpr uint32_t kViewFromOwnObject = 0x1;

// With kViewFromOwnObject the running procedure's own object becomes the
// current object first. A null name moves the view to the first base class
// (kept when there is none); a name moves it to the class of that name in
// the view's class tree (ignoring case and accents), 2419 with the view's
// class name and the name when the tree has none.
bool EnterSubElement(CExecContext* pContext, const char16_t* pszName, uint32_t nFlags) noexcept;

// The instructions: flags (8 bits), then the name's text address (32 bits;
// the long form skips 4 more bytes). A failure is raised.
KP_OPCODE_CALL void OpSelectClassView(CExecContext* pContext) noexcept;
KP_OPCODE_CALL void OpSelectClassView64(CExecContext* pContext) noexcept;
// The running procedure's own object becomes the current object; its view
// moves to the class named by the top slot's text when the view's class
// tree has one (no error otherwise); the slot is popped.
KP_OPCODE_CALL void OpSelectClassViewDynamic(CExecContext* pContext) noexcept;
// The running procedure's own object becomes the current object, seen as
// its first base class.
KP_OPCODE_CALL void OpParentToCurrent(CExecContext* pContext) noexcept;
