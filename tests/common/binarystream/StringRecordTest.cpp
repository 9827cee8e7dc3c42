/*
 * Checks how texts are stored in a binary stream and read back. A text is either a tagged record
 * with a length and UTF-8 content, or a bare zero-terminated run in 8-bit or UTF-8 form, and the
 * kind passed in decides what is written and accepted. One test fixes the bytes written, the next
 * reads good and damaged bytes, and the last two cover measuring, skipping and the different
 * targets. Counts include the terminator, and -1 means refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/text/CodePages.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Content(const CBinaryStream& stream)
{
    return Bytes(stream.pData(), stream.pData() + stream.nSize());
}

// Rewinds after writing, since the write leaves the cursor at the end, where nothing could be
// read.
void Load(CBinaryStream& stream, const Bytes& bytes)
{
    stream.Clear();
    stream.WriteBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.nRewind();
}

std::u16string ReadWide(CBinaryStream& stream, int32_t kind, int32_t* count)
{
    // Zeroed, so a refused read comes back as an empty text.
    char16_t buffer[64] = {};
    *count = stream.nReadWide(buffer, 64, kind, kCodePage1252);
    return buffer;
}

// A start tag of four bytes, the total length, the text with its zero, and an end tag of four
// bytes. The length counts everything: 4 + 4 + 3 + 1 + 4 = 16, or 0x10.
const Bytes kAbc = {0xFF, 0xCE, 0x88, 0xF1, 0x10, 0x00, 0x00, 0x00, 0x61, 0x62, 0x63, 0x00, 0xFE, 0xED, 0x98, 0xE1};

TEST(StringRecord, WritesTheDocumentedBytes)
{
    struct Case {
        const char* name;
        std::u16string text;
        int32_t kind;
        Bytes bytes;
    };
    // An empty text shrinks to one zero byte, unless the kind asks for a full record, then 13
    // bytes long. The two accented or currency characters need 2 + 3 bytes in UTF-8, so that
    // length is 13 + 5 = 18, or 0x12. The 8-bit kind puts a question mark for a character that
    // 1252 lacks.
    const Case cases[] = {
        {"abc", u"abc", kStringRecord, kAbc},
        {"empty", u"", kStringRecord, {0x00}},
        {"empty always", u"", kStringRecordAlways,
         {0xFF, 0xCE, 0x88, 0xF1, 0x0D, 0x00, 0x00, 0x00, 0x00, 0xFE, 0xED, 0x98, 0xE1}},
        {"utf-8", u"\u00E9\u20AC", kStringRecordAlways,
         {0xFF, 0xCE, 0x88, 0xF1, 0x12, 0x00, 0x00, 0x00, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0x00, 0xFE, 0xED, 0x98,
          0xE1}},
        {"ends at nul", std::u16string(u"ab\0cd", 5), kStringRecord,
         {0xFF, 0xCE, 0x88, 0xF1, 0x0F, 0x00, 0x00, 0x00, 0x61, 0x62, 0x00, 0xFE, 0xED, 0x98, 0xE1}},
        {"ansi", u"\u00E9\u20AC\u4E00", kStringAnsiZ, {0xE9, 0x80, '?', 0x00}},
        {"utf-8 zero-terminated", u"\u00E9", kStringUtf8Z, {0xC3, 0xA9, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBinaryStream stream;
        ASSERT_TRUE(stream.WriteStringAs(c.text, c.kind));
        EXPECT_EQ(Content(stream), c.bytes);
    }
}

TEST(StringRecord, ReadsEachKind)
{
    Bytes badLength = kAbc;
    // Claims 17 bytes where 16 exist.
    badLength[4] = 0x11;
    Bytes noEndTag = kAbc;
    noEndTag[15] = 0;
    Bytes truncated(kAbc.begin(), kAbc.end() - 1);
    struct Case {
        const char* name;
        Bytes bytes;
        int32_t kind;
        int32_t count; // with the terminator, -1 refused
        std::u16string text;
        uint32_t cursor;
    };
    // A refused read leaves the cursor at 0, so another kind can be tried on the same bytes. Kind
    // 0 does this itself: with the bad length it reads 8-bit text, five characters up to the first
    // zero, which gives count 6 and cursor 6. Kind 3 accepts a full record only, not the single
    // zero byte.
    const Case cases[] = {
        {"record", kAbc, kStringRecord, 4, u"abc", 16},
        {"record kind 0", kAbc, kStringRecordOrAnsi, 4, u"abc", 16},
        {"record kind 3", kAbc, kStringRecordAlways, 4, u"abc", 16},
        {"empty byte", {0x00, 0x41}, kStringRecordOrAnsi, 1, u"", 1},
        {"empty byte kind 3", {0x00, 0x41}, kStringRecordAlways, -1, u"", 0},
        {"old ansi text", {'h', 0xE9, 0x80, 0x00, 'x'}, kStringRecordOrAnsi, 4, u"h\u00E9\u20AC", 4},
        {"ansi kind 2", {'h', 0xE9, 0x00}, kStringAnsiZ, 3, u"h\u00E9", 3},
        {"utf-8 kind 4", {0xC3, 0xA9, 0x00}, kStringUtf8Z, 2, u"\u00E9", 3},
        {"bad length kind 1", badLength, kStringRecord, -1, u"", 0},
        // Not a record: read as the 8-bit text up to the first 0 byte.
        {"bad length kind 0", badLength, kStringRecordOrAnsi, 6, u"\u00FF\u00CE\u02C6\u00F1\u0011", 6},
        {"no end tag kind 1", noEndTag, kStringRecord, -1, u"", 0},
        {"truncated record", truncated, kStringRecord, -1, u"", 0},
        {"no terminator", {'a', 'b'}, kStringAnsiZ, -1, u"", 0},
        {"nothing left", {}, kStringRecordOrAnsi, -1, u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBinaryStream stream;
        Load(stream, c.bytes);
        int32_t count;
        std::u16string text = ReadWide(stream, c.kind, &count);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(stream.nPosition(), c.cursor);
    }
}

TEST(StringRecord, MeasuresCutsAndSkips)
{
    CBinaryStream stream;
    stream.WriteStringRecord(u"hello");
    stream.WriteStringRecord(u"");
    stream.WriteInt32(7);
    stream.nRewind();

    // Without a buffer the call measures: it returns the size needed and leaves the cursor in
    // place.
    EXPECT_EQ(stream.nReadWide(nullptr, -1, kStringRecord, 0), 6);
    EXPECT_EQ(stream.nPosition(), 0u);
    char16_t small[3];
    // A buffer that is too small gets a cut, terminated text, while the result is still the full
    // 6. The whole record is consumed, so the skip below passes over the empty one and reaches the
    // number.
    EXPECT_EQ(stream.nReadWide(small, 3, kStringRecord, 0), 6);
    EXPECT_EQ(std::u16string(small), u"he");
    EXPECT_TRUE(stream.bSkipString(kStringRecord));
    EXPECT_EQ(stream.ReadInt32(), 7u);
    EXPECT_FALSE(stream.bSkipString(kStringRecord));
}

TEST(StringRecord, ReadsIntoHeapAndBufferTargets)
{
    CBinaryStream stream;
    stream.WriteStringRecord(u"caf\u00E9");
    stream.WriteStringRecord(u"");
    stream.WriteStringRecord(u"xyz");
    stream.nRewind();

    char16_t* heap = nullptr;
    ASSERT_TRUE(stream.bReadHStr(&heap, kStringRecord, 0));
    EXPECT_EQ(std::u16string(heap), u"caf\u00E9");
    // The pointer from the first read goes in again. An empty text comes back as null, so callers
    // have to expect that and not an empty string.
    ASSERT_TRUE(stream.bReadHStr(&heap, kStringRecord, 0));
    EXPECT_EQ(heap, nullptr);

    struct Target final : IWideTextBuffer {
        std::u16string text;
        char16_t* pGetBuffer(uint32_t n) override
        {
            // The filler makes a unit that was never written visible. The size requested includes
            // the terminator, so xyz asks for 4 and the target keeps the zero as its last unit.
            text.assign(n, u'#');
            return text.data();
        }
    } target;
    ASSERT_TRUE(stream.bReadStringInto(target));
    EXPECT_EQ(target.text, std::u16string(u"xyz\0", 4));
    EXPECT_FALSE(stream.bReadStringInto(target));
}

} // namespace
