#include "vm/types/classes/MemberScope.h"

#include <new>

#include "vm/types/classes/AttributeList.h"
#include "vm/types/classes/MemberAccess.h"

namespace {

// Matches an entry to a key: optionally by the name as written, then by
// the lookup name.
template <class Entry>
Entry* pMatch(const std::vector<Entry*>& list, const CNameKey& key, bool byWrittenName) {
  if (byWrittenName && key.source) {
    for (Entry* e : list)
      if (e->name == key.source) return e;
  }
  for (Entry* e : list)
    if (e->lookupName == key.key) return e;
  return nullptr;
}

template <class Entry>
void DeleteAll(std::vector<Entry*>& list) {
  for (Entry* e : list) delete e;
  list.clear();
}

}  // namespace

CMemberScope::~CMemberScope() {
  Clear();
  delete m_pAttributes;
}

bool CMemberScope::AddBase(CMemberScope* base, uint8_t access, uint32_t offset) noexcept {
  if (!base) return false;
  try {
    m_bases.push_back({base, offset, access});
  } catch (...) {
    return false;
  }
  base->AddRef();
  NoteMembersChanged();
  m_nInstanceSize += base->m_nInstanceSize;
  m_nBasePartSize += base->m_nInstanceSize;
  return true;
}

void CMemberScope::Clear() noexcept {
  std::vector<SBaseLink> bases;
  bases.swap(m_bases);
  for (SBaseLink& link : bases) link.pBase->Release();
  DeleteAll(m_variables);
  DeleteAll(m_properties);
  DeleteAll(m_methods);
  DeleteAll(m_constants);
  DeleteAll(m_namedItems);
  m_pConstructor = nullptr;
  m_pDestructor = nullptr;
  NoteMembersChanged();
}

CVariableEntry* CMemberScope::pFindVariable(const CNameKey& key, uint8_t* access, bool byWrittenName) noexcept {
  if (CVariableEntry* e = pMatch(m_variables, key, byWrittenName)) {
    *access = CombineMemberAccess(*access, e->nFlags);
    return e;
  }
  const uint8_t given = *access;
  for (const SBaseLink& link : m_bases) {
    *access = CombineBaseAccess(given, link.nAccess);
    if (CVariableEntry* e = link.pBase->pFindVariable(key, access, byWrittenName)) return e;
  }
  *access = given;
  return nullptr;
}

CPropertyEntry* CMemberScope::pFindProperty(const CNameKey& key, uint8_t* access, uint8_t* getter, uint8_t* setter,
                                            bool byWrittenName) noexcept {
  if (CPropertyEntry* e = pMatch(m_properties, key, byWrittenName)) {
    *access = CombineMemberAccess(*access, e->nFlags);
    *getter = CombineMemberAccess(*getter, e->nGetterAccess);
    *setter = CombineMemberAccess(*setter, e->nSetterAccess);
    return e;
  }
  const uint8_t given[3] = {*access, *getter, *setter};
  for (const SBaseLink& link : m_bases) {
    *access = CombineBaseAccess(given[0], link.nAccess);
    *getter = CombineBaseAccess(given[1], link.nAccess);
    *setter = CombineBaseAccess(given[2], link.nAccess);
    if (CPropertyEntry* e = link.pBase->pFindProperty(key, access, getter, setter, byWrittenName)) return e;
  }
  *access = given[0];
  *getter = given[1];
  *setter = given[2];
  return nullptr;
}

CConstantEntry* CMemberScope::pFindConstant(const CNameKey& key, uint8_t* access, bool byWrittenName) noexcept {
  if (CConstantEntry* e = pMatch(m_constants, key, byWrittenName)) {
    *access = CombineMemberAccess(*access, e->nFlags);
    return e;
  }
  const uint8_t given = *access;
  for (const SBaseLink& link : m_bases) {
    *access = CombineBaseAccess(given, link.nAccess);
    if (CConstantEntry* e = link.pBase->pFindConstant(key, access, byWrittenName)) return e;
  }
  *access = given;
  return nullptr;
}

CMethodEntry* CMemberScope::pFindMethod(const CNameKey& key, uint8_t* access) noexcept {
  if (CMethodEntry* e = pMatch(m_methods, key, false)) {
    *access = CombineMemberAccess(*access, e->nFlags);
    return e;
  }
  const uint8_t given = *access;
  for (const SBaseLink& link : m_bases) {
    *access = CombineBaseAccess(given, link.nAccess);
    if (CMethodEntry* e = link.pBase->pFindMethod(key, access)) return e;
  }
  *access = given;
  return nullptr;
}

CVariableEntry* CMemberScope::pLocateVariable(std::u16string_view lookup, uint32_t* address,
                                              CMemberScope** declaring) noexcept {
  for (CVariableEntry* e : m_variables) {
    if (e->lookupName != lookup) continue;
    *address = e->bStatic() ? e->nOffset : e->nOffset + m_nBasePartSize;
    *declaring = this;
    return e;
  }
  for (const SBaseLink& link : m_bases) {
    if (CVariableEntry* e = link.pBase->pLocateVariable(lookup, address, declaring)) {
      if (!e->bStatic()) *address += link.nOffset;
      return e;
    }
  }
  return nullptr;
}

