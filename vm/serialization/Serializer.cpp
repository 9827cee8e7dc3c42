/*
 * Runs a whole serialization or deserialization and leaves the format to methods such as
 * bWriteRoot and bReadRoot, which derived classes supply. Objects met during a run are kept in
 * m_records, found again by address and description or by id, and member plans are cached per
 * scope. ReleaseRecords drops both between runs but leaves the class entries in m_entries. The
 * remaining helpers choose the class and instance that a value being read is put into.
 */
#include "vm/serialization/Serializer.h"

#include "common/errors/CXError.h"
#include "vm/arrays/Array.h"
#include "vm/builtins/AttributeList.h"
#include "vm/classes/ClassDescription.h"
#include "vm/classes/Instance.h"
#include "vm/instances/ObjectSlot.h"
#include "vm/memberaccess/MemberVisits.h"
#include "vm/serialization/HeldObjects.h"
#include "vm/serialization/SerializerErrors.h"
#include "vm/variables/IVariable.h"

bool bIsSerializableRoot(uint16_t nCode) noexcept {
  switch (nCode & 0xfeff) {
    case kVtFixedArray: case kVtDynamicArray: case kVtStructure:
    case kVtClassInstance: case kVtClassReference: case kVtAnyClass:
    case kVtArray: case kVtMemberObject:  // associative arrays; lists, queues and stacks
      return true;
    default:
      return false;
  }
}

// No dimensions means the array was never shaped, so it is initialised with its own kind;
// otherwise the existing array is redimensioned.
bool bShapeArray(CArray* pArray, uint32_t nDimensions, const int32_t* pSizes, CExecContext* pContext,
                 CXError* pError) noexcept {
  if (pArray->nDimensions() == 0)
    return pArray->bInitDimensions(nDimensions, pSizes, pArray->nKind(), nullptr, pContext, pError);
  return pArray->bRedimension(nDimensions, pSizes, pContext, pError);
}

// The results are positions in the scope's own m_variables; base members are not included, so
// callers walk m_bases themselves.
std::vector<uint32_t> SerializedMembers(CMemberScope* pScope) noexcept {
  std::vector<uint32_t> members;
  for (uint32_t i = 0; i < pScope->m_variables.size(); ++i)
    if (bSerialised(*pScope, i, 0)) members.push_back(i);
  return members;
}

std::u16string SerializedName(const CVariableEntry& member) {
  std::u16string name;
  if (member.pAttributes && member.pAttributes->bText(kAttrDisplayName, &name) && !name.empty()) return name;
  return member.name;
}

CSerializer::CSerializer(CExecContext* pContext, CXError* pError, uint32_t nOptions) noexcept
    : m_pContext(pContext), m_pError(pError), m_nOptions(nOptions) {}

CSerializer::~CSerializer() { ReleaseRecords(); }

void CSerializer::ReleaseRecords() noexcept {
  // While reading, each record holds the reference its creation took.
  for (auto& record : m_records) {
    // pFindOrAddRecord takes no reference and sets neither bHeld nor places, so a record it makes
    // only borrows its object and is not released unless one of them is set later.
    if (record->pObject && (record->bHeld || (record->nKind == kRecordInstance && !record->places.empty())))
      CInstance::Release(static_cast<CInstance*>(record->pObject), 0, nullptr, nullptr);
    record->pObject = nullptr;
  }
  // The index holds positions in m_records and is keyed by address, so it must be emptied with
  // them: an old entry would point at a record that is gone, or match a new object at a reused
  // address.
  m_records.clear();
  m_recordIndex.clear();
  m_plans.clear();
}

uint32_t CSerializer::nAcceptRoot(const void* pStorage, const CValueType& type) noexcept {
  // Cleared first, so a refused root does not leave the previous run's pointer behind.
  m_pRoot = nullptr;
  if (!pStorage || !bIsSerializableRoot(type.nCode())) return kRootNotSerializable;
  m_pRoot = static_cast<uint8_t*>(const_cast<void*>(pStorage));
  m_rootType = type;
  return kRootStored;
}

