/*
 * Keeps one entry per object met in a run, with the entry's index in m_entries serving as its
 * reference id. When writing, m_written leads from an object back to its entry. When reading,
 * places that name an id before its object exists queue in the entry, and bResolveEntry later
 * fills them all with the one object. Entries are held by pointer, so a record keeps its address
 * while the table grows.
 */
#include "vm/variables/serialization/ReferenceTable.h"

#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"

namespace {

// Whether an entry of one kind may serve a place of another.
bool bServes(ERecordKind nEntry, ERecordKind nWanted) noexcept {
  switch (nEntry) {
    case kRecordUnknown:
      return true;
    case kRecordStructure:
      return false;  // its one place is its own data
    case kRecordStructRef:
      return nWanted == kRecordStructRef;
    case kRecordInstance: case kRecordObject:
      return nWanted == kRecordInstance || nWanted == kRecordObject || nWanted == kRecordUnknown;
  }
  return false;
}

}  // namespace

// Leaves m_written alone, so an object added directly through here is not recognised when
// FindOrAddWrittenObject meets it later.
SObjectRecord* CReferenceTable::pAddWrittenObject(ERecordKind nKind, void* pObject, CMemberScope* pSecond,
                                                  uint32_t nFlags) {
  auto entry = std::make_unique<SObjectRecord>();
  entry->nKind = nKind;
  entry->pObject = pObject;
  entry->pDescription = pSecond;
  entry->nId = uint32_t(m_entries.size());
  entry->bMarked = (nFlags & kWrittenMarked) != 0;
  m_entries.push_back(std::move(entry));
  return m_entries.back().get();
}

SObjectRecord* CReferenceTable::FindOrAddWrittenObject(IReferenceContext& context, ERecordKind nKind, void* pObject,
                                                       CMemberScope* pSecond, uint32_t nFlags) {
  // A structure and its first member can start at the same address, so for structures held by
  // value the description is part of the key. For other kinds the address alone decides.
  const auto key = std::make_pair(pObject, nKind == kRecordStructure ? pSecond : nullptr);
  const auto [it, bNew] = m_written.try_emplace(key, uint32_t(m_entries.size()));
  if (!bNew) return context.bRepeatAllowed() ? m_entries[it->second].get() : nullptr;
  return pAddWrittenObject(nKind, pObject, pSecond, nFlags);
}

SObjectRecord* CReferenceTable::FindOrAddReferenceEntry(uint32_t nId, ERecordKind nKind, CMemberScope* pValue,
                                                        uint32_t nLimit) {
  if (nId >= nLimit) return nullptr;
  // Ids may arrive in any order: with 2 entries and id 4, entries 2, 3 and 4 are made, and only 4
  // takes a kind below. The nLimit test comes first so that an id from the input cannot grow the
  // table past that bound.
  while (m_entries.size() <= nId) {
    auto entry = std::make_unique<SObjectRecord>();
    entry->nId = uint32_t(m_entries.size());
    m_entries.push_back(std::move(entry));
  }
  SObjectRecord& entry = *m_entries[nId];
  if (!bServes(entry.nKind, nKind)) return nullptr;
  if (entry.nKind == kRecordUnknown) {
    entry.nKind = nKind;
    if (pValue) entry.pDescription = pValue;
  }
  return &entry;
}

SObjectRecord* CReferenceTable::FindOrAddReference(IReferenceContext& context, const SWaitingPlace& place,
                                                   uint32_t nId, ERecordKind nKind, CMemberScope* pValue,
                                                   uint32_t nLimit) {
  SObjectRecord* pEntry = FindOrAddReferenceEntry(nId, nKind, pValue, nLimit);
  if (!pEntry) return nullptr;
  if (!pEntry->pObject) {
    pEntry->places.push_back(place);
    return pEntry;
  }
  return context.bFillPlace(place, static_cast<CInstance*>(pEntry->pObject)) ? pEntry : nullptr;
}

bool CReferenceTable::bResolveEntry(IReferenceContext& context, SObjectRecord& entry, CInstance* pObject,
                                    CMemberScope* pDescription) {
  // The entry takes the object before filling the places, so if one refuses, Clear still releases
  // the count.
  entry.pObject = pObject;
  entry.pDescription = pDescription;
  entry.bHeld = true;
  for (const SWaitingPlace& place : entry.places)
    if (!context.bFillPlace(place, pObject)) return false;
  entry.places.clear();
  return true;
}

bool CReferenceTable::ResolveReferences(IReferenceContext& context) {
  // Stands in for each record beyond the entries. The size is compared afresh at each step because
  // reading a record can add entries.
  SObjectRecord unreferenced;
  for (size_t i = 0; context.bHasEntry(i); ++i)
    if (!context.bCheckEntry(i < m_entries.size() ? *m_entries[i] : unreferenced)) return false;
  return true;
}

void CReferenceTable::Clear() noexcept {
  for (auto& entry : m_entries) {
    // Written entries only borrow their objects; bHeld marks those whose count belongs to the
    // table.
    if (entry->pObject && entry->bHeld) CInstance::Release(static_cast<CInstance*>(entry->pObject), 0, nullptr, nullptr);
    entry->pObject = nullptr;
  }
  m_entries.clear();
  m_written.clear();
}

bool VisitReference(IReferenceVisitor& visitor, const SObjectRecord& entry) {
  switch (entry.nKind) {
    case kRecordStructure: case kRecordStructRef:
      return visitor.bVisitData(entry, nullptr, static_cast<const uint8_t*>(entry.pObject));
    case kRecordInstance: {
      auto* pInstance = static_cast<CInstance*>(entry.pObject);
      CClassDescription* pClass = pInstance->pDescription();
      return visitor.bVisitData(entry, pClass, pInstance->pDataBase() + pClass->nDataDisplacement());
    }
    case kRecordObject:
      return visitor.bVisitObject(entry, static_cast<CInstance*>(entry.pObject));
    default:
      return true;
  }
}
