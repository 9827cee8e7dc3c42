#pragma once
// Managed method calls from a call site of the compiled code that keeps a
// 32-bit word for the managed side right after the instruction's operands:
// the word is read into the method before the call and the word the bridge
// leaves in the method is written back into the code at the same place, so
// the next call through that site sees it. The code position stays on the
// word; the caller moves past it.
#include <cstdint>

#include "vm/variables/model/CallTarget.h"

class CExecContext;
struct SManagedClass;
struct SManagedMethod;
struct SObjectHolder;

// Whether a current object is a managed object: kind 41 with a handle of
// the managed bridge, not of an automation object.
bool bHoldsManagedObject(const SObjectHolder& object) noexcept;

// Calls the method on the context's current object (a managed object,
// taken over from the current-object state, which is left empty) or, for
// the static form, on the class, with the method's arguments on top of the
// stack. Then pops nArguments - nFirstArgument + 1 slots (none when that is
// negative). False with the error in the context's error object.
bool CallManagedMethodCached(CExecContext* pContext, SManagedMethod* pMethod, int32_t nFirstArgument) noexcept;
bool CallManagedStaticMethodCached(CExecContext* pContext, const SManagedClass& cls, SManagedMethod* pMethod,
                                   int32_t nFirstArgument) noexcept;

// Error of an instance call whose current object is not a managed object.
constexpr uint32_t kErrNoManagedObject = kErrNoCallTarget;
