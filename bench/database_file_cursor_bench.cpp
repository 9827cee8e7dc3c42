// A filtered range walk over a data file's data source beside SQLite with
// an index, in the same run and on the same records: 1,000,000 records of
// a random key Code (0..999,999) and a random Amount; the walk reads the
// records whose Code lies between 400,000 and 499,999 in key order and
// keeps those whose Amount is a multiple of 4 (about 25,000 of 100,000).
// The records are written once, outside the measurement.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/files/PathHelpers.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/records/RecordBuffer.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

// Two fixtures load the same generated records, one through the engine's data source and one into
// SQLite, each in a temporary folder of its own. A benchmark per fixture then walks the key range
// again and again over the loaded table. Both fixtures are function statics, so loading happens on
// first entry, before the timed loop, and cleanup waits for program exit. Each benchmark ends by
// comparing its count with one computed straight from the generated vectors, so a walk that reads
// the wrong set is reported as an error.
constexpr int32_t kRecords = 1000000;
constexpr int32_t kLower = 400000, kUpper = 499999;

struct SRecords {
  std::vector<int32_t> codes, amounts;
  SRecords() {
    // The fixed seed gives every run the same data. Each record takes two draws in turn, code
    // first, so reordering the two lines below changes the whole set.
    std::mt19937 random(100);
    for (int32_t n = 0; n < kRecords; ++n) {
      codes.push_back(int32_t(random() % 1000000));
      amounts.push_back(int32_t(random() % 100000));
    }
  }
};
const SRecords& Records() {
  static const SRecords records;
  return records;
}

// Must agree with the amount % 4 = 0 of the SQL text: 400 is kept, 402 is not. The expected count
// uses it too.
bool bKept(int32_t amount) { return amount % 4 == 0; }

// The table Orders (Code key, Amount) filled through its data source.
struct SSourceSide {
  std::string root;
  CEngineManager manager;
  CDatabaseContext* context = nullptr;
  CFileDataSource* source = nullptr;
  SSourceSide() {
    // mkdtemp writes the final name over the X's, so the pattern has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/kp-cursor-bench-XXXXXX";
    root = mkdtemp(pattern);
    platform::SetDeviceRoot(root);
    std::filesystem::create_directories(root + "/App");
    SetProgramFolder(u"\\App");
    fixture::AnalysisSpec spec;
    spec.name = u"Bench";
    fixture::AnalysisFile file;
    file.name = u"Orders";
    file.physicalName = u"orders";
    for (const char16_t* name : {u"Code", u"Amount"}) {
      fixture::AnalysisItem item;
      item.name = name;
      item.type = 5;
      item.size = 4;
      // A million draws from a million possible codes repeat some of them, so the key has to admit
      // duplicates. Amount gets no key and is tested record by record in the walk's filter.
      item.keyWord = std::u16string(name) == u"Code" ? uint16_t(kKeyWithDuplicates) : uint16_t(0);
      file.items.push_back(item);
    }
    spec.files = {file};
    const fixture::Bytes bytes = fixture::WriteAnalysis(spec);
    CXError error;
    CAnalysis* analysis = CAnalysis::pOpenBytes(bytes.data(), bytes.size(), u"\\App\\bench.wdd", &error);
    context = manager.pCreateContext();
    context->Core().SetAnalysis(analysis);
    analysis->Release();
    source = dynamic_cast<CFileDataSource*>(context->pGetOperationSource(u"Orders", kNeedReadWrite, true, u""));
    const CFileDescription& description = *source->pGetDescription();
    // One buffer serves all the additions; both items are overwritten on each pass, so nothing
    // carries over from the record before.
    CRecordBuffer& record = *source->pGetCurrentRecordBuffer();
    for (int32_t n = 0; n < kRecords; ++n) {
      record.WriteRawValue(*description.pGetItem(0), reinterpret_cast<const uint8_t*>(&Records().codes[size_t(n)]), 4, 0);
      record.WriteRawValue(*description.pGetItem(1), reinterpret_cast<const uint8_t*>(&Records().amounts[size_t(n)]), 4,
                           0);
      source->bAddRecord(0);
    }
  }
  ~SSourceSide() {
    // The context is released before the folder that holds its files is removed.
    manager.ReleaseContext(context);
    SetProgramFolder(nullptr);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(root);
  }
};

