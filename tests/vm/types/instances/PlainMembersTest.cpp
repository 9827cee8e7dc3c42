// Classes whose members are all plain (numbers, booleans, characters) are
// set up by the zeroed block alone and released without the storage
// services. The answer each class keeps, and instances made of classes on
// both roads: the same member bytes, counts and census as the members'
// own set-up and release give.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/types/instances/AttributeFixtures.h"
#include "tests/vm/types/instances/InstanceInts.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/classes/AttributeList.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/StructureDescription.h"
#include "vm/types/instances/InstanceList.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/StorageKinds.h"

using namespace testclasses;

namespace {

constexpr uint16_t kInt = 8;
constexpr uint16_t kText = 16;

// A class with the integer Id at 0 and the member M of the code at 4.
CClassDescription* NewShape(const std::u16string& name, uint16_t code, CClassDescription* engine = nullptr,
                            bool composed = false, std::vector<CClassDescription*> bases = {}) {
  CClassDescription* d = NewClass(name, bases);
  AddVariable(d, u"Id", 0);
  CVariableEntry* m = AddVariable(d, u"M", 4);
  m->type.SetCode(code);
  if (engine) m->type.SetDescription(engine);
  if (composed) m->pAttributes = testattributes::MakeList({{kAttrComposition, u""}});
  d->m_nInstanceSize = d->m_nBasePartSize + 4 + m->type.nStorageSize();
  Finish(d);
  return d;
}

std::u16string Census() {
  std::u16string census;
  InstanceCensus(&census);
  return census;
}

class PlainMembers : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = NewClass(u"Engine");
    AddVariable(engine, u"Number", 0);
    Finish(engine);
  }
  void TearDown() override { Free({engine}); }
  CClassDescription* engine = nullptr;
};

struct SShapeCase {
  const char* label;
  uint16_t code;
  bool object;    // M is an object of the engine class
  bool composed;  // ... declared as a composition
  bool textBase;  // the class derives from one with a text member
  bool plain;
};

TEST_F(PlainMembers, BothRoadsGiveTheSameMembersCountsAndCensus) {
  const SShapeCase cases[] = {
      {"integers only", kInt, false, false, false, true},
      {"a text member", kText, false, false, false, false},
      {"an object member", kVtClassInstance, true, false, false, false},
      {"a composed member", kVtClassInstance, true, true, false, false},
      {"integers over a base with a text", kInt, false, false, true, false},
  };
  for (const SShapeCase& c : cases) {
    SCOPED_TRACE(c.label);
    CClassDescription* base = c.textBase ? NewShape(u"Base", kText) : nullptr;
    CClassDescription* shape = NewShape(u"Shape", c.code, c.object ? engine : nullptr, c.composed,
                                        base ? std::vector<CClassDescription*>{base} : std::vector<CClassDescription*>{});
    EXPECT_EQ(shape->bAllMembersPlain(), c.plain);

    CXError error;
    CInstance* made = CInstance::pCreate(shape, nullptr, u"oShape", &error);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(shape->m_nLiveInstances.load(), 1);
    EXPECT_EQ(Census(), u"Shape : 1");
    // The members' own set-up over bytes that are not zero.
    std::vector<uint8_t> general(shape->m_nInstanceSize, 0xCD);
    ASSERT_TRUE(shape->bInitMembers(general.data(), nullptr, 0, u"oShape", &error));
    EXPECT_EQ(std::memcmp(general.data(), InstanceData(made), general.size()), 0);
    shape->FreeMembers(general.data(), nullptr);

    const uint32_t slot = shape->m_nBasePartSize + 4;
    CInstance* inner = c.object ? CInstance::pNew(engine) : nullptr;
    if (inner) {
      ASSERT_TRUE(CObjectSlot(InstanceData(made) + slot).bAssignUnchecked(inner, nullptr, nullptr));
      EXPECT_EQ(inner->nObjectCount(), 2);
    }
    CInstance::Release(made, 0, nullptr, nullptr);
    EXPECT_EQ(shape->m_nLiveInstances.load(), 0);
    if (inner) {
      EXPECT_EQ(inner->nObjectCount(), 1);  // the release gave the slot's count back
      EXPECT_EQ(Census(), u"Engine : 1");
      CInstance::Release(inner, 0, nullptr, nullptr);
    }
    EXPECT_EQ(Census(), u"");
    Free({shape});
    if (base) Free({base});
  }
}

