// The engine's stream pieces: counted texts, buffers moved to and from a
// file at 64-bit positions (plain and in their enciphered stored form),
// the versioned header and the read-ahead view of a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "database/component/DatabaseModule.h"
#include "database/foundation/BlockScrambler.h"
#include "database/foundation/CountedText.h"
#include "database/foundation/EngineFileStream.h"
#include "platform/Files.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

// Compares the bytes that the stream routines leave in memory or in a file with expected ones,
// then reads them back. Bytes copies a whole CBinaryStream, whatever its position, for such
// comparisons. A CBinaryStream holds data in memory, with a cipher if Init set one, and
// WriteToStream and ReadFromStream move it to and from a CEngineFileStream. Memory streams have to
// be rewound between writing and reading, while a buffer filled by ReadFromStream already stands
// at its start. The file tests share one path and create the file anew through the bOpen of their
// fixture.
std::vector<uint8_t> Bytes(const CBinaryStream& stream) {
  return std::vector<uint8_t>(stream.pData(), stream.pData() + stream.nSize());
}

TEST(BlockScrambler, ScramblesAsTheEncipheredStoredFormOfItsKey) {
  const uint8_t key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // Exactly 16 characters, one whole block for ScrambleBlock16.
  const std::vector<uint8_t> text = {'c', 'h', 'e', 'c', 'k', ' ', 't', 'h', 'e', ' ', 'r', 'e', 'c', 'o', 'r', 'd'};
  // The stored form of a buffer enciphered with the same key: the check
  // values of existing password files are made so.
  CBinaryStream stored;
  ASSERT_TRUE(stored.Init(1, 0, 0, 32, key));
  ASSERT_TRUE(stored.WriteBytes(text.data(), uint32_t(text.size())));
  ASSERT_TRUE(stored.Encode());
  std::vector<uint8_t> scrambled = text;
  ScrambleBlock16(scrambled.data(), uint32_t(scrambled.size()), key);
  // The block is changed in place and keeps its length, and so does the stored form, since the two
  // are equal as whole vectors.
  EXPECT_EQ(scrambled, Bytes(stored));
  EXPECT_NE(scrambled, text);
  uint8_t other[16];
  std::copy(key, key + 16, other);
  // One flipped bit of the key has to change the result.
  other[0] ^= 1;
  std::vector<uint8_t> otherScrambled = text;
  ScrambleBlock16(otherScrambled.data(), uint32_t(otherScrambled.size()), other);
  EXPECT_NE(otherScrambled, scrambled);
}

TEST(CountedText, WritesTheDocumentedBytes) {
  const struct {
    const char16_t* text;
    uint32_t countBytes;
    uint32_t kind;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {u"Ab\u00e9", 1, kCountedTextTerminated, {3, 'A', 'b', 0xE9, 0}},
      {u"Ab\u00e9", 2, kCountedTextTerminatedIfAny, {3, 0, 'A', 'b', 0xE9, 0}},
      {u"", 1, kCountedTextTerminated, {0, 0}},
      {u"", 2, kCountedTextTerminatedIfAny, {0, 0}},
      {u"\u20ac", 1, kCountedTextTerminatedIfAny, {1, 0x80, 0}},  // the euro sign of code page 1252
  };
  for (const auto& c : cases) {
    CBinaryStream stream;
    ASSERT_TRUE(bWriteCountedText(stream, c.text, c.countBytes, c.kind));
    EXPECT_EQ(Bytes(stream), c.bytes);
    stream.nRewind();
    std::u16string read;
    ASSERT_TRUE(bReadCountedText(stream, c.countBytes, c.kind, 255, &read));
    EXPECT_EQ(read, c.text);
    // Nothing is left over, so the terminator has been read along with the text.
    EXPECT_EQ(stream.nRemaining(), 0u);
    // One byte short: refused.
    CBinaryStream shorter;
    // The byte left out is the terminator or, for the empty text with a two-byte count, half of
    // the count. Both are refused.
    shorter.WriteBytes(c.bytes.data(), uint32_t(c.bytes.size() - 1));
    shorter.nRewind();
    EXPECT_FALSE(bReadCountedText(shorter, c.countBytes, c.kind, 255, &read));
  }
  CBinaryStream refused;
  // One byte can count up to 255, so 256 characters are refused and 255 pass.
  EXPECT_FALSE(bWriteCountedText(refused, std::u16string(256, u'x'), 1, kCountedTextTerminated)) << "count of 1 byte";
  EXPECT_TRUE(bWriteCountedText(refused, std::u16string(255, u'x'), 1, kCountedTextTerminated));
  EXPECT_FALSE(bWriteCountedText(refused, u"\u4e2d", 2, kCountedTextTerminated)) << "not in the code page";

  CBinaryStream capped;
  bWriteCountedText(capped, u"abcdef", 1, kCountedTextTerminated);
  // A marker behind the text. Reading it next shows that the reader skipped d, e, f and the
  // terminator, although it returned only three characters.
  capped.WriteByte(7);
  capped.nRewind();
  std::u16string read;
  ASSERT_TRUE(bReadCountedText(capped, 1, kCountedTextTerminated, 3, &read));
  EXPECT_EQ(read, u"abc") << "cut at the capacity";
  EXPECT_EQ(capped.ReadByte(), 7) << "the rest consumed";

  CBinaryStream zero;
  // The length is given because the data holds a zero in the middle: a, b, the byte E9, the
  // terminator and an x behind it.
  zero.WriteBytes("ab\xe9\0x", 5);
  zero.nRewind();
  ASSERT_TRUE(bReadAnsiZ1252(zero, 10, &read));
  EXPECT_EQ(read, u"ab\u00e9");
  zero.nRewind();
  // The terminator is the fourth byte, so a limit of 3 ends the search before it.
  EXPECT_FALSE(bReadAnsiZ1252(zero, 3, &read)) << "no terminator within the limit";
}

