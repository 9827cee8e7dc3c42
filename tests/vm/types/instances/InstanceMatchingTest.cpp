// Matching a stack value against an instance value's class: the visitor's
// answers, the first accepting entry of the context's list, rules tested
// before any runs, and the outcome when no entry applies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceMatching.h"
#include "vm/types/instances/ValueObjects.h"

namespace {

// Release only counts, because the object is a member of Matching and is used again by the next
// case.
struct Gathered final : IMatchGathered {
  int32_t nOutcomeWithoutEntry() noexcept override { return nOutcome; }
  void Release() noexcept override { ++nReleases; }
  int32_t nOutcome = 1;
  int nReleases = 0;
};

// Accepts one class, compared by address. A key whose pAccepted is left null, as otherKey's is,
// refuses every real class.
struct Key final : IMatchKey {
  bool bAcceptsClass(CClassDescription* p) noexcept override { return p == pAccepted; }
  CClassDescription* pAccepted = nullptr;
};

struct Condition final : IMatchCondition {
  explicit Condition(bool b) : bAccept(b) {}
  bool bAccepts(IMatchGathered&) noexcept override { return bAccept; }
  bool bAccept;
};

// Notes its letter in a shared log when it is run, but not when it is tested, so the log shows
// which rules ran and in what order.
struct Rule final : IMatchRule {
  Rule(std::string* pLog, char c, bool pass, int32_t run) : pLog(pLog), cName(c), bPass(pass), nRunAnswer(run) {}
  bool bFirstTest(IMatchGathered&) noexcept override { return bPass; }
  bool bHasSecondTest() noexcept override { return false; }
  bool bSecondTest(IMatchGathered&) noexcept override { return true; }
  int32_t nRun(IMatchGathered&, CExecContext*, CXError*) noexcept override {
    *pLog += cName;
    return nRunAnswer;
  }
  std::string* pLog;
  char cName;
  bool bPass;
  int32_t nRunAnswer;
};

// Stands in for the context's side of the matching: the visitor's answer, the gathered object and
// the list of entries are plain fields that each test sets before it calls nMatch.
struct Matching final : IInstanceMatching {
  int32_t nVisit(const CStackEntry&, uint32_t nMode, CExecContext*, CXError*, IMatchGathered** pp) noexcept override {
    // Kept so that a test can see which of the caller's flags are passed on as the mode.
    nSeenMode = nMode;
    *pp = bGather ? &gathered : nullptr;
    return nVisitAnswer;
  }
  const std::vector<SMatchEntry>& Entries(CExecContext*) noexcept override { return entries; }
  int32_t nVisitAnswer = kVisitGoOn;
  bool bGather = true;
  uint32_t nSeenMode = 0;
  Gathered gathered;
  std::vector<SMatchEntry> entries;
};

class InstanceMatching : public testing::Test {
 protected:
  void SetUp() override {
    item = testclasses::NewClass(u"Item");
    testclasses::Finish(item);
    instance = CInstance::pNew(item);
    CObjectRef ref;
    ref.SetInstance(instance, nullptr, kRefModeNone);
    // The value is made from a reference to the instance and has its own count; TearDown releases
    // it before the instance it refers to.
    value = new CInstanceValue(ref);
    key.pAccepted = item;
    SetInstanceMatching(&matching);
    entry.SetInt32(1);
  }
  void TearDown() override {
    // The registration is global and points into the fixture, so it is withdrawn first.
    SetInstanceMatching(nullptr);
    value->Release();
    CInstance::Release(instance, 0, nullptr, nullptr);
    testclasses::Free({item});
  }
  int32_t nMatch(CXError* pError, uint32_t nFlags = kMatchAsked) {
    return value->nMatch(entry, nullptr, pError, nFlags);
  }

  CClassDescription* item = nullptr;
  CInstance* instance = nullptr;
  CInstanceValue* value = nullptr;
  Matching matching;
  Key key, otherKey;
  Condition yes{true}, no{false};
  CStackEntry entry;
};

TEST_F(InstanceMatching, VisitorAnswersDecideFirst) {
  struct Case {
    uint32_t nFlags;
    int32_t nVisit;
    bool bGather;
    int32_t nExpected, nError;
  };
  // The row with visitor answer 7 shows that an unknown answer is an error, 1149, while
  // kVisitNoMatch is a plain 0 without one.
  const Case cases[] = {
      {0, kVisitMatched, true, 0, 1149},           // not asked
      {kMatchAsked, kVisitMatched, true, 1, 0},
      {kMatchAsked, kVisitNoMatch, true, 0, 0},
      {kMatchAsked, 7, true, 0, 1149},
      {kMatchAsked, kVisitGoOn, false, 0, 1149},   // nothing gathered
  };
  for (const Case& c : cases) {
    matching.nVisitAnswer = c.nVisit;
    matching.bGather = c.bGather;
    matching.gathered.nReleases = 0;
    CXError error;
    EXPECT_EQ(c.nExpected, nMatch(&error, c.nFlags)) << c.nVisit;
    EXPECT_EQ(c.nError, error.nCode) << c.nVisit;
    // Leaves out the row that did not ask and the row with nothing gathered, which has no object
    // to release.
    if (c.nFlags && c.bGather) EXPECT_EQ(1, matching.gathered.nReleases);  // always released
  }
  matching.nVisitAnswer = kVisitMatched;
  nMatch(nullptr, kMatchAsked | kMatchMode);
  // The mode alone reaches the visitor; kMatchAsked is taken out on the way.
  EXPECT_EQ(kMatchMode, matching.nSeenMode);
}

TEST_F(InstanceMatching, FirstAcceptingEntryTestsAllRulesBeforeRunningThem) {
  std::string log;
  // The last number is what the run answers: after 1 or 2 the matching goes on, after 5 it stops
  // and fails.
  Rule a(&log, 'a', true, 1), b(&log, 'b', true, 2), refused(&log, 'r', false, 1), stop(&log, 's', true, 5);
  Rule never(&log, 'n', true, 1);
  matching.entries = {
      {&otherKey, &yes, {&never}},  // another class
      {&key, &no, {&never}},        // the condition refuses
      {&key, &yes, {&a, &b}},
      {&key, &yes, {&never}},       // not reached: the first accepting entry decides
  };
  // The first entry fails on its class and the second on its condition. The third accepts, so a
  // and b run, and the fourth is not looked at.
  EXPECT_EQ(1, nMatch(nullptr));
  EXPECT_EQ("ab", log);

  log.clear();
  // Rule a passes its own test, but refused does not. All tests come before the first run, so a
  // leaves no letter either.
  matching.entries = {{&key, &yes, {&a, &refused}}};
  EXPECT_EQ(0, nMatch(nullptr));
  EXPECT_EQ("", log);  // a refusal stops before any rule runs

  // Both rules pass their tests, so running begins; stop answers 5, the result is 0 and a is not
  // run.
  matching.entries = {{&key, &yes, {&stop, &a}}};
  EXPECT_EQ(0, nMatch(nullptr));
  EXPECT_EQ("s", log);
}

TEST_F(InstanceMatching, WithoutAnEntryTheGatheredObjectGivesTheOutcome) {
  // The list is empty here, so the gathered object is asked. Each of the three outcomes gives no
  // match, but 4 also raises error 1149.
  for (int32_t nOutcome : {1, 2, 4}) {
    matching.gathered.nOutcome = nOutcome;
    CXError error;
    EXPECT_EQ(0, nMatch(&error));
    EXPECT_EQ(nOutcome == 4 ? 1149 : 0, error.nCode) << nOutcome;
  }
}

}  // namespace
