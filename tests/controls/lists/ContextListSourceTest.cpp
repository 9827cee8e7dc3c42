// The list source of a database context restores a saved place on a key
// by searching the record's key value: a few record reads, where walking
// the key from its first entry reads every entry before the record. The
// context is the engine's, seen through a face that counts the moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/component/DatabaseContextFace.h"
#include "controls/lists/source/ContextListSource.h"
#include "tests/controls/lists/CountingContext.h"
#include "tests/controls/lists/EngineDataFile.h"

namespace {

using countingcontext::CountingFace;

constexpr int32_t kRecords = 300;

class ContextListSourceRestore : public ::testing::Test {
 protected:
  void SetUp() override {
    file_.Start(kRecords);
    ASSERT_NE(file_.context, nullptr);
    face_.Attach(file_.context);
    source_ = CContextListSource::pNew(&face_);
    ASSERT_NE(source_, nullptr);
  }
  void TearDown() override {
    if (source_) source_->Release();
    file_.Stop();
  }
  // Record 250's key value "Size" (2500) again in three more records.
  void AddDuplicatesOf250() {
    for (int n = 0; n < 3; ++n) {
      CTypedValue size, title;
      size.SetInt32(2500);
      title.SetString(u"Twin");
      ASSERT_TRUE(source_->bResetRecord(u"Note"));
      ASSERT_TRUE(source_->bWriteItem(u"Note", u"Size", size));
      ASSERT_TRUE(source_->bWriteItem(u"Note", u"Title", title));
      ASSERT_TRUE(source_->bAddRecord(u"Note"));
    }
  }
  // The next record along the key after the restore.
  int64_t NextOnKey() {
    if (!source_->bReadNext(u"Note", u"Size", 0)) return -1;
    return source_->llCurrentRecord(u"Note");
  }

  enginefile::EngineDataFile file_;
  CountingFace face_;
  CContextListSource* source_ = nullptr;
};

TEST_F(ContextListSourceRestore, APlaceOnTheKeyIsRestoredWithAFewReadsAndTheKeyGoesOnFromIt) {
  AddDuplicatesOf250();
  // The key's order, as the engine keeps it (its equal entries in its own
  // order), walked once.
  std::vector<int64_t> order;
  for (bool read = source_->bReadFirst(u"Note", u"Size", 0); read; read = source_->bReadNext(u"Note", u"Size", 0))
    order.push_back(source_->llCurrentRecord(u"Note"));
  ASSERT_EQ(order.size(), size_t(kRecords + 3));
  const auto nextOf = [&](int64_t record) -> int64_t {
    const auto at = std::find(order.begin(), order.end(), record);
    return at == order.end() || at + 1 == order.end() ? -1 : *(at + 1);
  };
  // A value of its own is one search; the four entries of 2500 are at
  // most the search and three steps.
  struct Case {
    int64_t record;
    int64_t maximumMoves;
  } const cases[] = {{1, 1}, {250, 4}, {302, 4}, {303, 4}, {kRecords, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    ASSERT_TRUE(source_->bReadRecordNumber(u"Note", c.record));
    const int32_t saved = source_->nSavePosition(u"Note", u"Size");
    ASSERT_NE(saved, listsource::kNoPosition);
    ASSERT_TRUE(source_->bReadLast(u"Note", u"Size", 0));
    face_.moves = 0;
    EXPECT_TRUE(source_->bRestorePosition(saved, listsource::kRestoreKeep));
    EXPECT_LE(face_.moves, c.maximumMoves);
    EXPECT_EQ(source_->llCurrentRecord(u"Note"), c.record);
    EXPECT_EQ(NextOnKey(), nextOf(c.record));
    source_->FreePosition(saved);
  }
}

// A record whose key value changed after the save is no longer where its
// value was: its key is walked from the first entry, every entry read.
TEST_F(ContextListSourceRestore, ARecordWhoseKeyChangedIsFoundByWalkingTheKey) {
  ASSERT_TRUE(source_->bReadRecordNumber(u"Note", 250));
  const int32_t saved = source_->nSavePosition(u"Note", u"Size");
  ASSERT_NE(saved, listsource::kNoPosition);
  CTypedValue size;
  size.SetInt32(2995);
  ASSERT_TRUE(source_->bWriteItem(u"Note", u"Size", size));
  ASSERT_TRUE(source_->bModifyCurrentRecord(u"Note"));
  ASSERT_TRUE(source_->bReadFirst(u"Note", u"Size", 0));
  face_.moves = 0;
  EXPECT_TRUE(source_->bRestorePosition(saved, listsource::kRestoreKeep));
  EXPECT_GE(face_.moves, kRecords - 2);
  EXPECT_EQ(source_->llCurrentRecord(u"Note"), 250);
  EXPECT_EQ(NextOnKey(), 300);
  source_->FreePosition(saved);
}

TEST_F(ContextListSourceRestore, APlaceInRecordOrderIsOneReadByNumber) {
  ASSERT_TRUE(source_->bReadRecordNumber(u"Note", 200));
  const int32_t saved = source_->nSavePosition(u"Note", u"");
  ASSERT_TRUE(source_->bReadFirst(u"Note", u"", 0));
  face_.moves = 0;
  EXPECT_TRUE(source_->bRestorePosition(saved, listsource::kRestoreKeep));
  EXPECT_EQ(face_.moves, 1);
  EXPECT_EQ(source_->llCurrentRecord(u"Note"), 200);
  source_->FreePosition(saved);
}

// A record deleted since the save cannot be restored.
TEST_F(ContextListSourceRestore, ADeletedRecordIsNotRestored) {
  ASSERT_TRUE(source_->bReadRecordNumber(u"Note", 120));
  const int32_t saved = source_->nSavePosition(u"Note", u"Size");
  ASSERT_TRUE(source_->bDeleteRecord(u"Note"));
  EXPECT_FALSE(source_->bRestorePosition(saved, listsource::kRestoreKeep));
  source_->FreePosition(saved);
}

}  // namespace

namespace {

using ContextListSourceErrors = ContextListSourceRestore;

// The context's last error gives its number and its message; none gives 0
// and an empty text.
TEST_F(ContextListSourceErrors, TheLastErrorGivesItsNumberAndItsMessage) {
  source_->ClearError();
  EXPECT_EQ(source_->nLastError(), 0u);
  EXPECT_EQ(std::u16string(source_->pszErrorText()), u"");
  ASSERT_TRUE(source_->bReadRecordNumber(u"Note", 12));
  CTypedValue value;
  EXPECT_FALSE(source_->bReadItem(u"Note", u"NoSuchItem", &value));
  ASSERT_NE(source_->nLastError(), 0u);
  const std::u16string message = source_->pszErrorText();
  EXPECT_NE(message.find(u"NoSuchItem"), std::u16string::npos);
}

}  // namespace