bool CMemberScope::bFindVariable(const CNameKey& key, uint32_t* address, CValueType* type,
                                 CMemberScope** declaring, const CAttributeList** attributes) noexcept {
  CMemberScope* found = nullptr;
  const CVariableEntry* e = pLocateVariable(key.key, address, &found);
  if (!e) return false;
  if (type) *type = e->type;
  if (declaring) *declaring = found;
  if (attributes) *attributes = e->pAttributes;
  return true;
}

CPropertyEntry* CMemberScope::pFindPropertyDeep(const char16_t* lookup, CMemberScope** declaring,
                                                uint32_t* offset) noexcept {
  if (CPropertyEntry* e = pOwnProperty(lookup)) {
    *declaring = this;
    return e;
  }
  for (const SBaseLink& link : m_bases) {
    const uint32_t before = *offset;
    *offset += link.nOffset;
    if (CPropertyEntry* e = link.pBase->pFindPropertyDeep(lookup, declaring, offset)) return e;
    *offset = before;
  }
  return nullptr;
}

CMethodEntry* CMemberScope::pFindMethodDeep(const char16_t* lookup, CMemberScope** declaring,
                                            uint32_t* offset) noexcept {
  if (CMethodEntry* e = pOwnMethod(lookup)) {
    *declaring = this;
    return e;
  }
  for (const SBaseLink& link : m_bases) {
    const uint32_t before = *offset;
    *offset += link.nOffset;
    if (CMethodEntry* e = link.pBase->pFindMethodDeep(lookup, declaring, offset)) return e;
    *offset = before;
  }
  return nullptr;
}

uint32_t CMemberScope::nInheritanceDepth(const CMemberScope* base) const noexcept {
  if (base == this) return 1;
  for (const SBaseLink& link : m_bases)
    if (uint32_t depth = link.pBase->nInheritanceDepth(base)) return depth + 1;
  return 0;
}

CMethodEntry* CMemberScope::pOwnMethod(std::u16string_view lookup) const noexcept {
  for (CMethodEntry* e : m_methods)
    if (e->lookupName == lookup) return e;
  return nullptr;
}

CPropertyEntry* CMemberScope::pOwnProperty(std::u16string_view lookup) const noexcept {
  for (CPropertyEntry* e : m_properties)
    if (e->lookupName == lookup) return e;
  return nullptr;
}

// The own list first, then each base with the access combined across the link.
template <class Entry, class Match>
Entry* CMemberScope::pFindWithAccess(std::vector<Entry*> CMemberScope::*list, const Match& match,
                                     uint8_t* access) noexcept {
  for (Entry* e : this->*list) {
    if (!match(*e)) continue;
    *access = CombineMemberAccess(*access, e->nFlags);
    return e;
  }
  const uint8_t given = *access;
  for (const SBaseLink& link : m_bases) {
    *access = CombineBaseAccess(given, link.nAccess);
    if (Entry* e = link.pBase->pFindWithAccess(list, match, access)) return e;
  }
  *access = given;
  return nullptr;
}

CNamedItemEntry* CMemberScope::pFindNamedItem(const CNameKey& key, uint8_t* access) noexcept {
  const std::u16string_view lookup(key.key);
  return pFindWithAccess(&CMemberScope::m_namedItems, [&](const CNamedItemEntry& e) { return e.name == lookup; },
                         access);
}

CNamedItemEntry* CMemberScope::pFindNamedItemByNumber(uint32_t number, uint8_t* access) noexcept {
  return pFindWithAccess(&CMemberScope::m_namedItems, [&](const CNamedItemEntry& e) { return e.nNumber == number; },
                         access);
}

namespace {

const std::u16string& MappedLookup(CVariableEntry& entry) {
  if (!entry.bMappedLookupMade) {
    std::u16string text;
    entry.mappedLookup = entry.pAttributes && entry.pAttributes->bText(kAttrDisplayName, &text)
                             ? LookupName(text)
                             : entry.lookupName;
    entry.bMappedLookupMade = true;
  }
  return entry.mappedLookup;
}

}  // namespace

CVariableEntry* CMemberScope::pFindVariableByMappedName(const CNameKey& key, uint32_t* offset) noexcept {
  const std::u16string_view lookup(key.key);
  try {
    for (CVariableEntry* e : m_variables) {
      if (MappedLookup(*e) != lookup) continue;
      *offset = e->bStatic() ? e->nOffset : e->nOffset + m_nBasePartSize;
      return e;
    }
  } catch (...) {
    return nullptr;
  }
  for (const SBaseLink& link : m_bases) {
    if (CVariableEntry* e = link.pBase->pFindVariableByMappedName(key, offset)) {
      if (!e->bStatic()) *offset += link.nOffset;
      return e;
    }
  }
  return nullptr;
}

namespace {

std::u16string DisplayText(const CAttributeList* attributes, const std::u16string& name) {
  std::u16string text;
  if (attributes && attributes->bText(kAttrDisplayName, &text)) return text;
  return name;
}

}  // namespace

std::u16string CMemberScope::pEntryText(const CMemberEntry& entry) { return DisplayText(entry.pAttributes, entry.name); }

std::u16string CMemberScope::pEntryText() const { return DisplayText(m_pAttributes, m_name); }
