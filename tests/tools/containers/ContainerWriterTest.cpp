// The container writer against containers written by hand.
#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "common/security/Secrets.h"
#include "tests/tools/containers/GoldenContainers.h"
#include "tools/fixturekit/ContainerWriter.h"

namespace {

using fixture::Bytes;
using fixture::KvlContainer;
using fixture::KvlElement;

Bytes Decode(const Bytes& stored) {
  CBinaryStream stream;
  stream.Init(1, 1, 0, 0, nullptr);
  stream.SetPassword(secrets::ContainerPassword().c_str());
  stream.WriteEncodedBytes(stored.data(), static_cast<uint32_t>(stored.size()));
  uint32_t n = stream.nRewind();
  return Bytes(stream.pData(), stream.pData() + n);
}

uint32_t U32At(const Bytes& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t{bytes[at + 3]} << 24;
}

TEST(ContainerWriterTest, WritesTheLowestVersionByteForByte) {
  KvlContainer c;
  c.version = 2;
  c.withInfo = false;
  KvlElement e;
  e.name = u"A";
  e.path = u"B";
  e.kind = 3;
  e.mainParts.push_back({0, {'x', 'y'}});
  c.elements.push_back(e);
  EXPECT_EQ(fixture::WriteContainer(c), golden::kVersion2);
}

TEST(ContainerWriterTest, WritesSizedEntriesWithEveryLaterField) {
  KvlContainer c;
  c.version = 704;
  KvlElement e;
  e.path = u"P";
  e.kind = 7;
  e.flags = 0x400;
  e.identifier = 9;
  e.number = 5;
  e.hasExtra = true;
  e.extra = {u"t", 1, u"u", 2, 3};
  c.elements.push_back(e);
  EXPECT_EQ(fixture::ContainerDirectoryBytes(c), golden::kDirectory704);

  // Stored packed and enciphered, after the information block.
  Bytes file = fixture::WriteContainer(c);
  size_t infoSize = U32At(file, 28);
  size_t directoryAt = 32 + infoSize + 8;
  uint32_t directorySize = U32At(file, directoryAt);
  Bytes stored(file.begin() + static_cast<ptrdiff_t>(directoryAt + 4),
               file.begin() + static_cast<ptrdiff_t>(directoryAt + 4 + directorySize));
  EXPECT_EQ(Decode(stored), golden::kDirectory704);
  // Version 302 and later: no gap, the data area (empty here) follows the trailer.
  EXPECT_EQ(file.size(), directoryAt + 4 + directorySize + 4);
}

TEST(ContainerWriterTest, WritesTheInformationBlockOfItsVersion) {
  KvlContainer c;
  c.version = 11;
  c.texts[6] = u"6";
  c.numberA = 4;
  c.stamp = 0x0102030405060708ull;
  c.shortText = u"not in version 11";
  EXPECT_EQ(fixture::ContainerInfoBytes(c), golden::kInfo11);
  Bytes file = fixture::WriteContainer(c);
  uint32_t infoSize = U32At(file, 28);
  EXPECT_EQ(Decode(Bytes(file.begin() + 32, file.begin() + 32 + infoSize)), golden::kInfo11);
}

TEST(ContainerWriterTest, StoresFlaggedPartsEncoded) {
  KvlContainer c;
  c.version = 6;
  c.withInfo = false;
  KvlElement e;
  e.name = u"E";
  e.kind = 3;
  e.flags = 0xC0;
  Bytes text(300, 'k');
  e.mainParts.push_back({0, text});
  c.elements.push_back(e);
  Bytes file = fixture::WriteContainer(c);
  // Plain directory of version 6: the part's size sits after its language and offset.
  size_t partRecord = 44 + 4 + 14 + 1 + 4 + 4 + 4;
  uint32_t size = U32At(file, partRecord + 12);
  ASSERT_LT(size, 300u);
  Bytes stored(file.end() - size, file.end());
  EXPECT_EQ(Decode(stored), text);
}

}  // namespace
