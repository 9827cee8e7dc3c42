#pragma once
// The late-bound method call: a method named at run time called on the
// object a holder names, with the argument count on top of the stack and
// the arguments and the result slot below it.
#include <cstdint>

class CExecContext;
class CInstance;
struct SObjectHolder;

// Bit 1 of the call flags asks for the result. A referenced instance of a
// native class has the name called through its class's dispatch
// interface; other class objects and instances, held or referenced, run
// their class's method; managed objects go through the bridge's layer when
// it is installed; every other kind gives 2403. False with the error in
// the context (not raised); the holder stays the caller's.
bool bCallMethodByNameLate(CExecContext* pContext, SObjectHolder* pObject, const char16_t* pszName,
                           uint32_t nCallFlags) noexcept;
// The same for a call instruction of the running code, which raises what
// fails: a method of the machine's classes runs on the fastest road that
// takes it, as a procedure call does, and a failure on the light road is
// raised there (true comes back).
bool bCallMethodFromCode(CExecContext* pContext, SObjectHolder* pObject, const char16_t* pszName,
                         uint32_t nCallFlags) noexcept;
// The call of a method of the machine's classes (CExecContext::CallMethodByName)
// made by bCallMethodFromCode.
bool bCallClassMethodFromCode(CExecContext* pContext, SObjectHolder* pPending, const char16_t* pszName,
                              uint32_t nCallFlags) noexcept;
// The same call of a method of the machine's classes on a usable instance
// that a local of the running code holds, with no count of the call's own:
// the caller has run no code since it found the instance in the local, and
// the flat road's code reads no object and runs no other code, so the
// local keeps the instance alive while that road runs the method (the
// instance is not touched after it). Any other road gets the instance
// counted first, as the instance made current has it, and the count is
// given back after.
bool bCallLocalInstanceMethod(CExecContext* pContext, CInstance* pInstance, const char16_t* pszName,
                              uint32_t nCallFlags) noexcept;
