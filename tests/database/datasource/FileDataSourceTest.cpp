// The data source of a local data file, opened by its logical name through
// a database context, read, filtered, searched, written, counted, saved
// and copied, each checked against a model of the same records built with
// a fixed seed.
#include "database/engine/errors/ErrorReporting.h"
#include "database/localfile/DataFileLayout.h"
#include "tests/database/datasource/FileSourceFixture.h"

namespace {

// Ordered gives the model's record numbers sorted by an item, 0 for Code and 1 for Name, and Walk
// the numbers the source passes along a key, backwards when its second argument is true.
TEST_F(FileDataSourceTest, AKeyedTableOpensAsAFileSourceAndWalksItsKeysBothWaysAndDescending) {
  Open();
  EXPECT_EQ(source_->nGetKind(), kSourceFile);
  EXPECT_TRUE(source_->bIsOut()) << "a new source stands nowhere";
  Build(700);
  EXPECT_EQ(Walk(u"Code"), Ordered(0));
  EXPECT_EQ(Walk(u"Code", true), Reversed(Ordered(0)));
  EXPECT_EQ(Walk(u"Name"), Ordered(1));
  // Walk(nullptr) follows the current key, so the direction set here applies: its forward walk now
  // starts at the largest code.
  source_->SetCurrentKey(u"Code", kBrowseDescending);
  EXPECT_EQ(Walk(nullptr), Reversed(Ordered(0))) << "descending exchanges next and previous";
  EXPECT_EQ(Walk(nullptr, true), Ordered(0));
  EXPECT_EQ(std::u16string(source_->pszGetCurrentKeyName()), u"Code");
}

TEST_F(FileDataSourceTest, TheNthRecordAndReadsByNumberFollowTheModel) {
  Open();
  Build(400);
  const Numbers order = Ordered(0);
  const struct {
    uint32_t walk;
    int64_t count;
    // Counts start at 1 and indexes at 0, so the 37th record from the start is order[36] and the
    // 5th from the end is order[size - 5]. One step past the size is out, without an error.
    int64_t expected;  // index into the order, -1: out
  } rows[] = {{kWalkFirst, 1, 0},
              {kWalkFirst, 37, 36},
              {kWalkFirst, int64_t(order.size()), int64_t(order.size()) - 1},
              {kWalkFirst, int64_t(order.size()) + 1, -1},
              {kWalkLast, 1, int64_t(order.size()) - 1},
              {kWalkLast, 5, int64_t(order.size()) - 5}};
  for (const auto& row : rows) {
    const bool read = source_->bReadByKey(u"Code", row.walk, row.count, kReadRecordItself);
    EXPECT_EQ(read, row.expected >= 0) << row.walk << " " << row.count;
    if (read) {
      EXPECT_EQ(source_->wGetCurrentRecordNumber(), order[size_t(row.expected)]);
    }
  }
  // The counts add up from the current entry: the 10th is index 9, 20 further is 29, and 9 back is
  // 20.
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkFirst, 10, kReadRecordItself));
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkNext, 20, kReadRecordItself));
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), order[29]) << "the 20th after the 10th";
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkPrevious, 9, kReadRecordItself));
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), order[20]);
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkCurrent, 0, kReadRecordItself));
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), order[20]) << "count 0 stays";
  // The count goes in as the distance wanted and comes out as the records really passed. From
  // index 20 a move of 15 ends at 35.
  int64_t skipped = 15;
  EXPECT_TRUE(source_->bSkip(u"Code", &skipped));
  EXPECT_EQ(skipped, 15);
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), order[35]);
  // From index 35 only 35 records lie before, so the count comes back as 35, positive although the
  // move was backwards; the source is out, yet its current record is the first one.
  skipped = -100000;
  EXPECT_FALSE(source_->bSkip(u"Code", &skipped));
  EXPECT_EQ(skipped, 35) << "a move past the start reports the records passed";
  EXPECT_TRUE(source_->bIsOut());
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), order[0]) << "the last record passed";
  source_->SetCurrentKey(u"Code", kBrowseDescending);
  // order[0] is the last entry of a descending walk, so no step forward is possible and the count
  // is 0.
  skipped = 3;
  EXPECT_FALSE(source_->bSkip(u"Code", &skipped)) << "a descending walk has nothing after the smallest code";
  EXPECT_EQ(skipped, 0);
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), order[0]);
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkFirst, 1, kReadRecordItself));
  skipped = 2;
  EXPECT_TRUE(source_->bSkip(u"Code", &skipped));
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), order[order.size() - 3]);
  source_->SetCurrentKey(u"Code", kBrowseAscending);

  for (const auto& [number, record] : model_) {
    ASSERT_TRUE(source_->bReadRecord(number, 0, 0, true));
    EXPECT_EQ(Current().name, record.name);
    EXPECT_EQ(Current().amount, record.amount);
    EXPECT_EQ(source_->nGetRecordState(0), 1u);
  }
  EXPECT_FALSE(source_->bReadRecord(model_.rbegin()->first + 1000, 0, 0, true));
  EXPECT_TRUE(source_->bIsOut());
  EXPECT_EQ(source_->wGetRecordCount(), int64_t(model_.size()));
}

TEST_F(FileDataSourceTest, BoundedWalksKeepTheirBoundsAtTheExactEnds) {
  Open();
  Build(500);
  int32_t lowest = INT32_MAX, highest = INT32_MIN;
  // The exact ends of the codes are taken from the model, so the rows can place a bound right on,
  // one before or one after an existing value.
  for (const auto& [number, record] : model_) lowest = std::min(lowest, record.code), highest = std::max(highest, record.code);
  const struct {
    int32_t lower, upper;
  } rows[] = {{10, 20}, {lowest, lowest}, {lowest - 1, lowest}, {highest, highest}, {highest, highest + 1},
              {lowest - 50, highest + 50}, {highest + 1, highest + 9}, {30, 29}, {-5, -5}};
  for (const auto& row : rows) {
    // A filter that no record meets is still accepted with 1, even with the bounds reversed as in
    // 30..29; it only makes the walks empty and the count 0.
    ASSERT_EQ(source_->nFilterBetween(u"Code", Bytes(row.lower), 4, Bytes(row.upper), 4, nullptr), 1);
    const Numbers expected =
        Ordered(0, [&](const SModelRecord& record) { return record.code >= row.lower && record.code <= row.upper; });
    EXPECT_EQ(Walk(u"Code"), expected) << row.lower << ".." << row.upper;
    EXPECT_EQ(Walk(u"Code", true), Reversed(expected)) << row.lower << ".." << row.upper;
    EXPECT_EQ(source_->wGetKeyEntryCountInRange(u"Code", Bytes(row.lower), 4, Bytes(row.upper), 4),
              int64_t(expected.size()));
  }
  // An open lower end; the walk on another key keeps the filter.
  const int32_t upper = 3;
  // A null bound with length 0 leaves that end open. On Name the records keep name order, but
  // those with codes above 3 are passed over.
  source_->nFilterBetween(u"Code", nullptr, 0, Bytes(upper), 4, nullptr);
  EXPECT_EQ(Walk(u"Code"), Ordered(0, [](const SModelRecord& record) { return record.code <= 3; }));
  EXPECT_EQ(Walk(u"Name"), Ordered(1, [](const SModelRecord& record) { return record.code <= 3; }));
  EXPECT_TRUE(source_->bIsFiltered(u"Code"));
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkFirst, 1, kReadRecordItself));
  EXPECT_TRUE(source_->bIsFiltered(u"Name")) << "a key without bounds while the filter key is current";
  // Switching off keeps the bounds stored, so ActivateFilter can bring them back without giving
  // them again; RemoveFilter drops them.
  source_->DeactivateFilter(u"*");
  EXPECT_EQ(Walk(u"Code"), Ordered(0)) << "switched off";
  source_->ActivateFilter(u"Code");
  EXPECT_EQ(Walk(u"Code").size(), Ordered(0, [](const SModelRecord& record) { return record.code <= 3; }).size());
  source_->RemoveFilter(true);
  EXPECT_FALSE(source_->bIsFiltered(nullptr));
  EXPECT_EQ(Walk(u"Code"), Ordered(0));
}

