// Constants, stack shaping and conversions.
#include <cstdlib>
#include <cstring>
#include <string>
#include <new>

#include "common/errors/ModuleMessages.h"
#include "common/strings/CRefString.h"
#include "vm/interpreter/loop/CodeBounds.h"
#include "vm/interpreter/loop/HotPaths.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/slots/SlotLoader.h"
#include "vm/interpreter/loop/ValueSizeTable.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/numeric/DecimalFactory.h"
#include "vm/types/values/ValueExports.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Types whose raw value is made without reading storage: empty, the marked
// 0xFF byte and the zero character.
bool bLoadsWithoutValue(uint8_t nCode) noexcept { return nCode == 0 || nCode == 51 || nCode == 52; }

// A string slot made from a zero-terminated text at an address operand;
// the null address is the empty text (the compiler writes empty texts so),
// another address that names no text of the code is refused before
// anything is pushed.
void PushTextAt(CExecContext* p, uint32_t nAddress, bool bWide) noexcept {
  const uint32_t nBytes = nAddress ? nCodeTextBytes(*p->m_pCodeInstance->m_pBlock, nAddress, bWide) : 0;
  if (nBytes == kNotACodeText) {
    RaiseInvalidInstruction(p);
    return;
  }
  CRefString text;
  if (nBytes) text.nAssignBytes(reinterpret_cast<const uint8_t*>(uintptr_t(nAddress)), int32_t(nBytes));
  p->m_pStackTop->SetString(text, bWide ? 16 : 19);
  ++p->m_pStackTop;
}

void PushOneByteString(CExecContext* p, uint8_t nByte, bool bFlagged) noexcept {
  CRefString text;
  text.nAssignAnsi(reinterpret_cast<const char*>(&nByte), 1);
  if (bFlagged) text.SetFlags(text.nFlags() | 1);
  (p->m_pStackTop++)->SetString(text, 19);
}

// The list block of a slot of type 139 or 146.
CStackEntry* pListBlock(const CStackEntry& slot) noexcept { return slot.Get<CStackEntry*>(0); }
uint32_t nListCount(const CStackEntry& slot) noexcept { return slot.Get<uint32_t>(4); }

void GatherSlots(CExecContext* p, uint16_t nListType) noexcept {
  const uint32_t n = ReadU8(p);
  if (n == 0) {
    SetList(*p->m_pStackTop++, nListType, nullptr, 0);
    return;
  }
  if (!bStackHoldsOperands(p, n) || n == 1) return;
  CStackEntry* pFirst = p->m_pStackTop - n;
  uint32_t nTotal = 0;
  for (uint32_t i = 0; i < n; ++i) nTotal += pFirst[i].nKind() == 139 ? nListCount(pFirst[i]) : 1;
  auto* pBlock = static_cast<CStackEntry*>(std::calloc(nTotal ? nTotal : 1, sizeof(CStackEntry)));
  if (!pBlock) {
    SetVmError(&p->m_clError, kErrNoMemory);
    p->RaiseFatal();
    return;
  }
  uint32_t k = 0;
  for (uint32_t i = 0; i < n; ++i) {
    CStackEntry& slot = pFirst[i];
    if (slot.nKind() == 139) {
      const uint32_t nCount = nListCount(slot);
      if (nCount) std::memcpy(static_cast<void*>(pBlock + k), pListBlock(slot), nCount * sizeof(CStackEntry));
      k += nCount;
      std::free(pListBlock(slot));
    } else {
      std::memcpy(static_cast<void*>(pBlock + k++), &slot, sizeof slot);
    }
  }
  p->m_pStackTop = pFirst + 1;
  SetList(*pFirst, nListType, pBlock, nTotal);
}

