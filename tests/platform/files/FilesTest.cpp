/*
 * Exercises the file and directory functions through device paths on real files below the
 * temporary root. Tests mostly place content directly on the host, act on it by device path or
 * handle, and read the result back from the host, so the check does not depend on the functions
 * being tested. Sharing and byte-range locks are judged between handles of this one process, so
 * the order of opening and closing matters: a handle left open changes what later calls may do.
 * Errors are read right after the call that sets them.
 */
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Directories.h"
#include "platform/LastError.h"
#include "tests/platform/files/TemporaryDeviceRoot.h"

namespace platform {
namespace {

constexpr uint32_t kReadWrite = kFileAccessRead | kFileAccessWrite;
// Leaves out sharing for deletion, which a test has to add where a file may be moved or deleted
// while open.
constexpr uint32_t kShareAll = kFileShareRead | kFileShareWrite;

class FilesTest : public TemporaryDeviceRoot {
 protected:
  // The temporary stream is closed at the end of the statement, so the content is in the file
  // before the next device call. Existing content is replaced.
  void WriteHost(const std::string& relative, const std::string& content) { std::ofstream(Host(relative)) << content; }
  // A file that cannot be opened gives an empty string, just as an empty file does.
  std::string ReadHost(const std::string& relative) {
    std::ostringstream content;
    content << std::ifstream(Host(relative)).rdbuf();
    return content.str();
  }
  FileHandle Open(std::u16string_view path, uint32_t access, uint32_t share, uint32_t disposition) {
    return OpenFile(path, access, share, disposition, 0);
  }
};

TEST_F(FilesTest, DispositionsCreateOpenAndTruncateAsTheDeviceDoes) {
  // Creating or opening "always" succeeds on an existing file and still leaves
  // kErrorAlreadyExists. The handle therefore tells whether the call worked, and the last error
  // whether the file was there before.
  struct Case {
    uint32_t disposition;
    bool exists;
    uint32_t error;  // last error after the call
    const char* content;  // content afterwards, null when the call fails
  } cases[] = {
      {kCreateNew, false, kErrorSuccess, ""},           {kCreateNew, true, kErrorFileExists, nullptr},
      {kCreateAlways, false, kErrorSuccess, ""},        {kCreateAlways, true, kErrorAlreadyExists, ""},
      {kOpenExisting, false, kErrorFileNotFound, nullptr}, {kOpenExisting, true, kErrorSuccess, "old"},
      {kOpenAlways, false, kErrorSuccess, ""},          {kOpenAlways, true, kErrorAlreadyExists, "old"},
      {kTruncateExisting, false, kErrorFileNotFound, nullptr}, {kTruncateExisting, true, kErrorSuccess, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << " exists " << c.exists);
    // The rows leave either spelling behind, depending on whether the file existed. A leftover of
    // either one would turn the next "absent" row into a "present" one.
    std::filesystem::remove(Host("f.txt"));
    std::filesystem::remove(Host("F.TXT"));
    if (c.exists) WriteHost("f.txt", "old");
    FileHandle file = Open(u"\\F.TXT", kReadWrite, 0, c.disposition);
    EXPECT_EQ(GetLastError(), c.error);
    ASSERT_EQ(file != kInvalidFileHandle, c.content != nullptr);
    if (file == kInvalidFileHandle) continue;
    EXPECT_TRUE(CloseFile(file));
    // An existing file keeps its stored name although it was opened as "F.TXT", while a new file
    // takes the spelling that was asked for.
    EXPECT_EQ(ReadHost(c.exists ? "f.txt" : "F.TXT"), c.content);
  }
}

TEST_F(FilesTest, OpenReportsPathErrors) {
  std::filesystem::create_directories(Host("folder"));
  struct Case {
    std::u16string_view path;
    uint32_t access;
    uint32_t disposition;
    uint32_t error;
  } cases[] = {
      {u"\\missing\\f.txt", kReadWrite, kCreateAlways, kErrorPathNotFound},
      {u"\\folder", kFileAccessRead, kOpenExisting, kErrorAccessDenied},
      {u"\\..\\f.txt", kReadWrite, kCreateAlways, kErrorBadPathName},
      {u"\\f?.txt", kReadWrite, kCreateAlways, kErrorInvalidName},
      {u"\\f.txt", kFileAccessRead, kTruncateExisting, kErrorInvalidParameter},
      {u"\\f.txt", kReadWrite, 9, kErrorInvalidParameter},
  };
  // "\f.txt" does not exist in this test, yet truncating it with read access gives a parameter
  // error and not a missing file. The arguments are thus checked before the file is looked up.
  for (const Case& c : cases) {
    EXPECT_EQ(OpenFile(c.path, c.access, 0, c.disposition, 0), kInvalidFileHandle);
    EXPECT_EQ(GetLastError(), c.error);
  }
  uint32_t count = 0;
  EXPECT_FALSE(ReadFile(12345, nullptr, 0, &count));
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
}

TEST_F(FilesTest, ReadsWritesSeeksAndResizes) {
  FileHandle file = Open(u"\\data.bin", kReadWrite, 0, kCreateNew);
  ASSERT_NE(file, kInvalidFileHandle);
  uint32_t count = 0;
  ASSERT_TRUE(WriteFile(file, "hello world", 11, &count));
  EXPECT_EQ(count, 11u);
  uint64_t position = 0, size = 0;
  // Five back from the end of 11 bytes is position 6, where "world" starts. The read then asks for
  // 16 bytes and succeeds with the 5 that are left.
  ASSERT_TRUE(SetFilePosition(file, -5, kFileEnd, &position));
  EXPECT_EQ(position, 6u);
  char buffer[16] = {};
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &count));
  EXPECT_EQ(std::string(buffer, count), "world");
  // Reaching the end is no error: the call succeeds, and a count of 0 is the only sign of it.
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &count));
  EXPECT_EQ(count, 0u);  // at the end

  // Beyond 4 GB: 64-bit positions, and the end of file follows the position.
  const int64_t far = 5'000'000'000;
  // The position may lie past the end, and SetEndOfFile then grows the file to it. The size of
  // 5,000,000,000 does not fit in 32 bits, so a truncated value would show up here.
  ASSERT_TRUE(SetFilePosition(file, far, kFileBegin, nullptr));
  ASSERT_TRUE(SetEndOfFile(file));
  ASSERT_TRUE(GetFileSize(file, &size));
  EXPECT_EQ(size, static_cast<uint64_t>(far));
  // Going back 4,999,999,995 from 5,000,000,000 leaves position 5. Cutting the file there keeps
  // "hello", which the last line of the test reads back.
  ASSERT_TRUE(SetFilePosition(file, -static_cast<int64_t>(far) + 5, kFileCurrent, &position));
  ASSERT_TRUE(SetEndOfFile(file));
  ASSERT_TRUE(GetFileSize(file, &size));
  EXPECT_EQ(size, 5u);

  // A position before the start of the file is refused, as is an unknown origin below.
  EXPECT_FALSE(SetFilePosition(file, -1, kFileBegin, nullptr));
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
  EXPECT_FALSE(SetFilePosition(file, 0, 7, nullptr));
  EXPECT_TRUE(FlushFile(file));
  EXPECT_TRUE(CloseFile(file));
  EXPECT_FALSE(CloseFile(file));
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
  EXPECT_EQ(ReadHost("data.bin"), "hello");
}

