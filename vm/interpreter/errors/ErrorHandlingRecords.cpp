// Handling records of a running code, its local exception blocks, and the
// making of a record from the language's parameter functions.
#include "vm/interpreter/errors/ErrorHandlingRecords.h"

#include "common/heapstrings/HeapString.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/types/variablemodel/VariableErrors.h"

CHandlingRecord::~CHandlingRecord() { HStrFree(&m_pszMessage); }

SCodeHandling::~SCodeHandling() {
  FreeList(&pErrorRecords);
  FreeList(&pExceptionRecords);
}

void SCodeHandling::Push(CHandlingRecord** ppHead, CHandlingRecord* pRecord) noexcept {
  pRecord->m_pNext = *ppHead;
  *ppHead = pRecord;
}

void SCodeHandling::FreeList(CHandlingRecord** ppHead) noexcept {
  while (CHandlingRecord* pRecord = *ppHead) {
    *ppHead = pRecord->m_pNext;
    delete pRecord;
  }
}

void EnterExceptionBlock(CExecContext* pContext, CRunningCode* pCode, uint32_t nHandler, uint32_t nFlag) noexcept {
  SCodeHandling& handling = pCode->m_handling;
  try {
    handling.savedBlocks.push_back(handling.block);
  } catch (...) {
    // Without room to save the enclosing block, the new one replaces it.
  }
  handling.block = {nHandler, nFlag, pContext->nStackDepth(), pCode->m_pSwitchValue, pCode->m_savedLoops.size()};
}

void LeaveExceptionBlock(CRunningCode* pCode) noexcept {
  SCodeHandling& handling = pCode->m_handling;
  if (handling.savedBlocks.empty()) {
    handling.block.nHandler = 0;
    return;
  }
  // The enclosing block is in force again, its handler with it.
  handling.block = handling.savedBlocks.back();
  handling.savedBlocks.pop_back();
}

uint32_t nAskLocalBlocks(CRunningCode* pCode) noexcept {
  const SExceptionBlock& block = pCode->m_handling.block;
  if (!block.nHandler || block.nHandler >= pCode->m_pBlock->nSize) return kActionNone;
  pCode->SetPosition(block.nHandler);
  return block.nFlag ? kActionLocalBlock : kActionPassOn;
}

uint32_t nExitPosition(const CRunningCode& code) noexcept {
  const SCodeBlock& block = *code.m_pBlock;
  if (block.nExitOffset) return block.nExitOffset;
  return block.nSize ? block.nSize - 1 : 0;
}

uint32_t nErrorLabel(const CRunningCode& code) noexcept { return code.m_pBlock->nErrorLabel; }

uint32_t nExceptionLabel(const CRunningCode& code) noexcept {
  if (code.m_handling.nLocalLabel) return code.m_handling.nLocalLabel;
  return code.m_pBlock->nExceptionLabel;
}

uint32_t nErrorFunctionAction(uint32_t nConstant) noexcept {
  struct SMap {
    uint32_t nConstant;
    uint32_t nAction;
  };
  constexpr SMap kMap[] = {{519, kActionNone},        {600, kActionCaller},      {774, kActionGotoLabel},
                           {790, kActionLeave},       {791, kActionLeaveValue},  {794, kActionLeaveMessage},
                           {795, kActionLeaveValueMessage}, {1030, kActionCallProcedure}};
  for (const SMap& entry : kMap)
    if (entry.nConstant == nConstant) return entry.nAction | kActionShowWindowBit;
  return nConstant;
}

namespace {

// The value as a heap copy of its text; false when it has none.
bool bValueText(const CTypedValue* pValue, char16_t** ppText) noexcept {
  CTypedValue text(*pValue);
  if (text.nConvert(kTypeString, 0, nullptr) != 0) return false;
  const char16_t* psz = nullptr;
  if (text.nGetTextW(&psz) != 0) return false;
  HStrAssign(ppText, psz ? psz : u"");
  return true;
}

bool bNeedsInterface(uint32_t nCode) noexcept {
  return nCode >= kActionStopContext && nCode <= kActionShowError;
}

}  // namespace

