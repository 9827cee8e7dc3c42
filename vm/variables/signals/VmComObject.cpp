/*
 * Keeps an interface pointer and its ownership flag in step by sending each change, including
 * reset and copy, through Hold, the one place that counts references up and down.
 */
#include "vm/variables/signals/VmComObject.h"

#include <new>

const SVmTypeInfo kComObjectType{u"COMObjet"};

namespace {

SComInterface* pAsInterface(void* p) noexcept { return static_cast<SComInterface*>(p); }

}  // namespace

CComObjectInstance* CComObjectInstance::pCreate() noexcept { return new (std::nothrow) CComObjectInstance(); }

CComObjectInstance* CComObjectInstance::pFromObject(IObjectBase* pObject) noexcept {
  return static_cast<CComObjectInstance*>(pOfType(pObject, kComObjectType));
}

CComObjectInstance* CComObjectInstance::pFromElement(IElement* pElement) noexcept {
  return static_cast<CComObjectInstance*>(pOfType(pElement, kComObjectType));
}

void CComObjectInstance::Hold(void* pInterface, bool bOwned, bool bAddRef) noexcept {
  // With the same owned interface held at count 1, this goes to 2 and the release below back to 1;
  // releasing first would reach 0 and destroy it.
  if (pInterface && bOwned && bAddRef) pAsInterface(pInterface)->pTable->pfnAddRef(pAsInterface(pInterface));
  void* pOld = m_bOwned ? m_pInterface : nullptr;
  // The members change before the release, so code run by pfnRelease that reads this instance
  // finds the new pointer.
  m_pInterface = pInterface;
  m_bOwned = pInterface && bOwned;
  if (pOld) pAsInterface(pOld)->pTable->pfnRelease(pAsInterface(pOld));
}

void CComObjectInstance::Adopt(void* pInterface) noexcept { Hold(pInterface, true, false); }
void CComObjectInstance::SetInterface(void* pInterface) noexcept { Hold(pInterface, true, true); }
void CComObjectInstance::Reset() noexcept { Hold(nullptr, false, false); }

bool CComObjectInstance::bCopyContent(IObjectBase* pOther) noexcept {
  const CComObjectInstance* pSource = pFromObject(pOther);
  if (!pSource) return false;
  // The source's flag decides the counting: a borrowed pointer is copied as borrowed, without a
  // reference.
  Hold(pSource->m_pInterface, pSource->m_bOwned, true);
  return true;
}
