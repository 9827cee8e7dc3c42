// Random keyed writes with a fixed seed on customers and their orders,
// joined by a link whose rules refuse, cascade or clear: adds, modifies,
// deletes and cross-outs under unique keys, each answered as a model of the
// two files predicts (the write or its error), the refused ones undone; the
// record states, counts, key walks, bounded walks and places of both files
// then checked against the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "database/datasource/FileDataSource.h"
#include "database/descriptions/AnalysisLink.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/PhysicalFile.h"
#include "database/records/RecordBuffer.h"
#include "tests/database/datasource/LinkedSourcesFixture.h"

namespace {

using Numbers = std::vector<int64_t>;

// The slots of one data file: the state of each record, the values of its
// items and the free chain (its head last), as the file hands them out.
struct SModelFile {
  std::map<int64_t, uint32_t> states;
  std::map<int64_t, std::vector<int32_t>> values;
  Numbers freeChain;
  int64_t slots = 0;

  int64_t Allocate() {
    if (freeChain.empty()) return ++slots;
    const int64_t number = freeChain.back();
    freeChain.pop_back();
    return number;
  }
  void Delete(int64_t number) {
    states[number] = kStateDeleted;
    freeChain.push_back(number);
  }
  // The active records holding a value, in the order of its key entries.
  Numbers Active(uint32_t item, int32_t value) const { return Ordered(item, value, value); }
  int64_t Count(uint32_t state) const {
    return std::count_if(states.begin(), states.end(), [&](const auto& slot) { return slot.second == state; });
  }
  // The active records in the order of an item's key, filtered by bounds.
  // The index orders equal values by the bytes of their record numbers,
  // lowest byte first.
  Numbers Ordered(uint32_t item, int32_t lower = INT32_MIN, int32_t upper = INT32_MAX) const {
    std::vector<std::tuple<int32_t, uint32_t, int64_t>> rows;
    for (const auto& [number, state] : states) {
      if (state != kStateActive) continue;
      const int32_t value = values.at(number)[item];
      if (value >= lower && value <= upper) rows.push_back({value, __builtin_bswap32(uint32_t(number)), number});
    }
    std::sort(rows.begin(), rows.end());
    Numbers numbers;
    for (const auto& row : rows) numbers.push_back(std::get<2>(row));
    return numbers;
  }
  // The active record at or after a slot, else the nearest before it.
  int64_t NearestActive(int64_t number) const {
    for (auto at = states.lower_bound(number); at != states.end(); ++at)
      if (at->second == kStateActive) return at->first;
    for (int64_t n = number - 1; n >= 1; --n)
      if (states.at(n) == kStateActive) return n;
    return -1;
  }
};

constexpr uint32_t kId = 0, kNumber = 0, kBuyer = 1, kNote = 2;

class KeyedWritesModelTest : public LinkedSourcesTest, public testing::WithParamInterface<uint32_t> {
 protected:
  // The shop's orders with a Note that is no key.
  void Open(uint32_t rules) {
    context_ = pContextWith(Shop(rules, -1, {u"Number", u"Buyer", u"Note"}));
    customers_ = Source(u"Customer");
    orders_ = Source(u"Orders");
  }
  static void Fill(CFileDataSource& source, const std::vector<int32_t>& values) {
    for (uint32_t item = 0; item < values.size(); ++item) Set(source, item, values[item]);
  }
  static int32_t Value(CFileDataSource& source, uint32_t item) {
    int32_t value = 0;
    std::memcpy(&value, source.pGetCurrentRecordBuffer()->pGetItemValue(*source.pGetDescription()->pGetItem(item), 0),
                4);
    return value;
  }

  // The link's rule for the orders of a customer that goes (deleted,
  // crossed out or renumbered to id): 0 when it lets the customer go.
  uint32_t ApplyRule(int32_t oldId, bool renumber, int32_t id, bool cross) {
    const Numbers held = orders.Active(kBuyer, oldId);
    if (held.empty()) return 0;
    const uint32_t rules = GetParam();
    if (rules & (renumber ? kLinkModifyRefuse : kLinkDeleteRefuse)) return kErrLinkRefuses;
    ++rulesApplied_;
    for (const int64_t order : held) {
      if (rules & (renumber ? kLinkModifyClear : kLinkDeleteClear)) orders.values[order][kBuyer] = 0;
      else if (renumber) orders.values[order][kBuyer] = id;
      else if (cross) orders.states[order] = kStateCrossedOut;
      else orders.Delete(order);
    }
    return 0;
  }
  bool bHasCustomer(int32_t id) const { return !customers.Active(kId, id).empty(); }
  int64_t Pick(const SModelFile& file, std::mt19937& random) const {
    Numbers active;
    for (const auto& [number, state] : file.states)
      if (state == kStateActive) active.push_back(number);
    return active.empty() ? -1 : active[random() % active.size()];
  }

