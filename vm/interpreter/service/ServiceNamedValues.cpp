// The service operations on named values and named arguments: values
// stored under names in lists of the running code, and the argument record
// of a call that names its arguments.
#include <new>

#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/declarations/NamedValues.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// A name (0: none) and a key, each written as 8 bytes whose first 4
// count; false with the refusal raised when the name is no text of the
// running code.
struct SNameOperands {
  const char16_t* pszName = nullptr;
  uint32_t nKey = 0;
};
bool bReadNameOperands(CExecContext* p, SNameOperands* pOperands) noexcept {
  if (!bReadOptionalTextOperand(p, &pOperands->pszName)) return false;
  pOperands->nKey = ReadU32(p);
  SkipOperand(p, 4);
  return true;
}

// The running code's lists, made on first use; null when out of memory.
CNamedValueLists* pListsOf(CExecContext* p) noexcept {
  CRunningCode& code = *p->m_pCodeInstance;
  if (!code.m_pNamedValues) code.m_pNamedValues.reset(new (std::nothrow) CNamedValueLists);
  return code.m_pNamedValues.get();
}
std::shared_ptr<NamedValueList> pListOf(CExecContext* p, uint32_t nList) noexcept {
  CNamedValueLists* pLists = pListsOf(p);
  return pLists ? pLists->pList(nList) : nullptr;
}

bool bOutOfMemory(CExecContext* p) noexcept {
  SetVmError(&p->m_clError, kErrNoMemory, uint32_t(sizeof(SNamedValue)));
  return p->RaiseFatal() != 0;
}

// Moves the n top slots into a new record, which takes the place of the
// lowest of them.
CArgumentRecord* pRecordFromTop(CExecContext* p, uint32_t n) noexcept {
  CArgumentRecord* pRecord = CArgumentRecord::pNew();
  if (!pRecord) return nullptr;
  try {
    pRecord->positional.resize(n);
  } catch (...) {
    ReleaseNamedArguments(pRecord);
    return nullptr;
  }
  CStackEntry* pFirst = p->m_pStackTop - n;
  for (uint32_t i = 0; i < n; ++i) pRecord->positional[i].Move(pFirst[i]);
  p->m_pStackTop = pFirst;
  SetArgumentRecord(*p->m_pStackTop++, pRecord);
  return pRecord;
}

}  // namespace

void MakeArgumentRecord(CExecContext* p) noexcept {
  const uint8_t n = ReadU8(p);
  const uint8_t nNamed = ReadU8(p);
  CArgumentRecord* pRecord = pRecordFromTop(p, n);
  try {
    if (pRecord) pRecord->named.reserve(nNamed);
  } catch (...) {
  }
  if (!pRecord) bOutOfMemory(p);
}

void NameArgument(CExecContext* p) noexcept {
  const uint8_t nEntry = ReadU8(p);
  SNameOperands operands;
  if (!bReadNameOperands(p, &operands)) return;
  CArgumentRecord* pRecord = pArgumentRecordOf(Top(p, 1));
  if (!pRecord) {
    SetVmError(&p->m_clError, kErrInvalidInstruction);
    p->RaiseFatal();
    return;
  }
  try {
    if (pRecord->named.size() <= nEntry) pRecord->named.resize(size_t(nEntry) + 1);
  } catch (...) {
    bOutOfMemory(p);
    return;
  }
  SNamedValue& entry = pRecord->named[nEntry];
  entry.value.Clear(p);
  entry.nKey = operands.nKey;
  entry.pszName = operands.pszName;
  entry.value.Move(Top(p));
  --p->m_pStackTop;
}

void ArgumentRecordFromList(CExecContext* p) noexcept {
  const uint32_t nList = ReadU32(p);
  CRunningCode& code = *p->m_pCodeInstance;
  if (!code.m_pNamedValues) return;
  const std::shared_ptr<NamedValueList> pList = code.m_pNamedValues->pTake(nList);
  if (!pList) return;
  int32_t nPositional = 0;
  if (!p->bGetInt32At(0, &nPositional) || nPositional < 0 || uint32_t(nPositional) >= p->nRunSlots()) {
    p->RaiseFatal();
    return;
  }
  --p->m_pStackTop;  // the count, a plain integer
  CArgumentRecord* pRecord = pRecordFromTop(p, uint32_t(nPositional));
  if (!pRecord) {
    bOutOfMemory(p);
    return;
  }
  pRecord->named.swap(pList->Entries());
  (p->m_pStackTop++)->SetInt32(1);
}

void StoreNamedValue(CExecContext* p) noexcept {
  const uint32_t nList = ReadU32(p);
  SNameOperands operands;
  if (!bReadNameOperands(p, &operands)) return;
  const std::shared_ptr<NamedValueList> pList = pListOf(p, nList);
  CStackEntry& top = Top(p);
  --p->m_pStackTop;
  if (!pList || !pList->Store(operands.nKey, operands.pszName, top, p)) {
    if (!pList) top.Clear(p);
    bOutOfMemory(p);
  }
}

void ReadNamedValue(CExecContext* p) noexcept {
  const uint32_t nList = ReadU32(p);
  SNameOperands operands;
  if (!bReadNameOperands(p, &operands)) return;
  const std::shared_ptr<NamedValueList> pList = pListOf(p, nList);
  if (!pList) {
    bOutOfMemory(p);
    return;
  }
  if (!pList->bRead(operands.nKey, operands.pszName, *p->m_pStackTop, &p->m_clError)) {
    p->RaiseFatal();
    return;
  }
  ++p->m_pStackTop;
  if (!p->bCheckStackEnd(&p->m_clError)) p->RaiseFatal();
}

void PushNamedValueRef(CExecContext* p) noexcept {
  const uint32_t nList = ReadU32(p);
  SNameOperands operands;
  if (!bReadNameOperands(p, &operands)) return;
  IVariable* pRef = pNewNamedValueRef(pListOf(p, nList), operands.nKey, operands.pszName);
  if (!pRef) {
    bOutOfMemory(p);
    return;
  }
  (p->m_pStackTop++)->SetRaw(kSlotValueObject, &pRef, sizeof pRef, 1);
  if (!p->bCheckStackEnd(&p->m_clError)) p->RaiseFatal();
}
