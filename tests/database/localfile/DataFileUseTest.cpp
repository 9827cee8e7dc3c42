// A reindex by copy takes the data file for itself: refused at level 2
// with system error 32 while another program or another handle of this
// one has the file open (the file left as it was), and while it holds the
// file no other open of it succeeds.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <functional>
#include <memory>

#include "common/errors/CXError.h"
#include "database/foundation/EngineError.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/FileSets.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/StructureChange.h"
#include "database/records/RecordBuffer.h"
#include "platform/Files.h"
#include "platform/FileSystemCalls.h"
#include "platform/LastError.h"
#include "tests/common/streams/StreamTestSupport.h"
#include "tests/database/localfile/OtherProgram.h"

namespace {

const std::u16string kBase = u"\\App\\shared";
const std::u16string kDataPath = kBase + u".fic";

CFileDescription* MakeDescription() {
  auto* file = new CFileDescription();
  file->SetName(u"Shared");
  auto* item = new CItemDescription(u"Value", 5, 4, 1, kKeyWithDuplicates);
  file->AddItem(item);
  item->Release();
  file->FinishLayout();
  return file;
}

// The raised error, or none.
CXError Raised(const std::function<void()>& action) {
  CXError caught;
  try {
    action();
  } catch (_CXErrorModule7& raised) {
    caught.CopyFrom(raised.Error());
  }
  return caught;
}

// Another program ending a reindex by copy: the data file's name is
// exchanged with a fresh copy's at one host call of an open of it, either
// at the open of its use handle (after the stream's) or at the taking of
// its use byte.
struct SExchangeUnderOpen {
  static inline std::string data, fresh;
  static inline bool atLock = false, done = false;
  static inline int opens = 0;

  static void Exchange() {
    done = true;
    platform::HostFileSystemCalls().rename(data.c_str(), fresh.c_str(), RENAME_EXCHANGE);
  }
  static int Open(const char* path, int flags, mode_t mode) {
    if (!atLock && !done && data == path && ++opens == 2) Exchange();
    return platform::HostFileSystemCalls().open(path, flags, mode);
  }
  static int Lock(int fd, int command, struct flock* range) {
    if (atLock && !done && range->l_type == F_RDLCK && range->l_start == off_t(kUseLockByte)) Exchange();
    return platform::HostFileSystemCalls().lock(fd, command, range);
  }
};

// A program opening the data file's name once the data files are
// exchanged, while the exchange looks for users of the old data (at the
// sole-use lock of that look: the host's exchange runs under a lock of the
// platform's own).
struct SOpenAfterExchange {
  static inline CDataFile* opener = nullptr;
  static inline int32_t refused = 0;  // the open's system error
  static inline bool exchanged = false, done = false;

  static int Rename(const char* from, const char* to, unsigned flags) {
    if (flags == RENAME_EXCHANGE) exchanged = true;
    return platform::HostFileSystemCalls().rename(from, to, flags);
  }
  static int Lock(int fd, int command, struct flock* range) {
    if (exchanged && !done && range->l_type == F_WRLCK && range->l_start == off_t(kUseLockByte)) {
      done = true;
      refused = Raised([] { opener->Open(kDataPath, true); }).nSystemError;
    }
    return platform::HostFileSystemCalls().lock(fd, command, range);
  }
};

struct SFileUse {
  void operator()(CPhysicalFile* file) const noexcept { file->Release(); }
};

class DataFileUseTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    description_ = MakeDescription();
    file_.reset(pCreatePhysicalFile(kBase, 1));
    file_->AddRef();
    file_->Initialize(description_);
    SCreationParameters parameters;
    parameters.access = kAccessReadWrite;
    file_->Create(parameters);
    for (int32_t value : {30, 10, 20}) {
      CRecordBuffer* record = CRecordBuffer::pCreate(*description_);
      record->WriteRawValue(*description_->pGetItem(0), reinterpret_cast<const uint8_t*>(&value), 4, 0);
      file_->AddRecord(*record, 0);
      record->Release();
    }
    file_->Close();
  }
  void TearDown() override {
    file_.reset();
    description_->Release();
    DeviceRootTest::TearDown();
  }
  uint64_t DataInode() {
    struct stat info {};
    return stat((root_ + "/App/shared.fic").c_str(), &info) == 0 ? uint64_t(info.st_ino) : 0;
  }

  CFileDescription* description_ = nullptr;
  std::unique_ptr<CPhysicalFile, SFileUse> file_;
};

