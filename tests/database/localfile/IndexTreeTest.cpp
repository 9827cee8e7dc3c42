// The index tree beside a std::multimap of the same entries: random inserts
// and deletes under a fixed seed, then walks, seeks (exact, first and last
// of a key), distinct walks, per-mille positions and the integrity walk,
// for byte, descending collated and composite keys, with and without a
// page cache that keeps pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/DataFileLayout.h"
#include "database/localfile/IndexFile.h"
#include "database/localfile/IndexTree.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/PageCache.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

const std::u16string kPath = u"\\App\\tree.ndx";
using Bytes = std::vector<uint8_t>;

uint32_t nRaisedCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const _CXErrorModule7& raised) {
    return uint32_t(raised.Error().nCode);
  }
  return 0;
}

// Letters compared without their case, as a collation would.
char16_t Fold(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }
int FoldedCollation(const uint8_t* a, const uint8_t* b, uint32_t length) {
  for (uint32_t i = 0; i + 1 < length; i += 2) {
    const char16_t x = Fold(char16_t(a[i] | a[i + 1] << 8)), y = Fold(char16_t(b[i] | b[i + 1] << 8));
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

enum KeyKind { kBytes, kDescendingText, kCompositeText };

struct SModelEntry {
  Bytes key;
  int64_t record;
};

// The order the tree must give, written from the key's meaning.
bool bModelBefore(KeyKind kind, const SModelEntry& a, const SModelEntry& b) {
  Bytes ra(4), rb(4);
  Store32(ra.data(), uint32_t(a.record));
  Store32(rb.data(), uint32_t(b.record));
  auto folded = [](const Bytes& key, size_t from, size_t to) {
    std::u16string text;
    for (size_t i = from; i + 1 < to; i += 2) text += Fold(char16_t(key[i] | key[i + 1] << 8));
    return text;
  };
  switch (kind) {
    case kBytes:
      return std::tie(a.key, ra) < std::tie(b.key, rb);
    case kDescendingText:
      return std::make_tuple(folded(a.key, 0, 8), ra) > std::make_tuple(folded(b.key, 0, 8), rb);
    case kCompositeText: {
      const Bytes na(a.key.begin() + 4, a.key.end()), nb(b.key.begin() + 4, b.key.end());
      return std::make_tuple(folded(a.key, 0, 4), na, ra) < std::make_tuple(folded(b.key, 0, 4), nb, rb);
    }
  }
  return false;
}

bool bSameKeyValue(KeyKind kind, const Bytes& a, const Bytes& b) {
  SModelEntry x{a, 0}, y{b, 0};
  return !bModelBefore(kind, x, y) && !bModelBefore(kind, y, x);
}

class CKeyItems {
 public:
  CKeyItems() {
    text_ = new CItemDescription(u"Name", 39, 3, 1, kKeyWithDuplicates | kKeyDescending);
    text_->SetCollation(FoldedCollation);
    letter_ = new CItemDescription(u"Letter", 39, 1);
    letter_->SetCollation(FoldedCollation);
    number_ = new CItemDescription(u"Number", 5, 4);
    composite_ = new CItemDescription(u"LetterNumber", 2, 0, 1, kKeyComposite | kKeyWithDuplicates);
    composite_->AddComponent(0, letter_, 0);
    composite_->AddComponent(1, number_, 0);
  }
  ~CKeyItems() {
    for (CItemDescription* item : {text_, letter_, number_, composite_}) item->Release();
  }
  const CItemDescription* pItem(KeyKind kind) const {
    return kind == kDescendingText ? text_ : kind == kCompositeText ? composite_ : nullptr;
  }

 private:
  CItemDescription *text_, *letter_, *number_, *composite_;
};

Bytes RandomKey(KeyKind kind, std::mt19937& random) {
  const char16_t letters[] = u"aAbBcCdD";
  auto letter = [&] { return letters[random() % 8]; };
  Bytes key;
  if (kind == kBytes) {
    key.resize(4);
    Store32(key.data(), uint32_t(random() % 300) << 24);
    return key;
  }
  const int chars = kind == kDescendingText ? 3 : 1;
  for (int i = 0; i < chars; ++i) {
    const char16_t c = letter();
    key.push_back(uint8_t(c));
    key.push_back(uint8_t(c >> 8));
  }
  key.push_back(0);
  key.push_back(0);
  if (kind == kCompositeText) {
    const uint32_t n = uint32_t(random() % 40);
    for (int shift = 24; shift >= 0; shift -= 8) key.push_back(uint8_t(n >> shift));
  }
  return key;
}

class IndexTreeTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    description_ = new CFileDescription();
    description_->SetName(u"Tree");
    auto* item = new CItemDescription(u"Key", 5, 4, 1, kKeyWithDuplicates);
    description_->AddItem(item);
    item->Release();
    description_->FinishLayout();
    data_ = new CDataFile(description_);
  }
  void TearDown() override {
    index_.Close();
    delete data_;
    description_->Release();
    DeviceRootTest::TearDown();
  }
  // A new index file holding one empty tree.
  void MakeTree(CIndexTree& tree, uint16_t keyLength, bool descending) {
    index_.CreateIndexFile(kPath, *description_, *data_);
    tree.Create(index_, keyLength, false, descending);
    index_.SetKeyRoot(0, tree.llReset());
    index_.EndBuild();
  }
  void Modify(const std::function<void()>& change) {
    index_.BeginAccess(kAccessModeModify, 0);
    try {
      change();
    } catch (...) {
      index_.EndModification();
      throw;
    }
    index_.EndModification();
  }
  CFileDescription* description_ = nullptr;
  CDataFile* data_ = nullptr;
  CIndexFile index_;
};