bool CSerializer::bSerialize(const void* pStorage, const CValueType& type, IVariable* pDestination) noexcept {
  // Records of an earlier run would make its instances look like repeats in this one.
  ReleaseRecords();
  if (nAcceptRoot(pStorage, type) != kRootStored) {
    SetSerializerError(m_pError, kErrSerializeBadRoot);
    return false;
  }
  // The destination is touched only after the root and all pending records were written, so a
  // failed run leaves it as it was.
  return bWriteRoot(m_pRoot, m_rootType) && bWritePendingRecords() && bWriteOutput(pDestination);
}

bool CSerializer::bDeserialize(IVariable* pSource, void* pStorage, const CValueType& type) noexcept {
  // Input is read first; if that fails, neither the records nor the root are changed.
  if (!bReadInput(pSource)) return false;
  ReleaseRecords();
  if (nAcceptRoot(pStorage, type) != kRootStored) {
    SetSerializerError(m_pError, kErrSerializeBadRoot);
    return false;
  }
  const bool bDone = bReadRoot(m_pRoot, m_rootType) && bResolvePending();
  // Done after a failure too, so references taken while reading do not linger until the next run.
  ReleaseRecords();
  return bDone;
}

bool CSerializer::bSerializeVariable(IVariable* pRoot, IVariable* pDestination) noexcept {
  const CValueType* pType = pRoot ? pRoot->pGetValueTypeRecord() : nullptr;
  if (!pType) {
    SetSerializerError(m_pError, kErrSerializeBadRoot);
    return false;
  }
  return bSerialize(pRoot->pGetData(), *pType, pDestination);
}

bool CSerializer::bDeserializeVariable(IVariable* pSource, IVariable* pRoot) noexcept {
  const CValueType* pType = pRoot ? pRoot->pGetValueTypeRecord() : nullptr;
  if (!pType) {
    SetSerializerError(m_pError, kErrSerializeBadRoot);
    return false;
  }
  // Asked before the source is read, so a variable that refuses changes costs no parsing and keeps
  // its value.
  if (pRoot->bRefuseChange(m_pError)) return false;
  return bDeserialize(pSource, pRoot->pGetData(), *pType);
}

// The description is part of the key because a structure and its first member can share an address
// yet are different objects. The new id equals the record's position, starting at 0. Null means a
// repeat where bRepeatAllowed() is false.
SObjectRecord* CSerializer::pFindOrAddRecord(ERecordKind nKind, void* pObject, CMemberScope* pDescription) noexcept {
  const auto [it, bNew] = m_recordIndex.try_emplace({pObject, pDescription}, uint32_t(m_records.size()));
  if (!bNew) return bRepeatAllowed() ? m_records[it->second].get() : nullptr;
  auto record = std::make_unique<SObjectRecord>();
  record->nKind = nKind;
  record->pObject = pObject;
  record->pDescription = pDescription;
  record->nId = uint32_t(m_records.size());
  m_records.push_back(std::move(record));
  return m_records.back().get();
}

// Built on first use and kept until ReleaseRecords. Entry k of members and entry k of names
// describe the same variable.
const SMemberPlan& CSerializer::MemberPlan(CMemberScope* pScope) noexcept {
  const auto [it, bNew] = m_plans.try_emplace(pScope);
  if (bNew) {
    it->second.members = SerializedMembers(pScope);
    for (uint32_t i : it->second.members) it->second.names.push_back(SerializedName(*pScope->m_variables[i]));
  }
  return it->second;
}

// The limit is tested before the table grows, so an id out of range cannot enlarge it. With 2
// records and a limit of 10, id 5 adds blank records 2 to 5 and returns the last; id 10 gives
// null.
SObjectRecord* CSerializer::pRecordById(uint32_t nId, uint32_t nLimit) noexcept {
  if (nId >= nLimit) return nullptr;
  while (m_records.size() <= nId) {
    auto record = std::make_unique<SObjectRecord>();
    record->nId = uint32_t(m_records.size());
    m_records.push_back(std::move(record));
  }
  return m_records[nId].get();
}

