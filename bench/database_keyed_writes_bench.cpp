// Keyed writes and the reindex of a local data file beside SQLite in the
// same run, on the same records: a table of a unique key Code, a key with
// duplicates Amount and a 40-byte text. Updates change both keys of 50,000
// random records of 100,000; deletes remove 50,000 random records of
// 100,000; the reindex rebuilds both indexes of 1,000,000 records (SQLite:
// REINDEX). SQLite runs each series in one transaction; the engine writes
// without flushing. The records are written outside the measurement.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchDeviceRoot.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/PhysicalFile.h"
#include "database/records/RecordBuffer.h"

namespace {

constexpr int32_t kSmallTable = 100000;
constexpr int32_t kChanged = 50000;
constexpr int32_t kLargeTable = 1000000;

// Code n (unique) is 7 * n modulo a prime above the table, Amount n % 997.
int32_t nCode(int32_t n) { return int32_t(int64_t(n) * 7 % 1000003); }
int32_t nAmount(int32_t n) { return n % 997; }

// The records changed, in random order: numbers 1..n.
std::vector<int32_t> Chosen(int32_t records) {
  std::vector<int32_t> numbers(static_cast<size_t>(records));
  std::iota(numbers.begin(), numbers.end(), 1);
  std::shuffle(numbers.begin(), numbers.end(), std::mt19937(96));
  numbers.resize(kChanged);
  return numbers;
}

struct SFileUse {
  void operator()(CPhysicalFile* file) const noexcept { file->Release(); }
};

struct SEngineSide {
  BenchDeviceRoot root{"keyed-bench"};
  CFileDescription* description = new CFileDescription();
  std::unique_ptr<CPhysicalFile, SFileUse> file;

  explicit SEngineSide(int32_t records) {
    description->SetName(u"Orders");
    AddItem(u"Code", 5, 4, kKeyUnique);
    AddItem(u"Amount", 5, 4, kKeyWithDuplicates);
    AddItem(u"Text", 2, 40, 0);
    description->FinishLayout();
    file.reset(pCreatePhysicalFile(u"\\orders", 1));
    file->AddRef();
    file->Initialize(description);
    SCreationParameters parameters;
    parameters.access = kAccessReadWrite;
    file->Create(parameters);
    for (int32_t n = 1; n <= records; ++n) Add(n);
  }
  ~SEngineSide() {
    file->Close();
    file.reset();
    description->Release();
  }
  void AddItem(const char16_t* name, uint32_t type, uint32_t size, uint16_t keyWord) {
    auto* item = new CItemDescription(name, type, size, 1, keyWord);
    description->AddItem(item);
    item->Release();
  }
  void Store(CRecordBuffer& record, uint32_t at, int32_t value) {
    record.WriteRawValue(*description->pGetItem(at), reinterpret_cast<const uint8_t*>(&value), 4, 0);
  }
  void Add(int32_t n) {
    CRecordBuffer* record = CRecordBuffer::pCreate(*description);
    Store(*record, 0, nCode(n));
    Store(*record, 1, nAmount(n));
    const char text[] = "a text that pads the record to its size.";
    record->WriteRawValue(*description->pGetItem(2), reinterpret_cast<const uint8_t*>(text), 40, 0);
    file->AddRecord(*record, 0);
    record->Release();
  }
  // Both keys of the record take new values.
  void Update(int32_t n) {
    CRecordBuffer* record = file->ReadRecord(n, nullptr);
    Store(*record, 0, nCode(n) + 1000003);
    Store(*record, 1, nAmount(n) + 1);
    file->WriteRecord(*record, n, 0);
    record->Release();
  }
  void Delete(int32_t n) {
    CRecordBuffer* record = file->ReadRecord(n, nullptr);
    file->DeleteRecord(*record, 0);
    record->Release();
  }
};

struct SSqliteSide {
  BenchDeviceRoot root{"keyed-bench"};
  sqlite3* db = nullptr;
  explicit SSqliteSide(int32_t records) {
    sqlite3_open((root.path + "/orders.db").c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE orders(id INTEGER PRIMARY KEY, code INTEGER, amount INTEGER, text TEXT);"
                 "CREATE UNIQUE INDEX by_code ON orders(code); CREATE INDEX by_amount ON orders(amount)",
                 nullptr, nullptr, nullptr);
    Begin();
    sqlite3_stmt* insert = Prepare("INSERT INTO orders VALUES(?, ?, ?, 'a text that pads the record to its size.')");
    for (int32_t n = 1; n <= records; ++n) {
      sqlite3_bind_int(insert, 1, n);
      sqlite3_bind_int(insert, 2, nCode(n));
      sqlite3_bind_int(insert, 3, nAmount(n));
      Run(insert);
    }
    sqlite3_finalize(insert);
    Commit();
  }
  ~SSqliteSide() { sqlite3_close(db); }
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return statement;
  }
  static void Run(sqlite3_stmt* statement) {
    sqlite3_step(statement);
    sqlite3_reset(statement);
  }
  void Begin() { sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr); }
  void Commit() { sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); }
};

