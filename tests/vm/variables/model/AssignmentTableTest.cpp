// The three assignment forms by code: the plain assignment, the copy
// assignment and the reference assignment each take what their rule for
// the variable's code takes and refuse the rest (1149 for the codes the
// form has no rule for); automation dates become dates and times.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/vm/variables/model/CompositeFixtures.h"
#include "common/datetime/DateTime.h"
#include "vm/variables/arrays/Array.h"

namespace {

using namespace composite;

// Names the way a row's value is handed over, so that one table can drive all three calls.
enum class EForm { kAssign, kCopy, kReference };

// Returns what the chosen call returns; the error code stays in v.error. The default branch serves
// kReference and gives every path a return value.
bool bApply(SVariable& v, EForm form, const CStackEntry& source) {
  switch (form) {
    case EForm::kAssign: return v.bSet(source);
    case EForm::kCopy: return v.bCopy(source);
    default: return v.bRefer(source);
  }
}

TEST(AssignmentTable, EachFormTakesWhatItsRuleForTheCodeTakes) {
  SEntry number;
  number.e.SetInt32(5);
  // Three elements, to fit both the array dimension {3} and the 3 that Point is made with.
  SList values({1, 2, 3});
  // Declared before the entry that reads from it and therefore destroyed after it.
  SVariable arraySource(ArrayType(4130, {3}));
  SEntry array;
  ASSERT_TRUE(arraySource.p->bGetPropriete(&array.e, nullptr, nullptr, 0));
  SClass point(u"Point", 3);
  struct {
    const char* pszRow;
    CValueType type;
    EForm form;
    // A reference and not a copy, so number and array have to outlive the table.
    const CStackEntry& source;
    // Also gives the expected result: 0 means the call must return true and leave code 0, while
    // 1149 means it must return false and leave 1149.
    int32_t nError;  // 0: taken
  } rows[] = {
      {"integer assigned", CValueType(8, 0), EForm::kAssign, number.e, 0},
      {"integer copied", CValueType(8, 0), EForm::kCopy, number.e, 1149},
      {"integer referred", CValueType(8, 0), EForm::kReference, number.e, 1149},
      {"text copied", CValueType(16, 0), EForm::kCopy, number.e, 1149},
      {"variant copied", CValueType(31, 0), EForm::kCopy, number.e, 0},
      {"variant referred", CValueType(31, 0), EForm::kReference, number.e, 0},
      {"array from a list, copied", ArrayType(4130, {3}), EForm::kCopy, values, 0},
      {"array referred to an array", ArrayType(4130, {3}), EForm::kReference, array.e, 0},
      {"array referred to a number", ArrayType(4130, {3}), EForm::kReference, number.e, 1053},
      {"structure from a list, copied", point.Type(36), EForm::kCopy, values, 0},
      {"structure referred", point.Type(36), EForm::kReference, values, 1149},
      {"procedure value referred to a number", CValueType(61, 0), EForm::kReference, number.e, 1149},
      {"associative array without description, copied", CValueType(62, 0), EForm::kCopy, number.e, 1081},
      {"associative array referred to a number", CValueType(62, 0), EForm::kReference, number.e, 1149},
      {"object description without description", CValueType(35, 0), EForm::kAssign, number.e, 2421},
  };
  // Each row gets a new variable, so neither a value nor an error carries over from the row
  // before.
  for (auto& row : rows) {
    SVariable v(row.type);
    EXPECT_EQ(bApply(v, row.form, row.source), row.nError == 0) << row.pszRow;
    EXPECT_EQ(v.error.nCode, row.nError) << row.pszRow;
  }
  // A property takes neither the copy nor the reference form.
  SVariable date(CValueType(26, 0));
  // An index other than -1 turns the variable into a property. It is set back to -1 below, before
  // the variable is destroyed.
  date.p->m_nProperty = 0;
  EXPECT_FALSE(date.bCopy(number));
  EXPECT_EQ(date.error.nCode, 1149);
  EXPECT_FALSE(date.bRefer(number));
  EXPECT_EQ(date.error.nCode, 1149);
  date.p->m_nProperty = -1;
}

TEST(AssignmentTable, AutomationDatesBecomeDatesAndTimes) {
  SEntry automation;
  // The whole part counts days and the fraction is the part of the day: 0.75 * 24 = 18 hours.
  const double dDate = 45000.75;  // 2023-03-15 18:00
  automation.e.SetRaw(kTypeReal64, &dDate, sizeof dDate, 0);
  struct {
    uint16_t nCode;
    const char16_t* pszText;
  } rows[] = {{24, u"20230315"}, {25, u"180000000"}};
  // Code 24 keeps the day alone and code 25 the time alone, as hours, minutes, seconds and
  // milliseconds: 18 00 00 000.
  for (const auto& row : rows) {
    SVariable v(CValueType(row.nCode, 0));
    ASSERT_TRUE(v.bSet(automation)) << row.nCode;
    SEntry read;
    ASSERT_TRUE(v.p->bGetPropriete(&read.e, nullptr, nullptr, 0));
    CRefString text;
    ASSERT_EQ(read.e.nToRefString(&text, 0), 0);
    EXPECT_EQ(std::u16string(text.pszGet()), row.pszText);
  }
  // Code 26 keeps both halves. They are read from the raw storage, copied out with memcpy because
  // a byte buffer promises no alignment for SDateTime.
  SVariable dateTime(CValueType(26, 0));
  ASSERT_TRUE(dateTime.bSet(automation));
  SDateTime stored;
  std::memcpy(&stored, dateTime.storage.data(), sizeof stored);
  EXPECT_EQ(stored.date.nYear, 2023);
  EXPECT_EQ(stored.nTimeMs, 18u * 3600 * 1000);
  SEntry outOfRange;
  // A billion days is more than 2.7 million years, far beyond a four-digit year, so the conversion
  // has to fail and not wrap round.
  const double dFar = 1e9;
  outOfRange.e.SetRaw(kTypeReal64, &dFar, sizeof dFar, 0);
  SVariable date(CValueType(24, 0));
  EXPECT_FALSE(date.bSet(outOfRange));
  EXPECT_TRUE(date.error.bIsError());
}

}  // namespace
