// An instance as a variable object reached through its member and
// assignment slots: methods by name and by compiled descriptor, the class's
// member paths, and assignment from another instance or a refused value.
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "common/text/NameKey.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/variables/instancevalues/NamedMembers.h"
#include "vm/types/memberaccess/MemberPathNodes.h"
#include "vm/variables/model/MemberDescriptor.h"

using namespace testclasses;

namespace {

// Uses an instance through the IVariable interface: finding methods and member paths, and
// assigning to it from a stack entry. SetUp makes a Point with one variable and one method, and an
// unrelated class for the refusal. Member lookups return counted objects that the test must
// release, and the assignment test compares x before and after to see whether members were copied.
class InstanceMemberSlots : public ::testing::Test {
 protected:
  void SetUp() override {
    point = NewClass(u"Point");
    AddVariable(point, u"x", 0);
    AddMethod(point, u"Move", 1);
    Finish(point);
    other = NewClass(u"Other");
    Finish(other);
    instance = CInstance::pNew(point);
  }
  void TearDown() override {
    CInstance::Release(instance, 0, nullptr, nullptr);
    Free({point, other});
  }
  // The reference points straight into the instance's data block and relies on x being the first
  // member of Point, so p must be an instance of that class and must outlive the reference.
  int32_t& X(CInstance* p) { return *reinterpret_cast<int32_t*>(p->pDataBase() + point->nDataDisplacement()); }

  CClassDescription* point = nullptr;
  CClassDescription* other = nullptr;
  CInstance* instance = nullptr;
};

TEST_F(InstanceMemberSlots, MethodsAreFoundByNameAndByDescriptor) {
  IVariable* variable = instance;
  struct {
    const char16_t* name;
    bool found;
  } cases[] = {{u"Move", true}, {u"MOVE", true}, {u"Nothing", false}};
  // Both roads must agree on each name. MOVE finds the method declared as Move, so case does not
  // matter, and an unknown name gives 1180 either way.
  for (const auto& c : cases) {
    CXError byName, byDescriptor;
    SMemberDescriptor descriptor{c.name, nullptr, 0};
    IVariable* named = variable->pFindMember(c.name, nullptr, &byName);
    IVariable* described = variable->pGetMemberByDescriptor(&descriptor, nullptr, &byDescriptor);
    for (IVariable* member : {named, described}) {
      EXPECT_EQ(member != nullptr, c.found) << static_cast<const void*>(c.name);
      if (member) {
        EXPECT_EQ(member->nGetKind(), kVariableKindMethodRef);
        // The caller owns the reference it receives, and a method reference counts the instance.
        // Without this release the object count checked at the end would be above 1.
        member->Release();
      }
    }
    if (!c.found) {
      EXPECT_EQ(byName.nCode, 1180);
      EXPECT_EQ(byDescriptor.nCode, 1180);
    }
  }
  EXPECT_EQ(instance->nObjectCount(), 1) << "method references give their count back";
}

TEST_F(InstanceMemberSlots, MemberByDesignationChoosesTheRoadByKind) {
  SMemberDescriptor descriptor{u"Move", nullptr, 0};
  for (int32_t kind : {0, 1, 3}) {
    IVariable* member = static_cast<IVariable*>(instance)->pGetMemberBy(&descriptor, kind, (void*)u"Move", nullptr);
    ASSERT_NE(member, nullptr) << kind;
    EXPECT_EQ(member->nGetKind(), kVariableKindMethodRef) << kind;
    member->Release();
  }
  // The descriptor still names Move, yet nothing is found, so kind 0 looks up the name passed as
  // the third argument and not the descriptor.
  EXPECT_EQ(instance->pGetMemberBy(&descriptor, 0, (void*)u"Nothing", nullptr), nullptr);
}

TEST_F(InstanceMemberSlots, MemberPathOfANameComesFromTheClass) {
  CNameKey key;
  key.source = u"x";
  UpdateNameKey(key);
  CXError error;
  auto* node = static_cast<CMemberPathNode*>(static_cast<IVariable*>(instance)->pQuery89(&key, nullptr, &error));
  ASSERT_NE(node, nullptr);
  node->Release();

  key.source = u"Nothing";
  // The key has to be updated after each change of source and before it is used in a lookup.
  UpdateNameKey(key);
  EXPECT_EQ(instance->pQuery89(&key, nullptr, &error), nullptr);
  // A missing member path is reported as 2405, unlike the 1180 of the method lookups.
  EXPECT_EQ(error.nCode, 2405);
}

TEST_F(InstanceMemberSlots, AssignmentCopiesAnInstanceOfTheClassAndRefusesOthers) {
  CInstance* source = CInstance::pNew(point);
  X(source) = 9;
  X(instance) = 1;
  CStackEntry entry;
  SetInstanceEntry(&entry, source, nullptr, CInstance::kInstanceTypeCode);
  CXError error;
  EXPECT_TRUE(static_cast<IVariable*>(instance)->bSetPropriete(entry, nullptr, &error, 0));
  EXPECT_EQ(X(instance), 9);
  // A new value in the source makes the second assignment visible; with 9 still there, the check
  // would pass even if nothing were copied.
  X(source) = 4;
  EXPECT_TRUE(instance->bSetByReference(entry, nullptr, &error));
  EXPECT_EQ(X(instance), 4);
  entry.Clear(nullptr);
  source->Release();

  CInstance* unrelated = CInstance::pNew(other);
  SetInstanceEntry(&entry, unrelated, nullptr, CInstance::kInstanceTypeCode);
  EXPECT_FALSE(instance->bSetPropriete(entry, nullptr, &error, 0));
  EXPECT_EQ(error.nCode, 3303);
  entry.Clear(nullptr);
  unrelated->Release();
  // The refused assignment with 3303 left the members as the last accepted one had set them.
  EXPECT_EQ(X(instance), 4);
}

}  // namespace
