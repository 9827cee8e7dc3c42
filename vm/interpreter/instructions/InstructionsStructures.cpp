// The creation of a structure from a description written in the code (the
// base table's instruction, and the described form of the creation
// instructions): a new structure held by pointer, pushed as one new slot.
#include <memory>

#include "vm/interpreter/declarations/CompiledDescriptions.h"
#include "vm/interpreter/instances/DeserializedObjects.h"
#include "vm/interpreter/loop/InlineValueTypes.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The description read from the code; null with the error raised (the
// caller stops whatever the raise answers: nothing is pushed).
std::unique_ptr<CCompiledDescriptionReader> pReadDescription(CExecContext* p, const uint8_t* pBytes,
                                                             uint32_t nLength) noexcept {
  CCodeInstance* pCode = p->m_pCodeInstance->m_pInstance;
  std::unique_ptr<CCompiledDescriptionReader> pReader(
      NewCompiledDescription(pCode ? pCode->pTypeContext() : nullptr));
  if (!pReader) SetVmError(&p->m_clError, kErrNoMemory);
  if (pReader && pReader->bRead(pBytes, nLength, nRunningCodeVersion(p), nRunningCharacterMode(p), &p->m_clError))
    return pReader;
  p->RaiseFatal();
  return nullptr;
}

}  // namespace

void PushDeserializedObject(CExecContext* p) noexcept {
  const uint32_t nLength = ReadU32(p);
  const uint8_t* pBytes = pTakeInlineBytes(p, nLength);
  if (!pBytes) {
    RaiseInvalidInstruction(p);
    return;
  }
  std::unique_ptr<CCompiledDescriptionReader> pReader = pReadDescription(p, pBytes, nLength);
  if (!pReader) return;
  CStructRef* pStructure = CStructRef::pNewOwned(pReader->pDescription(), p, &p->m_clError);
  if (!pStructure && !p->RaiseFatal()) return;
  if (!p->bPushEmpty(&p->m_clError)) {
    if (pStructure) pStructure->Release(p);
    p->RaiseFatal();
    return;
  }
  CStackEntry& slot = Top(p);
  if (!pStructure) {
    // Error handling went on: the slot stands for the structure that could
    // not be made.
    const CStructRef* pNone = nullptr;
    slot.SetRaw(kVtDynamicStructure, &pNone, sizeof pNone, 0);
    return;
  }
  pStructure->StoreInStackEntry(&slot);
  pStructure->Release(p);
}

void OpNewStructure(CExecContext* p) noexcept { PushDeserializedObject(p); }
