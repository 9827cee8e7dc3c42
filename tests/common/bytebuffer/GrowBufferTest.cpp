#include "common/bytebuffer/GrowBuffer.h"

#include <gtest/gtest.h>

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
