#include "vm/code/codeinstances/VariableFrame.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/values/TypeCodes.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/classes/AttributeList.h"
#include "vm/types/dictionary/FoldedName.h"
#include "vm/types/frames/ArgumentIndirection.h"
#include "vm/types/frames/ProcFrame.h"
#include "vm/types/pools/ThreadPools.h"
#include "vm/variables/model/DeclaredInstance.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {
// Every storage block is at least one stack value wide, so the value
// operations of any type find room for their data.
constexpr uint32_t kMinStorage = 32;
// Option of the argument check: an array of other element types is taken
// by value.
constexpr uint32_t kCheckCopyOtherElements = 0x100;

// Null, a caller's variable or several values: the variable's own
// assignment rules and the type of the first value decide.
bool bCheckedAsValue(const CStackEntry& argument) noexcept {
  const uint16_t nCode = argument.nCode();
  return !argument.bIsNull() && nCode != kSlotVariable && nCode != kSlotVariableRef && nCode != kSlotMultipleValues;
}

// Checks a value given to a declared variable: a typed one must accept its
// kind. An untyped one (50) takes the type the value calls for when that
// is not the value's own (*pType, to be released by the caller); a value
// of its own type is left to the variable's adoption of types. False with
// the error set.
bool bArgumentFits(const SCodeVariable& declaration, const CStackEntry& argument, CValueType* pType,
                   CXError* pError) noexcept {
  if (!bCheckedAsValue(argument)) return true;
  bool bByValue = !(declaration.nDeclarationFlags & 3);
  if (declaration.nTypeCode == kTypeCountedObject) {
    if (!bValueCopyType(argument, bByValue, pType, pError)) return false;
    if (pType->nCode() == argument.nKind()) {
      pType->Release();
      pType->SetCode(0);
    }
    return true;
  }
  // An enumeration or combination also takes a text that names its value:
  // its assignment looks the name up and refuses what the set lacks.
  if (declaration.nTypeCode == kTypeEnumeration || declaration.nTypeCode == kTypeCombination) return true;
  // Without the text-lookup option the check leaves the argument as it is.
  return bCheckArgumentType(declaration.type, const_cast<CStackEntry*>(&argument), kCheckCopyOtherElements,
                            &bByValue, pError);
}

// Whether the argument is a value of the declared plain number type: it
// needs neither a check nor a conversion.
bool bOfOwnNumberType(const CValueType& type, const CStackEntry* pArgument) noexcept {
  return pArgument && pArgument->nCode() == type.nCode() && nPlainNumberSize(type.nCode()) != 0;
}

// Gives the variable the value of its own plain number type directly; false
// when the value or the variable needs the generic assignment.
bool bStoredDirectly(CVariable& variable, const CStackEntry& argument) noexcept {
  if (!bOfOwnNumberType(variable.m_type, &argument) || variable.m_nProperty != -1 ||
      variable.nKind() != kVarKindSimple)
    return false;
  std::memcpy(variable.m_pStorage, argument.pValue(), nPlainNumberSize(argument.nCode()));
  return true;
}
// Copies a plain number's bytes (fixed sizes keep the copy inline).
void CopyNumber(void* pTo, const void* pFrom, uint32_t nSize) noexcept {
  switch (nSize) {
    case 1: std::memcpy(pTo, pFrom, 1); break;
    case 2: std::memcpy(pTo, pFrom, 2); break;
    case 4: std::memcpy(pTo, pFrom, 4); break;
    default: std::memcpy(pTo, pFrom, 8); break;
  }
}
// Gives a kept variable of a plain number type the argument p of the n
// below pFirst, or zero when the call gives none; false when the argument
// is neither of the variable's type nor an integer it holds exactly.
bool bStoreNumberArgument(CVariable& variable, uint32_t p, const CStackEntry* pFirst, uint32_t n) noexcept {
  const uint16_t nCode = variable.m_type.nCode();
  if (p >= n)
    std::memset(variable.m_pStorage, 0, nPlainNumberSize(nCode));
  else if (pFirst[p].nCode() == nCode)
    CopyNumber(variable.m_pStorage, pFirst[p].pValue(), nPlainNumberSize(nCode));
  else
    return pFirst[p].bIntegerInto(variable.m_pStorage, nCode);
  return true;
}
// Runs use on the value of the caller's variable the argument holds; the
// value is given back after.
template <class Use>
bool bWithValueOf(const CStackEntry& argument, CExecContext* pContext, CXError* pError, Use&& use) noexcept {
  CStackEntry value{};
  value.SetEmpty();
  const bool bDone =
      static_cast<IVariable*>(argument.pPointer())->bGetPropriete(&value, pContext, pError, 0) && use(value);
  if (value.m_nOwns) value.Clear(pContext);
  return bDone;
}
// A caller's variable given to a parameter by value, or passed on as a
// value object (as the argument services pass a procedure's arguments on):
// the parameter takes the variable's value.
bool bReadsThrough(const SCodeVariable& declaration, const CStackEntry* pArgument) noexcept {
  if (!pArgument || !pDesignatedVariable(*pArgument)) return false;
  return pArgument->nKind() == kSlotValueObject || !(declaration.nDeclarationFlags & 3);
}
// A Null argument given to a parameter of a simple type other than the
// variant: the parameter starts at its type's default value, as an omitted
// one does, rather than taking the Null converted.
bool bNullLeavesDefault(const SCodeVariable& declaration, const CStackEntry& argument) noexcept {
  const uint16_t nCode = declaration.type.nCode() & 0xfeff;
  return argument.bIsNull() && bIsSimpleCode(nCode) && nCode != kTypeVariant;
}
}  // namespace

