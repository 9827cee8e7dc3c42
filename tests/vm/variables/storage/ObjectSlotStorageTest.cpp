// Object slots as stored values: members of object type take the slot
// flags of their declaration, a composed member gives its owner back when
// the owner goes, and stored slots copy with the class check of their code
// (37 and 4133 check their class, 16421 takes any); arrays of instances
// hold and release theirs.
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "tests/vm/types/instances/AttributeFixtures.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceExtensions.h"
#include "vm/types/instances/InstanceProcedures.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/variables/model/DeclaredInstance.h"
#include "vm/types/variablemodel/Variable.h"

using namespace testclasses;

namespace {

class CDestructorCounter : public IInstanceProcedures {
 public:
  bool bConstruct(CInstance*, CExecContext*, CXError*) noexcept override { return true; }
  bool bReset(CInstance*, uint32_t, CExecContext*, CXError*) noexcept override { return false; }
  int32_t nDestruct(CInstance*, CExecContext*) noexcept override {
    ++destructed;
    return 1;
  }
  int destructed = 0;
};

class CHolder : public IInstanceHolder {
 public:
  uint32_t nAssociationId() noexcept override { return 0; }
  CInstance* pOwnerInstance() noexcept override { return owner; }
  CInstance* owner = nullptr;
};

// Car { Engine: object slot of class Engine, with the given attributes }.
class ObjectSlotStorage : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = NewClass(u"Engine");
    AddVariable(engine, u"Power", 0);
    Finish(engine);
    car = NewClass(u"Car");
    member = AddVariable(car, u"Engine", 0);
    member->type = CValueType(kVtClassInstance, 0);
    member->type.SetDescription(engine);
    car->m_nInstanceSize = CObjectSlot::kSize;
    Finish(car);
    SetInstanceProcedures(&runner);
  }
  void TearDown() override {
    SetInstanceProcedures(nullptr);
    Free({engine, car});
  }
  CObjectSlot MemberSlot(CInstance* instance) {
    return CObjectSlot(instance->pDataBase() + car->nDataDisplacement() + member->nOffset);
  }

  CClassDescription* engine = nullptr;
  CClassDescription* car = nullptr;
  CVariableEntry* member = nullptr;
  CDestructorCounter runner;
};