TEST_F(FilesTest, HandlesKeepToTheirAccess) {
  WriteHost("f.txt", "abc");
  // Both handles share reading and writing, so both opens succeed and the refusals below come only
  // from the access each handle asked for.
  FileHandle reader = Open(u"\\f.txt", kFileAccessRead, kShareAll, kOpenExisting);
  FileHandle writer = Open(u"\\f.txt", kFileAccessWrite, kShareAll, kOpenExisting);
  char buffer[4];
  uint32_t count = 0;
  EXPECT_FALSE(WriteFile(reader, "x", 1, &count));
  EXPECT_EQ(GetLastError(), kErrorAccessDenied);
  EXPECT_FALSE(ReadFile(writer, buffer, 1, &count));
  EXPECT_EQ(GetLastError(), kErrorAccessDenied);
  // Changing the size counts as writing, so the reading handle may not do it.
  EXPECT_FALSE(SetEndOfFile(reader));
  CloseFile(reader);
  CloseFile(writer);
}

TEST_F(FilesTest, ShareModesAreEnforcedBetweenHandles) {
  WriteHost("f.txt", "abc");
  // The check runs both ways: the first handle's sharing must admit the second's access, and the
  // second's sharing must admit the first's access. In the fourth row the writer shares
  // everything, but the reader that follows shares only reading, so the writer already there makes
  // it fail. With kShareAll on the reader and read sharing on the writer, as in the fifth row,
  // both conditions hold.
  struct Case {
    uint32_t firstAccess, firstShare, secondAccess, secondShare;
    bool allowed;
  } cases[] = {
      {kFileAccessRead, kFileShareRead, kFileAccessRead, kFileShareRead, true},
      {kFileAccessRead, kFileShareRead, kFileAccessWrite, kShareAll, false},
      {kFileAccessRead, kShareAll, kFileAccessWrite, kFileShareRead, true},
      {kFileAccessWrite, kShareAll, kFileAccessRead, kFileShareRead, false},
      {kFileAccessWrite, kFileShareRead, kFileAccessRead, kShareAll, true},
      {kFileAccessWrite, kFileShareRead, kFileAccessRead, kFileShareRead, false},
      {kReadWrite, 0, kFileAccessRead, kShareAll, false},
      {kReadWrite, kShareAll, kReadWrite, kShareAll, true},
      {0, 0, kFileAccessRead, 0, true},  // query-only handles take no part
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.firstAccess << "/" << c.firstShare << " then " << c.secondAccess << "/"
                                    << c.secondShare);
    FileHandle first = Open(u"\\f.txt", c.firstAccess, c.firstShare, kOpenExisting);
    ASSERT_NE(first, kInvalidFileHandle);
    // Spelled differently on purpose: sharing is tied to the file and not to the path text.
    FileHandle second = Open(u"\\F.txt", c.secondAccess, c.secondShare, kOpenExisting);
    EXPECT_EQ(second != kInvalidFileHandle, c.allowed);
    if (second == kInvalidFileHandle) EXPECT_EQ(GetLastError(), kErrorSharingViolation);
    CloseFile(second);
    // Both handles have to go before the next row, or its first open would be judged against them.
    CloseFile(first);
  }
  // A denied truncation leaves the content alone.
  FileHandle first = Open(u"\\f.txt", kFileAccessRead, 0, kOpenExisting);
  // Sharing must be settled before the file is cut. Truncating as part of the open would lose
  // "abc" even though the call then fails.
  EXPECT_EQ(Open(u"\\f.txt", kFileAccessWrite, kShareAll, kCreateAlways), kInvalidFileHandle);
  EXPECT_EQ(ReadHost("f.txt"), "abc");
  // Deleting and moving need every open handle to share deletion, and this one shares nothing.
  EXPECT_FALSE(DeleteFile(u"\\f.txt"));
  EXPECT_EQ(GetLastError(), kErrorSharingViolation);
  EXPECT_FALSE(MoveFile(u"\\f.txt", u"\\g.txt"));
  EXPECT_EQ(GetLastError(), kErrorSharingViolation);
  CloseFile(first);
  // A handle sharing deletion lets the file be moved and deleted, and
  // follows it.
  first = Open(u"\\f.txt", kFileAccessRead, kShareAll | kFileShareDelete, kOpenExisting);
  ASSERT_TRUE(MoveFile(u"\\f.txt", u"\\g.txt"));
  char byte = 0;
  uint32_t read = 0;
  // The handle was opened under the old name and still reads the first byte of "abc" after the
  // move.
  EXPECT_TRUE(ReadFile(first, &byte, 1, &read) && read == 1 && byte == 'a');
  EXPECT_TRUE(DeleteFile(u"\\g.txt"));
  CloseFile(first);
}

