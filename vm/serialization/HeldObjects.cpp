/*
 * Gives serializers one way to test, store and locate the objects held in raw storage. A waiting
 * place is either a variant or a plain instance pointer, and pHeldObject hides that difference.
 * FlatMembers turns a class and its bases into one list of members with offsets counted from the
 * start of the object's data.
 */
#include "vm/serialization/HeldObjects.h"

#include "common/text/NameKey.h"
#include "common/values/CTypedValue.h"
#include "vm/classes/ClassDescription.h"
#include "vm/classes/Instance.h"
#include "vm/instancevalues/InstanceTypedValue.h"
#include "vm/storage/StorageTypedValue.h"
#include "vm/storage/StorageValues.h"

bool bUsable(const CInstance* pInstance) noexcept {
  return pInstance && !(pInstance->nFlags() & (kInstanceDestroyed | kInstancePlaceholder));
}

bool bSameName(const char16_t* pszA, const char16_t* pszB) noexcept {
  if (!pszA || !pszB) return false;
  CNameKey a, b;
  a.source = pszA, b.source = pszB;
  UpdateNameKey(a);
  UpdateNameKey(b);
  return std::u16string_view(a.key) == std::u16string_view(b.key);
}

bool bIsOfNamedType(CMemberScope* pClass, INamedType* pType) noexcept {
  if (bSameName(pClass->Name().c_str(), pType->pszName(0)) || bSameName(pClass->Name().c_str(), pType->pszName(1)))
    return true;
  // The bases are searched depth first, so an indirect base matches as well.
  for (const SBaseLink& link : pClass->m_bases)
    if (bIsOfNamedType(link.pBase, pType)) return true;
  return false;
}

void StoreObject(uint8_t* pStorage, CInstance* pInstance) noexcept {
  // The new count is taken before the old one is released: storing the instance the slot already
  // holds could otherwise destroy it.
  if (pInstance) pInstance->AddRef();
  CInstance* pOld = LoadStorage<CInstance*>(pStorage);
  StoreStorage(pStorage, pInstance);
  if (pOld) CInstance::Release(pOld, 0, nullptr, nullptr);
}

bool bIsVariantPlace(const SWaitingPlace& place) noexcept {
  // The mask clears bit 8, so a code matches with or without that flag.
  return (place.type.nCode() & 0xfeff) == kTypeVariant;
}

CInstance* pHeldObject(const SWaitingPlace& place) noexcept {
  return bIsVariantPlace(place) ? pInstanceFromValue(CHeldTypedValue(place.pStorage).Value())
                                : LoadStorage<CInstance*>(place.pStorage);
}

bool bIsObjectCode(uint16_t nCode) noexcept {
  nCode &= 0xfeff;
  return nCode == kVtNamedType || nCode == kVtHiddenReference || nCode == kVtNamedTypeVariant;
}

uint8_t* pInstanceData(CInstance* pInstance) noexcept {
  return pInstance->pDataBase() + pInstance->pDescription()->nDataDisplacement();
}

namespace {

void AddFlatMembers(CMemberScope* pScope, uint32_t nOffset, std::vector<SFlatMember>& out) {
  // Offsets add up on the way down: a base at 16 inside a base at 8 is walked with 24.
  for (const SBaseLink& link : pScope->m_bases) AddFlatMembers(link.pBase, nOffset + link.nOffset, out);
  for (uint32_t i : SerializedMembers(pScope)) {
    const CVariableEntry& member = *pScope->m_variables[i];
    // With a scope at 24, a base part of 8 bytes and a member offset of 4, the member lies at 36.
    out.push_back({nOffset + pScope->m_nBasePartSize + member.nOffset, &member});
  }
}

}  // namespace

std::vector<SFlatMember> FlatMembers(CMemberScope* pScope) noexcept {
  std::vector<SFlatMember> members;
  AddFlatMembers(pScope, 0, members);
  return members;
}
