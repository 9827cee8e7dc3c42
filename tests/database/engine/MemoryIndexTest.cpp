// The in-memory index of a key against std::multimap: random inserts and
// removals of records of a local file with many equal keys, in both orders;
// bisection for the first and last entry of a key; reads in key order.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/tables/MemoryIndex.h"
#include "database/localfile/LocalFile.h"
#include "database/records/RecordBuffer.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

// Runs the same inserts and removals against the index and a multimap, then compares positions,
// searches and cursor reads. SetUp builds a local file with a single four-byte item, nAdd writes
// records to it, and the index is given record numbers whose keys lie in that file. The model
// keeps the same numbers under a copy of the key, so the two must agree entry by entry, equal keys
// included.
class MemoryIndexTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    description_ = new CFileDescription();
    description_->SetName(u"Stock");
    auto* item = new CItemDescription(u"Code", 5, 4);
    description_->AddItem(item);
    // Gives back the creator's reference; the description keeps the item, which the tests fetch
    // again with pGetItem.
    item->Release();
    description_->FinishLayout();
    file_ = new CLocalFile(u"\\App\\stock", 1);
    // The test's own reference, given back in TearDown after the file is closed.
    file_->AddRef();
    file_->Initialize(description_);
    file_->Create(SCreationParameters{});
  }
  void TearDown() override {
    file_->Close();
    file_->Release();
    description_->Release();
    DeviceRootTest::TearDown();
  }
  // A new record holding the code; its number.
  int64_t nAdd(uint32_t code) {
    CRecordBuffer* record = CRecordBuffer::pCreate(*description_);
    record->WriteRawValue(*description_->pGetItem(0), reinterpret_cast<const uint8_t*>(&code), 4, 0);
    file_->AddRecord(*record, 0);
    record->Release();
    // Record numbers start at 1 and are counted here, which holds as long as records are added
    // through this method alone.
    return ++records_;
  }
  static std::string Key(uint32_t code) { return std::string(reinterpret_cast<const char*>(&code), 4); }

  template <class Compare>
  void RunModel(int32_t order) {
    CMemoryIndex index(*file_, *description_->pGetItem(0), order);
    std::multimap<std::string, int64_t, Compare> model;
    std::map<int64_t, uint32_t> codes;
    // A fixed seed repeats the same steps in every run, so a failure can be reproduced.
    std::mt19937 random(98);
    for (int step = 0; step < 300; ++step) {
      if (codes.empty() || random() % 3 != 0) {
        // Gives 0 to 11 repeated in all four bytes, for example 0x03030303, so the order is the
        // same whether the key is compared as a number or byte by byte.
        const uint32_t code = random() % 12 * 0x01010101u;  // few keys, many equal
        const int64_t record = nAdd(code);
        index.nInsert(record);
        model.emplace(Key(code), record);
        codes[record] = code;
      } else {
        auto victim = codes.begin();
        std::advance(victim, random() % codes.size());
        index.Remove(victim->first);
        // Erasing by key would drop all equal entries from the model, while the index removes one
        // record; the loop therefore looks for the pair with that record number.
        auto [first, last] = model.equal_range(Key(victim->second));
        for (; first != last; ++first)
          if (first->second == victim->first) break;
        model.erase(first);
        codes.erase(victim);
      }
      ASSERT_EQ(index.nCount(), model.size());
    }
    size_t at = 0;
    // A multimap keeps equal keys in the order they were inserted, so this also demands that the
    // index puts a new entry behind its equals.
    for (const auto& [key, record] : model) ASSERT_EQ(index.nRecordAt(at++), record) << at;

    // Codes 0 to 11 can occur, and 12 is not inserted, so the last step searches for a missing
    // key. If a key fills positions 4 to 6, the first is 4, the last 6 and the insertion point 4.
    for (uint32_t step = 0; step < 13; ++step) {
      const uint32_t code = step * 0x01010101u;
      const auto [first, last] = model.equal_range(Key(code));
      int64_t lowest = -1, highest = -1, insertion = -1;
      const bool found = index.bFind(reinterpret_cast<const uint8_t*>(&code), 0, &lowest);
      EXPECT_EQ(found, first != last) << step;
      index.bFind(reinterpret_cast<const uint8_t*>(&code), kFindLast, &highest);
      index.bFind(reinterpret_cast<const uint8_t*>(&code), kFindInsertion, &insertion);
      EXPECT_EQ(insertion, std::distance(model.begin(), first)) << step;
      if (!found) continue;
      EXPECT_EQ(lowest, std::distance(model.begin(), first));
      EXPECT_EQ(highest, std::distance(model.begin(), last) - 1);
    }
    int64_t cursor = -1;
    EXPECT_EQ(index.nRead(kReadFirst, &cursor), model.begin()->second);
    EXPECT_EQ(index.nRead(kReadNext, &cursor), std::next(model.begin())->second);
    EXPECT_EQ(index.nRead(kReadPrevious, &cursor), model.begin()->second);
    EXPECT_EQ(index.nRead(kReadPrevious, &cursor), -1) << "before the first";
    EXPECT_EQ(index.nRead(kReadLast, &cursor), std::prev(model.end())->second);
    EXPECT_EQ(index.nRead(kReadNext, &cursor), -1) << "after the last";
    // The failed step past the end left the cursor on the last entry, so the current read still
    // answers it.
    EXPECT_EQ(index.nRead(kReadCurrent, &cursor), std::prev(model.end())->second);
  }

  CFileDescription* description_ = nullptr;
  CLocalFile* file_ = nullptr;
  int64_t records_ = 0;
};

TEST_F(MemoryIndexTest, AscendingAgreesWithAMultimap) { RunModel<std::less<std::string>>(0); }

TEST_F(MemoryIndexTest, DescendingAgreesWithAReversedMultimap) { RunModel<std::greater<std::string>>(kDescendingOrder); }

TEST_F(MemoryIndexTest, SortingKeepsTheOrderOfEqualKeys) {
  std::vector<int64_t> records;
  std::multimap<std::string, int64_t> model;
  for (uint32_t i = 0; i < 250; ++i) {
    // Runs through 0, 2, 4, 1, 3 again and again, giving 50 records for each of five codes.
    // Sorting must keep those 50 in record order to match the multimap.
    const uint32_t code = (i * 7) % 5;
    records.push_back(nAdd(code));
    model.emplace(Key(code), records.back());
  }
  CMemoryIndex index(*file_, *description_->pGetItem(0), 0);
  index.Sort(records.data(), records.size());
  size_t at = 0;
  for (const auto& [key, record] : model) ASSERT_EQ(index.nRecordAt(at++), record);
  // Sorting replaces the former content instead of adding to it: 250 entries become 1.
  index.Sort(records.data(), 1);
  EXPECT_EQ(index.nCount(), 1u);
  index.Remove(records[5]);  // an equal key, but not indexed: nothing happens
  EXPECT_EQ(index.nCount(), 1u);
}

}  // namespace
