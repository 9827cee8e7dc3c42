// The record buffers of a data file: the override that stands in for the
// current record until a read commits it, the working record replaced,
// and the three versions kept after a modification conflict.
#include "common/values/CTypedValue.h"
#include "tests/database/datasource/FileSourceFixture.h"

namespace {

class FileSourceRecordBuffersTest : public FileDataSourceTest {
 protected:
  void SetUp() override {
    FileDataSourceTest::SetUp();
    Open();
    for (const SModelRecord& record : {SModelRecord{7, "seven", 70}, SModelRecord{8, "eight", 80}}) {
      Fill(record);
      ASSERT_TRUE(source_->bAddRecord(0));
    }
    ASSERT_TRUE(source_->bReadRecord(1, 0, 0, true));
  }
  // A copy of the working record with its code changed.
  CRecordBuffer* pCopyWithCode(int32_t code, int64_t number) {
    CRecordBuffer* copy = source_->pGetCurrentRecordBuffer()->pClone(kCloneNumbers | kCloneData);
    copy->WriteRawValue(Item(0), Bytes(code), 4, 0);
    copy->SetRecordNumber(number);
    return copy;
  }
  int32_t nCodeOf(const CRecordBuffer& record) const {
    int32_t code = 0;
    std::memcpy(&code, record.pGetItemValue(Item(0), 0), 4);
    return code;
  }
};

TEST_F(FileSourceRecordBuffersTest, TheOverrideStandsInForTheCurrentRecordUntilCommitted) {
  CRecordBuffer* working = source_->pGetCurrentRecordBuffer();
  EXPECT_EQ(source_->pGetOverrideBuffer(), nullptr);
  CRecordBuffer* read = pCopyWithCode(42, 2);
  source_->SetOverrideBuffer(read);
  EXPECT_EQ(source_->pGetCurrentRecordBuffer(), read);
  EXPECT_EQ(source_->pGetCurrentRecord(), read) << "the items read it too";
  EXPECT_EQ(Current().code, 42);
  EXPECT_EQ(nCodeOf(*working), 7);

  source_->CommitReadBuffer(true);
  EXPECT_EQ(source_->pGetOverrideBuffer(), nullptr);
  EXPECT_EQ(source_->pGetCurrentRecordBuffer(), working);
  EXPECT_EQ(nCodeOf(*working), 42);
  EXPECT_EQ(nCodeOf(*source_->pGetReadImage()), 42);
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), 2);
  EXPECT_EQ(read->Release(), 0u) << "the override's reference was given back";
  source_->CommitReadBuffer(false);  // nothing to commit
  EXPECT_EQ(nCodeOf(*working), 42);
}

TEST_F(FileSourceRecordBuffersTest, ADeletedRecordCommittedWithoutFullGivesOnlyItsNumberAndFixedPart) {
  CRecordBuffer* read = pCopyWithCode(42, 2);
  read->SetFlag80();
  source_->SetOverrideBuffer(read);
  read->Release();
  source_->CommitReadBuffer(false);
  EXPECT_EQ(nCodeOf(*source_->pGetCurrentRecordBuffer()), 7) << "the contents stay";
  EXPECT_EQ(nCodeOf(*source_->pGetReadImage()), 7);
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), 2);
  EXPECT_TRUE(source_->pGetCurrentRecordBuffer()->bIsFlag80()) << "the fixed part is the deleted record's";
}

TEST_F(FileSourceRecordBuffersTest, AReadLeavesNoOverrideAndReplacingTheWorkingRecordGivesItsReleaseAnswer) {
  ASSERT_TRUE(source_->bReadRecord(2, 0, 0, true));
  EXPECT_EQ(source_->pGetOverrideBuffer(), nullptr);
  EXPECT_EQ(Current().code, 8);

  CRecordBuffer* replacement = pCopyWithCode(9, 2);
  CRecordBuffer* old = source_->pGetCurrentRecordBuffer();
  old->AddRef();
  EXPECT_EQ(source_->pReplaceRecordBuffer(replacement), 1u) << "the test's reference is left";
  replacement->Release();
  EXPECT_EQ(old->Release(), 0u);
  EXPECT_EQ(Current().code, 9);
  source_->CopyIntoWorkingRecord(*source_->pGetReadImage());
  EXPECT_EQ(Current().code, 8);
}

TEST_F(FileSourceRecordBuffersTest, TheConflictVersionsAnswerByTheirCodes) {
  CRecordBuffer* asRead = pCopyWithCode(1, 1);
  CRecordBuffer* inFile = pCopyWithCode(2, 1);
  CRecordBuffer* toWrite = pCopyWithCode(3, 1);
  inFile->SetFlag40();
  source_->SetConflictVersions(asRead, *inFile, *toWrite);
  for (CRecordBuffer* each : {asRead, inFile, toWrite}) EXPECT_EQ(each->Release(), 0u) << "the versions are copies";

  const struct {
    uint32_t code;
    int32_t value;   // 0: left untouched
    uint32_t state;  // 0: left untouched
  } cases[] = {{2010, 1, 1}, {2011, 2, 2}, {2012, 3, 1}, {2013, 0, 0}, {2009, 0, 0}};
  for (const auto& c : cases) {
    CTypedValue value;
    value.SetInt32(-5);
    EXPECT_TRUE(source_->bGetConflictItemValue(value, u"Code", -1, c.code)) << c.code;
    int32_t read = 0;
    ASSERT_EQ(value.nGetInt32(&read), 0) << c.code;
    EXPECT_EQ(read, c.value ? c.value : -5) << c.code;
    uint32_t state = 0;
    EXPECT_EQ(source_->pGetConflictRecord(&state, c.code) != nullptr, c.state != 0) << c.code;
    EXPECT_EQ(state, c.state) << c.code;
  }
  EXPECT_EQ(nCodeOf(*source_->pGetConflictFileRecord()), 2);

  source_->SetConflictFileRecordNumber(*source_->pGetReadImage());
  EXPECT_EQ(source_->pGetConflictFileRecord()->llGetRecordNumber(), 1);
  EXPECT_EQ(nCodeOf(*source_->pGetConflictFileRecord()), 0) << "a fresh record of the layout";
  EXPECT_EQ(source_->LoadMemos(*source_->pGetConflictFileRecord()), 0u) << "no memo items";
}

}  // namespace
