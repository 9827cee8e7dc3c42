// Key successors and predecessors, date-time successors by precision, and
// the search state's value and bounds tests and its stream form.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/datetime/DateTime.h"
#include "database/records/ItemSearchState.h"
#include "database/records/KeyValues.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Keys count as numbers with the high byte first, the order in which they compare byte by byte. In
// {0x00, 0xFF} the last byte wraps to 0 and carries 1 into the first. At either end the key must
// stay as it was and not wrap round.
TEST(KeyValues, CountsKeysUpAndDownWithCarry) {
  const struct {
    Bytes key;
    bool up;
    Bytes next;
    bool moved;
  } cases[] = {
      {{0x00, 0x01}, true, {0x00, 0x02}, true},
      {{0x00, 0xFF}, true, {0x01, 0x00}, true},   // carry
      {{0x7F, 0xFF, 0xFF}, true, {0x80, 0x00, 0x00}, true},
      {{0xFF, 0xFF}, true, {0xFF, 0xFF}, false},  // no successor
      {{0x01, 0x00}, false, {0x00, 0xFF}, true},  // borrow
      {{0x00, 0x01}, false, {0x00, 0x00}, true},
      {{0x00, 0x00}, false, {0x00, 0x00}, false}, // no predecessor
      {{}, true, {}, false},
  };
  for (const auto& c : cases) {
    // The functions change the key in place, so they work on a copy of the row.
    Bytes key = c.key;
    const bool moved = c.up ? bIncrementKey(key.data(), uint32_t(key.size())) : bDecrementKey(key.data(), uint32_t(key.size()));
    EXPECT_EQ(moved, c.moved);
    EXPECT_EQ(key, c.next);
  }
  // The largest UTF-16 unit is appended, so the result sorts after "abc" and after longer texts
  // such as "abcz" when units are compared.
  EXPECT_EQ(SuccessorOfText(u"abc"), std::u16string(u"abc\uFFFF"));
}

// The precision selects the step, from 1000 years at 1 down to one millisecond at 17. In the row
// for 9, 60000000 + 36000000 ms is 96000000; less a day of 86400000 that leaves 9600000 and moves
// the date on.
TEST(KeyValues, StepsDateTimesByTheirPrecision) {
  const struct {
    uint32_t precision;
    SPackedDate date;
    uint32_t time;
    SPackedDate nextDate;
    uint32_t nextTime;
  } cases[] = {
      {1, {15, 6, 2001}, 5, {15, 6, 3001}, 5},
      {4, {29, 2, 2024}, 0, {28, 2, 2025}, 0},       // the day kept within the month
      {5, {31, 3, 2020}, 0, {31, 1, 2021}, 0},
      {6, {31, 1, 2021}, 0, {28, 2, 2021}, 0},
      {8, {31, 12, 1999}, 7, {1, 1, 2000}, 7},
      {9, {1, 1, 2000}, 60000000, {2, 1, 2000}, 9600000},  // ten hours: the day carried
      {17, {31, 12, 2000}, 86399999, {1, 1, 2001}, 0},
      {14, {1, 1, 2000}, 0, {1, 1, 2000}, 1000},
  };
  for (const auto& c : cases) {
    SDateTime value{c.date, c.time};
    // Stops at a refused precision, because the fields compared below would then mean nothing.
    ASSERT_TRUE(bDateTimeSuccessor(&value, c.precision)) << c.precision;
    EXPECT_EQ(value.date.nDay, c.nextDate.nDay) << c.precision;
    EXPECT_EQ(value.date.nMonth, c.nextDate.nMonth) << c.precision;
    EXPECT_EQ(value.date.nYear, c.nextDate.nYear) << c.precision;
    EXPECT_EQ(value.nTimeMs, c.nextTime) << c.precision;
  }
  // 0 and 18 lie just outside the accepted precisions 1 to 17.
  SDateTime value{{1, 1, 2000}, 0};
  EXPECT_FALSE(bDateTimeSuccessor(&value, 0));
  EXPECT_FALSE(bDateTimeSuccessor(&value, 18));
}

