// The index tree beside a std::multimap of the same entries: random inserts
// and deletes under a fixed seed, then walks, seeks (exact, first and last
// of a key), distinct walks, per-mille positions and the integrity walk,
// for byte, descending collated and composite keys, with and without a
// page cache that keeps pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <random>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/DataFileLayout.h"
#include "database/localfile/DescriptionBlock.h"
#include "database/localfile/IndexFile.h"
#include "database/localfile/IndexTree.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/PageCache.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

// Every test uses this one path; host-side reads and writes name the same file as App/tree.ndx, so
// the two spellings have to change together.
const std::u16string kPath = u"\\App\\tree.ndx";
using Bytes = std::vector<uint8_t>;

// Turns a raised module error into its code so a test can compare it. 0 means the action ran to
// its end; an exception of another type passes through and fails the test.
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
// The length counts bytes, not letters. Units are put together low byte first, and the comparison
// does not stop at a zero unit, so the terminators inside the keys are compared as well.
int FoldedCollation(const uint8_t* a, const uint8_t* b, uint32_t length) {
  for (uint32_t i = 0; i + 1 < length; i += 2) {
    const char16_t x = Fold(char16_t(a[i] | a[i + 1] << 8)), y = Fold(char16_t(b[i] | b[i + 1] << 8));
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// The kind selects three things that must agree: the item description given to the tree, the bytes
// RandomKey builds, and the order bModelBefore expects.
enum KeyKind { kBytes, kDescendingText, kCompositeText };

struct SModelEntry {
  Bytes key;
  int64_t record;
};

// The order the tree must give, written from the key's meaning.
bool bModelBefore(KeyKind kind, const SModelEntry& a, const SModelEntry& b) {
  // Records tie-break by their stored bytes, not by their number: 256 is stored as 00 01 00 00 and
  // so comes before 1, stored as 01 00 00 00.
  Bytes ra(4), rb(4);
  Store32(ra.data(), uint32_t(a.record));
  Store32(rb.data(), uint32_t(b.record));
  // The bounds are byte offsets into the key, two bytes a letter, with the end excluded.
  auto folded = [](const Bytes& key, size_t from, size_t to) {
    std::u16string text;
    for (size_t i = from; i + 1 < to; i += 2) text += Fold(char16_t(key[i] | key[i + 1] << 8));
    return text;
  };
  switch (kind) {
    case kBytes:
      return std::tie(a.key, ra) < std::tie(b.key, rb);
    case kDescendingText:
      // The greater-than covers the record too, so among equal texts the records also run
      // downwards.
      return std::make_tuple(folded(a.key, 0, 8), ra) > std::make_tuple(folded(b.key, 0, 8), rb);
    case kCompositeText: {
      // Bytes 0 to 3 are one letter and its terminator, compared without case. The number after
      // them is stored high byte first, so comparing its plain bytes gives numeric order.
      const Bytes na(a.key.begin() + 4, a.key.end()), nb(b.key.begin() + 4, b.key.end());
      return std::make_tuple(folded(a.key, 0, 4), na, ra) < std::make_tuple(folded(b.key, 0, 4), nb, rb);
    }
  }
  return false;
}

// With both records set to 0 only the key can decide, and two keys are the same value when neither
// comes before the other. For the text kinds, keys that differ only in case therefore count as
// equal.
bool bSameKeyValue(KeyKind kind, const Bytes& a, const Bytes& b) {
  SModelEntry x{a, 0}, y{b, 0};
  return !bModelBefore(kind, x, y) && !bModelBefore(kind, y, x);
}

// Holds the descriptions that tell the tree how to compare its keys. The tree receives a bare
// pointer, so this object must be declared before the tree and thus outlive it.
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
    // The composite was given the letter and number items as components, yet each of the four
    // objects came from its own new here and is released once.
    for (CItemDescription* item : {text_, letter_, number_, composite_}) item->Release();
  }
  // Plain byte keys have no item; the tree is then built with a null description, as in the shape
  // tests.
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
    // The shift keeps only the low eight bits of the draw, so 256 to 299 repeat the values 0 to
    // 43: a draw of 260 gives the same key as 4. The value lands in the last key byte and the
    // other three are zero.
    Store32(key.data(), uint32_t(random() % 300) << 24);
    return key;
  }
  // Both text kinds come to eight bytes, the key length their cases give the tree: three letters
  // and a terminator, or one letter, a terminator and a four-byte number.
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
    // High byte first, so that byte order is number order: 39 becomes 00 00 00 27.
    for (int shift = 24; shift >= 0; shift -= 8) key.push_back(uint8_t(n >> shift));
  }
  return key;
}

// Gives each test an index file made from a description with one four-byte key that allows
// duplicates. Tests build their own trees, whose key length may differ from that item's.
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
  // Undoes SetUp in reverse: the index goes first because it was created from the data file and
  // the description, then the data file, which was constructed from the description.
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
    // The position llReset returns becomes key root 0. The shape and damage tests read it back
    // with nKeyRoot(0) to find the tree's header in the file.
    index_.SetKeyRoot(0, tree.llReset());
    index_.EndBuild();
  }
  // Runs one change inside its own modify access. The access is ended on the failing path too, so
  // later accesses can begin, and the rethrow lets nRaisedCode see the error.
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

