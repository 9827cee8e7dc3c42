/*
 * Checks which counts a CObjectRef takes and gives back for each kind of thing it can refer to:
 * instances, structures, raw data, element objects and automation handles. The fixture supplies
 * one class description, and the tests make objects from it, attach them to a reference, copy or
 * release that reference and read the object's counts back. A reference is told how to behave by
 * its kind, and for instances also by the mode it was set with. Two tests replace process-wide
 * state, the main execution context and the automation bridge, with locals, so they must undo that
 * before they return.
 */
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "tests/vm/types/classes/ClassTestSupport.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/ObjectRef.h"
#include "vm/types/classes/AutomationHandles.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/CurrentExecContext.h"
#include "vm/variables/storage/ElementObject.h"
#include "vm/variables/storage/StructInstance.h"

namespace {

class ObjectRefTest : public testing::Test {
 protected:
  void SetUp() override {
    description->SetName(u"Point");
    description->m_nInstanceSize = 8;
    // A fatal failure here keeps the test body from running, so the tests can rely on a built
    // member table.
    ASSERT_TRUE(description->MemberTable().Build(description.p, 0, 0, nullptr));
  }
  // Declared before the description because the description is constructed with its address; it is
  // also destroyed after it.
  CTestReaderContext context;
  DescriptionHolder description{&context};
};

TEST_F(ObjectRefTest, InstanceModesTakeWhatReleaseGivesBack) {
  CInstance* instance = CInstance::pNew(description.p);
  ASSERT_NE(instance, nullptr);
  struct Case {
    int32_t mode;
    int32_t storage, object;
  };
  // A new instance has one storage and one object count. Strong adds one to both (2, 2), weak adds
  // only a storage count (2, 1), and none adds nothing (1, 1).
  for (const Case& c : {Case{kRefModeStrong, 2, 2}, Case{kRefModeWeak, 2, 1}, Case{kRefModeNone, 1, 1}}) {
    SCOPED_TRACE(c.mode);
    CObjectRef ref;
    ref.SetInstance(instance, nullptr, c.mode);
    EXPECT_EQ(ref.nKind, kRefInstance);
    EXPECT_EQ(ref.pDescription, description.p);
    EXPECT_EQ(ref.pMemberTable, &description->MemberTable());
    EXPECT_EQ(instance->nStorageCount(), c.storage);
    EXPECT_EQ(instance->nObjectCount(), c.object);
    // A weak reference's holder gives its storage count back itself.
    if (c.mode == kRefModeStrong) {
      EXPECT_EQ(ref.Release(nullptr), 1);
    }
    if (c.mode == kRefModeWeak) instance->ReleaseStorage();
    // Every mode must end at the starting counts, since the same instance serves the next case.
    EXPECT_EQ(instance->nStorageCount(), 1);
    EXPECT_EQ(instance->nObjectCount(), 1);
  }
  CInstance::Release(instance, 0, nullptr, nullptr);
  EXPECT_EQ(description->m_nLiveInstances.load(), 0);
}

TEST_F(ObjectRefTest, NullInstanceKeepsTheOtherWords) {
  int marker = 0;
  CObjectRef ref{kRefStructData, &marker, description.p, &description->MemberTable()};
  // Setting a null instance changes only the kind. The reference is not released afterwards,
  // because it now says instance while still pointing at a plain int.
  ref.SetInstance(nullptr, nullptr, kRefModeStrong);
  EXPECT_EQ(ref.nKind, kRefInstance);
  EXPECT_EQ(ref.pObject, &marker);
  EXPECT_EQ(ref.pDescription, description.p);
}

TEST_F(ObjectRefTest, DataBaseByKind) {
  uint8_t raw[4] = {};
  CInstance* bare = CInstance::pNew(nullptr);
  CStructInstance* structure = CStructInstance::pNew(description.p);
  CObjectRef instanceRef, structureRef;
  instanceRef.SetInstance(bare, nullptr, kRefModeNone);
  structureRef.SetStructure(structure);
  EXPECT_EQ(instanceRef.pMemberTable, nullptr);
  // Instance data starts a fixed distance behind the object's address, so a change to the layout
  // in front of it shows up here.
  EXPECT_EQ(instanceRef.pGetData(), reinterpret_cast<uint8_t*>(bare) + 36);
  EXPECT_EQ(structureRef.pGetData(), structure->pData());
  EXPECT_EQ((CObjectRef{kRefStructData, raw}).pGetData(), raw);
  EXPECT_EQ((CObjectRef{kRefRecordData, raw}).pGetData(), raw);
  // The raw-data kinds give back their own pointer, while an element object has no data base and
  // gives null.
  EXPECT_EQ((CObjectRef{kRefElementObject, raw}).pGetData(), nullptr);
  // Only the structure's reference took a count. The instance's was set with mode none, so the
  // bare instance needs just its own release below.
  structureRef.Release(nullptr);
  ReleaseStructureInstance(structure, nullptr);
  CInstance::Release(bare, 0, nullptr, nullptr);
}

// Reports the context its end was handled with. The result is kept in the test's variable, not in
// the element, so it can be read after the last release.
class CCountedElement : public CElementObject {
 public:
  explicit CCountedElement(CExecContext** finishedWith) : m_finishedWith(finishedWith) {}

