// The key sorter in memory and over memory (runs in temporary files of the
// device root, merged on reading), checked against std::stable_sort of the
// same entries; its memory plan's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "database/component/DatabaseModule.h"
#include "database/foundation/EngineError.h"
#include "database/records/KeySorter.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

using Entry = std::vector<uint8_t>;

// Feeds a sorter and works out independently what it should return, then reads it back entry by
// entry. The temporary files are counted under the test's own device root.
class KeySorterTest : public DeviceRootTest {
 protected:
  // Feeds count entries of random keys (from a small alphabet, so that
  // keys repeat) and extra bytes that would sort them otherwise, and
  // answers them as the sorter should give them back.
  std::vector<Entry> Feed(CKeySorter& sorter, uint32_t count, uint32_t keyLength, uint32_t numberSize,
                          uint32_t extraLength = 0) {
    // The seed depends only on the arguments, so a failing case repeats with the same entries.
    std::mt19937 random(count * 31 + keyLength);
    std::vector<Entry> entries;
    for (uint32_t n = 0; n < count; ++n) {
      // An entry is the key, then the record number, then the extra bytes, with no gaps between
      // them.
      Entry entry(keyLength + numberSize + extraLength);
      for (uint32_t i = 0; i < keyLength; ++i) entry[i] = uint8_t('a' + random() % 4);
      // The number is stored low byte first. Multiplying by an odd constant scatters the numbers
      // yet keeps them distinct, even when only the low 4 bytes are stored, so entries with equal
      // keys still have one definite order.
      for (uint32_t i = 0; i < numberSize; ++i) entry[keyLength + i] = uint8_t(uint64_t(n) * 0x9E3779B97F4A7C15ull >> (8 * i));
      for (uint32_t i = 0; i < extraLength; ++i) entry[keyLength + numberSize + i] = uint8_t(~n >> (8 * (i % 4)));
      std::memcpy(sorter.pNextSlot(), entry.data(), entry.size());
      entries.push_back(entry);
    }
    // The extra bytes stay out of the comparison. The number is compared as bytes too, which is
    // not its numeric order.
    const size_t ordered = keyLength + numberSize;
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
      return std::memcmp(a.data(), b.data(), ordered) < 0;
    });
    return entries;
  }
  void ExpectSorted(CKeySorter& sorter, const std::vector<Entry>& expected, uint32_t keyLength, uint32_t numberSize,
                    uint32_t extraLength = 0) {
    const uint8_t* key = nullptr;
    const uint8_t* extra = nullptr;
    int64_t number = 0;
    for (size_t n = 0; n < expected.size(); ++n) {
      ASSERT_TRUE(sorter.bNextSorted(&key, &number, &extra)) << n;
      ASSERT_EQ(std::memcmp(key, expected[n].data(), keyLength), 0) << n;
      uint64_t wanted = 0;
      // Rebuilds the number from its last byte down to its first, the reverse of how Feed stored
      // it.
      for (uint32_t i = numberSize; i-- > 0;) wanted = wanted << 8 | expected[n][keyLength + i];
      // Compared unsigned, because a scattered 8-byte number may have its top bit set and be
      // negative as int64_t.
      ASSERT_EQ(uint64_t(number), wanted) << n;
      ASSERT_EQ(std::memcmp(extra, expected[n].data() + keyLength + numberSize, extraLength), 0) << n;
    }
    EXPECT_FALSE(sorter.bNextSorted(&key, &number));
  }
  size_t TempFiles() {
    const std::string temp = root_ + "/Temp";
    // The folder may not exist when nothing was spilled, and iterating over a missing directory
    // would throw.
    if (!std::filesystem::exists(temp)) return 0;
    return size_t(std::distance(std::filesystem::directory_iterator(temp), {}));
  }
};

TEST_F(KeySorterTest, SortsInMemoryWithoutTemporaryFiles) {
  for (const bool wide : {false, true}) {
    CKeySorter sorter(6, wide);
    sorter.Start(1000, nullptr);
    // 6 key bytes plus an 8-byte number make 14, and with a 4-byte number 10.
    EXPECT_EQ(sorter.nEntrySize(), wide ? 14u : 10u);
    const std::vector<Entry> expected = Feed(sorter, 1000, 6, wide ? 8 : 4);
    sorter.Finish();
    EXPECT_EQ(sorter.nRunCount(), 1u);
    EXPECT_EQ(TempFiles(), 0u);
    ExpectSorted(sorter, expected, 6, wide ? 8 : 4);
  }
}

TEST_F(KeySorterTest, SortsOverMemoryThroughRunsAndMerges) {
  const struct {
    uint32_t count;
    uint64_t memory;  // bytes the plan may use
    uint32_t keyLength;
    bool wide;
  } cases[] = {
      {5000, 8000, 4, false},    // 8-byte entries, 1000 a run: 5 runs
      {20000, 30000, 12, true},  // 20-byte entries, 1500 a run: 14 runs
      {1001, 8000, 4, false},    // one entry in the last run
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    CKeySorter sorter(c.keyLength, c.wide);
    // The limit has to be set before Start, which plans the entries per run from it: 8000 bytes at
    // 8 bytes an entry give 1000.
    sorter.SetMemoryFigures(c.memory, 0);
    sorter.Start(c.count, u"\\Data\\Sort");
    EXPECT_EQ(sorter.nEntriesPerRun(), uint32_t(c.memory / sorter.nEntrySize()));
    const std::vector<Entry> expected = Feed(sorter, c.count, c.keyLength, c.wide ? 8 : 4);
    sorter.Finish();
    EXPECT_GT(sorter.nRunCount(), 1u);
    ExpectSorted(sorter, expected, c.keyLength, c.wide ? 8 : 4);
  }
  EXPECT_TRUE(std::filesystem::is_directory(root_ + "/Data/Sort")) << "the folder given is made";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ + "/Data/Sort"), {}), 0)
      << "every run's file is deleted once read";
}

