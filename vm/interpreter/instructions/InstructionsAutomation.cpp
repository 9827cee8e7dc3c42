// The automation instructions of the oldest code and their common prefix
// (opcode 27): create an automation object by class name, take the
// automation object of a control, call methods and read or write
// properties by dispatch identifier or by name. The automation support
// does the work; the instructions read the operands and raise what fails.
//
// Stack protocols (top first):
//   by identifier: the object, the argument count, the arguments;
//   by name: the member name, n argument slots, the object.
#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "vm/interpreter/native/AutomationObjects.h"
#include "vm/interpreter/native/AutomationVariables.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

enum : uint32_t {
  kErrClassNameNotText = 2201,
  kErrAutomationNotCreated = 2202,
  kErrNoAutomationById = 2206,
  kErrNoAutomationByName = 2207,
  kErrNoControlAutomation = 1017,
};
// The new-feature place of an unknown sub-operation of opcode 27.
constexpr uint32_t kPlaceAutomationSubOperation = 10;
constexpr const char16_t* kCreateLine = u"Instruction AutomCreate";

// Raises the context's error: promoted for the sub-operations of opcode 27
// (and every failure that must stop the code), as it stands otherwise.
void Raise(CExecContext* p, bool bPromote) noexcept {
  if (bPromote)
    p->RaiseFatal();
  else
    p->RaiseError(&p->m_clError);
}

// The routines, or the missing support's error raised with promotion.
IAutomationRoutines* pRoutinesOrRaise(CExecContext* p) noexcept {
  IAutomationRoutines* pRoutines = pAutomationRoutines();
  if (pRoutines && pRoutines->bEnsureGate(p, &p->m_clError)) return pRoutines;
  if (!pRoutines) bBindAutomation(p, &p->m_clError);
  p->RaiseFatal();
  return nullptr;
}

// The top slot as text; false when it cannot be read as text.
bool bTopText(CExecContext* p, std::u16string* pOut) noexcept {
  if (p->nRunSlots() == 0) return false;
  CRefString text;
  if (Top(p).nToRefString(&text, 0) != 0) return false;
  const char16_t* psz = text.pszGet();
  *pOut = psz ? psz : u"";
  return true;
}

void CreateObject(CExecContext* p) noexcept {
  IAutomationRoutines* pRoutines = pRoutinesOrRaise(p);
  if (!pRoutines) return;
  std::u16string name;
  if (!bTopText(p, &name)) {
    SetVmError(&p->m_clError, kErrClassNameNotText);
    p->m_clError.AddText(kCreateLine);
    p->RaiseFatal();
    return;
  }
  IAutomationObject* pObject = pRoutines->pCreateObject(p, name.c_str());
  if (!pObject) {
    SetVmError(&p->m_clError, kErrAutomationNotCreated, name.c_str());
    p->m_clError.AddText(kCreateLine);
    p->RaiseFatal();
    return;
  }
  PutAutomationObject(p, Top(p), pObject);
  if (!p->bCheckStackEnd(&p->m_clError)) p->RaiseFatal();
}

void ControlObject(CExecContext* p) noexcept {
  IAutomationRoutines* pRoutines = pRoutinesOrRaise(p);
  if (!pRoutines) return;
  std::u16string name;
  if (!bTopText(p, &name)) name.clear();
  while (!name.empty() && name.back() == u' ') name.pop_back();
  p->m_clError.Reset();
  IAutomationObject* pObject = pRoutines->pControlObject(p, name.c_str());
  if (!pObject) {
    // The lookup's own error stands when it reported one.
    if (!p->m_clError.bIsError()) SetVmError(&p->m_clError, kErrNoControlAutomation, name.c_str());
    p->RaiseFatal();
    return;
  }
  PutAutomationObject(p, Top(p), pObject);
}

// The object of the top slot for a call by identifier, or the error raised.
IAutomationObject* pObjectOnTop(CExecContext* p, IAutomationRoutines* pRoutines, uint32_t nMember) noexcept {
  IAutomationObject* pObject = p->nRunSlots() ? pRoutines->pObjectOf(p, &Top(p)) : nullptr;
  if (pObject) return pObject;
  SetVmError(&p->m_clError, kErrNoAutomationById, int32_t(nMember));
  p->RaiseFatal();
  return nullptr;
}