TEST_F(FilesTest, ByteRangeLocksConflictBetweenHandles) {
  WriteHost("db.fic", "");
  // Classic POSIX record locks belong to the process and would not conflict between these two
  // handles, so ownership must be kept per handle. Handle b may only read, yet it takes exclusive
  // locks below: locking does not depend on write access.
  FileHandle a = Open(u"\\db.fic", kReadWrite, kShareAll, kOpenExisting);
  FileHandle b = Open(u"\\db.fic", kFileAccessRead, kShareAll, kOpenExisting);
  const uint64_t high = 0x1'0000'0000ull;  // above 32 bits
  ASSERT_TRUE(LockFileRange(a, high, 10, true));
  // Handle a holds the bytes from high to high + 9, and this request starts at high + 5. Even a
  // shared lock must fail against an exclusive one.
  EXPECT_FALSE(LockFileRange(b, high + 5, 10, false));
  EXPECT_EQ(GetLastError(), kErrorLockViolation);
  EXPECT_TRUE(LockFileRange(b, high + 10, 10, true));  // adjacent range is free
  EXPECT_FALSE(LockFileRange(a, high, 10, true));        // over its own exclusive range
  // A range is released only with the offset and length it was locked with, so half of it counts
  // as not locked.
  EXPECT_FALSE(UnlockFileRange(a, high, 5));             // not the locked range
  EXPECT_EQ(GetLastError(), kErrorNotLocked);
  ASSERT_TRUE(UnlockFileRange(a, high, 10));
  EXPECT_TRUE(LockFileRange(b, high, 10, false));

  // Shared locks coexist; unlocking one of a handle's overlapping shared
  // ranges keeps the other in force.
  ASSERT_TRUE(LockFileRange(a, 0, 100, false));
  // Handle a now holds bytes 0 to 99 and 50 to 149, and they overlap from 50 to 99.
  ASSERT_TRUE(LockFileRange(a, 50, 100, false));
  ASSERT_TRUE(LockFileRange(b, 0, 10, false));
  ASSERT_TRUE(UnlockFileRange(a, 0, 100));
  // After the first range is released, byte 60 is still covered by 50 to 149 and stays refused,
  // while byte 20 below is covered by none of a's locks. Clearing all of 0 to 99 on unlock would
  // wrongly free byte 60.
  EXPECT_FALSE(LockFileRange(b, 60, 1, true));
  EXPECT_TRUE(LockFileRange(b, 20, 1, true));

  EXPECT_FALSE(LockFileRange(a, 0, 0, true));
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
  CloseFile(a);  // releases a's locks
  // The same lock was refused while a was open, so its success shows that closing gave up the
  // remaining range.
  EXPECT_TRUE(LockFileRange(b, 60, 1, true));
  CloseFile(b);
}

