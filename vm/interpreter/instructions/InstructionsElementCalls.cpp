// The calls of language functions that components (or the machine itself)
// implement: the compiled code names the function by component, element
// index and overload; the result slot lies below the arguments and their
// count is on top.
#include "common/heapstrings/HeapString.h"
#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/loop/OpcodeTables.h"
#include "vm/variables/model/ComponentElementTable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Code versions from which the call instructions carry their call flags.
constexpr uint32_t kVersionWithCallFlags = 300;
// Places named by the new-feature error of opcode 109.
constexpr uint32_t kPlaceCallSubOperation = 16;
// The run mode that refuses functions needing the user interface, and the
// kind mark of such a function in the element reference.
constexpr uint32_t kRunModeWithoutInterface = 30;
constexpr uint8_t kKindNeedsInterface = 'A';

struct SFunctionCall {
  uint8_t nComponent = 0;
  uint16_t nElement = 0;
  uint8_t nOverload = 0;
  bool bResultWanted = false;
  uint32_t nFlags = 0;
  bool bAsksTestRun = false;  // the version-7 and version-8 forms
};

bool bRunsNewerTable(const CExecContext* p) noexcept { return p->m_pOpcodeTable != pBaseOpcodeTable(); }

uint32_t ReadCallFlags(CExecContext* p) noexcept {
  return nRunningCodeVersion(p) >= kVersionWithCallFlags ? ReadU32(p) : 0;
}

// The function's name in errors; false when the machine does not know it.
bool bFunctionName(CExecContext* p, uint32_t nComponent, uint32_t nElement, char16_t** ppszName) noexcept {
  return p->m_pElementTable &&
         p->m_pElementTable->bGetComponentFunctionName(ppszName, int32_t(nComponent), nElement, p->m_pElementManager);
}

// Refuses a function that needs the user interface where the run has none;
// answers whether the call is still to be made.
bool bRefuseWithoutInterface(CExecContext* p, const SFunctionCall& call) noexcept {
  ReportUnknownElementName(p, call.nComponent, call.nElement);
  return p->RaiseError(&p->m_clError) != 0;
}

void CallFunction(CExecContext* p, const SFunctionCall& call) noexcept {
  // The count and the result slot at least; a count beyond the slots
  // really pushed would reach below the call.
  const bool bCounted = p->nRunSlots() >= 2;
  int32_t nArgCount = bCounted ? Top(p).Get<int32_t>() : -1;
  if (bCounted) --p->m_pStackTop;
  if (nArgCount < 0 || uint32_t(nArgCount) + 1 > p->nRunSlots()) {
    SetVmError(&p->m_clError, kErrInvalidInstruction);
    p->RaiseFatal();
    return;
  }
  // An automated test run may answer in the function's place.
  if (call.bAsksTestRun && p->m_pTestRun) {
    const int nStub = p->nTestStubCall(call.nComponent, call.nElement, uint32_t(nArgCount), call.bResultWanted);
    if (nStub == 2) p->RaiseFatal();
    if (nStub != 0) return;
  }
  if (!p->SendElementCall(call.nComponent, call.nElement, call.nOverload, &nArgCount, call.nFlags) &&
      !p->RaiseError(&p->m_clError))
    return;
  if (!bTakeElementResult(p, call.nComponent, call.nElement, uint32_t(nArgCount), call.bResultWanted))
    p->RaiseError(&p->m_clError);
}

}  // namespace

bool bTakeElementResult(CExecContext* p, uint32_t nComponent, uint32_t nElement, uint32_t nArgCount,
                        bool bWithResult) noexcept {
  p->PopN(nArgCount);
  if (!bWithResult) {
    p->Pop();
    return true;
  }
  if (p->m_pStackTop[-1].nKind() != 0 || (p->m_nRunFlags & kRunKeepsEmptyResult)) return true;
  ReportFunctionGaveNoValue(p, nComponent, nElement);
  return false;
}

void ReportFunctionGaveNoValue(CExecContext* p, uint32_t nComponent, uint32_t nElement) noexcept {
  char16_t* pszName = nullptr;
  bFunctionName(p, nComponent, nElement, &pszName);
  SetVmError(&p->m_clError, kErrFunctionGaveNoValue, pszName ? pszName : u"");
  HStrFree(&pszName);
  p->m_clError.AddFormattedText(kFunctionLine, int(nComponent), int(nElement));
}

void ReportUnknownElementName(CExecContext* p, uint32_t nKind, uint32_t nNumber) noexcept {
  char16_t* pszName = nullptr;
  if (bFunctionName(p, nKind, nNumber, &pszName) || (nKind != kComponentDatabase && nKind != kComponentControls))
    SetVmError(&p->m_clError, kErrCallRefusedHere, pszName ? pszName : u"", u"");
  else
    SetVmError(&p->m_clError, nKind == kComponentDatabase ? kErrComponentOfDatabase : kErrComponentOfControls);
  HStrFree(&pszName);
}

void OpCallFunction(CExecContext* p) noexcept {
  SFunctionCall call;
  call.nComponent = ReadU8(p);
  call.nElement = ReadU16(p);
  call.nOverload = ReadU8(p);
  call.bResultWanted = ReadU8(p) != 0;
  call.nFlags = ReadCallFlags(p);
  call.bAsksTestRun = bRunsNewerTable(p);
  CallFunction(p, call);
}

void OpCallFunctionEx(CExecContext* p) noexcept {
  const uint8_t nSubOperation = ReadU8(p);
  SFunctionCall call;
  call.bResultWanted = ReadU8(p) != 0;
  call.nFlags = ReadCallFlags(p);
  SkipOperand(p, 1);
  const bool bWithoutInterface = InterpreterHooks().nRunMode == kRunModeWithoutInterface;
  uint8_t nKind = 0;
  if (bWithoutInterface) {
    SkipOperand(p, 4);
    nKind = ReadU8(p);
  }
  call.nComponent = ReadU8(p);
  call.nElement = ReadU16(p);
  call.nOverload = ReadU8(p);
  if (!bWithoutInterface) SkipOperand(p, 5);
  if (nSubOperation > 1 && !RaiseNewFeature(p, kPlaceCallSubOperation)) return;
  if (nKind == kKindNeedsInterface && !bRefuseWithoutInterface(p, call)) return;
  call.bAsksTestRun = bRunsNewerTable(p);
  CallFunction(p, call);
}

namespace {

// The base table's forms: component, element, overload and two bytes that
// are not read; the result kept (opcode 15) or popped with the arguments.
void CallFunctionOfBaseCode(CExecContext* p, bool bResultWanted) noexcept {
  SFunctionCall call;
  call.nComponent = ReadU8(p);
  call.nElement = ReadU16(p);
  call.nOverload = ReadU8(p);
  SkipOperand(p, 2);
  call.bResultWanted = bResultWanted;
  CallFunction(p, call);
}

}  // namespace

void OpCallFunctionResult(CExecContext* p) noexcept { CallFunctionOfBaseCode(p, true); }
void OpCallFunctionNoResult(CExecContext* p) noexcept { CallFunctionOfBaseCode(p, false); }