void CallById(CExecContext* p, uint32_t nMember, bool bPromote) noexcept {
  IAutomationRoutines* pRoutines = pRoutinesOrRaise(p);
  if (!pRoutines) return;
  IAutomationObject* pObject = pObjectOnTop(p, pRoutines, nMember);
  if (!pObject) return;
  int32_t nArgs = 0;
  if (!p->bGetInt32At(1, &nArgs)) return Raise(p, true);
  if (!pRoutines->bCallByNumber(p, pObject, int32_t(nMember), nArgs)) Raise(p, bPromote);
}

void PropertyById(CExecContext* p, uint32_t nMember, bool bGet, bool bPromote) noexcept {
  IAutomationRoutines* pRoutines = pRoutinesOrRaise(p);
  if (!pRoutines) return;
  if (!pRoutines->bPropertyByNumber(p, int32_t(nMember), bGet)) Raise(p, bPromote);
}

void MemberByName(CExecContext* p, uint32_t n, bool bProperty) noexcept {
  IAutomationRoutines* pRoutines = pRoutinesOrRaise(p);
  if (!pRoutines) return;
  std::vector<int32_t> arguments(n);
  for (uint32_t i = 0; i < n; ++i)
    if (!p->bGetInt32At(1 + i, &arguments[i]) && !p->RaiseError(&p->m_clError)) return;
  std::u16string name;
  bTopText(p, &name);
  IAutomationObject* pObject = p->nRunSlots() >= n + 2 ? pRoutines->pObjectOf(p, &Top(p, n + 1)) : nullptr;
  if (!pObject) {
    SetVmError(&p->m_clError, kErrNoAutomationByName, name.c_str());
    p->RaiseFatal();
    return;
  }
  const bool bDone =
      bProperty ? pRoutines->bPropertyByName(p, pObject, name.c_str(), int32_t(n), arguments.data())
                : pRoutines->bCallByName(p, pObject, name.c_str(), int32_t(n), arguments.data());
  if (!bDone) p->RaiseError(&p->m_clError);
}

}  // namespace

void OpAutomationCreate(CExecContext* p) noexcept { CreateObject(p); }
void OpAutomationCallId(CExecContext* p) noexcept { CallById(p, ReadU32(p), false); }
void OpAutomationGetId(CExecContext* p) noexcept { PropertyById(p, ReadU32(p), true, false); }
void OpAutomationPutId(CExecContext* p) noexcept { PropertyById(p, ReadU32(p), false, false); }
void OpAutomationOfControl(CExecContext* p) noexcept { ControlObject(p); }
void OpAutomationCallName(CExecContext* p) noexcept { MemberByName(p, ReadU8(p), false); }
void OpAutomationPropertyName(CExecContext* p) noexcept { MemberByName(p, ReadU8(p), true); }

void OpAutomation(CExecContext* p) noexcept {
  const uint8_t nSub = ReadU8(p);
  // Sub-operations 9 to 11 carry four bytes the machine does not read.
  const auto MemberOperand = [p](bool bPadded) {
    const uint32_t nMember = ReadU32(p);
    if (bPadded) SkipOperand(p, 4);
    return nMember;
  };
  switch (nSub) {
    case 0: {
      const uint16_t nLocal = ReadU16(p);
      CRunningCode* pCode = p->m_pCodeInstance;
      CreateAutomationInto(p, pCode->pLocalOrNull(nLocal));
      return;
    }
    case 1:
      return OpAutomationCreateGlobal(p);
    case 2:
      return CreateObject(p);
    case 3:
    case 9:
      return CallById(p, MemberOperand(nSub == 9), true);
    case 4:
    case 10:
      return PropertyById(p, MemberOperand(nSub == 10), false, true);
    case 5:
    case 11:
      return PropertyById(p, MemberOperand(nSub == 11), true, true);
    case 6:
      return ControlObject(p);
    case 7:
      return MemberByName(p, ReadU8(p), false);
    case 8:
      return MemberByName(p, ReadU8(p), true);
    default:
      RaiseNewFeature(p, kPlaceAutomationSubOperation);
  }
}
