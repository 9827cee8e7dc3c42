/*
 * Exercises reading and writing single parts of dates, times, date-times and durations directly on
 * their raw storage. Each test lays out the bytes of a value, calls bGetValuePart or bSetValuePart
 * with a type code and a part, and then inspects the bytes or the result. Two error codes are kept
 * apart: 1095 for a value out of range and 1102 for a part the type does not have. The tests on
 * durations also depend on a process-wide option, which has to be set before the write and reset
 * afterwards.
 */
#include "vm/types/valuetypes/DateParts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/types/numeric/DecimalFactory.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

// Storage of a wide digit text at an odd address, as variables may hold it.
struct WideText {
  // One byte is lost to the odd offset, which leaves 23. That holds at most ten wide characters
  // with their end (22 bytes), so a longer text would overrun the array.
  uint8_t bytes[24] = {};
  uint8_t* p() { return bytes + 1; }
  explicit WideText(const char16_t* text) { std::memcpy(p(), text, (std::u16string(text).size() + 1) * 2); }
  std::u16string Get() {
    // Copying ten characters into a zeroed array of eleven guarantees an end, even when the
    // storage has none.
    char16_t out[11] = {};
    std::memcpy(out, p(), 20);
    return out;
  }
};

// Checks that the part comes back under code 8 before it is taken as an int32_t.
int32_t Read(int32_t property, uint16_t code, const uint8_t* storage) {
  CStackEntry out{};
  CXError err;
  EXPECT_TRUE(bGetValuePart(property, CValueType(code, 0), storage, &out, &err));
  EXPECT_EQ(out.nCode(), 8);
  return out.Get<int32_t>();
}

TEST(DateParts, DateTextWrites) {
  // A day the new month lacks is moved back to the month's last day: 29 February becomes the 28th
  // in 2023, 31 January the 28th when the month turns to February, and day 31 in April is stored
  // as 30. Such a day is not an error, unlike the 32 refused further down.
  struct Case {
    const char16_t* before;
    int32_t property;
    int32_t value;
    const char16_t* after;
  } cases[] = {
      {u"20240229", kPartYear, 2023, u"20230228"},
      {u"20230131", kPartMonth, 2, u"20230228"},
      {u"20230415", kPartDay, 31, u"20230430"},
      {u"20230415", kPartDay, 1, u"20230401"},
  };
  for (const Case& c : cases) {
    WideText t(c.before);
    CXError err;
    ASSERT_TRUE(bSetValuePart(c.property, CValueType(24, 0), t.p(), c.value, &err));
    EXPECT_EQ(t.Get(), c.after);
  }
  char ansi[9] = "20240229";
  CXError err;
  // Code 128 holds the same date with one byte per digit, and follows the same end-of-month rule.
  ASSERT_TRUE(bSetValuePart(kPartYear, CValueType(128, 0), reinterpret_cast<uint8_t*>(ansi), 2023, &err));
  EXPECT_STREQ(ansi, "20230228");
  EXPECT_EQ(Read(kPartMonth, 128, reinterpret_cast<uint8_t*>(ansi)), 2);
}

// A time text filling all its ten characters, with no end after them, is
// read within them.
TEST(DateParts, ATimeTextWithoutItsEndIsReadWithinItsRoom) {
  uint8_t storage[24];
  // Filling the rest with '7' makes sure that no zero byte happens to end the text. Reading
  // 12|34|56|789 uses nine digits, and the tenth belongs to no part.
  std::memset(storage, '7', sizeof storage);
  const char16_t digits[] = u"1234567890";
  std::memcpy(storage, digits, 20);
  EXPECT_EQ(Read(kPartHour, 25, storage), 12);
  EXPECT_EQ(Read(kPartMillisecond, 25, storage), 789);
}