// Each pass writes a fresh table outside the measurement, then runs the
// series over the chosen records.
template <class Side, class Series>
void TimeOnFreshTable(benchmark::State& state, Series&& series) {
  const std::vector<int32_t> chosen = Chosen(kSmallTable);
  for (auto _ : state) {
    state.PauseTiming();
    Side side(kSmallTable);
    state.ResumeTiming();
    series(side, chosen);
  }
}

// SQLite's side of a series: one statement per record in a transaction,
// its parameters given by the binder.
template <class Binder>
void RunSqliteSeries(SSqliteSide& side, const std::vector<int32_t>& chosen, const char* sql, Binder&& bind) {
  side.Begin();
  sqlite3_stmt* statement = side.Prepare(sql);
  for (int32_t n : chosen) {
    bind(statement, n);
    SSqliteSide::Run(statement);
  }
  sqlite3_finalize(statement);
  side.Commit();
}

void BM_EngineKeyedUpdates(benchmark::State& state) {
  TimeOnFreshTable<SEngineSide>(state, [](SEngineSide& side, const std::vector<int32_t>& chosen) {
    for (int32_t n : chosen) side.Update(n);
  });
}

void BM_SqliteKeyedUpdates(benchmark::State& state) {
  TimeOnFreshTable<SSqliteSide>(state, [](SSqliteSide& side, const std::vector<int32_t>& chosen) {
    RunSqliteSeries(side, chosen, "UPDATE orders SET code = ?, amount = ? WHERE id = ?",
                    [](sqlite3_stmt* update, int32_t n) {
                      sqlite3_bind_int(update, 1, nCode(n) + 1000003);
                      sqlite3_bind_int(update, 2, nAmount(n) + 1);
                      sqlite3_bind_int(update, 3, n);
                    });
  });
}

void BM_EngineKeyedDeletes(benchmark::State& state) {
  TimeOnFreshTable<SEngineSide>(state, [](SEngineSide& side, const std::vector<int32_t>& chosen) {
    for (int32_t n : chosen) side.Delete(n);
  });
}

void BM_SqliteKeyedDeletes(benchmark::State& state) {
  TimeOnFreshTable<SSqliteSide>(state, [](SSqliteSide& side, const std::vector<int32_t>& chosen) {
    RunSqliteSeries(side, chosen, "DELETE FROM orders WHERE id = ?",
                    [](sqlite3_stmt* remove, int32_t n) { sqlite3_bind_int(remove, 1, n); });
  });
}

void BM_EngineReindexMillion(benchmark::State& state) {
  SEngineSide side(kLargeTable);
  for (auto _ : state) side.file->Reindex(0, nullptr, 80, nullptr);
  state.counters["records"] = double(side.file->wCountRecords());
}

void BM_SqliteReindexMillion(benchmark::State& state) {
  SSqliteSide side(kLargeTable);
  for (auto _ : state) sqlite3_exec(side.db, "REINDEX orders", nullptr, nullptr, nullptr);
}

}  // namespace

BENCHMARK(BM_EngineKeyedUpdates)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SqliteKeyedUpdates)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineKeyedDeletes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SqliteKeyedDeletes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineReindexMillion)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SqliteReindexMillion)->Unit(benchmark::kMillisecond)->Iterations(2);