TEST_F(FilesTest, AttributesSurviveReopeningAndGuardReadOnlyFiles) {
  FileHandle file = OpenFile(u"\\secret.txt", kReadWrite, 0, kCreateNew, kFileAttributeHidden | kFileAttributeSystem);
  ASSERT_NE(file, kInvalidFileHandle);
  CloseFile(file);
  // Asked by path and in another case after the handle is closed, so the attributes must be stored
  // with the file and not with the handle.
  EXPECT_EQ(GetFileAttributes(u"\\SECRET.txt"), kFileAttributeHidden | kFileAttributeSystem);
  // The new value replaces the whole set: hidden and system are gone afterwards.
  ASSERT_TRUE(SetFileAttributes(u"\\secret.txt", kFileAttributeReadOnly | kFileAttributeArchive));
  EXPECT_EQ(GetFileAttributes(u"\\secret.txt"), kFileAttributeReadOnly | kFileAttributeArchive);
  EXPECT_EQ(Open(u"\\secret.txt", kFileAccessWrite, 0, kOpenExisting), kInvalidFileHandle);
  EXPECT_EQ(GetLastError(), kErrorAccessDenied);
  EXPECT_FALSE(DeleteFile(u"\\secret.txt"));
  EXPECT_EQ(GetLastError(), kErrorAccessDenied);
  // Read-only blocks both writing and deleting, so it has to be cleared before the delete below
  // can succeed.
  ASSERT_TRUE(SetFileAttributes(u"\\secret.txt", kFileAttributeNormal));
  EXPECT_EQ(GetFileAttributes(u"\\secret.txt"), kFileAttributeNormal);
  EXPECT_TRUE(DeleteFile(u"\\secret.txt"));

  ASSERT_TRUE(CreateDirectory(u"\\Folder"));
  EXPECT_EQ(GetFileAttributes(u"\\folder"), kFileAttributeDirectory);
  EXPECT_EQ(GetFileAttributes(u"\\nothing"), kInvalidFileAttributes);
  EXPECT_EQ(GetLastError(), kErrorFileNotFound);
  // A missing name in an existing folder and a missing folder give different errors, as the two
  // checks show.
  EXPECT_EQ(GetFileAttributes(u"\\nothing\\x"), kInvalidFileAttributes);
  EXPECT_EQ(GetLastError(), kErrorPathNotFound);
}

