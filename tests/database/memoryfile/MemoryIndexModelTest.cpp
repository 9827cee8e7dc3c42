// The memory index beside a std::multimap of the same keys: random adds
// and removals under a fixed seed on a key with many duplicates, each
// checked against the model's order (equal keys in the order they were
// added), its first and last seeks of every key value and a fill from
// scratch.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/memoryfile/MemoryIndex.h"
#include "database/records/RecordBuffer.h"

namespace {

// Owns the records the index works on. The index is given only record numbers and gets the record
// itself through a callback into records_, so a record must be there with its value before its
// number is added.
class MemoryIndexModel : public ::testing::Test {
 protected:
  void SetUp() override {
    description_ = new CFileDescription();
    description_->SetName(u"Model");
    auto* item = new CItemDescription(u"Count", 5, 4, 1, kKeyWithDuplicates);
    description_->AddItem(item);
    item->Release();
    description_->FinishLayout();
  }
  void TearDown() override {
    for (auto& [number, record] : records_) record->Release();
    description_->Release();
  }
  const CItemDescription& Item() const { return *description_->pGetItem(0); }
  // Gives the record of that number the key value.
  void SetRecord(int64_t number, int32_t value) {
    // The reference points into the map: a new number starts as null and its buffer is created
    // here, a known one is overwritten in place. Overwriting tells the index nothing.
    CRecordBuffer*& record = records_[number];
    if (!record) record = CRecordBuffer::pCreate(*description_);
    record->WriteRawValue(Item(), reinterpret_cast<const uint8_t*>(&value), 4, 0);
  }
  // The callback captures the fixture, so the index must not outlive it. A number without a record
  // gives null.
  CMemoryIndex MakeIndex() {
    return CMemoryIndex([this](int64_t number) -> const CRecordBuffer* {
                          auto found = records_.find(number);
                          return found == records_.end() ? nullptr : found->second;
                        },
                        nullptr, Item(), 0);
  }
  CFileDescription* description_ = nullptr;
  std::map<int64_t, CRecordBuffer*> records_;
};

// std::multimap keeps equal keys in the order they were inserted, which is the order the index is
// held to.
std::vector<int64_t> ModelOrder(const std::multimap<int32_t, int64_t>& model) {
  std::vector<int64_t> order;
  for (const auto& [value, number] : model) order.push_back(number);
  return order;
}

TEST_F(MemoryIndexModel, RandomAddsAndRemovalsKeepTheModelsOrderAndSeeks) {
  constexpr int64_t kProbe = -7;  // a record no entry names, for the key images of seeks
  std::mt19937 random(20270104);
  // Only 81 different values for up to 3000 steps, so most values come to have several entries.
  std::uniform_int_distribution<int32_t> values(-40, 40);
  CMemoryIndex index = MakeIndex();
  std::multimap<int32_t, int64_t> model;
  std::map<int64_t, int32_t> valueOf;
  int64_t next = 1;
  for (int step = 0; step < 3000; ++step) {
    // About one step in three removes an entry. While the model is empty the step has to add,
    // since there is nothing to pick.
    const bool bRemove = !valueOf.empty() && random() % 3 == 0;
    if (bRemove) {
      auto victim = valueOf.begin();
      std::advance(victim, random() % valueOf.size());
      // Several numbers can share the value, so the range of equal keys is searched for the one
      // entry that names the victim.
      auto [first, last] = model.equal_range(victim->second);
      while (first->second != victim->first) ++first;
      model.erase(first);
      // The record stays in records_ after the removal, so its value can still be looked up during
      // both calls.
      ASSERT_TRUE(index.bRemove(victim->first));
      ASSERT_FALSE(index.bRemove(victim->first)) << "a removed record has no entry left";
      valueOf.erase(victim);
    } else {
      const int32_t value = values(random);
      SetRecord(next, value);
      const size_t position = index.nAdd(next);
      auto placed = model.emplace(value, next);
      ASSERT_EQ(position, size_t(std::distance(model.begin(), placed))) << "after the entries of an equal key";
      valueOf[next++] = value;
    }
    ASSERT_EQ(index.nCount(), model.size());
    // The full comparison costs far more than a step, so it runs after every hundredth one.
    if (step % 100 != 99) continue;
    ASSERT_EQ(index.Entries(), ModelOrder(model)) << "step " << step;
    // -41 and 41 lie just outside the values drawn, so seeks below the first and above the last
    // key are covered too.
    for (int32_t value = -41; value <= 41; ++value) {
      SetRecord(kProbe, value);
      const std::vector<uint8_t> key = index.KeyOf(kProbe);
      // With the keys 3, 5, 5, 8, seeking 5 gives first 1 and last 2, seeking 6 gives first 3 and
      // last 2. -1 means there is no such entry: for first when all keys are smaller, for last
      // when all are greater.
      const auto low = model.lower_bound(value), high = model.upper_bound(value);
      const int64_t first = low == model.end() ? -1 : std::distance(model.begin(), low);
      const int64_t last = std::distance(model.begin(), high) - 1;
      EXPECT_EQ(index.llSeek(key, false), first) << "first not before " << value;
      EXPECT_EQ(index.llSeek(key, true), last) << "last not after " << value;
    }
    for (const auto& [number, value] : valueOf)
      ASSERT_EQ(index.llFind(number), std::distance(model.begin(), std::find_if(model.begin(), model.end(), [&](auto& e) {
                                          return e.second == number;
                                        })));
  }
  // Numbers are given out in rising order and not used again, and std::map yields them sorted, so
  // equal keys reach the fill in the order they were once added.
  std::vector<int64_t> numbers;
  for (const auto& [number, value] : valueOf) numbers.push_back(number);
  CMemoryIndex filled = MakeIndex();
  filled.Fill(numbers);
  EXPECT_EQ(filled.Entries(), ModelOrder(model)) << "a fill from the numbers in order gives the same order";
}

}  // namespace