// On a descending key the smaller value is still given first, as on an ascending one; the walk
// then goes from 20 down to 10.
TEST_F(FileDataSourceTest, BoundsOfADescendingKeyAreGivenInValueOrder) {
  Open(kKeyWithDuplicates | kKeyDescending);
  Build(300);
  EXPECT_EQ(Walk(u"Code"), Ordered(0, nullptr, true)) << "the key's own order";
  const int32_t lower = 10, upper = 20;
  source_->nFilterBetween(u"Code", Bytes(lower), 4, Bytes(upper), 4, nullptr);
  const Numbers expected =
      Ordered(0, [](const SModelRecord& record) { return record.code >= 10 && record.code <= 20; }, true);
  // An empty result would make the comparisons below hold for the wrong reason.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(Walk(u"Code"), expected);
  EXPECT_EQ(Walk(u"Code", true), Reversed(expected));
  EXPECT_EQ(source_->wGetKeyEntryCountInRange(u"Code", Bytes(lower), 4, Bytes(upper), 4), int64_t(expected.size()));
  auto image = [](int32_t value) { return std::vector<uint8_t>(Bytes(value), Bytes(value) + 4); };
  // The two ranges give codes 40 down to 30 and then 12 down to 5: the list's order decides
  // between ranges, the key's order within one.
  source_->nFilterRanges(u"Code", {{image(30), image(40)}, {image(5), image(12)}});
  Numbers ranges = Ordered(0, [](const SModelRecord& record) { return record.code >= 30 && record.code <= 40; }, true);
  const Numbers second =
      Ordered(0, [](const SModelRecord& record) { return record.code >= 5 && record.code <= 12; }, true);
  ranges.insert(ranges.end(), second.begin(), second.end());
  EXPECT_EQ(Walk(u"Code"), ranges) << "ranges in their order, each in the key's order";
}

// A damaged index gives the model's records or an engine error, never
// other records and never a crash.
TEST_F(FileDataSourceTest, ADamagedIndexGivesTheRightRecordsOrAnEngineError) {
  // mustFail marks damage that has to be noticed both by the walks and by the index check. For the
  // other rows an unnoticed change is accepted as long as the walks still give the model's
  // records.
  const struct {
    const char* what;
    std::function<void(std::string&)> damage;
    bool mustFail;
  } rows[] = {
      {"one byte short", [](std::string& bytes) { bytes.pop_back(); }, false},
      {"cut to its first half", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }, true},
      {"cut one byte short of its first half", [](std::string& bytes) { bytes.resize(bytes.size() / 2 - 1); }, true},
      {"every 29th byte run zeroed",
       [](std::string& bytes) {
         // Four bytes are cleared at 60, 89, 118 and so on; stopping 29 bytes before the end keeps
         // each run of four inside the string.
         for (size_t at = 60; at + 29 < bytes.size(); at += 29) std::fill_n(bytes.begin() + std::ptrdiff_t(at), 4, 0);
       },
       true},
      {"bytes flipped in the middle",
       [](std::string& bytes) {
         for (size_t at = bytes.size() / 2; at < bytes.size() / 2 + 64; ++at) bytes[at] = char(~bytes[at]);
       },
       false},
  };
  for (const auto& row : rows) {
    Open();
    Build(300);
    // The index is changed on disk while the context still has the file open, so the walks below
    // run on an open source over a damaged index.
    std::string bytes = ReadHost("App/orders.ndx");
    row.damage(bytes);
    WriteHost("App/orders.ndx", bytes);
    std::vector<Numbers> walks;
    // The first error ends the lambda, so walks may hold only some of the four lists; they are
    // compared only when nothing was raised.
    const CXError raised = Raised([&] {
      for (const char16_t* key : {u"Code", u"Name"}) {
        walks.push_back(Walk(key));
        walks.push_back(Walk(key, true));
      }
    });
    // The check may report damage by raising or by answering false, and either one counts as
    // finding it.
    bool sound = true;
    const CXError checked = Raised([&] { sound = source_->bCheckIndex(u"*", nullptr); });
    if (row.mustFail) {
      EXPECT_TRUE(checked.nCode != 0 || !sound) << row.what << ": the index check finds it";
    }
    if (raised.nCode == 0) {
      EXPECT_FALSE(row.mustFail) << row.what;
      const std::vector<Numbers> expected = {Ordered(0), Reversed(Ordered(0)), Ordered(1), Reversed(Ordered(1))};
      EXPECT_EQ(walks, expected) << row.what;
    }
    // The context goes first, so that it no longer holds the files; then model and files are
    // removed and the next row starts from a new, undamaged file.
    manager_.ReleaseContext(context_);
    context_ = nullptr;
    model_.clear();
    std::filesystem::remove(root_ + "/App/orders.fic");
    std::filesystem::remove(root_ + "/App/orders.ndx");
  }
}

