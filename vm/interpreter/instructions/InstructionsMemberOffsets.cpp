// Members of the current object reached by the byte offset and the value
// type the compiler wrote into the code: read into a new top slot, or
// written from the top slot into the member's storage, without any lookup.
#include <cstring>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/members/HotMembers.h"
#include "vm/interpreter/loop/HotPaths.h"
#include "vm/interpreter/loop/InlineValueTypes.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/members/MembersInPlace.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/service/ServiceClassOperations.h"
#include "vm/interpreter/slots/SlotLoader.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberTable.h"
#include "vm/types/classes/ObjectRef.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/valuetypes/NarrowTypeCodes.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/model/StructureSlotOwner.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/storage/StructInstance.h"

namespace {

constexpr uint32_t kErrNoObjectStorage = 2418;
constexpr uint32_t kMemberTypeBytes = 6;
constexpr uint32_t kElementKind = 1;

// Which offset of the viewed class part the form adds: the base-table
// forms the first, the version-7 forms the second.
enum class EPartOffset { kFirst, kSecond };

// The member type as the code gives it, with its texts read as wide ones in
// code of character mode 1 or 2.
uint16_t nMemberCode(CExecContext* p, uint16_t nCode) noexcept {
  const uint32_t nMode = nRunningCharacterMode(p);
  return nMode == 1 || nMode == 2 ? nNarrowToWide(nCode) : nCode;
}

// The start of a usable instance's data with the viewed class part's offset
// (the whole class when no view is given).
uint8_t* pInstanceMemberBase(CInstance* pInstance, CMemberTable* pView, EPartOffset part) noexcept {
  if (!pView && pInstance->pDescription()) pView = &pInstance->pDescription()->MemberTable();
  const uint32_t nPart = !pView                      ? 0
                         : part == EPartOffset::kFirst ? pView->nDataOffset()
                                                       : pView->nDataOffsetWithDisplacement();
  return pInstance->pDataBase() + nPart;
}

// The start of the object's data with the viewed class part's offset, or
// null (2418 set) when the object has no usable storage.
uint8_t* pMemberBase(CExecContext* p, const SObjectHolder& object, EPartOffset part) noexcept {
  uint8_t* pData = nullptr;
  if (object.nKind == kElementKind || object.nKind == kHolderStructure) {
    pData = static_cast<uint8_t*>(object.pObject);
  } else if (object.nKind == kHolderStructureInstance) {
    pData = object.pObject ? static_cast<CStructInstance*>(object.pObject)->pData() : nullptr;
  } else if (object.nKind == kHolderStructureReference) {
    pData = object.pObject ? static_cast<CStructRef*>(object.pObject)->pData() : nullptr;
  } else if (CInstance* pInstance = pHeldInstance(object)) {
    if (CInstance::nCheckObjectValid(pInstance, 0, nullptr, nullptr) == kInstanceUsable)
      pData = pInstanceMemberBase(pInstance, static_cast<CMemberTable*>(object.pClassView), part);
  }
  if (!pData) SetVmError(&p->m_clError, kErrNoObjectStorage);
  return pData;
}

// The member type at the instruction pointer, which stays there: its code
// (texts read as wide ones in code of character mode 1 or 2) and its four
// parameter bytes (a fixed length, digits and decimals). A code that holds
// a counted description takes none from the code: the bytes there are no
// counted reference.
CValueType PeekMemberType(CExecContext* p) noexcept {
  uint16_t nCode = 0;
  uint32_t nParameters = 0;
  std::memcpy(&nCode, p->m_pCodeInstance->m_pIp, sizeof nCode);
  std::memcpy(&nParameters, p->m_pCodeInstance->m_pIp + sizeof nCode, sizeof nParameters);
  nCode = nMemberCode(p, nCode);
  return CValueType(nCode, CValueType::bHoldsObject(nCode) ? 0 : nParameters);
}

// Bytes of a member copied as they stand: a plain number without type
// parameters; 0 for any other member.
uint32_t nPlainMemberBytes(const CValueType& type) noexcept {
  return type.nParameters() == 0 ? hot::nPlainBytes(type.nCode()) : 0;
}

// How a form moves past its member type (the pointer stands on it when
// the form's handler is called): nAfterType more bytes follow the type;
// bFirst moves past them before the access, else they are passed once the
// storage is found (bAlways: in every case).
struct SMemberForm {
  uint32_t nOffset;
  EPartOffset part;
  uint32_t nAfterType;
  bool bFirst;
  bool bAlways;
  bool bOwnerLink = false;  // a write gives the member the instance's owner link
};

void SkipMemberType(CExecContext* p, const SMemberForm& form) noexcept {
  SkipOperand(p, kMemberTypeBytes + form.nAfterType);
}

// An inline structure member read in place keeps the counted object whose
// data holds it (a class instance or a counted structure), or a reference
// of its own on the member when the data is seen through a structure
// reference (whose block may move or go): the holder lets that object go at
// once. False (error set) when no memory is left.
bool bKeepMemberOwner(CStackEntry* pSlot, const SObjectHolder& object, CXError* pError) noexcept {
  if (object.nKind == kHolderStructureReference) {
    if (bKeepStructureSlotReference(pSlot)) return true;
    SetVmError(pError, kErrNoMemory);
    return false;
  }
  CObjectRef owner;
  if (object.nKind == kHolderInstanceReference) owner.nKind = kRefInstance;
  if (object.nKind == kHolderStructureInstance) owner.nKind = kRefStructure;
  owner.pObject = object.pObject;
  KeepStructureSlotOwner(pSlot, owner);
  return true;
}

// Pushes the member; nothing is pushed when the object has no storage,
// the slot is (and the error raised) when the load fails.
void ReadMember(CExecContext* p, const SMemberForm& form) noexcept {
  SObjectHolder object = TakeObjectHolder(p->m_CurrentObject);
  const CValueType type = PeekMemberType(p);
  if (form.bFirst) SkipMemberType(p, form);
  bool bDone = false;
  if (uint8_t* pBase = pMemberBase(p, object, form.part)) {
    bDone = bLoadRaw(p->m_pStackTop, pBase + form.nOffset, type.nCode(), &type, &p->m_clError);
    if (bDone && p->m_pStackTop->nKind() == kVtStructure)
      bDone = bKeepMemberOwner(p->m_pStackTop, object, &p->m_clError);
    ++p->m_pStackTop;
    bDone = p->bCheckStackEnd(&p->m_clError) && bDone;
    if (!form.bFirst) SkipMemberType(p, form);
  }
  ReleaseObjectHolder(object, p);
  if (!bDone) p->RaiseFatal();
}

// Stores the value into the member's storage: a plain number of the
// member's own code is copied, as the variable's assignment would do; any
// other value goes through a variable over the storage.
bool bStoreMember(CExecContext* p, const CStackEntry& value, uint8_t* pStorage, const CValueType& type,
                  CInstance* pOwner) noexcept {
  if (const uint32_t nBytes = nPlainMemberBytes(type); nBytes && value.nCode() == type.nCode()) {
    hot::CopyPlain(pStorage, value.m_abValue, nBytes);
    return true;
  }
  CVariable* pMember = pAllocVariable(type, pStorage, nullptr, 0);
  if (!pMember) {
    SetVmError(&p->m_clError, kErrNoMemory);
    return false;
  }
  SetOwnerInstance(*pMember, pOwner);
  const bool bDone = pMember->bSetPropriete(value, p, &p->m_clError, 0);
  pMember->Release();
  return bDone;
}

// Stores the top slot into the member and pops it (unless the object has
// no storage and the form stays).
void WriteMember(CExecContext* p, const SMemberForm& form) noexcept {
  SObjectHolder object = TakeObjectHolder(p->m_CurrentObject);
  const CValueType type = PeekMemberType(p);
  if (form.bFirst) SkipMemberType(p, form);
  if (p->nRunSlots() == 0) {
    // No value to store: refused as an instruction the stack cannot serve.
    ReleaseObjectHolder(object, p);
    SetVmError(&p->m_clError, kErrInvalidInstruction);
    p->RaiseFatal();
    return;
  }
  uint8_t* pBase = pMemberBase(p, object, form.part);
  CInstance* pOwner = form.bOwnerLink ? pHeldInstance(object) : nullptr;
  const bool bDone = pBase && bStoreMember(p, Top(p), pBase + form.nOffset, type, pOwner);
  if (pBase || form.bFirst || form.bAlways) {
    if (!form.bFirst) SkipMemberType(p, form);
    p->Pop();
  }
  ReleaseObjectHolder(object, p);
  if (!bDone) p->RaiseFatal();
}

// The offset of opcodes 93 and 94 for the running code's character mode;
// the pointer moves to the member type.
uint32_t ReadAlternativeOffset(CExecContext* p) noexcept {
  const uint8_t n = ReadU8(p);
  return nTakeTableEntry(p, n, n > 1 && nRunningCharacterMode(p) == 1 ? 1 : 0);
}

// The unread bytes of the version-7 forms: before the offset, then between
// the offset and the type, then after the type.
constexpr uint32_t kV7BeforeOffset = 4;
constexpr uint32_t kV7BeforeType = 8;
constexpr uint32_t kAfterType = 4;

// The operands of each form up to its member type.
SMemberForm BaseForm(CExecContext* p) noexcept { return {ReadU32(p), EPartOffset::kFirst, 0, false, false}; }
SMemberForm SecondForm(CExecContext* p, bool bWrite) noexcept {
  SkipOperand(p, 4);
  return {ReadU32(p), EPartOffset::kFirst, 0, false, bWrite};
}
SMemberForm V7Form(CExecContext* p, bool bWrite) noexcept {
  SkipOperand(p, kV7BeforeOffset);
  const uint32_t nOffset = ReadU32(p);
  SkipOperand(p, kV7BeforeType);
  return {nOffset, EPartOffset::kSecond, kAfterType, false, bWrite};
}
SMemberForm AlternativeForm(CExecContext* p) noexcept {
  return {ReadAlternativeOffset(p), EPartOffset::kSecond, kAfterType, true, true};
}

// The bytes of a plain member type at the instruction pointer (which stays
// there), as nPlainMemberBytes(PeekMemberType(p)) gives them, without the
// character mode: no plain code is remapped, and none is remapped into one.
uint32_t nPlainMemberAt(const uint8_t* pType, uint16_t* pCode) noexcept {
  uint32_t nParameters = 0;
  std::memcpy(pCode, pType, sizeof *pCode);
  std::memcpy(&nParameters, pType + sizeof *pCode, sizeof nParameters);
  return nParameters == 0 ? hot::nPlainBytes(*pCode) : 0;
}

// Pushes a plain number of 4 or 8 bytes as bLoadRaw does (the rest of the
// value area zeroed); the truth value and the other plain codes go through
// the load, which normalises or sizes them.
bool bPushPlainMember(CExecContext* p, const uint8_t* pMember, uint16_t nCode, uint32_t nBytes) noexcept {
  CStackEntry* pSlot = p->m_pStackTop++;
  bool bLoaded = true;
  if (nCode != 1 && (nBytes == 4 || nBytes == 8)) {
    std::memset(pSlot->m_abValue, 0, sizeof pSlot->m_abValue);
    std::memcpy(pSlot->m_abValue, pMember, nBytes);
    hot::SetPlain(*pSlot, nCode);
  } else {
    const CValueType type(nCode, 0);
    bLoaded = bLoadRaw(pSlot, pMember, nCode, &type, &p->m_clError);
  }
  return p->bCheckStackEnd(&p->m_clError) && bLoaded;
}

// Writes the top slot into the plain member and pops it, or pushes the
// member's value.
void AccessPlainMember(CExecContext* p, uint8_t* pMember, uint16_t nCode, uint32_t nBytes, bool bWrite) noexcept {
  if (bWrite) {
    hot::CopyPlain(pMember, Top(p).m_abValue, nBytes);
    p->Pop();
  } else if (!bPushPlainMember(p, pMember, nCode, nBytes)) {
    p->RaiseFatal();
  }
}

// Reads or writes a plain member of the usable instance by the form at the
// instruction pointer, as the form would on the instance made current;
// false, with the pointer back on the form, for any other form, member
// type or value.
bool bPlainMemberInPlace(CExecContext* p, CInstance* pInstance, SMemberForm (*pfnForm)(CExecContext*),
                         bool bWrite) noexcept {
  const uint8_t* pForm = p->m_pCodeInstance->m_pIp;
  ++p->m_pCodeInstance->m_pIp;
  const SMemberForm form = pfnForm(p);
  uint16_t nCode = 0;
  const uint32_t nBytes = nPlainMemberAt(p->m_pCodeInstance->m_pIp, &nCode);
  if (!nBytes || (bWrite && (p->nRunSlots() == 0 || Top(p).nCode() != nCode))) {
    p->m_pCodeInstance->m_pIp = pForm;
    return false;
  }
  uint8_t* pMember = pInstanceMemberBase(pInstance, nullptr, form.part) + form.nOffset;
  SkipMemberType(p, form);
  AccessPlainMember(p, pMember, nCode, nBytes, bWrite);
  return true;
}

// The alternative forms, which the compiler writes in the later tables,
// as bPlainMemberInPlace with AlternativeForm reads them.
bool bAlternativeInPlace(CExecContext* p, CInstance* pInstance, bool bWrite) noexcept {
  CRunningCode& code = *p->m_pCodeInstance;
  const auto nMode = [p] { return nRunningCharacterMode(p); };
  const uint8_t* pForm = code.m_pIp;
  if (!(bWrite ? hot::bAlternativeMember<true>(pInstance, pForm, p->m_pStackBase, code.m_pIp, p->m_pStackTop, nMode)
               : hot::bAlternativeMember<false>(pInstance, pForm, p->m_pStackBase, code.m_pIp, p->m_pStackTop, nMode)))
    return false;
  if (!bWrite && !p->bCheckStackEnd(&p->m_clError)) p->RaiseFatal();
  return true;
}

}  // namespace

