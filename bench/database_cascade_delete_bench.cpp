// Deleting parents whose children go with them, beside SQLite in the same
// run: 10,000 customers with 10 orders each (100,000 orders), linked by a
// cascading rule from Customer.Id to Orders.Buyer; every customer is
// deleted in turn through its data source, each delete taking its orders
// away. SQLite: the same tables with FOREIGN KEY ... ON DELETE CASCADE,
// PRAGMA foreign_keys=ON, the deletes in one transaction. The records are
// written outside the measurement.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/BenchDeviceRoot.h"
#include "common/files/PathHelpers.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/AnalysisLink.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/records/RecordBuffer.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

// Each side builds its customers and orders in its constructor, in a folder of its own and with
// the clock stopped, and then deletes the customers one by one with the clock running. SEngineSide
// describes two files and their link as an analysis in memory, hands it to a context and writes
// through the data sources the context gives back. SSqliteSide fills equivalent tables through
// prepared statements. Both deal out the orders by the same formula, so both engines have the same
// rows to take away.
constexpr int32_t kParents = 10000, kChildrenEach = 10;

fixture::AnalysisItem Item(const char16_t* name, uint16_t keyWord) {
  fixture::AnalysisItem item;
  item.name = name;
  item.type = 5;
  item.size = 4;
  item.keyWord = keyWord;
  return item;
}

struct SEngineSide {
  // Declared before manager, so it is destroyed after it and the device root outlives the engine's
  // manager.
  BenchDeviceRoot root{"cascade-bench"};
  CEngineManager manager;
  CDatabaseContext* context = nullptr;
  CFileDataSource* customers = nullptr;
  CFileDataSource* orders = nullptr;

  SEngineSide() {
    std::filesystem::create_directories(root.path + "/App");
    SetProgramFolder(u"\\App");
    fixture::AnalysisFile customer, order;
    customer.name = u"Customer";
    customer.physicalName = u"cust";
    customer.items = {Item(u"Id", kKeyUnique)};
    order.name = u"Orders";
    order.physicalName = u"orders";
    order.items = {Item(u"Number", kKeyUnique), Item(u"Buyer", kKeyWithDuplicates)};
    fixture::AnalysisLinkSpec buys;
    buys.name = u"Buys";
    buys.sourceFile = u"Customer";
    buys.sourceItem = u"Id";
    buys.sourceMinimum = buys.sourceMaximum = 1;
    buys.targetFile = u"Orders";
    buys.targetItem = u"Buyer";
    buys.targetMaximum = -1;
    buys.flags = kLinkDeleteCascade | kLinkModifyCascade;
    fixture::AnalysisSpec spec;
    spec.name = u"Bench";
    spec.files = {customer, order};
    spec.links = {buys};
    const fixture::Bytes bytes = fixture::WriteAnalysis(spec);
    CXError error;
    CAnalysis* analysis = CAnalysis::pOpenBytes(bytes.data(), bytes.size(), u"\\App\\bench.wdd", &error);
    context = manager.pCreateContext();
    context->Core().SetAnalysis(analysis);
    // Drops the constructor's own hold on the analysis. The context goes on using it to find the
    // sources below, so SetAnalysis has to come before this line.
    analysis->Release();
    customers = Source(u"Customer");
    orders = Source(u"Orders");
    for (int32_t id = 1; id <= kParents; ++id) {
      Set(*customers, 0, id);
      customers->bAddRecord(0);
    }
    for (int32_t n = 0; n < kParents * kChildrenEach; ++n) {
      Set(*orders, 0, n + 1);
      // Orders go round the customers: numbers 1, 10001 and so on up to 90001 belong to customer
      // 1. A customer's ten orders are thus added 10,000 records apart, not side by side.
      Set(*orders, 1, n % kParents + 1);
      orders->bAddRecord(0);
    }
  }
  ~SEngineSide() {
    manager.ReleaseContext(context);
    SetProgramFolder(nullptr);
  }
  CFileDataSource* Source(const char16_t* name) {
    return dynamic_cast<CFileDataSource*>(context->pGetOperationSource(name, kNeedReadWrite, true, u""));
  }
  static void Set(CFileDataSource& source, uint32_t item, int32_t value) {
    const CItemDescription& description = *source.pGetDescription()->pGetItem(item);
    // Puts the integer's four bytes into the current record buffer, matching the size of 4 set in
    // Item. The record is added only by the bAddRecord that follows the Set calls.
    source.pGetCurrentRecordBuffer()->WriteRawValue(description, reinterpret_cast<const uint8_t*>(&value), 4, 0);
  }
};

