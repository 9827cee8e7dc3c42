/*
 * Exercises the check functions directly, without byte code. Each test passes values and an
 * SCheckCall, which carries the error, the integer, the optional message and the argument count,
 * then reads from CRecordingRoad where the failure went and with what text. The functions answer
 * true even when a check does not hold, so the result says only that the comparison could be made;
 * the road tells whether it failed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "tests/common/errors/TestMessages.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/checks/CheckFunctions.h"

namespace {

// A road that records where each failure went.
struct CRecordingRoad : ICheckFailureRoad {
  // Both answers come from fields, so a test can change the destination between two calls on the
  // same road.
  bool bHasRecorder() noexcept override { return bRecorder; }
  void Record(const std::u16string& text) noexcept override { recorded.push_back(text); }
  bool bDebugging() noexcept override { return bDebug; }
  void CallDebugElement(CExecContext*, int32_t nInteger, const std::u16string& text) noexcept override {
    debugged.push_back(text);
    nLastInteger = nInteger;
  }
  void ShowAssertion(CExecContext*, const std::u16string& text) noexcept override { shown.push_back(text); }
  std::u16string FormatReport(CExecContext*, const std::u16string& text, int32_t, int32_t nArguments) noexcept override {
    nLastArguments = nArguments;
    return text;
  }
  bool bRecorder = false;
  bool bDebug = false;
  int32_t nLastInteger = 0;
  int32_t nLastArguments = 0;
  std::vector<std::u16string> recorded, debugged, shown;
};

CStackEntry Integer(int32_t n) {
  CStackEntry entry{};
  entry.SetInt32(n);
  return entry;
}

// The entry keeps the text after ref is gone, so the caller has to Clear it.
CStackEntry Text(const char16_t* text) {
  CRefString ref;
  ref.nAssignWideZ(text);
  CStackEntry entry{};
  entry.SetString(ref);
  return entry;
}

class CheckFunctionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testmessages::Set(kMsgValuesDiffer, "attendu %1, obtenu %2");
    testmessages::Set(kMsgValuesEqual, "égaux %1 et %2");
    testmessages::Set(kMsgNotTrue, "pas vrai : %1");
    testmessages::Set(kMsgNotEmpty, "pas vide");
    testmessages::Set(kMsgEmpty, "vide");
    SetCheckFailureRoad(&road);
  }
  void TearDown() override { SetCheckFailureRoad(nullptr); }

  testmessages::ScopedVmModule module;
  CRecordingRoad road;
  CXError error;
  // A call without a program message; tests that need one build their own.
  SCheckCall call{nullptr, &error, kDefaultCheckInteger, nullptr, 4};
};

TEST_F(CheckFunctionsTest, ComparisonsReportWithTheValuesTextsInTheirOrder) {
  CStackEntry one = Integer(1), two = Integer(2), otherOne = Integer(1);
  ASSERT_TRUE(bCheckEqual(call, one, otherOne));
  EXPECT_TRUE(road.shown.empty()) << "a check that holds reports nothing";
  ASSERT_TRUE(bCheckEqual(call, one, two));
  ASSERT_EQ(road.shown.size(), 1u);
  // The second value is the expected one and fills %1.
  EXPECT_EQ(road.shown[0], u"attendu 2, obtenu 1");
  ASSERT_TRUE(bCheckDifferent(call, one, one));
  EXPECT_EQ(road.shown.back(), u"égaux 1 et 1");
  CStackEntry zero = Integer(0);
  ASSERT_TRUE(bCheckTrue(call, zero, true));
  EXPECT_EQ(road.shown.back(), u"pas vrai : 0");
  CStackEntry yes{};
  yes.SetBoolean(1);
  ASSERT_TRUE(bCheckTrue(call, yes, true));
  // Still three, one for each failure so far: the true value added nothing.
  EXPECT_EQ(road.shown.size(), 3u);
}

TEST_F(CheckFunctionsTest, EmptyValuesAreNoValueNullZeroOrAnEmptyText) {
  CStackEntry unassigned{};
  unassigned.SetEmpty();
  CStackEntry null{};
  null.SetNullInt32();
  CStackEntry empty = Text(u"");
  CStackEntry text = Text(u"x");
  struct Case {
    const char* what;
    const CStackEntry* pValue;
    bool bEmpty;
  } cases[] = {
      {"0", nullptr, true}, {"unassigned", &unassigned, true}, {"null", &null, true},
      {"empty text", &empty, true}, {"a text", &text, false},
  };
  const CStackEntry zero = Integer(0);
  // Filled in here because zero is declared after the table; the loop dereferences every pValue.
  cases[0].pValue = &zero;
  for (const Case& c : cases) {
    road.shown.clear();
    // The flag picks the expectation: true wants an empty value, false a filled one. Each value
    // therefore fails exactly one of the two checks.
    bCheckEmpty(call, *c.pValue, true);
    EXPECT_EQ(road.shown.empty(), c.bEmpty) << "270 " << c.what;
    road.shown.clear();
    bCheckEmpty(call, *c.pValue, false);
    EXPECT_EQ(road.shown.size(), c.bEmpty ? 1u : 0u) << "271 " << c.what;
  }
  empty.Clear(nullptr);
  text.Clear(nullptr);
}

TEST_F(CheckFunctionsTest, FailuresGoToTheRecorderTheDebuggerOrTheDisplayWithTheProgramMessage) {
  const std::u16string message = u"contexte";
  SCheckCall withMessage{nullptr, &error, 7, &message, 5};
  CStackEntry one = Integer(1), two = Integer(2);
  bCheckEqual(withMessage, one, two);
  ASSERT_EQ(road.shown.size(), 1u);
  // The program's message follows the failure text on a new line.
  EXPECT_EQ(road.shown[0], u"attendu 2, obtenu 1\r\ncontexte");
  EXPECT_EQ(road.nLastArguments, 5);
  road.bDebug = true;
  CheckFail(withMessage);
  ASSERT_EQ(road.debugged.size(), 1u);
  EXPECT_EQ(road.debugged[0], u"contexte") << "no failure text: the message alone";
  EXPECT_EQ(road.nLastInteger, 7);
  // bDebug is still on, so this shows that the recorder is reached even while debugging.
  road.bRecorder = true;
  // An empty message is passed as a pointer to an empty string, which is not the same as the null
  // of a call without one.
  const std::u16string none;
  SCheckCall emptyMessage{nullptr, &error, 1, &none, 2};
  CheckFail(emptyMessage);
  EXPECT_EQ(road.recorded.size(), 1u) << "303 reports even with an empty message";
}

}  // namespace
