/*
 * Runs the file functions while the system calls beneath them fail or fall short. An injector, or
 * a scoped table of calls, takes effect for as long as the object lives and gives the host's calls
 * back afterwards. Tests that use the injector open their file before creating it, so that the
 * open goes through undisturbed, and then compare results, last error and stored content.
 */
#include "platform/FileSystemFaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Files.h"
#include "platform/LastError.h"
#include "tests/platform/files/TemporaryDeviceRoot.h"

namespace platform {
namespace {

constexpr uint32_t kReadWrite = kFileAccessRead | kFileAccessWrite;

class FileFaultsTest : public TemporaryDeviceRoot {
 protected:
  // Shares reading only, so a handle still open for writing would make this open fail: callers
  // close theirs first. The buffer limits it to contents of at most 64 bytes.
  std::string Content(std::u16string_view path) {
    FileHandle file = OpenFile(path, kFileAccessRead, kFileShareRead, kOpenExisting, 0);
    std::string content(64, '\0');
    uint32_t count = 0;
    EXPECT_TRUE(ReadFile(file, content.data(), content.size(), &count));
    CloseFile(file);
    content.resize(count);
    return content;
  }
};

TEST_F(FileFaultsTest, ShortWritesAreRepeatedUntilEverythingIsWritten) {
  FileHandle file = OpenFile(u"\\f.bin", kReadWrite, 0, kCreateNew, 0);
  FileSystemFaultInjector faults;
  // With three bytes at most per call, ten bytes take 3 + 3 + 3 + 1, and count must be the sum.
  faults.LimitWriteSize(3);
  uint32_t count = 0;
  ASSERT_TRUE(WriteFile(file, "0123456789", 10, &count));
  EXPECT_EQ(count, 10u);
  CloseFile(file);
  EXPECT_EQ(Content(u"\\f.bin"), "0123456789");
}

TEST_F(FileFaultsTest, FullDiskReportsWhatWasWritten) {
  FileHandle file = OpenFile(u"\\f.bin", kReadWrite, 0, kCreateNew, 0);
  FileSystemFaultInjector faults;
  faults.LimitWriteSize(4);
  // One write passes with 4 bytes and the next fails. The count and the file position must both
  // stand at 4, so that a caller knows where the data ends.
  faults.FailWrites(1);
  uint32_t count = 0;
  EXPECT_FALSE(WriteFile(file, "0123456789", 10, &count));
  EXPECT_EQ(GetLastError(), kErrorDiskFull);
  EXPECT_EQ(count, 4u);
  uint64_t position = 0;
  // Moving by 0 from the current position only asks for it.
  ASSERT_TRUE(SetFilePosition(file, 0, kFileCurrent, &position));
  EXPECT_EQ(position, 4u);
  CloseFile(file);
  EXPECT_EQ(Content(u"\\f.bin"), "0123");
}

TEST_F(FileFaultsTest, FailedSyncAndLockAreReported) {
  FileHandle file = OpenFile(u"\\f.bin", kReadWrite, 0, kCreateNew, 0);
  FileSystemFaultInjector faults;
  faults.FailSyncs(1);
  EXPECT_TRUE(FlushFile(file));
  EXPECT_FALSE(FlushFile(file));
  EXPECT_EQ(GetLastError(), kErrorWriteFault);
  // EAGAIN means that another holder has the range, so it becomes a lock violation. For ENOLCK the
  // test asks only for some error.
  faults.FailLocks(EAGAIN);
  EXPECT_FALSE(LockFileRange(file, 0, 1, true));
  EXPECT_EQ(GetLastError(), kErrorLockViolation);
  faults.FailLocks(ENOLCK);
  EXPECT_FALSE(LockFileRange(file, 0, 1, true));
  EXPECT_NE(GetLastError(), kErrorSuccess);
  faults.FailLocks(0);
  EXPECT_TRUE(LockFileRange(file, 0, 1, true));
  CloseFile(file);
}

TEST_F(FileFaultsTest, CrashPointFailsEveryLaterCallAndTableIsRestored) {
  FileHandle file = OpenFile(u"\\f.bin", kReadWrite, 0, kCreateNew, 0);
  {
    FileSystemFaultInjector faults;
    uint32_t count = 0;
    ASSERT_TRUE(WriteFile(file, "kept", 4, &count));
    // From here on no call gets through, so "lost" must not reach the file.
    faults.CrashAfter(0);
    EXPECT_FALSE(WriteFile(file, "lost", 4, &count));
    EXPECT_FALSE(FlushFile(file));
    EXPECT_EQ(OpenFile(u"\\other.bin", kReadWrite, 0, kCreateNew, 0), kInvalidFileHandle);
    EXPECT_TRUE(faults.Crashed());
    // Two writes, a flush and an open have gone by, hence at least four.
    EXPECT_GE(faults.CallCount(), 4);
    EXPECT_FALSE(CloseFile(file));  // the handle is gone even so
  }
  EXPECT_FALSE(std::filesystem::exists(Host("other.bin")));
  EXPECT_EQ(Content(u"\\f.bin"), "kept");
  EXPECT_EQ(CurrentFileSystemCalls().pwrite, HostFileSystemCalls().pwrite);
}

TEST_F(FileFaultsTest, ScopedTableRoutesCallsAndRestores) {
  // Static, because the lambda must capture nothing to convert to a plain function pointer.
  static int opens = 0;
  FileSystemCalls counting = HostFileSystemCalls();
  counting.open = [](const char* path, int flags, mode_t mode) {
    ++opens;
    // Forwards to the host table. Going through the current table would lead back into this
    // lambda.
    return HostFileSystemCalls().open(path, flags, mode);
  };
  {
    ScopedFileSystemCalls scoped(counting);
    CloseFile(OpenFile(u"\\f.bin", kReadWrite, 0, kCreateNew, 0));
    EXPECT_EQ(opens, 1);
  }
  CloseFile(OpenFile(u"\\f.bin", kReadWrite, 0, kOpenExisting, 0));
  EXPECT_EQ(opens, 1);
}

}  // namespace
}  // namespace platform
