// The saved positions of the core follow the records of their file when a
// record is added or deleted before or at them; the use counts by key; the
// access route of a file; the closing of every source of one data file.
#include "tests/database/engine/EngineCoreFixture.h"

#include <memory>

#include "database/datasource/FileDataSource.h"

namespace {

// Checks four bookkeeping services of the core against two open files. SetUp opens Customer and
// Stock in one context, and the tests act on Customer while Stock shows that other files are left
// alone. Saved positions are registered under handles and shifted per physical file; use counts,
// access routes and the closing of sources are checked through return values and what is left in
// the core. The two source pointers are borrowed from the context and end with it.
class CoreServices : public EngineCoreTest {
 protected:
  void SetUp() override {
    EngineCoreTest::SetUp();
    context_ = pContextWith(Shop());
    customer_ = context_->pGetOperationSource(u"Customer", kNeedReadWrite, true, u"");
    stock_ = context_->pGetOperationSource(u"Stock", kNeedReadWrite, true, u"");
  }
  // The context and the sources it owns go first, while the device root set up by the base class
  // is still there.
  void TearDown() override {
    manager_.ReleaseContext(context_);
    EngineCoreTest::TearDown();
  }
  // A saved position of the source on the record, on it or not.
  std::shared_ptr<CSavedPosition> pSaved(CDataSource* source, int64_t record, bool onRecord) {
    auto saved = std::make_shared<CSavedPosition>();
    saved->source = source;
    saved->position = std::make_shared<CFilePosition>();
    saved->position->recordNumber = record;
    // The engine stores the opposite of what the rows state: out is true when the position does
    // not stand on its record.
    saved->position->out = !onRecord;
    return saved;
  }
  CEngineCore& Core() { return context_->Core(); }
  CDatabaseContext* context_ = nullptr;
  CDataSource* customer_ = nullptr;
  CDataSource* stock_ = nullptr;
};

TEST_F(CoreServices, InsertionsAndDeletionsMoveThePositionsOfTheirFileOnly) {
  struct SRow {
    int64_t saved;
    bool onRecord;
    int64_t changed;
    bool inserted;
    int64_t expected;
    bool expectedOnRecord;
  };
  // Every row saves record 5 and changes record 4, 5 or 6. The flag matters when a record is added
  // exactly at 5: a position on its record moves to 6, while one off its record stays at 5 and now
  // stands on the new record.
  const SRow rows[] = {
      {5, true, 4, true, 6, true},    // added before
      {5, true, 5, true, 6, true},    // added at a position on its record
      {5, false, 5, true, 5, true},   // added at a position off its record: it now stands on it
      {5, true, 6, true, 5, true},    // added after
      {5, true, 4, false, 4, true},   // deleted before
      {5, true, 5, false, 5, false},  // deleted at: it stays but is off its record
      {5, true, 6, false, 5, true},   // deleted after
  };
  for (const SRow& row : rows) {
    const auto saved = pSaved(customer_, row.saved, row.onRecord);
    // The twin in Stock has the same record number, so a shift that went by number without looking
    // at the file would move it too.
    const auto other = pSaved(stock_, row.saved, row.onRecord);
    const int32_t handle = Core().nAddHandle(kPositionTable, saved);
    const int32_t otherHandle = Core().nAddHandle(kPositionTable, other);
    Core().ShiftSavedPositions(kPositionTable, customer_->pGetPhysicalFile(), row.changed, row.inserted);
    EXPECT_EQ(saved->position->recordNumber, row.expected) << row.saved << " " << row.changed;
    EXPECT_EQ(!saved->position->out, row.expectedOnRecord) << row.saved << " " << row.changed;
    EXPECT_EQ(other->position->recordNumber, row.saved) << "another file's position stays";
    EXPECT_EQ(other->position->out, !row.onRecord);
    // Both handles are removed so that the next row's shift meets its own two positions and no
    // leftovers.
    Core().RemoveHandle(kPositionTable, handle);
    Core().RemoveHandle(kPositionTable, otherHandle);
  }
}

TEST_F(CoreServices, AnObjectUnderTwoHandlesMovesOnceAndTheOtherTableStays) {
  const auto saved = pSaved(customer_, 5, false);
  const auto bookmark = pSaved(customer_, 5, true);
  Core().nAddHandle(kPositionTable, saved);
  // The same object is registered twice. Handled once per handle, it would first be set on record
  // 5 and then, now on its record, be moved to 6; the result must be 5.
  Core().nAddHandle(kPositionTable, saved);
  Core().nAddHandle(kBookmarkTable, bookmark);
  Core().ShiftSavedPositions(kPositionTable, customer_->pGetPhysicalFile(), 5, true);
  EXPECT_EQ(saved->position->recordNumber, 5) << "set on its record once, not moved as well";
  EXPECT_FALSE(saved->position->out);
  // The position now stands on its record, so this insertion moves it from 5 to 6, and again once
  // for both handles, not to 7.
  Core().ShiftSavedPositions(kPositionTable, customer_->pGetPhysicalFile(), 5, true);
  EXPECT_EQ(saved->position->recordNumber, 6) << "a second insertion there moves it";
  EXPECT_EQ(bookmark->position->recordNumber, 5) << "the bookmarks are another table";

  const auto unbound = pSaved(nullptr, 1, true);
  Core().nAddHandle(kPositionTable, unbound);
  // Null is passed as the file and the position has no source. Were the two taken as a match, the
  // insertion at 0 would move record 1 to 2.
  Core().ShiftSavedPositions(kPositionTable, nullptr, 0, true);
  EXPECT_EQ(unbound->position->recordNumber, 1) << "a position without a source has no file";
}

TEST_F(CoreServices, UseCountsRiseFallAndLeaveAtZero) {
  // The variable only lends its address as a key; its value plays no part.
  int key = 0;
  EXPECT_EQ(Core().nDropUse(&key), 0) << "an absent key";
  Core().AddUse(&key);
  Core().AddUse(&key);
  EXPECT_EQ(Core().nDropUse(&key), 1);
  EXPECT_EQ(Core().nDropUse(&key), 0) << "the last use";
  // The result is the number of uses left, and 0 also stands for a key that is not in the table,
  // so a caller cannot tell the last use from an unknown key.
  EXPECT_EQ(Core().nDropUse(&key), 0) << "the key left the table";
  Core().AddUse(&key);
  EXPECT_EQ(Core().nDropUse(&key), 0) << "it starts again at 1";
  Core().AddUse(nullptr);
  EXPECT_EQ(Core().nDropUse(nullptr), 0);
}

TEST_F(CoreServices, TheDirectRouteIsKeptAndTheRemoteOneRefused) {
  EXPECT_EQ(Core().pGetFileSettings(u"Stock2", nullptr, false, true), nullptr);
  // The result tells whether the route changed: 1 here, because the settings are made and set by
  // this call, and 0 when the same route is asked for again.
  EXPECT_EQ(Core().nSetAccessRoute(u"Stock2", false), 1) << "a file without settings";
  ASSERT_NE(Core().pGetFileSettings(u"Stock2", nullptr, false, true), nullptr) << "its settings were made";
  EXPECT_EQ(Core().pGetFileSettings(u"Stock2", nullptr, false, true)->nAccessRoute(), kAccessRouteDirect);
  EXPECT_EQ(Core().nSetAccessRoute(u"Stock2", false), 0) << "already on the direct route";
  EXPECT_EQ(Core().nSetAccessRoute(u"Customer", false), 0) << "an open file has its settings";
  // A refused remote route also returns 0, just like an unchanged one, so the route itself is read
  // afterwards to see that it is still direct.
  EXPECT_EQ(Core().nSetAccessRoute(u"Customer", true), 0) << "no remote-call channel";
  EXPECT_EQ(Core().pGetFileSettings(u"Customer", nullptr, false, true)->nAccessRoute(), kAccessRouteDirect);
}

TEST_F(CoreServices, EverySourceOfTheFileClosesUnderEachOfItsNames) {
  // The real name comes first and the alias second, the other way round from AddAlias.
  Core().DeclareAliases(u"Customer", u"Client");
  CDataSource* client = context_->pGetOperationSource(u"Client", kNeedRead, false, u"");
  ASSERT_NE(client, customer_);
  ASSERT_EQ(client->pGetPhysicalFile(), customer_->pGetPhysicalFile());
  Core().CloseSourcesOfFile(u"Nobody");
  // The three are Customer, Stock and the alias Client, which is a source of its own on Customer's
  // physical file.
  EXPECT_EQ(Core().nOpenSourceCount(), 3u) << "an unknown name closes nothing";
  // Sources are picked by their physical file and not by the name given, so two of the three close
  // and Stock remains.
  Core().CloseSourcesOfFile(u"Customer");
  EXPECT_EQ(Core().pFindOpenDataSource(u"Customer"), nullptr);
  EXPECT_EQ(Core().pFindOpenDataSource(u"Client"), nullptr) << "the alias reads the same file";
  EXPECT_EQ(Core().pFindOpenDataSource(u"Stock"), stock_) << "another file stays open";
  EXPECT_EQ(Core().nOpenSourceCount(), 1u);
}

}  // namespace
