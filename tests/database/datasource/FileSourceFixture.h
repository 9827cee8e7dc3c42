/*
 * Opens the orders table, fills it through the source and repeats each change in an in-memory map,
 * so that tests can compare the two. A test calls Open or OpenWithFullTextIndexes first, since the
 * other helpers work through the source pointer they set, and then Build if it needs records. Walk
 * reads record numbers from the source, and Ordered works out the same list from the map alone.
 * The layout of the three items is shared knowledge: Orders declares it, while Fill, Current and
 * Ordered rely on its order and sizes.
 */
#pragma once
// The fixture of the data-file source tests: a table of orders opened by
// its logical name through a database context, filled with random records
// of a fixed seed and kept beside a model of the same records.
#include <algorithm>
#include <filesystem>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>

#include "database/datasource/FileDataSource.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/CloneMap.h"
#include "database/foundation/ProgressGauge.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/records/RecordBuffer.h"
#include "platform/Files.h"
#include "tests/database/engine/EngineCoreFixture.h"

namespace {

// The plain form of one record, with its members in the order of the table's items 0, 1 and 2.
struct SModelRecord {
  int32_t code = 0;
  std::string name;
  int32_t amount = 0;
};
using Model = std::map<int64_t, SModelRecord>;  // active records by number
using Numbers = std::vector<int64_t>;

// Owns the context and the model for one test. The source is reached through the context and is
// not released on its own.
class FileDataSourceTest : public EngineCoreTest {
 protected:
  // Orders (orders): Code and Name keys with duplicates, Amount no key.
  static fixture::AnalysisSpec Orders(uint16_t codeKey = kKeyWithDuplicates) {
    fixture::AnalysisSpec spec;
    spec.name = u"Shop";
    fixture::AnalysisFile file;
    file.name = u"Orders";
    file.physicalName = u"orders";
    const struct {
      const char16_t* name;
      uint16_t type, size, key;
    } items[] = {{u"Code", 5, 4, codeKey}, {u"Name", 2, 10, kKeyWithDuplicates}, {u"Amount", 5, 4, 0}};
    // The order of the rows matters: it gives the item numbers used by Item and makes Code key 0
    // and Name key 1 for Ordered.
    for (const auto& item : items) {
      fixture::AnalysisItem column;
      column.name = item.name;
      column.type = item.type;
      column.size = item.size;
      column.keyWord = item.key;
      file.items.push_back(column);
    }
    spec.files = {file};
    return spec;
  }
  void Open(uint16_t codeKey = kKeyWithDuplicates) {
    context_ = pContextWith(Orders(codeKey));
    source_ = dynamic_cast<CFileDataSource*>(context_->pGetOperationSource(u"Orders", kNeedReadWrite, true, u""));
    ASSERT_NE(source_, nullptr);
  }
  // Orders with full-text indexes WordsA, WordsB... on Name.
  void OpenWithFullTextIndexes(uint32_t count) {
    fixture::AnalysisSpec spec = Orders();
    for (uint32_t n = 0; n < count; ++n) {
      fixture::AnalysisFullTextIndex index;
      // The letter follows the count: n = 0 gives WordsA and n = 5 gives WordsF.
      index.name = u"Words" + std::u16string(1, char16_t(u'A' + n));
      index.identifier = n + 1;
      index.items = {1};
      spec.fullTextIndexes.push_back(index);
    }
    context_ = pContextWith(spec);
    source_ = dynamic_cast<CFileDataSource*>(context_->pGetOperationSource(u"Orders", kNeedReadWrite, true, u""));
    ASSERT_NE(source_, nullptr);
  }
  void TearDown() override {
    // The context goes back before the engine is torn down; it is still null when a test never
    // opened the table.
    if (context_) manager_.ReleaseContext(context_);
    EngineCoreTest::TearDown();
  }
  const CItemDescription& Item(uint32_t n) const { return *source_->pGetDescription()->pGetItem(n); }
  void Fill(const SModelRecord& record) {
    CRecordBuffer& buffer = *source_->pGetCurrentRecordBuffer();
    buffer.WriteRawValue(Item(0), reinterpret_cast<const uint8_t*>(&record.code), 4, 0);
    // At most 9 of the 10 bytes are copied over zeros, so a terminating zero always remains.
    // Current needs it, as it reads the name back as a C string.
    char text[10] = {};
    std::memcpy(text, record.name.data(), std::min<size_t>(record.name.size(), 9));
    buffer.WriteRawValue(Item(1), reinterpret_cast<const uint8_t*>(text), 10, 0);
    buffer.WriteRawValue(Item(2), reinterpret_cast<const uint8_t*>(&record.amount), 4, 0);
  }
  SModelRecord Current() const {
    const CRecordBuffer& buffer = *source_->pGetCurrentRecordBuffer();
    SModelRecord record;
    std::memcpy(&record.code, buffer.pGetItemValue(Item(0), 0), 4);
    record.name = reinterpret_cast<const char*>(buffer.pGetItemValue(Item(1), 0));
    std::memcpy(&record.amount, buffer.pGetItemValue(Item(2), 0), 4);
    return record;
  }
  // Random records and changes with a fixed seed: adds, modifies of the
  // current record read by number, deletes and cross-outs.
  void Build(size_t adds) {
    // The generator's sequence is set by the C++ standard, and the remainders below avoid library
    // distributions, so a given count yields the same records everywhere.
    std::mt19937 random(20261231);
    auto name = [&] {
      std::string text;
      // Names have one to four letters out of a, b and c, which makes only 120 different names and
      // therefore many duplicates.
      const size_t length = 1 + random() % 4;
      for (size_t n = 0; n < length; ++n) text += char('a' + random() % 3);
      return text;
    };
    for (size_t n = 0; n < adds; ++n) {
      // Codes run from -20 to 99 and amounts from 0 to 999. Braces evaluate left to right, which
      // fixes the order of the random draws.
      const SModelRecord record{int32_t(random() % 120) - 20, name(), int32_t(random() % 1000)};
      Fill(record);
      ASSERT_TRUE(source_->bAddRecord(0));
      model_[source_->wGetCurrentRecordNumber()] = record;
      // Rounds 3, 10, 17 modify and rounds 5, 16, 27 remove. Round 38 meets both conditions and
      // modifies.
      if (n % 7 == 3 || n % 11 == 5) {
        auto at = model_.begin();
        std::advance(at, random() % model_.size());
        if (n % 7 == 3) {
          // The record has to be read first, because the modify call works on the current record.
          ASSERT_TRUE(source_->bReadRecord(at->first, 0, 0, true));
          SModelRecord changed{int32_t(random() % 120) - 20, name(), int32_t(random() % 1000)};
          Fill(changed);
          ASSERT_TRUE(source_->bModifyRecord(0, 0));
          at->second = changed;
        } else {
          // Odd rounds delete and even ones cross out, such as 5 and 16. Both take the record out
          // of the walks, so the model drops it either way.
          ASSERT_TRUE(n % 2 ? source_->bDeleteAt(at->first) : source_->bCrossAt(at->first));
          model_.erase(at);
        }
      }
    }
  }
  // The model's records in the order of a key, filtered. The index orders
  // equal values by the bytes of their record numbers, lowest byte first.
  Numbers Ordered(uint32_t key, const std::function<bool(const SModelRecord&)>& keep = nullptr,
                  bool descending = false) const {
    std::vector<std::pair<std::tuple<int32_t, std::string, uint32_t>, int64_t>> rows;
    for (const auto& [number, record] : model_) {
      if (keep && !keep(record)) continue;
      // Negating the code reverses the values but leaves records of equal code in ascending number
      // order, as the descending index does. Codes are small, so the negation cannot overflow.
      const int32_t code = descending ? -record.code : record.code;
      // The column of the key not asked for is constant and has no say. Swapping the bytes
      // compares the lowest byte first: 256 becomes 65536 and 1 becomes 16777216, so record 256
      // comes before record 1.
      rows.push_back({{key == 0 ? code : 0, key == 1 ? record.name : "", __builtin_bswap32(uint32_t(number))}, number});
    }
    std::sort(rows.begin(), rows.end());
    Numbers numbers;
    for (const auto& row : rows) numbers.push_back(row.second);
    return numbers;
  }
  // The walk on a key from its first (or last) record.
  Numbers Walk(const char16_t* key, bool backward = false) {
    Numbers numbers;
    // A null key walks on the current key, and a named one becomes current, so a walk changes the
    // source's key and position.
    for (bool more = source_->bReadByKey(key, backward ? kWalkLast : kWalkFirst, 1, kReadRecordItself); more;
         more = source_->bReadByKey(key, backward ? kWalkPrevious : kWalkNext, 1, kReadRecordItself)) {
      numbers.push_back(source_->wGetCurrentRecordNumber());
      // Checks that the buffer was loaded with the record just reached; a number the model does
      // not hold makes at() throw.
      EXPECT_EQ(Current().code, model_.at(numbers.back()).code);
    }
    EXPECT_TRUE(source_->bIsOut());
    return numbers;
  }
  static Numbers Reversed(Numbers numbers) {
    std::reverse(numbers.begin(), numbers.end());
    return numbers;
  }
  // The pointer refers to the caller's variable, so the value must live as long as the bytes are
  // used; tests keep their bounds in named variables.
  static const uint8_t* Bytes(const int32_t& value) { return reinterpret_cast<const uint8_t*>(&value); }

  CDatabaseContext* context_ = nullptr;
  CFileDataSource* source_ = nullptr;
  Model model_;
};

}  // namespace
