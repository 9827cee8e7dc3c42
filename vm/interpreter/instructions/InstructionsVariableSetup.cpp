// The declaration instructions that act on one variable as a whole: opcode
// 84 of the version-7 and version-8 tables with its sub-operations, the
// base-table forms that prepare, construct, initialise from values or
// create an automation object in a local or global variable, and the
// release of a local at the end of its scope.
#include "vm/interpreter/native/AutomationVariables.h"
#include "vm/interpreter/declarations/CodeVariables.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/declarations/VariableSetup.h"
#include "vm/variables/model/DeclaredInstance.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Options of the preparation by what the instruction does with the variable.
enum : uint32_t {
  kPrepareAccess = 0,
  kPrepareWithoutStorage = 4,
  kPrepareForValue = 24,
  kPrepareForReference = 44,
  kPrepareForValues = 64,
};
constexpr int32_t kConstructorByArguments = -1;
constexpr uint32_t kPlaceVariableSubOperation = 44;
constexpr uint8_t kGlobalBit = 0x80;

// Variable i made ready for the access (the value given for an assignment);
// the global lookup prepares a global itself. Null with the error set.
CVariable* pPrepared(CExecContext* p, bool bGlobal, uint32_t nOptions, const CStackEntry* pValue = nullptr) noexcept {
  const uint16_t i = ReadU16(p);
  CVariable* pVariable = bGlobal ? p->pGetGlobalVariable(i, nOptions, pValue) : pLocalOrError(p, i);
  if (!pVariable || (!bGlobal && pVariable->bInitVariable(nOptions, pValue, &p->m_clError) == 0)) return nullptr;
  if (!(nOptions & kPrepareWithoutStorage) && !bGiveDeclaredInstance(*pVariable, p, &p->m_clError)) return nullptr;
  return pVariable;
}

void Prepare(CExecContext* p, bool bGlobal, uint32_t nOptions) noexcept {
  if (!pPrepared(p, bGlobal, nOptions)) p->RaiseFatal();
}

// The machine prepares a local when its frame is bound, so the first
// construction finds it prepared: the instance it holds (made then, or
// again when its slot was emptied) is the one the constructor runs on. A
// construction run again on the same variable destroys the instance it
// constructed before and constructs a new one.
void Construct(CExecContext* p, bool bGlobal, bool bWithSelector) noexcept {
  CVariable* pVariable = pPrepared(p, bGlobal, kPrepareAccess);
  if (pVariable && !bReadyForConstruction(*pVariable, p, &p->m_clError)) pVariable = nullptr;
  const int32_t nSelector = bWithSelector ? ReadS32(p) : kConstructorByArguments;
  CallMethodOnVariable(p, pVariable, nSelector);
}

void InitFromValues(CExecContext* p, bool bGlobal, uint32_t nOptions) noexcept {
  CVariable* pVariable = pPrepared(p, bGlobal, nOptions);
  if (pVariable) {
    InitVariableFromStack(p, pVariable);
    return;
  }
  // The values go whatever the outcome.
  const uint32_t n = ReadU8(p);
  p->PopN(n < p->nRunSlots() ? n : p->nRunSlots());
  p->RaiseFatal();
}

void Store(CExecContext* p, bool bGlobal, bool bByReference) noexcept {
  CStackEntry& value = Top(p);
  CVariable* pVariable = pPrepared(p, bGlobal, bByReference ? kPrepareForReference : kPrepareForValue, &value);
  const bool bDone = pVariable && (bByReference ? pVariable->bAssignReference(value, p, &p->m_clError)
                                                : pVariable->bSetPropriete(value, p, &p->m_clError, 0));
  p->Pop();
  if (!bDone) p->RaiseFatal();
}

// A failed preparation of the base-table forms goes unreported.
void PrepareQuietly(CExecContext* p, bool bGlobal) noexcept {
  if (!pPrepared(p, bGlobal, kPrepareAccess)) p->m_clError.Reset();
}

void AutomationInto(CExecContext* p, bool bGlobal) noexcept {
  const uint16_t i = ReadU16(p);
  CreateAutomationInto(p, bGlobal ? p->pGetGlobalVariable(i) : pLocalOrError(p, i));
}

}  // namespace

void OpVariable(CExecContext* p) noexcept {
  const uint8_t nSub = ReadU8(p);
  const bool bGlobal = (nSub & kGlobalBit) != 0;
  switch (nSub & ~kGlobalBit) {
    case 1: return Prepare(p, bGlobal, kPrepareAccess);
    case 6: return Prepare(p, bGlobal, kPrepareWithoutStorage);
    case 2: return Construct(p, bGlobal, false);
    case 0x22: return Construct(p, bGlobal, true);
    case 3: return InitFromValues(p, bGlobal, kPrepareForValues);
    case 4: return Store(p, bGlobal, false);
    case 5: return Store(p, bGlobal, true);
    default: RaiseNewFeature(p, kPlaceVariableSubOperation);
  }
}

void OpPrepareGlobal(CExecContext* p) noexcept { PrepareQuietly(p, true); }
void OpPrepareLocal(CExecContext* p) noexcept { PrepareQuietly(p, false); }
void OpConstructGlobal(CExecContext* p) noexcept { Construct(p, true, false); }
void OpConstructLocal(CExecContext* p) noexcept { Construct(p, false, false); }
void OpInitGlobal(CExecContext* p) noexcept { InitFromValues(p, true, kPrepareAccess); }
void OpInitLocal(CExecContext* p) noexcept { InitFromValues(p, false, kPrepareAccess); }
void OpAutomationCreateLocal(CExecContext* p) noexcept { AutomationInto(p, false); }
void OpAutomationCreateGlobal(CExecContext* p) noexcept { AutomationInto(p, true); }

// The local gives up what it holds and is prepared again on its next use.
void OpReleaseLocal(CExecContext* p) noexcept {
  const uint16_t i = ReadU16(p);
  CRunningCode& code = *p->m_pCodeInstance;
  if (CVariable* pLocal = code.pLocalOrNull(i)) pLocal->FreeVariableStorage(p);
}