TEST_F(FileDataSourceTest, ConditionalPrefixAndMultiRangeWalksReadEachAcceptedRecordOnce) {
  Open();
  Build(500);
  const CItemDescription& amount = Item(2);
  const int32_t lower = 0, upper = 60;
  // The function sees only the record buffer and copies the 4 bytes of Amount out of it. It keeps
  // a reference to the item description, which must outlive the filter; RemoveFilter below ends
  // that need.
  source_->nFilterBetween(u"Code", Bytes(lower), 4, Bytes(upper), 4, [&amount](const CRecordBuffer& record) {
    int32_t value = 0;
    std::memcpy(&value, record.pGetItemValue(amount, 0), 4);
    return value % 3 == 0;
  });
  auto kept = [](const SModelRecord& record) { return record.code >= 0 && record.code <= 60 && record.amount % 3 == 0; };
  EXPECT_EQ(Walk(u"Code"), Ordered(0, kept));
  EXPECT_EQ(Walk(u"Code", true), Reversed(Ordered(0, kept)));
  source_->RemoveFilter(true);
  source_->FilterWithCondition([&amount](const CRecordBuffer& record) {
    int32_t value = 0;
    std::memcpy(&value, record.pGetItemValue(amount, 0), 4);
    return value < 100;
  });
  EXPECT_EQ(Walk(u"Name"), Ordered(1, [](const SModelRecord& record) { return record.amount < 100; }));
  source_->RemoveFilter(true);

  for (const char* prefix : {"ab", "c", "aaaa", "b"}) {
    // The prefix is a zero-terminated text and -1 stands where a length would be. The model side
    // uses rfind at position 0, which matches only at the start of the name.
    source_->pszFilterStartsWith(u"Name", reinterpret_cast<const uint8_t*>(prefix), -1);
    const Numbers expected =
        Ordered(1, [&](const SModelRecord& record) { return record.name.rfind(prefix, 0) == 0; });
    EXPECT_EQ(Walk(u"Name"), expected) << prefix;
    EXPECT_EQ(Walk(u"Name", true), Reversed(expected)) << prefix;
  }

  // Overlapping ranges, given out of order: each record once, in the range
  // that first holds it.
  auto image = [](int32_t value) { return std::vector<uint8_t>(Bytes(value), Bytes(value) + 4); };
  // Codes 40 to 45 lie in the first two ranges. They come out with 40..50, which is listed first,
  // so the second range adds only 10 to 39.
  const std::vector<std::pair<int32_t, int32_t>> ranges = {{40, 50}, {10, 45}, {-20, -15}, {200, 300}};
  std::vector<std::pair<std::vector<uint8_t>, std::vector<uint8_t>>> images;
  for (const auto& [low, high] : ranges) images.push_back({image(low), image(high)});
  ASSERT_EQ(source_->nFilterRanges(u"Code", images), 1);
  Numbers expected;
  // Builds the expected list range by range, dropping a record that an earlier range already
  // holds.
  for (size_t n = 0; n < ranges.size(); ++n) {
    const Numbers part = Ordered(0, [&](const SModelRecord& record) {
      for (size_t earlier = 0; earlier < n; ++earlier)
        if (record.code >= ranges[earlier].first && record.code <= ranges[earlier].second) return false;
      return record.code >= ranges[n].first && record.code <= ranges[n].second;
    });
    expected.insert(expected.end(), part.begin(), part.end());
  }
  EXPECT_EQ(Walk(u"Code"), expected);
  EXPECT_EQ(Walk(u"Code", true), Reversed(expected));
  EXPECT_EQ(std::set<int64_t>(expected.begin(), expected.end()).size(), expected.size());
}

TEST_F(FileDataSourceTest, SearchesPlaceTheSourceOnTheFirstMatchOrTheNextEntry) {
  Open();
  Build(400);
  std::set<int32_t> codes;
  for (const auto& [number, record] : model_) codes.insert(record.code);
  // The values step by 3 from -22 to 101 whatever codes the model holds, so a value need not exist
  // as a code.
  for (int32_t value = -22; value <= 102; value += 3) {
    const Numbers from = Ordered(0, [&](const SModelRecord& record) { return record.code >= value; });
    // The answer tells whether the exact value exists; the source is placed either way, on the
    // first entry at or above it. Only when no such entry exists is it out.
    const bool found = source_->bSearchRange(u"Code", Bytes(value), 4, kSearchForward | kReadRecordItself, false);
    EXPECT_EQ(found, codes.count(value) == 1) << value;
    EXPECT_EQ(source_->bIsOut(), from.empty()) << value;
    if (from.empty()) continue;
    EXPECT_EQ(source_->wGetCurrentRecordNumber(), from[0]) << value;
    if (from.size() > 1) {
      ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkNext, 1, kReadRecordItself));
      EXPECT_EQ(source_->wGetCurrentRecordNumber(), from[1]);
    }
    const Numbers upTo = Ordered(0, [&](const SModelRecord& record) { return record.code <= value; });
    // Without kSearchForward the search places the source on the last entry at or below the value:
    // with several records of the same code, the last of them.
    source_->bSearchRange(u"Code", Bytes(value), 4, kReadRecordItself, false);
    EXPECT_EQ(source_->bIsOut(), upTo.empty()) << value;
    if (!upTo.empty()) {
      EXPECT_EQ(source_->wGetCurrentRecordNumber(), upTo.back()) << "backwards: the last match";
    }
  }
  // A generic search on a text prefix, and one that the filter would hide.
  const Numbers withB = Ordered(1, [](const SModelRecord& record) { return record.name >= "b"; });
  EXPECT_TRUE(source_->bSearchRange(u"Name", reinterpret_cast<const uint8_t*>("b"), -1, kSearchForward, true));
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), withB[0]);
  const int32_t low = 50, high = 60;
  source_->nFilterBetween(u"Code", Bytes(low), 4, Bytes(high), 4, nullptr);
  // The value 5 lies outside the filter 50..60, so the two calls differ: bSeekIgnoringFilter lands
  // on the first code from 5 up, bSearchRange on the first one from 50 up.
  const int32_t probe = 5;
  const Numbers fromFive = Ordered(0, [](const SModelRecord& record) { return record.code >= 5; });
  // Name is made the current key first, to show that the search on Code does not change it.
  ASSERT_TRUE(source_->bReadByKey(u"Name", kWalkFirst, 1, kReadRecordItself));
  source_->bSeekIgnoringFilter(u"Code", Bytes(probe), 4, kSearchForward);
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), fromFive[0]) << "the filter is suspended";
  EXPECT_EQ(std::u16string(source_->pszGetCurrentKeyName()), u"Name") << "the key searched stays aside";
  source_->bSearchRange(u"Code", Bytes(probe), 4, kSearchForward, false);
  EXPECT_EQ(source_->wGetCurrentRecordNumber(),
            Ordered(0, [](const SModelRecord& record) { return record.code >= 50 && record.code <= 60; })[0])
      << "the filter's lower bound comes first";
  EXPECT_TRUE(source_->bIsFiltered(u"Code")) << "and it is back";
}

TEST_F(FileDataSourceTest, AKeyWalkGoesOnPastARecordAnotherSourceAddedToTheFile) {
  Open();
  Build(30);
  Numbers expected = Ordered(0);
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkFirst, 1, kReadRecordItself));
  Numbers walked{source_->wGetCurrentRecordNumber()};
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkNext, 1, kReadRecordItself));
  walked.push_back(source_->wGetCurrentRecordNumber());
  // A copy of the source shares the file: its add writes the key page
  // the walk stands on.
  CCloneMap map;
  CFileDataSource* other = source_->pDuplicate(map);
  // The expected order was taken before the add, and the new record is put at its end: code 500
  // must stay above the codes Build makes.
  const int32_t last = 500;
  other->pGetCurrentRecordBuffer()->WriteRawValue(Item(0), Bytes(last), 4, 0);
  ASSERT_TRUE(other->bAddRecord(0));
  expected.push_back(other->wGetCurrentRecordNumber());
  other->ReleaseReference();
  while (source_->bReadByKey(u"Code", kWalkNext, 1, kReadRecordItself))
    walked.push_back(source_->wGetCurrentRecordNumber());
  EXPECT_EQ(walked, expected);
}

