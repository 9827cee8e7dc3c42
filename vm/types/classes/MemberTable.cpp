#include "vm/types/classes/MemberTable.h"

#include <new>

#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/ClassReaderContext.h"
#include "vm/types/dictionary/FoldedName.h"

namespace {

CProcedure* pResolveProcedure(CClassDescription* description, uint64_t codeId) {
  IClassReaderContext* context = description->pReaderContext();
  return context ? context->pResolveProcedure(codeId, -1) : nullptr;
}

// The node of the class part that a scope describes, depth first.
CMemberTable* pNodeOf(CMemberTable* node, const CMemberScope* scope) {
  if (node->pDescription() == scope) return node;
  for (uint32_t i = 0; i < node->nChildCount(); ++i)
    if (CMemberTable* found = pNodeOf(node->pChild(i), scope)) return found;
  return nullptr;
}

}  // namespace

bool CMemberTable::Build(CClassDescription* description, uint32_t offset, uint32_t offsetWithDisplacement,
                         CMemberTable* parent) noexcept {
  Free();
  m_pDescription = description;
  m_pParent = parent;
  m_nDataOffset = offset;
  m_nDataOffsetWithDisplacement = offsetWithDisplacement;
  m_nMethodCount = uint32_t(description->m_methods.size());
  m_nPropertyCount = uint32_t(description->m_properties.size());
  const uint32_t children = uint32_t(description->m_bases.size());
  m_methodSlots.reset(new (std::nothrow) SMethodSlot[m_nMethodCount]());
  m_propertySlots.reset(new (std::nothrow) SPropertySlot[m_nPropertyCount]());
  m_children.reset(new (std::nothrow) CMemberTable[children]);
  if (!m_methodSlots || !m_propertySlots || !m_children) {
    Free();
    return false;
  }
  m_nChildCount = children;
  for (uint32_t i = 0; i < children; ++i) {
    const SBaseLink& link = description->m_bases[i];
    if (!m_children[i].Build(static_cast<CClassDescription*>(link.pBase), offset + link.nOffset,
                             offsetWithDisplacement + link.nOffset, this)) {
      Free();
      return false;
    }
  }
  return true;
}

void CMemberTable::Free() noexcept {
  m_children.reset();
  m_nChildCount = 0;
  m_methodSlots.reset();
  m_propertySlots.reset();
  m_nMethodCount = 0;
  m_nPropertyCount = 0;
}

CMemberTable* CMemberTable::pFindNode(const CClassDescription* description) noexcept {
  if (!m_pDescription || m_pDescription == description) return this;
  if (description && m_pDescription->nIdentity() != 0 && m_pDescription->nIdentity() == description->nIdentity())
    return this;
  for (uint32_t i = 0; i < m_nChildCount; ++i)
    if (CMemberTable* found = m_children[i].pFindNode(description)) return found;
  return nullptr;
}

CMemberTable* CMemberTable::pFindNodeByName(const char16_t* name) noexcept {
  if (m_pDescription && bSameFoldedName(m_pDescription->Name().c_str(), name)) return this;
  for (uint32_t i = 0; i < m_nChildCount; ++i)
    if (m_children[i].m_pDescription && bSameFoldedName(m_children[i].m_pDescription->Name().c_str(), name))
      return &m_children[i];
  for (uint32_t i = 0; i < m_nChildCount; ++i)
    if (CMemberTable* found = m_children[i].pFindNodeByName(name)) return found;
  return nullptr;
}

CMemberTable* CMemberTable::pFindDeclaringNode(const CMemberEntry* entry, uint32_t index, bool property) noexcept {
  CMemberTable* node = entry ? pNodeOf(this, entry->pOwner) : nullptr;
  if (!node) return nullptr;
  if (property) return index < node->m_nPropertyCount && node->m_pDescription->m_properties[index] == entry ? node : nullptr;
  return index < node->m_nMethodCount && node->m_pDescription->m_methods[index] == entry ? node : nullptr;
}

CProcedure* CMemberTable::pGetMethodProcedure(const CMethodEntry* entry, uint32_t index, bool noVirtual,
                                              CMemberTable** outNode) noexcept {
  CMemberTable* node = pFindDeclaringNode(entry, index, false);
  if (!node) return nullptr;
  SMethodSlot& slot = node->m_methodSlots[index];
  if ((entry->nFlags & kMemberVirtual) && !noVirtual) {
    if (!slot.pOverrideNode) node->bFindOverride(entry->lookupName.c_str(), slot);
    if (outNode) *outNode = slot.pOverrideNode;
    return slot.pOverride;
  }
  if (!slot.pProcedure) slot.pProcedure = pResolveProcedure(node->m_pDescription, entry->nCodeId);
  if (outNode) *outNode = node;
  return slot.pProcedure;
}

// The most derived class on the parent chain (the root first) that declares
// the method gives the override.
bool CMemberTable::bFindOverride(const char16_t* lookup, SMethodSlot& slot) noexcept {
  if (m_pParent && m_pParent->bFindOverride(lookup, slot)) return true;
  const CMethodEntry* own = m_pDescription->pOwnMethod(lookup);
  if (!own) return false;
  slot.pOverride = pResolveProcedure(m_pDescription, own->nCodeId);
  slot.pOverrideNode = this;
  return true;
}

void CMemberTable::InitPropertySlot(uint32_t index) noexcept {
  SPropertyRecord& own = m_propertySlots[index].own;
  if (!own.pEntry) own = {m_pDescription->m_properties[index], this, nullptr, nullptr};
}

SPropertySlot* CMemberTable::pGetPropertySlot(const CPropertyEntry* entry, uint32_t index) noexcept {
  CMemberTable* node = pFindDeclaringNode(entry, index, true);
  if (!node) return nullptr;
  node->InitPropertySlot(index);
  SPropertySlot& slot = node->m_propertySlots[index];
  if (!slot.override.pEntry) node->bFindPropertyOverride(entry->lookupName.c_str(), slot.override);
  return &slot;
}

SPropertySlot* CMemberTable::pFindPropertySlot(const char16_t* lookup, bool noOverride) noexcept {
  for (uint32_t i = 0; i < m_nPropertyCount; ++i) {
    if (m_pDescription->m_properties[i]->lookupName != lookup) continue;
    InitPropertySlot(i);
    SPropertySlot& slot = m_propertySlots[i];
    if (!noOverride && !slot.override.pEntry) bFindPropertyOverride(lookup, slot.override);
    return &slot;
  }
  for (uint32_t i = 0; i < m_nChildCount; ++i)
    if (SPropertySlot* found = m_children[i].pFindPropertySlot(lookup, noOverride)) return found;
  return nullptr;
}

bool CMemberTable::bFindPropertyOverride(const char16_t* lookup, SPropertyRecord& record) noexcept {
  if (m_pParent && m_pParent->bFindPropertyOverride(lookup, record)) return true;
  CPropertyEntry* own = m_pDescription->pOwnProperty(lookup);
  if (!own) return false;
  record = {own, this, nullptr, nullptr};
  return true;
}
