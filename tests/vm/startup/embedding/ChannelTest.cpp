/*
 * Checks how a stack entry becomes a fixed-size result record, and how a channel copies its result
 * into the array a host supplies. The first two tests convert single entries with bRecordFromEntry
 * and read the bytes back at the record's offsets. The last one hands a list entry to a channel
 * with bSetResult, clears the list and then has bCopyToHost fill the host's records. That array is
 * prefilled with a marker byte, so a write past the stated capacity shows.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/strings/CRefString.h"
#include "vm/types/state/StackEntry.h"
#include "vm/startup/embedding/Channel.h"

using namespace embedding;

namespace {

// A host handle of layout 16 with room for `capacity` records and a guard behind.
struct SHost {
  // The handle keeps the address of this object's own records, so a copy of the object would still
  // point at the first one's array. There is space for four records, so capacity must not exceed
  // 4.
  explicit SHost(uint32_t capacity) {
    Write(handle, kHandleVersion, uint16_t(16));
    WritePointer(handle, kHandleResults, records.data());
    Write(handle, kHandleCapacity, capacity);
    records.fill(0xEE);
  }
  uint8_t handle[30] = {};
  std::array<uint8_t, kResultRecordSize * 4> records{};
  const uint8_t* Record(uint32_t i) const { return records.data() + i * kResultRecordSize; }
};

CStackEntry Raw(uint16_t code, const void* data, size_t size) {
  CStackEntry entry;
  entry.SetRaw(code, data, size, 0);
  return entry;
}

TEST(ResultRecords, EachValueTypeGivesItsKind) {
  const float real4 = 1.5f;
  const double real8 = -2.25;
  const uint32_t unsigned32 = 0xFFFFFFFFu;
  const int32_t nullInt = 0;
  // Code 0x108 is the 32-bit integer's code 8 with 0x100 added: it keeps the integer's kind and
  // sets the null flag. The unsigned value must arrive as 4294967295, not sign-extended to -1.
  const struct {
    const char* what;
    CStackEntry value;
    uint16_t kind;
    int64_t value64;
    double real;
    uint32_t nullFlag;
    bool represented;
  } cases[] = {
      {"boolean", Raw(1, "\1\0\0\0", 4), kKindBoolean, 1, 0, 0, true},
      {"32-bit integer", Raw(8, "\xfe\xff\xff\xff", 4), kKindInt32, -2, 0, 0, true},
      {"unsigned 32-bit integer", Raw(4, &unsigned32, 4), kKindInt64, 0xFFFFFFFFll, 0, 0, true},
      {"4-byte real", Raw(11, &real4, 4), kKindDouble, 0, 1.5, 0, true},
      {"8-byte real", Raw(12, &real8, 8), kKindDouble, 0, -2.25, 0, true},
      {"null integer", Raw(0x108, &nullInt, 4), kKindInt32, 0, 0, 1, true},
      {"no value", Raw(138, &nullInt, 4), kKindNone, 0, 0, 0, true},
      {"a date-time", Raw(26, "\0\0\0\0\0\0\0\0", 8), kKindNone, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SResultRecord record;
    // The date-time row answers false, yet its record is still checked: it must read as kind none
    // with zero values.
    EXPECT_EQ(bRecordFromEntry(c.value, &record), c.represented);
    EXPECT_EQ(nReadU16(record.bytes, kRecordKind), c.kind);
    int64_t value64;
    double real;
    std::memcpy(&value64, record.bytes + kRecordValue64, 8);
    std::memcpy(&real, record.bytes + kRecordDouble, 8);
    EXPECT_EQ(value64, c.value64);
    EXPECT_EQ(real, c.real);
    EXPECT_EQ(nReadU32(record.bytes, kRecordNullFlag), c.nullFlag);
  }
}

TEST(ResultRecords, TextsAndBuffersPointIntoTheRecordsOwnStrings) {
  CRefString wide, ansi, bytes;
  wide.nAssignWideZ(u"abc");
  ansi.nAssignAnsi("de", -1);
  bytes.nAssignBytes("\1\2\3\4", 4);
  const struct {
    uint16_t code;
    const CRefString* text;
    uint16_t kind;
    uint32_t length;
    uint32_t pointerAt;
  } cases[] = {
      {16, &wide, kKindWideText, 3, kRecordWideText},
      {19, &ansi, kKindAnsiText, 2, kRecordAnsiText},
      {28, &bytes, kKindBuffer, 4, kRecordBuffer},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    CStackEntry entry;
    entry.SetString(*c.text, c.code);
    SResultRecord record;
    ASSERT_TRUE(bRecordFromEntry(entry, &record));
    // The entry lets go of its text before the checks. The outer string still holds it, and the
    // record must point at that same buffer, not at a copy.
    entry.Clear(nullptr);
    EXPECT_EQ(nReadU16(record.bytes, kRecordKind), c.kind);
    EXPECT_EQ(nReadU32(record.bytes, kRecordValue32), c.length);
    EXPECT_EQ(pReadPointer(record.bytes, c.pointerAt), c.text->pText());
  }
}

// A list of three values: an integer, a text and an integer.
CStackEntry ThreeValues() {
  auto* slots = static_cast<CStackEntry*>(std::calloc(3, sizeof(CStackEntry)));
  CRefString text;
  text.nAssignWideZ(u"x");
  slots[0].SetInt32(1);
  slots[1].SetString(text, 16);
  slots[2].SetInt32(3);
  CStackEntry list;
  // The entry's data is the slots pointer itself, hence the address of the pointer; the count 3
  // follows right behind it, at offset sizeof slots.
  list.SetRaw(kSlotList, &slots, sizeof slots, 1);
  list.Put(uint32_t(3), sizeof slots);
  return list;
}

TEST(ResultRecords, AListFillsTheExtraRecordsUpToTheHostsCapacity) {
  const struct {
    uint32_t capacity;
    uint32_t count;
    bool fitted;
  } cases[] = {{4, 3, true}, {3, 3, true}, {2, 2, false}, {0, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capacity);
    SHost host(c.capacity);
    SChannel channel(host.handle, 0);
    CStackEntry list = ThreeValues();
    ASSERT_TRUE(channel.bSetResult(list));
    // The source list goes before the copy, so the channel has to hold the values on its own.
    list.Clear(nullptr);
    EXPECT_EQ(channel.bCopyToHost(), c.fitted);
    EXPECT_EQ(nReadU32(host.handle, kHandleResultCount), c.count);
    // With capacity 4 the fourth record must be written as kind none, since it held 0xEE bytes
    // before.
    const uint16_t kinds[] = {kKindInt32, kKindWideText, kKindInt32, kKindNone};
    for (uint32_t i = 0; i < c.capacity; ++i) EXPECT_EQ(nReadU16(host.Record(i), kRecordKind), kinds[i]) << i;
    // Nothing past the host's capacity is written.
    for (size_t i = size_t(c.capacity) * kResultRecordSize; i < host.records.size(); ++i)
      ASSERT_EQ(host.records[i], 0xEE) << i;
  }
}

}  // namespace
