// The record images of a data file's source follow its physical file: the
// file points them at itself when the source opens it and detaches them
// when the source gives it back; a source joining a protected file that
// another source holds open must know its password.
#include "common/values/CTypedValue.h"
#include "tests/database/datasource/FileSourceFixture.h"

namespace {

class FileSourceRecordImagesTest : public FileDataSourceTest {
 protected:
  // The files of the images the source has, in image order (null for a
  // detached image).
  std::vector<IRecordFile*> ImageFiles() const {
    std::vector<IRecordFile*> files;
    for (uint32_t i = 0; i < IRecordImages::kRecordImageCount; ++i)
      if (const CRecordBuffer* image = source_->pGetRecordImage(i)) files.push_back(image->pFile());
    return files;
  }
  static uint32_t nRaised(const std::function<void()>& code) {
    try {
      code();
    } catch (const _CXErrorModule7& error) {
      return uint32_t(error.Error().nCode);
    }
    return 0;
  }
};

TEST_F(FileSourceRecordImagesTest, TheImagesFollowTheFileTheSourceHolds) {
  Open();
  Build(5);
  IRecordFile* opened = dynamic_cast<CLocalFile*>(source_->pGetPhysicalFile());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(ImageFiles(), std::vector<IRecordFile*>(2, opened)) << "the working record and the read image";

  source_->Close(0);
  EXPECT_EQ(ImageFiles(), std::vector<IRecordFile*>(2, nullptr)) << "the file gone, the images make no memos";

  CTypedValue code;
  ASSERT_TRUE(source_->bGetItemValueOfRecord(u"Code", model_.begin()->first, code)) << "the file taken again";
  IRecordFile* again = dynamic_cast<CLocalFile*>(source_->pGetPhysicalFile());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(ImageFiles(), std::vector<IRecordFile*>(2, again));
}

TEST_F(FileSourceRecordImagesTest, ASourceJoiningAnOpenProtectedFileMustKnowItsPassword) {
  context_ = pContextWith(Orders());
  ASSERT_TRUE(context_->SetPassword(u"Orders", u"Secret"));
  source_ = dynamic_cast<CFileDataSource*>(context_->pGetOperationSource(u"Orders", kNeedReadWrite, true, u""));
  ASSERT_NE(source_, nullptr);
  auto* file = dynamic_cast<CLocalFile*>(source_->pGetPhysicalFile());
  ASSERT_TRUE(file && file->bIsOpen());
  ASSERT_TRUE(file->pGetDescription()->nOptions() & kOptionPassword) << "made protected";

  struct SCase {
    const char16_t* password;
    uint32_t error;
  } const cases[] = {{u"Wrong", kErrWrongPassword}, {u"", kErrWrongPassword}, {u"secret", 0}, {u"Secret", 0}};
  for (const SCase& c : cases) {
    CDatabaseContext* other = pContextWith(Orders());
    ASSERT_TRUE(other->SetPassword(u"Orders", c.password));
    EXPECT_EQ(nRaised([&] { other->pGetOperationSource(u"Orders", kNeedRead, false, u""); }), c.error)
        << std::string(c.password, c.password + std::char_traits<char16_t>::length(c.password));
    EXPECT_TRUE(file->bIsOpen()) << "the file stays open for its first source";
    if (!c.error) {
      EXPECT_EQ(other->pGetOperationSource(u"Orders", kNeedRead, false, u"")->pGetPhysicalFile(), file) << "shared";
    }
    manager_.ReleaseContext(other);
  }
}

}  // namespace
