// The filter scan of the data-file source: the ranges of a multi-range
// walk kept as one scan, moved range by range, switched off and on, and
// saved with a position, checked against the model.
#include "common/text/Utf8.h"
#include "database/datasource/FileDataSourceErrors.h"
#include "tests/database/datasource/FileSourceFixture.h"

namespace {

// The tests share one filter of three disjoint ranges, given out of value order so that a walk in
// range order can be told from a walk in plain key order.
class FileSourceFilterScanTest : public FileDataSourceTest {
 protected:
  // Copies the four bytes of the value as they lie in memory, so the bound outlives the parameter
  // it was taken from.
  static std::vector<uint8_t> Image(int32_t value) { return std::vector<uint8_t>(Bytes(value), Bytes(value) + 4); }
  // Filters Code on 40..60, then 0..10, then 20..25.
  void FilterThreeRanges() {
    ASSERT_EQ(source_->nFilterRanges(u"Code", {{Image(40), Image(60)}, {Image(0), Image(10)}, {Image(20), Image(25)}}),
              1);
  }
  // Works out the expected walk by joining the ordered records of the ranges in the order they
  // were given: code 60 is followed by code 0, and code 10 by code 20. The ranges do not overlap,
  // so no number appears twice.
  Numbers ThreeRanges() const {
    const auto in = [](int32_t low, int32_t high) {
      return [=](const SModelRecord& record) { return record.code >= low && record.code <= high; };
    };
    Numbers numbers = Ordered(0, in(40, 60));
    for (const Numbers& part : {Ordered(0, in(0, 10)), Ordered(0, in(20, 25))})
      numbers.insert(numbers.end(), part.begin(), part.end());
    return numbers;
  }
};

TEST_F(FileSourceFilterScanTest, TheScanMovesRangeByRangeAndStopsAtItsEnds) {
  Open();
  Build(200);
  // Serves as a mark: -1 is no key number, so any write by a move without a scan would be seen.
  int32_t key = -1;
  EXPECT_EQ(source_->pGetFilterScan(), nullptr);
  EXPECT_FALSE(source_->ReactivateFilterScan());
  const struct {
    uint32_t direction;
    bool answer;
  } unfiltered[] = {{kWalkFirst, true}, {kWalkLast, true}, {kWalkNext, false}, {kWalkPrevious, false}};
  // Without a scan, first and last succeed as if there were one range, while next and previous
  // have nowhere to go.
  for (const auto& row : unfiltered) EXPECT_EQ(source_->bPositionFilterScan(row.direction, &key), row.answer);
  EXPECT_EQ(key, -1) << "no scan names no key";

  FilterThreeRanges();
  ASSERT_NE(source_->pGetFilterScan(), nullptr);
  EXPECT_EQ(std::u16string(source_->pGetFilterScan()->pszGetKeyName()), u"Code");
  EXPECT_EQ(source_->pGetFilterScan()->nGetRangeCount(), 3u);
  EXPECT_EQ(std::u16string(source_->pszGetCurrentKeyName()), u"Code");
  // From the first range: previous is refused; next, next, then refused
  // at the last range, where the walk stays.
  const struct {
    uint32_t direction;
    bool answer;
  } moves[] = {{kWalkFirst, true}, {kWalkPrevious, false}, {kWalkNext, true}, {kWalkNext, true},
               {kWalkNext, false}, {kWalkPrevious, true},  {kWalkLast, true}, {kWalkCurrent, true}};
  // The rows depend on each other, as each move starts from the range the one before left.
  // Counting ranges from 0, the accepted moves reach 0, 1, 2, then 1 by previous, 2 by last, and 2
  // again by current.
  for (const auto& move : moves) {
    key = -1;
    EXPECT_EQ(source_->bPositionFilterScan(move.direction, &key), move.answer) << move.direction;
    // An accepted move writes 0, the number of the Code key, and a refused one leaves the -1 set
    // above.
    EXPECT_EQ(key, move.answer ? 0 : -1) << move.direction;
  }
  EXPECT_FALSE(source_->bPositionFilterScan(7, &key)) << "a direction the scan does not know";
  EXPECT_EQ(Walk(u"Code"), ThreeRanges());
  // Backward, both the ranges and the records inside them turn round: 25 down to 20, then 10 to 0,
  // then 60 to 40.
  EXPECT_EQ(Walk(u"Code", true), Reversed(ThreeRanges()));
}

TEST_F(FileSourceFilterScanTest, RemovingAScanReturnsToTheDefaultKeyAscendingAndBoundsLeaveTheKey) {
  Open();
  Build(200);
  FilterThreeRanges();
  source_->SetCurrentKey(u"Code", kBrowseDescending);
  EXPECT_EQ(Walk(nullptr), Reversed(ThreeRanges())) << "descending: next walks the ranges backwards";
  // Name descending is neither the default key nor the default order, so the walk after the
  // removal shows that both were reset.
  source_->SetCurrentKey(u"Name", kBrowseDescending);
  source_->RemoveFilter(true);
  EXPECT_EQ(source_->pGetFilterScan(), nullptr);
  EXPECT_EQ(Walk(nullptr), Ordered(0)) << "the default key, ascending";

  const int32_t low = 20, high = 60;
  // A single pair of bounds makes no scan, and that decides what the removal below does with the
  // current key.
  ASSERT_EQ(source_->nFilterBetween(u"Code", Bytes(low), 4, Bytes(high), 4, nullptr), 1);
  source_->SetCurrentKey(u"Name", kBrowseDescending);
  source_->RemoveFilter(true);
  EXPECT_EQ(Walk(nullptr), Reversed(Ordered(1))) << "no scan: the key and its order stay";
}

TEST_F(FileSourceFilterScanTest, ASeekIgnoringTheFilterFindsARecordOutsideTheScanAndLeavesTheScanOn) {
  Open();
  Build(200);
  FilterThreeRanges();
  const int32_t probe = 15;
  const Numbers fromProbe = Ordered(0, [](const SModelRecord& record) { return record.code >= 15; });
  ASSERT_FALSE(fromProbe.empty());
  // Makes sure the fixed data has a record in the gap between 10 and 20; without one the seek
  // would land on code 20 or more, which the filter may let through, and would prove nothing.
  ASSERT_EQ(model_.at(fromProbe[0]).code > 10 && model_.at(fromProbe[0]).code < 20, true) << "a code between ranges";
  EXPECT_TRUE(source_->bSeekIgnoringFilter(u"Code", Bytes(probe), 4, kSearchForward | kReadRecordItself));
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), fromProbe[0]);
  EXPECT_TRUE(source_->bIsFiltered(u"Code"));
  EXPECT_EQ(Walk(u"Code"), ThreeRanges()) << "the scan is on again";
}

