// The list content model in cache mode on 100,000 rows: opening (first page
// and the background count), a line and a page down, the thumb to 50%, a
// seek and the current row number, beside the same moves over std::map
// iteration and over SQLite keyset paging. The source calls of the model
// are counted beside the time.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <iterator>
#include <map>
#include <string>

#include "controls/lists/content/ListContent.h"
#include "platform/Clock.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/listcontent/TestListSource.h"
#include "tests/controls/listcontent/TestSink.h"

namespace {

constexpr int kRows = 100000;
constexpr int kPage = 10;

using listtest::CTestListSource;
using listtest::CTestSink;
using listtest::Key;

// A bound model with its window, source and clock.
struct Model {
  Model() : sink(&source) {
    window = platform::ui::CreateWindow(0, u"STATIC", u"", 0, 0, 0, 100, 100, 0, 0, nullptr, nullptr);
    sink.window = window;
    sink.firstPage = kPage;
  }
  ~Model() {
    content.EndBrowse();
    platform::ui::DestroyWindow(window);
  }
  void Open() {
    content.BindSource(&source, &sink, u"Customer", u"");
    content.bStartBackgroundCount();
    while (content.bTimerRunning()) {
      platform::ui::AdvanceClock(clock, CListContent::kTimerPeriodMs);
      platform::ui::RunUntilIdle();
    }
  }
  platform::TestClock clock{0x01D0000000000000ull, 0};
  platform::ScopedClock scoped{clock};
  CTestListSource source{kRows};
  CTestSink sink;
  CListContent content;
  platform::ui::Hwnd window = 0;
};

void Count(benchmark::State& state, long calls) {
  state.counters["source calls"] = benchmark::Counter(double(calls), benchmark::Counter::kAvgIterations);
}

void BM_CacheOpen(benchmark::State& state) {
  long calls = 0;
  for (auto _ : state) {
    Model model;
    model.Open();
    benchmark::DoNotOptimize(model.content.nGetRowCount());
    calls += model.source.calls;
  }
  Count(state, calls);
}
BENCHMARK(BM_CacheOpen)->Unit(benchmark::kMillisecond);

void BM_CacheMoves(benchmark::State& state) {
  Model model;
  model.Open();
  long calls = 0;
  int32_t first = 0;
  for (auto _ : state) {
    const long before = model.source.calls;
    model.content.SetFirstRow(first + 1);  // a line down
    model.content.SetFirstRow(first + 1 + kPage);  // a page down
    model.content.SetFirstRow(kRows / 2);  // the thumb to 50%
    CTypedValue value;
    value.SetString(Key(70000).c_str());
    int32_t shown = 0;
    model.content.nSeek(u"Name", value, CListContent::kSeekGenericMode, &shown);
    bool exact = false;
    benchmark::DoNotOptimize(model.content.nCurrentRowNumber(0, &exact));
    model.content.SetFirstRow(0);
    calls += model.source.calls - before;
  }
  Count(state, calls);
}
BENCHMARK(BM_CacheMoves)->Unit(benchmark::kMicrosecond);

void BM_MapMoves(benchmark::State& state) {
  std::map<std::u16string, int> rows;
  for (int n = 0; n < kRows; ++n) rows.emplace(Key(n), n);
  for (auto _ : state) {
    auto line = std::next(rows.begin(), 1);
    auto page = std::next(line, kPage);
    auto middle = std::next(rows.begin(), kRows / 2);
    auto sought = rows.lower_bound(Key(70000));
    const auto current = std::distance(rows.begin(), sought);
    benchmark::DoNotOptimize(line);
    benchmark::DoNotOptimize(page);
    benchmark::DoNotOptimize(middle);
    benchmark::DoNotOptimize(current);
  }
}
BENCHMARK(BM_MapMoves)->Unit(benchmark::kMicrosecond);

// SQLite keyset paging over an indexed table of the same keys.
struct Sql {
  Sql() {
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "CREATE TABLE t(name TEXT PRIMARY KEY)", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?)", -1, &insert, nullptr);
    for (int n = 0; n < kRows; ++n) {
      const std::u16string key = Key(n);
      sqlite3_bind_text16(insert, 1, key.data(), int(key.size() * 2), SQLITE_TRANSIENT);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, "SELECT name FROM t WHERE name > ? ORDER BY name LIMIT ?", -1, &after, nullptr);
    sqlite3_prepare_v2(db, "SELECT name FROM t ORDER BY name LIMIT ? OFFSET ?", -1, &offset, nullptr);
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM t WHERE name < ?", -1, &rank, nullptr);
  }
  ~Sql() {
    sqlite3_finalize(after);
    sqlite3_finalize(offset);
    sqlite3_finalize(rank);
    sqlite3_close(db);
  }
  // Steps a statement to its end; answers the rows.
  static int Drain(sqlite3_stmt* statement) {
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) ++rows;
    sqlite3_reset(statement);
    return rows;
  }
  int After(const std::u16string& key, int rows) {
    sqlite3_bind_text16(after, 1, key.data(), int(key.size() * 2), SQLITE_TRANSIENT);
    sqlite3_bind_int(after, 2, rows);
    return Drain(after);
  }
  sqlite3* db = nullptr;
  sqlite3_stmt *after = nullptr, *offset = nullptr, *rank = nullptr;
};

void BM_SqliteKeysetMoves(benchmark::State& state) {
  Sql sql;
  long statements = 0;
  for (auto _ : state) {
    int rows = sql.After(Key(0), 1);             // a line down
    rows += sql.After(Key(1), kPage);            // a page down
    sqlite3_bind_int(sql.offset, 1, kPage);      // the thumb to 50%
    sqlite3_bind_int(sql.offset, 2, kRows / 2);
    rows += Sql::Drain(sql.offset);
    rows += sql.After(Key(69999), kPage);        // a seek
    const std::u16string key = Key(70000);       // the current row number
    sqlite3_bind_text16(sql.rank, 1, key.data(), int(key.size() * 2), SQLITE_TRANSIENT);
    rows += Sql::Drain(sql.rank);
    benchmark::DoNotOptimize(rows);
    statements += 5;
  }
  state.counters["statements"] = benchmark::Counter(double(statements), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SqliteKeysetMoves)->Unit(benchmark::kMicrosecond);

}  // namespace
