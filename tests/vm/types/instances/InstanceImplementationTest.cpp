// Instances of classes whose members a component's implementation holds:
// one instance per implementation, weak until someone holds it, released
// with the implementation's own release.
#include "vm/types/instances/InstanceImplementation.h"

#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceExtensions.h"
#include "vm/types/instances/InstanceProcedures.h"
#include "vm/variables/instancevalues/VariantMember.h"

using namespace testclasses;

namespace {

// An implementation that counts what is done to it. Plain releases, releases with a call block and
// cleared notices are recorded separately, so a test can tell which path an instance took.
class CFakeImplementation : public IInstanceImplementation, public IImplementationClass {
 public:
  // The version decides how the instance talks to the implementation; the tests pass 7, 8 and 12
  // to reach the other behaviours.
  explicit CFakeImplementation(CClassDescription* description, int32_t version = 4)
      : m_pDescription(description), m_nVersion(version) {}

  void AddRef() noexcept override { ++refs; }
  // Counted apart from ReleaseWith: both lower refs, but this one alone raises plainReleases.
  void Release() noexcept override {
    --refs;
    ++plainReleases;
  }
  int32_t nInterfaceVersion() noexcept override { return m_nVersion; }
  IImplementationClass* pClass() noexcept override { return this; }
  IInstanceSite* pRegisteredSite() noexcept override { return site; }
  void RegisterSite(IInstanceSite* newSite, int32_t) noexcept override { site = newSite; }
  uint32_t nFirstWord() noexcept override { return 0x70; }
  uint32_t nSecondWord() noexcept override { return 0x24; }
  // Keeps the size the caller wrote into the block, which shows that the block was filled in
  // before the call.
  void ReleaseWith(SImplementationCallBlock* block) noexcept override {
    --refs;
    blockSize = block->nSize;
  }
  // The returned element carries a reference of its own that the caller must release; without an
  // element the answer is null.
  IElement* pElement() noexcept override {
    if (element) element->AddRef();
    return element;
  }
  void ChangedCleared(SImplementationCallBlock* block) noexcept override {
    ++clearedNotices;
    clearedContext = block->pContext;
  }
  // Only the implementation's own address counts as a matching requester, so a test can be refused
  // by passing another pointer.
  bool bAccepts(const void* requester) noexcept override { return requester == this; }
  CClassDescription* pDescription() noexcept override { return m_pDescription; }

  // Starts at 1 for the test's own reference. An instance that holds the implementation brings it
  // to 2, and a balanced test ends at 1 again.
  int refs = 1;
  int plainReleases = 0;
  int clearedNotices = 0;
  CExecContext* clearedContext = nullptr;
  uint32_t blockSize = 0;
  IInstanceSite* site = nullptr;
  IElement* element = nullptr;

