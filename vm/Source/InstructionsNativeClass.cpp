// Opcode 106 of the version-7 and version-8 tables: the instruction of
// native classes. A sub-operation byte follows the opcode; member access
// through the current object and the indexed access through interface
// members forward to their services, which raise their own failures.
#include "vm/Source/CurrentObjectMembers.h"
#include "vm/Source/InstructionSupport.h"
#include "vm/Source/Instructions.h"
#include "vm/Source/InterpreterErrors.h"
#include "vm/Source/NativeObjectCalls.h"
#include "vm/Source/ObjectHolder.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

// Sub-operations of the native-class instruction.
enum : uint8_t {
  kSubMemberValue = 3,
  kSubCallAsFunction = 13,
  kSubAssignMember = 4,
  kSubMemberReference = 8,
  kSubInterfaceMember = 9,
  kSubIndexedReadCurrent = 14,
  kSubIndexedRead = 15,
  kSubIndexedWriteCurrent = 16,
  kSubIndexedWrite = 17,
};

// The new-feature place of a sub-operation this engine does not know.
constexpr uint32_t kReasonUnknownSubOperation = 20;
// Bit of the call flags: the result slot stays on the stack.
constexpr uint32_t kCallKeepsResult = 0x2;

// Pops the count slot (without clearing it: it holds a plain integer); -1
// with the invalid-instruction error when the stack does not hold that many
// arguments and a result slot below them.
int32_t nPopArgumentCount(CExecContext* p) noexcept {
  const int32_t n = (--p->m_pStackTop)->Get<int32_t>();
  if (n >= 0 && uint32_t(n) < p->nStackDepth()) return n;
  SetVmError(&p->m_clError, kErrInvalidInstruction);
  return -1;
}

// Sub-operation 13: the current object called as a function.
void CallCurrentObject(CExecContext* p) noexcept {
  const uint32_t nClassId = ReadU32(p);
  SkipOperand(p, 4);
  const uint32_t nCallFlags = ReadU32(p);
  SkipOperand(p, 1);
  SObjectHolder object = TakeObjectHolder(p->m_CurrentObject);
  const int32_t n = nPopArgumentCount(p);
  auto* pInstance =
      object.nKind == kHolderInstanceReference ? static_cast<CInstance*>(object.pObject) : nullptr;
  const bool bDone = n >= 0 && bCallAsFunction(p, pInstance, nClassId, n, nCallFlags);
  ReleaseObjectHolder(object, p);
  if (n >= 0) p->PopN(uint32_t(n) + ((nCallFlags & kCallKeepsResult) ? 0 : 1));
  if (!bDone) p->RaiseFatal();
}

void IndexedRead(CExecContext* p, bool bFromCurrentObject) noexcept {
  const uint16_t nMember = ReadU16(p);
  const uint16_t nOption = ReadU16(p);
  nGetIndexed2(p, nMember, nOption, bFromCurrentObject);
}

void IndexedWrite(CExecContext* p, bool bFromCurrentObject) noexcept {
  const uint16_t nMember = ReadU16(p);
  const uint16_t nOption = ReadU16(p);
  const uint32_t nValueType = ReadU32(p);
  nSetIndexed2(p, nMember, nOption, uint16_t(nValueType), bFromCurrentObject);
}

}  // namespace

void OpNativeClass(CExecContext* p) noexcept {
  if (!p->bCheckStackEnd(&p->m_clError)) {
    p->RaiseFatal();
    return;
  }
  const uint8_t nSub = ReadU8(p);
  switch (nSub) {
    case kSubMemberValue: nPushMemberValue(p, ReadU16(p)); return;
    case kSubAssignMember: nAssignMember(p, ReadU16(p)); return;
    case kSubMemberReference: nPushMemberReference(p, ReadU16(p)); return;
    case kSubInterfaceMember: nPushInterfaceMember(p, ReadU16(p)); return;
    case kSubIndexedReadCurrent: IndexedRead(p, true); return;
    case kSubIndexedRead: IndexedRead(p, false); return;
    case kSubIndexedWriteCurrent: IndexedWrite(p, true); return;
    case kSubIndexedWrite: IndexedWrite(p, false); return;
    case kSubCallAsFunction: CallCurrentObject(p); return;
    default:
      RaiseNewFeature(p, kReasonUnknownSubOperation);
      return;
  }
}