TEST_F(FileDataSourceTest, PositionsCountsAndCopiesFollowTheModel) {
  Open();
  Build(300);
  const Numbers order = Ordered(0);
  const Numbers byName = Ordered(1);
  // The two reads leave a place on each key: index 9 on Name and index 39 on Code, with Code
  // current.
  ASSERT_TRUE(source_->bReadByKey(u"Name", kWalkFirst, 10, kReadRecordItself));
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkFirst, 40, kReadRecordItself));
  // The first keeps the place on Code, the second the places on both keys; the walks after them
  // then move both keys away.
  std::unique_ptr<CFilePosition> one = source_->pSavePosition(u"Code");
  std::unique_ptr<CFilePosition> every = source_->pSavePosition(u"*");
  Walk(u"Code", true);
  Walk(u"Name");
  source_->RestorePosition(every.get());
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), order[39]);
  // The saved place on Name was index 9, so the next entry is byName[10], although the record
  // restored came from Code.
  ASSERT_TRUE(source_->bReadByKey(u"Name", kWalkNext, 1, kReadRecordItself));
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), byName[10]) << "every key's entry came back";
  source_->RestorePosition(one.get());
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), order[39]);
  // bRead takes no key name and goes along the current key, from index 39 to 40.
  ASSERT_TRUE(source_->bRead(kWalkNext, 1, kReadRecordItself));
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), order[40]) << "the saved key is current and goes on from its entry";

  CCloneMap map;
  CFileDataSource* copy = source_->pDuplicate(map);
  // The map remembers which source was copied, so the second call hands back the same copy, not a
  // further one.
  EXPECT_EQ(source_->pDuplicate(map), copy) << "one copy per map";
  EXPECT_EQ(copy->pGetPhysicalFile(), source_->pGetPhysicalFile()) << "the file is shared";
  EXPECT_EQ(copy->wGetCurrentRecordNumber(), order[40]);
  ASSERT_TRUE(copy->bReadByKey(u"Code", kWalkNext, 1, kReadRecordItself));
  EXPECT_EQ(copy->wGetCurrentRecordNumber(), order[41]);
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), order[40]) << "each walks on its own";
  copy->ReleaseReference();

  EXPECT_EQ(source_->wGetRecordCount(), int64_t(model_.size()));
  EXPECT_TRUE(source_->bComputeStatistics(u"Code"));
  EXPECT_EQ(source_->wGetKeyEntryCount(u"Code"), int64_t(model_.size()));
  // An item without a key counts as -1, which cannot be taken for an empty range, whose count is
  // 0.
  EXPECT_EQ(source_->wGetKeyEntryCount(u"Amount"), -1) << "no key";
  EXPECT_EQ(source_->wGetKeyEntryCountInRange(u"Code", nullptr, 0, nullptr, 0), int64_t(model_.size()));
  EXPECT_EQ(source_->wGetKeyEntryCountInRange(u"Amount", nullptr, 0, nullptr, 0), -1);
  // Counting a range on another key makes it current, unless the NoSelect
  // form counts.
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkFirst, 1, kReadRecordItself));
  EXPECT_EQ(source_->wGetKeyEntryCountInRangeNoSelect(u"Name", nullptr, 0, nullptr, 0), int64_t(model_.size()));
  EXPECT_EQ(std::u16string(source_->pszGetCurrentKeyName()), u"Code");
  EXPECT_EQ(source_->wGetKeyEntryCountInRangeNoSelect(u"Amount", nullptr, 0, nullptr, 0), -1);
  EXPECT_EQ(std::u16string(source_->pszGetCurrentKeyName()), u"Code");
  EXPECT_EQ(source_->wGetKeyEntryCountInRange(u"Name", nullptr, 0, nullptr, 0), int64_t(model_.size()));
  EXPECT_EQ(std::u16string(source_->pszGetCurrentKeyName()), u"Name");
  // The report starts as "?" to show that a check without findings overwrites it with empty text.
  std::u16string report = u"?";
  EXPECT_TRUE(source_->bCheckIndex(u"*", &report));
  EXPECT_EQ(report, u"");
  EXPECT_TRUE(source_->bCheckIndex(u"Name", &report));
  EXPECT_TRUE(source_->bCheckIndex(u"Amount", nullptr)) << "no key, nothing to check";
}

TEST_F(FileDataSourceTest, ReadsAndWritesThatCannotBeDoneRaiseTheirErrors) {
  Open();
  // The rows rely on the state Open leaves: the file is empty, no key has been placed and there is
  // no current record.
  const struct {
    const char* what;
    std::function<void()> call;
    uint32_t code;
  } rows[] = {
      {"next on a key never placed", [&] { source_->bReadByKey(u"Code", kWalkNext, 1, 1); }, 71025},
      {"current record without one", [&] { source_->bReadRecord(0, 0, 0, true); }, 70403},
      {"modify without a current record", [&] { source_->bModifyRecord(0, 0); }, 70403},
      {"delete past the file", [&] { source_->bDeleteAt(5); }, 70412},
      {"cross out past the file", [&] { source_->bCrossAt(5); }, 70412},
      {"an item that is no key", [&] { source_->bReadByKey(u"Amount", kWalkFirst, 1, 1); }, 71032},
      {"a walk type that does not exist", [&] { source_->bReadByKey(u"Code", 5, 1, 1); }, 72302},
  };
  for (const auto& row : rows) EXPECT_EQ(uint32_t(Raised(row.call).nCode), row.code) << row.what;
  // A first read on an empty file answers false, while a next read without a place raised 71025
  // above.
  EXPECT_FALSE(source_->bReadByKey(u"Code", kWalkFirst, 1, 1)) << "an empty file is out at once";
  EXPECT_TRUE(source_->bIsOut());
  EXPECT_FALSE(source_->bIsFound());
  // A filter on an item without a key is refused by the answer 0, not by an error.
  EXPECT_EQ(source_->nFilterBetween(u"Amount", nullptr, 0, nullptr, 0, nullptr), 0);
}

