// A local data file's full-text index beside SQLite's FTS5 in the same run,
// with the same documents: 100,000 texts of 30 words each, drawn from a
// vocabulary of 5,000 words with a skewed frequency, indexed one record at
// a time (SQLite: inserts into an FTS5 table, in one transaction), then
// 1,000 queries of one word and 1,000 of two required words, each ranked
// and walked to its best match. Each side's file size is a counter.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/fulltext/FullTextDescription.h"
#include "database/localfile/fulltext/FullTextSearch.h"
#include "database/records/RecordBuffer.h"
#include "bench/BenchDeviceRoot.h"

namespace {

constexpr int32_t kDocuments = 100000;
constexpr int32_t kWordsPerDocument = 30;
constexpr int32_t kVocabulary = 5000;
constexpr int32_t kQueries = 1000;

// The vocabulary's words ("w" and a number in base 26 letters) and the
// documents, each a text of words drawn with a skewed frequency.
struct SCorpus {
  std::vector<std::string> words;
  std::vector<std::string> documents;
  std::vector<std::string> queries;  // one word each
  SCorpus() {
    for (int32_t n = 0; n < kVocabulary; ++n) {
      std::string word = "w";
      for (int32_t v = n + 1; v > 0; v /= 26) word += char('a' + v % 26);
      words.push_back(word);
    }
    std::mt19937 random(97);
    // Squaring a uniform draw favours the first words of the vocabulary.
    std::uniform_real_distribution<double> uniform(0, 1);
    const auto draw = [&] { return words[size_t(uniform(random) * uniform(random) * kVocabulary)]; };
    documents.resize(kDocuments);
    for (std::string& text : documents)
      for (int32_t w = 0; w < kWordsPerDocument; ++w) {
        if (w) text += ' ';
        text += draw();
      }
    for (int32_t q = 0; q < kQueries; ++q) queries.push_back(draw());
  }
};
const SCorpus& Corpus() {
  static const SCorpus corpus;
  return corpus;
}

// A data file of a code and a text memo, its full-text index on the memo.
struct SFileSide {
  BenchDeviceRoot root{"fulltext-bench"};
  CFileDescription* description = new CFileDescription();
  CLocalFile* file = nullptr;
  SFileSide() {
    description->SetName(u"Documents");
    auto* code = new CItemDescription(u"Code", 5, 4, 1, 0);
    auto* text = new CItemDescription(u"Text", 40, 0, 1, 0);
    description->AddItem(code);
    description->AddItem(text);
    code->Release();
    text->Release();
    description->FinishLayout();
    CFullTextDescription words(u"Words", 1);
    words.SetPendingItems(u"Text");
    words.ResolveItems(*description);
    description->AddFullTextIndex(words);
    file = static_cast<CLocalFile*>(pCreatePhysicalFile(u"\\documents", 1));
    file->AddRef();
    file->Initialize(description);
    file->Create(SCreationParameters{});
  }
  ~SFileSide() {
    file->Close();
    file->Release();
    description->Release();
  }
  void Fill() {
    const CItemDescription& text = *description->pGetItem(1);
    const int32_t slot = description->nGetKeyRank(1);
    for (int32_t n = 0; n < kDocuments; ++n) {
      CRecordBuffer* record = file->pCreateDefaultRecord();
      record->WriteRawValue(*description->pGetItem(0), reinterpret_cast<const uint8_t*>(&n), 4, 0);
      const std::string& document = Corpus().documents[size_t(n)];
      const std::u16string wide(document.begin(), document.end());
      IRecordMemo* memo = record->pGetMemo(slot, text.nKind(), true);
      memo->SetData(reinterpret_cast<const uint8_t*>(wide.data()), uint32_t(wide.size() * 2));
      record->MarkMemoChanged(slot);
      file->AddRecord(*record, 0);
      record->Release();
    }
  }
  // The best match of the query, -1 for none.
  int64_t llBest(const std::string& query, bool allRequired) {
    auto search = file->pCreateFullTextSearch(u"Words", std::u16string(query.begin(), query.end()), allRequired);
    return search ? search->llMove(CFullTextSearch::kLast) : -1;
  }
  int64_t Size() {
    int64_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root.path)) bytes += int64_t(entry.file_size());
    return bytes;
  }
};

struct SSqliteSide {
  BenchDeviceRoot root{"fulltext-bench"};
  sqlite3* db = nullptr;
  SSqliteSide() {
    sqlite3_open((root.path + "/bench.db").c_str(), &db);
    sqlite3_exec(db, "CREATE VIRTUAL TABLE d USING fts5(text)", nullptr, nullptr, nullptr);
  }
  ~SSqliteSide() { sqlite3_close(db); }
  void Fill() {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO d(text) VALUES(?)", -1, &insert, nullptr);
    for (const std::string& document : Corpus().documents) {
      sqlite3_bind_text(insert, 1, document.c_str(), int(document.size()), SQLITE_STATIC);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  int64_t llBest(sqlite3_stmt* query, const std::string& text) {
    sqlite3_bind_text(query, 1, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
    const int64_t best = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int64(query, 0) : -1;
    sqlite3_reset(query);
    return best;
  }
  int64_t Size() { return int64_t(std::filesystem::file_size(root.path + "/bench.db")); }
};

// The two words of the second kind of query: a query word and the next one.
std::string Pair(int32_t q) {
  return Corpus().queries[size_t(q)] + " " + Corpus().queries[size_t((q + 1) % kQueries)];
}

void BM_FullTextIndexDocuments(benchmark::State& state) {
  for (auto _ : state) {
    SFileSide side;
    side.Fill();
    state.counters["file_bytes"] = double(side.Size());
  }
}

void BM_Fts5IndexDocuments(benchmark::State& state) {
  for (auto _ : state) {
    SSqliteSide side;
    side.Fill();
    state.counters["file_bytes"] = double(side.Size());
  }
}

void BM_FullTextQueries(benchmark::State& state) {
  SFileSide side;
  side.Fill();
  for (auto _ : state) {
    int64_t found = 0;
    for (int32_t q = 0; q < kQueries; ++q) {
      found += side.llBest(Corpus().queries[size_t(q)], false) != -1;
      found += side.llBest(Pair(q), true) != -1;
    }
    benchmark::DoNotOptimize(found);
    state.counters["matched"] = double(found);
  }
}

void BM_Fts5Queries(benchmark::State& state) {
  SSqliteSide side;
  side.Fill();
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(side.db, "SELECT rowid FROM d WHERE d MATCH ? ORDER BY rank LIMIT 1", -1, &query, nullptr);
  for (auto _ : state) {
    int64_t found = 0;
    for (int32_t q = 0; q < kQueries; ++q) {
      found += side.llBest(query, Corpus().queries[size_t(q)]) != -1;
      found += side.llBest(query, Pair(q)) != -1;
    }
    benchmark::DoNotOptimize(found);
    state.counters["matched"] = double(found);
  }
  sqlite3_finalize(query);
}

}  // namespace

BENCHMARK(BM_FullTextIndexDocuments)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Fts5IndexDocuments)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FullTextQueries)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Fts5Queries)->Unit(benchmark::kMillisecond)->Iterations(3);