void CVariableFrame::SStorageRelease::operator()(uint8_t* pBlock) const noexcept {
  if (nSize == kMinStorage)
    PoolGive(kPooledFrameStorage, pBlock);
  else
    std::free(pBlock);
}

bool CVariableFrame::bReserve(uint32_t nCount) noexcept {
  if (m_slots.capacity() >= m_nBound + nCount) return true;  // a reused frame mostly has the room
  try {
    m_slots.reserve(m_nBound + nCount);
    return true;
  } catch (...) {
    return false;
  }
}

void CVariableFrame::Name(CVariable& variable, const SName& name) noexcept {
  if (name.pShared && !name.pShared->bIsNull())
    variable.m_name = *name.pShared;
  else
    variable.m_name.nAssignWideZ(name.psz);
}

bool CVariableFrame::bAdd(const SName& name, const CValueType& type, uint32_t nStorageSize,
                          const CStackEntry* pArgument, CExecContext* pContext, CXError* pError) noexcept {
  // The slot is made in place after the bound ones (the frame's room is
  // mostly reserved) and dropped again when its variable cannot be made.
  DropKept();
  try {
    m_slots.emplace_back();
  } catch (...) {
    return false;
  }
  SSlot& slot = m_slots.back();
  const uint32_t nSize = std::max(nStorageSize, kMinStorage);
  // Most locals are numbers: their blocks come from the thread's pool.
  void* pBlock = nSize == kMinStorage ? pPoolTake(kPooledFrameStorage, nSize) : std::malloc(nSize);
  if (pBlock) {
    std::memset(pBlock, 0, nSize);
    slot.storage = std::unique_ptr<uint8_t, SStorageRelease>(static_cast<uint8_t*>(pBlock), SStorageRelease{nSize});
    slot.pVariable = pAllocVariable(type, slot.storage.get(), this, 0);
  }
  if (!slot.pVariable) {
    m_slots.pop_back();
    return false;
  }
  ++m_nBound;
  CVariable* pVariable = slot.pVariable;
  Name(*pVariable, name);
  if (!pVariable->bInitVariable(0, pArgument, pError) || !bGiveDeclaredInstance(*pVariable, pContext, pError))
    return false;
  if (pArgument)
    return bStoredDirectly(*pVariable, *pArgument) || pVariable->bSetPropriete(*pArgument, pContext, pError, 0);
  // Dates and times start at the current date and time.
  return !bTakesClockDefault(type) || bInitDefaultValue(pContext, type, pVariable->m_pStorage, pError);
}

