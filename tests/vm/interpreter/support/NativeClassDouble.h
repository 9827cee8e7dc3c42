/*
 * Native objects pass from free functions to a class that owns them. The functions are listed as
 * overload records, which CCountedClass hands out through its INativeClassCalls overrides. An
 * object that a constructor function makes becomes the class's own once bAdoptNativeObject puts it
 * in a map keyed by its instance. Nothing is freed at the moment an instance is destroyed: the
 * next adoption, count or destruction of the class sweeps the map. The functions and the sweep
 * share one global counter.
 */
#pragma once
// A native class for the tests of native instances and calls: its native
// objects are counted integers made by two constructors (none, or one
// integer: -1 fails), reset to 0 (a value of 13 refuses the reset), with
// one static method that adds its two integers.
#include <map>
#include <string>

#include "common/errors/CXError.h"
#include "tests/vm/types/instances/MemberlessClass.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/native/NativeObjectCalls.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/dictionary/ElementRecords.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace nativeclass {

inline constexpr int32_t kRefusesReset = 13;
// One counter serves the whole program, and constructing a CCountedClass sets it to 0, so a count
// is meaningful for one such class at a time.
inline int gnLiveObjects = 0;

inline void Fail(CXError* pError) {
  SetVmError(pError, kErrVariableConversion);
  pError->nLevel = kLevelFatal;
}

inline void* NewDefault(void**, SNativeCallFrame*, CXError*) {
  ++gnLiveObjects;
  return new int32_t(0);
}
inline void* NewFromInteger(void** ppArguments, SNativeCallFrame*, CXError* pError) {
  const int32_t n = *static_cast<int32_t*>(ppArguments[0]);
  // The refusal comes before the count and the allocation, so a failed construction leaves nothing
  // to free.
  if (n == -1) {
    Fail(pError);
    return nullptr;
  }
  ++gnLiveObjects;
  return new int32_t(n);
}
inline void Reset(void* pObject, SNativeCallFrame*, CXError* pError) {
  auto* pValue = static_cast<int32_t*>(pObject);
  // A refused reset leaves the value as it was: 13 stays 13, while 5 becomes 0.
  if (*pValue == kRefusesReset) return Fail(pError);
  *pValue = 0;
}
inline void Add(void** ppArguments, SNativeCallFrame* pFrame, CXError* pError) {
  const int32_t a = *static_cast<int32_t*>(ppArguments[0]);
  // Only the first integer is tested: (-1, 4) fails and leaves the result unwritten, while (4, -1)
  // gives 3.
  if (a == -1) return Fail(pError);
  pFrame->pResult->SetInt32(a + *static_cast<int32_t*>(ppArguments[1]));
}

// After a leading 0 comes one 8 for each integer parameter, so {0, 8, 8} goes with a count of 2 in
// Entry.
inline const uint32_t kNoParameter[] = {0};
inline const uint32_t kOneInteger[] = {0, 8};
inline const uint32_t kTwoIntegers[] = {0, 8, 8};

// The record keeps bare addresses, so the signature array must outlive it; the count travels in
// the flags field.
inline SOverloadEntry Entry(const void* pfn, const uint32_t* pSignature, uint32_t nCount) {
  SOverloadEntry entry{};
  entry.handler = reinterpret_cast<uintptr_t>(pfn);
  entry.signature = reinterpret_cast<uintptr_t>(pSignature);
  entry.flags = nCount;
  return entry;
}

class CCountedClass final : public testclasses::CMemberlessClass, public INativeClassCalls {
 public:
  CCountedClass(const std::u16string& name, int32_t nComponent, int32_t nTypeIndex) {
    pDescription = testclasses::NewClass(name);
    pDescription->m_pComponentClass = this;
    pDescription->m_nOwnerComponent = nComponent;
    pDescription->m_nTypeIndex = nTypeIndex;
    testclasses::Finish(pDescription);
    gnLiveObjects = 0;
  }
  ~CCountedClass() {
    // Destroyed instances go first; the loop then frees the objects of those still undestroyed and
    // gives back their storage references, before the description is freed.
    Collect();
    for (auto& [pInstance, pValue] : m_objects) {
      Free(pValue);
      pInstance->ReleaseStorage();
    }
    testclasses::Free({pDescription});
  }
  CCountedClass(const CCountedClass&) = delete;
  CCountedClass& operator=(const CCountedClass&) = delete;

  // The native object of a live instance, null when it has none.
  int32_t* pObjectOf(CInstance* pInstance) {
    const auto found = m_objects.find(pInstance);
    return found == m_objects.end() ? nullptr : found->second;
  }
  // Native objects made and not yet freed with their instance.
  int nLiveObjects() {
    Collect();
    return gnLiveObjects;
  }


  void* pNativeObject(CInstance* pInstance) noexcept override { return pObjectOf(pInstance); }
  const SOverloadEntry* pCallOperator() noexcept override { return nullptr; }
  bool bInstantiable() noexcept override { return bCanCreate; }
  uint32_t nConstructorCount() noexcept override { return 2; }
  const SOverloadEntry* pConstructors() noexcept override { return m_constructors; }
  bool bAdoptNativeObject(CInstance* pInstance, void* pObject) noexcept override {
    Collect();
    m_objects[pInstance] = static_cast<int32_t*>(pObject);
    pInstance->AddStorageRef();  // the map's key stays valid until collected
    return true;
  }
  NativeObjectFn pResetFunction() noexcept override { return bResettable ? &Reset : nullptr; }
  const SOverloadEntry* pStaticOverload(uint32_t nMethod, uint32_t nOverload) noexcept override {
    // The one static method answers only to method 3, overload 1.
    return nMethod == 3 && nOverload == 1 ? &m_static : nullptr;
  }

  CClassDescription* pDescription = nullptr;
  bool bCanCreate = true;
  bool bResettable = true;

 private:
  static void Free(int32_t* pValue) {
    delete pValue;
    --gnLiveObjects;
  }
  // Frees the objects of destroyed instances.
  void Collect() {
    for (auto it = m_objects.begin(); it != m_objects.end();) {
      // The flags of a destroyed instance can still be read here because adoption took a storage
      // reference, which is given back before the entry is erased.
      if (!(it->first->nFlags() & kInstanceDestroyed)) {
        ++it;
        continue;
      }
      Free(it->second);
      it->first->ReleaseStorage();
      it = m_objects.erase(it);
    }
  }

  // The number of entries must match nConstructorCount.
  SOverloadEntry m_constructors[2] = {Entry(reinterpret_cast<const void*>(&NewDefault), kNoParameter, 0),
                                      Entry(reinterpret_cast<const void*>(&NewFromInteger), kOneInteger, 1)};
  std::map<CInstance*, int32_t*> m_objects;
  SOverloadEntry m_static = Entry(reinterpret_cast<const void*>(&Add), kTwoIntegers, 2);
};

}  // namespace nativeclass