struct SModelCase {
  const char* name;
  KeyKind kind;
  uint16_t keyLength;
  uint32_t cacheBudget;
  uint32_t depthReached;
};

// Every entry in tree order, by a forward or a backward walk.
std::vector<int64_t> Walk(CIndexTree& tree, bool forward) {
  std::vector<int64_t> records;
  CKeyCursor cursor;
  int64_t record = -1;
  if (!tree.bReadFirstLast(&record, &cursor, !forward)) return records;
  do {
    records.push_back(record);
  } while (tree.nMove(&record, cursor, forward ? 1 : 2, 1, false, nullptr) == 1);
  EXPECT_EQ(record, -1) << "the end-of-tree key is never returned";
  return records;
}

void CheckAgainstModel(CIndexTree& tree, KeyKind kind, const std::multimap<Bytes, int64_t>& model,
                       std::mt19937& random) {
  std::vector<SModelEntry> sorted;
  for (const auto& [key, record] : model) sorted.push_back({key, record});
  std::sort(sorted.begin(), sorted.end(), [&](auto& a, auto& b) { return bModelBefore(kind, a, b); });
  std::vector<int64_t> expected;
  for (const SModelEntry& entry : sorted) expected.push_back(entry.record);

  ASSERT_NO_THROW(tree.CheckIntegrity());
  ASSERT_EQ(Walk(tree, true), expected);
  std::vector<int64_t> backward = Walk(tree, false);
  std::reverse(backward.begin(), backward.end());
  ASSERT_EQ(backward, expected);

  size_t distinct = 0;
  for (size_t i = 0; i < sorted.size(); ++i) distinct += i == 0 || !bSameKeyValue(kind, sorted[i - 1].key, sorted[i].key);
  CKeyCursor cursor;
  int64_t record = -1;
  size_t walked = 0;
  if (tree.bReadFirstLast(&record, &cursor, false)) {
    do ++walked;
    while (tree.nMove(&record, cursor, 1, 1, true, nullptr) == 1 && record != -1);
  }
  EXPECT_EQ(walked, distinct) << "a distinct walk visits each key value once";

  const uint32_t K = tree.nKeyLength();
  for (int probe = 0; probe < 40 && !sorted.empty(); ++probe) {
    const SModelEntry& entry = sorted[random() % sorted.size()];
    int64_t found = -1;
    CKeyCursor at;
    ASSERT_EQ(tree.nSeekEntry(&found, at, entry.key.data(), entry.record), 1);
    EXPECT_EQ(found, entry.record);
    // First and last entry of the key value, by a prefix seek.
    const auto firstOf = std::find_if(sorted.begin(), sorted.end(), [&](auto& e) { return bSameKeyValue(kind, e.key, entry.key); });
    const auto lastOf = std::find_if(sorted.rbegin(), sorted.rend(), [&](auto& e) { return bSameKeyValue(kind, e.key, entry.key); });
    EXPECT_EQ(tree.nSeek(&found, &at, entry.key.data(), true, 0, K, true, false, kSearchEqual), 1);
    EXPECT_EQ(found, firstOf->record);
    EXPECT_EQ(tree.nSeek(&found, &at, entry.key.data(), true, 0, K, false, false, kSearchEqual), 1);
    EXPECT_EQ(found, lastOf->record);
    if (tree.nDepth() <= 4) {
      tree.nSeekEntry(&found, at, entry.key.data(), entry.record);
      const size_t ordinal = size_t(std::find(expected.begin(), expected.end(), entry.record) - expected.begin()) + 1;
      EXPECT_EQ(tree.nPositionPerMille(at, 1042), int((ordinal * 1000 + expected.size() - 1) / expected.size()));
    }
  }
  if (!expected.empty()) {
    for (uint32_t perMille : {1u, 333u, 1000u}) {
      CKeyCursor at;
      const uint64_t target = uint64_t(perMille - 1) * expected.size() / 1000;
      if (tree.nDepth() <= 4) EXPECT_EQ(tree.llGotoPerMille(at, perMille, 1042), expected[target]) << perMille;
    }
  }
}