// One run of the random test. A cacheBudget of 0 is the case without kept pages; depthReached is
// the least depth the tree must have had at some moment, not its final depth.
struct SModelCase {
  const char* name;
  KeyKind kind;
  uint16_t keyLength;
  uint32_t cacheBudget;
  uint32_t depthReached;
};

// Every entry in tree order, by a forward or a backward walk.
std::vector<int64_t> Walk(CIndexTree& tree, bool forward) {
  // An empty tree returns before the loop, so the check on the final record applies only to walks
  // that started. In nMove, direction 1 goes forward and 2 backward.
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

// Sorts the model into the order the tree should have and compares walks, seeks and positions with
// it. It needs a read access opened by the caller. Its ASSERTs leave only this function, so the
// caller has to look at HasFatalFailure itself.
void CheckAgainstModel(CIndexTree& tree, KeyKind kind, const std::multimap<Bytes, int64_t>& model,
                       std::mt19937& random) {
  std::vector<SModelEntry> sorted;
  for (const auto& [key, record] : model) sorted.push_back({key, record});
  // Record numbers are unique, so no two entries tie and the sorted order is fully determined.
  std::sort(sorted.begin(), sorted.end(), [&](auto& a, auto& b) { return bModelBefore(kind, a, b); });
  std::vector<int64_t> expected;
  for (const SModelEntry& entry : sorted) expected.push_back(entry.record);

  // The structure is checked before the walks, so a broken page is reported as such and not as a
  // difference in records.
  ASSERT_NO_THROW(tree.CheckIntegrity());
  ASSERT_EQ(Walk(tree, true), expected);
  std::vector<int64_t> backward = Walk(tree, false);
  std::reverse(backward.begin(), backward.end());
  ASSERT_EQ(backward, expected);

  size_t distinct = 0;
  // Counts an entry when it is the first or when its key value differs from the one before it; in
  // sorted order that gives one count per value.
  for (size_t i = 0; i < sorted.size(); ++i) distinct += i == 0 || !bSameKeyValue(kind, sorted[i - 1].key, sorted[i].key);
  CKeyCursor cursor;
  int64_t record = -1;
  size_t walked = 0;
  // A distinct move past the last key still answers 1 but gives record -1, so both the answer and
  // the record are needed to end the loop.
  if (tree.bReadFirstLast(&record, &cursor, false)) {
    do ++walked;
    while (tree.nMove(&record, cursor, 1, 1, true, nullptr) == 1 && record != -1);
  }
  EXPECT_EQ(walked, distinct) << "a distinct walk visits each key value once";

  const uint32_t K = tree.nKeyLength();
  // Entries are drawn with replacement, so small models are probed repeatedly and an empty one not
  // at all.
  for (int probe = 0; probe < 40 && !sorted.empty(); ++probe) {
    const SModelEntry& entry = sorted[random() % sorted.size()];
    int64_t found = -1;
    CKeyCursor at;
    // Duplicates make the key alone ambiguous; key and record together name exactly one entry.
    ASSERT_EQ(tree.nSeekEntry(&found, at, entry.key.data(), entry.record), 1);
    EXPECT_EQ(found, entry.record);
    // First and last entry of the key value, by a prefix seek.
    const auto firstOf = std::find_if(sorted.begin(), sorted.end(), [&](auto& e) { return bSameKeyValue(kind, e.key, entry.key); });
    const auto lastOf = std::find_if(sorted.rbegin(), sorted.rend(), [&](auto& e) { return bSameKeyValue(kind, e.key, entry.key); });
    // The seventh argument picks the end of a run of equal keys: true must give its first entry,
    // false, two lines on, its last.
    EXPECT_EQ(tree.nSeek(&found, &at, entry.key.data(), true, 0, K, true, false, kSearchEqual), 1);
    EXPECT_EQ(found, firstOf->record);
    EXPECT_EQ(tree.nSeek(&found, &at, entry.key.data(), true, 0, K, false, false, kSearchEqual), 1);
    EXPECT_EQ(found, lastOf->record);
    if (tree.nDepth() <= 4) {
      // The prefix seeks left the cursor on the last entry of the key value, so it is put back on
      // the probed entry before its position is asked.
      tree.nSeekEntry(&found, at, entry.key.data(), entry.record);
      const size_t ordinal = size_t(std::find(expected.begin(), expected.end(), entry.record) - expected.begin()) + 1;
      // The ordinal counts from 1 and the result is rounded up: entry 3 of 7 gives (3000 + 6) / 7
      // = 429. The last entry gives exactly 1000.
      EXPECT_EQ(tree.nPositionPerMille(at, 1042), int((ordinal * 1000 + expected.size() - 1) / expected.size()));
    }
  }
  if (!expected.empty()) {
    for (uint32_t perMille : {1u, 333u, 1000u}) {
      CKeyCursor at;
      // The way back rounds down to an index from 0. With 200 entries, 1 gives index 0, 333 gives
      // 332 * 200 / 1000 = 66, and 1000 gives 199, the last entry.
      const uint64_t target = uint64_t(perMille - 1) * expected.size() / 1000;
      if (tree.nDepth() <= 4) {
        EXPECT_EQ(tree.llGotoPerMille(at, perMille, 1042), expected[target]) << perMille;
      }
    }
  }
}

class IndexTreeModelTest : public IndexTreeTest, public ::testing::WithParamInterface<SModelCase> {};

// Applies each operation to the tree and to a multimap, compares the two after every round of 700,
// and finally drains the tree through the same DeleteKey path.
TEST_P(IndexTreeModelTest, RandomInsertsAndDeletesKeepTheTreeEqualToTheModel) {
  const SModelCase& c = GetParam();
  CKeyItems items;
  CPageCache cache(c.cacheBudget, 1000);
  // Items and cache are declared before the tree that uses them, so they are destroyed after it.
  CIndexTree tree(cache, items.pItem(c.kind));
  MakeTree(tree, c.keyLength, c.kind == kDescendingText);
  std::multimap<Bytes, int64_t> model;
  // The fixed seed makes a failure repeatable. Another draw from this generator, even in the
  // checks, changes all operations that follow.
  std::mt19937 random(20261231);
  int64_t nextRecord = 1;
  uint32_t deepest = 1;
  for (int round = 0; round < 6; ++round) {
    for (int op = 0; op < 700; ++op) {
      // Five rounds insert nine times in ten and the last round deletes nine times in ten. The
      // tree thus grows to roughly 2800 entries and then loses about 560, which exercises both
      // splitting and shrinking.
      if (model.empty() || random() % 10 < (round < 5 ? 9u : 1u)) {
        const Bytes key = RandomKey(c.kind, random);
        const int64_t record = nextRecord++;
        Modify([&] { tree.InsertKey(key.data(), record, nullptr); });
        model.emplace(key, record);
      } else {
        // The key bytes passed to DeleteKey belong to the model's node, so the node is erased only
        // after the tree has finished with them.
        auto victim = std::next(model.begin(), long(random() % model.size()));
        Modify([&] { tree.DeleteKey(victim->first.data(), victim->second); });
        model.erase(victim);
      }
      // Deletes can lower the tree again, so the greatest depth is recorded as it happens.
      deepest = std::max(deepest, tree.nDepth());
    }
    index_.BeginAccess(kAccessModeRead, 0);
    CheckAgainstModel(tree, c.kind, model, random);
    index_.EndRead();
    // A fatal failure in the helper does not end this test; without this line the remaining rounds
    // would run on a tree already known to be wrong.
    if (HasFatalFailure()) return;
  }
  EXPECT_GE(deepest, c.depthReached) << "the test must split pages (inner pages with longer keys)";
  // Emptied again, the tree is a single root leaf.
  while (!model.empty()) {
    // The model's own order is plain byte order, so for the collated kinds this does not remove
    // entries in the tree's order.
    Modify([&] { tree.DeleteKey(model.begin()->first.data(), model.begin()->second); });
    model.erase(model.begin());
  }
  EXPECT_EQ(tree.nDepth(), 1u);
  // Starts at 0 so that the -1 expected below proves the failed reads set it.
  int64_t record = 0;
  EXPECT_FALSE(tree.bReadFirstLast(&record, nullptr, false));
  EXPECT_FALSE(tree.bReadFirstLast(&record, nullptr, true));
  EXPECT_EQ(record, -1);
  EXPECT_NO_THROW(tree.CheckIntegrity());
}

// By the formula at kCapacity a page takes 67 four-byte keys but only 60 eight-byte ones, so the
// text cases are expected to reach one level more.
INSTANTIATE_TEST_SUITE_P(Keys, IndexTreeModelTest,
                         ::testing::Values(SModelCase{"BytesNoCache", kBytes, 4, 0, 2},
                                           SModelCase{"BytesCached", kBytes, 4, 200000, 2},
                                           SModelCase{"DescendingCollatedText", kDescendingText, 8, 0, 3},
                                           SModelCase{"CompositeWithCollatedPart", kCompositeText, 8, 50000, 3}),
                         [](const auto& info) { return std::string(info.param.name); });


// A little-endian word of the index file's bytes seen from the host.
uint32_t Load32(const std::string& file, int64_t at) {
  return nLoad32(reinterpret_cast<const uint8_t*>(file.data()) + at);
}

// Looks at raw page bytes as well as tree calls. A page here is a 29-byte header, with its flags
// at byte 8 and its count at byte 9, followed by fixed-size entries.
class IndexTreeShapeTest : public IndexTreeTest {
 protected:
  static constexpr uint32_t kCapacity = 67;  // 2500 / (4 + 4 + 29)
  // A four-byte key and two four-byte words; the second word, at offset 8, is the value llValue
  // reads.
  static constexpr uint32_t kEntry = 12;
  // 29 + 67 * 12 = 833 bytes.
  static constexpr uint32_t kPage = 29 + kCapacity * kEntry;
  // Reads the whole file again on each call, so a check sees what has been written to disk by
  // then. Keep the string when several values must come from one moment.
  std::string File() { return ReadHost("App/tree.ndx"); }
  static Bytes Key(uint32_t n) {
    Bytes key(4);
    Store32(key.data(), n);
    return key;
  }
  // The values met below are 7 for a root that is also the only leaf, 1 for a root above leaves
  // and 4 for those leaves.
  uint8_t nFlags(int64_t page) { return uint8_t(File()[size_t(page) + 8]); }
  uint32_t nCount(int64_t page) { return Load32(File(), page + 9); }
  // The word is widened without a sign, so the end-of-tree entry reads as 0xFFFFFFFF here, while
  // the tree's own calls report -1. On an inner page the value is the position of the child page.
  int64_t llValue(int64_t page, uint32_t i) { return Load32(File(), page + 29 + i * kEntry + 8); }
};

TEST_F(IndexTreeShapeTest, AnEmptyTreeIsItsHeaderARootLeafAndOneFreePage) {
  CPageCache cache(0, 1000);
  CIndexTree tree(cache, nullptr);
  MakeTree(tree, 4, false);
  const int64_t header = index_.nKeyRoot(0);
  EXPECT_EQ(tree.llRootPosition(), header + 60);
  EXPECT_EQ(tree.llFreeChainHead(), header + 60 + kPage);
  // Two pages of 833 bytes follow the 60-byte header, and eight bytes for the key roots end the
  // file.
  EXPECT_EQ(int64_t(File().size()), header + 60 + 2 * kPage + 8) << "then the key roots";
  EXPECT_EQ(nFlags(tree.llRootPosition()), 7);
  EXPECT_EQ(nCount(tree.llRootPosition()), 1u);
  EXPECT_EQ(llValue(tree.llRootPosition(), 0), 0xFFFFFFFF) << "the end-of-tree key";
  // The header stores the capacity at byte 10, so the formula is checked against what the tree
  // wrote.
  EXPECT_EQ(Load32(File(), header + 10), kCapacity);
}

// Shifting n by 8 puts it in the key's second byte with the others zero, so the keys sort as n
// does. The 66 keys and the end-of-tree entry make 67, and the next insert must split.
TEST_F(IndexTreeShapeTest, AFullRootLeafSplitsAndTheTreeShrinksBackWhenEmptied) {
  CPageCache cache(0, 1000);
  CIndexTree tree(cache, nullptr);
  MakeTree(tree, 4, false);
  // The root leaf holds the end-of-tree key and capacity - 1 keys: full.
  for (uint32_t n = 1; n < kCapacity; ++n) Modify([&] { tree.InsertKey(Key(n << 8).data(), n, nullptr); });
  EXPECT_EQ(tree.nDepth(), 1u);
  Modify([&] { tree.InsertKey(Key(kCapacity << 8).data(), kCapacity, nullptr); });
  ASSERT_EQ(tree.nDepth(), 2u);
  // Read after the split, because the root is then a different page from the old root leaf.
  const int64_t root = tree.llRootPosition();
  EXPECT_EQ(nFlags(root), 1);
  ASSERT_EQ(nCount(root), 2u);
  const int64_t left = llValue(root, 0), right = llValue(root, 1);
  EXPECT_EQ(nFlags(left), 4);
  EXPECT_EQ(nFlags(right), 4);
  // The end-of-tree entry is counted: 67 keys and it make 68 entries, split 34 and 34.
  EXPECT_EQ(nCount(left), (kCapacity + 2) / 2);
  EXPECT_EQ(nCount(left) + nCount(right), kCapacity + 1);

  // The same record's key again: refused, nothing written.
  const std::string before = File();
  EXPECT_EQ(nRaisedCode([&] { Modify([&] { tree.InsertKey(Key(5 << 8).data(), 5, nullptr); }); }),
            uint32_t(kErrDamagedIndexHeader));
  EXPECT_EQ(File(), before);
  // Key 5 exists, but under record 5. An entry is found only when key and record both match, so
  // record 6 is reported missing.
  EXPECT_EQ(nRaisedCode([&] { Modify([&] { tree.DeleteKey(Key(5 << 8).data(), 6); }); }),
            uint32_t(kErrMissingKeyEntry));

  for (uint32_t n = 1; n <= kCapacity; ++n) Modify([&] { tree.DeleteKey(Key(n << 8).data(), n); });
  EXPECT_EQ(tree.nDepth(), 1u);
  EXPECT_EQ(nFlags(tree.llRootPosition()), 7);
  EXPECT_NO_THROW(tree.CheckIntegrity());
}

TEST_F(IndexTreeShapeTest, ACursorWhosePageWasRewrittenStepsOnFromItsKeyAndRecord) {
  CPageCache cache(0, 1000);
  CIndexTree tree(cache, nullptr);
  MakeTree(tree, 4, false);
  for (uint32_t n = 1; n <= 20; ++n) Modify([&] { tree.InsertKey(Key(n << 8).data(), n, nullptr); });
  // Each group of steps has its own read access, so that a modification can come between them. A
  // failed ASSERT inside steps leaves only that inner function, and EndRead still runs.
  auto read = [&](const std::function<void()>& steps) {
    index_.BeginAccess(kAccessModeRead, 0);
    steps();
    index_.EndRead();
  };
  // Each row: the cursor put on a record, a change to its page, a step.
  const struct {
    const char* change;
    uint32_t on;
    std::function<void()> rewrite;
    uint32_t direction;
    int64_t reached;
  } cases[] = {
      {"an entry inserted before it", 10, [&] { tree.InsertKey(Key(5 << 8 | 1 << 16).data(), 100, nullptr); }, 1, 11},
      {"its own entry removed, forward", 12, [&] { tree.DeleteKey(Key(12 << 8).data(), 12); }, 1, 13},
      {"its own entry removed, backward", 14, [&] { tree.DeleteKey(Key(14 << 8).data(), 14); }, 2, 13},
  };
  // The rows share one tree and run in order. The key inserted by the first, bytes 00 05 01 00,
  // falls between keys 5 and 6 and shifts entry 10 by one place; the second removes 12, which the
  // third must not need.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    CKeyCursor cursor;
    int64_t record = -1;
    read([&] { ASSERT_EQ(tree.nSeekEntry(&record, cursor, Key(c.on << 8).data(), c.on), 1); });
    // The counter is kept from before the change; if the move had trusted the old slot, the cursor
    // would still carry this value.
    const uint32_t seen = cursor.writeCounter;
    Modify(c.rewrite);
    read([&] {
      EXPECT_EQ(tree.nMove(&record, cursor, c.direction, 1, false, nullptr), 1);
      EXPECT_EQ(record, c.reached);
    });
    EXPECT_NE(cursor.writeCounter, seen) << "the cursor stands on the page as it is now";
  }
}

