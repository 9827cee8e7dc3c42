#pragma once
// How the late-bound member and method instructions reach a current object
// held by handle (holder kind 41: managed, or automation): through the
// native layer, which installs its access at library start.
class CExecContext;

// pObject: the object the holder names. With bApplyAccessMode the byte
// after the operands says what is done with the member (and is consumed),
// else its value is pushed. False with the error in the context.
using ManagedMemberAccess = bool (*)(CExecContext* pContext, void* pObject, const char16_t* pszMember,
                                     bool bApplyAccessMode) noexcept;
void InstallManagedMemberAccess(ManagedMemberAccess pfnAccess) noexcept;

// Calls the method of that name on the object with the argument count on
// top of the stack; the count slot and the arguments are popped. False with
// the error in the context.
using ManagedMethodCall = bool (*)(CExecContext* pContext, void* pObject, const char16_t* pszMethod,
                                   bool bWithResult) noexcept;
void InstallManagedMethodCall(ManagedMethodCall pfnCall) noexcept;