// Converts slot s into the free slot above the top, then moves it back.
void ConvertSlot(CExecContext* p, CStackEntry& s) noexcept {
  const uint16_t nTarget = ReadU16(p);
  if (nTarget == 31 || nTarget == 73) return;
  CStackEntry& converted = *p->m_pStackTop;
  const uint16_t nNull = s.nCode() & 0x100;
  if (s.nKind() == (nTarget & 0xfeff)) {
    converted.Duplicate(s);
  } else {
    uint8_t abBuffer[20] = {};
    const int32_t nResult = nConversion(s.pValue(), s.nKind(), abBuffer, nTarget & 0xfeff);
    if (nResult >= 100) {
      ReportConversionFailure(&p->m_clError, s.nKind(), nTarget);
      if (!p->RaiseFatal()) return;
      converted.SetEmpty();
    } else {
      converted.SetRaw(nTarget & 0xfeff, abBuffer, sizeof abBuffer, bCodeOwnsResource(nTarget & 0xfeff));
    }
  }
  converted.m_type.SetCode(converted.nCode() | nNull);
  ClearIfOwned(p, s);
  s.Move(converted);
}

}  // namespace

void OpNop(CExecContext*) noexcept {}

void OpPushEmpty(CExecContext* p) noexcept { hot::PushEmpty(p->m_pStackTop); }

void OpInvalid(CExecContext* p) noexcept { RaiseInvalidInstruction(p); }

void OpPushInt32(CExecContext* p) noexcept { hot::bPushInt32(p->m_pCodeInstance->m_pIp, p->m_pStackTop); }

void OpPushTypedConst(CExecContext* p) noexcept {
  CRunningCode* pCode = p->m_pCodeInstance;
  if (hot::bPushTypedConst(pCode->m_pIp, p->m_pStackTop)) return;
  const uint8_t* pIp = pCode->m_pIp;
  uint16_t nType, nForm;
  std::memcpy(&nType, pIp, 2);
  std::memcpy(&nForm, pIp + 2, 2);
  CStackEntry& slot = *p->m_pStackTop;
  pCode->m_pIp = pIp + 4;
  if (nForm == 0 && nType == 13) {
    CDecimal* pValue = pDecimalFactory()->pCreate(nullptr);
    if (pValue) pValue->Deserialize(p->m_pCodeInstance->m_pIp);
    SkipOperand(p, kDecimalSerializedSize);
    if (!pValue) {
      SetVmError(&p->m_clError, kErrNoMemory);
      p->RaiseFatal();
      return;
    }
    slot.SetRaw(13, &pValue, sizeof pValue, 1);
    ++p->m_pStackTop;
    return;
  }
  if (nForm == 0 && nType == 28) {
    const uint32_t nLength = ReadU32(p);
    const uint8_t* pBytes = pTakeInlineBytes(p, nLength);
    if (!pBytes) {
      RaiseInvalidInstruction(p);
      return;
    }
    CRefString buffer;
    const int nResult = buffer.nAssignBytes(pBytes, int32_t(nLength));
    if (nResult != 0 && nLength) {
      SetVmError(&p->m_clError, kErrNoMemory);
      p->RaiseFatal();
      return;
    }
    (p->m_pStackTop++)->SetString(buffer, 28);
    return;
  }
  if (nForm == 0 && (nType == 51 || nType == 52)) {
    PushOneByteString(p, nType == 51 ? 0xFF : 0x00, nType == 51);
    return;
  }
  RaiseNewFeature(p, 42);
}

void OpPushRawConst(CExecContext* p) noexcept {
  const uint16_t nTypeWord = ReadU16(p);
  const uint8_t* pValue = p->m_pCodeInstance->m_pIp;
  const uint16_t nSize = ValueSizeTable[nTypeWord & 0xff];
  SkipOperand(p, nSize);
  // A constant without value bytes is loaded only for the types that read
  // none: the others would take the next instructions for their value.
  if ((nSize != 0 || bLoadsWithoutValue(uint8_t(nTypeWord))) && p->bPushRawChecked(pValue, nTypeWord)) return;
  SetVmError(&p->m_clError, kErrStackExhausted);
  AddSourceLine(&p->m_clError, u"Instruction", 3008);
  p->RaiseError(&p->m_clError);
}