 private:
  CClassDescription* m_pDescription;
  int32_t m_nVersion;
};

class InstanceImplementation : public ::testing::Test {
 protected:
  void SetUp() override {
    record = NewClass(u"Record");
    Finish(record);
  }
  void TearDown() override { Free({record}); }
  CClassDescription* record = nullptr;
};

TEST_F(InstanceImplementation, OneImplementationHasOneInstanceCountedPerRequest) {
  CFakeImplementation implementation(record);
  CInstance* first = CInstance::pFromImplementation(&implementation, true);
  // The second request finds the instance through the registered site. It raises the object count
  // to 2 but takes no further reference on the implementation, so refs stays at 2.
  CInstance* second = CInstance::pFromImplementation(&implementation, true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->nObjectCount(), 2);
  EXPECT_EQ(first->pDescription(), record);
  EXPECT_EQ(implementation.refs, 2);
  EXPECT_EQ(first->pExtensions()->anImplementationWords[0], 0x70u);
  CInstance::Release(second, 0, nullptr, nullptr);
  // The last count destroys the instance, which unregisters its site and returns its single
  // reference through Release, as the version is 4.
  CInstance::Release(first, 0, nullptr, nullptr);
  EXPECT_EQ(implementation.refs, 1);
  EXPECT_EQ(implementation.plainReleases, 1);
  EXPECT_EQ(implementation.site, nullptr);
}

TEST_F(InstanceImplementation, AWeakInstanceBecomesStrongWhenHeldAndGoesWithItsImplementationOtherwise) {
  CFakeImplementation held(record);
  // With false the instance is made without holding the implementation, so refs remains 1 until
  // somebody asks with true.
  CInstance* weak = CInstance::pFromImplementation(&held, false);
  ASSERT_NE(weak, nullptr);
  EXPECT_EQ(held.refs, 1);  // no reference taken yet
  CInstance* strong = CInstance::pFromImplementation(&held, true);
  EXPECT_EQ(strong, weak);
  EXPECT_EQ(held.refs, 2);
  EXPECT_EQ(strong->nObjectCount(), 1);  // the count nobody held is the caller's now
  CInstance::Release(strong, 0, nullptr, nullptr);
  EXPECT_EQ(held.refs, 1);

  CFakeImplementation gone(record);
  CInstance* orphan = CInstance::pFromImplementation(&gone, false);
  ASSERT_NE(orphan, nullptr);
  // Read before the implementation goes, since the instance is destroyed by the next call and
  // orphan must not be used after it.
  const int32_t live = record->m_nLiveInstances.load();
  gone.site->ImplementationGone();
  EXPECT_EQ(record->m_nLiveInstances.load(), live - 1);
  EXPECT_EQ(gone.refs, 1);
  // The weak instance never took a reference, so its end must not give one back: refs is still 1
  // and Release was not called.
  EXPECT_EQ(gone.plainReleases, 0);
}

TEST_F(InstanceImplementation, NewerImplementationsAreReleasedWithACallBlock) {
  // Version 12 takes the ReleaseWith path, whereas the default 4 used above takes the plain one.
  CFakeImplementation implementation(record, 12);
  CInstance* instance = CInstance::pCreateFor(record, &implementation);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(implementation.refs, 2);
  EXPECT_EQ(instance->pImplementation(), &implementation);
  CInstance::Release(instance, 0, nullptr, nullptr);
  EXPECT_EQ(implementation.refs, 1);
  // The block announces its own size, 28 bytes; plainReleases at 0 shows that the reference was
  // not given back twice.
  EXPECT_EQ(implementation.blockSize, 28u);
  EXPECT_EQ(implementation.plainReleases, 0);
}

TEST_F(InstanceImplementation, ClearingTheChangedFlagTellsImplementationsFromVersionEight) {
  // Versions 7 and 8 sit on either side of the limit: 7 gets no notice, 8 and 12 get one each. The
  // flag is cleared in all three cases.
  struct {
    int32_t version;
    int notices;
  } cases[] = {{7, 0}, {8, 1}, {12, 1}};
  auto* context = reinterpret_cast<CExecContext*>(uintptr_t(0x40));  // only handed through
  for (const auto& c : cases) {
    CFakeImplementation implementation(record, c.version);
    CInstance* instance = CInstance::pCreateFor(record, &implementation);
    ASSERT_NE(instance, nullptr);
    // The flag is set through the site, as an implementation would do it, so that ClearChanged has
    // something to clear.
    implementation.site->SetChanged();
    ASSERT_TRUE(instance->pExtensions()->bChanged);
    instance->ClearChanged(context);
    EXPECT_FALSE(instance->pExtensions()->bChanged) << c.version;
    EXPECT_EQ(implementation.clearedNotices, c.notices) << c.version;
    EXPECT_EQ(implementation.clearedContext, c.notices ? context : nullptr);
    CInstance::Release(instance, 0, nullptr, nullptr);
  }
}

TEST_F(InstanceImplementation, ElementComesFromTheImplementationWhileAttached) {
  CVariantMember* node = CVariantMember::pNewRoot();
  ASSERT_NE(node, nullptr);
  CFakeImplementation implementation(record);
  implementation.element = node;
  CInstance* instance = CInstance::pCreateFor(record, &implementation);
  ASSERT_NE(instance, nullptr);
  // The node begins with the test's single count; the element handed out adds the second, which is
  // released below.
  IElement* element = static_cast<IVariable*>(instance)->pGetElement();
  EXPECT_EQ(element, static_cast<IElement*>(node));
  EXPECT_EQ(node->nRefCount(), 2);
  if (element) element->Release();
  // Once detached, the instance has no source for an element and answers null, though the
  // implementation still has one.
  instance->DetachImplementation(nullptr);
  EXPECT_EQ(instance->pGetElement(), nullptr);
  CInstance::Release(instance, 0, nullptr, nullptr);
  node->Release();
}

TEST_F(InstanceImplementation, SiteGivesTheImplementationOnlyToItsClassAndWhileNoFailureApplies) {
  CFakeImplementation implementation(record);
  CInstance* instance = CInstance::pCreateFor(record, &implementation);
  IInstanceSite* site = implementation.site;
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->nVersion(), 4);
  EXPECT_EQ(site->pImplementationFor(&implementation, nullptr), &implementation);
  // The fixture's address stands for a foreign requester: bAccepts compares it with the
  // implementation and refuses.
  EXPECT_EQ(site->pImplementationFor(this, nullptr), nullptr);