bool CExecContext::bSetHandlingRecord(CHandlingRecord* pRecord, uint32_t nAction, const CTypedValue* pValue,
                                      const char16_t* pszMessage, CXError* pError) noexcept {
  pRecord->m_nAction = nAction;
  pRecord->m_pCreator = this;
  char16_t* pszText = nullptr;
  const uint32_t nCode = nActionCode(nAction);
  if (nCode == kActionLeaveValue || nCode == kActionLeaveValueMessage) {
    if (pValue) pRecord->m_Value = *pValue;
  } else if (nCode == kActionCallProcedure) {
    if (!pValue || !bValueText(pValue, &pszText)) {
      pRecord->m_nAction = kActionNone;
    } else {
      CCodeEntry* pFound = nullptr;
      const bool bFound = bFindProcedure(pszText, u"", &pFound);
      HStrFree(&pszText);
      if (!bFound) {
        if (pError && pError != &m_clError) pError->CopyFrom(m_clError);
        return false;
      }
      pRecord->m_pProcedure = pFound;
      pRecord->m_pScope = m_pResolveScope;
    }
  } else if (bNeedsInterface(nCode) && InterpreterHooks().nRunMode == kRunModeNoInterface) {
    if (pError) SetVmError(pError, kErrNeedsUserInterface);
    return false;
  } else if (pValue && bValueText(pValue, &pszText)) {
    pszMessage = pszText;
  }
  HStrAssign(&pRecord->m_pszMessage, pszMessage);
  HStrFree(&pszText);
  return true;
}

void CExecContext::HoldErrorHandlerInstance() noexcept {
  if (m_pCodeInstance) m_pCodeInstance->AddRef();
  if (m_pSavedInstance) m_pSavedInstance->Release();
  m_pSavedInstance = m_pCodeInstance;
  if (m_pErrorContext) m_pErrorContext = nullptr;
}

int32_t CExecContext::bReadHandlingRecord(CHandlingRecord* pRecord, bool bLongForm) noexcept {
  pRecord->m_pCreator = this;
  const uint32_t nAction = ReadU32(this);
  const uint32_t nCode = nActionCode(nAction);
  if (nCode == kActionLeaveValue || nCode == kActionLeaveValueMessage) {
    // The value is the top slot, popped in every case.
    if (nStackDepth() != 0 && m_pStackTop[-1].nKind() != 0) {
      if (bPopToTypedValue(&pRecord->m_Value, nullptr)) pRecord->m_nAction = nAction;
    } else if (nStackDepth() != 0) {
      Pop();
    }
  } else if (nCode == kActionCallProcedure) {
    const uint32_t nLow = ReadU32(this);
    const uint32_t nHigh = ReadU32(this);
    const uint32_t nCodeId = ReadU32(this);
    const uint32_t nScopeWord = ReadU32(this);
    if (bLongForm) ReadU32(this);
    // Handler procedures of named libraries are not found by identity here:
    // only the project's own scope answers. A scope word that names no text
    // of the code is refused (damaged code).
    const char16_t* pszScope = nScopeWord ? pCodeText(this, nScopeWord) : nullptr;
    if (nScopeWord && !pszScope) {
      SetVmError(&m_clError, kErrInvalidInstruction);
      return 0;
    }
    CCodeStore* pStore = pStoreOf(this);
    if ((!pszScope || !*pszScope) && pStore) {
      if (CCodeEntry* pFound = pStore->pFindEntry(nLow, nHigh, nCodeId)) {
        pRecord->m_pProcedure = pFound;
        pRecord->m_pScope = nullptr;
        pRecord->m_nAction = kActionCallProcedure;
      }
    }
  } else if (!bNeedsInterface(nCode) || InterpreterHooks().nRunMode != kRunModeNoInterface) {
    pRecord->m_nAction = nAction;
  }
  return 1;
}