bool CVariableFrame::bRebindKept(const SCodeVariable& declaration, const CStackEntry* pArgument) noexcept {
  if (m_nBound >= m_slots.size() || (declaration.nDeclarationFlags & 3)) return false;
  // A kept variable holds nothing of the declaration it was bound from: one
  // of the same type and room serves any declaration, once named after it.
  SSlot& kept = m_slots[m_nBound];
  CVariable* pVariable = kept.pVariable;
  // A kept variable is of a plain number type, which holds no object: its
  // type equals the declaration's when their bytes do.
  if (std::memcmp(&pVariable->m_type, &declaration.type, sizeof(CValueType)) != 0 ||
      kept.storage.get_deleter().nSize < declaration.nStorageSize ||
      (pArgument && !bOfOwnNumberType(declaration.type, pArgument)))
    return false;
  ++m_nBound;
  Name(*pVariable, {&declaration.name, declaration.pszName});
  // A plain number starts from the argument's bytes or from zero; its
  // storage needs no set-up by its type (option 0x4).
  pVariable->bInitVariable(0x4, nullptr, nullptr);
  const uint32_t nSize = nPlainNumberSize(declaration.type.nCode());
  if (pArgument)
    std::memcpy(pVariable->m_pStorage, pArgument->pValue(), nSize);
  else
    std::memset(pVariable->m_pStorage, 0, nSize);
  return true;
}

CVariable* CVariableFrame::pDesignating(const CStackEntry& indirection) noexcept {
  SSlot& slot = m_slots[m_nBound - 1];
  if (slot.pReferenced) slot.pReferenced = indirection.pDesignatedSlot()->pValue();
  return slot.pVariable;
}

bool CVariableFrame::bBind(const SCodeVariable& declaration, const CStackEntry* pArgument, CExecContext* pContext,
                           CXError* pError) noexcept {
  if (pArgument && pArgument->nKind() == kSlotIndirection)
    return bBindThroughIndirection(*pArgument, declaration.nDeclarationFlags & 3, pContext, pError,
                                   [&](CStackEntry* pValue) {
                                     return bBind(declaration, pValue, pContext, pError) ? pDesignating(*pArgument)
                                                                                         : nullptr;
                                   });
  if (pArgument && nReferenceBinding(declaration, *pArgument, pContext, pError) == 1) return false;
  if (bReadsThrough(declaration, pArgument))
    return bWithValueOf(*pArgument, pContext, pError,
                        [&](const CStackEntry& value) { return bBind(declaration, &value, pContext, pError); });
  if (pArgument && bNullLeavesDefault(declaration, *pArgument)) return bBindDefinedDefault(declaration, pContext, pError);
  if (bRebindKept(declaration, pArgument)) return true;
  CValueType given;
  const bool bChecked = !pArgument || bOfOwnNumberType(declaration.type, pArgument);
  if (!bChecked && !bArgumentFits(declaration, *pArgument, &given, pError)) return false;
  // An untyped parameter may take the type its argument calls for.
  const CValueType& type = given.nCode() != 0 ? given : declaration.type;
  // A plain number fits the smallest block: its type needs no size lookup.
  const uint32_t nTypeSize = nPlainNumberSize(type.nCode()) ? 0 : type.nStorageSize();
  const bool bAdded = bAdd({&declaration.name, declaration.pszName}, type,
                           std::max(declaration.nStorageSize, nTypeSize), pArgument, pContext, pError);
  given.Release();
  if (!bAdded) return false;
  SSlot& slot = m_slots[m_nBound - 1];
  if (declaration.nDeclarationFlags & 3) slot.pReferenced = pArgument ? pArgument->pValue() : slot.storage.get();
  return true;
}

bool CVariableFrame::bBindDefinedDefault(const SCodeVariable& declaration, CExecContext* pContext,
                                         CXError* pError) noexcept {
  if (!bBind(declaration, nullptr, pContext, pError)) return false;
  m_slots[m_nBound - 1].pVariable->m_nFlags |= kVarDefined;
  return true;
}

CVariable* CVariableFrame::pCheckedCaller(const SCodeVariable& declaration, const CStackEntry& argument) noexcept {
  if (!(declaration.nDeclarationFlags & 3) || declaration.nTypeCode == kTypeCountedObject) return nullptr;
  IVariable* pCaller = pDesignatedVariable(argument);
  if (!pCaller || pCaller->nGetKind() != kVariableKindPlain) return nullptr;
  auto* pVariable = static_cast<CVariable*>(pCaller);
  // A local standing for an object passed on by reference is the object's
  // own: its value, not the local, meets the parameter's type.
  return pVariable->m_type.nCode() == kSlotVariableRef ? nullptr : pVariable;
}