class EngineStreams : public DeviceRootTest {
 protected:
  // Opens the test file for reading and writing and shares both. The tests pass kCreateAlways,
  // which empties a file left from before.
  bool bOpen(CStreamProxy& stream, uint32_t disposition) {
    return stream.bOpen(u"\\App\\data.fic", platform::kFileAccessRead | platform::kFileAccessWrite,
                        platform::kFileShareRead | platform::kFileShareWrite, disposition, 0, nullptr);
  }
};

TEST_F(EngineStreams, MovesBuffersAtSixtyFourBitPositions) {
  CEngineFileStream file;
  ASSERT_TRUE(bOpen(file, platform::kCreateAlways));
  // 5 GB and 3 bytes, or 5368709123. Cut to 32 bits it would be 1073741827, so a position that
  // lost its upper half would land elsewhere.
  const int64_t far = (int64_t(5) << 30) + 3;  // past 4 GB
  // The near position has to come first. The last check of each pass relies on the file ending
  // right behind the record, which would no longer hold at 20 once data had been written past 4
  // GB.
  for (const int64_t position : {int64_t(20), far}) {
    for (uint32_t cipher : {0u, 1u}) {
      SCOPED_TRACE(std::to_string(position) + " cipher " + std::to_string(cipher));
      const uint8_t key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
      CBinaryStream record(100);
      ASSERT_TRUE(record.Init(cipher, 0, 0, 100, cipher ? key : nullptr));
      // Forty numbers make 160 bytes, more than the 100 the stream was made with, so it has to
      // grow. The product wraps at 32 bits: for i = 2 it is 5308871522 - 4294967296 = 1013904226.
      for (uint32_t i = 0; i < 40; ++i) record.WriteInt32(i * 2654435761u);
      // The plain bytes are copied before the write, so the comparison does not depend on what the
      // write leaves in record.
      const std::vector<uint8_t> plain = Bytes(record);
      ASSERT_TRUE(WriteToStream(record, file, position));
      std::vector<uint8_t> stored(plain.size());
      uint32_t read = 0;
      ASSERT_TRUE(file.bReadAt(position, stored.data(), uint32_t(stored.size()), &read));
      EXPECT_EQ(stored == plain, cipher == 0) << "stored enciphered only with a cipher";

      CBinaryStream again(100);
      // Reading back needs the same cipher and key as writing, or the numbers below would not
      // match.
      ASSERT_TRUE(again.Init(cipher, 0, 0, 100, cipher ? key : nullptr));
      ASSERT_TRUE(ReadFromStream(again, file, uint32_t(plain.size()), position));
      EXPECT_EQ(again.nPosition(), 0u);
      for (uint32_t i = 0; i < 40; ++i) ASSERT_EQ(again.ReadInt32(), i * 2654435761u) << i;
      CBinaryStream past(100);
      EXPECT_FALSE(ReadFromStream(past, file, uint32_t(plain.size()) + 1, position)) << "one byte short";
    }
  }
}

