// The reporters of conversion failures, member and operator errors: error
// numbers, the type names they carry and the "UEL = %d" line, in tables.
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/values/ValueErrorReports.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

std::u16string Debug(const CXError& error) { return error.pszDebug ? error.pszDebug : u""; }
// Finds the text anywhere in the debug text, so the tests do not depend on the order of the lines
// or on what surrounds them.
bool bHasLine(const CXError& error, const char16_t* pszLine) {
  return Debug(error).find(pszLine) != std::u16string::npos;
}

// The pair of types picks the number, and direction matters: 28 to 80 gives 1184, while 80 to 28
// falls back to the general 1021. The alternative flag overrides the pair, so both 28 to 80 and 16
// to 8 then give 1143.
TEST(ConversionFailureChoice, ErrorNumberByTypes) {
  struct SCase {
    uint16_t nFrom, nTo;
    bool bAlternative;
    uint32_t nError;
  } cases[] = {
      {28, 80, false, 1184},          {28 | 0x100, 80, false, 1184},  // the null bit does not count
      {30, 28, false, 1127},          {16, 119, false, 1019},
      {16, 8, false, 1021},           {80, 28, false, 1021},           // the pairs only one way
      {28, 80, true, 1143},           {16, 8, true, 1143},
  };
  for (const SCase& c : cases) {
    CConversionFailure failure;
    failure.InitFromTypes(CValueType(c.nFrom, 0), CValueType(c.nTo, 0));
    // Has to follow InitFromTypes, because an initialiser clears the flag.
    if (c.bAlternative) failure.SetAlternative();
    CXError error;
    failure.Report(&error, 41);
    EXPECT_EQ(error.nCode, c.nError) << c.nFrom << "->" << c.nTo;
    // The number handed to Report comes back in the debug text, whichever error was chosen.
    EXPECT_TRUE(bHasLine(error, u"UEL = 41"));
  }
}

// Shape 1 stands for a single type, which then fills both codes; shape 2 keeps source and target
// apart. The slot holds an int32, so the forms that start from an entry give source code 8.
TEST(ConversionFailureChoice, ShapesOfTheInitialisers) {
  CStackEntry slot;
  slot.SetInt32(3);
  struct SCase {
    const char* pszInitialiser;
    void (*pfnInit)(CConversionFailure&, const CStackEntry&);
    int32_t nShape;
    uint16_t nSource, nTarget;
  } cases[] = {
      {"type", [](CConversionFailure& f, const CStackEntry&) { f.InitFromType(CValueType(16, 0)); }, 1, 16, 16},
      {"code", [](CConversionFailure& f, const CStackEntry&) { f.InitFromCode(9, CValueType(16, 0)); }, 2, 9, 16},
      {"stack entry", [](CConversionFailure& f, const CStackEntry& s) { f.InitFromStackEntry(s); }, 1, 8, 8},
      {"entry and code", [](CConversionFailure& f, const CStackEntry& s) { f.InitFromEntryAndCode(s, 19); }, 2, 8, 19},
      {"entry", [](CConversionFailure& f, const CStackEntry& s) { f.InitFromEntry(s, CValueType(1, 0)); }, 2, 8, 1},
  };
  for (const SCase& c : cases) {
    CConversionFailure failure;
    // Set before the initialiser on purpose: if the flag survived, the report below would carry
    // 1143 instead of 1021.
    failure.SetAlternative();
    c.pfnInit(failure, slot);
    EXPECT_EQ(failure.nShape(), c.nShape) << c.pszInitialiser;
    EXPECT_EQ(failure.nSourceCode(), c.nSource) << c.pszInitialiser;
    EXPECT_EQ(failure.nTargetCode(), c.nTarget) << c.pszInitialiser;
    CXError error;
    failure.Report(&error, 7);
    EXPECT_EQ(error.nCode, 1021u) << c.pszInitialiser << ": an initialiser clears the flag";
    failure.Report(nullptr, 7);  // nothing without an error object
  }
}