TEST_F(IndexTreeShapeTest, ASeekForTheLastKeyBelowEveryEntryOfItsLeafTakesTheLeftNeighboursLast) {
  CPageCache cache(0, 1000);
  CIndexTree tree(cache, nullptr);
  MakeTree(tree, 4, false);
  for (uint32_t n = 1; n <= kCapacity + 3; ++n) Modify([&] { tree.InsertKey(Key(n << 8).data(), n, nullptr); });
  ASSERT_EQ(tree.nDepth(), 2u);
  const int64_t left = llValue(tree.llRootPosition(), 0);
  // The left leaf holds keys 1 upwards and not the end-of-tree entry, so its count is also its
  // last record number. With 34, the key sought is 00 22 80 00, above key 34 and below key 35, 00
  // 23 00 00.
  const uint32_t lastOfLeft = nCount(left);
  index_.BeginAccess(kAccessModeRead, 0);
  CKeyCursor cursor;
  int64_t record = -1;
  // Between the left leaf's last key and the right leaf's first one.
  EXPECT_EQ(tree.nSeek(&record, &cursor, Key(lastOfLeft << 8 | 0x80 << 16).data(), true, 0, 4, false, false, kSearchEqual),
            0);
  EXPECT_EQ(record, lastOfLeft);
  EXPECT_EQ(cursor.pagePosition, left);
  index_.EndRead();
}

