// Converting text between UTF-16 and code page 1252 with the communication
// library's converters, beside glibc's iconv in the same run: 100 MB of
// text (a French sample with accents, quotes and euro signs, repeated) per
// iteration, in each direction.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "communication/common/text/CodePageConversions.h"

namespace {

// Two pairs of benchmarks push one sample through a converter kRounds times per iteration, one
// pair narrowing and the other widening. The widening pair gets its input by narrowing the sample
// first, outside the timed loop. Output buffers are allocated before the loops, and throughput is
// counted in 1252 bytes in both directions, so the rates can be compared directly.
constexpr size_t kSampleUnits = 1 << 20;
constexpr size_t kRounds = 100;  // 100 samples of 1 MB (of 1252 bytes)

std::u16string Sample() {
  const std::u16string phrase =
      u"L'\u00e9t\u00e9 dernier, la soci\u00e9t\u00e9 a factur\u00e9 12,50 \u20ac par ligne \u2014 "
      u"\u00ab plus que pr\u00e9vu \u00bb, selon l'\u0153uvre du directeur. ";
  std::u16string text;
  while (text.size() < kSampleUnits) text += phrase;
  // The last phrase may be cut short, but each character in it is a single UTF-16 unit, so no
  // surrogate pair can be split.
  text.resize(kSampleUnits);
  return text;
}

std::vector<uint8_t> SampleBytes(const std::u16string& text) {
  // One byte per unit is enough: every character of the sample, the euro sign and the long dash
  // included, has a one-byte code in 1252.
  std::vector<uint8_t> bytes(text.size());
  nWideTo1252(text.data(), text.size(), bytes.data());
  return bytes;
}

void BM_WideTo1252(benchmark::State& state) {
  const std::u16string text = Sample();
  std::vector<uint8_t> out(text.size());
  for (auto _ : state) {
    for (size_t r = 0; r < kRounds; ++r) benchmark::DoNotOptimize(nWideTo1252(text.data(), text.size(), out.data()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kRounds * text.size()));
}
BENCHMARK(BM_WideTo1252)->Unit(benchmark::kMillisecond);

void BM_IconvWideTo1252(benchmark::State& state) {
  const std::u16string text = Sample();
  std::vector<char> out(text.size());
  iconv_t cd = iconv_open("WINDOWS-1252", "UTF-16LE");
  for (auto _ : state) {
    for (size_t r = 0; r < kRounds; ++r) {
      // iconv moves the pointers and counts down the sizes it is given, so they are set afresh
      // each round; otherwise the second round would find no input left. Sizes are in bytes:
      // 1,048,576 units make 2,097,152 bytes in and 1,048,576 out.
      char* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
      size_t inLeft = text.size() * 2, outLeft = out.size();
      char* to = out.data();
      iconv(cd, &in, &inLeft, &to, &outLeft);
    }
    benchmark::ClobberMemory();
  }
  iconv_close(cd);
  state.SetBytesProcessed(int64_t(state.iterations() * kRounds * text.size()));
}
BENCHMARK(BM_IconvWideTo1252)->Unit(benchmark::kMillisecond);

void BM_1252ToWide(benchmark::State& state) {
  const std::vector<uint8_t> bytes = SampleBytes(Sample());
  std::u16string out(bytes.size(), u'\0');
  for (auto _ : state) {
    for (size_t r = 0; r < kRounds; ++r) Bytes1252ToWide(bytes.data(), bytes.size(), out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kRounds * bytes.size()));
}
BENCHMARK(BM_1252ToWide)->Unit(benchmark::kMillisecond);

void BM_Iconv1252ToWide(benchmark::State& state) {
  const std::vector<uint8_t> bytes = SampleBytes(Sample());
  std::u16string out(bytes.size(), u'\0');
  // The byte order is named because glibc's plain UTF-16 writes a byte order mark first, two bytes
  // for which out has no room.
  iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1252");
  for (auto _ : state) {
    for (size_t r = 0; r < kRounds; ++r) {
      char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
      size_t inLeft = bytes.size(), outLeft = out.size() * 2;
      char* to = reinterpret_cast<char*>(out.data());
      iconv(cd, &in, &inLeft, &to, &outLeft);
    }
    benchmark::ClobberMemory();
  }
  iconv_close(cd);
  state.SetBytesProcessed(int64_t(state.iterations() * kRounds * bytes.size()));
}
BENCHMARK(BM_Iconv1252ToWide)->Unit(benchmark::kMillisecond);

}  // namespace
