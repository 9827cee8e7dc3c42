#include <gtest/gtest.h>

#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "controls/windows/styles/StyleWords.h"

namespace {

std::vector<uint8_t> Written(const CStyleWords& set) {
  CBinaryStream out;
  EXPECT_TRUE(set.bWrite(out));
  return std::vector<uint8_t>(out.pData(), out.pData() + out.nSize());
}

CStyleWords ReadFrom(const std::vector<uint8_t>& bytes, uint32_t* cursor = nullptr) {
  CBinaryStream in;
  in.WriteBytes(bytes.data(), uint32_t(bytes.size()));
  in.bSetPosition(0);
  CStyleWords set;
  set.words[2] = 0xFFFF;  // replaced by the default set
  CStyleWords::Read(set, in);
  if (cursor) *cursor = in.nPosition();
  return set;
}

TEST(StyleWords, StoredFormRoundTrips) {
  CStyleWords set;
  for (uint32_t member : {0u, 31u, 32u, 127u}) set.Add(member);
  EXPECT_EQ(Written(set), (std::vector<uint8_t>{4, 0, 31, 32, 127}));
  const CStyleWords back = ReadFrom({4, 0, 31, 32, 127});
  EXPECT_EQ(back.words[0], 0x80000001u);
  EXPECT_EQ(back.words[1], 1u);
  EXPECT_EQ(back.words[2], 0u);
  EXPECT_EQ(back.words[3], 0x80000000u);
  CStyleWords full;
  for (uint32_t member = 0; member < 128; ++member) full.Add(member);
  const std::vector<uint8_t> bytes = Written(full);
  ASSERT_EQ(bytes.size(), 129u);
  EXPECT_EQ(bytes[0], 128);
  EXPECT_EQ(bytes[128], 127);
  EXPECT_EQ(Written(CStyleWords{}), std::vector<uint8_t>{0});
}

TEST(StyleWords, ReadingDropsBadAndRepeatedMembersAndStopsAtTheEnd) {
  struct Row {
    const char* what;
    std::vector<uint8_t> bytes;
    uint32_t count;
    uint32_t cursor;
  } rows[] = {{"a member of 128 or more adds nothing", {2, 200, 5}, 1, 3},
              {"a repeated member adds nothing new", {3, 5, 5, 4}, 2, 4},
              {"out of order", {2, 9, 1}, 2, 3},
              {"one member short", {3, 1, 2}, 2, 3},
              {"no count byte", {}, 0, 0}};
  for (const Row& row : rows) {
    uint32_t cursor = 99;
    const CStyleWords set = ReadFrom(row.bytes, &cursor);
    EXPECT_EQ(set.nCount(), row.count) << row.what;
    EXPECT_EQ(cursor, row.cursor) << row.what;
  }
}

TEST(StyleWords, ReadingAStoredFormBringsTheBufferUpToDateFirst) {
  CStyleWords set;
  for (uint32_t member : {0u, 31u, 32u, 127u}) set.Add(member);
  CBinaryStream stream;
  ASSERT_TRUE(stream.Init(1, 1, 0, 0, nullptr));
  stream.SetPlainPrefix(1);  // the count byte stays plain, the members are packed and enciphered
  ASSERT_TRUE(set.bWrite(stream));
  ASSERT_TRUE(stream.Encode());
  ASSERT_TRUE(stream.bIsEncoded());
  ASSERT_TRUE(stream.bSetPosition(0));
  CStyleWords back;
  CStyleWords::Read(back, stream);
  EXPECT_FALSE(stream.bIsEncoded());
  EXPECT_FALSE(stream.bReadPastEnd());
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(back.words[i], set.words[i]) << i;
}

TEST(StyleWords, SetsIntersectOnlyWhenTheyShareAMember) {
  CStyleWords a, b;
  a.Add(3), b.Add(35);
  EXPECT_FALSE(CStyleWords::bIntersects(a, b));
  b.Add(3);
  EXPECT_TRUE(CStyleWords::bIntersects(a, b));
}

}  // namespace
