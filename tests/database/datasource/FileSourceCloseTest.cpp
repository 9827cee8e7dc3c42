// Closing a data file's source: it gives its physical file back and stays
// under its name with its items and its record; what needs the file takes
// it again, the language's open closes it first, and a failed open leaves
// it closed.
#include "common/values/CTypedValue.h"
#include "tests/database/datasource/FileSourceFixture.h"

namespace {

// Closes a file's source in several ways and checks what survives and what brings the file back.
// Close with option 0 keeps the record and its state, while the context's CloseFiles also resets
// the place and the filter. After either, a value, a skip, a property or a version asked of the
// source attaches the file again. Expected values come from the fixture's model, a map from record
// number to record, and TextOf turns a property into text, with a question mark when there is
// none.
std::u16string TextOf(CTypedValue value) {
  const char16_t* text = nullptr;
  return value.nGetTextW(&text) == kResultOk && text ? text : u"?";
}

class FileSourceCloseTest : public FileDataSourceTest {
 protected:
  // Each test starts with an open source and a file of 40 records that the model describes too.
  void SetUp() override {
    FileDataSourceTest::SetUp();
    Open();
    Build(40);
  }
  // Asks for the value by record number, which leaves the current record alone and makes a closed
  // source take its file again.
  int32_t Code(int64_t record) {
    CTypedValue value;
    EXPECT_TRUE(source_->bGetItemValueOfRecord(u"Code", record, value));
    return StoredInt32(value);
  }
};

TEST_F(FileSourceCloseTest, AClosedSourceKeepsItsRecordAndTakesItsFileAgainWhenAValueIsAsked) {
  // The last record is made current and the first one is asked for later, so a current record that
  // moved would show.
  const auto& [number, record] = *model_.rbegin();
  ASSERT_TRUE(source_->bReadRecord(number, 0, 0, true));
  // Taken before the close, because the closed source no longer has a physical file to ask.
  const std::u16string fullName = source_->pGetPhysicalFile()->FullName();
  source_->Close(0);
  EXPECT_TRUE(source_->bIsClosed());
  EXPECT_EQ(manager_.pFindSharedFile(fullName), nullptr) << "the file closed with its last user";
  EXPECT_EQ(context_->Core().pFindOpenDataSource(u"Orders"), source_) << "still under its name";
  EXPECT_EQ(Current().code, record.code) << "the record read stays in the buffers";
  EXPECT_FALSE(source_->bIsOut()) << "option 0 resets nothing";
  EXPECT_EQ(source_->nGetPhysicalKind(), 1u) << "the kind of the file it gave back";
  source_->Close(1);  // closed already: nothing happens

  const auto& [first, firstRecord] = *model_.begin();
  // This request is what reopens the file; the checks after it look at the state it leaves.
  EXPECT_EQ(Code(first), firstRecord.code);
  ASSERT_FALSE(source_->bIsClosed()) << "the file taken again";
  EXPECT_EQ(Current().code, record.code) << "the buffers moved to the new file";
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), number);
  EXPECT_EQ(Walk(u"Code"), Ordered(0)) << "the keys read the file again";
}

TEST_F(FileSourceCloseTest, AFileTakenAgainWithAnotherDescriptionKeepsTheWorkingRecordsValues) {
  const auto& [number, record] = *model_.rbegin();
  ASSERT_TRUE(source_->bReadRecord(number, 0, 0, true));
  const CFileDescription* before = source_->pGetDescription();
  source_->Close(0);
  // The name is declared again with a description of the same layout.
  CFileDescription* declared = before->pCopy();
  context_->Core().DeclareDescription(declared, u"Orders", u"");
  declared->SetPhysicalName(u"orders");
  // Gives up the test's own reference to the copy. The pointer serves below just to compare
  // addresses with the description the source uses.
  declared->Release();

  const auto& [first, firstRecord] = *model_.begin();
  EXPECT_EQ(Code(first), firstRecord.code);
  ASSERT_FALSE(source_->bIsClosed());
  ASSERT_EQ(source_->pGetDescription(), declared) << "the source follows the file's description";
  // The values were read under the old description and must come out the same through the new one,
  // in the working record as well as under the record number in both buffers.
  const SModelRecord current = Current();
  EXPECT_EQ(current.code, record.code);
  EXPECT_EQ(current.name, record.name);
  EXPECT_EQ(current.amount, record.amount);
  EXPECT_EQ(source_->pGetCurrentRecordBuffer()->llGetRecordNumber(), number);
  EXPECT_EQ(source_->pGetReadImage()->llGetRecordNumber(), number);
  EXPECT_EQ(Walk(u"Code"), Ordered(0)) << "the items and keys of the new description";
}

