// The operator failure reports: the error each result code sets, whether
// execution goes on, and the detail lines that name the operand types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/interpreter/support/TestProject.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

// A null pszDebug reads as empty text, because a std::u16string cannot be built from a null
// pointer. Searches for absent lines then find nothing, as they should.
std::u16string Debug(const CXError& error) { return error.pszDebug ? error.pszDebug : u""; }

// Each row is one call, judged by its answer, error number and debug text. The answer turns from 1
// to 0 between codes 99 and 100. Operator name and operands choose the error too: code 104 gives
// 1036 with a name and both types, 1021 with both types and no name, and 1035 when the second type
// is missing as well.
TEST(OperatorFailureReport, ErrorAndLinesByResultCode) {
  const CValueType integer(8, 0);
  // The 0x100 bit must stay out of the detail lines: the whole number is 272, yet the rows expect
  // "Type operande 2 = 16".
  const CValueType nullString(16 | 0x100, 0);
  enum EOperands { kBoth, kFirstOnly, kNone };
  struct SCase {
    int nCode;
    const char16_t* pszOperator;
    EOperands operands;
    int nAnswer;
    int32_t nError;  // 0: none set
    std::vector<std::u16string> lines;
    std::vector<std::u16string> absent;
  } cases[] = {
      {0, u"+", kBoth, 1, 0, {}, {}},
      {1, u"+", kBoth, 1, 1026, {}, {}},
      {2, u"+", kBoth, 1, 1172, {}, {}},
      {3, u"+", kBoth, 1, 0, {}, {}},
      {5, u"+", kBoth, 1, 0, {}, {}},  // a warning only through the result report
      {99, u"+", kBoth, 1, 0, {}, {}},   // last code of the successes
      {100, u"+", kBoth, 0, 1063, {}, {}},  // first failure
      {101, u"/", kBoth, 0, 1085, {u"Type operande 1 = 8", u"Type operande 2 = 16"}, {}},
      {101, u"/", kFirstOnly, 0, 1085, {u"Type operande 1 = 8"}, {u"Type operande 2"}},
      {104, nullptr, kBoth, 0, 1021, {u"UEL = 154"}, {}},  // a conversion of the two types
      {104, u"+", kBoth, 0, 1036, {u"Erreur  = 104"}, {u"UEL"}},
      {104, nullptr, kFirstOnly, 0, 1035, {}, {u"Erreur"}},
      {110, u"+", kBoth, 0, 1104, {}, {}},
      {111, u"+", kBoth, 0, 1103, {}, {}},
      {115, u"+", kBoth, 0, 1105, {}, {}},
      {105, u"+", kBoth, 0, 1036, {u"Erreur  = 105", u"Type operande 1 = 8", u"Type operande 2 = 16"}, {}},
      {106, u"-", kFirstOnly, 0, 1163, {u"Erreur  = 106", u"Type operande = 8"}, {u"Type operande 2"}},
      {105, u"", kBoth, 0, 1035, {}, {u"Erreur", u"Type operande"}},  // an empty name
      {105, u"+", kNone, 0, 1035, {}, {u"Erreur"}},
  };
  for (const SCase& c : cases) {
    // A new object for each row, so that an error set by one code cannot pass for the next row's.
    CXError error;
    const CValueType* pFirst = c.operands == kNone ? nullptr : &integer;
    const CValueType* pSecond = c.operands == kBoth ? &nullString : nullptr;
    EXPECT_EQ(ReportOperatorFailure(&error, c.pszOperator, c.nCode, pFirst, nullptr, pSecond, nullptr), c.nAnswer)
        << c.nCode;
    EXPECT_EQ(error.bIsError() ? error.nCode : 0, c.nError) << c.nCode;
    const std::u16string debug = Debug(error);
    for (const std::u16string& line : c.lines) EXPECT_NE(debug.find(line), std::u16string::npos) << c.nCode;
    for (const std::u16string& line : c.absent) EXPECT_EQ(debug.find(line), std::u16string::npos) << c.nCode;
  }
}

// The answer must not depend on the error object: code 2 still lets execution go on and code 105
// still stops it.
TEST(OperatorFailureReport, NoErrorObjectStillAnswers) {
  const CValueType integer(8, 0);
  EXPECT_EQ(ReportOperatorFailure(nullptr, u"+", 2, &integer, nullptr, &integer, nullptr), 1);
  EXPECT_EQ(ReportOperatorFailure(nullptr, u"+", 105, &integer, nullptr, &integer, nullptr), 0);
}

TEST(OperatorResultReport, OddByteCountWarningGoesToTheListenerNeverToTheCaller) {
  const CValueType integer(8, 0);
  // The same call runs with reporting off and on; the listener takes warnings both times, so only
  // m_bReportWarnings decides whether one arrives.
  for (bool bReport : {false, true}) {
    sourcetest::CTestProject project;
    project.nListening = kListenWarnings;
    SProjectLink link;
    link.pProject = &project;
    CExecContext context;
    context.m_pProjectLink = &link;
    context.m_bReportWarnings = bReport;
    CXError error;
    EXPECT_EQ(ReportOperatorResult(&context, &error, u"+", 5, &integer, nullptr, &integer, nullptr), 1);
    EXPECT_FALSE(error.bIsError()) << bReport;
    // ASSERT rather than EXPECT, since reports[0] below must not be read from an empty vector.
    ASSERT_EQ(project.reports.size(), bReport ? 1u : 0u);
    if (bReport) {
      EXPECT_EQ(project.reports[0].nCode, 1181);
      EXPECT_EQ(project.reports[0].nLevel, 0x10001);
    }
    // The link is a local of this pass, so the context lets go of it before either is destroyed.
    context.m_pProjectLink = nullptr;
  }
  CXError error;
  EXPECT_EQ(ReportOperatorResult(nullptr, &error, u"+", 5, &integer, nullptr, &integer, nullptr), 1);
  EXPECT_FALSE(error.bIsError());
  // Every other code goes to the failure report.
  EXPECT_EQ(ReportOperatorResult(nullptr, &error, u"+", 2, &integer, nullptr, &integer, nullptr), 1);
  // The same object was still without an error after code 5, so this number comes from the call
  // with code 2.
  EXPECT_EQ(error.nCode, 1172);
}

}  // namespace