struct SDamage {
  const char* name;
  bool treeHeader;  // else the first leaf
  uint32_t offset;
  // -2 stands for a copy cut one byte short, with offset unused; other values are stored in the
  // byte as they are.
  int32_t value;      // -1: flip the byte
  bool fixChecksum;   // store the checksum the changed bytes need
  uint32_t expected;  // 0: opens and walks
};

class IndexTreeDamageTest : public IndexTreeShapeTest, public ::testing::WithParamInterface<SDamage> {};

// Builds a sound two-level tree, closes it, changes its bytes from the host, then opens it through
// a new index file, cache and tree so that nothing kept in memory hides the change.
TEST_P(IndexTreeDamageTest, ADamagedHeaderOrPageIsRefused) {
  const SDamage& d = GetParam();
  int64_t at = 0, root = 0;
  uint32_t length = 0;
  {
    CPageCache cache(0, 1000);
    CIndexTree tree(cache, nullptr);
    MakeTree(tree, 4, false);
    // 67 keys are just enough to split the root, so the first leaf is a page of its own, reached
    // through the root.
    for (uint32_t n = 1; n <= kCapacity; ++n) Modify([&] { tree.InsertKey(Key(n << 8).data(), n, nullptr); });
    at = d.treeHeader ? index_.nKeyRoot(0) : llValue(tree.llRootPosition(), 0);
    length = d.treeHeader ? 60 : 29;
    root = tree.llRootPosition();
    index_.Close();
  }
  std::string file = File();
  int64_t treeAt = -1;
  if (d.value == -2) {
    // A copy one byte short at the end of the file, the tree pointing to it.
    const int64_t copy = int64_t(file.size());
    // The copy has to stay the last thing in the file, 59 bytes for a header or 832 for a page, so
    // that a full read runs past the end.
    file += file.substr(size_t(at), (d.treeHeader ? 60 : kPage) - 1);
    if (d.treeHeader) {
      treeAt = copy;
    } else {
      Store32(reinterpret_cast<uint8_t*>(file.data()) + root + 29 + 8, uint32_t(copy));
    }
  } else {
    char& byte = file[size_t(at + d.offset)];
    byte = d.value == -1 ? char(byte ^ 0x5A) : char(d.value);
    if (d.fixChecksum) {
      // Bytes 0 and 1 hold the checksum and bytes 2 and 3 the header's length. The sum starts at
      // byte 2, so a 60-byte header sums 58 bytes. The minimum keeps the sum within the real
      // header when the length itself was raised, as to 61.
      const uint32_t covered = uint32_t(uint8_t(file[size_t(at + 2)]) | uint8_t(file[size_t(at + 3)]) << 8);
      const uint16_t sum = wChecksum16(reinterpret_cast<const uint8_t*>(file.data()) + at + 2, std::min(covered, length) - 2);
      file[size_t(at)] = char(sum);
      file[size_t(at + 1)] = char(sum >> 8);
    }
  }
  WriteHost("App/tree.ndx", file);
  CIndexFile index;
  index.Open(kPath, true);
  CPageCache cache(0, 1000);
  CIndexTree tree(cache, nullptr);
  // Opening, walking and the integrity check share one call, since a damaged page may be noticed
  // only when it is read. Rows expecting 0 must also walk all 67 entries.
  const uint32_t code = nRaisedCode([&] {
    index.BeginAccess(kAccessModeRead, 0);
    tree.Open(index, treeAt == -1 ? index.nKeyRoot(0) : treeAt, false, false);
    EXPECT_EQ(Walk(tree, true).size(), kCapacity);
    tree.CheckIntegrity();
  });
  EXPECT_EQ(code, d.expected);
  index.Close();
}

