#pragma once
// Methods called by name on a variable of a component's type: the method
// is the component's function of that name, called in one of its object
// forms with the object as its first argument.
#include <cstdint>

class CExecContext;
struct CStackEntry;

// Answers of nCallComponentTypeMethod.
enum : int {
  kTypeMethodNotMine = 0,  // the slot holds no object of a component's type
  kTypeMethodCalled = 1,
  kTypeMethodFailed = 2,   // the error is in the context's error object
};

// Calls method pszName on the object the slot holds (or whose variable it
// refers to) with the call's frame on the stack (the result slot, the
// arguments, their count on top). The object's slot goes in front of the
// arguments; the overload is chosen among the function's object forms by
// the arguments. Once called, the arguments (and the result slot unless a
// result is wanted) are popped. A name the object's component has no
// function of, or whose chosen overload is no object form, fails with
// 1027 (procedure not found).
int nCallComponentTypeMethod(CExecContext* pContext, CStackEntry& object, const char16_t* pszName, bool bWithResult,
                             uint32_t nCallFlags) noexcept;
