// References to variables found outside the running code's own table: the
// globals of the context's default instance, of the code's owner and of a
// window, the objects named by keyword, indirections, and variables and
// elements found by name (a window's globals among them), and the library
// later names resolve in. Every failure here is promoted and raised.
#include <cstdlib>

#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "common/text/WideText.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/procedures/ResolveScopes.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint16_t kReferenceSlot = kSlotVariableRef;

// A reference slot that takes over the caller's reference (none: a slot
// that designates no variable).
void SetAdoptedReference(CStackEntry& slot, CVariable* pVariable) noexcept {
  slot.SetRaw(kReferenceSlot, &pVariable, sizeof pVariable, pVariable ? 1 : 0);
}

// Pushes a reference to variable i of a holder whose variables are all
// created; otherwise error 1084.
void PushHolderVariable(CExecContext* p, CGlobalsOwner& holder, uint16_t i) noexcept {
  CVariable* pVariable = holder.nState == 2 ? holder.frame.pAt(i) : nullptr;
  if (!pVariable) {
    SetVmError(&p->m_clError, kErrVariablesNotReady);
    p->RaiseFatal();
    return;
  }
  SetVariableSlot(p->m_pStackTop++, pVariable, kReferenceSlot);
}

// The owner of the running code's globals; null with the error in the
// context's error object.
CGlobalsOwner* pOwnerOfCode(CExecContext* p) noexcept {
  CCodeInstance* pInstance = p->m_pCodeInstance->m_pInstance;
  CGlobalsOwner* pOwner = pInstance ? pInstance->pOwner(true) : nullptr;
  if (pOwner) return pOwner;
  CXError* pHostError = pInstance ? pInstance->pHost()->pError() : nullptr;
  if (pHostError && pHostError != &p->m_clError && pHostError->bIsError()) p->m_clError.CopyFrom(*pHostError);
  if (!p->m_clError.bIsError()) SetVmError(&p->m_clError, kErrOwnerNotFound, u"");
  return nullptr;
}

// The zero-terminated UTF-16 name at an address operand, copied because it
// may lie at an odd address (no address: the empty name). An address that
// names no text of the running code is refused (raised): the instruction
// stops when the name is not read.
class CNameOperand {
 public:
  explicit CNameOperand(CExecContext* p) noexcept {
    const char16_t* pszText = nullptr;
    m_bRead = bCodeTextOrNone(p, ReadU32(p), &pszText);
    if (pszText) m_pszName = pszDupWideUnaligned(pszText);
  }
  ~CNameOperand() { std::free(m_pszName); }
  CNameOperand(const CNameOperand&) = delete;
  CNameOperand& operator=(const CNameOperand&) = delete;
  const char16_t* pszGet() const noexcept { return m_pszName ? m_pszName : u""; }
  bool bRead() const noexcept { return m_bRead; }

 private:
  char16_t* m_pszName = nullptr;
  bool m_bRead = false;
};

void PushElementRef(CExecContext* p, const char16_t* pszName, uint8_t nMode) noexcept {
  if (!p->bPushElementRef(pszName, nMode)) p->RaiseFatal();
}

void ApplyResolveScope(CExecContext* p, const char16_t* pszLibrary, const char16_t* pszElement) noexcept {
  if (!nSetResolveScope(p, pszLibrary, pszElement)) p->RaiseFatal();
}

// The window object on top gives way to its global of the name, held by a
// value object.
void PushWindowVariableByName(CExecContext* p, const char16_t* pszName) noexcept {
  CStackEntry& top = Top(p);
  CVariable* pVariable = p->pWindowGlobalOf(top.pPointer(), 0, pszName);
  ClearIfOwned(p, top);
  top.SetRaw(kSlotValueObject, &pVariable, sizeof pVariable, pVariable ? 1 : 0);
  if (!pVariable) p->RaiseFatal();
}

}  // namespace

void OpRefDefaultVar(CExecContext* p) noexcept {
  const uint16_t i = ReadU16(p);
  PushHolderVariable(p, *p->m_pDefaultInstance, i);
}

// The code instance has a single owner (its collection instance), so the
// selector in the index's second byte needs no choice here.
void OpRefOwnerVar(CExecContext* p) noexcept {
  const uint16_t i = ReadU16(p);
  CGlobalsOwner* pOwner = pOwnerOfCode(p);
  if (!pOwner) {
    p->RaiseFatal();
    return;
  }
  PushHolderVariable(p, *pOwner, i);
}

