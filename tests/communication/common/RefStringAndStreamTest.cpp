// The reference-counted string, container and byte-stream additions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "common/containers/ByteBuffer.h"
#include "common/containers/DynArray.h"
#include "common/containers/LinkedList.h"
#include "common/strings/CRefString.h"
#include "common/text/Utf8.h"
#include "communication/common/containers/SlotArrays.h"
#include "communication/common/streams/StreamAdditions.h"
#include "communication/common/strings/RefStringAdditions.h"

namespace {

std::string Bytes(const CRefString& s) { return std::string(s.pszGetA(), s.nByteLength()); }

TEST(RefStringAdditions, SharingWithACut) {
  CRefString hello;
  ASSERT_EQ(InitAnsi(hello, "hello", 5), 0);
  CRefString empty, copy;
  EXPECT_EQ(InitCopy(copy, empty), 0);
  EXPECT_TRUE(copy.bIsNull()) << "a copy of the empty string touches no count";
  ASSERT_EQ(InitCopy(copy, hello), 0);
  EXPECT_EQ(hello.nRefCount(), 2);
  CRefString cut;
  ASSERT_EQ(nShareCut(cut, hello, 3), 0);
  EXPECT_EQ(Bytes(cut), "hel");
  EXPECT_EQ(Bytes(hello), "hello") << "the other holders keep the whole text";
  CRefString whole;
  ASSERT_EQ(nShareCut(whole, hello, 99), 0);
  EXPECT_EQ(Bytes(whole), "hello") << "beyond the length: shared whole";
  AssignShareCut(whole, hello, 0);
  EXPECT_TRUE(whole.bIsNull());
  EXPECT_EQ(nFindBytes(hello, "lo", 2, 0), 3);
  EXPECT_EQ(nFindBytes(hello, "lo", 2, 4), -1);
  EXPECT_EQ(nFindBytes(hello, "lo", 0, 0), -1);
  EXPECT_EQ(nSetByteLength(copy, 9), kResultTooLong) << "not above the length";
  EXPECT_FALSE(SetLengthWord(copy, 1u << 20)) << "not beyond the capacity";
}

TEST(RefStringAdditions, CodePagesAndFlags) {
  CRefString text;
  EXPECT_EQ(nAssignFromMultiByte(text, "", 0, 1252, 0), 0);
  EXPECT_TRUE(text.bIsNull());
  ASSERT_EQ(nAssignFromMultiByte(text, "caf\xE9", -1, 1252, 0), 0);
  EXPECT_EQ(Utf16ToUtf8(text.pszGet()), "caf\xC3\xA9");
  ASSERT_EQ(nAppendMultiByte(text, "s", 1, 1252, -1), 0);
  EXPECT_EQ(Utf16ToUtf8(text.pszGet()), "caf\xC3\xA9s");
  ASSERT_EQ(nAppendMultiByte(text, "\xC3\xA9", 2, 65001, 1), 0);
  EXPECT_EQ(Utf16ToUtf8(text.pszGet()), "c\xC3\xA9") << "kept up to the position";
  ASSERT_EQ(nAssignAnsiAuto(text, "\x80", 1), 0);
  EXPECT_EQ(Utf16ToUtf8(text.pszGet()), "\xE2\x82\xAC");
  SetFlagBits(text, 4, true);
  EXPECT_EQ(text.nFlags() & 4, 4u);
  SetFlagBits(text, 4, false);
  EXPECT_EQ(text.nFlags() & 4, 0u);
  CRefString shared = text;
  ASSERT_EQ(nMakeWritable(text, 10), 0);
  EXPECT_EQ(text.nRefCount(), 1) << "a block of its own";
  EXPECT_EQ(Utf16ToUtf8(shared.pszGet()), "\xE2\x82\xAC");
  EXPECT_EQ(nMakeWritable(text, 0x7fffff00), kResultTooLong);
}

TEST(ContainerAdditions, ListsArraysAndHolders) {
  CLinkedList list(sizeof(int));
  EXPECT_EQ(list.pCurrent(), nullptr);
  const int values[] = {1, 2, 3};
  for (int v : values) list.bInsert(&v, false);
  EXPECT_EQ(*static_cast<int*>(list.pCurrent()), 3);
  EXPECT_EQ(*static_cast<int*>(list.pPrev()), 2);
  EXPECT_EQ(*static_cast<int*>(list.pPrev()), 1);
  const int index = list.nIndex();
  EXPECT_EQ(list.pPrev(), nullptr) << "at the head";
  EXPECT_EQ(list.nIndex(), index);
  CDynArray array(4);
  array.Init(sizeof(int), 5, 30);
  const int seven = 7, eight = 8;
  array.bAdd(&seven);
  array.SetAt(&eight, 0);
  EXPECT_EQ(*static_cast<int*>(array.pAt(0)), 8);
  CByteBuffer none(nullptr, 0);
  EXPECT_EQ(none.pData(), nullptr);
  CByteBuffer bytes("abc", 3);
  EXPECT_EQ(std::memcmp(bytes.pData(), "abc", 3), 0);
  com::CValueSlotArray slots(2, 4);
  CTypedValue value;
  value.SetInt32(5);
  EXPECT_TRUE(slots.bSet(6, value));
  EXPECT_EQ(slots.nCount(), 7u);
  EXPECT_EQ(slots.pAt(3), nullptr) << "not set";
  slots.Clear();
  EXPECT_EQ(slots.nCount(), 0u);
  EXPECT_GE(slots.nCapacity(), 7u) << "the blocks stay";
  struct SCounted {
    int refs = 1;
    void AddRef() { ++refs; }
    void Release() { --refs; }
  } counted;
  com::CObjectHolder<SCounted> holder(3);
  EXPECT_EQ(holder.pGetRef(), nullptr);
  holder.Hold(&counted);
  EXPECT_EQ(holder.pGetRef(), &counted);
  EXPECT_EQ(counted.refs, 2);
  holder.Release();
  EXPECT_EQ(counted.refs, 1);
}

TEST(StreamAdditions, NetworkByteOrderAndSeeking) {
  CBinaryStream stream(16);
  ASSERT_TRUE(WriteInt16BE(stream, 0x1234));
  const SUuid id{1, 2, 3, {9, 8, 7, 6, 5, 4, 3, 2}};
  ASSERT_TRUE(WriteUuidBE(stream, id));
  const uint8_t expected[] = {0x12, 0x34, 0, 0, 0, 1, 0, 2, 0, 3, 9, 8, 7, 6, 5, 4, 3, 2};
  ASSERT_EQ(stream.nSize(), sizeof expected);
  EXPECT_EQ(std::memcmp(stream.pData(), expected, sizeof expected), 0);
  ASSERT_TRUE(Seek(stream, 0, 2));
  EXPECT_EQ(stream.nPosition(), stream.nSize()) << "origin 2 at the end of the data";
  ASSERT_TRUE(WriteInt32BE(stream, 258));
  ASSERT_TRUE(Seek(stream, -4, 1));
  uint32_t word = 0;
  ASSERT_TRUE(ReadInt32BE(stream, &word));
  EXPECT_EQ(word, 258u);
  ASSERT_TRUE(Seek(stream, 0, 0));
  uint16_t half = 0;
  ASSERT_TRUE(ReadInt16BE(stream, &half));
  EXPECT_EQ(half, 0x1234);
  ASSERT_TRUE(Seek(stream, 40, 0));
  EXPECT_EQ(stream.nSize(), 40u) << "a seek beyond the data extends it";
  EXPECT_FALSE(Seek(stream, -1, 0));
  EXPECT_FALSE(Seek(stream, 0, 3));
  ASSERT_TRUE(SetUsedSize(stream, 2));
  EXPECT_EQ(stream.nSize(), 2u);
}

TEST(StreamAdditions, StringRecords) {
  CBinaryStream stream(16);
  stream.WriteStringRecord(u"");
  stream.WriteStringRecord(u"caf\u00e9");
  stream.nRewind();
  CRefString text;
  text.nAssignWideZ(u"old");
  ASSERT_TRUE(bReadRefString(stream, text, 0, 1252));
  EXPECT_TRUE(text.bIsNull()) << "an empty record empties the target";
  const uint32_t after = stream.nPosition();
  EXPECT_GT(after, 0u) << "and the cursor moves past it";
  ASSERT_TRUE(bReadRefString(stream, text, 0, 1252));
  EXPECT_EQ(Utf16ToUtf8(text.pszGet()), "caf\xC3\xA9");
  EXPECT_FALSE(bReadRefString(stream, text, 0, 1252)) << "nothing left";
}

}  // namespace
