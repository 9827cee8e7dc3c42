#include "vm/variables/serialization/DescriptionTable.h"

#include "vm/types/classes/ClassDescription.h"
#include "vm/types/memberaccess/MemberVisits.h"
#include "vm/variables/serialization/Serializer.h"

namespace {

std::u16string ShortName(const std::u16string& name) {
  const size_t nDot = name.rfind(u'.');
  return nDot == std::u16string::npos ? name : name.substr(nDot + 1);
}

std::u16string FileEntryName(const SDataFileDescription& file) {
  return file.ownerName.empty() ? file.fileName : file.ownerName + u"." + file.fileName;
}

// One slot per item; the item set only when it takes part.
std::vector<SEntrySlot> ItemSlots(const std::vector<SDataItemDescription>& items) {
  std::vector<SEntrySlot> slots(items.size());
  for (size_t i = 0; i < items.size(); ++i)
    if (bMemberTakesPart(items[i], 0)) slots[i].pItem = &items[i];
  return slots;
}

// Each taking-part slot takes the position of the first equal name.
void MatchSlots(std::vector<SEntrySlot>& slots, const std::vector<std::u16string>& names) {
  for (SEntrySlot& slot : slots) {
    if (!slot.pItem) continue;
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == slot.pItem->name) {
        slot.nPosition = int32_t(i);
        break;
      }
  }
}

bool bTrueAttribute(const SItemAttribute& attribute) noexcept {
  switch (attribute.nTypeCode) {
    case kTypeBoolean: case kTypeUInt32: case kTypeInt32:
      return attribute.nValue != 0;
    default:
      return false;
  }
}

}  // namespace

bool bMemberTakesPart(const SDataItemDescription& item, uint32_t nMode) noexcept {
  if (item.nFlags & kItemNotSerialised) return false;
  bool bModeOne = false;
  for (const SItemAttribute& attribute : item.attributes) {
    if (attribute.nKind == kItemAttrSerialised && !bTrueAttribute(attribute)) return false;
    bModeOne = bModeOne || attribute.nKind == kItemAttrModeOne;
  }
  return nMode == 0 || ((nMode & 1) != 0) == bModeOne;
}

uint8_t* pGetMemberExtension(CVariableEntry& member) {
  if (!member.pExtension) member.pExtension = std::make_unique<std::array<uint8_t, 16>>();
  return member.pExtension->data();
}

SClassEntry* CDescriptionTable::pAppend(std::unique_ptr<SClassEntry> entry) {
  m_entries.push_back(std::move(entry));
  return m_pCurrent = m_entries.back().get();
}

SClassEntry* CDescriptionTable::FindOrAddClassEntry(CMemberScope* pScope, CClassDescription* pClass) {
  for (auto& entry : m_entries)
    if (entry->pScope == pScope) return m_pCurrent = entry.get();
  auto entry = std::make_unique<SClassEntry>();
  entry->nId = uint32_t(m_entries.size());
  entry->pScope = pScope;
  entry->shortName = ShortName(pScope->Name());
  entry->qualifiedName = pClass ? pClass->FullName() : pScope->Name();
  entry->members.resize(pScope->m_variables.size());
  for (uint32_t i : SerializedMembers(pScope)) {
    const CVariableEntry* pMember = pScope->m_variables[i];
    entry->members[i].pMember = pMember;
    entry->memberNames.push_back(pMember->name);
    entry->memberTypes.push_back(pMember->type.nCode());
  }
  for (const SBaseLink& base : pScope->m_bases) entry->baseNames.push_back(base.pBase->Name());
  return pAppend(std::move(entry));
}

SClassEntry* CDescriptionTable::FindOrAddFileEntry(const SDataFileDescription& file) {
  for (auto& entry : m_entries)
    if (entry->pFile == &file) return m_pCurrent = entry.get();
  auto entry = std::make_unique<SClassEntry>();
  entry->nId = uint32_t(m_entries.size());
  entry->pFile = &file;
  entry->qualifiedName = FileEntryName(file);
  entry->shortName = ShortName(entry->qualifiedName);
  entry->members = ItemSlots(file.items);
  entry->keys = ItemSlots(file.keys);
  for (const SEntrySlot& slot : entry->members)
    if (slot.pItem) entry->memberNames.push_back(slot.pItem->name);
  return pAppend(std::move(entry));
}

SClassEntry* CDescriptionTable::MatchFileEntry(const SDataFileDescription& file) {
  // By the whole name: a file without owner is not another owner's file of
  // the same name.
  const std::u16string name = FileEntryName(file);
  SClassEntry* pEntry = nullptr;
  for (auto& entry : m_entries)
    if (entry->qualifiedName == name) {
      pEntry = entry.get();
      break;
    }
  if (!pEntry || pEntry->pFile || pEntry->pScope) return pEntry;
  pEntry->pFile = &file;
  pEntry->members = ItemSlots(file.items);
  pEntry->keys = ItemSlots(file.keys);
  MatchSlots(pEntry->members, pEntry->memberNames);
  MatchSlots(pEntry->keys, pEntry->memberNames);
  return pEntry;
}

SClassEntry* CDescriptionTable::pAddListed(SClassEntry entry) {
  return pAppend(std::make_unique<SClassEntry>(std::move(entry)));
}

SClassEntry* CDescriptionTable::pEntryById(uint32_t nId) noexcept {
  for (auto& entry : m_entries)
    if (entry->nId == nId) return entry.get();
  return nullptr;
}

SClassEntry* CDescriptionTable::pEntryByName(const std::u16string& name) noexcept {
  for (auto& entry : m_entries)
    if (entry->shortName == name || entry->qualifiedName == name) return entry.get();
  return nullptr;
}

const SMemberPlan& CDescriptionTable::MemberPlan(CMemberScope* pScope) {
  const auto [it, bNew] = m_plans.try_emplace(pScope);
  if (bNew) {
    it->second.members = SerializedMembers(pScope);
    for (uint32_t i : it->second.members) it->second.names.push_back(SerializedName(*pScope->m_variables[i]));
  }
  return it->second;
}

void CDescriptionTable::Clear() noexcept {
  m_entries.clear();
  m_plans.clear();
  m_pCurrent = nullptr;
}