// The window object on top gives way to a reference to its global i.
void OpRefWindowVar(CExecContext* p) noexcept {
  const uint16_t i = ReadU16(p);
  CStackEntry& top = Top(p);
  CVariable* pVariable = p->pWindowGlobalOf(top.pPointer(), i, nullptr);
  ClearIfOwned(p, top);
  SetAdoptedReference(top, pVariable);
  if (!pVariable) p->RaiseFatal();
}

void OpRefSpecial(CExecContext* p) noexcept {
  const uint8_t nKind = ReadU8(p);
  CStackEntry& slot = *p->m_pStackTop;
  slot.SetEmpty();
  if (!p->pGetDesignatedInstance(nKind, &slot)) {
    ClearIfOwned(p, slot);
    SetAdoptedReference(slot, nullptr);
    if (!p->RaiseFatal()) return;
  }
  ++p->m_pStackTop;
}

// The resolver pops its own operands, so its answer is pushed afterwards.
void OpRefIndirect(CExecContext* p) noexcept {
  CStackEntry answer{};
  answer.SetEmpty();
  if (!p->bResolveIndirection(&answer)) {
    ClearIfOwned(p, answer);
    SetAdoptedReference(answer, nullptr);
    if (!p->RaiseFatal()) return;
  }
  (p->m_pStackTop++)->Move(answer);
}

void OpRefByName(CExecContext* p) noexcept {
  CStackEntry& top = Top(p);
  if (top.nCode() == kReferenceSlot || top.nCode() == kSlotValueObject) return;
  CRefString name;
  top.nToRefString(&name, 0);
  CStackEntry reference{};
  reference.SetEmpty();
  const int nAnswer = p->nVariableRefByName(name, &reference);
  if (nAnswer == 0) {
    p->Pop();
    (p->m_pStackTop++)->Move(reference);
    return;
  }
  ClearIfOwned(p, reference);
  if (nAnswer != 2) SetVmError(&p->m_clError, kErrNoVariableOfName, pszOrEmpty(name.pszGet()));
  p->RaiseFatal();
}

// A name that starts with "." is a member of the current object.
void OpRefByText(CExecContext* p) noexcept {
  const CNameOperand name(p);
  if (name.bRead()) PushElementRef(p, name.pszGet(), name.pszGet()[0] == u'.' ? 3 : 2);
}

void OpRefByTextMode(CExecContext* p) noexcept {
  const uint8_t nMode = ReadU8(p);
  const CNameOperand name(p);
  if (name.bRead()) PushElementRef(p, name.pszGet(), nMode);
}

void OpRefByTextWide(CExecContext* p) noexcept {
  const uint8_t nMode = ReadU8(p);
  const CNameOperand name(p);
  SkipOperand(p, 4);
  if (name.bRead()) PushElementRef(p, name.pszGet(), nMode);
}

void OpWindowVarByName(CExecContext* p) noexcept {
  const CNameOperand name(p);
  if (name.bRead()) PushWindowVariableByName(p, name.pszGet());
}

void OpWindowVarByName64(CExecContext* p) noexcept {
  const CNameOperand name(p);
  SkipOperand(p, 4);
  if (name.bRead()) PushWindowVariableByName(p, name.pszGet());
}

// A window's globals have plain names: the qualifier that comes first
// takes no part in the lookup.
void OpWindowVarByName2(CExecContext* p) noexcept {
  SkipOperand(p, 8);
  const CNameOperand name(p);
  SkipOperand(p, 4);
  if (name.bRead()) PushWindowVariableByName(p, name.pszGet());
}

void OpSetResolveScope(CExecContext* p) noexcept {
  const CNameOperand library(p);
  if (library.bRead()) ApplyResolveScope(p, library.pszGet(), nullptr);
}

void OpSetResolveScope64(CExecContext* p) noexcept {
  const CNameOperand library(p);
  SkipOperand(p, 4);
  if (library.bRead()) ApplyResolveScope(p, library.pszGet(), nullptr);
}

void OpRefScopedElement(CExecContext* p) noexcept {
  const CNameOperand library(p);
  if (!library.bRead()) return;
  const CNameOperand element(p);
  if (element.bRead()) ApplyResolveScope(p, library.pszGet(), element.pszGet());
}

void OpRefScopedElement64(CExecContext* p) noexcept {
  const CNameOperand library(p);
  SkipOperand(p, 4);
  if (!library.bRead()) return;
  const CNameOperand element(p);
  SkipOperand(p, 4);
  if (element.bRead()) ApplyResolveScope(p, library.pszGet(), element.pszGet());
}
