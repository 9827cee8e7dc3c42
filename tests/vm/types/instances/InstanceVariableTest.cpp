// The class instance as a variable object.
#include <gtest/gtest.h>

#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/valuetypes/ValueType.h"

using namespace testclasses;

namespace {

TEST(InstanceVariable, AnswersAsAnObjectValueAndCountsItsHolders) {
  CClassDescription* car = NewClass(u"Car");
  Finish(car);
  CInstance* instance = CInstance::pNew(car);
  // The instance is itself the variable, so pGetObject below gives the same address back.
  IVariable* variable = instance;
  EXPECT_EQ(variable->nGetKind(), kVariableKindInstance);
  EXPECT_EQ(variable->nGetTypeCode(nullptr), 111);
  EXPECT_EQ(variable->pGetObject(), instance);
  EXPECT_EQ(std::u16string(variable->pszGetName2()), u"Car");
  CValueType type;
  variable->GetValueType(&type, nullptr);
  EXPECT_EQ(type.nCode(), 111);
  EXPECT_EQ(type.pDescription(), car);
  type.Release();

  // Reading gives a counted value; clearing it gives the count back.
  CStackEntry entry;
  entry.SetEmpty();
  ASSERT_TRUE(variable->bGetPropriete(&entry, nullptr, nullptr, 0));
  CMemberTable* node = nullptr;
  EXPECT_EQ(pEntryInstance(entry, &node), instance);
  EXPECT_EQ(node, &car->MemberTable());
  // One count from pNew and one held by the entry.
  EXPECT_EQ(instance->nObjectCount(), 2);
  entry.Clear(nullptr);
  EXPECT_EQ(instance->nObjectCount(), 1);

  // Nothing is copied: the duplicate is the same pointer with the storage count raised from 1 to
  // 2, so it needs a Release of its own.
  IVariable* duplicate = variable->pDuplicate();
  EXPECT_EQ(duplicate, variable);
  EXPECT_EQ(instance->nStorageCount(), 2);
  duplicate->Release();
  EXPECT_EQ(instance->nStorageCount(), 1);
  // Both pointers dangle after this call, which is why the next check reads the live counter of
  // the class and not the instance. The class itself must outlive the instance.
  variable->Release();  // the last count: destroyed and freed
  EXPECT_EQ(car->m_nLiveInstances.load(), 0);
  Free({car});
}

}  // namespace