// Counts the set-ups and releases of the kind registered for integers.
int gnInits = 0;
int gnFrees = 0;
bool bCountInit(void* storage, const CValueType& type, const char16_t*, CExecContext*, CXError*) noexcept {
  ++gnInits;
  std::memset(storage, 0, type.nStorageSize());
  return true;
}
void CountFree(void*, const CValueType&, CExecContext*) noexcept { ++gnFrees; }

TEST_F(PlainMembers, AKindRegisteredAfterFirstUseIsServed) {
  CClassDescription* shape = NewShape(u"Shape", kInt);
  CInstance::Release(CInstance::pCreate(shape, nullptr, u"oShape", nullptr), 0, nullptr, nullptr);
  ASSERT_TRUE(shape->bAllMembersPlain());

  SStorageKind kind{};
  kind.bInit = bCountInit;
  kind.Free = CountFree;
  RegisterStorageKind(kInt, &kind);
  gnInits = gnFrees = 0;
  EXPECT_FALSE(shape->bAllMembersPlain());
  CInstance* made = CInstance::pCreate(shape, nullptr, u"oShape", nullptr);
  ASSERT_NE(made, nullptr);
  CInstance::Release(made, 0, nullptr, nullptr);
  EXPECT_EQ(gnInits, 2);  // Id and M
  EXPECT_EQ(gnFrees, 2);

  RegisterStorageKind(kInt, nullptr);
  EXPECT_TRUE(shape->bAllMembersPlain());
  Free({shape});
}

// The answer follows a class emptied and built again, a base changed under
// a class that derives from it, and a structure given one more member.
TEST_F(PlainMembers, TheAnswerFollowsAClassRebuiltAndItsBases) {
  CClassDescription* base = NewShape(u"Base", kInt);
  CClassDescription* shape = NewShape(u"Shape", kInt, nullptr, false, {base});
  ASSERT_TRUE(shape->bAllMembersPlain());

  base->Clear();
  AddVariable(base, u"Text", 0)->type.SetCode(kText);
  EXPECT_FALSE(base->bAllMembersPlain());
  EXPECT_FALSE(shape->bAllMembersPlain());

  shape->Clear();
  AddVariable(shape, u"Id", 0);
  EXPECT_TRUE(shape->bAllMembersPlain());
  Free({shape, base});

  auto* structure = new CStructureDescription;
  ASSERT_TRUE(structure->bAddMember(u"Id", CValueType(kInt, 0)));
  EXPECT_TRUE(structure->bAllMembersPlain());
  ASSERT_TRUE(structure->bAddMember(u"Text", CValueType(kText, 0)));
  EXPECT_FALSE(structure->bAllMembersPlain());
  structure->Release();
}

TEST(StructureMembers, TheMembersTotalStaysWithinAnInstanceBlock) {
  // Fixed texts whose sizes would wrap the 32-bit total are refused, and
  // the description keeps the members it had.
  constexpr uint16_t kFixedText = 19;
  auto* structure = new CStructureDescription;
  ASSERT_TRUE(structure->bAddMember(u"Id", CValueType(kInt, 0)));
  EXPECT_FALSE(structure->bAddMember(u"Huge", CValueType(kFixedText, 0xFFFFFFFF)));
  EXPECT_FALSE(structure->bAddMember(u"Wraps", CValueType(kFixedText, 0xFFFFFFFC)));
  EXPECT_EQ(structure->m_nInstanceSize, 4u);
  // Exactly what a block can hold is taken; one more byte is not.
  const uint32_t nRoom = (kMaxInstanceDataSize - 4) & ~3u;
  ASSERT_TRUE(structure->bAddMember(u"Fills", CValueType(kFixedText, nRoom - 1)));
  EXPECT_EQ(structure->m_nInstanceSize, 4 + nRoom);
  EXPECT_FALSE(structure->bAddMember(u"Byte", CValueType(kFixedText, 0)));
  structure->Release();
}

}  // namespace
