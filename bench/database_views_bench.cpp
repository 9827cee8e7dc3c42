// A sorted, filtered view of a data file beside SQLite, in the same run and
// on the same records: 100,000 records of a Code and a random Amount; the
// view keeps the records whose Amount is at least 30,000 (about 70,000),
// sorted on Amount descending then Code, and is read through; SQLite makes
// a temporary table of the same SELECT ... WHERE ... ORDER BY and scans it.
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
#include "database/datasource/QueryDataSource.h"
#include "database/datasource/ViewBuilder.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/core/EngineCore.h"
#include "database/records/RecordBuffer.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

// Codes are the loop index, so they run from 0 to 99,999 without a gap or a duplicate, and both
// sides store the same Code with the same Amount.
constexpr int32_t kRecords = 100000;
// The limit is written again as the literal 30000 in the view's condition and in the SQL text. The
// three must change together: kept is counted from this constant, and a benchmark whose row count
// differs from kept reports an error.
constexpr int32_t kLeast = 30000;

struct SRecords {
  std::vector<int32_t> amounts;
  int64_t kept = 0;
  SRecords() {
    // A fixed seed gives the same amounts in every run, so timings of different runs compare the
    // same work.
    std::mt19937 random(146);
    for (int32_t n = 0; n < kRecords; ++n) {
      amounts.push_back(int32_t(random() % 100000));
      // The comparison adds 0 or 1: an amount of 30,000 is counted, one of 29,999 is not, as with
      // the >= of the two queries.
      kept += amounts.back() >= kLeast;
    }
  }
};
const SRecords& Records() {
  // Filled at the first call and shared afterwards, so both sides and both final checks see one
  // set of amounts.
  static const SRecords records;
  return records;
}

// The table Orders (Code, Amount, neither a key) filled through its source.
struct SEngineSide {
  std::string root;
  CEngineManager manager;
  CDatabaseContext* context = nullptr;
  CFileDataSource* source = nullptr;
  SEngineSide() {
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/kp-views-bench-XXXXXX";
    root = mkdtemp(pattern);
    platform::SetDeviceRoot(root);
    std::filesystem::create_directories(root + "/App");
    SetProgramFolder(u"\\App");
    fixture::AnalysisSpec spec;
    spec.name = u"Bench";
    fixture::AnalysisFile file;
    file.name = u"Orders";
    file.physicalName = u"orders";
    // The order of the names fixes the item numbers: the filling loop writes Code through item 0
    // and Amount through item 1.
    for (const char16_t* name : {u"Code", u"Amount"}) {
      fixture::AnalysisItem item;
      item.name = name;
      item.type = 5;
      // Matches the 4 bytes of an int32_t that the filling loop writes into each item.
      item.size = 4;
      file.items.push_back(item);
    }
    spec.files = {file};
    const fixture::Bytes bytes = fixture::WriteAnalysis(spec);
    CXError error;
    CAnalysis* analysis = CAnalysis::pOpenBytes(bytes.data(), bytes.size(), u"\\App\\bench.wdd", &error);
    context = manager.pCreateContext();
    context->Core().SetAnalysis(analysis);
    // This reference is given up after the core has received the analysis; the pointer is not used
    // again here.
    analysis->Release();
    source = dynamic_cast<CFileDataSource*>(context->pGetOperationSource(u"Orders", kNeedReadWrite, true, u""));
    const CFileDescription& description = *source->pGetDescription();
    CRecordBuffer& record = *source->pGetCurrentRecordBuffer();
    // One record buffer is refilled for all the records. Both items are written before bAddRecord,
    // so nothing of the previous record is carried over.
    for (int32_t n = 0; n < kRecords; ++n) {
      record.WriteRawValue(*description.pGetItem(0), reinterpret_cast<const uint8_t*>(&n), 4, 0);
      record.WriteRawValue(*description.pGetItem(1), reinterpret_cast<const uint8_t*>(&Records().amounts[size_t(n)]),
                           4, 0);
      source->bAddRecord(0);
    }
  }
  ~SEngineSide() {
    // The context goes first, while the device root and the folder its files live in still exist;
    // the folder is removed last.
    manager.ReleaseContext(context);
    SetProgramFolder(nullptr);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(root);
  }
};

