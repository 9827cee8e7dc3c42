// 10,000 SQL statements parsed into their command trees by the SQL
// library's statement object, beside SQLite preparing the same texts
// (sqlite3_prepare_v2 and sqlite3_finalize) over the tables they name.
// SQLite's preparation also resolves the names and plans the statement;
// ours only parses, so the pair shows the parser's cost at most.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/text/Utf8.h"
#include "sql/parser/SqlStatement.h"
#include "sql/library/SqlStatus.h"

namespace {

constexpr int kStatements = 10000;

// The statements of the run: queries with joins, grouping and ordering,
// and the data-changing statements, their numbers varied.
const std::vector<std::string>& Statements() {
  static const std::vector<std::string> statements = [] {
    std::vector<std::string> texts;
    texts.reserve(kStatements);
    for (int i = 0; i < kStatements; ++i) {
      const std::string n = std::to_string(i);
      switch (i % 5) {
        case 0:
          texts.push_back("SELECT a, b FROM t WHERE a = " + n + " AND b LIKE 'x" + n + "%' ORDER BY b DESC");
          break;
        case 1:
          texts.push_back("SELECT t.a, COUNT(*) FROM t INNER JOIN u ON t.a = u.c WHERE u.d BETWEEN 1 AND " + n +
                          " GROUP BY t.a HAVING COUNT(*) > 1");
          break;
        case 2:
          texts.push_back("INSERT INTO t (a, b) VALUES (" + n + ", 'name " + n + "')");
          break;
        case 3:
          texts.push_back("UPDATE t SET b = 'v" + n + "' WHERE a IN (1, 2, " + n + ") OR b IS NULL");
          break;
        default:
          texts.push_back("DELETE FROM u WHERE c > " + n + " AND (d < 3 OR d = c * 2 + 1)");
          break;
      }
    }
    return texts;
  }();
  return statements;
}

void BM_ParseStatements(benchmark::State& state) {
  std::vector<std::u16string> texts;
  for (const std::string& text : Statements()) texts.push_back(Utf8ToUtf16(text));
  for (auto _ : state) {
    int32_t parsed = 0;
    for (const std::u16string& text : texts) {
      sql::CSqlStatus status;
      CSqlStatement statement(text, false, &status);
      parsed += statement.nRunLocked();
    }
    if (parsed != kStatements) state.SkipWithError("a statement did not parse");
  }
  state.SetItemsProcessed(state.iterations() * kStatements);
}
BENCHMARK(BM_ParseStatements)->Unit(benchmark::kMillisecond);

void BM_SqlitePrepare(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db, "CREATE TABLE t (a INTEGER, b TEXT); CREATE TABLE u (c INTEGER, d INTEGER)", nullptr, nullptr,
               nullptr);
  for (auto _ : state) {
    int prepared = 0;
    for (const std::string& text : Statements()) {
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v2(db, text.c_str(), static_cast<int>(text.size()), &statement, nullptr) == SQLITE_OK)
        ++prepared;
      sqlite3_finalize(statement);
    }
    if (prepared != kStatements) state.SkipWithError("a statement did not prepare");
  }
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kStatements);
}
BENCHMARK(BM_SqlitePrepare)->Unit(benchmark::kMillisecond);

}  // namespace