TEST_F(FileSourceFilterScanTest, InKeepKeyModeTheScanLeavesTheCallersKey) {
  Open();
  Build(40);
  FilterThreeRanges();
  EXPECT_FALSE(source_->bKeepsKey()) << "off for a new source";
  // The rows run in sequence, each expecting the mode the row before left. Selector 0 with 1
  // switches it on, selector 2 only answers the mode, and selector 1 switches it off with 2 and on
  // with 3.
  const struct {
    uint32_t selector, value;
    bool before, after;
  } rows[] = {{0, 1, false, true}, {2, 0, true, true}, {1, 2, true, false}, {1, 3, false, true}};
  for (const auto& row : rows) {
    EXPECT_EQ(source_->bSetKeepKeyMode(row.selector, row.value), row.before) << row.selector << " " << row.value;
    EXPECT_EQ(source_->bKeepsKey(), row.after);
  }
  // Stands for a key of the caller's own; it differs from 0, the scan's key, so an overwrite is
  // visible.
  int32_t key = 1;
  EXPECT_TRUE(source_->bPositionFilterScan(kWalkNext, &key));
  EXPECT_EQ(key, 1) << "the caller's key stays";
  source_->SetKeepKeyMode(0);
  EXPECT_TRUE(source_->bPositionFilterScan(kWalkNext, &key));
  EXPECT_EQ(key, 0) << "the scan's key";
  EXPECT_EQ(Walk(u"Code"), ThreeRanges());
}

TEST_F(FileSourceFilterScanTest, AConditionsRangesOnADescendingKeyWalkInTheKeysOrder) {
  Open(kKeyWithDuplicates | kKeyDescending);
  Build(200);
  EXPECT_EQ(source_->pszFilterCondition(u"Code >= 40 OR Code <= 5 OR Code = 20 OR Code = 20"), u"Code");
  ASSERT_NE(source_->pGetFilterScan(), nullptr);
  // Four terms give three ranges, because the repeated Code = 20 is taken once.
  EXPECT_EQ(source_->pGetFilterScan()->nGetRangeCount(), 3u) << "open ends kept, the same range once";
  // Although the condition names 40 and up, then 5 and down, then 20, the walk follows the
  // descending key: 99 to 40, then 20, then 5 to -20. Ranges passed to nFilterRanges keep the
  // caller's order instead.
  const Numbers expected = Ordered(
      0, [](const SModelRecord& record) { return record.code >= 40 || record.code <= 5 || record.code == 20; }, true);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(Walk(u"Code"), expected);
  EXPECT_EQ(Walk(u"Code", true), Reversed(expected));
}