TEST_F(FilesTest, FileTimesAreDeviceTicksAndCanBeSet) {
  FileHandle file = Open(u"\\t.txt", kReadWrite, 0, kCreateNew);
  uint64_t creation = 0, access = 0, write = 0;
  ASSERT_TRUE(GetFileTimes(file, &creation, &access, &write));
  // A tick is 100 nanoseconds, so the added ticks are 1,600,000,000 seconds after the Unix epoch,
  // a moment in September 2020.
  EXPECT_GT(write, kFileTimeUnixEpoch + 16'000'000'000'000'000ull);  // after 2020
  // The write time ends in a single odd tick, so rounding to a coarser unit anywhere between
  // storing and reading would fail the comparison.
  const uint64_t created = 133'000'000'000'000'000ull, written = 133'100'000'000'000'001ull;
  ASSERT_TRUE(SetFileTimes(file, &created, nullptr, &written));
  CloseFile(file);
  file = Open(u"\\t.txt", kFileAccessRead, 0, kOpenExisting);
  ASSERT_TRUE(GetFileTimes(file, &creation, &access, &write));
  EXPECT_EQ(creation, created);
  EXPECT_EQ(write, written);
  // This handle was opened for reading only, and setting times needs write access.
  EXPECT_FALSE(SetFileTimes(file, nullptr, nullptr, &written));
  EXPECT_EQ(GetLastError(), kErrorAccessDenied);
  CloseFile(file);
}

TEST_F(FilesTest, DeletesMovesAndCopies) {
  WriteHost("a.txt", "content");
  std::filesystem::create_directories(Host("dir"));
  EXPECT_FALSE(DeleteFile(u"\\missing.txt"));
  EXPECT_EQ(GetLastError(), kErrorFileNotFound);
  EXPECT_FALSE(DeleteFile(u"\\dir"));
  EXPECT_EQ(GetLastError(), kErrorAccessDenied);

  // With true as the last argument the copy refuses an existing target, and with false it
  // overwrites it. "B.txt" further down meets the stored "b.txt", so no second file appears beside
  // it.
  ASSERT_TRUE(CopyFile(u"\\A.TXT", u"\\dir\\b.txt", true));
  EXPECT_EQ(ReadHost("dir/b.txt"), "content");
  EXPECT_FALSE(CopyFile(u"\\a.txt", u"\\dir\\B.txt", true));
  EXPECT_EQ(GetLastError(), kErrorFileExists);
  WriteHost("a.txt", "new");
  ASSERT_TRUE(CopyFile(u"\\a.txt", u"\\dir\\B.txt", false));
  EXPECT_EQ(ReadHost("dir/b.txt"), "new");

  // Moving never replaces a target, and it reports kErrorAlreadyExists where the refused copy
  // above reported kErrorFileExists.
  EXPECT_FALSE(MoveFile(u"\\a.txt", u"\\DIR\\b.txt"));
  EXPECT_EQ(GetLastError(), kErrorAlreadyExists);
  EXPECT_FALSE(MoveFile(u"\\a.txt", u"\\nowhere\\b.txt"));
  EXPECT_EQ(GetLastError(), kErrorPathNotFound);
  ASSERT_TRUE(MoveFile(u"\\a.txt", u"\\dir\\c.txt"));
  EXPECT_EQ(ReadHost("dir/c.txt"), "new");
  // Looked up without regard to case, the target is the source itself. It must not count as a name
  // already taken, or a change of case would be impossible.
  ASSERT_TRUE(MoveFile(u"\\dir\\c.txt", u"\\dir\\C.TXT"));  // a change of case only
  EXPECT_TRUE(std::filesystem::exists(Host("dir/C.TXT")));
  EXPECT_FALSE(std::filesystem::exists(Host("dir/c.txt")));
  // A folder moves together with what it holds.
  ASSERT_TRUE(MoveFile(u"\\dir", u"\\moved"));
  EXPECT_EQ(ReadHost("moved/b.txt"), "new");
}

TEST_F(FilesTest, SwapsExchangeTwoFilesNamesOrChangeNothing) {
  WriteHost("a.txt", "A");
  WriteHost("b.txt", "B");
  ASSERT_TRUE(SwapFiles(u"\\A.TXT", u"\\b.txt"));
  EXPECT_EQ(ReadHost("a.txt"), "B");
  EXPECT_EQ(ReadHost("b.txt"), "A");
  std::filesystem::create_directory(Host("dir"));
  // Kept open through the loop for the last row. The first two rows name this file as well and
  // still report the missing partner, so existence is checked before sharing.
  FileHandle open = OpenFile(u"\\a.txt", kFileAccessRead, kFileShareRead, kOpenExisting, 0);
  const struct {
    std::u16string_view first, second;
    uint32_t error;
  } refused[] = {
      {u"\\a.txt", u"\\missing.txt", kErrorFileNotFound},
      {u"\\a.txt", u"\\nowhere\\b.txt", kErrorPathNotFound},
      {u"\\b.txt", u"\\dir", kErrorAccessDenied},
      {u"\\b.txt", u"\\a.txt", kErrorSharingViolation},  // open in this process
  };
  for (const auto& row : refused) {
    EXPECT_FALSE(SwapFiles(row.first, row.second));
    EXPECT_EQ(GetLastError(), row.error) << std::string(row.second.begin(), row.second.end());
  }
  CloseFile(open);
  // The same contents as after the one successful swap, so none of the refused ones changed
  // anything halfway.
  EXPECT_EQ(ReadHost("a.txt"), "B");
  EXPECT_EQ(ReadHost("b.txt"), "A");
}

// A handle keeps reaching its file when the names are exchanged under it,
// while the path then reaches the other one.
TEST_F(FilesTest, AHandleAndAPathTellWhetherTheyReachOneFile) {
  WriteHost("a.txt", "A");
  WriteHost("b.txt", "B");
  // Asks for no access at all, which is enough to learn the file's identity.
  FileHandle open = OpenFile(u"\\a.txt", 0, kShareAll, kOpenExisting, 0);
  ASSERT_NE(open, kInvalidFileHandle);
  FileIdentity held, a, b;
  ASSERT_TRUE(GetFileIdentity(open, &held));
  ASSERT_TRUE(GetPathIdentity(u"\\A.TXT", &a));
  ASSERT_TRUE(GetPathIdentity(u"\\b.txt", &b));
  EXPECT_EQ(held, a);
  EXPECT_FALSE(held == b);
  // Renamed on the host, behind the platform's back. The file with "A" is now c.txt and the one
  // with "B" is a.txt, so identities kept by name would go wrong here.
  std::filesystem::rename(Host("a.txt"), Host("c.txt"));
  std::filesystem::rename(Host("b.txt"), Host("a.txt"));
  ASSERT_TRUE(GetPathIdentity(u"\\a.txt", &a));
  EXPECT_EQ(a, b);
  // Here b is reused for c.txt, the file that the handle has held all along.
  ASSERT_TRUE(GetPathIdentity(u"\\c.txt", &b));
  EXPECT_EQ(held, b);

  EXPECT_FALSE(GetPathIdentity(u"\\b.txt", &a));
  EXPECT_EQ(GetLastError(), kErrorFileNotFound);
  EXPECT_FALSE(GetPathIdentity(u"\\nowhere\\b.txt", &a));
  EXPECT_EQ(GetLastError(), kErrorPathNotFound);
  CloseFile(open);
  EXPECT_FALSE(GetFileIdentity(open, &held));
}

TEST_F(FilesTest, CreatesAndRemovesDirectories) {
  ASSERT_TRUE(CreateDirectory(u"\\Data"));
  EXPECT_FALSE(CreateDirectory(u"\\data"));
  EXPECT_EQ(GetLastError(), kErrorAlreadyExists);
  // Only the last name is created, so a missing "\a" is an error and is not made on the way.
  EXPECT_FALSE(CreateDirectory(u"\\a\\b"));
  EXPECT_EQ(GetLastError(), kErrorPathNotFound);
  WriteHost("Data/f.txt", "x");
  WriteHost("file.txt", "x");
  struct Case {
    std::u16string_view path;
    uint32_t error;
  } cases[] = {
      {u"\\data", kErrorDirNotEmpty},      {u"\\file.txt", kErrorDirectoryName}, {u"\\gone", kErrorFileNotFound},
      {u"\\gone\\x", kErrorPathNotFound}, {u"\\", kErrorAccessDenied},
  };
  // Each refusal has its own error. "\data" still holds f.txt here and can be removed only after
  // that file is deleted below.
  for (const Case& c : cases) {
    EXPECT_FALSE(RemoveDirectory(c.path));
    EXPECT_EQ(GetLastError(), c.error);
  }
  ASSERT_TRUE(DeleteFile(u"\\data\\F.txt"));
  EXPECT_TRUE(RemoveDirectory(u"\\DATA"));
  EXPECT_FALSE(std::filesystem::exists(Host("Data")));
}

}  // namespace
}  // namespace platform
