/*
 * Moves the class view of the context's current object through the class tree while the held
 * instance stays whole. A lookup starts at the present view, so successive selections only narrow
 * it until the object is set again. OpSelectClassView, its 64 form and OpParentToCurrent end in
 * EnterSubElement; the dynamic form does its own lookup, where a miss is no error. A load-time
 * function hands the four instructions to the interpreter.
 */
#include "vm/native/members/ClassViews.h"

#include "common/strings/CRefString.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/loop/OpcodeTables.h"
#include "vm/interpreter/service/ServiceClassOperations.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/MemberTable.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The class part the holder designates: its view, else its instance's
// whole class; null without an instance.
CMemberTable* pViewOf(const SObjectHolder& holder) noexcept {
  if (holder.pClassView) return static_cast<CMemberTable*>(holder.pClassView);
  CInstance* pInstance = pHeldInstance(holder);
  CClassDescription* pClass = pInstance ? pInstance->pDescription() : nullptr;
  return pClass ? &pClass->MemberTable() : nullptr;
}

// The name of the current object's class (its instance's, else the
// view's), whatever part of it the view shows.
const char16_t* pszObjectClassName(const SObjectHolder& holder, CMemberTable* pView) noexcept {
  CInstance* pInstance = pHeldInstance(holder);
  CClassDescription* pClass = pInstance ? pInstance->pDescription() : nullptr;
  if (!pClass && pView) pClass = pView->pDescription();
  return pClass ? pClass->Name().c_str() : u"";
}

// Selects the part named at nAddress (0: the first part below the view);
// an address that names no text of the code is refused (raised).
void Select(CExecContext* p, uint32_t nAddress, uint32_t nFlags) noexcept {
  const char16_t* pszName = nullptr;
  if (bCodeTextOrNone(p, nAddress, &pszName) && !EnterSubElement(p, pszName, nFlags)) p->RaiseError(&p->m_clError);
}

}  // namespace

bool EnterSubElement(CExecContext* pContext, const char16_t* pszName, uint32_t nFlags) noexcept {
  // Must come before pViewOf, since it replaces the current object and with it the view the search
  // starts from.
  if (nFlags & kViewFromOwnObject) OpSelfToCurrent(pContext);
  CMemberTable* pView = pViewOf(pContext->m_CurrentObject);
  if (!pszName) {
    if (pView && pView->nChildCount() > 0) pContext->m_CurrentObject.pClassView = pView->pChild(0);
    return true;
  }
  // With a class C deriving from A and B and the view already on A, a search for B fails: only A's
  // tree is searched. The error then names C, the instance's class, and the view stays on A.
  CMemberTable* pFound = pView ? pView->pFindNodeByName(pszName) : nullptr;
  if (!pFound) {
    SetVmError(&pContext->m_clError, kErrClassNotInTree, pszObjectClassName(pContext->m_CurrentObject, pView),
               pszName);
    return false;
  }
  pContext->m_CurrentObject.pClassView = pFound;
  return true;
}

KP_OPCODE_CALL void OpSelectClassView(CExecContext* pContext) noexcept {
  // Read in its own statement: C++ leaves the order of argument evaluation open, and the flags
  // byte precedes the address in the code.
  const uint8_t nFlags = ReadU8(pContext);
  Select(pContext, ReadU32(pContext), nFlags);
}

KP_OPCODE_CALL void OpSelectClassView64(CExecContext* pContext) noexcept {
  const uint8_t nFlags = ReadU8(pContext);
  const uint32_t nAddress = ReadU32(pContext);
  // Skipped before Select, so the code position is already past all operands if an error is
  // raised.
  SkipOperand(pContext, 4);
  Select(pContext, nAddress, nFlags);
}

KP_OPCODE_CALL void OpSelectClassViewDynamic(CExecContext* pContext) noexcept {
  OpSelfToCurrent(pContext);
  // With an empty stack the own object has still become current; only the view change and the pop
  // are left out.
  if (!pContext->nStackDepth()) return;
  CRefString name;
  // A result of 0 means the slot converted to text; empty text counts as no name and leaves the
  // view alone.
  const bool bText = Top(pContext).nToRefString(&name, 0) == 0 && name.pszGet() && *name.pszGet();
  CMemberTable* pView = pViewOf(pContext->m_CurrentObject);
  CMemberTable* pFound = bText && pView ? pView->pFindNodeByName(name.pszGet()) : nullptr;
  if (pFound) pContext->m_CurrentObject.pClassView = pFound;
  pContext->Pop();
}

KP_OPCODE_CALL void OpParentToCurrent(CExecContext* pContext) noexcept {
  // The result can be ignored: with a null name EnterSubElement cannot fail.
  EnterSubElement(pContext, nullptr, kViewFromOwnObject);
}

namespace {
__attribute__((constructor)) void InstallClassViews() {
  InstallClassViewSelection(OpSelectClassView, OpSelectClassView64, OpSelectClassViewDynamic, OpParentToCurrent);
}
}  // namespace
