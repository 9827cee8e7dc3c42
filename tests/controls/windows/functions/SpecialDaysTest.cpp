// Special days added as the machine calls the function: lines of 2 or 4 to
// 8 characters, each kept once. The list lives as long as the process, so
// each case adds codes of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/windows/functions/SpecialDays.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"

namespace {

using functioncalls::Caller;
using functioncalls::RowOf;

// Each row's text goes through the function's table row, and the process-wide list is then
// searched for the codes that should or should not be in it.
constexpr uint32_t kAddSpecialDays = 370, kErrBadSpecialDay = 10417;

// Counts exact matches, so a result of 1 shows both that the code was kept and that a repeated one
// was not.
size_t nCount(const std::u16string& day) {
  const std::vector<std::u16string> days = SpecialDays();
  return size_t(std::count(days.begin(), days.end(), day));
}

TEST(SpecialDays, EachLineIsAddedOnceAndTheFirstWrongLineStopsTheRest) {
  // Lines are taken in order and those before a wrong one stay: of 0714, 123 and 0815 the first is
  // kept, the second has three characters and is refused, the third is not reached. A line break
  // at the end leaves an empty last line, so the text with 0601 keeps its code and still reports
  // the error.
  const struct {
    const char16_t* text;
    uint32_t error;
    const char16_t* refused;
    std::vector<std::u16string> kept;
    std::vector<std::u16string> notKept;
  } rows[] = {
      {u"0101\r\n0101", 0, nullptr, {u"0101"}, {}},
      {u"25", 0, nullptr, {u"25"}, {}},
      {u"12345678", 0, nullptr, {u"12345678"}, {}},
      {u"0714\r\n123\r\n0815", kErrBadSpecialDay, u"123", {u"0714"}, {u"0815"}},
      {u"0316\r\n123456789", kErrBadSpecialDay, u"123456789", {u"0316"}, {}},
      {u"7", kErrBadSpecialDay, u"7", {}, {u"7"}},
      {u"0601\r\n", kErrBadSpecialDay, nullptr, {u"0601"}, {}},
      {u"", kErrBadSpecialDay, nullptr, {}, {}},
  };
  Caller caller;
  for (const auto& row : rows) {
    SCOPED_TRACE(&row - rows);
    caller.Call(RowOf(SpecialDayFunctionRows(), kAddSpecialDays), 0, {std::u16string(row.text)});
    EXPECT_EQ(caller.nErrorCode(), row.error);
    if (row.refused) EXPECT_NE(caller.Message().find(row.refused), std::u16string::npos);
    for (const std::u16string& day : row.kept) EXPECT_EQ(nCount(day), 1u);
    for (const std::u16string& day : row.notKept) EXPECT_EQ(nCount(day), 0u);
  }
  EXPECT_TRUE(bSpecialDaysDefined());
  caller.Call(RowOf(SpecialDayFunctionRows(), kAddSpecialDays), 0, {std::u16string(u"0101\r\n25")});
  EXPECT_EQ(nCount(u"0101"), 1u) << "added again, kept once";
}

}  // namespace
