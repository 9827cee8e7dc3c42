// The index tree beside SQLite in the same run, with the same records and
// key: 1,000,000 random 8-byte keys (record numbers 1..n) inserted one by
// one, the same keys built in bulk from sorted order (SQLite: CREATE INDEX
// over the filled table), 100,000 point reads by key and a walk over
// 100,000 keys in key order. Each side's file size is a counter.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/DataFileLayout.h"
#include "database/localfile/IndexFile.h"
#include "database/localfile/IndexTree.h"
#include "bench/BenchDeviceRoot.h"

namespace {

// Each benchmark sets up a fixture with its own folder, either an index file with a page cache and
// a tree, or an SQLite database, and feeds it the shared keys. The tree side has two ways to get
// its content: an empty tree filled by single inserts, or a bulk load; in both, the root has to be
// registered with the index file before the build is ended. Later work on the tree is bracketed by
// a begin and an end of access on the index file. The tree side stores keys and record numbers
// only, while the SQLite file also holds the table.
constexpr int64_t kRecords = 1000000;
constexpr int64_t kReads = 100000;
// The cache budget of the tree's side, near SQLite's default page cache.
constexpr uint32_t kCacheBudget = 8u << 20;

struct SKeys {
  std::vector<uint64_t> values;  // by record number - 1
  SKeys() {
    std::mt19937_64 random(95);
    values.resize(kRecords);
    // The shift clears the top bit so that each key fits SQLite's signed 64-bit integer. A draw of
    // all ones becomes 9223372036854775807, the largest such value; unshifted it would turn into
    // -1 there and sort first, while its byte image sorts last.
    for (uint64_t& v : values) v = random() >> 1;
  }
};
const SKeys& Keys() {
  static const SKeys keys;
  return keys;
}

// A key image: most significant byte first.
void Image(uint64_t value, uint8_t out[8]) {
  // Comparing these bytes from left to right gives numeric order: 258 ends in 01 02 and 255 in 00
  // FF, so 255 comes first. With the least significant byte first, 02 01 would sort before FF 00.
  for (int i = 0; i < 8; ++i) out[i] = uint8_t(value >> (56 - 8 * i));
}

// An index file holding one empty tree of 8-byte keys.
struct STreeSide {
  BenchDeviceRoot root{"index-bench"};
  CFileDescription* description = new CFileDescription();
  CDataFile* data;
  CIndexFile index;
  CPageCache cache{kCacheBudget, 1000};
  // Members are built in declaration order, so the cache handed to the tree has to be declared
  // above it.
  CIndexTree tree{cache, nullptr};
  STreeSide() {
    auto* item = new CItemDescription(u"Key", 24, 8, 1, kKeyWithDuplicates);
    description->AddItem(item);
    item->Release();
    description->FinishLayout();
    // No record is written to this data file; it is there because creating the index file takes
    // one.
    data = new CDataFile(description);
    index.CreateIndexFile(u"\\bench.ndx", *description, *data);
  }
  ~STreeSide() {
    // The index is closed while the data file and description it was created from still exist.
    index.Close();
    delete data;
    description->Release();
  }
  // Has to run before InsertAll. The value returned by the tree's reset becomes the root of key 0;
  // the bulk build skips this method and registers its own root.
  void MakeEmpty() {
    tree.Create(index, 8, false, false);
    index.SetKeyRoot(0, tree.llReset());
    index.EndBuild();
  }
  int64_t Size() { return int64_t(std::filesystem::file_size(root.path + "/bench.ndx")); }
};

struct SSqliteSide {
  BenchDeviceRoot root{"index-bench"};
  sqlite3* db = nullptr;
  SSqliteSide() {
    sqlite3_open((root.path + "/bench.db").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE t(k INTEGER, r INTEGER)", nullptr, nullptr, nullptr);
  }
  ~SSqliteSide() { sqlite3_close(db); }
  // Creates no index itself: the caller decides whether one exists already and is updated row by
  // row, or is built afterwards over the full table.
  void Fill() {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?, ?)", -1, &insert, nullptr);
    for (int64_t r = 1; r <= kRecords; ++r) {
      // Record r takes value r - 1, the same pairing as on the tree's side.
      sqlite3_bind_int64(insert, 1, int64_t(Keys().values[size_t(r - 1)]));
      sqlite3_bind_int64(insert, 2, r);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  int64_t Size() { return int64_t(std::filesystem::file_size(root.path + "/bench.db")); }
};

void InsertAll(STreeSide& side) {
  // One modify access spans the million inserts and is ended once after the last.
  side.index.BeginAccess(kAccessModeModify, 0);
  uint8_t key[8];
  for (int64_t r = 1; r <= kRecords; ++r) {
    Image(Keys().values[size_t(r - 1)], key);
    side.tree.InsertKey(key, r, nullptr);
  }
  side.index.EndModification();
}

void BM_TreeInsertOneByOne(benchmark::State& state) {
  for (auto _ : state) {
    STreeSide side;
    side.MakeEmpty();
    InsertAll(side);
    state.counters["file_bytes"] = double(side.Size());
  }
}

void BM_SqliteInsertOneByOne(benchmark::State& state) {
  for (auto _ : state) {
    SSqliteSide side;
    // Created before the fill, so that each insert also updates the index.
    sqlite3_exec(side.db, "CREATE INDEX i ON t(k)", nullptr, nullptr, nullptr);
    side.Fill();
    state.counters["file_bytes"] = double(side.Size());
  }
}

void BM_TreeBulkBuild(benchmark::State& state) {
  for (auto _ : state) {
    STreeSide side;
    // Collecting and sorting the keys is part of the measured time, since CREATE INDEX has to
    // order its keys as well.
    std::vector<std::pair<uint64_t, int64_t>> sorted;
    for (int64_t r = 1; r <= kRecords; ++r) sorted.emplace_back(Keys().values[size_t(r - 1)], r);
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) {
      // Equal keys follow their stored (little-endian) record numbers.
      if (a.first != b.first) return a.first < b.first;
      uint8_t x[4], y[4];
      // Record 256 is stored as 00 01 00 00 and record 1 as 01 00 00 00, so for equal keys 256
      // goes before 1. Record numbers up to 1,000,000 fit the four bytes.
      Store32(x, uint32_t(a.second));
      Store32(y, uint32_t(b.second));
      return std::lexicographical_compare(x, x + 4, y, y + 4);
    });
    auto loader = CIndexTree::BeginBulkBuild(side.tree, side.index, 8, false, false, 100);
    side.tree.InitKeyStatistics(kRecords, CIndexTree::nStatisticsSampleCount(kRecords, 8));
    uint8_t key[8];
    for (const auto& [value, record] : sorted) {
      Image(value, key);
      side.tree.BulkAddKey(*loader, key, record);
    }
    // Ending the load yields the root, which is registered before the build is closed.
    side.index.SetKeyRoot(0, side.tree.llEndBulkBuild(*loader, 1));
    side.index.EndBuild();
    state.counters["file_bytes"] = double(side.Size());
  }
}

void BM_SqliteCreateIndex(benchmark::State& state) {
  for (auto _ : state) {
    // Filling the table is kept out of the time, which leaves the index creation to be measured.
    state.PauseTiming();
    SSqliteSide side;
    side.Fill();
    state.ResumeTiming();
    sqlite3_exec(side.db, "CREATE INDEX i ON t(k)", nullptr, nullptr, nullptr);
    state.counters["file_bytes"] = double(side.Size());
  }
}

void BM_TreePointReadsAndRangeWalk(benchmark::State& state) {
  STreeSide side;
  side.MakeEmpty();
  InsertAll(side);
  // Both sides seed with 3 and draw once per read, so they look up the same keys in the same
  // order.
  std::mt19937 random(3);
  int64_t found = 0;
  for (auto _ : state) {
    side.index.BeginAccess(kAccessModeRead, 0);
    uint8_t key[8];
    int64_t record = -1;
    for (int64_t n = 0; n < kReads; ++n) {
      Image(Keys().values[random() % kRecords], key);
      found += side.tree.nSeek(&record, nullptr, key, false, 0, 8, true, false, kSearchEqual);
    }
    CKeyCursor cursor;
    Image(Keys().values[0], key);
    // This seek also places the cursor, from which the walk then moves on. The count is tested
    // before each move, so at most 100,000 moves are made; fewer if a move returns something other
    // than 1.
    side.tree.nSeek(&record, &cursor, key, true, 0, 8, true, false, kSearchEqual);
    for (int64_t n = 0; n < kReads && side.tree.nMove(&record, cursor, 1, 1, false, nullptr) == 1; ++n) ++found;
    side.index.EndRead();
  }
  benchmark::DoNotOptimize(found);
}

void BM_SqlitePointReadsAndRangeWalk(benchmark::State& state) {
  SSqliteSide side;
  sqlite3_exec(side.db, "CREATE INDEX i ON t(k)", nullptr, nullptr, nullptr);
  side.Fill();
  std::mt19937 random(3);
  sqlite3_stmt* point = nullptr;
  sqlite3_stmt* range = nullptr;
  sqlite3_prepare_v2(side.db, "SELECT r FROM t WHERE k = ?", -1, &point, nullptr);
  sqlite3_prepare_v2(side.db, "SELECT r FROM t WHERE k >= ? ORDER BY k LIMIT ?", -1, &range, nullptr);
  int64_t found = 0;
  for (auto _ : state) {
    for (int64_t n = 0; n < kReads; ++n) {
      sqlite3_bind_int64(point, 1, int64_t(Keys().values[random() % kRecords]));
      found += sqlite3_step(point) == SQLITE_ROW;
      sqlite3_reset(point);
    }
    sqlite3_bind_int64(range, 1, int64_t(Keys().values[0]));
    // One row more than the moves of the tree's walk: the first row is the start key itself, which
    // the tree reaches by its seek.
    sqlite3_bind_int64(range, 2, kReads + 1);
    while (sqlite3_step(range) == SQLITE_ROW) ++found;
    sqlite3_reset(range);
  }
  sqlite3_finalize(point);
  sqlite3_finalize(range);
  benchmark::DoNotOptimize(found);
}

}  // namespace

// A single pass already handles a million keys, so the count is fixed here instead of being left
// to the library.
BENCHMARK(BM_TreeInsertOneByOne)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteInsertOneByOne)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeBulkBuild)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteCreateIndex)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreePointReadsAndRangeWalk)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqlitePointReadsAndRangeWalk)->Iterations(1)->Unit(benchmark::kMillisecond);
