/*
 * Follows instances from creation to destruction with a runner registered in place of the
 * interpreter, which records each destructor and reset call. The fixture builds a class with one
 * integer member and registers the runner; each test then creates instances, releases them in
 * different ways and compares the runner's records with the class's live count. The runner answers
 * 7, so a release that returns 7 has run the destructor, while 1 means that only counts were given
 * back. The last tests check the members' storage and a creation that fails midway.
 */
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceList.h"
#include "vm/types/instances/InstanceProcedures.h"
#include "vm/types/state/CurrentExecContext.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "common/values/CTypedValue.h"

using namespace testclasses;

namespace {

// Counts destructor calls and checks that the members are still there
// while the destructor runs.
class CCountingRunner : public IInstanceProcedures {
 public:
  bool bConstruct(CInstance*, CExecContext*, CXError*) noexcept override { return true; }
  int32_t nDestruct(CInstance* instance, CExecContext* context) noexcept override {
    ++calls;
    contextSeen = context;
    // Taken during the call, because the state bits of interest exist only while the instance is
    // being destroyed.
    flagsSeen = instance->nFlags();
    return answer;
  }
  bool bReset(CInstance* instance, uint32_t mode, CExecContext*, CXError*) noexcept override {
    resetInstance = instance;
    resetMode = mode;
    return true;
  }
  int calls = 0;
  CExecContext* contextSeen = nullptr;
  uint32_t flagsSeen = 0;
  // Differs from the 1 that a release without destruction returns, so the two outcomes can be told
  // apart by the result.
  int32_t answer = 7;
  CInstance* resetInstance = nullptr;
  uint32_t resetMode = 0;
};

class InstanceLifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    car = NewClass(u"Car");
    AddVariable(car, u"Wheels", 0);
    Finish(car);
    SetInstanceProcedures(&runner);
  }
  void TearDown() override {
    // Unregistered before the fixture's runner ends, since the registration is global and would be
    // left pointing at it.
    SetInstanceProcedures(nullptr);
    Free({car});
  }
  CClassDescription* car = nullptr;
  CCountingRunner runner;
};

TEST_F(InstanceLifecycle, CreationLinksAndLastStorageCountUnlinks) {
  CXError error;
  CInstance* instance = CInstance::pCreate(car, nullptr, u"oCar", &error);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(car->m_nLiveInstances.load(), 1);
  std::u16string census;
  // The census appends to the string it is given, one entry per class with live instances, so the
  // string is cleared before the second call.
  InstanceCensus(&census);
  EXPECT_EQ(census, u"Car : 1");

  EXPECT_EQ(CInstance::Release(instance, 0, nullptr, nullptr), 7);
  EXPECT_EQ(runner.calls, 1);
  // The state bits the destructor sees (the block's free list aside).
  constexpr uint32_t kBlockLists = kInstanceFromPool | kInstanceFromItemPool | kInstanceFromSmallPool;
  EXPECT_EQ(runner.flagsSeen & ~kBlockLists, uint32_t(kInstanceDestroying));
  EXPECT_EQ(car->m_nLiveInstances.load(), 0);
  census.clear();
  InstanceCensus(&census);
  EXPECT_EQ(census, u"");
}

// An instance released without a context is destroyed in the current
// thread's (the counting runner never looks into the context, and the
// class's only member is an integer); a given context is kept.
TEST_F(InstanceLifecycle, TheDestructorRunsInTheCurrentThreadsContextWhenNoneIsGiven) {
  // Two distinct, aligned addresses are enough here, since they are only compared and never read
  // as contexts.
  alignas(8) static char threadContext[8], givenContext[8];
  auto* current = reinterpret_cast<CExecContext*>(threadContext);
  auto* given = reinterpret_cast<CExecContext*>(givenContext);
  SetThreadExecContext(current);
  CXError error;
  for (CExecContext* passed : {static_cast<CExecContext*>(nullptr), given}) {
    CInstance* instance = CInstance::pCreate(car, nullptr, u"oCar", &error);
    ASSERT_NE(instance, nullptr);
    CInstance::Release(instance, 0, nullptr, passed);
    // The first pass gives null and expects the thread's context; the second gives its own and
    // expects that one, although the thread's is still set.
    EXPECT_EQ(runner.contextSeen, passed ? given : current);
  }
  SetThreadExecContext(nullptr);
  EXPECT_EQ(runner.calls, 2);
}