int CVariableFrame::nReferenceBinding(const SCodeVariable& declaration, const CStackEntry& argument,
                                      CExecContext* pContext, CXError* pError) noexcept {
  CVariable* pCaller = pCheckedCaller(declaration, argument);
  return pCaller ? nCheckReferenceBinding(declaration.type, *pCaller, pContext, pError) : 0;
}

bool CVariableFrame::bAssociateReference(const SCodeVariable& declaration, const CStackEntry& argument,
                                         IInstanceHolder* pOwner, CXError* pError) noexcept {
  CVariable* pCaller = pCheckedCaller(declaration, argument);
  if (!pCaller || !bHasAttribute(declaration.pAttributes, kAttrAssociation)) return true;
  return m_associations.bAssociate(*pCaller, pOwner, pError);
}

bool CVariableFrame::bBindExtra(const CStackEntry& argument, CExecContext* pContext, CXError* pError) noexcept {
  if (argument.nKind() == kSlotIndirection)
    return bBindThroughIndirection(argument, false, pContext, pError, [&](CStackEntry* pValue) {
      return bBindExtra(*pValue, pContext, pError) ? pDesignating(argument) : nullptr;
    });
  // A caller's variable given beyond the declared parameters: its value.
  if (pDesignatedVariable(argument))
    return bWithValueOf(argument, pContext, pError, [&](const CStackEntry& value) {
      return bAdd({nullptr, u""}, CValueType(kTypeVariant, 0), 0, &value, pContext, pError);
    });
  if (!bAdd({nullptr, u""}, CValueType(kTypeVariant, 0), 0, &argument, pContext, pError)) return false;
  m_slots[m_nBound - 1].pReferenced = argument.pValue();
  return true;
}

CVariableFrame::~CVariableFrame() { Release(nullptr); }

void CVariableFrame::Release(CExecContext*, bool bKeep) noexcept {
  m_associations.Undo();
  const auto bound = m_slots.begin() + m_nBound;
  m_nBound = 0;
  if (!bKeep || !std::all_of(m_slots.begin(), bound, [](const SSlot& slot) { return bKeepable(slot, 1); })) {
    ReleaseSlots(m_slots.begin());
    return;
  }
  // What is kept holds no value, no name and no mark, as a new variable:
  // nothing of the declarations or of the values bound waits for the next
  // binding. The kept ones of earlier bindings after them stay as well.
  for (auto it = m_slots.begin(); it != bound; ++it) {
    it->pVariable->FreeVariableStorage();
    it->pVariable->m_name.Release();
    it->pVariable->m_nFlags &= ~kVarMarked;
    it->folded.clear();
    it->pStandsFor = nullptr;
  }
}

void CVariableFrame::DropKept() noexcept {
  if (m_nBound < m_slots.size()) ReleaseSlots(m_slots.begin() + m_nBound);
}

// A plain number by value holds nothing to release at the frame's end, so
// its variable may wait for the next binding; one another holder still
// references (a reference taken by the code) goes as usual.
bool CVariableFrame::bKeepable(const SSlot& slot, int32_t nRefs) noexcept {
  const CVariable* pVariable = slot.pVariable;
  return pVariable && !slot.pReferenced && pVariable->nRefCount() == nRefs && pVariable->nKind() == kVarKindSimple &&
         pVariable->m_nProperty == -1 && !pVariable->pAttachedObject() &&
         // a proxy handed out would show the next call's local
         !pVariable->bHasProxy() && nPlainNumberSize(pVariable->m_type.nCode()) != 0;
}

bool CVariableFrame::bKeepsNumbers(const std::vector<SCodeVariable>& declarations, uint32_t nOtherRefs) noexcept {
  if (declarations.size() != m_nBound) return false;
  for (uint32_t i = 0; i < m_nBound; ++i) {
    const SSlot& slot = m_slots[i];
    // A type taken from a value goes with the value.
    if (!bKeepable(slot, int32_t(nOtherRefs) + 1) || (slot.pVariable->m_nFlags & kVarAdoptedType)) return false;
  }
  for (uint32_t i = 0; i < m_nBound; ++i) m_slots[i].pVariable->m_nFlags &= ~kVarMarked;
  return true;
}

