#pragma once
// How the late-bound member instructions reach a member of a managed
// current object (holder kind 41): through the layer of the managed bridge,
// which installs its access at library start.
class CExecContext;

// pObject: the object the holder names. With bApplyAccessMode the byte
// after the operands says what is done with the member (and is consumed),
// else its value is pushed. False with the error in the context.
using ManagedMemberAccess = bool (*)(CExecContext* pContext, void* pObject, const char16_t* pszMember,
                                     bool bApplyAccessMode) noexcept;
void InstallManagedMemberAccess(ManagedMemberAccess pfnAccess) noexcept;
