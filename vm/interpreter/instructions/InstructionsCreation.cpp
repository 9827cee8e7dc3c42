// The creation instructions: class instances of the project made by the
// name of their class (from the code or popped from the stack), variables
// typed as an instance of a class named on the stack, dynamic arrays of a
// type written in the code and structures of a description written in the
// code, each pushed as one new slot.
#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "vm/interpreter/instances/CreationForms.h"
#include "vm/interpreter/instances/DeserializedObjects.h"
#include "vm/interpreter/loop/InlineValueTypes.h"
#include "vm/interpreter/instances/InstancesByName.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/service/ServiceClassesByName.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The forms of the 16-bit form word.
enum : uint16_t {
  kFormArray = 0x22,
  kFormDescribed = 0x24,
  kFormNamedClass = 0x25,
  kFormClassOnStack = 0x4A,
  kFormNamedClassWithSelector = 0x1025,
};
// Where an unknown form is reported.
constexpr uint32_t kPlaceNewForm = 14;
constexpr uint32_t kPlaceNewExForm = 15;
constexpr int32_t kDefaultConstructor = -1;

// An instance of the class named by a text operand (pCodeTextOrRaise): a
// name refused stops the instruction.
void CreateNamedInstance(CExecContext* p, const char16_t* pszName) noexcept {
  if (pszName) CreateInstanceAtSite(p, pszName, kDefaultConstructor);
}

// The class name popped from the stack; false with the error raised.
bool bPopClassName(CExecContext* p, std::u16string* pName) noexcept {
  CRefString text;
  const bool bText = p->nRunSlots() && Top(p).nToRefString(&text, 0) == 0;
  if (bText && text.pszGet()) *pName = text.pszGet();
  if (p->nRunSlots()) p->Pop();
  if (bText) return true;
  SetVmError(&p->m_clError, kErrSlotNotReadable);
  p->RaiseFatal();
  return false;
}

// The class name operand of the version-8 forms: a second form of the
// name, 4 bytes, the name and 4 bytes.
const char16_t* pszSecondFormName(CExecContext* p) noexcept {
  SkipOperand(p, 8);
  const uint32_t nName = ReadU32(p);
  SkipOperand(p, 4);
  return pCodeTextOrRaise(p, nName);
}

}  // namespace

void PushNewArray(CExecContext* p) noexcept {
  const uint32_t nDimensions = ReadU8(p);
  if (nDimensions == 0 || nDimensions > kArrayMaxDimensions || nDimensions > p->nRunSlots()) {
    SetVmError(&p->m_clError, kErrInvalidInstruction);
    p->RaiseFatal();
    return;
  }
  int32_t anSizes[kArrayMaxDimensions] = {};
  for (uint32_t i = nDimensions; i-- > 0;) {
    const bool bRead = p->bGetInt32At(0, &anSizes[i]);
    p->Pop();
    if (!bRead && !p->RaiseFatal()) return;
  }
  CValueType elementType;
  if (!bReadInlineValueType(p, &elementType)) {
    p->RaiseFatal();
    return;
  }
  CArray* pArray = pNewArray(kArrayInstantiated, elementType);
  if (!pArray) SetVmError(&p->m_clError, kErrNoMemory);
  const bool bMade =
      pArray && pArray->bInitDimensions(nDimensions, anSizes, kArrayInstantiated, nullptr, p, &p->m_clError);
  if (bMade && p->bPushEmpty(&p->m_clError)) p->m_pStackTop[-1].SetDynamicArray(pArray);
  else p->RaiseFatal();
  if (pArray) pArray->Release(p);
}

void PushObjectOfNamedClass(CExecContext* p) noexcept {
  std::u16string name;
  if (bPopClassName(p, &name)) CreateInstanceByName(p, name.c_str(), kDefaultConstructor);
}

void OpNew(CExecContext* p) noexcept {
  switch (ReadU16(p)) {
    case kFormArray:
      PushNewArray(p);
      return;
    case kFormDescribed:
      PushDeserializedObject(p);
      return;
    case kFormNamedClass:
      CreateNamedInstance(p, pCodeTextOrRaise(p, ReadU32(p)));
      return;
    default:
      RaiseNewFeature(p, kPlaceNewForm);
  }
}

void OpNewEx(CExecContext* p) noexcept {
  switch (ReadU16(p)) {
    case kFormArray:
      PushNewArray(p);
      return;
    case kFormDescribed:
      PushDeserializedObject(p);
      return;
    case kFormNamedClass: {
      // The class its site keeps proves the name a text of the code.
      const uint32_t nName = ReadU32(p);
      CClassDescription* pKept = pKeptClassOfOperand(p, nName);
      const char16_t* pszName = pKept ? nullptr : pCodeTextOrRaise(p, nName);
      SkipOperand(p, 4);
      if (pKept)
        CreateInstanceOfClass(p, pKept, kDefaultConstructor);
      else
        CreateNamedInstance(p, pszName);
      return;
    }
    case kFormClassOnStack:
      PushObjectOfNamedClass(p);
      return;
    case kFormNamedClassWithSelector: {
      const char16_t* pszName = pCodeTextOrRaise(p, ReadU32(p));
      SkipOperand(p, 4);
      if (pszName) CreateInstanceAtSite(p, pszName, ReadS32(p));
      return;
    }
    default:
      RaiseNewFeature(p, kPlaceNewExForm);
  }
}

void OpNewEx2(CExecContext* p) noexcept {
  switch (ReadU16(p)) {
    case kFormArray:
      PushNewArray(p);
      return;
    case kFormDescribed:
      PushDeserializedObject(p);
      return;
    case kFormNamedClass:
      CreateNamedInstance(p, pszSecondFormName(p));
      return;
    case kFormClassOnStack:
      PushObjectOfNamedClass(p);
      return;
    case kFormNamedClassWithSelector: {
      const char16_t* pszName = pszSecondFormName(p);
      if (pszName) CreateInstanceAtSite(p, pszName, ReadS32(p));
      return;
    }
    default:
      RaiseNewFeature(p, kPlaceNewExForm);
  }
}

void OpNewArray(CExecContext* p) noexcept { PushNewArray(p); }

void OpNewClassInstance(CExecContext* p) noexcept {
  CreateNamedInstance(p, pCodeTextOrRaise(p, ReadU32(p)));
}

void OpNewVariableOfClass(CExecContext* p) noexcept {
  std::u16string name;
  if (bPopClassName(p, &name) && !bPushNewClassVariable(p, nullptr, name.c_str(), false)) p->RaiseFatal();
}