// The rows with lengths 60 and 29 are accepted and show that the patching itself does no harm.
// PageChecksum and PageLeftLinkWrong both change byte 13, but only the second renews the checksum,
// so its refusal comes from the link.
INSTANTIATE_TEST_SUITE_P(
    Cases, IndexTreeDamageTest,
    ::testing::Values(SDamage{"TreeHeaderLength60", true, 2, 60, true, 0},
                      SDamage{"TreeHeaderLength61", true, 2, 61, true, kErrIndexVersion},
                      SDamage{"TreeHeaderDamageFlag", true, 8, 1, true, kErrDamagedIndexHeader},
                      SDamage{"TreeHeaderChecksum", true, 30, -1, false, kErrDamagedIndexHeader},
                      SDamage{"TreeHeaderDepthZero", true, 9, 0, true, kErrDamagedIndexHeader},
                      SDamage{"TreeHeaderDepth15", true, 9, 15, true, kErrDamagedIndexHeader},
                      SDamage{"TreeHeaderOneByteShort", true, 0, -2, false, kErrDamagedIndexHeader},
                      SDamage{"PageHeaderLength29", false, 2, 29, true, 0},
                      SDamage{"PageHeaderLength30", false, 2, 30, true, kErrIndexVersion},
                      SDamage{"PageChecksum", false, 13, -1, false, kErrDamagedIndexHeader},
                      SDamage{"PageCountAboveCapacity", false, 9, 68, true, kErrDamagedIndexHeader},
                      SDamage{"PageCountZero", false, 9, 0, true, kErrDamagedIndexHeader},
                      SDamage{"PageLeftLinkWrong", false, 13, 0x10, true, kErrDamagedIndexHeader},
                      SDamage{"PageOneByteShort", false, 0, -2, false, kErrDamagedIndexHeader}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IndexTreeShapeTest, BulkBuildFillsLeavesAndRecordsStatistics) {
  struct SFill {
    uint32_t fill;
    uint32_t firstLeafCount;
  };
  // A fill of 100 packs the first leaf to all 67 entries; a fill of 0 still leaves it half full,
  // with 34.
  for (const SFill f : {SFill{100, kCapacity}, SFill{0, 34}}) {
    CPageCache cache(0, 1000);
    CIndexTree tree(cache, nullptr);
    index_.CreateIndexFile(kPath, *description_, *data_);
    auto loader = CIndexTree::BeginBulkBuild(tree, index_, 4, false, false, f.fill);
    // Set up before the first key is added, for 1000 keys and 100 samples, so each sample stands
    // for 10 keys. The estimate expected below is built from these numbers.
    tree.InitKeyStatistics(1000, 100);
    std::vector<int64_t> records;
    // Pairs of records per key value, in the tree's order: their stored
    // little-endian numbers ascend within the pair.
    for (uint32_t n = 0; n < 1000; ++n) {
      // For n = 4 and 5 the records are 513 and 514, stored as 01 02 and 02 02, so the low byte
      // orders the pair.
      const int64_t record = int64_t(n / 2) * 256 + 1 + n % 2;
      // The value's low byte goes last in the key and its high byte first: 255 is 00 00 00 FF and
      // 256 is 01 00 00 00, so keys arrive in ascending byte order.
      tree.BulkAddKey(*loader, Key(n / 2 << 24 | n / 2 >> 8).data(), record);
      records.push_back(record);
    }
    index_.SetKeyRoot(0, tree.llEndBulkBuild(*loader, 7));
    index_.EndBuild();
    index_.BeginAccess(kAccessModeRead, 0);
    EXPECT_NO_THROW(tree.CheckIntegrity());
    EXPECT_EQ(Walk(tree, true), records) << f.fill;
    CKeyCursor cursor;
    int64_t record = -1;
    ASSERT_TRUE(tree.bReadFirstLast(&record, &cursor, false));
    EXPECT_EQ(nCount(cursor.pagePosition), f.firstLeafCount) << f.fill;
    int64_t count = 0, repeats = 0, estimate = 0;
    ASSERT_TRUE(tree.bEstimate(&count, &repeats, &estimate, nullptr, 0, nullptr, 0));
    EXPECT_EQ(count, 1000);
    // Repeats are entries whose key equals the one before: 1000 entries less 500 different values.
    EXPECT_EQ(repeats, 500);
    EXPECT_EQ(estimate, 100 * 10) << "every sample interval";
    uint32_t counter = 0;
    EXPECT_GT(tree.nReadStatisticsStamp(&counter), 0u);
    // The 7 given to llEndBulkBuild comes back as the stamp's counter.
    EXPECT_EQ(counter, 7u);
    index_.EndRead();
    // Closed before the next fill creates the file at the same path again.
    index_.Close();
  }
}

TEST_F(IndexTreeShapeTest, BoundsLimitPerMillePositionsAndCountedSteps) {
  // 1000 entries, two records per key value v (0..499): records v * 256 + 1
  // and v * 256 + 2, which is also their order in the tree.
  auto value = [](uint32_t v) { return Key(v << 24 | v >> 8); };
  CPageCache cache(0, 1000);
  CIndexTree tree(cache, nullptr);
  index_.CreateIndexFile(kPath, *description_, *data_);
  auto loader = CIndexTree::BeginBulkBuild(tree, index_, 4, false, false, 100);
  for (uint32_t n = 0; n < 1000; ++n) tree.BulkAddKey(*loader, value(n / 2).data(), int64_t(n / 2) * 256 + 1 + n % 2);
  index_.SetKeyRoot(0, tree.llEndBulkBuild(*loader, 1));
  index_.EndBuild();
  index_.BeginAccess(kAccessModeRead, 0);
  ASSERT_EQ(tree.nDepth(), 2u) << "precision 1042 then counts the leaves exactly";

  CKeyCursor cursor;
  // Values 100 to 199 with two records each put 200 entries in the bounds; the first is at (1000 +
  // 199) / 200 = 5.
  cursor.boundsActive = true;
  cursor.lower = value(100);
  cursor.upper = value(199);
  int64_t record = -1;
  ASSERT_EQ(tree.nSeekEntry(&record, cursor, value(100).data(), 100 * 256 + 1), 1);
  EXPECT_EQ(tree.nPositionPerMille(cursor, 1042), 5) << "first of 200 entries";
  ASSERT_EQ(tree.nSeekEntry(&record, cursor, value(199).data(), 199 * 256 + 2), 1);
  EXPECT_EQ(tree.nPositionPerMille(cursor, 1042), 1000);
  // The seek itself pays no heed to the bounds and finds this entry; only the position call judges
  // it to be outside.
  ASSERT_EQ(tree.nSeekEntry(&record, cursor, value(300).data(), 300 * 256 + 1), 1);
  EXPECT_EQ(tree.nPositionPerMille(cursor, 1042), -1) << "outside the bounds";
  // 499 * 200 / 1000 gives index 99 from the lower bound, which is the second record of value 149.
  EXPECT_EQ(tree.llGotoPerMille(cursor, 500, 1042), 149 * 256 + 2) << "entry 99 of the 200 in the bounds";
  // Bounds holding no entry: nothing is counted, the answer is -1 and the
  // cursor is left on the entry before the first one above the lower bound.
  CKeyCursor none;
  none.boundsActive = true;
  none.lower = value(301);
  none.upper = value(300);
  EXPECT_EQ(tree.llGotoPerMille(none, 500, 1042), -1);
  EXPECT_TRUE(none.bIsPositioned());
  EXPECT_EQ(none.recordNumber, 300 * 256 + 2);

  // Twenty steps from the first entry of 195: nine stay within the bounds.
  ASSERT_EQ(tree.nSeekEntry(&record, cursor, value(195).data(), 195 * 256 + 1), 1);
  int64_t counted = -1;
  // The bounds do not stop the move, which ends ten values on at 205. They limit only the count:
  // the second record of 195 and both of 196 to 199 make nine.
  EXPECT_EQ(tree.nMove(&record, cursor, 1, 20, false, &counted), 1);
  EXPECT_EQ(record, 205 * 256 + 1);
  EXPECT_EQ(counted, 9);

  // Counted on the root, each entry stands for a leaf: the last key comes
  // before the root's end-of-tree key and takes the ordinal before it.
  CKeyCursor whole;
  // With 15 leaves, for example, the first entry would be at 1014 / 15 = 67 and the last at 14014
  // / 15 = 934, not 1000.
  const int64_t leaves = nCount(tree.llRootPosition());
  ASSERT_GT(leaves, 2);
  ASSERT_EQ(tree.nSeekEntry(&record, whole, value(0).data(), 1), 1);
  EXPECT_EQ(tree.nPositionPerMille(whole, 1), int((1000 + leaves - 1) / leaves));
  ASSERT_EQ(tree.nSeekEntry(&record, whole, value(499).data(), 499 * 256 + 2), 1);
  EXPECT_EQ(tree.nPositionPerMille(whole, 1), int(((leaves - 1) * 1000 + leaves - 1) / leaves));

  // Past the greatest key: a plain move answers 0, a distinct one 1, both
  // without a record.
  for (const bool distinct : {false, true}) {
    ASSERT_TRUE(tree.bReadFirstLast(&record, &cursor, true));
    EXPECT_EQ(tree.nMove(&record, cursor, 1, 1, distinct, nullptr), distinct ? 1 : 0);
    EXPECT_EQ(record, -1);
  }
  index_.EndRead();
}

TEST_F(IndexTreeShapeTest, StatisticsRebuiltFromATreeMatchTheBulkBuildOnes) {
  CPageCache cache(0, 1000);
  CIndexTree tree(cache, nullptr);
  MakeTree(tree, 4, false);
  // One modify access spans the inserts, both statistics writes and the estimates, so the
  // estimates are read within the access that changed the tree.
  index_.BeginAccess(kAccessModeModify, 0);
  tree.WriteStatistics(100, 3);
  // Set to -1 so that a zero afterwards must have been written by bEstimate.
  int64_t count = -1, repeats = -1, estimate = -1;
  ASSERT_TRUE(tree.bEstimate(&count, &repeats, &estimate, nullptr, 0, nullptr, 0));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(estimate, 0) << "no keys, no estimate";
  // The remainder is taken before the shift, so 100 key values come round three times: 300
  // entries, of which 200 repeat a value. They arrive out of order, unlike in a bulk build.
  for (uint32_t n = 0; n < 300; ++n) tree.InsertKey(Key(n % 100 << 24).data(), n + 1, nullptr);
  tree.WriteStatistics(100, 4);
  ASSERT_TRUE(tree.bEstimate(&count, &repeats, &estimate, nullptr, 0, nullptr, 0));
  EXPECT_EQ(count, 300);
  EXPECT_EQ(repeats, 200);
  const Bytes lower = Key(10u << 24), upper = Key(19u << 24);
  ASSERT_TRUE(tree.bEstimate(&count, &repeats, &estimate, lower.data(), 4, upper.data(), 4));
  // Sampling allows an estimate above the true 30, up to half as much again, but not below it.
  EXPECT_GE(estimate, 30) << "ten key values of three records each";
  EXPECT_LE(estimate, 45);
  index_.EndModification();
}

TEST(IndexTreeStatistics, SampleCountFollowsTheKeyCountAndLength) {
  struct SRow {
    int64_t keys;
    uint32_t keyLength;
    uint32_t samples;
  };
  // The rows show a floor of 100, a ceiling of 65535 and fewer samples once keys exceed ten bytes.
  // Length 20 halves 1000 to 500, while length 11 gives 900 and not 909, so a step before the last
  // rounds down.
  for (const SRow r : {SRow{50, 4, 100}, SRow{99, 4, 100}, SRow{100, 4, 100}, SRow{101, 4, 101},
                       SRow{65535, 4, 65535}, SRow{65536, 4, 65535}, SRow{1000, 20, 500},
                       SRow{1000000, 20, 65535}, SRow{1000, 10, 1000}, SRow{1000, 11, 900}}) {
    EXPECT_EQ(CIndexTree::nStatisticsSampleCount(r.keys, r.keyLength), r.samples) << r.keys << " " << r.keyLength;
  }
}

// A full-text tree's entries carry an 8-byte extra; its capacity and the
// stride of the free pages added at the end of the file do not count it.
TEST_F(IndexTreeShapeTest, AWeightedTreeKeepsTheCapacityAndStrideOfItsKeyLength) {
  constexpr uint32_t K = 24, capacity = 43;        // 2500 / (24 + 4 + 29)
  constexpr uint32_t page = 29 + capacity * 40;    // entries of 24 + 4 + 4 + 8 bytes
  constexpr int64_t stride = capacity * 61 + 29;   // capacity * (K + 2W + 29) + 29
  CPageCache cache(0, 1000);
  CIndexTree tree(cache, nullptr, true);
  MakeTree(tree, K, false);
  const int64_t header = index_.nKeyRoot(0);
  EXPECT_EQ(Load32(File(), header + 10), capacity);
  EXPECT_EQ(tree.llFreeChainHead(), header + 60 + page);
  // Splitting the full root leaf takes the last free page and appends two.
  const uint8_t extra[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  Modify([&] {
    // The 43rd key meets a root leaf already holding 42 keys and the end-of-tree entry, so only
    // the last insert splits.
    for (uint32_t n = 1; n <= capacity; ++n) {
      Bytes key(K, 0);
      Store32(key.data(), n << 24);
      tree.InsertKeyWithExtra(key.data(), n, extra);
    }
  });
  ASSERT_EQ(tree.nDepth(), 2u);
  const int64_t appended = header + 60 + 2 * page + 8;
  const std::string file = File();
  // The two appended pages start a stride of 43 * 61 + 29 = 2652 bytes apart, but each is only
  // 1749 bytes long, so the file ends one page length after the second start, not one stride.
  ASSERT_EQ(int64_t(file.size()), appended + stride + page);
  EXPECT_EQ(tree.llFreeChainHead(), appended + stride) << "the new root took the first appended page";
  EXPECT_NO_THROW(tree.CheckIntegrity());
}

TEST_F(IndexTreeShapeTest, FreePagesStopAtTheLargestPosition) {
  index_.CreateIndexFile(kPath, *description_, *data_);
  struct SRow {
    int64_t position;
    uint32_t written;
  };
  const int64_t last = 0x7FFFFFFF;
  // The last byte of a page may lie on the limit but not beyond it. From last - 1665 two pages of
  // 833 bytes end exactly at last; one byte further only the first fits.
  for (const SRow r : {SRow{last - 2 * kPage + 1, 2}, SRow{last - 2 * kPage + 2, 1}, SRow{last - kPage + 1, 1},
                       SRow{last - kPage + 2, 0}}) {
    int64_t first = 0;
    EXPECT_EQ(CKeyPage::WriteFreePages(index_, r.position, 2, kPage, kPage, &first), r.written) << r.position;
    // When no page fits, the first position is -1, which ends a free chain's use here and cannot
    // be mistaken for the 0 set before the call.
    EXPECT_EQ(first, r.written ? r.position : -1);
  }
  index_.Close();
  // Pages were written just below position 0x7FFFFFFF, so the file is about 2 GB long and is
  // removed at once.
  std::filesystem::remove(root_ + "/App/tree.ndx");
}
}  // namespace