// Which releases destroy the object (run the destructor once) and which only
// give counts back; the memory outlives destruction while counts remain.
TEST_F(InstanceLifecycle, ReleasesDestroyOnlyWhenTheyShould) {
  struct SCase {
    const char* what;
    bool bExplicit;
    uint32_t flags;
    int destructorCalls;
    int32_t result;
  } cases[] = {
      {"weak release", false, kReleaseWeak, 0, 1},
      {"release with another object count", false, 0, 0, 1},
      {"forced release", false, kReleaseForce, 1, 7},
      {"explicit release", true, 0, 0, 1},
      {"explicit release destroying now", true, kReleaseDestroyNow, 1, 7},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    runner.calls = 0;
    CInstance* instance = CInstance::pCreate(car, nullptr, u"oCar", nullptr);
    ASSERT_NE(instance, nullptr);
    // A second holder: without it the plain release would drop the last object count and destroy
    // the instance, as in the creation test.
    instance->AddRef();
    const int32_t result = c.bExplicit ? CInstance::ReleaseExplicit(instance, c.flags, nullptr)
                                       : CInstance::Release(instance, c.flags, nullptr, nullptr);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(runner.calls, c.destructorCalls);
    // One storage count is left in every case, so the memory may still be looked at, even in the
    // two cases where the destructor has run.
    EXPECT_EQ(instance->nStorageCount(), 1);
    EXPECT_EQ(CInstance::nCheckValid(instance, 0, nullptr, nullptr),
              c.destructorCalls ? kInstanceNotUsable : kInstanceUsable);
    // A destroyed instance is never destroyed twice.
    CInstance::Release(instance, kReleaseForce, nullptr, nullptr);
    // In the three cases with no destructor call so far, the forced release makes the first one;
    // in the other two it only gives back the last count. Both ways end at 1.
    EXPECT_EQ(runner.calls, 1);
    EXPECT_EQ(car->m_nLiveInstances.load(), 0);
  }
}

TEST_F(InstanceLifecycle, ResetGoesToTheInterpreterAndFailsWithoutIt) {
  CInstance* instance = CInstance::pNew(car);
  CXError error;
  // Called through the variable interface; mode 2 and the instance must reach the runner
  // unchanged.
  EXPECT_TRUE(static_cast<IVariable*>(instance)->bReset(2, nullptr, &error));
  EXPECT_EQ(runner.resetInstance, instance);
  EXPECT_EQ(runner.resetMode, 2u);
  SetInstanceProcedures(nullptr);
  // With no procedures registered nobody can carry out the reset, so the call fails with error
  // 1162 and the instance remains to be released.
  EXPECT_FALSE(instance->bReset(2, nullptr, &error));
  EXPECT_EQ(error.nCode, 1162);
  CInstance::Release(instance, 0, nullptr, nullptr);
}

TEST_F(InstanceLifecycle, MembersGetTheirTypesStorage) {
  CClassDescription* owner = NewClass(u"Garage", {car});
  CVariableEntry* label = AddVariable(owner, u"Label", 0);
  label->type.SetCode(16);
  // Label's storage follows the Car part, so the size is that part plus four bytes for Label.
  owner->m_nInstanceSize = owner->m_nBasePartSize + 4;
  Finish(owner);
  CInstance* instance = CInstance::pCreate(owner, nullptr, u"oGarage", nullptr);
  ASSERT_NE(instance, nullptr);
  // Skips to where the class's data begins; the Car part comes first there, and Label is read
  // right behind it.
  uint8_t* data = instance->pDataBase() + owner->nDataDisplacement();
  CTypedValue value;
  ASSERT_TRUE(bTypedValueFromStorage(data + owner->m_nBasePartSize, label->type, &value, 0));
  EXPECT_EQ(value.nLowType(), 16);
  // The instance goes before its class is freed, because its release still needs the description.
  CInstance::Release(instance, 0, nullptr, nullptr);
  Free({owner});
}

// A member whose type has no storage service fails the creation: nothing
// stays allocated or counted.
TEST_F(InstanceLifecycle, FailedMemberSetUpCreatesNothing) {
  CClassDescription* broken = NewClass(u"Broken", {car});
  // Code 16 is set up without trouble in the Garage test, so it is Odd with code 137 that makes
  // this creation fail.
  AddVariable(broken, u"Text", 0)->type.SetCode(16);
  AddVariable(broken, u"Odd", 4)->type.SetCode(137);
  Finish(broken);
  CXError error;
  EXPECT_EQ(CInstance::pCreate(broken, nullptr, u"oBroken", &error), nullptr);
  EXPECT_EQ(error.nCode, 1081);
  EXPECT_EQ(broken->m_nLiveInstances.load(), 0);
  // An instance that was never completed must not be given to the destructor.
  EXPECT_EQ(runner.calls, 0);
  Free({broken});
}

}  // namespace
