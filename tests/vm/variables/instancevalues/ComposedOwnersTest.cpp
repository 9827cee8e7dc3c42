// The owners of composed instances handed to the language, copied with the
// extensions of a class, and the statics a class initialises before its
// first instance.
#include "vm/variables/instancevalues/ComposedOwners.h"

#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "tests/vm/types/instances/AttributeFixtures.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/catalog/ClassCatalog.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/ObjectRef.h"
#include "vm/types/instances/InstanceCopy.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/instances/InstanceExtensions.h"
#include "vm/types/instances/ObjectSlot.h"

using namespace testclasses;

namespace {

// Follows the owners recorded on an instance as bPushComposed hands them out by index and
// pGetComposedArray as an array, then checks what bCopyFrom does with extensions and when a
// class's statics are initialised. The fixture makes one part instance, two whole instances and a
// strong reference to the part. The tests link them with bAddOwner and read object and storage
// counts to see who holds what. The statics tests use no fixture: CStaticsLibrary answers for the
// library behind a catalog and counts the initialisation runs that pCreate sets off.
class ComposedOwners : public ::testing::Test {
 protected:
  void SetUp() override {
    part = NewClass(u"Part");
    AddVariable(part, u"Size", 0);
    Finish(part);
    whole = NewClass(u"Whole");
    Finish(whole);
    inner = CInstance::pNew(part);
    for (CInstance*& owner : owners) owner = CInstance::pNew(whole);
    ref.SetInstance(inner, nullptr, kRefModeStrong);
  }
  void TearDown() override {
    // The reference and inner go before the owners, because inner keeps a storage count on each
    // owner added to it. The classes are freed last, when no instance made from them is left.
    ref.Release(nullptr);
    CInstance::Release(inner, 0, nullptr, nullptr);
    for (CInstance* owner : owners) CInstance::Release(owner, 0, nullptr, nullptr);
    Free({part, whole});
  }

  CClassDescription* part = nullptr;
  CClassDescription* whole = nullptr;
  CInstance* inner = nullptr;
  CInstance* owners[2] = {};
  CObjectRef ref;
};

TEST_F(ComposedOwners, PushesTheOwnerAtTheIndexOrReportsWhyNot) {
  ASSERT_TRUE(inner->bAddOwner(owners[0], nullptr));
  ASSERT_TRUE(inner->bAddOwner(owners[1], nullptr));
  // With two owners the valid indexes are 0 and 1, so 2 and -1 both give 2304. The last row uses a
  // valid index but asks for a single owner, and having two is reported as 2431 instead.
  struct {
    int32_t index, mode;
    int32_t error;  // 0: pushed
  } cases[] = {{0, kComposedAny, 0}, {1, kComposedAny, 0}, {2, kComposedAny, 2304},
               {-1, kComposedAny, 2304}, {0, kComposedSingle, 2431}};
  for (const auto& c : cases) {
    CXError error;
    CStackEntry entry;
    const bool pushed = bPushComposed(ref, c.index, c.mode, &entry, &error);
    EXPECT_EQ(pushed, c.error == 0) << c.index;
    if (pushed) {
      CMemberTable* node = nullptr;
      EXPECT_EQ(pEntryInstance(entry, &node), owners[c.index]);
      EXPECT_EQ(node, &whole->MemberTable());
      // The entry holds an object count of its own: one from pNew plus one for the entry makes 2,
      // and clearing the entry brings it back to 1.
      EXPECT_EQ(owners[c.index]->nObjectCount(), 2);
      entry.Clear(nullptr);
      EXPECT_EQ(owners[c.index]->nObjectCount(), 1);
    } else {
      EXPECT_EQ(error.nCode, c.error) << c.index;
    }
  }
}

TEST_F(ComposedOwners, NoOwnerOrNoInstanceIsError2430) {
  CStackEntry entry;
  CXError error;
  // The part has had no owner added here, so the answer is 2430 and not the 2304 that an index out
  // of range gets when owners exist.
  EXPECT_FALSE(bPushComposed(ref, 0, kComposedAny, &entry, &error));
  EXPECT_EQ(error.nCode, 2430);
  CObjectRef empty;
  // A second error object, so that the 2430 left by the first call cannot satisfy the check on
  // this one.
  CXError second;
  EXPECT_FALSE(bPushComposed(empty, 0, kComposedAny, &entry, &second));
  EXPECT_EQ(second.nCode, 2430);
}

TEST_F(ComposedOwners, ArrayHoldsEveryOwnerInAWeakSlot) {
  // A part without owners still yields an array, one with no dimensions, which the caller must
  // release. A null result is kept for a reference that holds no instance, as the end of this test
  // shows.
  CArray* none = pGetComposedArray(ref, nullptr, nullptr);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->nDimensions(), 0u);
  none->Release(nullptr);

