#include "vm/Source/InlineValueTypes.h"

#include "common/binarystream/BinaryStream.h"
#include "vm/Source/InstructionSupport.h"
#include "vm/Source/InterpreterErrors.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

constexpr uint32_t kBufferGrowth = 4096;

// The read options of the running code: its version and character mode.
uint32_t nReadOptions(CExecContext* p, CCodeInstance* pCode) noexcept {
  const uint32_t nVersion = nRunningCodeVersion(p);
  uint32_t nOptions = 0;
  if (nVersion < 510) nOptions |= kVtWideToNarrow;
  if (nVersion < 200) nOptions |= kVtNoAutomationName;
  const uint32_t nMode = pCode && pCode->pModule() ? pCode->pModule()->StringMode().nCharacterMode : 3;
  if (nMode == 1 || nMode == 2) nOptions |= kVtNarrowToWide;
  return nOptions;
}

}  // namespace

bool bReadInlineValueType(CExecContext* p, CValueType* pType) noexcept {
  const uint32_t nLength = ReadU32(p);
  const uint8_t* pBytes = p->m_pCodeInstance->m_pIp;
  SkipOperand(p, nLength);
  CBinaryStream stream(kBufferGrowth);
  if ((nLength && !stream.WriteBytes(pBytes, nLength)) || !stream.bSetPosition(0)) {
    SetVmError(&p->m_clError, kErrNoMemory);
    return false;
  }
  CCodeInstance* pCode = p->m_pCodeInstance->m_pInstance;
  IValueTypeContext* pTypes = pCode ? pCode->pTypeContext() : pDefaultTypeContext();
  if (pType->bRead(stream, nReadOptions(p, pCode), pTypes, nullptr)) return true;
  if (!p->m_clError.bIsError()) SetVmError(&p->m_clError, kErrInvalidInstruction);
  return false;
}