TEST_F(FileDataSourceTest, TheNonThrowingFormsAnswerZeroWithTheErrorFilled) {
  Open();
  const struct {
    const char* what;
    std::function<bool(CXError*)> call;
    uint32_t code;
  } rows[] = {
      {"next on a key never placed", [&](CXError* error) { return source_->bReadByKeySafe(u"Code", kWalkNext, 1, 1, error); },
       71025},
      {"current record without one", [&](CXError* error) { return source_->bReadRecordSafe(0, 0x08, error); }, 70403},
      {"delete past the file",
       [&](CXError* error) {
         // The delete takes the record to remove from the number in the buffer, so a number past
         // the file is written there; the error is the one bDeleteAt(5) raised above.
         source_->pGetCurrentRecordBuffer()->SetRecordNumber(9);
         return source_->bDeleteRecordSafe(*source_->pGetCurrentRecordBuffer(), 0, error);
       },
       70412},
  };
  for (const auto& row : rows) {
    CXError error;
    EXPECT_FALSE(row.call(&error)) << row.what;
    // The language sees the error under its published number.
    EXPECT_EQ(uint32_t(error.nCode), nPublishedNumberOf(row.code)) << row.what;
    // nShownCode is the published number less 70000: a published 70550 would show as 550.
    EXPECT_EQ(error.nShownCode, int32_t(nPublishedNumberOf(row.code)) - 70000) << row.what;
    EXPECT_FALSE(row.call(nullptr)) << row.what << ": no error object";
  }
  // One cloned buffer serves for the add, the change and the delete; the caller holds it and
  // releases it at the end.
  CRecordBuffer* record = source_->pCloneRecordBufferSafe(kCloneData, nullptr, nullptr);
  ASSERT_NE(record, nullptr);
  const int32_t code = 12;
  record->WriteRawValue(Item(0), Bytes(code), 4, 0);
  CXError error;
  ASSERT_TRUE(source_->bAddRecordFromSafe(*record, 0, &error));
  const int64_t added = source_->wGetCurrentRecordNumber();
  const int32_t changed = 13;
  record->WriteRawValue(Item(0), Bytes(changed), 4, 0);
  // The change and the delete find the record by the number in the buffer, so the number the add
  // gave is put there first.
  record->SetRecordNumber(added);
  ASSERT_TRUE(source_->bModifyRecordFromSafe(*record, nullptr, 0, &error));
  ASSERT_TRUE(source_->bReadByKeySafe(u"Code", kWalkFirst, 1, kReadRecordItself, &error));
  EXPECT_EQ(Current().code, 13);
  EXPECT_TRUE(source_->bDeleteRecordSafe(*record, 0, &error));
  EXPECT_EQ(source_->wGetRecordCount(), 0);
  record->Release();
}

// A delete asked to keep the source's stamps leaves the slot with the
// counter and time of the image the source holds; any other delete counts
// as a write of the record.
TEST_F(FileDataSourceTest, ADeleteKeepsTheStampsOfTheSourcesImageOnlyWhenAsked) {
  Open();
  for (int32_t code = 1; code <= 2; ++code) {
    Fill({code, "r", 0});
    ASSERT_TRUE(source_->bAddRecord(0));
  }
  auto& file = static_cast<CLocalFile&>(*source_->pGetPhysicalFile());
  // Reads counter and time from the record's slot in the file, past the source and its buffer, so
  // it also works once the record is deleted.
  const auto stamps = [&](int64_t number) {
    uint16_t counter = 0;
    uint32_t time = 0;
    uint8_t state = 0;
    file.AccessRecordStamps(number, &counter, &time, &state, kStampsRead);
    return std::pair{counter, time};
  };
  const struct {
    int64_t record;
    uint32_t options;
    bool kept;
  } rows[] = {{1, 0, false}, {2, kWriteKeepStamp, true}};
  for (const auto& row : rows) {
    const auto [counter, time] = stamps(row.record);
    ASSERT_TRUE(source_->bReadRecord(row.record, 0, 0, true));
    // 500 and 1234 are set only in the source's buffer and not written. They reach the slot in the
    // second row alone, where kWriteKeepStamp is given.
    CRecordBuffer& current = *source_->pGetCurrentRecordBuffer();
    current.SetCounter(500);
    current.SetTimeStamp(1234);
    ASSERT_TRUE(context_->DeleteRecordWithOptions(u"Orders", row.record, row.options)) << row.options;
    EXPECT_EQ(file.GetRecordState(row.record), kStateDeleted);
    if (row.kept) {
      EXPECT_EQ(stamps(row.record), (std::pair<uint16_t, uint32_t>{500, 1234}));
    } else {
      // The slot's own counter goes up by one, and the cast lets 65535 wrap to 0 as a 16-bit
      // counter does. The time may be unchanged when both writes fall in one tick, hence no strict
      // comparison.
      EXPECT_EQ(stamps(row.record).first, uint16_t(counter + 1));
      EXPECT_GE(stamps(row.record).second, time);
    }
  }
}

TEST_F(FileDataSourceTest, ADeletedRecordIsNeitherDeletedAgainNorModifiedAndTheCountsStay) {
  Open();
  Build(40);
  const int64_t gone = model_.begin()->first;
  ASSERT_TRUE(source_->bDeleteAt(gone));
  model_.erase(gone);
  const struct {
    const char* what;
    std::function<void()> call;
  } rows[] = {
      {"delete", [&] { source_->bDeleteAt(gone); }},
      {"cross out", [&] { source_->bCrossAt(gone); }},
      {"modify", [&] { source_->bModifyRecord(gone, 0); }},
  };
  for (const auto& row : rows) EXPECT_EQ(uint32_t(Raised(row.call).nCode), 70412u) << row.what;
  EXPECT_EQ(source_->nGetRecordState(gone), 4u);
  const int64_t crossed = model_.rbegin()->first;
  // Crossing out again is accepted, unlike a second delete, and must not lower the count twice.
  for (int twice = 0; twice < 2; ++twice) ASSERT_TRUE(source_->bCrossAt(crossed));
  model_.erase(crossed);
  EXPECT_EQ(source_->nGetRecordState(crossed), 2u);
  EXPECT_EQ(source_->wGetRecordCount(), int64_t(model_.size())) << "a second cross-out is not counted";
  const size_t before = model_.size();
  // After the delete one slot is free. If both adds took it, the second would overwrite the first
  // in the model, which is keyed by number, and the size would grow by 1 instead of 2.
  Fill({1, "x", 2});
  ASSERT_TRUE(source_->bAddRecord(0));
  model_[source_->wGetCurrentRecordNumber()] = {1, "x", 2};
  Fill({3, "y", 4});
  ASSERT_TRUE(source_->bAddRecord(0));
  model_[source_->wGetCurrentRecordNumber()] = {3, "y", 4};
  EXPECT_EQ(model_.size(), before + 2) << "the freed slot is used once";
  EXPECT_EQ(Walk(u"Code"), Ordered(0));
}