struct SSqliteSide {
  std::string folder;
  sqlite3* db = nullptr;

  SSqliteSide() {
    // mkdtemp writes the name it chose over the X characters, so this must be a writable array,
    // not a pointer to a literal.
    char pattern[] = "/tmp/kp-cascade-sqlite-XXXXXX";
    folder = mkdtemp(pattern);
    sqlite3_open((folder + "/bench.db").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA foreign_keys=ON; CREATE TABLE customer(id INTEGER PRIMARY KEY);"
                 "CREATE TABLE orders(number INTEGER PRIMARY KEY, buyer INTEGER REFERENCES customer(id) "
                 "ON DELETE CASCADE); CREATE INDEX orders_buyer ON orders(buyer); BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO customer VALUES(?)", -1, &insert, nullptr);
    for (int32_t id = 1; id <= kParents; ++id) Step(insert, id);
    sqlite3_finalize(insert);
    sqlite3_prepare_v2(db, "INSERT INTO orders VALUES(?, ?)", -1, &insert, nullptr);
    for (int32_t n = 0; n < kParents * kChildrenEach; ++n) {
      // The buyer can be bound before Step binds the number, because bindings survive
      // sqlite3_reset.
      sqlite3_bind_int(insert, 2, n % kParents + 1);
      Step(insert, n + 1);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  ~SSqliteSide() {
    sqlite3_close(db);
    std::filesystem::remove_all(folder);
  }
  // Binds, runs and resets, in that order: a statement that has been stepped takes no new bindings
  // until it is reset.
  static void Step(sqlite3_stmt* statement, int32_t first) {
    sqlite3_bind_int(statement, 1, first);
    sqlite3_step(statement);
    sqlite3_reset(statement);
  }
};

void BM_EngineCascadeDelete(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    SEngineSide engine;
    state.ResumeTiming();
    for (int64_t record = 1; record <= kParents; ++record) engine.customers->bDeleteAt(record);
    state.PauseTiming();
    // The count of orders left shows whether the cascade ran, as the results of the single deletes
    // are not looked at.
    if (engine.orders->wGetRecordCount() != 0) state.SkipWithError("orders left");
    state.ResumeTiming();
  }
}

void BM_SqliteCascadeDelete(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    SSqliteSide sqlite;
    sqlite3_stmt* remove = nullptr;
    sqlite3_prepare_v2(sqlite.db, "DELETE FROM customer WHERE id = ?", -1, &remove, nullptr);
    state.ResumeTiming();
    sqlite3_exec(sqlite.db, "BEGIN", nullptr, nullptr, nullptr);
    for (int32_t id = 1; id <= kParents; ++id) SSqliteSide::Step(remove, id);
    sqlite3_exec(sqlite.db, "COMMIT", nullptr, nullptr, nullptr);
    state.PauseTiming();
    // Must come before sqlite goes out of scope, since sqlite3_close refuses to close a connection
    // that still has a prepared statement.
    sqlite3_finalize(remove);
    state.ResumeTiming();
  }
}

// Every iteration has to build its 110,000 records again, so the count is fixed at one.
BENCHMARK(BM_EngineCascadeDelete)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SqliteCascadeDelete)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
