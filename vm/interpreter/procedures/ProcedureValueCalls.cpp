#include "vm/interpreter/procedures/ProcedureValueCalls.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <tuple>

#include "common/errors/CXError.h"
#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/procedures/ProcedureSearch.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/procedures/ProcedureList.h"

namespace {

// The record a procedure value holds: where its code is and which code it
// is. The entry itself is found again at each use, since the store may have
// taken it out (code compiled at run time is removed or replaced).
struct SValueProcedure {
  CCodeStore* pScope = nullptr;
  uint32_t nObjectLow = 0;
  uint32_t nObjectHigh = 0;
  uint32_t nCodeId = 0;
  std::u16string name;
};

// One record per code of a store, for the machine's life.
class CValueProcedures {
 public:
  SProcedureRef* pRecordOf(CCodeStore* pScope, const CCodeEntry& entry) noexcept {
    std::lock_guard lock(m_mutex);
    try {
      std::unique_ptr<SValueProcedure>& pRecord =
          m_records[{pScope, entry.nObjectLow, entry.nObjectHigh, entry.nCodeId}];
      if (!pRecord)
        pRecord.reset(new SValueProcedure{pScope, entry.nObjectLow, entry.nObjectHigh, entry.nCodeId, entry.name});
      return reinterpret_cast<SProcedureRef*>(pRecord.get());
    } catch (...) {
      return nullptr;
    }
  }

 private:
  using SKey = std::tuple<CCodeStore*, uint32_t, uint32_t, uint32_t>;
  std::mutex m_mutex;
  std::map<SKey, std::unique_ptr<SValueProcedure>> m_records;
};

// The code a record names as its store holds it now; null with error 1027
// in the context when the store no longer has it.
CCodeEntry* pEntryOf(SProcedureRef* pProcedure, CExecContext* pContext) noexcept {
  if (!pProcedure || !pContext) return nullptr;
  const auto& record = *reinterpret_cast<SValueProcedure*>(pProcedure);
  CCodeEntry* pEntry = record.pScope->pFindEntry(record.nObjectLow, record.nObjectHigh, record.nCodeId);
  if (!pEntry) SetVmError(&pContext->m_clError, kErrProcedureNotFound, record.name.c_str());
  return pEntry;
}

// Narrows a multiple value to its first procedure value, else to its first
// value.
void TakeProcedureValue(CStackEntry* pValue, CExecContext* pContext) noexcept {
  if (pValue->nKind() != kSlotMultipleValues) return;
  const auto* pElements = pValue->Get<CStackEntry*>();
  const uint32_t n = pValue->Get<uint32_t>(4);
  for (uint32_t i = 0; i < n; ++i)
    if (pElements[i].nKind() == kCodeProcedureValue) return TakeValueOfType(pValue, pElements[i].m_type, pContext);
  TakeFirstValue(pValue, pContext);
}

class CInterpreterProcedureCalls final : public IProcedureCalls {
 public:
  SProcedureRef* pResolveByName(const char16_t* pszName, CExecContext* pContext, CXError* pError) noexcept override {
    if (!pContext) return nullptr;
    SProcedureLookup lookup;
    try {
      lookup.name = pszName ? pszName : u"";
    } catch (...) {
      SetVmError(pError, kErrNoMemory);
      return nullptr;
    }
    if (!pContext->bFindProcedure(lookup, pError) || !lookup.pFound) return nullptr;
    CCodeStore* pScope = lookup.pScope ? lookup.pScope : pStoreOf(pContext);
    SProcedureRef* pRecord = pScope ? m_records.pRecordOf(pScope, *lookup.pFound) : nullptr;
    if (!pRecord) SetVmError(pError, kErrNoMemory);
    return pRecord;
  }

  // The arguments are copied into a frame of the calling context; the
  // result goes where the call says, else into a slot dropped afterwards.
  int nCall(SProcedureRef* pProcedure, const SProcedureCall& call) noexcept override {
    CCodeEntry* pEntry = pEntryOf(pProcedure, call.pContext);
    if (!pEntry) return kNameCallFailed;
    CStackEntry dropped{};
    CStackEntry* pResult = call.pResult ? call.pResult : &dropped;
    const SArgumentCopier copier{call.pArguments, call.nArguments};
    const int32_t nStatus = call.pContext->nCallProcedureFor(pEntry, copier, pResult, nullptr, nullptr, 0, nullptr);
    dropped.Clear(call.pContext);
    return nStatus == kNameCallDone || nStatus == kNameCallStopped ? 0 : nStatus;
  }

  // The count and types the procedure's codes declare, checked on a copy of
  // the arguments.
  bool bCheck(SProcedureRef* pProcedure, const SProcedureCall& call) noexcept override {
    CExecContext* p = call.pContext;
    CCodeEntry* pEntry = pEntryOf(pProcedure, p);
    CCodeStore* pStore = p ? pStoreOf(p) : nullptr;
    if (!pEntry || !pStore) return false;
    const uint32_t nDepth = p->nStackDepth();
    const int32_t n = SArgumentCopier{call.pArguments, call.nArguments}.PushListArguments(p);
    const bool bAccepted = n >= 0 && bSomeCodeAccepts(p, *pStore, *pEntry, uint32_t(n));
    if (p->nStackDepth() > nDepth) p->PopN(p->nStackDepth() - nDepth);
    return bAccepted;
  }

  // A multiple value stands for the procedure value among its values, else
  // for the procedure its first value names.
  bool bToProcedureValue(CStackEntry* pValue, CExecContext* pContext, CXError* pError) noexcept override {
    TakeProcedureValue(pValue, pContext);
    if (pValue->nKind() == kCodeProcedureValue) return true;
    CProcedureList* pList = CProcedureList::pCreate();
    if (!pList) {
      SetVmError(pError, kErrNoMemory);
      return false;
    }
    const bool bMade = pList->bAdd(*pValue, pContext, pError);
    if (bMade) {
      pValue->Clear(pContext);
      SetProcedureValue(pValue, pList);
    }
    pList->Release();
    return bMade;
  }

 private:
  CValueProcedures m_records;
};

}  // namespace

void InstallProcedureValueCalls() noexcept {
  static CInterpreterProcedureCalls calls;
  SetProcedureCalls(&calls);
}