  CXError cause;
  cause.SetError(nullptr, 0);
  // The code is set by hand so that the cause holds an error for the site to record.
  cause.nCode = 77;
  site->RecordFailure(nullptr, 0, cause);
  ASSERT_NE(site->pFailure(), nullptr);
  CXError error;
  // The requester is the right one, so it is the recorded failure that withholds the
  // implementation and fills in the error.
  EXPECT_EQ(site->pImplementationFor(&implementation, &error), nullptr);
  EXPECT_TRUE(error.bIsError());
  EXPECT_EQ(CInstance::nCheckObjectValid(instance, 0, u"r", nullptr), kInstanceNotUsable);
  // The same instance passes once the flag tells the check to overlook the failure, so nothing
  // else makes it unusable.
  EXPECT_EQ(CInstance::nCheckObjectValid(instance, kCheckIgnoreFailure, u"r", nullptr), kInstanceUsable);
  // Dropping the failure makes the implementation available again; the failure is not a lasting
  // state of the instance.
  site->DropFailure();
  EXPECT_EQ(site->pImplementationFor(&implementation, nullptr), &implementation);
  site->SetChanged();
  EXPECT_TRUE(instance->pExtensions()->bChanged);
  CInstance::Release(instance, 0, nullptr, nullptr);
}

// A destructor that asks for the instance of an implementation while the
// implementation's own instance is being destroyed.
class CLookupInDestructor final : public IInstanceProcedures {
 public:
  explicit CLookupInDestructor(IInstanceImplementation* implementation) noexcept : m_pImplementation(implementation) {}
  bool bConstruct(CInstance*, CExecContext*, CXError*) noexcept override { return true; }
  int32_t nDestruct(CInstance* dying, CExecContext*) noexcept override {
    // Only the first destruction looks up. A later one would otherwise overwrite dyingInstance and
    // ask for yet another instance.
    if (!found) {
      dyingInstance = dying;
      // Asks with true, so the new instance holds the implementation and its one count belongs to
      // the test, which releases it at the end.
      found = CInstance::pFromImplementation(m_pImplementation, true);
    }
    return 1;
  }
  bool bReset(CInstance*, uint32_t, CExecContext*, CXError*) noexcept override { return true; }

  CInstance* dyingInstance = nullptr;
  CInstance* found = nullptr;

 private:
  IInstanceImplementation* m_pImplementation;
};

TEST_F(InstanceImplementation, ALookupDuringTheDestructionGetsANewInstanceThatKeepsTheImplementation) {
  CFakeImplementation implementation(record);
  CLookupInDestructor runner(&implementation);
  IInstanceProcedures* previous = pInstanceProcedures();
  SetInstanceProcedures(&runner);
  CInstance* instance = CInstance::pFromImplementation(&implementation, true);
  ASSERT_NE(instance, nullptr);
  // The destructor, and with it the lookup, runs inside this call.
  CInstance::Release(instance, 0, nullptr, nullptr);
  // Restored before found is released, so that its destruction does not come back to this runner.
  SetInstanceProcedures(previous);

  ASSERT_EQ(runner.dyingInstance, instance);
  CInstance* found = runner.found;
  ASSERT_NE(found, nullptr);
  EXPECT_NE(found, instance);
  EXPECT_EQ(found->pImplementation(), &implementation);
  EXPECT_EQ(found->nObjectCount(), 1);
  ASSERT_NE(implementation.site, nullptr);
  // The dying instance must not clear the site its successor registered, or the implementation
  // would lose its way to found.
  EXPECT_EQ(static_cast<CInstanceSite*>(implementation.site)->pInstance(), found);
  // One reference is the test's and one is held by found; the dying instance has given back its
  // own.
  EXPECT_EQ(implementation.refs, 2);
  CInstance::Release(found, 0, nullptr, nullptr);
  EXPECT_EQ(implementation.refs, 1);
  EXPECT_EQ(implementation.site, nullptr);
}

}  // namespace
