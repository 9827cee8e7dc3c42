#pragma once
// Arguments of a component's language functions whose parameter is one of
// the component's object types: the function is given the object the
// argument's instance wraps, never the machine's slot.
#include <cstdint>

class CExecContext;
struct CStackEntry;

// Answers of nComponentObjectArgument.
enum : int {
  kObjectArgumentNotMine = 0,  // the parameter names no component's type
  kObjectArgumentGiven = 1,
  kObjectArgumentRefused = 2,  // the error set: 3303 (no object of the type), 1063
};

// For parameter word nWord of a function of component nComponent: when it
// names one of the component's types, *ppArgument points at a word holding
// the object the slot's instance (held, or held by the variable the slot
// refers to) wraps, kept until the context's call temporaries go; a slot
// with no instance of that type is refused.
int nComponentObjectArgument(CExecContext* pContext, uint32_t nComponent, uint32_t nWord, const CStackEntry& slot,
                             void** ppArgument) noexcept;