TEST_F(ObjectSlotStorage, MemberSlotsTakeTheFlagsOfTheirDeclaration) {
  struct {
    uint32_t attribute;
    uint32_t flags;
  } cases[] = {{kAttrWeak, kSlotWeak}, {kAttrComposition, kSlotComposition}, {kAttrAssociation, kSlotAssociation},
               {kAttrFixed, 0}};
  for (const auto& c : cases) {
    delete member->pAttributes;
    member->pAttributes = testattributes::MakeList({{c.attribute, u""}});
    CInstance* made = CInstance::pCreate(car, nullptr, u"oCar", nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(MemberSlot(made).nFlags(), c.flags) << c.attribute;
    EXPECT_EQ(MemberSlot(made).pInstance(), nullptr);
    CInstance::Release(made, 0, nullptr, nullptr);
  }
}

TEST_F(ObjectSlotStorage, DestroyingTheOwnerReleasesItsComposedObject) {
  member->pAttributes = testattributes::MakeList({{kAttrComposition, u""}});
  CInstance* owner = CInstance::pCreate(car, nullptr, u"oCar", nullptr);
  ASSERT_NE(owner, nullptr);
  CHolder holder;
  holder.owner = owner;
  CXError error;
  CObjectSlot slot = MemberSlot(owner);
  ASSERT_TRUE(slot.bNew(engine, false, u"oCar#Engine", member->pAttributes, &holder, nullptr, &error));
  CInstance* part = slot.pInstance();
  ASSERT_NE(part->pExtensions(), nullptr);
  ASSERT_EQ(part->pExtensions()->Owners().size(), 1u);
  EXPECT_EQ(owner->nStorageCount(), 2);  // itself and its part's owner entry

  CInstance::Release(owner, 0, nullptr, nullptr);
  // Both destructors ran; the part gave the owner's storage count back, so
  // both blocks are freed (the sanitizer build reports any leak).
  EXPECT_EQ(runner.destructed, 2);
  EXPECT_EQ(car->m_nLiveInstances.load(), 0);
  EXPECT_EQ(engine->m_nLiveInstances.load(), 0);
}

TEST_F(ObjectSlotStorage, StoredSlotsCopyWithTheClassCheckOfTheirCode) {
  CInstance* anEngine = CInstance::pNew(engine);
  CInstance* aCar = CInstance::pNew(car);
  CValueType anyClass(kVtAnyClass, 0);
  CValueType engineReference(kVtClassReference, 0);
  engineReference.SetDescription(engine);
  struct {
    const CValueType* type;
    CInstance* source;
    bool copied;
  } cases[] = {{&engineReference, anEngine, true}, {&engineReference, aCar, false}, {&anyClass, aCar, true}};
  for (const auto& c : cases) {
    uint8_t from[CObjectSlot::kSize] = {}, to[CObjectSlot::kSize] = {};
    ASSERT_TRUE(bInitStorageRun(to, *c.type, u"o", 0, 0, 1, true, 0, nullptr, nullptr));
    CObjectSlot(from).bAssignUnchecked(c.source, &c.source->pDescription()->MemberTable(), nullptr);
    CXError error;
    EXPECT_EQ(bCopyStorage(to, from, *c.type, 0, u"o", nullptr, &error), c.copied);
    EXPECT_EQ(CObjectSlot(to).pInstance(), c.copied ? c.source : nullptr);
    if (!c.copied) {
      EXPECT_EQ(error.nCode, 2406);
    }
    EXPECT_EQ(c.source->nObjectCount(), c.copied ? 3 : 2);
    FreeStorageRun(from, *c.type, 1, nullptr);
    FreeStorageRun(to, *c.type, 1, nullptr);
    EXPECT_EQ(c.source->nObjectCount(), 1);
  }
  engineReference.Release();
  CInstance::Release(anEngine, 0, nullptr, nullptr);
  CInstance::Release(aCar, 0, nullptr, nullptr);
}

// An array of class-instance elements (code 37) holds a count on each
// instance it stores, shares them with its copies and gives the counts back
// when it goes: the last holder destroys the instance.
TEST_F(ObjectSlotStorage, ArrayOfInstancesReleasesThem) {
  CValueType engineInstance(kVtClassInstance, 0);
  engineInstance.SetDescription(engine);
  CArray* array = pNewArray(kArrayWorkingCopy, engineInstance);
  ASSERT_NE(array, nullptr);
  const int32_t sizes[] = {3};
  CXError error;
  ASSERT_TRUE(array->bInitDimensions(1, sizes, kArrayWorkingCopy, nullptr, nullptr, &error));
  EXPECT_EQ(CObjectSlot(array->pElementAtLinear(2)).pInstance(), nullptr) << "elements start empty";

  CInstance* kept = CInstance::pNew(engine);
  CInstance* owned = CInstance::pNew(engine);
  ASSERT_TRUE(CObjectSlot(array->pElementAtLinear(0)).bAssignUnchecked(kept, &engine->MemberTable(), nullptr));
  ASSERT_TRUE(CObjectSlot(array->pElementAtLinear(1)).bAssignUnchecked(owned, &engine->MemberTable(), nullptr));
  CInstance::Release(owned, 0, nullptr, nullptr);
  EXPECT_EQ(kept->nObjectCount(), 2);
  EXPECT_EQ(owned->nObjectCount(), 1);

  CArray* copy = array->pCopy(nullptr, &error);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(CObjectSlot(copy->pElementAtLinear(0)).pInstance(), kept);
  EXPECT_EQ(kept->nObjectCount(), 3);
  copy->Release(nullptr);
  EXPECT_EQ(kept->nObjectCount(), 2);
  EXPECT_EQ(runner.destructed, 0);

  array->Release(nullptr);
  EXPECT_EQ(kept->nObjectCount(), 1);
  EXPECT_EQ(runner.destructed, 1) << "the instance only the array held is destroyed";
  EXPECT_EQ(engine->m_nLiveInstances.load(), 1);
  CInstance::Release(kept, 0, nullptr, nullptr);
  EXPECT_EQ(engine->m_nLiveInstances.load(), 0);
  engineInstance.Release();
}

// A variable of code 37 holds its instance the same way: freeing its value
// (the language's release of an object) gives the count back once.
TEST_F(ObjectSlotStorage, InstanceVariableReleasesItsInstanceOnce) {
  CValueType engineInstance(kVtClassInstance, 0);
  engineInstance.SetDescription(engine);
  uint8_t storage[CObjectSlot::kSize];
  CVariable* variable = pAllocVariable(engineInstance, storage, nullptr, 0);
  CXError error;
  ASSERT_EQ(variable->bInitVariable(0, nullptr, &error), 1);
  CInstance* instance = CInstance::pNew(engine);
  ASSERT_TRUE(CObjectSlot(storage).bAssignUnchecked(instance, &engine->MemberTable(), nullptr));
  CInstance::Release(instance, 0, nullptr, nullptr);
  MarkConstructed(*variable);  // an instance made elsewhere that the variable now holds
  EXPECT_EQ(instance->nObjectCount(), 1);

  EXPECT_TRUE(variable->bFreeValue(nullptr, &error));
  EXPECT_EQ(CObjectSlot(storage).pInstance(), nullptr);
  EXPECT_EQ(runner.destructed, 1);
  variable->FreeVariableStorage();
  EXPECT_EQ(variable->Release(), 0);
  EXPECT_EQ(engine->m_nLiveInstances.load(), 0);
  engineInstance.Release();
}

}  // namespace