// The answer is the code itself, except that 150 is answered as 104 and reports the same error
// 1021. Codes below 100 in the table set no error, and neither does 114, although its neighbours
// 111 and 115 do.
TEST(ConversionResults, CodesTable) {
  struct SCase {
    int nCode;
    int nAnswer;
    uint32_t nError;  // 0: none
  } cases[] = {
      {0, 0, 0},      {1, 1, 0},      {5, 5, 0},      {6, 6, 0},      {99, 99, 0},      {100, 100, 1063},
      {110, 110, 1104}, {111, 111, 1103}, {114, 114, 0}, {115, 115, 1105}, {150, 104, 1021}, {104, 104, 1021},
  };
  for (const SCase& c : cases) {
    CXError error;
    EXPECT_EQ(ReportConversionResult(c.nCode, nullptr, CValueType(16, 0), CValueType(8, 0), nullptr, &error),
              c.nAnswer)
        << c.nCode;
    // Without an error the number is taken as 0, so the rows that expect none need no branch of
    // their own.
    EXPECT_EQ(error.bIsError() ? error.nCode : 0u, c.nError) << c.nCode;
    if (c.nAnswer == 104) {
      EXPECT_TRUE(bHasLine(error, u"UEL = 69"));
    }
  }
}

TEST(MemberErrors, NamesAndRanges) {
  EXPECT_EQ(nMemberNameMessage(kMemberYear), 2318u);
  EXPECT_EQ(nMemberNameMessage(kMemberSecond), 2337u);
  // 38 is the last member with a name; one further, or a negative number, must answer 0 instead of
  // reading outside the table. The operators below end the same way, at 17.
  EXPECT_EQ(nMemberNameMessage(38), 7734u);
  EXPECT_EQ(nMemberNameMessage(39), 0u);  // past the table
  EXPECT_EQ(nMemberNameMessage(-1), 0u);
  EXPECT_EQ(nOperatorNameMessage(kOperatorAnd), 25216u);
  EXPECT_EQ(nOperatorNameMessage(kOperatorModulo), 25217u);
  EXPECT_EQ(nOperatorNameMessage(17), 25213u);
  EXPECT_EQ(nOperatorNameMessage(18), 0u);
  CXError type;
  ReportMemberTypeError(&type, kMemberMonth, 16);
  EXPECT_EQ(type.nCode, 1102u);
  CXError range;
  // The value 13 lies outside the range 1 to 12 passed with it. The type error above has its own
  // number, 1102, so the two causes stay distinct.
  ReportMemberRangeError(&range, kMemberMonth, 13, 1, 12);
  EXPECT_EQ(range.nCode, 1095u);
  ReportMemberRangeError(nullptr, kMemberMonth, 13, 1, 12);
}

// The direct reporters give the numbers that the general failure report uses for named operators:
// 1036 for two operands and 1163 for one. The form by number takes an operator constant instead of
// a text, and still answers whether execution goes on.
TEST(OperatorReports, NamedAndByNumber) {
  CXError binary;
  ReportBinaryOperatorTypes(&binary, u"[~", CValueType(8, 0), CValueType(16, 0));
  EXPECT_EQ(binary.nCode, 1036u);
  CXError unary;
  ReportUnaryOperatorType(&unary, u"-", CValueType(16, 0));
  EXPECT_EQ(unary.nCode, 1163u);
  CXError byNumber;
  const CValueType integer(8, 0);
  EXPECT_EQ(ReportOperatorFailureByNumber(nullptr, &byNumber, kOperatorOr, 2, &integer, nullptr, &integer, nullptr),
            1);  // a warning: execution goes on
  EXPECT_EQ(byNumber.nCode, 1172u);
  EXPECT_EQ(ReportOperatorResult(nullptr, nullptr, u"/", 101, &integer, nullptr, &integer, nullptr),
            0);  // no error object: nothing reported, no crash
}

TEST(OtherReports, InternalErrorAndUnknownElement) {
  CXError internal;
  ReportInternalErrorAt(&internal, 152, 2318);
  EXPECT_EQ(internal.nCode, 3016u);
  EXPECT_TRUE(bHasLine(internal, u"UEL = 152"));
  CXError unknown;
  ReportUnknownElement(&unknown, 1, nullptr);
  EXPECT_EQ(unknown.nCode, 1017u);
  // A separate object, because the previous one already holds an error and could not show that
  // this call sets none.
  CXError silent;
  ReportUnknownElement(&silent, 3, u"Name");
  EXPECT_FALSE(silent.bIsError());
}

}  // namespace
