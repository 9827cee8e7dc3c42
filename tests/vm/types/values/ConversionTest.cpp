// Conversion between type codes: which pairs convert, range warnings and the
// texts numbers are written as.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

#include "common/strings/CRefString.h"
#include "vm/types/numeric/Decimal.h"
#include "vm/types/values/ValueExports.h"

namespace {

constexpr uint32_t k1252 = 1252;

// Accepted sources per target, as documented ("a-b" ranges).
const std::pair<uint32_t, const char*> kAccepted[] = {
    {1, "1-14 16 17 18 19 28 81 110"},
    {2, "1-14 16 17 18 19 24 25 27 28 81 110 128 129"},
    {3, "1-14 16 17 18 19 24 25 27 28 81 110 128 129"},
    {6, "1-14 16 17 18 19 24 25 27 28 81 110 128 129"},
    {7, "1-14 16 17 18 19 24 25 27 28 81 110 128 129"},
    {4, "1-14 15 16 17 18 19 24 25 27 28 81 110 128 129"},
    {5, "1-14 15 16 17 18 19 24 25 27 28 81 110 128 129"},
    {8, "1-14 15 16 17 18 19 24 25 27 28 81 110 128 129"},
    {9, "1-14 15 16 17 18 19 24 25 27 28 81 110 128 129"},
    {14, "1-14 15 16 17 18 19 24 25 27 28 81 110 128 129"},
    {10, "1-14 16 17 18 19 28 81 110"},
    {11, "1-14 16 17 18 19 27 28 81 110"},
    {12, "1-14 16 17 18 19 27 28 81 110"},
    {13, "1-14 16 17 18 19 81 110"},
    {15, "5 8 9 14 15"},
    {16, "1-20 24-28 30 69 70 81 110 128 129 134 135 136"},
    {17, "1-14 16-20 24 25 28 81 110 128 129 134"},
    {18, "1-19 24-28 30 69 70 81 110 128 129 135 136"},
    {19, "1-20 24-28 30 69 70 81 110 128 129 135 136 134"},
    {20, "16 19 20 134"},
    {134, "16 19 20 134"},
    {24, "8 16 18 19 26 28 110 24 128"},
    {128, "8 16 18 19 26 28 110 24 128"},
    {25, "8 16 18 19 26 28 110 25 129"},
    {129, "8 16 18 19 26 28 110 25 129"},
    {26, "8 16 18 19 24 25 26 28 110 128 129"},
    {27, "4 5 8 9 14 11 12 16 18 19 27 28 110"},
    {28, "1-12 14 16-19 24-28 30 81 83 110 128 129"},
    {30, "30"},
    {81, "1-14 16-20 24 25 28 81 110 134"},
    {110, "1-19 24-28 30 69 70 81 110 128 129 135 136"},
    {148, "135"},
    {149, "136"},
};

// Looks the target up in kAccepted and reads its list word by word, each a single code or a range
// with both ends included. Source 17 to target 27 is false, for instance, because that list goes
// from 16 to 18. A target without a row accepts nothing.
bool Accepted(uint32_t source, uint32_t target) {
  for (const auto& [t, list] : kAccepted) {
    if (t != target) continue;
    std::istringstream in(list);
    for (std::string word; in >> word;) {
      const size_t dash = word.find('-');
      // Without a dash, substr(0, npos) is the whole word, so from is right for both forms and to
      // falls back to it.
      const uint32_t from = std::stoul(word.substr(0, dash));
      const uint32_t to = dash == std::string::npos ? from : std::stoul(word.substr(dash + 1));
      if (source >= from && source <= to) return true;
    }
  }
  return false;
}

// Sources whose content only a bound object could give: their pairs are
// accepted but answer 104 (objects with their own text) or, for an empty
// shared data reference read as a buffer, 104 as documented.
bool ObjectWithoutText(uint32_t source, uint32_t target) {
  return source == 69 || source == 70 || source == 135 || source == 136 || (source == 30 && target != 30);
}

TEST(Conversion, EveryPairOfTheTableConvertsAndNoOther) {
  for (uint32_t source = 0; source < 256; ++source)
    for (uint32_t target = 0; target < 256; ++target) {
      // The source is all zero bytes whatever its code, so this checks the pairs and not the
      // values. Both buffers are made anew for each pair, so nothing carries over from the one
      // before.
      alignas(8) uint8_t data[24] = {}, out[24] = {};
      const int r = nConversionDepassementExt(data, source, out, target, 4, &k1252);
      // Runs before the skip and the assertion, because either may leave this round and a target
      // that allocated would then not be freed.
      FinConversion(out, target);
      if (ObjectWithoutText(source, target)) continue;
      // Only 104 means that the pair is not accepted. Zeroed data may still draw a warning or
      // another failure, and these count as accepted.
      ASSERT_EQ(r == 104, !Accepted(source, target)) << source << " to " << target << " gave " << r;
    }
}

TEST(Conversion, FlaggedCodesAreNotRecognised) {
  int32_t n = 5, out = 0;
  // 0x108 is code 8 with bit 0x100 added. The conversion does not strip that bit on either side,
  // so even 8 to 8 answers 104.
  EXPECT_EQ(nConversion(&n, 0x108, &out, 8), 104);
  EXPECT_EQ(nConversion(&n, 8, &out, 0x108), 104);
}

struct IntegerCase {
  uint32_t source;
  // The integers used in the table are exact in a double, including those next to 2^63 and 2^64,
  // so no bound is shifted on its way in.
  double value;  // stored in the source's own form
  uint32_t target;
  int64_t expected;
  int result;
};

// The value must lie within the range of the type, since casting a double outside it is undefined
// in C++. A type without a case writes nothing and leaves the caller's zeroes.
void StoreAs(uint32_t type, double v, void* p) {
  switch (type) {
    case 2: { uint8_t x = uint8_t(v); std::memcpy(p, &x, 1); break; }
    case 3: { uint16_t x = uint16_t(v); std::memcpy(p, &x, 2); break; }
    case 4: { uint32_t x = uint32_t(v); std::memcpy(p, &x, 4); break; }
    case 6: { int8_t x = int8_t(v); std::memcpy(p, &x, 1); break; }
    case 7: { int16_t x = int16_t(v); std::memcpy(p, &x, 2); break; }
    case 8: { int32_t x = int32_t(v); std::memcpy(p, &x, 4); break; }
    case 9: { int64_t x = int64_t(v); std::memcpy(p, &x, 8); break; }
    case 5: { uint64_t x = uint64_t(v); std::memcpy(p, &x, 8); break; }
    case 11: { float x = float(v); std::memcpy(p, &x, 4); break; }
    case 12: std::memcpy(p, &v, 8); break;
  }
}

// Widens what was written to 64 bits, with the sign for signed types and with zeroes for unsigned
// ones. Codes without a case are read as a raw 64-bit integer, so the largest unsigned 64-bit
// value under code 5 shows as -1.
int64_t LoadAs(uint32_t type, const void* p) {
  switch (type) {
    // Code 1, the boolean, is read as a 32-bit integer just like 8 and 14.
    case 1: case 8: case 14: { int32_t x; std::memcpy(&x, p, 4); return x; }
    case 2: return *static_cast<const uint8_t*>(p);
    case 3: { uint16_t x; std::memcpy(&x, p, 2); return x; }
    case 4: { uint32_t x; std::memcpy(&x, p, 4); return x; }
    case 6: return *static_cast<const int8_t*>(p);
    case 7: { int16_t x; std::memcpy(&x, p, 2); return x; }
    default: { int64_t x; std::memcpy(&x, p, 8); return x; }
  }
}

TEST(Conversion, IntegerTargetsTruncateAndWarnOutOfRange) {
  // The last column is 0, or 1 for a value out of range. A warned integer is still written, cut to
  // the low bits of the target: 300 is 256 + 44 and gives 44 in 8 bits, and -32769 gives 32767 in
  // 16 bits. Reals lose their fraction, yet the range test looks at the value before the cut, so
  // 255.9 gives 255 with a warning.
  const IntegerCase kCases[] = {
      {3, 300, 2, 44, 0},             // unsigned to narrower unsigned: no test
      // Signed, unsigned and narrower targets: the largest value that fits
      // and the first that does not, at both ends.
      {8, 255, 2, 255, 0},
      {8, 256, 2, 0, 1},
      {6, -1, 2, 255, 1},
      {6, 127, 2, 127, 0},
      {2, 127, 6, 127, 0},
      {2, 128, 6, -128, 1},
      {8, 65535, 3, 65535, 0},
      {8, 65536, 3, 0, 1},
      {8, 32767, 7, 32767, 0},
      {8, 32768, 7, -32768, 1},
      {8, -32768, 7, -32768, 0},
      {8, -32769, 7, 32767, 1},
      {3, 32767, 7, 32767, 0},
      {3, 32768, 7, -32768, 1},
      {9, 4294967295.0, 4, 4294967295, 0},
      {9, 4294967296.0, 4, 0, 1},
      {9, 2147483647.0, 8, 2147483647, 0},
      {9, 2147483648.0, 8, INT32_MIN, 1},
      {9, -2147483648.0, 8, INT32_MIN, 0},
      {9, -2147483649.0, 8, INT32_MAX, 1},
      {4, 2147483647.0, 8, 2147483647, 0},
      {4, 2147483648.0, 8, INT32_MIN, 1},
      {9, 0, 5, 0, 0},
      {7, 300, 2, 44, 1},             // signed to unsigned: tested
      {7, -1, 4, 4294967295, 1},
      {8, -129, 6, 127, 1},
      {8, 127, 6, 127, 0},
      {12, 255.9, 2, 255, 1},         // the bound 255.0 is exceeded
      {12, -0.5, 2, 0, 1},
      {12, -7.9, 8, -7, 0},           // toward zero
      {12, 2147483647.0, 8, 2147483647, 0},
      {12, 2147483648.0, 8, INT32_MIN, 1},
      {12, 4294967296.0, 4, 0, 1},
      // The single bound 2^32 of the unsigned 32-bit target is included
      // (the value written is the truncation); real bounds that are the
      // first value not fitting a signed target or 64 bits are excluded.
      {11, 4294967296.0, 4, 0, 0},
      {11, 4294967040.0, 4, 4294967040, 0},  // the largest single below 2^32
      {11, -1.0, 4, 4294967295, 1},
      {11, 2147483648.0, 8, INT32_MIN, 1},
      {11, 2147483648.0, 14, INT32_MIN, 1},
      {11, -2147483648.0, 8, INT32_MIN, 0},
      {11, 9223372036854775808.0, 9, INT64_MIN, 1},
      {12, 9223372036854775808.0, 9, INT64_MIN, 1},
      {12, -9223372036854775808.0, 9, INT64_MIN, 0},
      {12, 9223372036854774784.0, 9, 9223372036854774784, 0},  // the largest double below 2^63
      {11, 18446744073709551616.0, 5, 0, 1},
      {12, 18446744073709551616.0, 5, 0, 1},
      {12, 18446744073709549568.0, 5, int64_t(18446744073709549568u), 0},
      {5, 9223372036854775808.0, 9, INT64_MIN, 1},
      {9, -1, 5, -1, 1},
      {8, 5, 1, 1, 0},
      {12, 5e-7, 1, 0, 0},            // reals near zero are false
      {12, 2e-6, 1, 1, 0},
      {11, -2e-6, 1, 1, 0},
  };
  for (const IntegerCase& c : kCases) {
    // Cleared for each row, so a target that is not written reads 0 and cannot pass with the value
    // of the row before.
    alignas(8) uint8_t source[24] = {}, out[24] = {};
    StoreAs(c.source, c.value, source);
    EXPECT_EQ(nConversion(source, c.source, out, c.target), c.result) << c.source << "->" << c.target << " " << c.value;
    EXPECT_EQ(LoadAs(c.target, out), c.expected) << c.source << "->" << c.target << " " << c.value;
  }
}

// Reals no integer holds warn and never trap (a plain cast of them is
// undefined); as durations they saturate.
TEST(Conversion, RealsOutsideEveryIntegerRange) {
  const double kDoubles[] = {1e300, -1e300, HUGE_VAL, -HUGE_VAL, NAN};
  const float kSingles[] = {1e30f, -1e30f, HUGE_VALF, -HUGE_VALF, NAN};
  const uint32_t kIntegerTargets[] = {2, 3, 4, 5, 6, 7, 8, 9, 14};
  for (const uint32_t target : kIntegerTargets) {
    alignas(8) uint8_t out[24] = {};
    // Only the warning is checked here; what ends up in out is left open.
    for (const double d : kDoubles) EXPECT_EQ(nConversion(&d, 12, out, target), 1) << d << " to " << target;
    for (const float f : kSingles) EXPECT_EQ(nConversion(&f, 11, out, target), 1) << f << " to " << target;
  }
  // Target 27 clamps to the 64-bit limits and answers 0 where the integer targets warn. NaN
  // becomes 0, and -2.9 is cut toward zero to -2.
  const std::pair<double, int64_t> kDurations[] = {
      {1e300, INT64_MAX}, {-HUGE_VAL, INT64_MIN}, {NAN, 0}, {-9223372036854775808.0, INT64_MIN}, {-2.9, -2}};
  for (const auto& [d, expected] : kDurations) {
    // Starts at 7, which no row expects, so a conversion that writes nothing fails even where 0 is
    // the right answer.
    int64_t ms = 7;
    EXPECT_EQ(nConversion(&d, 12, &ms, 27), 0) << d;
    EXPECT_EQ(ms, expected) << d;
  }
}

// A real without a value gives the numeric an empty text reads: 0 with
// neither digits nor decimals, and the conversion warns.
TEST(Conversion, RealsWithoutAValueGiveANumericWithoutDigits) {
  const double kDoubles[] = {HUGE_VAL, -HUGE_VAL, NAN};
  const float kSingles[] = {HUGE_VALF, -HUGE_VALF, NAN};
  // Serves both real types: type tells the conversion how to read the pointer, while d is only
  // printed in messages.
  auto expectNoDigits = [](const void* real, uint32_t type, double d) {
    CDecimal* numeric = nullptr;
    EXPECT_EQ(nConversion(real, type, &numeric, 13), 1) << d;
    // Leaves the lambda before a null numeric is dereferenced; the loops then go on with the next
    // value.
    ASSERT_NE(numeric, nullptr) << d;
    EXPECT_TRUE(numeric->bIsZero()) << d;
    EXPECT_EQ(numeric->nGetPrecision(), 0) << d;
    EXPECT_EQ(numeric->nGetScale(), 0) << d;
    // The conversion allocated the CDecimal, so it has to be given back here.
    FinConversion(&numeric, 13);
  };
  for (const double d : kDoubles) expectNoDigits(&d, 12, d);
  for (const float f : kSingles) expectNoDigits(&f, 11, f);
}

TEST(Conversion, TextsAndDatesToIntegers) {
  struct Case { const char* text; uint32_t source, target; int64_t expected; int result; };
  // Dates count in days, with 1 for 1 January 1800. 29 February 2015 does not exist and gives 0
  // with 110. The time adds up as 360000 + 12000 + 300 + 45 = 372345. The eleven nines exceed 32
  // bits and keep the low ones, 1215752191, with a warning.
  const Case kCases[] = {
      {"12abc", 19, 8, 12, 0}, {"", 19, 8, 0, 0}, {"  -42", 16, 8, -42, 0}, {"300", 19, 2, 44, 1},
      {"99999999999", 16, 8, int32_t(99999999999LL), 1}, {"7", 17, 8, 7, 0},
      {"18000101", 128, 8, 1, 0}, {"20150229", 128, 8, 0, 110}, {"18000102", 24, 8, 2, 0},
      {"010203450", 129, 8, 372345, 0},  // hundredths: 1 h 2 min 3 s 45
      {"0", 19, 1, 0, 0}, {"12", 16, 1, 1, 0},
  };
  for (const Case& c : kCases) {
    alignas(8) uint8_t source[24] = {}, out[24] = {};
    CRefString text;
    // Widens character by character, which is enough because the case texts are plain ASCII.
    std::u16string wide(c.text, c.text + std::strlen(c.text));
    if (c.source == 19) text.nAssignAnsi(c.text, int32_t(std::strlen(c.text)));
    if (c.source == 16) text.nAssignWide(wide.data(), int32_t(wide.size()));
    // Codes 16 and 19 take a string object. Its bytes are copied without adding a reference, so
    // text stays the owner and must outlive the conversion. Code 24 takes zero-terminated 16-bit
    // characters in place, the codes left zero-terminated 8-bit ones.
    if (c.source == 16 || c.source == 19) std::memcpy(source, &text, sizeof text);
    else if (c.source == 24) std::memcpy(source, wide.c_str(), (wide.size() + 1) * 2);
    else std::memcpy(source, c.text, std::strlen(c.text) + 1);
    EXPECT_EQ(nConversion(source, c.source, out, c.target), c.result) << c.text;
    EXPECT_EQ(LoadAs(c.target, out), c.expected) << c.text;
  }
}

// Converts to the wide text of code 16. Answers below 100, such as the warnings 1 and 5, still
// count as a usable text; from 100 on they are failures.
std::u16string WideResult(const void* source, uint32_t type, uint32_t flags = 0) {
  CRefString out;
  EXPECT_LT(nConversionDepassementEx(source, type, &out, 16, flags), 100) << type;
  return std::u16string(out.pszGet(), out.nWideLength());
}

TEST(Conversion, NumbersAsText) {
  int32_t boolean = 1, negative = -12;
  uint32_t big = 4000000000u;
  int64_t minimum = INT64_MIN;
  uint64_t maximum = UINT64_MAX;
  EXPECT_EQ(WideResult(&boolean, 1), u"1");
  EXPECT_EQ(WideResult(&negative, 8), u"-12");
  EXPECT_EQ(WideResult(&big, 4), u"4000000000");
  EXPECT_EQ(WideResult(&minimum, 9), u"-9223372036854775808");
  EXPECT_EQ(WideResult(&maximum, 5), u"18446744073709551615");
  // Reals are written without an exponent and without trailing zeroes: 1e20 becomes a 1 with
  // twenty zeroes, and 100.0 becomes 100. Two thirds is rounded at the fourteenth digit.
  const std::pair<double, const char16_t*> kDoubles[] = {
      {0.1, u"0.1"}, {100.0, u"100"}, {-1.5, u"-1.5"}, {1e20, u"100000000000000000000"},
      {1.5e-5, u"0.000015"}, {2.0 / 3.0, u"0.66666666666667"}, {0.0, u"0"}};
  for (const auto& [d, text] : kDoubles) EXPECT_EQ(WideResult(&d, 12), text) << d;
  const float single = 3.14159274f;
  // A single is rounded sooner than a double, here at the seventh digit: 3.14159274 becomes
  // 3.141593.
  EXPECT_EQ(WideResult(&single, 11), u"3.141593");
}

TEST(Conversion, BuffersToTextAndNumbers) {
  CRefString buffer;
  buffer.nAssignBytes("abc", 3);
  uint32_t out = 0;
  EXPECT_EQ(nConversion(&buffer, 28, &out, 4), 105);
  char16_t* heap = nullptr;
  // Three bytes make one 16-bit character and leave one over, which the answer 5 reports. The text
  // is the single character 0x6261, with 'a' in the low byte and 'b' in the high one.
  EXPECT_EQ(nConversion(&buffer, 28, &heap, 110), 5);
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(std::u16string(heap), std::u16string(1, char16_t('a' | ('b' << 8))));
  // Target 110 received a pointer to text the conversion allocated, and this call frees it.
  FinConversion(&heap, 110);
  EXPECT_EQ(WideResult(&buffer, 28, 0x40), u"abc");  // read as 8-bit text
}

TEST(Conversion, ConsumedBufferMovesWhenUnshared) {
  CRefString buffer;
  buffer.nAssignBytes("abcd", 4);
  CRefString out;
  // The final 1 lets the conversion consume its source. The buffer has a single holder, so it
  // moves to out and the source is left null.
  EXPECT_EQ(nConversionDepassementEx(&buffer, 28, &out, 19, 1), 0);
  EXPECT_TRUE(buffer.bIsNull());
  EXPECT_EQ(std::string(out.pszGetA(), out.nByteLength()), "abcd");
  // shared adds a second holder to the same buffer, so the same call with the same flag has to
  // leave the source in place.
  CRefString shared = out, copy;
  EXPECT_EQ(nConversionDepassementEx(&out, 28, &copy, 19, 1), 0);
  EXPECT_FALSE(out.bIsNull());  // shared buffers are not moved
}

TEST(Conversion, AConsumedBufferOfAnOddLengthLosesItsLastByteAndItsMarker) {
  CRefString buffer;
  buffer.nAssignBytes("ab\xff", 3);
  // The flag concerns the last byte, 0xff here. If it outlived the cut to two bytes, the 'b' that
  // is then last would pass for the marker.
  buffer.SetFlags(kRefStringEndsWithMarker);
  CRefString out;
  EXPECT_EQ(nConversionDepassementEx(&buffer, 28, &out, 16, 1), 5) << "the odd byte is reported";
  EXPECT_TRUE(buffer.bIsNull());
  EXPECT_EQ(std::u16string(out.pszGet(), out.nWideLength()), std::u16string(1, char16_t('a' | ('b' << 8))));
  EXPECT_FALSE(out.nFlags() & kRefStringEndsWithMarker) << "the marker went with the cut byte";
}

TEST(Conversion, DateTimes) {
  // Laid out like the value of code 26: day, month, year, then the milliseconds since midnight,
  // eight bytes without padding.
  struct DateTime { uint8_t day, month; uint16_t year; uint32_t ms; };
  int32_t zero = 0, one = 1;
  DateTime value{9, 9, 1999, 1234};
  EXPECT_EQ(nConversion(&zero, 8, &value, 26), 0);
  // The pair 8 to 26 depends on the value: 0 is accepted, while 1 is answered like an unknown
  // pair.
  EXPECT_EQ(nConversion(&one, 8, &value, 26), 104);
  const char16_t time[] = u"103000000";
  DateTime kept{23, 2, 2015, 0};
  // Flag 4 keeps the date already in the target and sets only the time: 10 h 30 is 36000000 +
  // 1800000 = 37800000 ms.
  EXPECT_EQ(nConversionDepassementEx(time, 25, &kept, 26, 4), 0);
  EXPECT_EQ(kept.day, 23);
  EXPECT_EQ(kept.year, 2015);
  EXPECT_EQ(kept.ms, 37800000u);
  DateTime today{23, 2, 2015, 0};
  EXPECT_EQ(nConversionDepassementEx(time, 25, &today, 26, 0), 0);
  EXPECT_EQ(today.ms, 37800000u);
  EXPECT_NE(today.year, 2015);  // the current date was taken first
  int32_t day = 1;
  char16_t date[10] = {};
  EXPECT_EQ(nConversion(&day, 8, date, 24), 0);
  EXPECT_EQ(std::u16string(date), u"18000101");
  // With 1 January 1800 as day 1, 31 December 9999 is day 2994988. Day 2994990 therefore falls in
  // the year 10000, which eight digits cannot write.
  day = 2994990;
  EXPECT_EQ(nConversion(&day, 8, date, 24), 110);
  int32_t negative = -1;
  // A negative count has no time of day; for a time target the failure is 111, where the date
  // target above gave 110.
  EXPECT_EQ(nConversion(&negative, 8, date, 25), 111);
}

TEST(Conversion, FinConversionIgnoresValueTypes) {
  int32_t n = 5;
  // Code 8 owns no memory, so the call leaves the value alone. This is what lets the loop over all
  // pairs call it for any target.
  FinConversion(&n, 8);
  EXPECT_EQ(n, 5);
}

}  // namespace