TEST_F(FileSourceCloseTest, TheLanguagesCloseResetsTheKeysAndTheFilterAndTheNextUseOpensIt) {
  const int32_t lower = 10, upper = 60;
  // Sets a filter from 10 to 60 on the key, and the read below gives the key a place, so the close
  // has both to reset.
  ASSERT_EQ(source_->nFilterBetween(u"Code", Bytes(lower), 4, Bytes(upper), 4, nullptr), 1);
  ASSERT_TRUE(source_->bReadByKey(u"Code", kWalkFirst, 1, kReadRecordItself));
  ASSERT_TRUE(context_->CloseFiles(u"Orders"));
  EXPECT_TRUE(source_->bIsClosed());
  // Unlike the close with option 0, this one leaves the source out and not found.
  EXPECT_TRUE(source_->bIsOut());
  EXPECT_FALSE(source_->bIsFound());
  EXPECT_EQ(context_->Core().pGetCurrentDataSource(), source_) << "offered as the current one";

  CDataSource* again = context_->pGetOperationSource(u"Orders", kNeedRead, false, u"");
  EXPECT_EQ(again, source_) << "the same source opens again";
  EXPECT_FALSE(source_->bIsClosed());
  EXPECT_FALSE(source_->bIsFiltered(u"Code")) << "the filter went with the close";
  EXPECT_EQ(Walk(u"Code"), Ordered(0));

  ASSERT_TRUE(context_->CloseFiles(u"*"));
  EXPECT_TRUE(source_->bIsClosed());
  // Closing by name offered the closed source as the current one; closing with the star leaves
  // none.
  EXPECT_EQ(context_->Core().pGetCurrentDataSource(), nullptr);
  // The count goes in as the steps wanted and comes back as the steps made. The close reset the
  // place, so three steps from the first entry end on index 3, the fourth record in key order.
  int64_t count = 3;
  EXPECT_TRUE(source_->bSkip(u"Code", &count)) << "a skip takes the file again";
  EXPECT_EQ(count, 3);
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), Ordered(0)[3]);
}

TEST_F(FileSourceCloseTest, AnOpenClosesFirstUnlessItKeepsTheFileAndAFailedOpenLeavesItClosed) {
  CPhysicalFile* file = source_->pGetPhysicalFile();
  source_->Open(kAccessReadWrite, kOpenKeepFile, u"");
  EXPECT_EQ(source_->pGetPhysicalFile(), file) << "kept";
  // Without the keep option the file is given back before the open, so the new access mode takes
  // effect.
  source_->Open(kAccessRead, 0, u"");
  ASSERT_FALSE(source_->bIsClosed());
  EXPECT_EQ(source_->pGetPhysicalFile()->nAccessMode(), kAccessRead) << "closed, then opened for the mode";
  EXPECT_EQ(Walk(u"Code"), Ordered(0));

  source_->Close(1);
  // With the file gone from the disk, the open that follows has nothing to open and throws.
  std::filesystem::remove(root_ + "/App/orders.fic");
  EXPECT_THROW(source_->Open(kAccessReadWrite, 0, u""), _CXErrorModule7);
  EXPECT_TRUE(source_->bIsClosed()) << "the failed open closes it again";
}

TEST_F(FileSourceCloseTest, WhatAsksForTheFileWithoutOpeningItTakesItAgain) {
  CTypedValue property;
  CXError error;
  ASSERT_TRUE(source_->bGetProperty1(-1, &property, &error));
  // Read while the file is open, as the value that the closed source must give too.
  const std::u16string whileOpen = TextOf(property);
  ASSERT_TRUE(context_->CloseFiles(u"Orders"));
  ASSERT_TRUE(source_->bGetProperty1(-1, &property, &error)) << "a property takes the file again";
  EXPECT_EQ(TextOf(property), whileOpen);
  EXPECT_EQ(whileOpen, u"orders");
  EXPECT_FALSE(source_->bIsClosed());

  // Same pattern as for the property: the version is noted while the file is open, then asked for
  // after a close.
  const uint32_t version = source_->nGetFileVersion();
  ASSERT_TRUE(context_->CloseFiles(u"Orders"));
  EXPECT_EQ(source_->nGetFileVersion(), version) << "the version takes the file again";
  EXPECT_FALSE(source_->bIsClosed());

  ASSERT_TRUE(context_->CloseFiles(u"Orders"));
  EXPECT_EQ(context_->pGetOperationSource(u"Orders", kNeedNoCheck, false, u""), source_);
  EXPECT_FALSE(source_->bIsClosed()) << "the operations that open nothing find the file attached";
  ASSERT_TRUE(context_->CloseFiles(u"Orders"));
  ASSERT_TRUE(context_->DeleteDataFile(u"", u"Orders", 0)) << "a closed file can still be deleted";
  EXPECT_FALSE(std::filesystem::exists(root_ + "/App/orders.fic"));
}

}  // namespace