struct SSqliteSide {
  std::string folder;
  sqlite3* db = nullptr;
  SSqliteSide() {
    char pattern[] = "/tmp/kp-views-sqlite-XXXXXX";
    folder = mkdtemp(pattern);
    sqlite3_open((folder + "/bench.db").c_str(), &db);
    // The BEGIN stays open until the COMMIT after the loop. Without it SQLite would commit a
    // transaction for each of the 100,000 inserts.
    sqlite3_exec(db, "CREATE TABLE orders(code INTEGER, amount INTEGER); BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO orders VALUES(?, ?)", -1, &insert, nullptr);
    for (int32_t n = 0; n < kRecords; ++n) {
      sqlite3_bind_int(insert, 1, n);
      sqlite3_bind_int(insert, 2, Records().amounts[size_t(n)]);
      sqlite3_step(insert);
      // A stepped statement must be reset before it can be bound and run again.
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  ~SSqliteSide() {
    // sqlite3_close refuses a connection that still has unfinalized statements, which is why the
    // constructor and the benchmark finalize theirs.
    sqlite3_close(db);
    std::filesystem::remove_all(folder);
  }
};

void BM_ViewSortedFilteredBuildAndRead(benchmark::State& state) {
  // The benchmark library may call this function several times while it looks for an iteration
  // count; the static keeps the filling to one time, before the timed loop.
  static SEngineSide side;
  // The same order as the SQL text: Amount descending, then Code ascending to settle equal
  // amounts.
  const std::u16string sort = u"-Amount,Code";
  SConditionText condition;
  condition.text = u"Amount >= 30000";
  int64_t rows = 0;
  for (auto _ : state) {
    // The view is made anew and released inside the loop, so building, sorting, reading and
    // releasing all count in the time.
    CQueryDataSource* view = side.context->Core().pBuildDataSource(u"Sorted", *side.source, nullptr, kViewLinked);
    view->ExecuteQueryText(&sort, condition, kExecuteSynchronous, 0);
    // Restarted for each pass, so the check after the loop compares the rows of the last pass, not
    // a running total.
    rows = 0;
    for (bool more = view->bReadInRecordOrder(kWalkFirst, 1, kReadRecordItself); more;
         more = view->bReadInRecordOrder(kWalkNext, 1, kReadRecordItself))
      ++rows;
    benchmark::DoNotOptimize(rows);
    view->ReleaseReference();
  }
  if (rows != Records().kept) state.SkipWithError("the view kept another set of rows");
  state.counters["rows"] = double(rows);
}

void BM_SqliteTempTableSortedFilteredBuildAndScan(benchmark::State& state) {
  static SSqliteSide side;
  int64_t rows = 0;
  for (auto _ : state) {
    sqlite3_exec(side.db,
                 "CREATE TEMP TABLE sorted AS SELECT code, amount FROM orders WHERE amount >= 30000 "
                 "ORDER BY amount DESC, code",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* scan = nullptr;
    // No ORDER BY is needed: the rows were inserted in sorted order, and a plain scan reads them
    // by rowid.
    sqlite3_prepare_v2(side.db, "SELECT code, amount FROM sorted", -1, &scan, nullptr);
    rows = 0;
    while (sqlite3_step(scan) == SQLITE_ROW) {
      // Fetching both columns makes the scan deliver the values and not just step over the rows.
      benchmark::DoNotOptimize(sqlite3_column_int(scan, 0) + sqlite3_column_int(scan, 1));
      ++rows;
    }
    // The scan is finalized before the DROP, because SQLite will not drop a table that a statement
    // is still reading. The DROP in turn frees the name for the next pass.
    sqlite3_finalize(scan);
    sqlite3_exec(side.db, "DROP TABLE sorted", nullptr, nullptr, nullptr);
  }
  if (rows != Records().kept) state.SkipWithError("SQLite kept another set of rows");
  state.counters["rows"] = double(rows);
}

BENCHMARK(BM_ViewSortedFilteredBuildAndRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteTempTableSortedFilteredBuildAndScan)->Unit(benchmark::kMillisecond);

}  // namespace