TEST_F(FileSourceFilterScanTest, RemovingAConditionKeepsTheKeyAndOrderWhateverRangesItGave) {
  Open();
  Build(60);
  // The equality selects a single value and the inequality the values on both sides of it; removal
  // has to behave alike for both.
  for (const char16_t* condition : {u"Code = 3", u"Code <> 3"}) {
    // Set again in each round, so the descending order checked after the removal comes from this
    // round.
    source_->SetCurrentKey(u"Code", kBrowseDescending);
    EXPECT_EQ(source_->pszFilterCondition(condition), u"Code") << Utf16ToUtf8(condition);
    source_->RemoveFilter(false);
    EXPECT_EQ(Walk(nullptr), Reversed(Ordered(0))) << Utf16ToUtf8(condition);
  }
}

TEST_F(FileSourceFilterScanTest, AnActiveScanFiltersWhateverKeyIsCurrent) {
  Open();
  Build(40);
  FilterThreeRanges();
  source_->SetCurrentKey(u"Name", kBrowseAscending);
  // The names cover null, empty, another key, an item without a key and an unknown item. The cast
  // is needed because a bare nullptr would leave the list without a common element type.
  for (const char16_t* name : {static_cast<const char16_t*>(nullptr), u"", u"Name", u"Amount", u"Nothing"})
    EXPECT_TRUE(source_->bIsFiltered(name)) << (name ? Utf16ToUtf8(name) : "null");
  source_->DeactivateFilter(u"*");
  EXPECT_FALSE(source_->bIsFiltered(nullptr)) << "switched off";
  EXPECT_FALSE(source_->bIsFiltered(u"Code"));
}

TEST_F(FileSourceFilterScanTest, ASwitchedOffScanComesBackAndARemovedOneIsGone) {
  Open();
  Build(200);
  FilterThreeRanges();
  source_->DeactivateFilter(u"*");
  EXPECT_EQ(Walk(u"Code"), Ordered(0)) << "switched off";
  // While switched off the scan refuses to move, and a null key pointer is accepted.
  EXPECT_FALSE(source_->bPositionFilterScan(kWalkNext, nullptr));
  source_->ActivateFilter(u"*");
  EXPECT_EQ(Walk(u"Code"), ThreeRanges()) << "switched on again";
  // On Name the ranges no longer set the order: records come in name order, and a record stays if
  // its code lies in one of the three ranges.
  EXPECT_EQ(Walk(u"Name"), Ordered(1, [](const SModelRecord& record) {
              const int32_t code = record.code;
              return (code >= 40 && code <= 60) || (code >= 0 && code <= 10) || (code >= 20 && code <= 25);
            })) << "a walk on another key keeps to every range";
  // Unlike switching off, setting a null scan drops it from the source.
  source_->SetFilterScan(nullptr);
  EXPECT_EQ(source_->pGetFilterScan(), nullptr);
  EXPECT_EQ(Walk(u"Code"), Ordered(0));
}

TEST_F(FileSourceFilterScanTest, APositionInsideTheScanComesBackInItsRange) {
  Open();
  Build(300);
  FilterThreeRanges();
  const Numbers expected = ThreeRanges();
  // Codes of 40 and more occur only in the first range, so their count is also the index of the
  // first record of the second range.
  const size_t inSecond = size_t(std::count_if(expected.begin(), expected.end(), [&](int64_t number) {
    return model_.at(number).code >= 40;
  }));
  ASSERT_LT(inSecond + 1, expected.size());
  // The count starts at 1 for the first record, so with 30 records in the first range a count of
  // 31 reaches expected[30].
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkFirst, int64_t(inSecond + 1), kReadRecordItself));
  std::unique_ptr<CFilePosition> saved = source_->pSaveCurrentPosition();
  source_->RemoveFilter(true);
  // Moves the source away from the saved place, so that GoToPosition has real work to do.
  Walk(u"Code");
  source_->GoToPosition(saved.get(), 0);
  EXPECT_EQ(source_->pGetFilterScan()->nGetRangeCount(), 3u);
  // Starts with the restored record itself; the reads that follow have to finish the second range
  // and go on into the third.
  Numbers rest{source_->wGetCurrentRecordNumber()};
  while (source_->bRead(kWalkNext, 1, kReadRecordItself)) rest.push_back(source_->wGetCurrentRecordNumber());
  EXPECT_EQ(rest, Numbers(expected.begin() + std::ptrdiff_t(inSecond), expected.end()));
}