TEST(DateParts, TimeTextAndRanges) {
  WideText t(u"120000000");
  CXError err;
  // The text is two digits each for hour, minute and second and three for milliseconds, so 999
  // replaces just the last three.
  ASSERT_TRUE(bSetValuePart(kPartMillisecond, CValueType(25, 0), t.p(), 999, &err));
  EXPECT_EQ(t.Get(), u"120000999");
  EXPECT_EQ(Read(kPartHour, 25, t.p()), 12);
  EXPECT_EQ(Read(kPartMillisecond, 25, t.p()), 999);

  struct Refused {
    uint16_t code;
    int32_t property;
    int32_t value;
  } refused[] = {{25, kPartMillisecond, 1000}, {25, kPartHour, -1}, {25, kPartMinute, 60},
                 {24, kPartYear, 0},           {24, kPartMonth, 13}, {26, kPartDay, 32}};
  for (const Refused& r : refused) {
    WideText text(r.code == 24 ? u"20230415" : u"120000000");
    // A refusal has to leave the storage as it was, so the text is kept for comparison. For code
    // 26 the bytes are no meaningful date, but they too must stay unchanged.
    const std::u16string before = text.Get();
    CXError e;
    EXPECT_FALSE(bSetValuePart(r.property, CValueType(r.code, 0), text.p(), r.value, &e));
    EXPECT_EQ(e.nCode, 1095);
    EXPECT_EQ(text.Get(), before);
  }
  // Parts a code does not have.
  for (auto [code, property] : {std::pair{24, kPartHour}, std::pair{25, kPartYear}, std::pair{27, kPartMonth},
                                std::pair{8, kPartYear}}) {
    CXError e;
    CStackEntry out{};
    uint8_t storage[20] = {};
    EXPECT_FALSE(bGetValuePart(property, CValueType(code, 0), storage, &out, &e)) << code;
    EXPECT_EQ(e.nCode, 1102);
    CXError e2;
    EXPECT_FALSE(bSetValuePart(property, CValueType(code, 0), storage, 1, &e2)) << code;
    EXPECT_EQ(e2.nCode, 1102);
  }
}

TEST(DateParts, DateTime) {
  uint8_t storage[9] = {};
  const uint8_t value[8] = {15, 4, 0xE7, 0x07, 0, 0, 0, 0};  // 2023-04-15 00:00
  std::memcpy(storage + 1, value, 8);
  uint32_t ms = 13 * 3600000 + 45 * 60000 + 30 * 1000 + 250;
  std::memcpy(storage + 5, &ms, 4);
  // The part constants serve as index here, so they have to run from 0 for the year to 6 for the
  // milliseconds without a gap.
  const int32_t expected[7] = {2023, 4, 15, 13, 45, 30, 250};
  for (int32_t p = kPartYear; p <= kPartMillisecond; ++p) EXPECT_EQ(Read(p, 26, storage + 1), expected[p]);
  CXError err;
  ASSERT_TRUE(bSetValuePart(kPartMinute, CValueType(26, 0), storage + 1, 5, &err));
  EXPECT_EQ(Read(kPartMinute, 26, storage + 1), 5);
  EXPECT_EQ(Read(kPartSecond, 26, storage + 1), 30);
}