TEST_F(DataFileUseTest, AReindexByCopyIsRefusedAtLevelTwoWhileAnotherProgramHasTheFileOpen) {
  const uint64_t before = DataInode();
  COtherProgram other(kDataPath);
  ASSERT_TRUE(other.bHolding());
  const CXError refused = Raised([&] { file_->ReindexByCopy(nullptr, nullptr); });
  EXPECT_EQ(refused.nSystemError, int32_t(platform::kErrorSharingViolation));
  EXPECT_EQ(refused.nLevel, int32_t(kErrorLevelWarning));
  EXPECT_EQ(refused.nCode, 0);
  EXPECT_EQ(DataInode(), before) << "the file was not exchanged";
  EXPECT_TRUE(other.bEnd());

  ASSERT_FALSE(Raised([&] { file_->ReindexByCopy(nullptr, nullptr); }).bIsError());
  EXPECT_NE(DataInode(), before);
  file_->Open(kAccessRead, nullptr, 0);
  EXPECT_EQ(file_->wCountRecords(), 3);
}

// Another program that opened the old data file while the sets were
// being exchanged: the exchange is put back and refused, the program's
// file stays in place and the new set goes.
TEST_F(DataFileUseTest, AnExchangeIsPutBackWhenAnotherProgramHasTheOldDataFileOpen) {
  const uint64_t before = DataInode();
  const std::u16string fresh = u"\\App\\fresh.fic";
  const auto exchange = [&] {
    CStructureChange plan;
    plan.newBase = u"\\App\\fresh";
    plan.oldBase = kBase;
    plan.newExtension = plan.oldExtension = u".fic";
    EXPECT_TRUE(platform::CopyFile(kDataPath, fresh, true));
    return Raised([&] { CommitFileExchange(plan); });
  };
  COtherProgram other(kDataPath);
  ASSERT_TRUE(other.bHolding());
  const CXError refused = exchange();
  EXPECT_EQ(refused.nSystemError, int32_t(platform::kErrorSharingViolation));
  EXPECT_EQ(refused.nLevel, int32_t(kErrorLevelWarning));
  EXPECT_EQ(DataInode(), before);
  EXPECT_EQ(platform::GetFileAttributes(fresh), platform::kInvalidFileAttributes);
  EXPECT_TRUE(other.bEnd());

  EXPECT_FALSE(exchange().bIsError());
  EXPECT_NE(DataInode(), before);
  EXPECT_EQ(platform::GetFileAttributes(fresh), platform::kInvalidFileAttributes);
}

// An exchange put back because the old data is in use would take the new
// data file from under a program that opened it meanwhile, and delete it
// with its writes: that open is refused, and once the files are back the
// program opens the file it had.
TEST_F(DataFileUseTest, AnOpenBetweenAnExchangeAndItsPutBackIsRefused) {
  const uint64_t before = DataInode();
  const std::u16string fresh = u"\\App\\fresh.fic";
  ASSERT_TRUE(platform::CopyFile(kDataPath, fresh, true));
  CStructureChange plan;
  plan.newBase = u"\\App\\fresh";
  plan.oldBase = kBase;
  plan.newExtension = plan.oldExtension = u".fic";
  COtherProgram other(kDataPath);
  ASSERT_TRUE(other.bHolding());
  CDataFile opener(nullptr);
  SOpenAfterExchange::opener = &opener;
  SOpenAfterExchange::exchanged = SOpenAfterExchange::done = false;
  platform::FileSystemCalls calls = platform::HostFileSystemCalls();
  calls.rename = SOpenAfterExchange::Rename;
  calls.lock = SOpenAfterExchange::Lock;
  const CXError putBack = Raised([&] {
    platform::ScopedFileSystemCalls exchanging(calls);
    CommitFileExchange(plan);
  });
  ASSERT_TRUE(SOpenAfterExchange::done);
  EXPECT_EQ(putBack.nSystemError, int32_t(platform::kErrorSharingViolation));
  EXPECT_EQ(DataInode(), before);
  EXPECT_EQ(platform::GetFileAttributes(fresh), platform::kInvalidFileAttributes);
  EXPECT_EQ(SOpenAfterExchange::refused, int32_t(platform::kErrorSharingViolation))
      << "the open in the window holds the new data, which the put-back deletes";
  EXPECT_TRUE(other.bEnd());
  EXPECT_FALSE(Raised([&] { opener.Open(kDataPath, true); }).bIsError());
  EXPECT_TRUE(CDataFile::bHasUsers(kDataPath));
  opener.Close();
}

