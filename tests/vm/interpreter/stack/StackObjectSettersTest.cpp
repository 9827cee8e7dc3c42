// The slot builders of instances seen as objects and of dynamic arrays:
// each takes its own count, which clearing the slot gives back.
#include <gtest/gtest.h>

#include <new>

#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/variables/arrays/Array.h"

namespace {

using namespace testclasses;

TEST(StackObjectSetters, AnObjectSlotCountsItsInstance) {
  CClassDescription* pClass = NewClass(u"Thing");
  Finish(pClass);
  CInstance* pInstance = CInstance::pNew(pClass);
  CStackEntry slot{};
  slot.SetObject(pInstance);
  EXPECT_EQ(slot.nCode(), kSlotInstanceReference);
  EXPECT_EQ(pEntryInstance(slot), pInstance);
  EXPECT_EQ(slot.m_nOwns, 1);
  EXPECT_EQ(pInstance->nObjectCount(), 2);
  slot.Clear(nullptr);
  EXPECT_EQ(pInstance->nObjectCount(), 1);
  slot.SetObject(nullptr);
  EXPECT_EQ(slot.nCode(), kSlotInstanceReference);
  EXPECT_EQ(slot.m_nOwns, 0) << "no instance, nothing to give back";
  CInstance::Release(pInstance, 0, nullptr, nullptr);
  Free({pClass});
}

TEST(StackObjectSetters, ADynamicArraySlotTakesAReference) {
  auto* pArray = new (std::nothrow) CArray(kArrayInstantiated);
  ASSERT_NE(pArray, nullptr);
  pArray->AddRef();  // the test's
  CStackEntry slot{};
  slot.SetDynamicArray(pArray);
  EXPECT_EQ(slot.nCode(), kVtDynamicArray);
  EXPECT_EQ(slot.pPointer(), pArray);
  slot.Clear(nullptr);
  EXPECT_EQ(pArray->Release(), 0) << "the slot gave its reference back";
  slot.SetDynamicArray(nullptr);
  EXPECT_EQ(slot.nCode(), kVtDynamicArray);
  EXPECT_EQ(slot.pPointer(), nullptr);
  slot.Clear(nullptr);
}

}  // namespace
