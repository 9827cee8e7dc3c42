/*
 * Exercises the binary stream, a growing buffer with a cursor that can switch between a plain and
 * a stored form. Numbers, chunk headers and sized blocks are written and read at the cursor.
 * nGetEncoded packs and enciphers whatever follows the clear prefix, in place, and an access that
 * needs the plain bytes turns it back. Modes, password and prefix must therefore match between the
 * stream that writes and the one that reads. Many cases check that a refused operation leaves the
 * buffer as it was.
 */
#include "common/binarystream/BinaryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the buffer as it stands and does not decode it. The same call therefore shows plain bytes
// before nGetEncoded and stored ones after it.
Bytes Content(const CBinaryStream& stream)
{
    return Bytes(stream.pData(), stream.pData() + stream.nSize());
}

// A phrase of fifteen characters over and over, so that packing makes it clearly shorter.
Bytes Compressible(size_t n)
{
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>("stream content "[i % 15]);
    return bytes;
}

TEST(BinaryStream, WritesNumbersLittleEndian)
{
    CBinaryStream stream;
    stream.WriteByte(0x01);
    stream.WriteInt16(0x0302);
    stream.WriteInt32(0x07060504);
    stream.WriteInt64(0x0F0E0D0C0B0A0908ull);
    // The widths 1 + 2 + 4 + 8 give fifteen bytes. Each constant has its lowest byte last in the
    // source text, so a correct low-byte-first order counts from 1 to 15.
    EXPECT_EQ(Content(stream), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    stream.nRewind();
    EXPECT_EQ(stream.ReadByte(), 0x01);
    EXPECT_EQ(stream.ReadInt16(), 0x0302);
    EXPECT_EQ(stream.ReadInt32(), 0x07060504u);
    EXPECT_EQ(stream.ReadInt64(), 0x0F0E0D0C0B0A0908ull);
    EXPECT_FALSE(stream.bReadPastEnd());
}

TEST(BinaryStream, ShortReadsCopyNothing)
{
    CBinaryStream stream;
    stream.WriteBytes("abcdef", 6);
    stream.nRewind();
    char buffer[10] = {};
    // A read is all or nothing: ten bytes asked with six present moves neither the cursor nor the
    // target.
    EXPECT_FALSE(stream.ReadBytes(buffer, 10));
    EXPECT_EQ(stream.nPosition(), 0u);
    EXPECT_EQ(buffer[0], 0);

    // Three bytes are left. ReadInt32 needs four, so it returns 0, raises the flag and stays at 3,
    // and nReadUpTo4 can still fetch the three. Since 0 is also a valid number, bReadPastEnd is
    // what tells the two apart.
    stream.bSetPosition(3);
    EXPECT_EQ(stream.ReadInt32(), 0u);
    EXPECT_TRUE(stream.bReadPastEnd());
    EXPECT_EQ(stream.nPosition(), 3u);
    EXPECT_EQ(stream.nReadUpTo4(buffer), 3u);
    EXPECT_EQ(std::string(buffer, 3), "def");
}

TEST(BinaryStream, GrowsByWholeSteps)
{
    CBinaryStream stream;
    ASSERT_TRUE(stream.SetSize(4096));
    EXPECT_EQ(stream.nCapacity(), 4096u);
    // The capacity grows by one step, 4096 + 4096 = 8192. For 20000 another step would reach just
    // 12288, so the exact size is taken instead.
    ASSERT_TRUE(stream.SetSize(5000));
    EXPECT_EQ(stream.nCapacity(), 8192u);
    ASSERT_TRUE(stream.SetSize(20000));
    EXPECT_EQ(stream.nCapacity(), 20000u);
    // Shrinking reallocates only when a whole step is spare.
    ASSERT_TRUE(stream.SetSize(17000));
    EXPECT_EQ(stream.nCapacity(), 20000u);
    ASSERT_TRUE(stream.SetSize(100));
    EXPECT_EQ(stream.nCapacity(), 100u);

    CBinaryStream small(CBinaryStream::kSmallGrowthStep);
    small.WriteByte(1);
    EXPECT_EQ(small.nCapacity(), 100u);
}

TEST(BinaryStream, ChunkHeaders)
{
    struct Case {
        const char* name;
        Bytes bytes;
        uint32_t highest, lowest;
        int32_t result;
        uint32_t cursor;
    };
    // A header is three 32-bit words: its own size, then here 8 and 7. Both numbers lie above a
    // highest of 3, within 0 to 8, and below a lowest of 9. A size above 12 means extra header
    // bytes, which are skipped, so the cursor ends at 16; such a header with no data behind it is
    // refused. Unlike ReadInt32, a short header uses up the bytes that are there, and the cursor
    // stops at 9.
    const Case cases[] = {
        {"too new for 3", {12, 0, 0, 0, 8, 0, 0, 0, 7, 0, 0, 0}, 3, 0, kChunkTooNew, 12},
        {"read by 8", {12, 0, 0, 0, 8, 0, 0, 0, 7, 0, 0, 0}, 8, 0, kChunkAccepted, 12},
        {"too old", {12, 0, 0, 0, 8, 0, 0, 0, 7, 0, 0, 0}, 9, 9, kChunkTooOld, 12},
        {"longer header", {16, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 9, 9, 9, 9, 5}, 3, 0, kChunkAccepted, 16},
        {"longer header at the end", {16, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 9, 9, 9, 9}, 3, 0, kChunkBadSize, 16},
        {"header size below 12", {8, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0}, 3, 0, kChunkBadSize, 12},
        {"short", {12, 0, 0, 0, 2, 0, 0, 0, 1}, 3, 0, kChunkShort, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBinaryStream stream;
        stream.WriteBytes(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        stream.nRewind();
        uint32_t version = 0;
        EXPECT_EQ(stream.nReadChunkHeader(c.highest, c.lowest, &version), c.result);
        EXPECT_EQ(stream.nPosition(), c.cursor);
    }
    CBinaryStream written;
    written.WriteChunkHeader(8, 7);
    EXPECT_EQ(Content(written), (Bytes{12, 0, 0, 0, 8, 0, 0, 0, 7, 0, 0, 0}));
}

TEST(BinaryStream, SizedBlocks)
{
    CBinaryStream stream;
    stream.WriteByte(0xAA);
    // Reserves a four-byte size word and returns its offset, here 1. An offset stays valid when
    // later writes move the buffer, which a pointer would not.
    uint32_t offset = stream.nBeginSizedBlock();
    stream.WriteInt16(0x0201);
    stream.WriteByte(3);
    // The size is filled in afterwards and counts its own word: 4 + 2 + 1 = 7.
    EXPECT_EQ(stream.nEndSizedBlock(offset), 7u);
    stream.WriteByte(0xBB);
    EXPECT_EQ(Content(stream), (Bytes{0xAA, 7, 0, 0, 0, 1, 2, 3, 0xBB}));

    stream.bSetPosition(1);
    uint32_t size = 0;
    // Returns where the block ends, 1 + 7 = 8, which is the offset of the 0xBB. A caller can jump
    // there to skip what it doesn't know.
    EXPECT_EQ(stream.nReadInt32Checked(&size), 8);
    EXPECT_EQ(size, 7u);

    // A size below its own word or reaching past the data is refused.
    for (Bytes bad : {Bytes{3, 0, 0, 0}, Bytes{9, 0, 0, 0, 1, 2, 3, 4}, Bytes{4, 0}}) {
        CBinaryStream malformed;
        malformed.WriteBytes(bad.data(), static_cast<uint32_t>(bad.size()));
        malformed.nRewind();
        EXPECT_EQ(malformed.nReadInt32Checked(&size), -1);
    }
}

TEST(BinaryStream, CopiesAndAssigns)
{
    CBinaryStream source;
    source.WriteBytes("0123456789", 10);
    // CopyFrom starts at the source's cursor and moves it: from 2 it takes five bytes and stops at
    // 7. Three remain, so asking for four is refused.
    source.bSetPosition(2);
    CBinaryStream target;
    ASSERT_TRUE(target.CopyFrom(source, 5));
    EXPECT_EQ(Content(target), (Bytes{'2', '3', '4', '5', '6'}));
    EXPECT_EQ(source.nPosition(), 7u);
    EXPECT_FALSE(target.CopyFrom(source, 4));

    // AssignFrom ignores the cursor, takes the whole buffer and sets both cursors to 0.
    ASSERT_TRUE(target.AssignFrom(source));
    EXPECT_EQ(Content(target), Content(source));
    EXPECT_EQ(target.nPosition(), 0u);
    EXPECT_EQ(source.nPosition(), 0u);
}

// A stream with a 12-byte clear prefix, packing and cipher.
void WritePrefixedContent(CBinaryStream& stream, const Bytes& content)
{
    // An ASSERT needs a function that returns void, which is why the stream comes in by reference.
    // A failure leaves this helper but not the test that called it.
    ASSERT_TRUE(stream.Init(1, 1, 0, 4096, nullptr));
    stream.SetPlainPrefix(12);
    stream.WriteBytes("HEADER-12345", 12);
    stream.WriteBytes(content.data(), static_cast<uint32_t>(content.size()));
}

TEST(BinaryStream, EncodesAfterTheClearPrefix)
{
    Bytes content = Compressible(5000);
    CBinaryStream stream;
    WritePrefixedContent(stream, content);
    Bytes plain = Content(stream);

    // The returned size includes the twelve clear bytes, hence the lower bound.
    uint32_t stored = stream.nGetEncoded();
    ASSERT_GT(stored, 12u);
    EXPECT_LT(stored, plain.size());
    EXPECT_TRUE(stream.bIsEncoded());
    EXPECT_EQ(std::memcmp(stream.pData(), "HEADER-12345", 12), 0);
    EXPECT_NE(stream.pData()[12], 4) << "the packed block is enciphered";

    // Bytes 4 to 7 lie inside the prefix, so this read needs no decoding.
    stream.bSetPosition(4);
    EXPECT_EQ(stream.ReadInt32(), 0x312D5245u); // "ER-1"
    EXPECT_TRUE(stream.bIsEncoded());
    // Byte 12 is the first one behind the prefix. Reading it decodes the whole buffer in place,
    // not just that byte.
    stream.bSetPosition(12);
    uint8_t first = stream.ReadByte();
    EXPECT_FALSE(stream.bIsEncoded());
    EXPECT_EQ(first, content[0]);
    EXPECT_EQ(Content(stream), plain);
}

TEST(BinaryStream, StoredFormReloadsIntoANewStream)
{
    struct Case {
        const char* name;
        uint32_t cipherMode, packMode;
        const char16_t* password;
    };
    // In either column 0 switches the step off. The passwords cover text that code page 1252 can
    // express and text that it can't.
    const Case cases[] = {
        {"packed", 0, 1, nullptr},
        {"enciphered", 1, 0, nullptr},
        {"both", 1, 4, nullptr},
        {"both with password", 1, 4, u"s\u00E9same"},
        {"password outside 1252", 1, 0, u"\u65E5\u672C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes content = Compressible(3000);
        CBinaryStream writer;
        writer.Init(c.cipherMode, c.packMode, 0, 4096, nullptr);
        if (c.password != nullptr)
            writer.SetPassword(c.password);
        writer.WriteBytes(content.data(), 3000);
        writer.nGetEncoded();
        Bytes stored = Content(writer);
        EXPECT_NE(stored, content);

        CBinaryStream reader;
        // The stored bytes carry neither modes nor password, so the reader must be set up like the
        // writer before it decodes.
        reader.Init(c.cipherMode, c.packMode, 0, 4096, nullptr);
        if (c.password != nullptr)
            reader.SetPassword(c.password);
        // WriteEncodedBytes takes the bytes as already stored. nRewind then returns the plain
        // size, 3000, so decoding has happened before Content looks at the buffer.
        ASSERT_TRUE(reader.WriteEncodedBytes(stored.data(), static_cast<uint32_t>(stored.size())));
        EXPECT_EQ(reader.nRewind(), 3000u);
        EXPECT_EQ(Content(reader), content);
    }
}

TEST(BinaryStream, WrongPasswordDoesNotReadBack)
{
    Bytes content = Compressible(200);
    CBinaryStream writer;
    // Without packing there is no block structure for a wrong key to break, so the test doesn't
    // expect an error. It asks only that the bytes come out different.
    writer.Init(1, 0, 0, 4096, nullptr);
    writer.SetPassword(u"right");
    writer.WriteBytes(content.data(), 200);
    writer.nGetEncoded();

    CBinaryStream reader;
    reader.Init(1, 0, 0, 4096, nullptr);
    reader.SetPassword(u"wrong");
    reader.WriteEncodedBytes(writer.pData(), writer.nSize());
    reader.nRewind();
    EXPECT_NE(Content(reader), content);
}

TEST(BinaryStream, MarkEncipheredReadsDefaultCipherBytes)
{
    CBinaryStream writer;
    writer.Init(1, 0, 0, 4096, nullptr);
    writer.WriteStringRecord(u"secret text");
    writer.nGetEncoded();

    CBinaryStream reader;
    // This reader was never given modes, so the enciphered bytes go in as ordinary data.
    // MarkEnciphered then declares them enciphered with the default key, which is what the writer
    // used in the absence of a password.
    reader.WriteBytes(writer.pData(), writer.nSize());
    reader.MarkEnciphered();
    reader.nRewind();
    char16_t text[32];
    // Eleven characters and the terminator make 12.
    EXPECT_EQ(reader.nReadWide(text, 32, kStringRecord, 0), 12);
    EXPECT_EQ(std::u16string(text), u"secret text");
}

TEST(BinaryStream, FailedDecodeKeepsTheStoredForm)
{
    struct Case {
        const char* name;
        Bytes stored;
    };
    // A block starts with a kind byte and a four-byte length, low byte first. The second case
    // promises nine bytes and brings one. The last claims an unpacked length of 0x7FFFFFFF, which
    // must be refused and not allocated.
    const Case cases[] = {
        {"unknown kind", {1, 3, 0, 0, 0, 'a', 'b', 'c'}},
        {"truncated stored block", {0, 9, 0, 0, 0, 'a'}},
        {"second packed kind", {2, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x62}},
        {"absurd unpacked length", {4, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0x62}},
    };
    // With the cipher on, the same bytes are deciphered first. The stored bytes must still be
    // there unchanged after the failure, so that a later attempt starts from the same data.
    for (uint32_t cipherMode : {0u, 1u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            CBinaryStream stream;
            stream.Init(cipherMode, 4, 0, 4096, nullptr);
            stream.WriteEncodedBytes(c.stored.data(), static_cast<uint32_t>(c.stored.size()));
            Bytes before = Content(stream);
            EXPECT_FALSE(stream.bDecode());
            EXPECT_TRUE(stream.bIsEncoded());
            EXPECT_EQ(Content(stream), before);
            stream.bSetPosition(0);
            // A read on a buffer that can't be decoded gives 0 and raises the flag; it never hands
            // out a stored byte as if it were content.
            EXPECT_EQ(stream.ReadByte(), 0);
            EXPECT_TRUE(stream.bReadPastEnd());
        }
    }
}

// A stored block that holds nothing decodes to no bytes (alone it leaves
// the stream without a buffer), and a clear prefix before it stays.
TEST(BinaryStream, EmptyPackedBlockDecodesToNothing)
{
    const Bytes emptyBlock = {0, 0, 0, 0, 0};
    // With prefix 0 nothing at all remains; with 3 the three clear bytes do.
    for (uint32_t prefix : {0u, 3u}) {
        SCOPED_TRACE(prefix);
        Bytes stored(prefix, 'P');
        stored.insert(stored.end(), emptyBlock.begin(), emptyBlock.end());
        CBinaryStream stream;
        stream.Init(0, 4, 0, 4096, nullptr);
        stream.SetPlainPrefix(prefix);
        ASSERT_TRUE(stream.WriteEncodedBytes(stored.data(), static_cast<uint32_t>(stored.size())));
        EXPECT_TRUE(stream.bDecode());
        EXPECT_FALSE(stream.bIsEncoded());
        EXPECT_EQ(Content(stream), Bytes(prefix, 'P'));
    }
}

TEST(BinaryStream, ChangingModesDecodesFirst)
{
    Bytes content = Compressible(1000);
    CBinaryStream stream;
    stream.Init(0, 4, 0, 4096, nullptr);
    stream.WriteBytes(content.data(), 1000);
    stream.nGetEncoded();
    // The buffer must be decoded under the old mode before the new one takes effect, otherwise the
    // new settings could no longer read it.
    ASSERT_TRUE(stream.bSetPackMode(0));
    EXPECT_FALSE(stream.bIsEncoded());
    EXPECT_EQ(Content(stream), content);

    stream.nGetEncoded();
    EXPECT_EQ(Content(stream), content) << "no packing and no cipher left";
    stream.Clear();
    stream.WriteBytes(content.data(), 1000);
    // Enabling the cipher leaves the present bytes plain; they are enciphered by the next
    // nGetEncoded.
    ASSERT_TRUE(stream.EnableCipher());
    stream.nGetEncoded();
    EXPECT_NE(Content(stream), content);
    uint8_t key[16] = {1, 2, 3};
    // The same order holds for keys: the buffer is decoded with the old key, then the new one is
    // set.
    ASSERT_TRUE(stream.SetCipherKey(key));
    EXPECT_FALSE(stream.bIsEncoded());
    EXPECT_EQ(Content(stream), content);
}

} // namespace

namespace {

// A stream of a clear head and a block packed by another stream.
Bytes HeadAndPackedBlock(const Bytes& head, const Bytes& content)
{
    CBinaryStream packer;
    // Packs without the cipher, because the streams that unpack the block below are never given a
    // cipher mode.
    packer.Init(0, 1, 0, CBinaryStream::kDefaultGrowthStep, nullptr);
    packer.WriteBytes(content.data(), uint32_t(content.size()));
    packer.nGetEncoded();
    Bytes bytes = head;
    bytes.insert(bytes.end(), packer.pData(), packer.pData() + packer.nSize());
    return bytes;
}

TEST(BinaryStream, UnpacksTheBlockAtTheCursorInPlace)
{
    const Bytes head = {1, 2, 3, 4, 5, 6};
    const Bytes content = Compressible(3000);
    const Bytes good = HeadAndPackedBlock(head, content);
    CBinaryStream stream;
    stream.WriteBytes(good.data(), uint32_t(good.size()));
    stream.WriteBytes("tail", 4);  // after the block: dropped
    ASSERT_TRUE(stream.bSetPosition(uint32_t(head.size())));
    // The unpacked bytes replace everything from the cursor to the end, and the cursor stays at
    // their start, offset 6, ready to read them.
    ASSERT_TRUE(stream.bUnpackFromCursor());
    EXPECT_EQ(stream.nPosition(), head.size());
    Bytes expected = head;
    expected.insert(expected.end(), content.begin(), content.end());
    EXPECT_EQ(Content(stream), expected);
}

TEST(BinaryStream, ADamagedBlockAtTheCursorChangesNothing)
{
    const Bytes head = {9, 9};
    // The damage covers each stage: no block at all, three of the five header bytes, a kind that
    // doesn't exist, and a payload one byte short. In each case the cursor stays put as well, so
    // the caller can still treat the bytes as something else.
    const Bytes good = HeadAndPackedBlock(head, Compressible(3000));
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"one byte short", Bytes(good.begin(), good.end() - 1)},
        {"only the head", head},
        {"a header cut", Bytes(good.begin(), good.begin() + head.size() + 3)},
        {"an unknown kind", [&] { Bytes b = good; b[head.size()] = 7; return b; }()},
    };
    for (const Case& c : cases) {
        CBinaryStream stream;
        stream.WriteBytes(c.bytes.data(), uint32_t(c.bytes.size()));
        stream.bSetPosition(uint32_t(head.size()));
        EXPECT_FALSE(stream.bUnpackFromCursor()) << c.name;
        EXPECT_EQ(Content(stream), c.bytes) << c.name;
        EXPECT_EQ(stream.nPosition(), head.size()) << c.name;
    }
}

} // namespace