struct SSqliteSide {
  std::string folder;
  sqlite3* db = nullptr;
  sqlite3_stmt* walk = nullptr;
  SSqliteSide() {
    char pattern[] = "/tmp/kp-cursor-sqlite-XXXXXX";
    folder = mkdtemp(pattern);
    sqlite3_open((folder + "/bench.db").c_str(), &db);
    // BEGIN leaves a transaction open across all the inserts; the COMMIT below closes it. Without
    // it each insert would commit on its own.
    sqlite3_exec(db, "CREATE TABLE orders(code INTEGER, amount INTEGER); BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO orders VALUES(?, ?)", -1, &insert, nullptr);
    for (int32_t n = 0; n < kRecords; ++n) {
      sqlite3_bind_int(insert, 1, Records().codes[size_t(n)]);
      sqlite3_bind_int(insert, 2, Records().amounts[size_t(n)]);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // Creating the index after the fill builds it once over the full table instead of updating it
    // at each insert.
    sqlite3_exec(db, "COMMIT; CREATE INDEX orders_code ON orders(code)", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db,
                       "SELECT rowid, amount FROM orders WHERE code BETWEEN ?1 AND ?2 AND amount % 4 = 0 ORDER BY code",
                       -1, &walk, nullptr);
  }
  ~SSqliteSide() {
    // sqlite3_close refuses to close a connection that still has an unfinalized statement.
    sqlite3_finalize(walk);
    sqlite3_close(db);
    std::filesystem::remove_all(folder);
  }
};

// Both bounds are inclusive, as in BETWEEN: code 499,999 with amount 8 adds 1, code 500,000 adds
// 0.
int64_t llExpected() {
  int64_t kept = 0;
  for (int32_t n = 0; n < kRecords; ++n) {
    const int32_t code = Records().codes[size_t(n)];
    kept += code >= kLower && code <= kUpper && bKept(Records().amounts[size_t(n)]);
  }
  return kept;
}

void BM_FileSourceFilteredRangeWalk(benchmark::State& state) {
  // The library may call this function several times while it settles the iteration count; the
  // static keeps the million records from being loaded again.
  static SSourceSide side;
  const CItemDescription& amount = *side.source->pGetDescription()->pGetItem(1);
  side.source->nFilterBetween(u"Code", reinterpret_cast<const uint8_t*>(&kLower), 4,
                              reinterpret_cast<const uint8_t*>(&kUpper), 4, [&amount](const CRecordBuffer& record) {
                                int32_t value = 0;
                                std::memcpy(&value, record.pGetItemValue(amount, 0), 4);
                                return bKept(value);
                              });
  int64_t kept = 0;
  for (auto _ : state) {
    // Starting from zero on each pass leaves the count of one walk, not a sum, for the check after
    // the loop.
    kept = 0;
    for (bool more = side.source->bReadByKey(u"Code", kWalkFirst, 1, kReadRecordItself); more;
         more = side.source->bReadByKey(u"Code", kWalkNext, 1, kReadRecordItself)) {
      ++kept;
    }
    benchmark::DoNotOptimize(kept);
  }
  if (kept != llExpected()) state.SkipWithError("the walk read another set of records");
  state.counters["records"] = double(kept);
}

void BM_SqliteFilteredRangeWalk(benchmark::State& state) {
  static SSqliteSide side;
  int64_t kept = 0;
  for (auto _ : state) {
    kept = 0;
    sqlite3_bind_int(side.walk, 1, kLower);
    sqlite3_bind_int(side.walk, 2, kUpper);
    while (sqlite3_step(side.walk) == SQLITE_ROW) {
      // Reading both columns makes SQLite deliver the row's values, and the sink keeps the reads
      // from being optimized away.
      benchmark::DoNotOptimize(sqlite3_column_int64(side.walk, 0) + sqlite3_column_int(side.walk, 1));
      ++kept;
    }
    // The bindings at the top of the next pass are accepted only on a statement that has been
    // reset.
    sqlite3_reset(side.walk);
  }
  if (kept != llExpected()) state.SkipWithError("SQLite read another set of records");
  state.counters["records"] = double(kept);
}

BENCHMARK(BM_FileSourceFilteredRangeWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteFilteredRangeWalk)->Unit(benchmark::kMillisecond);

}  // namespace