void OpPushSlotImage(CExecContext* p) noexcept {
  const uint8_t* pImage = p->m_pCodeInstance->m_pIp;
  SkipOperand(p, 20);
  CStackEntry& slot = *p->m_pStackTop++;
  slot.SetEmpty();
  std::memcpy(slot.m_abValue, pImage, 10);
  uint16_t nCode;
  uint32_t nParameters;
  std::memcpy(&nCode, pImage + 12, 2);
  std::memcpy(&nParameters, pImage + 14, 4);
  slot.m_type = CValueType(nCode, nParameters);
}

void OpPushTextAddr(CExecContext* p) noexcept { PushTextAt(p, ReadU32(p), true); }

void OpPushText(CExecContext* p) noexcept {
  const uint32_t nAddress = ReadU32(p);
  SkipOperand(p, 4);
  PushTextAt(p, nAddress, true);
}

void OpPushAnsiText(CExecContext* p) noexcept {
  const uint32_t nAddress = ReadU32(p);
  SkipOperand(p, 4);
  PushTextAt(p, nAddress, false);
}

// The slot converted must lie in the running frame: on a frame too short
// the target operand is still read, and the instruction is refused.
void OpConvertTop(CExecContext* p) noexcept {
  if (!bStackHoldsOperands(p, 1)) return SkipOperand(p, 2);
  ConvertSlot(p, Top(p));
}
void OpConvertBelowTop(CExecContext* p) noexcept {
  if (!bStackHoldsOperands(p, 2)) return SkipOperand(p, 2);
  ConvertSlot(p, Top(p, 1));
}

void OpDupAt(CExecContext* p) noexcept {
  const uint8_t n = ReadU8(p);
  if (!bStackHoldsOperands(p, uint32_t(n) + 1)) return;
  CStackEntry& source = Top(p, n);
  (p->m_pStackTop++)->Duplicate(source);
}

void OpPop(CExecContext* p) noexcept {
  if (bStackHoldsOperands(p, 1)) p->Pop();
}

// Warning 6001 (a value left unused) goes to the project's listener when it
// listens for warnings and this position has not reported it yet.
void OpPopUnused(CExecContext* p) noexcept {
  if (!bStackHoldsOperands(p, 1)) return;
  p->Pop();
  if (!p->bListensAtPosition(kListenWarnings, kErrWarningUnusedValue)) return;
  CXError warning(VmModuleInfo());
  SetVmError(&warning, kErrWarningUnusedValue);
  p->HandleSpecialLevel(&warning);
}

void OpMakeList139(CExecContext* p) noexcept { GatherSlots(p, 139); }
void OpMakeList146(CExecContext* p) noexcept { GatherSlots(p, 146); }

void OpListItem(CExecContext* p) noexcept {
  const uint32_t i = ReadU8(p);
  if (!bStackHoldsOperands(p, 1)) return;
  CStackEntry& top = Top(p);
  if (top.nKind() != 139) {
    (p->m_pStackTop++)->Duplicate(top);
    return;
  }
  const uint32_t nCount = nListCount(top);
  if (i >= nCount) {
    SetVmError(&p->m_clError, kErrListIndex, i + 1, nCount);
    p->RaiseFatal();
    return;
  }
  CStackEntry& element = pListBlock(top)[i];
  (p->m_pStackTop++)->Move(element);
}

void OpReserveSlots(CExecContext* p) noexcept {
  const uint32_t n = ReadU8(p);
  if (p->nEnsureStackRoom(n) != 0) {
    p->RaiseError(&p->m_clError);
    return;
  }
  for (uint32_t i = 0; i < n; ++i) (p->m_pStackTop++)->SetEmpty();
}

// The destination lies n slots below the popped top, inside the running
// frame; a count that reaches below the frame is refused.
void OpStoreDown(CExecContext* p) noexcept {
  const uint32_t n = ReadU8(p);
  if (!bStackHoldsOperands(p, uint64_t(n) + 1)) return;
  CStackEntry& value = *--p->m_pStackTop;
  std::memcpy(static_cast<void*>(&value - n), &value, sizeof value);
}