TEST_F(FileDataSourceTest, AUniqueKeyRefusesASecondValueAndTheSourceKeepsItsRecord) {
  Open(kKeyUnique);
  Fill({7, "a", 1});
  ASSERT_TRUE(source_->bAddRecord(0));
  Fill({7, "b", 2});
  // The refused add must leave neither a second record nor a key entry of its own, so the count
  // stays 1 and the key's first entry is still "a".
  EXPECT_EQ(uint32_t(Raised([&] { source_->bAddRecord(0); }).nCode), 70907u);
  EXPECT_EQ(source_->wGetRecordCount(), 1);
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkFirst, 1, kReadRecordItself));
  EXPECT_EQ(Current().name, "a");
}

TEST_F(FileDataSourceTest, RecordsCollectedByAWalkAreModifiedOrDeletedAfterIt) {
  Open();
  Build(300);
  const CItemDescription& amount = Item(2);
  // The rows build on each other: the deletes of the second row work on what the first one
  // changed, and the model is updated after each.
  const struct {
    uint32_t kind;
    int32_t lower, upper;
  } rows[] = {{kSetModify, 10, 30}, {kSetDelete, 0, 15}, {kSetDelete, 500, 600}};
  for (const auto& row : rows) {
    source_->nFilterBetween(u"Code", Bytes(row.lower), 4, Bytes(row.upper), 4, nullptr);
    // Records are only collected during the walk and changed afterwards, so that a delete does not
    // alter the key being walked.
    source_->CreateRecordNumberSet();
    for (bool more = source_->bReadByKey(u"Code", kWalkFirst, 1, kReadRecordItself); more;
         more = source_->bReadByKey(u"Code", kWalkNext, 1, kReadRecordItself)) {
      EXPECT_TRUE(source_->AddCurrentRecordToSet());
      EXPECT_TRUE(source_->AddCurrentRecordToSet()) << "a second time keeps one entry (a second delete would fail)";
    }
    auto inRange = [&](const SModelRecord& record) { return record.code >= row.lower && record.code <= row.upper; };
    const int32_t zero = -1;
    // The function sets Amount to -1, which the model repeats for kSetModify; for kSetDelete the
    // model drops the records instead.
    source_->ApplyToRecordNumberSet(
        {row.kind, [&](CRecordBuffer& record) { record.WriteRawValue(amount, Bytes(zero), 4, 0); }}, kSetTimeSlices);
    source_->DeleteRecordNumberSet();
    // erase gives the entry after the one removed, so the loop header must not advance by itself.
    for (auto at = model_.begin(); at != model_.end();) {
      if (!inRange(at->second)) {
        ++at;
      } else if (row.kind == kSetDelete) {
        at = model_.erase(at);
      } else {
        (at++)->second.amount = -1;
      }
    }
    // The filter is still in force until here and would hide the rest of the records from the walk
    // below.
    source_->RemoveFilter(true);
    EXPECT_EQ(Walk(u"Code"), Ordered(0)) << row.kind;
    for (const auto& [number, record] : model_) {
      ASSERT_TRUE(source_->bReadRecord(number, 0, 0, true));
      EXPECT_EQ(Current().amount, record.amount);
    }
  }
}

}  // namespace

TEST_F(FileDataSourceTest, APlaceInRecordOrderReadsTheRecordOfItsShareOfTheSlots) {
  Open();
  for (int32_t code = 1; code <= 5; ++code) {
    Fill({code, "r", 0});
    ASSERT_TRUE(source_->bAddRecord(0));
  }
  // "Amount" is no key: five slots, a fifth of the places each.
  const struct {
    uint32_t perMille;
    int64_t record;
  } rows[] = {{1, 1}, {199, 1}, {200, 1}, {399, 1}, {400, 2}, {999, 4}, {1000, 5}};
  // The record is the share of the 5 slots rounded down, but at least 1: 399 * 5 / 1000 gives 1,
  // 400 gives 2, 999 gives 4, and 1 gives 0, which is raised to 1.
  for (const auto& row : rows) {
    EXPECT_TRUE(source_->bSetPosition(u"Amount", row.perMille, 0, 0)) << row.perMille;
    EXPECT_EQ(source_->wGetCurrentRecordNumber(), row.record) << row.perMille;
    EXPECT_EQ(Current().code, int32_t(row.record)) << row.perMille;
  }
  for (int64_t record = 1; record <= 5; ++record) {
    ASSERT_TRUE(source_->bReadRecord(record, 0, 0, true));
    // The way back is record * 1000 / 5, so record 3 stands at 600, and 600 * 5 / 1000 leads to 3
    // again.
    const int32_t place = source_->nGetCurrentPosition(u"Amount", 0);
    EXPECT_EQ(place, int32_t(record * 200));
    ASSERT_TRUE(source_->bSetPosition(u"Amount", uint32_t(place), 0, 0));
    EXPECT_EQ(source_->wGetCurrentRecordNumber(), record) << "the place read back leads to its record";
  }
  ASSERT_TRUE(source_->bDeleteAt(1));
  EXPECT_TRUE(source_->bSetPosition(u"Amount", 1, 0, 0));
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), 2) << "the nearest active record after a deleted slot";
}

TEST_F(FileDataSourceTest, APlaceInAnEmptyFileIsOut) {
  Open();
  // There is no slot to take a share of, so the answer is false and no error is raised.
  EXPECT_FALSE(source_->bSetPosition(u"Amount", 1, 0, 0));
  EXPECT_TRUE(source_->bIsOut());
}

// The reindex: the keys rebuilt from the records whatever the index held,
// the progress byte of the data file (byte 66 of its file block, at 86)
// back to 0 after a run and after a failure, a run refused while another
// one is marked, the compaction renumbering the records into the holes.
constexpr size_t kProgressByte = 20 + 66;

TEST_F(FileDataSourceTest, AReindexRebuildsEveryKeyFromTheRecords) {
  for (const bool compact : {false, true}) {
    Open();
    Build(300);
    // The source is put on the key so that the checks after the reindex show the place being given
    // up.
    ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkFirst, 1, kReadRecordItself));
    ASSERT_TRUE(source_->bIsKeyPositionedAt(0));
    std::string bytes = ReadHost("App/orders.ndx");
    for (size_t at = 60; at + 29 < bytes.size(); at += 29) std::fill_n(bytes.begin() + std::ptrdiff_t(at), 4, 0);
    WriteHost("App/orders.ndx", bytes);
    const size_t before = ReadHost("App/orders.fic").size();
    CProgressGauge gauge;
    ASSERT_EQ(Raised([&] { source_->Reindex(compact ? kReindexCompact : 0, &gauge, 80); }).nCode, 0) << compact;
    EXPECT_FALSE(source_->bIsKeyPositionedAt(0)) << "the rebuilt key is browsed from its start";
    EXPECT_FALSE(source_->pGetKeyCursorAt(0)->bIsPositioned());
    EXPECT_EQ(gauge.dGetPosition(), 100.0);
    EXPECT_EQ(ReadHost("App/orders.fic")[kProgressByte], 0);
    EXPECT_TRUE(source_->bCheckIndex(u"*", nullptr)) << compact;
    if (compact) {
      // The records now fill the first slots: the model follows the walk.
      std::multiset<int32_t> codes, walked;
      // Nothing is assumed about which record moves to which number: the codes are compared as a
      // multiset, so equal codes count as often as they occur, and the model then takes over the
      // new numbers.
      for (const auto& [number, record] : model_) codes.insert(record.code);
      Model renumbered;
      for (int64_t n = 1; n <= int64_t(model_.size()); ++n) {
        ASSERT_TRUE(source_->bReadRecord(n, 0, 0, true)) << n;
        renumbered[n] = Current();
        walked.insert(renumbered[n].code);
      }
      EXPECT_EQ(walked, codes);
      // This relies on Build leaving slots that the compaction can free.
      EXPECT_LT(ReadHost("App/orders.fic").size(), before);
      model_ = renumbered;
    }
    EXPECT_EQ(Walk(u"Code"), Ordered(0)) << compact;
    EXPECT_EQ(Walk(u"Name", true), Reversed(Ordered(1))) << compact;
    manager_.ReleaseContext(context_);
    context_ = nullptr;
    model_.clear();
    std::filesystem::remove(root_ + "/App/orders.fic");
    std::filesystem::remove(root_ + "/App/orders.ndx");
  }
}