TEST(DateParts, Durations) {
  auto make = [](int64_t ms) {
    std::array<uint8_t, 8> a;
    std::memcpy(a.data(), &ms, 8);
    return a;
  };
  auto value = [](const std::array<uint8_t, 8>& a) {
    int64_t ms;
    std::memcpy(&ms, a.data(), 8);
    return ms;
  };
  auto minus = make(-1);
  // Splitting a negative duration rounds toward zero: -1 ms is 0 days and -1 ms, not -1 day and a
  // positive rest.
  EXPECT_EQ(Read(kPartDay, 27, minus.data()), 0);
  EXPECT_EQ(Read(kPartMillisecond, 27, minus.data()), -1);

  const int64_t d = 86400000LL + 2 * 3600000 + 30 * 60000;  // 1 day 2 h 30 min
  // Without the option a write replaces one part and keeps the others: hour 5 turns 1 day 2 h 30
  // min into 1 day 5 h 30 min. With it the larger parts are dropped, which leaves 5 h 30 min.
  // Values are not held to the clock's range: 99 minutes are stored in full, and the total becomes
  // 1 day 3 h 39 min.
  struct Case {
    bool option;
    int32_t property;
    int32_t n;
    int64_t after;
  } cases[] = {
      {false, kPartHour, 5, 86400000LL + 5 * 3600000 + 30 * 60000},
      {true, kPartHour, 5, 5 * 3600000 + 30 * 60000},
      {false, kPartDay, 3, 3 * 86400000LL + 2 * 3600000 + 30 * 60000},
      {false, kPartMillisecond, 7, d + 7},
      {true, kPartMillisecond, 7, 7},
      {false, kPartMinute, 99, 86400000LL + 2 * 3600000 + 99 * 60000},
  };
  for (const Case& c : cases) {
    SetDurationPartOption(c.option);
    auto storage = make(d);
    CXError err;
    ASSERT_TRUE(bSetValuePart(c.property, CValueType(27, 0), storage.data(), c.n, &err));
    EXPECT_EQ(value(storage), c.after) << c.property << " option " << c.option;
  }
  // The option stays set between calls, so it is put back for the checks and tests that follow.
  SetDurationPartOption(false);
  for (int64_t limit : {INT64_MAX, INT64_MIN}) {
    auto storage = make(limit);
    CXError err;
    EXPECT_TRUE(bSetValuePart(kPartHour, CValueType(27, 0), storage.data(), INT32_MAX, &err))
        << "a duration at the limits takes a part without overflowing";
  }

  // 90 minutes are 1.5 hours. The expected value is built as the decimal quotient 3 / 2, so the
  // comparison involves no binary floating point.
  auto ninety = make(90 * 60000);
  CDecimal* hours = pDurationInUnits(ninety.data(), kPartInHours);
  ASSERT_NE(hours, nullptr);
  CDecimal* three = pDecimalFromInt32(3);
  CDecimal* two = pDecimalFromInt32(2);
  CDecimal* expected = pDecimalQuotient(*three, *two);
  EXPECT_EQ(CDecimal::nCompare(*hours, *expected), 0);
  auto target = make(0);
  ASSERT_TRUE(SetDurationInUnits(target.data(), *hours, kPartInMinutes));
  EXPECT_EQ(value(target), 90 * 1000);  // 1.5 minutes
  // The decimals come back owned by the caller and are returned to the factory, the expected value
  // and its operands included.
  pDecimalFactory()->Release(hours);
  for (CDecimal* p : {expected, three, two}) pDecimalFactory()->Release(p);
}

TEST(DateParts, NameOfRecord) {
  CFontDesc* font = new CFontDesc;
  std::u16string face = u"Tahoma";
  std::memcpy(font->szFace, face.c_str(), (face.size() + 1) * 2);
  uint8_t storage[4];
  // The storage holds a pointer to the record, not the record, and four bytes are enough for it on
  // a 32-bit target.
  std::memcpy(storage, &font, 4);
  CStackEntry out{};
  CXError err;
  ASSERT_TRUE(bGetValueName(CValueType(65, 0), storage, &out, &err));
  EXPECT_EQ(out.nCode(), 16);
  EXPECT_EQ(std::u16string(reinterpret_cast<const CRefString*>(out.pValue())->pszGet()), u"Tahoma");
  out.Clear(nullptr);
  font->Release();
  CXError e;
  // The font has been released by now, so this call must fail on the code 24 alone, without
  // following the pointer in the storage.
  EXPECT_FALSE(bGetValueName(CValueType(24, 0), storage, &out, &e));
  EXPECT_EQ(e.nCode, 1102);
}

}  // namespace
