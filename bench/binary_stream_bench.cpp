// The byte-buffer stream writing and reading records of numbers and string
// records, beside a plain byte vector writer and reader doing the same bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/text/Utf8.h"

namespace {

constexpr int kRecords = 1000;
const std::u16string kName = u"Customer name";

// The peer: appends little-endian words and the string record to a vector.
class VectorWriter {
public:
    // Appends the low size bytes of the value, lowest first: Put(0x0102, 2) adds 02, then 01. The
    // size may be at most 8, or the shift would reach the width of the value.
    void Put(uint64_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    // Layout: tag, length, UTF-8 text, a zero byte, end tag. For kName, 13 bytes in UTF-8, 18
    // bytes follow the length field and the record takes 26.
    void PutRecord(std::u16string_view text)
    {
        std::string utf8 = Utf16ToUtf8(text);
        Put(kStringRecordTag, 4);
        Put(utf8.size() + kStringRecordOverhead, 4);
        bytes.insert(bytes.end(), utf8.begin(), utf8.end());
        bytes.push_back(0);
        Put(kStringRecordEndTag, 4);
    }
    std::vector<uint8_t> bytes;
};

class VectorReader {
public:
    // Keeps a reference, not a copy, so the vector must outlive the reader.
    explicit VectorReader(const std::vector<uint8_t>& data) : bytes(data) {}
    uint64_t Get(int size)
    {
        uint64_t value = 0;
        // With too few bytes left it returns 0 and does not move, so a short read looks like a
        // stored zero.
        if (at + size > bytes.size())
            return 0;
        for (int i = 0; i < size; ++i)
            value |= uint64_t{bytes[at + i]} << (8 * i);
        at += size;
        return value;
    }
    std::u16string GetRecord()
    {
        // On a wrong tag or length the result is empty, and the 4 or 8 bytes already read stay
        // consumed.
        if (Get(4) != kStringRecordTag)
            return {};
        uint32_t length = static_cast<uint32_t>(Get(4));
        // The first test keeps the text length below from wrapping under zero. The 8 stands for
        // the tag and length already read, which the length field counts too.
        if (length < kStringRecordOverhead || at + length - 8 > bytes.size())
            return {};
        std::u16string text = Utf8ToUtf16(
            std::string_view(reinterpret_cast<const char*>(&bytes[at]), length - kStringRecordOverhead));
        at += length - 8;
        return text;
    }
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
};

// Writes the same fields, widths and values as the writing loop in BM_VectorPeer. Change both
// together, or the two benchmarks no longer do the same work.
void WriteRecords(CBinaryStream& stream)
{
    for (int i = 0; i < kRecords; ++i) {
        stream.WriteInt32(static_cast<uint32_t>(i));
        stream.WriteInt16(7);
        stream.WriteByte(1);
        // The product exceeds 64 bits for larger i and wraps, which is well defined because the
        // arithmetic is unsigned.
        stream.WriteInt64(0x0102030405060708ull * i);
        stream.WriteStringRecord(kName);
    }
}

void BM_BinaryStream(benchmark::State& state)
{
    for (auto _ : state) {
        CBinaryStream stream;
        WriteRecords(stream);
        // Sets the stream back to its start, so that the loop below reads what was just written.
        stream.nRewind();
        uint64_t sum = 0;
        char16_t name[32];
        for (int i = 0; i < kRecords; ++i) {
            sum += stream.ReadInt32() + stream.ReadInt16() + stream.ReadByte() + stream.ReadInt64();
            sum += stream.nReadWide(name, 32, kStringRecord, 0);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BinaryStream);

void BM_VectorPeer(benchmark::State& state)
{
    // Writer and reader are new in each pass, so the vector's growth is part of the time.
    for (auto _ : state) {
        VectorWriter writer;
        for (int i = 0; i < kRecords; ++i) {
            writer.Put(static_cast<uint32_t>(i), 4);
            writer.Put(7, 2);
            writer.Put(1, 1);
            writer.Put(0x0102030405060708ull * i, 8);
            writer.PutRecord(kName);
        }
        VectorReader reader(writer.bytes);
        uint64_t sum = 0;
        char16_t name[32];
        for (int i = 0; i < kRecords; ++i) {
            sum += reader.Get(4) + reader.Get(2) + reader.Get(1) + reader.Get(8);
            std::u16string text = reader.GetRecord();
            // Copies at most 31 units, so the text fits into name; kName needs 13.
            std::memcpy(name, text.data(), std::min<size_t>(text.size(), 31) * sizeof(char16_t));
            sum += text.size() + 1;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(name);
    }
}
BENCHMARK(BM_VectorPeer);

} // namespace