// An entry is made once per scope, and pClass matters only then. Entries are allocated singly, so
// returned pointers survive growth of m_entries.
SClassEntry* CSerializer::pEntryFor(CMemberScope* pScope, CClassDescription* pClass) noexcept {
  for (auto& entry : m_entries)
    if (entry->pScope == pScope) return entry.get();
  auto entry = std::make_unique<SClassEntry>();
  entry->nId = uint32_t(m_entries.size());
  entry->pScope = pScope;
  const std::u16string& name = pScope->Name();
  const size_t nDot = name.rfind(u'.');
  // The short name is what follows the last dot: "A.B.C" gives "C", and a name without a dot is
  // used whole.
  entry->shortName = nDot == std::u16string::npos ? name : name.substr(nDot + 1);
  entry->qualifiedName = pClass ? pClass->FullName() : name;
  for (uint32_t i : SerializedMembers(pScope)) {
    entry->memberNames.push_back(pScope->m_variables[i]->name);
    entry->memberTypes.push_back(pScope->m_variables[i]->type.nCode());
  }
  for (const SBaseLink& base : pScope->m_bases) entry->baseNames.push_back(base.pBase->Name());
  m_entries.push_back(std::move(entry));
  return m_entries.back().get();
}

// The declared class is tried by either name before the resolver is asked. An inheritance depth of
// 0 counts as unrelated; with no declared class, whatever the resolver finds is accepted.
CClassDescription* CSerializer::pClassForEntry(const SClassEntry& entry, CClassDescription* pDeclared) noexcept {
  CClassDescription* pFound = nullptr;
  if (pDeclared && (entry.shortName == pDeclared->Name() || entry.qualifiedName == pDeclared->FullName()))
    pFound = pDeclared;
  else if (m_pResolver)
    pFound = m_pResolver->pFindClass(entry.shortName.c_str(), entry.qualifiedName.c_str(), m_pError);
  // Only the declared class or one derived from it may be rebuilt.
  if (!pFound || (pDeclared && pFound->nInheritanceDepth(pDeclared) == 0)) {
    SetBadInput(m_pError, u"Classe incompatible");
    return nullptr;
  }
  return pFound;
}

bool CSerializer::bFillPlace(SObjectRecord& record, const SWaitingPlace& place) noexcept {
  // Only for this kind is pObject a CInstance, as the cast below requires.
  if (record.nKind != kRecordInstance) return false;
  auto* pDeclared = static_cast<CClassDescription*>(place.type.pDescription());
  return CObjectSlot(place.pStorage)
      .bAssign(pDeclared, nullptr, static_cast<CInstance*>(record.pObject), m_pContext, m_pError);
}

// A usable held instance supplies its class when the name is empty or matches. Any other name goes
// through pClassForEntry, with the declared type checked afterwards by bIsOfNamedType. With
// neither a name nor a usable instance the result is null and no error is set here.
CClassDescription* CSerializer::pObjectClass(std::u16string_view name, const CValueType& declared,
                                              CInstance* pHeld) noexcept {
  INamedType* pType = declared.pNamedType();
  CClassDescription* pClass = nullptr;
  if (bUsable(pHeld) &&
      (name.empty() || bSameName(pHeld->pDescription()->Name().c_str(), std::u16string(name).c_str())))
    pClass = pHeld->pDescription();
  else if (!name.empty()) {
    SClassEntry entry;
    entry.shortName = entry.qualifiedName = std::u16string(name);
    pClass = pClassForEntry(entry, nullptr);
  }
  if (!pClass) return nullptr;
  if (pType && !bIsOfNamedType(pClass, pType)) {
    SetBadInput(pError(), u"Classe incompatible");
    return nullptr;
  }
  return pClass;
}

// Reuse needs exactly the same class, not a derived one. The added reference makes both paths
// alike: the caller owns one reference whether the instance was held or created.
CInstance* CSerializer::pInstanceForPlace(CInstance* pHeld, CClassDescription* pClass) noexcept {
  if (bUsable(pHeld) && pHeld->pDescription() == pClass) {
    pHeld->AddRef();
    return pHeld;
  }
  return CInstance::pCreate(pClass, m_pContext, pClass->Name().c_str(), m_pError);
}
