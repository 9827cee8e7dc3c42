#include "common/bytebuffer/GrowBuffer.h"

#include <gtest/gtest.h>

#include <cstring>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Content(const CGrowBuffer& buffer)
{
    return Bytes(buffer.pData(), buffer.pData() + buffer.nLength());
}

TEST(GrowBuffer, KeepsOneSpareByte)
{
    CGrowBuffer buffer(8);
    ASSERT_TRUE(buffer.bAppend("1234567", 7));
    EXPECT_EQ(buffer.nCapacity(), 8u);
    ASSERT_TRUE(buffer.bAppend("8", 1));
    EXPECT_EQ(buffer.nCapacity(), 16u);
    ASSERT_TRUE(buffer.bAppend("0123456789abcdefghij", 20));
    EXPECT_EQ(buffer.nCapacity(), 32u);
    EXPECT_EQ(buffer.nLength(), 28u);
}

TEST(GrowBuffer, AppendsLittleEndianAndText)
{
    CGrowBuffer buffer(4);
    buffer.AppendByte(0x01);
    buffer.AppendInt16(0x0302);
    buffer.AppendInt32(0x07060504);
    ASSERT_TRUE(buffer.bAppendUtf8WithLength(u"\u00E9"));
    ASSERT_TRUE(buffer.bAppendWideAsAnsi(u"\u00E9\u20AC"));
    EXPECT_EQ(Content(buffer), (Bytes{1, 2, 3, 4, 5, 6, 7, 2, 0, 0, 0, 0xC3, 0xA9, 0xE9, 0x80}));
    // The terminator follows the counted bytes.
    EXPECT_EQ(buffer.pData()[buffer.nLength()], 0);
}

// An append that fits only in part is refused whole; one that fills the
// block up to its spare byte is taken.
TEST(GrowBuffer, FixedBufferTakesWhatFitsWhole)
{
    const struct {
        const char* first;
        const char* second;
        bool taken;
        const char* content;
    } cases[] = {
        {"123", "4567", true, "1234567"},  // seven bytes and the spare byte fill the eight
        {"123", "45678", false, "123"},    // one byte too many
        {"1234", "56789", false, "1234"},
        {"", "12345678", false, ""},
    };
    for (const auto& c : cases) {
        CGrowBuffer buffer(8, false);
        ASSERT_TRUE(buffer.bAppend(c.first, uint32_t(std::strlen(c.first))));
        EXPECT_EQ(buffer.bAppend(c.second, uint32_t(std::strlen(c.second))), c.taken) << c.second;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.pData()), buffer.nLength()), c.content);
    }
    // Texts: the terminator needs the spare byte only.
    const struct {
        const char16_t* text;
        bool taken;
        uint32_t length;
    } texts[] = {
        {u"\u00E9\u00E9", true, 7},  // two bytes in the code page: 5 + 2 fill it
        {u"\u00E9\u00E9\u00E9", false, 5},
    };
    for (const auto& t : texts) {
        CGrowBuffer buffer(8, false);
        ASSERT_TRUE(buffer.bAppend("12345", 5));
        EXPECT_EQ(buffer.bAppendWideAsAnsi(t.text), t.taken);
        EXPECT_EQ(buffer.nLength(), t.length);
        if (t.taken) EXPECT_EQ(buffer.pData()[buffer.nLength()], 0);
    }
}

TEST(GrowBuffer, FixedBufferRefusesWhenFull)
{
    CGrowBuffer buffer(8, false);
    ASSERT_TRUE(buffer.bAppend("1234567", 7));
    EXPECT_FALSE(buffer.bAppend("8", 1));
    EXPECT_FALSE(buffer.bGrow(100));
    EXPECT_FALSE(buffer.bAppendUtf8WithLength(u"x"));
    buffer.AppendInt32(9);
    EXPECT_EQ(Content(buffer), (Bytes{'1', '2', '3', '4', '5', '6', '7'}));
}

} // namespace
