#include "vm/interpreter/loop/InlineValueTypes.h"

#include "common/binarystream/BinaryStream.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kBufferGrowth = 4096;

}  // namespace

uint32_t nTypeReadFlags(uint32_t nCharacterMode, uint32_t nCodeVersion) noexcept {
  uint32_t nOptions = 0;
  if (nCodeVersion < 510) nOptions |= kVtWideToNarrow;
  if (nCodeVersion < 200) nOptions |= kVtNoAutomationName;
  if (nCharacterMode == 1 || nCharacterMode == 2) nOptions |= kVtNarrowToWide;
  return nOptions;
}

bool bReadInlineValueType(CExecContext* p, CValueType* pType) noexcept {
  const uint32_t nLength = ReadU32(p);
  const uint8_t* pBytes = pTakeInlineBytes(p, nLength);
  if (!pBytes) {
    SetVmError(&p->m_clError, kErrInvalidInstruction);
    return false;
  }
  CBinaryStream stream(kBufferGrowth);
  if ((nLength && !stream.WriteBytes(pBytes, nLength)) || !stream.bSetPosition(0)) {
    SetVmError(&p->m_clError, kErrNoMemory);
    return false;
  }
  CCodeInstance* pCode = p->m_pCodeInstance->m_pInstance;
  IValueTypeContext* pTypes = pCode ? pCode->pTypeContext() : pDefaultTypeContext();
  if (pType->bRead(stream, nTypeReadFlags(nRunningCharacterMode(p), nRunningCodeVersion(p)), pTypes, nullptr))
    return true;
  if (!p->m_clError.bIsError()) SetVmError(&p->m_clError, kErrInvalidInstruction);
  return false;
}

uint32_t nRunningCharacterMode(CExecContext* p) noexcept {
  CCodeInstance* pCode = p->m_pCodeInstance ? p->m_pCodeInstance->m_pInstance : nullptr;
  return pCode && pCode->pModule() ? pCode->pModule()->StringMode().nCharacterMode : 3;
}
