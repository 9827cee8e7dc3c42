/*
 * Drives the date and time part accessors through function pointers, so that one table covers
 * reading and writing of all seven parts. The variable and its storage live on the stack, and
 * results come back in a stack entry of code 8. The first test writes all parts before reading any
 * again, the second covers missing parts, values out of range and null arguments.
 */
#include "vm/types/valuetypes/DatePartAccessors.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/errors/CXError.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

using Reader = bool (*)(CVariable*, CStackEntry*, CXError*) noexcept;
using Writer = bool (*)(CVariable*, const int32_t*, CXError*) noexcept;

// A variable over its own storage, on the stack (the accessors only read the
// variable's type and storage).
struct SVariable {
  struct Plain : CSimpleVariable {
    using CSimpleVariable::CSimpleVariable;
    ~Plain() override = default;
  };
  // Members are initialised in declaration order, so the storage is zeroed before the variable
  // receives its address. A copy would still point into the original's storage.
  explicit SVariable(uint16_t code) : variable(0, CValueType(code, 0), storage, nullptr) {}
  alignas(8) uint8_t storage[24] = {};
  Plain variable;
  CVariable* p = &variable;
};

int32_t Read(Reader read, CVariable* variable) {
  CStackEntry out{};
  CXError error;
  EXPECT_TRUE(read(variable, &out, &error));
  EXPECT_EQ(out.nCode(), 8);
  return out.Get<int32_t>();
}

TEST(DatePartAccessors, EachAccessorReadsAndWritesItsOwnPart) {
  struct Case { Reader read; Writer write; int32_t before, after; } cases[] = {
      {bGetDatePartYear, bSetDatePartYear, 2023, 2021},
      {bGetDatePartMonth, bSetDatePartMonth, 4, 11},
      {bGetDatePartDay, bSetDatePartDay, 15, 3},
      {bGetTimePartHour, bSetTimePartHour, 13, 7},
      {bGetTimePartMinute, bSetTimePartMinute, 45, 9},
      {bGetTimePartSecond, bSetTimePartSecond, 30, 59},
      {bGetTimePartMillisecond, bSetTimePartMillisecond, 250, 1},
  };
  SVariable dateTime(26);  // 2023-04-15 13:45:30.250
  // Day, month and a little-endian year (0x07E7 = 2023) fill the first four bytes, the
  // milliseconds since midnight the last four: 49530250 for 13:45:30.250.
  const uint8_t value[8] = {15, 4, 0xE7, 0x07, 0, 0, 0, 0};
  std::memcpy(dateTime.storage, value, 8);
  uint32_t ms = 13 * 3600000 + 45 * 60000 + 30 * 1000 + 250;
  std::memcpy(dateTime.storage + 4, &ms, 4);
  for (const Case& c : cases) EXPECT_EQ(Read(c.read, dateTime.p), c.before);
  // Reading again after the last write shows whether one writer disturbed another's part. Each
  // date on the way exists: 2021-04-15, 2021-11-15, 2021-11-03.
  for (const Case& c : cases) {
    CXError error;
    ASSERT_TRUE(c.write(dateTime.p, &c.after, &error));
  }
  for (const Case& c : cases) EXPECT_EQ(Read(c.read, dateTime.p), c.after);
}

TEST(DatePartAccessors, MissingPartsAndBadValuesAreReported) {
  SVariable date(24);
  // 18 bytes are eight wide digits and their end.
  std::memcpy(date.storage, u"20230415", 18);
  CStackEntry out{};
  CXError missing;
  EXPECT_FALSE(bGetTimePartHour(date.p, &out, &missing));
  EXPECT_EQ(missing.nCode, 1102);
  CXError range;
  const int32_t thirteen = 13;
  EXPECT_FALSE(bSetDatePartMonth(date.p, &thirteen, &range));
  EXPECT_EQ(range.nCode, 1095);
  // The refused month 13 left the text at 04.
  EXPECT_EQ(Read(bGetDatePartMonth, date.p), 4);
  CXError none;
  EXPECT_FALSE(bSetDatePartYear(date.p, nullptr, &none));
  EXPECT_FALSE(bGetDatePartYear(nullptr, &out, &none));
}

}  // namespace
