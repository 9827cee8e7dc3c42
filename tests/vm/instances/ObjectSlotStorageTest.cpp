// Object slots as stored values: members of object type take the slot
// flags of their declaration, a composed member gives its owner back when
// the owner goes, and stored slots copy with the class check of their code
// (4133 checks its class, 16421 takes any).
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "tests/vm/instances/AttributeFixtures.h"
#include "tests/vm/instances/TestClasses.h"
#include "vm/classes/Instance.h"
#include "vm/instances/InstanceExtensions.h"
#include "vm/instances/InstanceProcedures.h"
#include "vm/instances/ObjectSlot.h"
#include "vm/storage/StorageOperations.h"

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
    member->type.SetObject(engine);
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
  engineReference.SetObject(engine);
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

}  // namespace
