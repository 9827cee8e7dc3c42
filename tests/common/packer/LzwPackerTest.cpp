#include "common/packer/LzwPacker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Pack(const Bytes& input)
{
    CLzwPacker packer;
    Bytes out(CLzwPacker::nPackRoom(static_cast<uint32_t>(input.size())));
    int64_t size = packer.nPack(input.data(), static_cast<uint32_t>(input.size()), out.data(),
                                static_cast<uint32_t>(out.size()));
    EXPECT_GT(size, 0);
    out.resize(size > 0 ? static_cast<size_t>(size) : 0);
    return out;
}

int64_t Unpack(const Bytes& block, Bytes& out)
{
    CLzwPacker packer;
    return packer.nUnpack(block.data(), static_cast<uint32_t>(block.size()), out.data(),
                          static_cast<uint32_t>(out.size()));
}

Bytes Random(size_t n, uint32_t seed, int alphabet)
{
    std::mt19937 random(seed);
    Bytes bytes(n);
    for (auto& b : bytes)
        b = static_cast<uint8_t>(random() % alphabet);
    return bytes;
}

Bytes Text(size_t n)
{
    static const char words[] = "the packer keeps a dictionary of strings it has seen before; ";
    std::string text;
    for (size_t i = 0; text.size() < n; ++i)
        text += words + (i * 7) % 20;
    return Bytes(text.begin(), text.begin() + n);
}

// Packed block of 20 'a' written by hand: codes 98 ('a'), 258, 259, 260,
// 261, 261 and 257, nine bits each, least significant bit first.
const Bytes kTwentyA = {0x04, 0x08, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00,
                        0x62, 0x04, 0x0E, 0x24, 0x58, 0xB0, 0x60, 0x40};

Bytes Block(const Bytes& payload, uint32_t unpacked)
{
    Bytes block(11);
    CLzwPacker::WriteHeader(block.data(), CLzwPacker::kKindPacked, static_cast<uint32_t>(payload.size()),
                            unpacked);
    block.insert(block.end(), payload.begin(), payload.end());
    return block;
}

TEST(LzwPacker, PacksTheDocumentedCodes)
{
    EXPECT_EQ(Pack(Bytes(20, 'a')), kTwentyA);
    Bytes out(20);
    EXPECT_EQ(Unpack(kTwentyA, out), 20);
    EXPECT_EQ(out, Bytes(20, 'a'));
}

TEST(LzwPacker, StoresShortAndIncompressibleInput)
{
    Bytes nineteen(19, 'x');
    Bytes stored = Pack(nineteen);
    ASSERT_EQ(stored.size(), 24u);
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 5), (Bytes{0, 19, 0, 0, 0}));
    EXPECT_EQ(CLzwPacker::nBlockSize(stored.data(), 24), 24);

    Bytes distinct(20);
    for (int i = 0; i < 20; ++i)
        distinct[i] = static_cast<uint8_t>(i * 11);
    EXPECT_EQ(Pack(distinct)[0], CLzwPacker::kKindStored);
    EXPECT_EQ(Pack(Random(100000, 7, 256))[0], CLzwPacker::kKindStored);
}

TEST(LzwPacker, RoundTrips)
{
    struct Case {
        const char* name;
        Bytes input;
    };
    // Runs of one byte around 32640 bytes cross the widening to 10 bits (code
    // 512); the large inputs fill the dictionary and force clears.
    const Case cases[] = {
        {"empty", {}},
        {"run 1000", Bytes(1000, 'z')},
        {"run 32639", Bytes(32639, 0)},
        {"run 32640", Bytes(32640, 0)},
        {"run 32641", Bytes(32641, 0)},
        {"run 40000", Bytes(40000, 0xFF)},
        {"text 3000", Text(3000)},
        {"text 2M", Text(2000000)},
        {"four letters 1M", Random(1000000, 3, 4)},
        {"sixteen letters 700K", Random(700000, 5, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes block = Pack(c.input);
        ASSERT_FALSE(block.empty());
        EXPECT_EQ(CLzwPacker::nBlockSize(block.data(), static_cast<uint32_t>(block.size())),
                  static_cast<int64_t>(block.size()));
        if (c.input.size() >= 1000)
            EXPECT_EQ(block[0], CLzwPacker::kKindPacked);
        Bytes out(c.input.size());
        EXPECT_EQ(Unpack(block, out), static_cast<int64_t>(c.input.size()));
        EXPECT_TRUE(out == c.input);
    }
}

TEST(LzwPacker, ReadsHeaders)
{
    struct Case {
        Bytes header;
        int64_t blockSize;
        int64_t unpacked;
    };
    const Case cases[] = {
        {{0, 3, 0, 0, 0}, 8, 3},
        {{4, 9, 0, 0, 0, 0x10, 0x27, 0, 0, 0, 0}, 20, 10000},
        {{2, 9, 0, 0, 0, 0x10, 0x27, 0, 0, 0, 0}, 20, 10000},
        {{1, 9, 0, 0, 0, 0x10, 0x27, 0, 0, 0, 0}, -1, -1},
        {{3, 9, 0, 0, 0, 0x10, 0x27, 0, 0, 0, 0}, -1, -1},
        {{0, 3, 0}, -1, -1},
        {{4, 9, 0, 0, 0, 0x10}, 20, -1},
    };
    for (const Case& c : cases) {
        uint32_t n = static_cast<uint32_t>(c.header.size());
        EXPECT_EQ(CLzwPacker::nBlockSize(c.header.data(), n), c.blockSize);
        EXPECT_EQ(CLzwPacker::nUnpackedLength(c.header.data(), n), c.unpacked);
    }
}

TEST(LzwPacker, RefusesMalformedBlocks)
{
    Bytes out(100);
    struct Case {
        const char* name;
        Bytes block;
        int64_t result;
    };
    const Case cases[] = {
        // 'a', clear, then code 300 which is not defined after a clear.
        {"undefined after clear", Block({0x62, 0x00, 0xB0, 0x04}, 2), -1},
        // 'a', clear, then code 258, the next code, still undefined.
        {"next code after clear", Block({0x62, 0x00, 0x08, 0x04}, 2), -1},
        // First code beyond the single bytes.
        {"first code not a byte", Block({0x00, 0x02}, 1), -1},
        // 'a', 'b', end, but the header claims more bytes than decode.
        {"short payload", Block({0x62, 0xC6, 0x04, 0x04}, 5), -1},
        {"payload beyond block", Bytes{4, 50, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0x62}, -1},
        {"stored beyond block", Bytes{0, 9, 0, 0, 0, 1, 2}, -1},
        {"too large for room", Block({0x62}, 101), 0},
        {"second packed kind", Bytes{2, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x62}, 0},
        {"unknown kind", Bytes{1, 1, 0, 0, 0, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Unpack(c.block, out), c.result);
    }
    Bytes ab(2);
    EXPECT_EQ(Unpack(Block({0x62, 0xC6, 0x04, 0x04}, 2), ab), 2);
    EXPECT_EQ(ab, (Bytes{'a', 'b'}));
}

TEST(LzwPacker, RefusesRoomTooSmallToStore)
{
    CLzwPacker packer;
    Bytes input(30, 'q');
    Bytes out(34);
    EXPECT_EQ(packer.nPack(input.data(), 30, out.data(), 34), -1);
}

} // namespace