TEST_F(KeySorterTest, SortsAnUnknownCountWithExtraBytesSpillingPastItsMemory) {
  constexpr uint32_t kEntry = 6 + 4 + 8;
  const struct {
    uint32_t count;
    uint64_t memory;
    uint32_t runs;
  } cases[] = {
      {100, 100 * kEntry, 1},        // exactly one run's worth: nothing spilled
      {101, 100 * kEntry, 2},        // one entry more: a second run
      {9000, 10000 * kEntry, 1},     // the buffer grows past its first size
      {100, 4 * kEntry, 25},         // more runs than the buffer has entries
      {20000, 3000 * kEntry, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    CKeySorter sorter(6, false, nullptr, 8);
    sorter.SetMemoryFigures(c.memory, 0);
    // With no count given, the runs follow from what is fed: 20000 entries at 3000 a run make six
    // full runs and one of 2000.
    sorter.Start(CKeySorter::kUnknownCount, nullptr);
    EXPECT_EQ(sorter.nEntrySize(), kEntry);
    const std::vector<Entry> expected = Feed(sorter, c.count, 6, 4, 8);
    sorter.Finish();
    EXPECT_EQ(sorter.nRunCount(), c.runs);
    // A single run stays in memory and needs no file. As soon as there is a second, every run has
    // a file, the last one included: 101 entries give 2 files.
    EXPECT_EQ(TempFiles(), c.runs == 1 ? 0u : c.runs);
    ExpectSorted(sorter, expected, 6, 4, 8);
    EXPECT_EQ(TempFiles(), 0u) << "every run's file is deleted once read";
  }
}

TEST_F(KeySorterTest, RunFilesAreRemovedWhenASortEndsUnread) {
  // A sorter may be dropped while still being fed or after a partial read. Leaving the inner block
  // destroys it, and the count that follows shows whether its files went with it.
  for (const bool finished : {false, true}) {
    {
      CKeySorter sorter(4, false, nullptr, 8);
      sorter.SetMemoryFigures(50 * sorter.nEntrySize(), 0);
      sorter.Start(CKeySorter::kUnknownCount, nullptr);
      Feed(sorter, 500, 4, 4, 8);
      if (finished) {
        sorter.Finish();
        const uint8_t* key = nullptr;
        int64_t number = 0;
        ASSERT_TRUE(sorter.bNextSorted(&key, &number));
      }
      // 500 entries at 50 a run make 10 runs. The bound is 9 because the last run need not be on
      // disk while the sort is unfinished.
      EXPECT_GE(TempFiles(), 9u);
    }
    EXPECT_EQ(TempFiles(), 0u) << finished;
  }
}

TEST_F(KeySorterTest, SortsWithTheKeysComparison) {
  // Descending keys through the key comparison, the record number left out.
  CKeySorter sorter(2, false, [](const uint8_t* a, const uint8_t* b, uint32_t length) {
    return -std::memcmp(a, b, length);
  });
  sorter.Start(300, nullptr);
  std::vector<Entry> entries = Feed(sorter, 300, 2, 4);
  sorter.Finish();
  const uint8_t* key = nullptr;
  int64_t number = 0;
  // Above any key made of the letters a to d, so the first comparison in the loop holds.
  std::vector<uint8_t> previous = {0xFF, 0xFF};
  size_t n = 0;
  while (sorter.bNextSorted(&key, &number)) {
    // Equal neighbours are allowed: two letters out of four give only 16 different keys for 300
    // entries.
    EXPECT_LE(std::memcmp(key, previous.data(), 2), 0) << n;
    previous.assign(key, key + 2);
    ++n;
  }
  EXPECT_EQ(n, 300u);
}

TEST_F(KeySorterTest, RefusesAPlanThatNeedsMoreThanOneMerge) {
  CKeySorter sorter(4, false);
  sorter.SetMemoryFigures(800, 0);  // 100 entries a run: 10000 > 100 x 100 / 4
  try {
    // The plan is refused in Start, before any entry is fed: four times 10000 is more than 100 x
    // 100.
    sorter.Start(10000, nullptr);
    ADD_FAILURE() << "no workable buffer";
  } catch (const _CXErrorModule7& raised) {
    EXPECT_EQ(raised.Error().nCode, int32_t(kErrMemory));
  }
  CKeySorter accepted(4, false);
  accepted.SetMemoryFigures(800, 0);
  accepted.Start(2500, nullptr);  // 100 x 100 = 4 x 2500: accepted
  EXPECT_EQ(accepted.nEntriesPerRun(), 100u);
}

TEST_F(KeySorterTest, AnEmptySortGivesNothing) {
  CKeySorter sorter(4, true);
  // Zero is a known count and differs from kUnknownCount. The usual order of Start, Finish and
  // reading still applies, and the first read already reports the end.
  sorter.Start(0, nullptr);
  sorter.Finish();
  const uint8_t* key = nullptr;
  int64_t number = 0;
  EXPECT_FALSE(sorter.bNextSorted(&key, &number));
}

}  // namespace