class IndexTreeModelTest : public IndexTreeTest, public ::testing::WithParamInterface<SModelCase> {};

TEST_P(IndexTreeModelTest, RandomInsertsAndDeletesKeepTheTreeEqualToTheModel) {
  const SModelCase& c = GetParam();
  CKeyItems items;
  CPageCache cache(c.cacheBudget, 1000);
  CIndexTree tree(cache, items.pItem(c.kind));
  MakeTree(tree, c.keyLength, c.kind == kDescendingText);
  std::multimap<Bytes, int64_t> model;
  std::mt19937 random(20261231);
  int64_t nextRecord = 1;
  uint32_t deepest = 1;
  for (int round = 0; round < 6; ++round) {
    for (int op = 0; op < 700; ++op) {
      if (model.empty() || random() % 10 < (round < 5 ? 9u : 1u)) {
        const Bytes key = RandomKey(c.kind, random);
        const int64_t record = nextRecord++;
        Modify([&] { tree.InsertKey(key.data(), record, nullptr); });
        model.emplace(key, record);
      } else {
        auto victim = std::next(model.begin(), long(random() % model.size()));
        Modify([&] { tree.DeleteKey(victim->first.data(), victim->second); });
        model.erase(victim);
      }
      deepest = std::max(deepest, tree.nDepth());
    }
    index_.BeginAccess(kAccessModeRead, 0);
    CheckAgainstModel(tree, c.kind, model, random);
    index_.EndRead();
    if (HasFatalFailure()) return;
  }
  EXPECT_GE(deepest, c.depthReached) << "the test must split pages (inner pages with longer keys)";
  // Emptied again, the tree is a single root leaf.
  while (!model.empty()) {
    Modify([&] { tree.DeleteKey(model.begin()->first.data(), model.begin()->second); });
    model.erase(model.begin());
  }
  EXPECT_EQ(tree.nDepth(), 1u);
  int64_t record = 0;
  EXPECT_FALSE(tree.bReadFirstLast(&record, nullptr, false));
  EXPECT_FALSE(tree.bReadFirstLast(&record, nullptr, true));
  EXPECT_EQ(record, -1);
  EXPECT_NO_THROW(tree.CheckIntegrity());
}

INSTANTIATE_TEST_SUITE_P(Keys, IndexTreeModelTest,
                         ::testing::Values(SModelCase{"BytesNoCache", kBytes, 4, 0, 2},
                                           SModelCase{"BytesCached", kBytes, 4, 200000, 2},
                                           SModelCase{"DescendingCollatedText", kDescendingText, 8, 0, 3},
                                           SModelCase{"CompositeWithCollatedPart", kCompositeText, 8, 50000, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