  // One random write: what the model expects and what the files answer.
  void Step(std::mt19937& random, int step) {
    const uint32_t kind = random() % 10;
    const int32_t id = int32_t(1 + random() % 10), number = int32_t(1 + random() % 40);
    const int32_t buyer = int32_t(1 + random() % 11), note = int32_t(random() % 1000);
    uint32_t expected = 0, answered = 0;
    if (kind <= 1) {  // a customer
      Fill(*customers_, {id});
      int64_t slot = -1;
      if (bHasCustomer(id)) {
        expected = kErrDuplicateKey;
      } else {
        slot = customers.Allocate();
        customers.states[slot] = kStateActive;
        customers.values[slot] = {id};
      }
      answered = Refusal([&] { customers_->bAddRecord(0); });
      if (!expected && !answered) EXPECT_EQ(customers_->wGetCurrentRecordNumber(), slot) << "step " << step;
    } else if (kind <= 4) {  // an order
      Fill(*orders_, {number, buyer, note});
      int64_t slot = -1;
      if (!orders.Active(kNumber, number).empty()) {
        expected = kErrDuplicateKey;
      } else {
        slot = orders.Allocate();
        if (!bHasCustomer(buyer)) {
          expected = kErrLinkOwnerMissing;
          orders.Delete(slot);  // written, then taken back
        } else {
          orders.states[slot] = kStateActive;
          orders.values[slot] = {number, buyer, note};
        }
      }
      answered = Refusal([&] { orders_->bAddRecord(0); });
      if (!expected && !answered) EXPECT_EQ(orders_->wGetCurrentRecordNumber(), slot) << "step " << step;
    } else if (kind == 5) {  // an order changed
      const int64_t slot = Pick(orders, random);
      if (slot < 0) return;
      std::vector<int32_t>& values = orders.values[slot];
      const Numbers same = orders.Active(kNumber, number);
      if (!same.empty() && same[0] != slot) expected = kErrDuplicateKey;
      else if (buyer != values[kBuyer] && !bHasCustomer(buyer)) expected = kErrLinkOwnerMissing;
      ASSERT_TRUE(orders_->bReadRecord(slot, 0, 0, true));
      Fill(*orders_, {number, buyer, note});
      if (!expected) values = {number, buyer, note};
      answered = Refusal([&] { orders_->bModifyRecord(0, 0); });
    } else if (kind <= 8) {  // a customer renumbered, deleted or crossed out
      const int64_t slot = Pick(customers, random);
      if (slot < 0) return;
      const int32_t oldId = customers.values[slot][kId];
      if (kind == 6) {
        if (id != oldId && bHasCustomer(id)) expected = kErrDuplicateKey;
        else if (id != oldId) expected = ApplyRule(oldId, true, id, false);
        if (!expected) customers.values[slot] = {id};
        ASSERT_TRUE(customers_->bReadRecord(slot, 0, 0, true));
        Fill(*customers_, {id});
        answered = Refusal([&] { customers_->bModifyRecord(0, 0); });
      } else {
        const bool cross = kind == 8;
        expected = ApplyRule(oldId, false, 0, cross);
        if (!expected && cross) customers.states[slot] = kStateCrossedOut;
        if (!expected && !cross) customers.Delete(slot);
        answered = Refusal([&] { cross ? customers_->bCrossAt(slot) : customers_->bDeleteAt(slot); });
      }
    } else {  // an order deleted or crossed out
      const int64_t slot = Pick(orders, random);
      if (slot < 0) return;
      if (step % 2) {
        orders.Delete(slot);
        answered = Refusal([&] { orders_->bDeleteAt(slot); });
      } else {
        orders.states[slot] = kStateCrossedOut;
        answered = Refusal([&] { orders_->bCrossAt(slot); });
      }
    }
    ASSERT_EQ(answered, expected) << "step " << step << " kind " << kind;
    ++answers_[answered];
  }