TEST_F(FileSourceFilterScanTest, AnAlternativeScanStandsInUntilTheScanBeforeItIsGivenBack) {
  Open();
  Build(200);
  // Build makes codes from -20 to 99, so this range takes exactly the negative ones and shares
  // nothing with the three ranges.
  ASSERT_EQ(source_->nFilterRanges(u"Code", {{Image(-20), Image(-1)}}), 1);
  const std::shared_ptr<const CFilterScan> low = source_->pGetFilterScan();
  FilterThreeRanges();
  const std::shared_ptr<const CFilterScan> own = source_->pGetFilterScan();
  const Numbers negative = Ordered(0, [](const SModelRecord& record) { return record.code < 0; });
  source_->SetFilterScan1(low);
  source_->SetFilterScan2(nullptr);
  source_->SelectAlternativeScan(1);
  EXPECT_EQ(source_->pGetFilterScan(), low);
  EXPECT_EQ(Walk(u"Code"), negative);
  source_->SelectAlternativeScan(1);
  EXPECT_EQ(Walk(u"Code"), negative) << "selected again: nothing changes";
  // Selecting a second alternative must not replace the remembered scan: the restore below has to
  // bring back own, not low.
  source_->SelectAlternativeScan(2);
  EXPECT_EQ(source_->pGetFilterScan(), nullptr) << "an empty alternative leaves the walk unfiltered";
  EXPECT_EQ(Walk(u"Code"), Ordered(0));
  source_->RestoreActiveScan();
  EXPECT_EQ(source_->pGetFilterScan(), own) << "the scan before the first selection";
  EXPECT_EQ(Walk(u"Code"), ThreeRanges());
  source_->RestoreActiveScan();
  EXPECT_EQ(source_->pGetFilterScan(), own) << "nothing selected: nothing to give back";

  source_->RestoreActiveScan();
  source_->SetCurrentKey(u"Name", kBrowseAscending);
  source_->SelectAlternativeScan(1);
  // The name pointer may be null, and a string must not be built from null.
  const char16_t* key = source_->pszGetCurrentKeyName();
  EXPECT_EQ(std::u16string(key ? key : u""), u"Code") << "the scan put in force walks on its key";
  EXPECT_EQ(Walk(nullptr), negative);
  source_->RestoreActiveScan();
  EXPECT_EQ(Walk(nullptr), ThreeRanges());

  // The third alternative is chosen with selector 0, while the first two are chosen with 1 and 2.
  source_->SetFilterScan3(low);
  source_->SelectAlternativeScan(0);
  EXPECT_EQ(source_->pGetFilterScan(), low);
  // Does two things at once: it puts the scan from before the selection back in force and drops
  // the stored alternatives, so selecting 0 again finds an empty one.
  source_->ReleaseAlternativeScans();
  EXPECT_EQ(source_->pGetFilterScan(), own);
  source_->SelectAlternativeScan(0);
  EXPECT_EQ(source_->pGetFilterScan(), nullptr) << "the alternatives are forgotten";
  source_->ReleaseAlternativeScans();
  EXPECT_EQ(Walk(u"Code"), ThreeRanges());
}

TEST_F(FileSourceFilterScanTest, ACleanedUpSourceHoldsNothingAndRefusesToRead) {
  Open();
  Build(30);
  FilterThreeRanges();
  // A weak pointer watches the scan without keeping it alive. The source then holds it twice, in
  // force and as an alternative, and it expires only when Cleanup lets go of both.
  std::weak_ptr<const CFilterScan> scan = source_->pGetFilterScan();
  source_->SetFilterScan1(source_->pGetFilterScan());
  source_->Cleanup();
  EXPECT_TRUE(scan.expired()) << "the scan in force and the alternatives are given back";
  EXPECT_EQ(source_->pGetCurrentRecordBuffer(), nullptr);
  EXPECT_EQ(source_->nGetSourceItemCount(), 0u);
  EXPECT_EQ(Raised([&] { source_->bReadByKey(u"Code", kWalkFirst, 1, kReadRecordItself); }).nCode, kErrSourceNotOpen);
  // A second cleanup has to be harmless, as the context is still released in TearDown.
  source_->Cleanup();
}

}  // namespace
