/*
 * Checks what CInstance::nCheckValid and CInstance::nCheckObjectValid answer, and which error code
 * they leave, for null, destroyed, live and failed instances. The fixture makes one live and one
 * destroyed instance of the same class, and the first test runs a table of states and flags
 * through both checks. The second test records a failure on the live instance and follows how the
 * flags decide whether that record counts. The instances go before their class in TearDown.
 */
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/classes/Instance.h"

using namespace testclasses;

namespace {

class InstanceValidity : public ::testing::Test {
 protected:
  void SetUp() override {
    car = NewClass(u"Car");
    Finish(car);
    live = CInstance::pNew(car);
    destroyed = CInstance::pNew(car);
    // Taken before the Release below: without this second storage count, dropping the last object
    // count would free the memory and leave the pointer dangling.
    destroyed->AddStorageRef();
    CInstance::Release(destroyed, 0, nullptr, nullptr);  // destroyed, memory kept
  }
  void TearDown() override {
    CInstance::Release(live, 0, nullptr, nullptr);
    // Its object count went in SetUp, so only the extra storage count is left to give back.
    destroyed->ReleaseStorage();
    Free({car});
  }

 public:
  CClassDescription* car = nullptr;
  CInstance* live = nullptr;
  CInstance* destroyed = nullptr;
};

// The answers and errors of both checks for null, destroyed and live
// instances, with and without the caller accepting null.
TEST_F(InstanceValidity, ChecksAnswerAndReportByState) {
  struct SCase {
    const char* what;
    bool bObjectCheck;
    CInstance* InstanceValidity::*instance;  // null member: a null instance
    uint32_t flags;
    int32_t answer;
    int32_t error;
  } cases[] = {
      {"null", false, nullptr, 0, kInstanceNotUsable, 2401},
      {"null, mode 1", false, nullptr, 1, kInstanceNullAccepted, 0},
      {"destroyed", false, &InstanceValidity::destroyed, 0, kInstanceNotUsable, 2402},
      {"destroyed, mode 1", false, &InstanceValidity::destroyed, 1, kInstanceGoneAccepted, 0},
      {"live", false, &InstanceValidity::live, 0, kInstanceUsable, 0},
      {"object null", true, nullptr, 0, kInstanceNotUsable, 3301},
      {"object null accepted", true, nullptr, kCheckAcceptNull, kInstanceNullAccepted, 0},
      {"object destroyed", true, &InstanceValidity::destroyed, 0, kInstanceNotUsable, 3302},
      {"object destroyed accepted", true, &InstanceValidity::destroyed, kCheckAcceptNull, kInstanceGoneAccepted, 0},
      {"object live", true, &InstanceValidity::live, 0, kInstanceUsable, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A null member pointer must not be applied to the fixture, so the null rows are sorted out
    // first.
    CInstance* instance = c.instance ? this->*c.instance : nullptr;
    // A new error for each row, so that an expected 0 cannot be spoilt by the code of an earlier
    // row.
    CXError error;
    const int32_t answer = c.bObjectCheck ? CInstance::nCheckObjectValid(instance, c.flags, u"oCar", &error)
                                          : CInstance::nCheckValid(instance, int32_t(c.flags), u"Car", &error);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(error.nCode, c.error);
    // Without an error object the answer is the same.
    EXPECT_EQ(c.bObjectCheck ? CInstance::nCheckObjectValid(instance, c.flags, u"oCar", nullptr)
                             : CInstance::nCheckValid(instance, int32_t(c.flags), u"Car", nullptr),
              c.answer);
  }
}

TEST_F(InstanceValidity, RecordedFailureMakesChecksFailUntilDropped) {
  CXError cause;
  cause.SetError(nullptr, 0);
  cause.nCode = 77;
  // The first argument sets whether flags 1 may pass over the record: with 0 that check fails,
  // with 1 further down it succeeds.
  live->RecordFailure(0, cause, 12, 34);

  // The record is copied into the caller's error.
  CXError error;
  EXPECT_EQ(CInstance::nCheckObjectValid(live, 0, u"oCar", &error), kInstanceNotUsable);
  EXPECT_EQ(error.nLevel, kErrorLevelError);
  EXPECT_TRUE(error.bIsError());
  EXPECT_EQ(CInstance::nCheckObjectValid(live, kCheckIgnoreFailure, nullptr, nullptr), kInstanceUsable);
  // Not ignorable: a check with flags 1 fails as well.
  EXPECT_EQ(CInstance::nCheckObjectValid(live, 1, nullptr, nullptr), kInstanceNotUsable);

  live->RecordFailure(1, cause, 0, 0);  // replaces the record, now ignorable by flags 1
  EXPECT_EQ(CInstance::nCheckObjectValid(live, 1, nullptr, nullptr), kInstanceUsable);
  EXPECT_EQ(CInstance::nCheckObjectValid(live, 0, nullptr, nullptr), kInstanceNotUsable);

  live->DropFailure();
  EXPECT_EQ(CInstance::nCheckObjectValid(live, 0, nullptr, nullptr), kInstanceUsable);
}

}  // namespace