// Changes only the pointer type. Callers pass the length themselves, which lets "ab\0" count as 3
// bytes.
const uint8_t* B(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

// An exact search needs equal keys; a generic one compares as many bytes as the search value has.
TEST(ItemSearchState, MatchesExactAndGenericSearches) {
  CItemSearchState state(8, 1);
  EXPECT_EQ(state.nMode(), uint32_t(kSearchNone));
  EXPECT_FALSE(state.bMatchesSearch(B("ab"), 2));
  state.SetSearchValue(B("abcdefghijk"), 11, false);
  EXPECT_EQ(state.SearchValue().size(), 8u) << "cut to the key size";
  state.SetSearchValue(B("ab"), 2, false);
  EXPECT_TRUE(state.bMatchesSearch(B("ab"), 2));
  EXPECT_FALSE(state.bMatchesSearch(B("abc"), 3)) << "exact";
  state.SetSearchValue(B("ab"), 2, true);
  EXPECT_TRUE(state.bMatchesSearch(B("abc"), 3)) << "generic: the search value's length";
  EXPECT_FALSE(state.bMatchesSearch(B("a"), 1));
  // The key "ab" has no third byte, and a zero is taken in its place, so it matches. The key "a"
  // failed before because its missing byte stood against 'b'.
  state.SetSearchValue(B("ab\0"), 3, true);
  EXPECT_TRUE(state.bMatchesSearch(B("ab"), 2)) << "a shorter text key goes on with its terminator";
  state.ClearSearch();
  EXPECT_FALSE(state.bMatchesSearch(B("ab"), 2)) << "the result is known: none";
  EXPECT_EQ(state.nMode(), uint32_t(kSearchNone));
}

// For keys compared byte by byte, excluding a bound is the same as including its neighbour, so
// SetBounds moves the bound and sets the flag.
TEST(ItemSearchState, TurnsExclusiveBoundsIntoInclusiveOnes) {
  const uint8_t lower[] = {0x10, 0xFF};
  const uint8_t upper[] = {0x20, 0x00};
  CItemSearchState state(2);
  state.SetBounds(lower, 2, false, upper, 2, false);
  EXPECT_EQ(state.LowerBound(), Bytes({0x11, 0x00})) << "the successor";
  EXPECT_EQ(state.UpperBound(), Bytes({0x1F, 0xFF})) << "the predecessor";
  EXPECT_TRUE(state.bLowerInclusive());
  EXPECT_TRUE(state.bUpperInclusive());
  const struct {
    Bytes key;
    bool within;
  } keys[] = {{{0x10, 0xFF}, false}, {{0x11, 0x00}, true}, {{0x1F, 0xFF}, true}, {{0x20, 0x00}, false}};
  for (const auto& k : keys) EXPECT_EQ(state.bWithinBounds(k.key.data(), 2), k.within) << int(k.key[0]) << " " << int(k.key[1]);
  // The last argument picks the side: true tests against the lower bound, false against the upper.
  EXPECT_TRUE(state.bIsBeyondBound(keys[0].key.data(), 2, true));
  EXPECT_TRUE(state.bIsBeyondBound(keys[3].key.data(), 2, false));
  EXPECT_FALSE(state.bWithinBounds(nullptr, 0)) << "no key value with bounds set";
  EXPECT_TRUE(state.bBoundsConsistent());

  const uint8_t top[] = {0xFF, 0xFF};
  const uint8_t zero[] = {0x00, 0x00};
  // Neither bound can be moved, so the flags must stay exclusive. Marked inclusive, 0xFFFF would
  // wrongly count as inside its own bound.
  state.SetBounds(top, 2, false, zero, 2, false);
  EXPECT_FALSE(state.bLowerInclusive()) << "0xFFFF has no successor: it stays exclusive";
  EXPECT_FALSE(state.bUpperInclusive()) << "0 has no predecessor";
  EXPECT_FALSE(state.bBoundsConsistent());
  EXPECT_FALSE(state.bWithinBounds(top, 2));

  // The bounds of this state are not moved: 0x10FF stays exclusive and is outside, while 0x2000
  // was given as inclusive and is inside.
  CItemSearchState collated(2, 2, [](const uint8_t* a, const uint8_t* b, uint32_t n) { return std::memcmp(a, b, n); });
  collated.SetBounds(lower, 2, false, upper, 2, true);
  EXPECT_FALSE(collated.bLowerInclusive()) << "collated keys keep the flags given";
  EXPECT_EQ(collated.LowerBound(), Bytes(lower, lower + 2));
  EXPECT_FALSE(collated.bWithinBounds(lower, 2));
  EXPECT_TRUE(collated.bWithinBounds(upper, 2));
  EXPECT_FALSE(collated.InRange(lower, 2));
}

// Checks that a saved record number can be restored, and that search value and bounds survive the
// stream together.
TEST(ItemSearchState, KeepsRecordNumbersAndStreamsItself) {
  CItemSearchState state(4, 1);
  state.SetRecordNumber(12);
  EXPECT_TRUE(state.bIsPositionChanged());
  state.ClearCachedPosition();
  state.SaveRecordNumber();
  // Overwrites the current number but not the saved one, so restoring must bring back 12.
  state.SetRecordNumber(99);
  state.RestoreRecordNumber();
  EXPECT_EQ(state.llGetRecordNumber(), 12);
  EXPECT_TRUE(state.bIsPositionChanged());
  state.SetSearchValue(B("abc"), 3, true);
  const uint8_t upper[] = {'z'};
  // A null lower bound of length 0 leaves that side open; bHasBounds is still true because of the
  // upper one.
  state.SetBounds(nullptr, 0, true, upper, 1, true);
  state.SetSearchValue(B("abc"), 3, true);

  CBinaryStream stream;
  ASSERT_TRUE(state.bWriteToStream(stream));
  const Bytes form(stream.pData(), stream.pData() + stream.nSize());
  stream.nRewind();
  ASSERT_EQ(stream.ReadByte(), CItemSearchState::kStreamTag);
  // Starts with key size 0, so the three-byte search value fits only if the key size is taken from
  // the stream.
  CItemSearchState read(0);
  ASSERT_TRUE(read.bReadFromStream(stream));
  EXPECT_EQ(stream.nRemaining(), 0u);
  EXPECT_EQ(read.nMode(), uint32_t(kSearchGeneric));
  EXPECT_EQ(read.SearchValue(), Bytes({'a', 'b', 'c'}));
  EXPECT_TRUE(read.bHasBounds());
  EXPECT_EQ(read.UpperBound(), Bytes({'z'}));
  EXPECT_TRUE(read.LowerBound().empty());
  // Tries each shorter length down to none, leaving out the tag; a read that stops anywhere inside
  // the form must answer false.
  for (size_t cut = 1; cut < form.size(); ++cut) {
    CBinaryStream shorter;
    shorter.WriteBytes(form.data() + 1, uint32_t(form.size() - 1 - cut));
    shorter.nRewind();
    CItemSearchState target(0);
    EXPECT_FALSE(target.bReadFromStream(shorter)) << cut;
  }
}

}  // namespace