TEST_F(FileDataSourceTest, AReindexMarkedAsRunningIsRefusedAndAFailedOneLeavesNoMark) {
  Open();
  Build(40);
  // The file is closed before its bytes are changed by hand, and opened again with the mark of 50
  // in place.
  manager_.ReleaseContext(context_);
  context_ = nullptr;
  std::string data = ReadHost("App/orders.fic");
  data[kProgressByte] = 50;
  WriteHost("App/orders.fic", data);
  const std::string index = ReadHost("App/orders.ndx");
  Open();
  const auto* file = dynamic_cast<CLocalFile*>(source_->pGetPhysicalFile());
  ASSERT_NE(file, nullptr);
  // Another program reindexing holds the lock byte while its mark is set.
  const platform::FileHandle other =
      platform::OpenFile(file->DataPath(), platform::kFileAccessRead | platform::kFileAccessWrite,
                         platform::kFileShareRead | platform::kFileShareWrite, platform::kOpenExisting,
                         platform::kFileAttributeNormal);
  ASSERT_NE(other, platform::kInvalidFileHandle);
  ASSERT_TRUE(platform::LockFileRange(other, kReindexLockByte, 1, true));
  // A server's reindex is refused before anything else is looked at.
  for (const uint32_t options : {0x800u, 0x1800u})
    EXPECT_EQ(Raised([&] { source_->Reindex(options, nullptr, 80); }).nCode, 71512) << options;
  EXPECT_EQ(Raised([&] { source_->Reindex(0, nullptr, 80); }).nCode, int32_t(kErrReindexRunning));
  EXPECT_EQ(ReadHost("App/orders.fic")[kProgressByte], 50);
  EXPECT_EQ(ReadHost("App/orders.ndx"), index);
  // While the other handle holds the lock the wait answers the mark itself, 50, and not just that
  // a run is going on.
  EXPECT_EQ(source_->pGetPhysicalFile()->nWaitForReindex(nullptr), 50);
  EXPECT_TRUE(source_->pGetPhysicalFile()->bIsOpen()) << "its users keep the file";

  // That program gone, its mark is left over: it stops nobody.
  platform::CloseFile(other);
  // Closing the handle let its lock go, so the answer is 0 although nothing here has rewritten the
  // mark yet; the reindex after it does that.
  EXPECT_EQ(source_->pGetPhysicalFile()->nWaitForReindex(nullptr), 0);
  source_->Reindex(0, nullptr, 80);
  EXPECT_EQ(ReadHost("App/orders.fic")[kProgressByte], 0);
  EXPECT_EQ(Walk(u"Code"), Ordered(0));
  // An index file that cannot be made fails the run half-way.
  std::filesystem::remove(root_ + "/App/orders.ndx");
  // A folder with the index file's name makes creating the index fail after the run has begun.
  std::filesystem::create_directory(root_ + "/App/orders.ndx");
  EXPECT_THROW(source_->Reindex(0, nullptr, 80), _CXErrorModule7);
  EXPECT_EQ(ReadHost("App/orders.fic")[kProgressByte], 0);
  EXPECT_EQ(source_->pGetPhysicalFile()->nWaitForReindex(nullptr), 0);
  std::filesystem::remove(root_ + "/App/orders.ndx");
}

TEST_F(FileDataSourceTest, AnIndexFoundDamagedIsRebuiltOnceAndTheCallRunsAgain) {
  const struct {
    // A limit of 100000 lets the file that Build(300) makes be rebuilt; 1 and 0 keep the damaged
    // index from being touched.
    int64_t limit;
    bool repaired;
  } rows[] = {{100000, true}, {1, false}, {0, false}};
  for (const auto& row : rows) {
    Open();
    Build(300);
    manager_.ReleaseContext(context_);
    context_ = nullptr;
    // The index is damaged while no context holds the file, so the new context meets the damage
    // when it reads.
    std::string bytes = ReadHost("App/orders.ndx");
    for (size_t at = 60; at + 29 < bytes.size(); at += 29) std::fill_n(bytes.begin() + std::ptrdiff_t(at), 4, 0);
    WriteHost("App/orders.ndx", bytes);
    context_ = pContextWith(Orders());
    context_->SetAutoReindexLimit(row.limit);
    // A walk through the context: the failing step is repaired and run
    // again, so the walk ends at the end of the file.
    size_t steps = 0;
    // A damaged key may lead in circles; the cap of twice the model's size ends the loop, and the
    // EXPECT_LT after it reports that case.
    for (bool more = context_->ReadFirst(u"Orders", u"Code", 0); more && steps < 2 * model_.size(); ++steps) {
      more = context_->ReadNext(u"Orders", u"Code", 0);
    }
    EXPECT_LT(steps, 2 * model_.size()) << row.limit;
    // A walk stopped by an error ends the loop just as the end of the file does, so the status of
    // the context tells the two apart.
    EXPECT_EQ(context_->nStatus() == kErrorLevelNone, row.repaired) << row.limit;
    if (row.repaired) {
      source_ = dynamic_cast<CFileDataSource*>(context_->pGetOperationSource(u"Orders", kNeedReadWrite, false, u""));
      ASSERT_NE(source_, nullptr);
      EXPECT_TRUE(source_->bCheckIndex(u"*", nullptr));
      EXPECT_EQ(Walk(u"Code"), Ordered(0));
      EXPECT_EQ(Walk(u"Name"), Ordered(1));
    } else {
      EXPECT_EQ(ReadHost("App/orders.ndx"), bytes) << "left as it was";
    }
    manager_.ReleaseContext(context_);
    context_ = nullptr;
    model_.clear();
    std::filesystem::remove(root_ + "/App/orders.fic");
    std::filesystem::remove(root_ + "/App/orders.ndx");
  }
}

