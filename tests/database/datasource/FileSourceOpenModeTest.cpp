// The open mode a data file's source keeps beside its physical file's:
// the open's bookkeeping, the mode change and the negotiation that tells
// whether the file must be opened again for the mode asked.
#include "tests/database/datasource/FileSourceFixture.h"

namespace {

class FileSourceOpenModeTest : public FileDataSourceTest {
 protected:
  void SetUp() override {
    FileDataSourceTest::SetUp();
    Open();
  }
  // The file closed, then opened again by the source for the mode.
  void Reopen(uint32_t mode, uint32_t options) {
    source_->pGetPhysicalFile()->Close();
    source_->Open(mode, options, u"");
  }
  void ExpectMode(uint32_t mode, bool follows, const char* step) {
    EXPECT_EQ(source_->nGetOpenMode(), mode) << step;
    EXPECT_EQ(source_->bModeFollowsFile(), follows) << step;
  }
};

TEST_F(FileSourceOpenModeTest, TheOpenKeepsTheModeAskedOrTakesTheFilesWhileTheMarkIsSet) {
  ExpectMode(kAccessReadWrite, true, "made when missing: the file's mode");
  source_->Open(kAccessRead, 0, u"");
  ExpectMode(kAccessRead, false, "the mode asked");
  source_->Open(kAccessReadWrite, CFileDataSource::kOpenTakeFileMode | kOpenKeepFile, u"");
  ExpectMode(kAccessRead, false, "no mark: the file's mode is not taken");
  source_->Open(kAccessRead, 0, u"");
  source_->Open(kAccessReadWrite, CFileDataSource::kOpenTakeFileMode, u"");
  ExpectMode(kAccessReadWrite, true, "closed first: the mark set again, the file's mode taken");

  source_->pGetPhysicalFile()->Close();
  source_->Open(kAccessRead, CFileDataSource::kOpenWithoutFiles, u"Secret");
  EXPECT_FALSE(source_->pGetPhysicalFile()->bIsOpen()) << "the files stay closed";
  EXPECT_EQ(source_->Settings().Password(), u"Secret");
  EXPECT_TRUE(source_->Settings().bPasswordGiven());
  ExpectMode(kAccessRead, false, "without files");
}

TEST_F(FileSourceOpenModeTest, TheNegotiationAnswersWhetherTheFileMustBeOpenedAgain) {
  source_->Open(kAccessReadWrite, 0, u"");
  EXPECT_FALSE(source_->bNegotiateOpenMode(kAccessRead, true));
  ExpectMode(kAccessReadWrite, false, "a temporary read leaves the mode");
  EXPECT_FALSE(source_->bNegotiateOpenMode(kAccessRead, false));
  ExpectMode(kAccessRead, false, "a lasting read takes it");
  EXPECT_FALSE(source_->bNegotiateOpenMode(kAccessReadWrite, false)) << "the file serves writing already";
  ExpectMode(kAccessReadWrite, false, "back to writing");

  Reopen(kAccessRead, 0);
  ASSERT_EQ(source_->pGetPhysicalFile()->nAccessMode(), kAccessRead);
  EXPECT_TRUE(source_->bNegotiateOpenMode(kAccessReadWrite, false)) << "a file open for reading cannot write";
  EXPECT_FALSE(source_->bNegotiateOpenMode(0, false)) << "no mode asked";
  EXPECT_TRUE(source_->bNegotiateOpenMode(0x20000000, false)) << "a mode it does not know";

  source_->pGetPhysicalFile()->Close();
  EXPECT_TRUE(source_->bNegotiateOpenMode(kAccessRead, false)) << "no data stream open";
}

TEST_F(FileSourceOpenModeTest, ASafeOpenWithNegotiationOpensOnlyWhenTheFileCannotServe) {
  Reopen(kAccessRead, 0);
  CXError error;
  ASSERT_TRUE(source_->bOpenSafe(kAccessRead, 0, u"", true, &error));
  EXPECT_EQ(source_->pGetPhysicalFile()->nAccessMode(), kAccessRead);
  ASSERT_TRUE(source_->bOpenSafe(kAccessReadWrite, 0, u"", true, &error));
  EXPECT_EQ(source_->pGetPhysicalFile()->nAccessMode(), kAccessReadWrite) << "opened again for writing";
  ExpectMode(kAccessReadWrite, false, "the mode asked");
}

TEST_F(FileSourceOpenModeTest, AModeChangeTakesTheFilesModeUnlessKeptWithoutTheMark) {
  Reopen(kAccessRead, 0);
  source_->ChangeOpenMode(kAccessReadWrite, true);
  EXPECT_EQ(source_->pGetPhysicalFile()->nAccessMode(), kAccessReadWrite);
  ExpectMode(kAccessRead, false, "kept: no mark");
  source_->ChangeOpenMode(kAccessReadWrite, false);
  ExpectMode(kAccessReadWrite, false, "not kept: the file's mode");
  source_->CreateIfMissing(kAccessReadWrite, u"");
  source_->ChangeOpenMode(kAccessRead, true);
  ExpectMode(kAccessReadWrite, true, "the mark set: the file's mode, the mark kept");
}

// An index file that is not there raises its own error, which names the
// source that asked for it.
TEST_F(FileSourceOpenModeTest, AMissingIndexFileNamesTheSourceThatOpensIt) {
  source_->pGetPhysicalFile()->Close();
  const std::string index = root_ + "/App/orders.ndx";
  std::filesystem::rename(index, index + ".kept");
  const CXError raised = Raised([&] { source_->Open(kAccessRead, 0, u""); });
  std::filesystem::rename(index + ".kept", index);
  EXPECT_EQ(raised.nCode, 71504);
  const char16_t* name = nullptr;
  ASSERT_TRUE(raised.bGetInfoItem(EIT_LOGICALTABLENAME, &name));
  EXPECT_EQ(std::u16string(name), u"Orders");
}

}  // namespace
