// The LZW block packer beside zlib at level 1 on the same buffers: packing
// time and packed size (counter "packed").
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "common/packer/LzwPacker.h"

namespace {

// Description-like content: repeated field names with varying numbers.
std::vector<uint8_t> Sample(size_t n)
{
    std::vector<uint8_t> bytes;
    // The fixed seed makes every call with the same n build the same bytes, so both packers get
    // identical input.
    uint32_t seed = 12345;
    while (bytes.size() < n) {
        static const char* const kWords[] = {"Name=", "Width=", "Height=", "Caption=", "Visible=1;", "Color="};
        // The product wraps modulo 2^32, as unsigned arithmetic does. The low bits of such a
        // generator repeat after short cycles, so the word, the digit and the raw byte are taken
        // from bits 16, 8 and 20 upwards.
        seed = seed * 1103515245u + 12345u;
        for (const char* c = kWords[(seed >> 16) % 6]; *c; ++c)
            bytes.push_back(static_cast<uint8_t>(*c));
        bytes.push_back(static_cast<uint8_t>('0' + (seed >> 8) % 10));
        bytes.push_back(static_cast<uint8_t>((seed >> 20) & 0xFF));
    }
    // A record is at most 12 bytes ("Visible=1;" and two more), so the loop can overshoot n by up
    // to 11; the cut leaves exactly n.
    bytes.resize(n);
    return bytes;
}

void BM_LzwPack(benchmark::State& state)
{
    const std::vector<uint8_t> input = Sample(static_cast<size_t>(state.range(0)));
    const uint32_t n = static_cast<uint32_t>(input.size());
    std::vector<uint8_t> out(CLzwPacker::nPackRoom(n));
    CLzwPacker packer;
    int64_t packed = 0;
    for (auto _ : state) {
        packed = packer.nPack(input.data(), n, out.data(), static_cast<uint32_t>(out.size()));
        benchmark::DoNotOptimize(packed);
    }
    state.counters["packed"] = static_cast<double>(packed);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * n);
}
BENCHMARK(BM_LzwPack)->Arg(4096)->Arg(65536)->Arg(1 << 20);

void BM_ZlibLevel1(benchmark::State& state)
{
    const std::vector<uint8_t> input = Sample(static_cast<size_t>(state.range(0)));
    std::vector<uint8_t> out(compressBound(input.size()));
    uLongf packed = 0;
    for (auto _ : state) {
        // compress2 reads this as the room in out and overwrites it with the packed size. Without
        // the reset, the second iteration would have only the first one's packed size as room.
        packed = out.size();
        compress2(out.data(), &packed, input.data(), input.size(), 1);
        benchmark::DoNotOptimize(packed);
    }
    state.counters["packed"] = static_cast<double>(packed);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * input.size());
}
BENCHMARK(BM_ZlibLevel1)->Arg(4096)->Arg(65536)->Arg(1 << 20);

} // namespace