  // The walk on a key from its first record.
  Numbers Walk(CFileDataSource& source, const char16_t* key) {
    Numbers numbers;
    for (bool more = source.bReadByKey(key, kWalkFirst, 1, kReadRecordItself); more;
         more = source.bReadByKey(key, kWalkNext, 1, kReadRecordItself))
      numbers.push_back(source.wGetCurrentRecordNumber());
    return numbers;
  }
  void CheckStates(CFileDataSource& source, const SModelFile& file) {
    auto& physical = dynamic_cast<CLocalFile&>(*source.pGetPhysicalFile());
    EXPECT_EQ(source.wGetRecordCount(), file.Count(kStateActive));
    EXPECT_EQ(physical.nGetRecordCount(kStateCrossedOut, true), file.Count(kStateCrossedOut));
    EXPECT_EQ(physical.nGetRecordCount(kStateDeleted, true), file.Count(kStateDeleted));
    for (const auto& [number, state] : file.states) {
      EXPECT_EQ(physical.GetRecordState(number), state) << number;
      if (state != kStateActive) continue;
      ASSERT_TRUE(source.bReadRecord(number, 0, 0, true));
      for (uint32_t item = 0; item < file.values.at(number).size(); ++item)
        EXPECT_EQ(Value(source, item), file.values.at(number)[item]) << number << " item " << item;
    }
  }
  void Check(std::mt19937& random) {
    CheckStates(*customers_, customers);
    CheckStates(*orders_, orders);
    EXPECT_EQ(Walk(*customers_, u"Id"), customers.Ordered(kId));
    EXPECT_EQ(Walk(*orders_, u"Number"), orders.Ordered(kNumber));
    EXPECT_EQ(Walk(*orders_, u"Buyer"), orders.Ordered(kBuyer));
    // A bounded walk, and the count of its entries.
    const int32_t lower = int32_t(random() % 12), upper = lower + int32_t(random() % 4);
    ASSERT_EQ(orders_->nFilterBetween(u"Buyer", reinterpret_cast<const uint8_t*>(&lower), 4,
                                      reinterpret_cast<const uint8_t*>(&upper), 4, nullptr),
              1);
    const Numbers bounded = orders.Ordered(kBuyer, lower, upper);
    EXPECT_EQ(Walk(*orders_, u"Buyer"), bounded) << lower << ".." << upper;
    orders_->RemoveFilter(true);
    EXPECT_EQ(orders_->wGetKeyEntryCountInRange(u"Buyer", reinterpret_cast<const uint8_t*>(&lower), 4,
                                                reinterpret_cast<const uint8_t*>(&upper), 4),
              int64_t(bounded.size()));
    // Places in record order on the item that is no key; the smallest
    // places lie on the first slot.
    const int64_t slots = int64_t(orders.states.size());
    for (const uint32_t perMille : {1u, 500u, 1000u}) {
      const int64_t expected = orders.NearestActive(std::max<int64_t>(1, perMille * slots / 1000));
      EXPECT_EQ(orders_->bSetPosition(u"Note", perMille, 0, 0), expected >= 0) << perMille;
      if (expected >= 0) {
        EXPECT_EQ(orders_->wGetCurrentRecordNumber(), expected) << perMille;
        EXPECT_EQ(orders_->nGetCurrentPosition(u"Note", 0), int32_t((expected * 1000 + slots - 1) / slots));
      }
    }
  }

  CFileDataSource* customers_ = nullptr;
  CFileDataSource* orders_ = nullptr;
  SModelFile customers, orders;
  std::map<uint32_t, int> answers_;  // how often each error (0: none) came
  int rulesApplied_ = 0;             // customers whose orders a rule changed
};

TEST_P(KeyedWritesModelTest, RandomWritesFollowTheModelOfBothFiles) {
  Open(GetParam());
  std::mt19937 random(96 + GetParam());
  // KP_KEYED_MODEL_STEPS runs a longer walk by hand.
  const char* steps = std::getenv("KP_KEYED_MODEL_STEPS");
  const int last = steps ? std::atoi(steps) : 300;
  for (int step = 1; step <= last; ++step) {
    Step(random, step);
    if (HasFatalFailure()) return;
    if (step % 30 == 0) Check(random);
  }
  Check(random);
  // The seed reaches every answer the rules can give.
  EXPECT_GT(customers.Count(kStateCrossedOut) + orders.Count(kStateCrossedOut), 0);
  for (const uint32_t answer : {0u, uint32_t(kErrDuplicateKey), uint32_t(kErrLinkOwnerMissing)})
    EXPECT_GT(answers_[answer], 0) << answer;
  if (GetParam() & kLinkDeleteRefuse) EXPECT_GT(answers_[kErrLinkRefuses], 0);
  else EXPECT_GT(rulesApplied_, 2);
}

INSTANTIATE_TEST_SUITE_P(LinkRules, KeyedWritesModelTest,
                         testing::Values(kLinkDeleteRefuse | kLinkModifyRefuse,
                                         kLinkDeleteCascade | kLinkModifyCascade,
                                         kLinkDeleteClear | kLinkModifyClear));

}  // namespace
