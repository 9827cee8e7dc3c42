/*
 * Lets a class with a high enough capability level decide whether its instance equals another
 * object, through one function installed for the value comparisons. Only the left instance's class
 * is asked, and a null right object is different without asking it.
 */
#include "vm/types/instances/InstanceEquality.h"

#include "common/values/TypeCodes.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/types/values/ObjectEquality.h"

namespace {

// The class machinery that compares the instance, or null.
IComponentClass* pComparingClass(CInstance* pInstance) noexcept {
  // Destroyed instances and placeholders are turned away before their class is reached, so they
  // compare as different.
  if (pInstance->nFlags() & (kInstanceDestroyed | kInstancePlaceholder)) return nullptr;
  CClassDescription* pDescription = pInstance->pDescription();
  IComponentClass* pClass = pDescription ? pDescription->m_pComponentClass : nullptr;
  return pClass && pClass->nCapabilityLevel(pInstance) >= kCompareByClass ? pClass : nullptr;
}

}  // namespace

int32_t nInstanceObjectsEqual(const void* pLeft, const void* pRight) noexcept {
  auto* pFirst = static_cast<CInstance*>(const_cast<void*>(pLeft));
  auto* pSecond = static_cast<CInstance*>(const_cast<void*>(pRight));
  IComponentClass* pClass = pSecond ? pComparingClass(pFirst) : nullptr;
  return pClass && pClass->nInstancesEqual(pFirst, pSecond) ? kObjectsEqual : kObjectsDifferent;
}

void InstallInstanceEquality() noexcept { SetObjectEquality(kTypeTypeValue, nInstanceObjectsEqual); }