// The reindex by copy: a new file set built with every record that is not
// deleted at its own number, exchanged with the old one; an exchange that
// fails half-way puts back what it moved.
constexpr uint32_t kReindexByCopy = 0x1000;

std::vector<std::string> TemporaryLeftovers(const std::string& root) {
  std::vector<std::string> names;
  for (const char* folder : {"/Temp", "/App"}) {
    if (!std::filesystem::exists(root + folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(root + folder)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("ND", 0) == 0) names.push_back(name);
    }
  }
  return names;
}

TEST_F(FileDataSourceTest, AReindexByCopyKeepsEveryRecordAtItsNumberInANewFileSet) {
  Open();
  Build(300);
  CProgressGauge gauge;
  ASSERT_EQ(Raised([&] { source_->Reindex(kReindexByCopy, &gauge, 80); }).nCode, 0);
  EXPECT_EQ(gauge.dGetPosition(), 100.0);
  EXPECT_TRUE(source_->pGetPhysicalFile()->bIsOpen()) << "its users keep the file";
  EXPECT_TRUE(source_->bCheckIndex(u"*", nullptr));
  // Unlike the compaction, this run must not renumber, so the model's own numbers are used as they
  // are.
  for (const auto& [number, record] : model_) {
    ASSERT_TRUE(source_->bReadRecord(number, 0, 0, true)) << number;
    EXPECT_EQ(Current().code, record.code) << number;
    EXPECT_EQ(Current().name, record.name) << number;
    EXPECT_EQ(Current().amount, record.amount) << number;
  }
  // The crossed-out records kept no keys: the walks are the model's.
  EXPECT_EQ(Walk(u"Code"), Ordered(0));
  EXPECT_EQ(Walk(u"Name", true), Reversed(Ordered(1)));
  EXPECT_TRUE(TemporaryLeftovers(root_).empty());
  // The new set is the file from now on.
  Fill({7, "new", 1});
  ASSERT_TRUE(source_->bAddRecord(0));
  model_[source_->wGetCurrentRecordNumber()] = {7, "new", 1};
  // Opening again from disk shows that the exchanged files, with the added record, are what a new
  // context finds.
  manager_.ReleaseContext(context_);
  Open();
  EXPECT_TRUE(source_->bCheckIndex(u"*", nullptr));
  EXPECT_EQ(Walk(u"Code"), Ordered(0));
}

TEST_F(FileDataSourceTest, AReindexByCopyWhoseIndexCannotBeExchangedLeavesTheOldFilesWhole) {
  Open();
  Build(80);
  // The context is released so the files are complete on disk before their bytes are taken for the
  // comparison at the end.
  manager_.ReleaseContext(context_);
  const std::string data = ReadHost("App/orders.fic"), index = ReadHost("App/orders.ndx");
  Open();
  // The old index held open elsewhere cannot be moved: the data files,
  // exchanged first, go back.
  const auto* file = dynamic_cast<CLocalFile*>(source_->pGetPhysicalFile());
  ASSERT_NE(file, nullptr);
  // The handle shares reading and writing but not deletion, and that is what keeps the index from
  // being moved.
  const platform::FileHandle held =
      platform::OpenFile(file->IndexPath(), platform::kFileAccessRead,
                         platform::kFileShareRead | platform::kFileShareWrite,
                         platform::kOpenExisting, platform::kFileAttributeNormal);
  ASSERT_NE(held, platform::kInvalidFileHandle);
  EXPECT_EQ(Raised([&] { source_->Reindex(kReindexByCopy, nullptr, 80); }).nCode, int32_t(kErrMoveFile));
  platform::CloseFile(held);
  EXPECT_TRUE(source_->pGetPhysicalFile()->bIsOpen()) << "opened again as it was";
  EXPECT_TRUE(TemporaryLeftovers(root_).empty());
  EXPECT_EQ(Walk(u"Code"), Ordered(0));
  manager_.ReleaseContext(context_);
  context_ = nullptr;
  EXPECT_EQ(ReadHost("App/orders.fic"), data);
  EXPECT_EQ(ReadHost("App/orders.ndx"), index);
}

TEST_F(FileDataSourceTest, APositionWhoseRecordWasDeletedComesBackToTheRecordThatTookItsPlace) {
  Open();
  Build(60);
  const Numbers order = Ordered(0);
  // The 20th entry is order[19], so once it is deleted its successor on the key is order[20].
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkFirst, 20, kReadRecordItself));
  std::unique_ptr<CFilePosition> one = source_->pSavePosition(u"Code");
  std::unique_ptr<CFilePosition> every = source_->pSavePosition(u"*");
  ASSERT_TRUE(source_->bDeleteAt(order[19]));
  source_->RestorePosition(one.get());
  EXPECT_FALSE(source_->bIsOut());
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), order[20]) << "the next entry on the key";
  EXPECT_FALSE(source_->bIsFound()) << "not the record saved";
  // The position over all keys falls back by record number and not by key order, so its answer can
  // differ from the one above.
  source_->RestorePosition(every.get());
  EXPECT_FALSE(source_->bIsOut());
  model_.erase(order[19]);
  // upper_bound finds the first number above the deleted one; if there is none, the last record is
  // the nearest.
  const auto after = model_.upper_bound(order[19]);
  const int64_t nearest = after != model_.end() ? after->first : model_.rbegin()->first;
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), nearest) << "the nearest active record after the one saved";
}

// A key change without a key name stays on the current key, or takes the
// default key (the file's first) when its option asks.
TEST_F(FileDataSourceTest, AKeyChangeWithoutANameTakesTheDefaultKeyOnlyWhenAsked) {
  Open();
  // Along Name the codes run 2, 1, 3 and along Code 1, 2, 3. From the record with code 2 the next
  // is therefore 1 on Name but 3 on Code, which shows the key the walk follows.
  for (const SModelRecord& record : {SModelRecord{2, "a", 0}, SModelRecord{1, "b", 0}, SModelRecord{3, "c", 0}}) {
    Fill(record);
    ASSERT_TRUE(source_->bAddRecord(0));
  }
  const struct {
    uint32_t options;
    const char16_t* key;
  } rows[] = {{0, u"Name"}, {0x80000000, u"Code"}, {0x80004000, u"Code"}};
  for (const auto& row : rows) {
    ASSERT_TRUE(source_->bReadByKey(u"Name", kWalkFirst, 1, kReadRecordItself));
    ASSERT_TRUE(context_->DoChangeKey(u"Orders", u"", row.options)) << row.options;
    EXPECT_EQ(std::u16string(source_->pszGetCurrentKeyName()), row.key) << row.options;
    EXPECT_EQ(Current().code, 2) << "the record stays";
    ASSERT_TRUE(source_->bReadByKey(nullptr, kWalkNext, 1, kReadRecordItself)) << row.options;
    EXPECT_EQ(Current().code, row.key == std::u16string(u"Code") ? 3 : 1) << "the walk goes on along that key";
  }
}