bool CVariableFrame::bRebindNumbers(const std::vector<SCodeVariable>& declarations, const CStackEntry* pFirst,
                                    uint32_t n) noexcept {
  // The declarations may have been read again since the frame was bound.
  if (declarations.size() != m_nBound) return false;
  for (uint32_t i = 0; i < m_nBound; ++i) {
    CVariable* pVariable = m_slots[i].pVariable;
    const SCodeVariable& declaration = declarations[i];
    // A plain number holds no object: its type is the declaration's when
    // their bytes are equal; its name is the declaration's shared text.
    if (std::memcmp(&pVariable->m_type, &declaration.type, sizeof(CValueType)) != 0 ||
        pVariable->m_name.pText() != declaration.name.pText() ||
        !bStoreNumberArgument(*pVariable, declaration.nParameter, pFirst, n))
      return false;
  }
  return true;
}

bool CVariableFrame::bStoreOwnNumbers(const std::vector<SCodeVariable>& declarations, const CStackEntry* pFirst,
                                      uint32_t n) noexcept {
  if (declarations.size() != m_nBound) return false;
  for (uint32_t i = 0; i < m_nBound; ++i)
    if (!bStoreNumberArgument(*m_slots[i].pVariable, declarations[i].nParameter, pFirst, n)) return false;
  return true;
}

void CVariableFrame::ReleaseSlots(std::vector<SSlot>::iterator first) noexcept {
  for (auto it = first; it != m_slots.end(); ++it) {
    SSlot& slot = *it;
    // A holder may reach the variable even after its thread or module; a
    // number keeps its last value, unless its type came from the value (the
    // type goes with the storage).
    const bool bNumber = !(slot.pVariable->m_nFlags & kVarAdoptedType) &&
                         nPlainNumberSize(slot.pVariable->m_type.nCode()) != 0;
    if (slot.pVariable->bHandOverLocalStorage(bNumber)) (void)slot.storage.release();
    slot.pVariable->Release();
  }
  m_slots.erase(first, m_slots.end());
}

CVariable* CVariableFrame::pFind(const std::u16string& name) const noexcept {
  CFoldedName folded(name.c_str(), int32_t(name.size()));
  // A debugger or another thread may search a bound frame too: the folded
  // names are made under the lock (the lock does not cover binding or
  // releasing the frame's variables).
  const std::lock_guard<std::mutex> lock(m_foldLock);
  // A variable whose storage is already freed is no longer defined: it is
  // passed over.
  for (auto it = m_slots.begin(); it != m_slots.begin() + m_nBound; ++it) {
    if (!bFoldedName(*it) || it->folded != folded.psz()) continue;
    CVariable* pVariable = pNamed(uint32_t(it - m_slots.begin()));
    if (!pVariable->bRefuseChange(nullptr)) return pVariable;
  }
  return nullptr;
}

// Calls bind variables far more often than names are searched: a name is
// folded when it is first compared. False for an unnamed variable or when
// out of memory.
bool CVariableFrame::bFoldedName(const SSlot& slot) noexcept {
  if (!slot.folded.empty()) return true;
  const char16_t* pszName = slot.pVariable->m_name.pszGet();
  if (!pszName || !*pszName) return false;
  try {
    slot.folded = CFoldedName(pszName).psz();
  } catch (...) {
    return false;
  }
  return !slot.folded.empty();
}

uint32_t CVariableFrame::nWriteImage(CBinaryStream& stream, IValueTypeContext* pTypes, CXError* pError) const noexcept {
  stream.WriteInt32(nCount());
  for (uint32_t i = 0; i < m_nBound; ++i) {
    const SSlot& slot = m_slots[i];
    const uint32_t nBlock = stream.nBeginSizedBlock();
    const char16_t* pszName = slot.pVariable->m_name.pszGet();
    stream.WriteStringRecord(pszName ? pszName : u"");
    CXError* pFailure = slot.pVariable->pWriteValueToStream(stream, pTypes);
    stream.nEndSizedBlock(nBlock);
    if (pFailure) {
      const uint32_t nCode = pFailure->nCode ? uint32_t(pFailure->nCode) : ~0u;
      if (pError) pError->CopyFrom(*pFailure);
      delete pFailure;
      return nCode;
    }
  }
  return 0;
}