void OpGetMember(CExecContext* p) noexcept { ReadMember(p, BaseForm(p)); }
void OpSetMember(CExecContext* p) noexcept { WriteMember(p, BaseForm(p)); }
void OpGetMember2(CExecContext* p) noexcept { ReadMember(p, SecondForm(p, false)); }
void OpSetMember2(CExecContext* p) noexcept { WriteMember(p, SecondForm(p, true)); }
void OpGetMemberV7(CExecContext* p) noexcept { ReadMember(p, V7Form(p, false)); }
void OpSetMemberV7(CExecContext* p) noexcept { WriteMember(p, V7Form(p, true)); }
void OpGetMemberAlt(CExecContext* p) noexcept { ReadMember(p, AlternativeForm(p)); }
void OpSetMemberAlt(CExecContext* p) noexcept {
  SMemberForm form = AlternativeForm(p);
  form.bOwnerLink = true;
  WriteMember(p, form);
}

bool bMemberByOffsetInPlace(CExecContext* p, CInstance* pInstance, OpcodeFn pfnNext) noexcept {
  struct SForm {
    OpcodeFn pfnHandler;
    SMemberForm (*pfnForm)(CExecContext*);
    bool bWrite;
  };
  static const SForm kForms[] = {
      {OpGetMember, BaseForm, false},
      {OpSetMember, BaseForm, true},
      {OpGetMember2, [](CExecContext* p) noexcept { return SecondForm(p, false); }, false},
      {OpSetMember2, [](CExecContext* p) noexcept { return SecondForm(p, true); }, true},
      {OpGetMemberV7, [](CExecContext* p) noexcept { return V7Form(p, false); }, false},
      {OpSetMemberV7, [](CExecContext* p) noexcept { return V7Form(p, true); }, true},
  };
  if (pfnNext == OpGetMemberAlt || pfnNext == OpSetMemberAlt)
    return bAlternativeInPlace(p, pInstance, pfnNext == OpSetMemberAlt);
  for (const SForm& form : kForms)
    if (form.pfnHandler == pfnNext) return bPlainMemberInPlace(p, pInstance, form.pfnForm, form.bWrite);
  return false;
}