  ASSERT_TRUE(inner->bAddOwner(owners[0], nullptr));
  ASSERT_TRUE(inner->bAddOwner(owners[1], nullptr));
  CArray* array = pGetComposedArray(ref, nullptr, nullptr);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->ElementType().nCode(), kVtAnyClass);
  ASSERT_EQ(array->nDimensions(), 1u);
  ASSERT_EQ(array->nSize(0), 2);
  for (uint32_t i = 0; i < 2; ++i) {
    CObjectSlot slot(array->pElementAtLinear(i));
    EXPECT_EQ(slot.pInstance(), owners[i]);
    EXPECT_EQ(slot.pNode(), &whole->MemberTable());
    // A weak slot adds to the owner's storage count but not to its object count. The array
    // therefore keeps the owner's memory in place without keeping the object alive.
    EXPECT_EQ(slot.nFlags(), uint32_t(kSlotWeak));
    EXPECT_EQ(owners[i]->nStorageCount(), 3);  // itself, inner, the array
    EXPECT_EQ(owners[i]->nObjectCount(), 1);
  }
  array->Release(nullptr);
  for (CInstance* owner : owners) EXPECT_EQ(owner->nStorageCount(), 2);

  CObjectRef empty;
  EXPECT_EQ(pGetComposedArray(empty, nullptr, nullptr), nullptr);
}

TEST_F(ComposedOwners, CopyTakesTheExtensionsOnlyForAClassThatAsksForThem) {
  ASSERT_TRUE(inner->bAddOwner(owners[0], nullptr));
  ASSERT_TRUE(inner->SetAssociation(7u, nullptr));
  CInstance* target = CInstance::pNew(part);
  // The class carries no attribute yet, so the association 7 stays behind and the target keeps 0.
  ASSERT_TRUE(bCopyFrom(part, target, nullptr, inner, nullptr, nullptr, nullptr));
  EXPECT_EQ(target->nAssociation(), 0u);

  // Setting the attribute on the class is enough to change the next copy; source and target are
  // the same instances as before.
  part->m_pAttributes = testattributes::MakeList({{kAttrExtensions, u""}});
  ASSERT_TRUE(bCopyFrom(part, target, nullptr, inner, nullptr, nullptr, nullptr));
  ASSERT_TRUE(bCopyFrom(part, target, nullptr, inner, nullptr, nullptr, nullptr));  // no owner twice
  EXPECT_EQ(target->nAssociation(), 7u);
  ASSERT_NE(target->pExtensions(), nullptr);
  EXPECT_EQ(target->pExtensions()->Owners().size(), 1u);
  EXPECT_EQ(owners[0]->nStorageCount(), 3);  // itself, inner, target
  // Releasing the target also gives back the storage count it took on the copied owner, so 3 falls
  // to 2.
  CInstance::Release(target, 0, nullptr, nullptr);
  EXPECT_EQ(owners[0]->nStorageCount(), 2);
}

// A library that initialises statics, and fails them when told to.
class CStaticsLibrary : public IClassLibrary {
 public:
  CClassCatalog* pLibraryCatalog(const char16_t*) noexcept override { return nullptr; }
  CClassCatalog* pMainCatalog() noexcept override { return nullptr; }
  bool bFindClassElement(const char16_t*, SClassElement*) noexcept override { return false; }
  bool bInitialisesStatics() noexcept override { return initialises; }
  int32_t nRunClassCode(CClassDescription*, uint32_t kind, CExecContext*) noexcept override {
    // Runs of another kind get the same answer but are not counted, so runs tells how often the
    // statics were asked for.
    if (kind == kStaticInitialisationKind) ++runs;
    return succeed;
  }
  bool initialises = true;
  bool succeed = true;
  int runs = 0;
};

TEST(InstanceStatics, FirstInstanceInitialisesTheStaticsOnceAndTheirFailureRefusesIt) {
  for (bool succeed : {true, false}) {
    CStaticsLibrary library;
    library.succeed = succeed;
    CClassCatalog catalog(&library);
    CClassDescription* counter = NewClass(u"Counter", {}, &catalog);
    AddVariable(counter, u"Total", 0, 0x42);
    Finish(counter);
    CInstance* first = CInstance::pCreate(counter, nullptr, u"c", nullptr);
    CInstance* second = CInstance::pCreate(counter, nullptr, u"c", nullptr);
    // One run for two creations holds in both rounds. After a failure the second creation does not
    // try again, yet it is refused as well, so the failed outcome stays with the class.
    EXPECT_EQ(library.runs, 1);
    EXPECT_EQ(first != nullptr, succeed);
    EXPECT_EQ(second != nullptr, succeed);
    if (succeed) {
      EXPECT_NE(counter->m_pStaticData, nullptr);
    }
    // In the failing round both pointers are null here, so Release has to accept null.
    CInstance::Release(first, 0, nullptr, nullptr);
    CInstance::Release(second, 0, nullptr, nullptr);
    Free({counter});
  }
}

TEST(InstanceStatics, ALibraryThatDoesNotAskLeavesThemAlone) {
  CStaticsLibrary library;
  library.initialises = false;
  CClassCatalog catalog(&library);
  CClassDescription* counter = NewClass(u"Counter", {}, &catalog);
  Finish(counter);
  CInstance* instance = CInstance::pCreate(counter, nullptr, u"c", nullptr);
  ASSERT_NE(instance, nullptr);
  // Creation succeeds without any run, so a library that answers false neither has its class code
  // called for statics nor has its instances refused.
  EXPECT_EQ(library.runs, 0);
  CInstance::Release(instance, 0, nullptr, nullptr);
  Free({counter});
}

}  // namespace