TEST_F(EngineStreams, WritesAndChecksTheVersionedHeader) {
  CEngineFileStream file;
  ASSERT_TRUE(bOpen(file, platform::kCreateAlways));
  SFileHeader header;
  header.fileType = 0x23;
  header.contentVersion = 1547;
  const int64_t far = int64_t(1) << 32;
  ASSERT_TRUE(file.bWriteHeader(0, header));
  // The second header lies exactly 4 GB into the file and is the last thing in it, on which the
  // short read at the end depends.
  ASSERT_TRUE(file.bWriteHeader(far, header));
  for (const int64_t position : {int64_t(0), far}) {
    SFileHeader read;
    ASSERT_TRUE(file.bReadHeader(position, 0x23, &read, nullptr));
    EXPECT_EQ(read.contentVersion, 1547);
  }
  CXError error;
  // The type in the file is 0x23, so asking for 0x24 is refused. The header pointer may be null
  // when only the check is wanted.
  EXPECT_FALSE(file.bReadHeader(0, 0x24, nullptr, &error)) << "another file type";
  EXPECT_EQ(error.nCode, int32_t(kErrFileHeader));
  error.Reset();
  // A header takes 20 bytes. Starting one byte late leaves 19 before the end of the file, and the
  // short read gives the same error code as a wrong type.
  EXPECT_FALSE(file.bReadHeader(far + 1, 0x23, nullptr, &error)) << "19 bytes: one short";
  EXPECT_EQ(error.nCode, int32_t(kErrFileHeader));
}

TEST_F(EngineStreams, ReadsAheadThroughItsBuffer) {
  CEngineFileStream file;
  ASSERT_TRUE(bOpen(file, platform::kCreateAlways));
  std::vector<uint8_t> bytes(1000);
  // Since 7 is odd, the pattern repeats only after 256 bytes: byte 40 is 280 - 256 = 24. Data
  // taken from a nearby wrong offset would therefore differ.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
  uint32_t written = 0;
  ASSERT_TRUE(file.bWriteAt(0, bytes.data(), uint32_t(bytes.size()), &written));
  // The copy opened below has to start where this stream stands. The second pass expects 100
  // again, so reading through the copy must not move this stream.
  ASSERT_TRUE(file.bSeek(100, platform::kFileBegin));
  for (const bool forwardOnly : {false, true}) {
    CReadAheadFileStream ahead(64);
    ahead.SetForwardOnly(forwardOnly);
    ASSERT_TRUE(ahead.bOpenCopyOf(file));
    EXPECT_EQ(ahead.nGetPosition(), 100) << "the other stream's position";
    const struct {
      int64_t position;
      uint32_t count;
      uint32_t expected;
    } reads[] = {{100, 10, 10}, {110, 60, 60}, {90, 20, 20}, {500, 200, 200}, {990, 20, 10}, {1000, 5, 0}};
    for (const auto& r : reads) {
      std::vector<uint8_t> out(r.count);
      uint32_t read = 0;
      ASSERT_TRUE(ahead.bReadAt(r.position, out.data(), r.count, &read)) << r.position;
      ASSERT_EQ(read, r.expected) << r.position;
      EXPECT_TRUE(std::equal(out.begin(), out.begin() + read, bytes.begin() + r.position)) << r.position;
    }
    uint8_t next[4];
    uint32_t read = 0;
    // Going back to 7 has to work in forward-only mode as well, after the reads near the end of
    // the file.
    ASSERT_TRUE(ahead.bSeek(7, platform::kFileBegin));
    ASSERT_TRUE(ahead.bRead(next, 4, &read));
    EXPECT_EQ(next[0], bytes[7]);
    // The position follows the bytes handed out, 7 + 4 = 11, not the amount read ahead into the
    // buffer.
    EXPECT_EQ(ahead.nGetPosition(), 11);
  }
}

}  // namespace