// An open that the exchange of a reindex by copy overtakes would hold
// the old data, which the exchange then deletes: it is refused as an open
// during the copy is, holding nothing, and the next open takes the file
// the name now gives.
TEST_F(DataFileUseTest, AnOpenOvertakenByAnExchangeIsRefusedAndHoldsNothing) {
  const std::u16string fresh = u"\\App\\fresh.fic";
  for (const bool atLock : {false, true}) {
    SCOPED_TRACE(atLock ? "exchanged before the use byte is taken" : "exchanged between the two opens");
    platform::DeleteFile(fresh);
    ASSERT_TRUE(platform::CopyFile(kDataPath, fresh, true));
    const uint64_t before = DataInode();
    SExchangeUnderOpen::data = root_ + "/App/shared.fic";
    SExchangeUnderOpen::fresh = root_ + "/App/fresh.fic";
    SExchangeUnderOpen::atLock = atLock;
    SExchangeUnderOpen::done = false;
    SExchangeUnderOpen::opens = 0;
    platform::FileSystemCalls calls = platform::HostFileSystemCalls();
    calls.open = SExchangeUnderOpen::Open;
    calls.lock = SExchangeUnderOpen::Lock;
    CDataFile opened(nullptr);
    const CXError refused = Raised([&] {
      platform::ScopedFileSystemCalls exchanging(calls);
      opened.Open(kDataPath, false);
    });
    ASSERT_TRUE(SExchangeUnderOpen::done);
    EXPECT_EQ(refused.nSystemError, int32_t(platform::kErrorSharingViolation));
    EXPECT_EQ(refused.nLevel, int32_t(kErrorLevelError));
    EXPECT_FALSE(CDataFile::bHasUsers(fresh)) << "the old data is left for the exchange to delete";
    EXPECT_NE(DataInode(), before) << "the name gives the fresh copy";
    EXPECT_FALSE(Raised([&] { opened.Open(kDataPath, false); }).bIsError());
    EXPECT_TRUE(CDataFile::bHasUsers(kDataPath));
    opened.Close();
  }
}

TEST_F(DataFileUseTest, AFileTakenForSoleUseOpensNowhereElseUntilGivenBack) {
  CDataFile sole(nullptr);
  sole.Open(kDataPath, true);
  sole.TakeSoleUse();
  // Another handle of this process, and another process.
  CDataFile other(nullptr);
  const CXError refused = Raised([&] { other.Open(kDataPath, false); });
  EXPECT_EQ(refused.nSystemError, int32_t(platform::kErrorSharingViolation));
  EXPECT_EQ(refused.nLevel, int32_t(kErrorLevelError));
  const pid_t child = fork();
  if (child == 0) {
    CDataFile elsewhere(nullptr);
    _exit(Raised([&] { elsewhere.Open(kDataPath, false); }).nSystemError == 32 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other program was refused";

  sole.EndSoleUse();
  EXPECT_FALSE(Raised([&] { other.Open(kDataPath, false); }).bIsError());
  // Two users now: neither has the file to itself.
  EXPECT_EQ(Raised([&] { sole.TakeSoleUse(); }).nSystemError, int32_t(platform::kErrorSharingViolation));
  other.Close();
  EXPECT_FALSE(Raised([&] { sole.TakeSoleUse(); }).bIsError());
}

}  // namespace