 protected:
  void Finish(CExecContext* context) noexcept override { *m_finishedWith = context; }

 private:
  CExecContext** m_finishedWith;
};

// A copy takes its own count for every counted kind, so the original and
// the copy can each be released.
TEST_F(ObjectRefTest, CopiesOfCountedKindsAreReleasedIndependently) {
  CStructInstance* structure = CStructInstance::pNew(description.p);
  CObjectRef original;
  original.SetStructure(structure);
  CObjectRef copy;
  CObjectRef::Copy(copy, original);
  // One count from creation, one from SetStructure and one from the copy.
  EXPECT_EQ(structure->nRefCount(), 3);
  copy.Release(nullptr);
  original.Release(nullptr);
  EXPECT_EQ(structure->nRefCount(), 1);
  ReleaseStructureInstance(structure, nullptr);

  CExecContext main;
  SetMainExecContext(&main);
  CExecContext* finishedWith = nullptr;
  auto* element = new CCountedElement(&finishedWith);
  // Filling the reference directly takes no count, so it adopts the one the element was created
  // with. The copy makes it 2, and the second release ends the element.
  CObjectRef held{kRefElementObject, element};
  CObjectRef::Copy(copy, held);
  EXPECT_EQ(element->nRefCount(), 2);
  copy.Release(nullptr);
  EXPECT_EQ(finishedWith, nullptr);
  held.Release(nullptr);
  EXPECT_EQ(finishedWith, &main);  // released with the main context when none is given
  // The main context is a local of this test, so the global pointer must not outlive it.
  SetMainExecContext(nullptr);

  CInstance* instance = CInstance::pNew(description.p);
  CObjectRef strong;
  strong.SetInstance(instance, nullptr, kRefModeStrong);
  CObjectRef::Copy(copy, strong);
  EXPECT_EQ(instance->nObjectCount(), 3);
  copy.Release(nullptr);
  strong.Release(nullptr);
  EXPECT_EQ(instance->nObjectCount(), 1);
  CInstance::Release(instance, 0, nullptr, nullptr);
}

class CFakeBridge : public IAutomationHandles {
 public:
  // The duplicate is the next address, which tells a copy from its original without a real handle
  // behind either.
  void* pDuplicate(void* handle) noexcept override { return static_cast<char*>(handle) + 1; }
  void ReleaseHandle(void* handle) noexcept override { released.push_back(handle); }
  std::vector<void*> released;
};

TEST_F(ObjectRefTest, AutomationHandlesAreDuplicatedAndReleased) {
  CFakeBridge bridge;
  IAutomationHandles* pSaved = pAutomationHandles();
  SetAutomationHandles(&bridge);
  // Two bytes, so the duplicate of the first handle is still an address inside the array.
  char handles[2] = {};
  CObjectRef held{kRefAutomation, &handles[0]};
  CObjectRef copy;
  CObjectRef::Copy(copy, held);
  EXPECT_EQ(copy.pObject, &handles[1]);
  EXPECT_EQ(copy.Release(nullptr), 1);
  EXPECT_EQ(held.Release(nullptr), 1);
  EXPECT_EQ(bridge.released, (std::vector<void*>{&handles[1], &handles[0]}));
  SetAutomationHandles(pSaved);
}

TEST_F(ObjectRefTest, ReleaseEmptiesAndValidityByKind) {
  CObjectRef empty;
  // Releasing an empty reference succeeds, so callers need not test the kind first.
  EXPECT_EQ(empty.Release(nullptr), 1);
  EXPECT_EQ(empty.nKind, kRefEmpty);
  EXPECT_EQ(empty.pObject, nullptr);

  uint8_t raw[4] = {};
  EXPECT_EQ((CObjectRef{kRefStructData, raw}).nCheckValid(nullptr), 1);
  EXPECT_EQ((CObjectRef{kRefRecordData, raw}).nCheckValid(nullptr), 1);

  CInstance* instance = CInstance::pNew(description.p);
  CObjectRef weak;
  weak.SetInstance(instance, nullptr, kRefModeWeak);
  // The weak reference's storage count keeps the memory readable, so validity can still be asked
  // after the object has ended. The test returns that count itself below.
  EXPECT_EQ(weak.nCheckValid(nullptr), 1);
  CInstance::Release(instance, 0, nullptr, nullptr);  // the object goes, the memory stays
  EXPECT_EQ(weak.nCheckValid(nullptr), 0);
  instance->ReleaseStorage();

  CXError error;
  EXPECT_EQ((CObjectRef{kRefAutomation, raw}).nCheckValid(&error), 0);
  EXPECT_EQ(error.nCode, 2418);
  EXPECT_EQ((CObjectRef{}).nCheckValid(nullptr), 0);
}

}  // namespace
