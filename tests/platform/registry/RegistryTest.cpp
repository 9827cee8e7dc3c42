/*
 * Exercises the registry calls against hive files stored under a temporary device root. A set or
 * create goes through a key handle and ends up in the hive file of its root key, which several
 * tests read back as raw bytes or parse with ParseRegistryHive. The cases run from names, types
 * and error codes to the stored layout, damaged files, failed writes and simultaneous writers.
 * Handles are plain values that a test opens and must close itself.
 */
#include "platform/Registry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/FileSystemFaults.h"
#include "platform/LastError.h"
#include "platform/RegistryHive.h"
#include "tests/platform/files/TemporaryDeviceRoot.h"

namespace platform {
namespace {

class RegistryTest : public TemporaryDeviceRoot {
 protected:
  // Opens the key if it exists and creates it otherwise; the null argument declines the report of
  // which happened. On failure the result is 0.
  RegistryKey Create(RegistryKey parent, std::u16string_view path) {
    RegistryKey key = 0;
    EXPECT_EQ(CreateRegistryKey(parent, path, &key, nullptr), kErrorSuccess);
    return key;
  }
  uint32_t SetDword(RegistryKey key, std::u16string_view name, uint32_t value) {
    return SetRegistryValue(key, name, kRegistryDword, &value, sizeof value);
  }
  uint32_t GetDword(RegistryKey key, std::u16string_view name) {
    uint32_t value = 0, size = sizeof value;
    EXPECT_EQ(QueryRegistryValue(key, name, nullptr, &value, &size), kErrorSuccess);
    return value;
  }
  std::string HiveFile(const char* name) { return Host(std::string(".registry/") + name + ".hive"); }
  std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(RegistryTest, KeysOpenCreateAndIgnoreCaseWhileKeepingIt) {
  RegistryKey key = 0;
  EXPECT_EQ(OpenRegistryKey(kRegistryLocalMachine, u"Software\\Kelscript", &key), kErrorFileNotFound);
  bool created = false;
  ASSERT_EQ(CreateRegistryKey(kRegistryLocalMachine, u"Software\\Kelscript\\App", &key, &created), kErrorSuccess);
  EXPECT_TRUE(created);
  CloseRegistryKey(key);
  // Different case finds the same key, so nothing is created; the enumeration below still gives
  // the spelling used first.
  ASSERT_EQ(CreateRegistryKey(kRegistryLocalMachine, u"SOFTWARE\\kelscript\\app", &key, &created), kErrorSuccess);
  EXPECT_FALSE(created);
  RegistryKey software = 0;
  ASSERT_EQ(OpenRegistryKey(kRegistryLocalMachine, u"software", &software), kErrorSuccess);
  std::u16string name;
  ASSERT_EQ(EnumRegistrySubKey(software, 0, &name), kErrorSuccess);
  EXPECT_EQ(name, u"Kelscript");
  EXPECT_EQ(EnumRegistrySubKey(software, 1, &name), kErrorNoMoreItems);
  // Hives are separate.
  EXPECT_EQ(OpenRegistryKey(kRegistryCurrentUser, u"Software", &key), kErrorFileNotFound);
  RegistryKey relative = 0;
  EXPECT_EQ(OpenRegistryKey(software, u"Kelscript\\APP", &relative), kErrorSuccess);
  EXPECT_EQ(CloseRegistryKey(relative), kErrorSuccess);
  // A closed handle stays refused, both for a second close and as a parent.
  EXPECT_EQ(CloseRegistryKey(relative), kErrorInvalidHandle);
  EXPECT_EQ(OpenRegistryKey(relative, u"x", &key), kErrorInvalidHandle);
  CloseRegistryKey(software);
}

TEST_F(RegistryTest, ValuesOfEveryTypeRoundTrip) {
  RegistryKey key = Create(kRegistryCurrentUser, u"Software\\Test");
  const char16_t text[] = u"C:\\data";
  // The literal adds its own terminator after the written ones, which gives the double zero that
  // ends a list: 9 units, 18 bytes.
  const char16_t multi[] = u"one\0two\0";
  const uint64_t qword = 0x0102030405060708ull;
  const uint8_t binary[] = {0, 1, 2, 255};
  struct Case {
    std::u16string_view name;
    uint32_t type;
    const void* data;
    uint32_t size;
  } cases[] = {
      {u"Path", kRegistryString, text, sizeof text},     {u"Expand", kRegistryExpandString, text, sizeof text},
      {u"List", kRegistryMultiString, multi, sizeof multi}, {u"Big", kRegistryQword, &qword, sizeof qword},
      {u"Blob", kRegistryBinary, binary, sizeof binary}, {u"", kRegistryBinary, binary, 0},
  };
  for (const Case& c : cases) ASSERT_EQ(SetRegistryValue(key, c.name, c.type, c.data, c.size), kErrorSuccess);
  ASSERT_EQ(SetDword(key, u"Count", 7), kErrorSuccess);
  ASSERT_EQ(SetDword(key, u"COUNT", 8), kErrorSuccess);  // same value, any case
  EXPECT_EQ(GetDword(key, u"count"), 8u);

  for (const Case& c : cases) {
    uint32_t type = 0, size = 0;
    ASSERT_EQ(QueryRegistryValue(key, c.name, &type, nullptr, &size), kErrorSuccess);
    EXPECT_EQ(type, c.type);
    ASSERT_EQ(size, c.size);
    // The extra byte keeps data() from being null for the empty value, where a null pointer would
    // turn the read into a size query.
    std::vector<uint8_t> data(size + 1);
    ASSERT_EQ(QueryRegistryValue(key, c.name, nullptr, data.data(), &size), kErrorSuccess);
    EXPECT_EQ(std::memcmp(data.data(), c.data, c.size), 0);
  }
  std::u16string name;
  uint32_t type = 0;
  std::vector<uint8_t> data;
  // The six cases take indexes 0 to 5 and Count index 6. Index 7 being past the end shows that
  // COUNT replaced the value instead of adding one.
  ASSERT_EQ(EnumRegistryValue(key, 6, &name, &type, &data), kErrorSuccess);
  EXPECT_EQ(name, u"Count");  // case of the first creation
  EXPECT_EQ(type, kRegistryDword);
  EXPECT_EQ(data.size(), 4u);
  EXPECT_EQ(EnumRegistryValue(key, 7, &name, &type, &data), kErrorNoMoreItems);
  CloseRegistryKey(key);
}

TEST_F(RegistryTest, ReportsSmallBuffersMissingValuesAndDeletedKeys) {
  RegistryKey key = Create(kRegistryLocalMachine, u"Software\\Test");
  const char16_t text[] = u"twelve bytes";
  ASSERT_EQ(SetRegistryValue(key, u"Name", kRegistryString, text, sizeof text), kErrorSuccess);
  char16_t small[4];
  uint32_t size = sizeof small;
  // The text takes 13 units with its terminator, 26 bytes, and the buffer holds 8. The call fails
  // but sets size to 26, so a caller can retry with enough room.
  EXPECT_EQ(QueryRegistryValue(key, u"Name", nullptr, small, &size), kErrorMoreData);
  EXPECT_EQ(size, sizeof text);
  EXPECT_EQ(QueryRegistryValue(key, u"Missing", nullptr, nullptr, &size), kErrorFileNotFound);
  EXPECT_EQ(DeleteRegistryValue(key, u"Missing"), kErrorFileNotFound);
  EXPECT_EQ(DeleteRegistryValue(key, u"NAME"), kErrorSuccess);
  EXPECT_EQ(QueryRegistryValue(key, u"Name", nullptr, nullptr, &size), kErrorFileNotFound);
  EXPECT_EQ(SetRegistryValue(key, u"x", kRegistryBinary, nullptr, 4), kErrorInvalidParameter);

  Create(kRegistryLocalMachine, u"Software\\Test\\Child");
  // Deleting a single key is refused while it has a sub-key; DeleteRegistryTree below removes
  // both.
  EXPECT_EQ(DeleteRegistryKey(kRegistryLocalMachine, u"Software\\Test"), kErrorAccessDenied);
  EXPECT_EQ(DeleteRegistryKey(kRegistryLocalMachine, u"Software\\Nothing"), kErrorFileNotFound);
  // An empty path means the root key itself, which cannot be deleted.
  EXPECT_EQ(DeleteRegistryKey(kRegistryLocalMachine, u""), kErrorAccessDenied);
  EXPECT_EQ(DeleteRegistryTree(kRegistryLocalMachine, u"software\\test"), kErrorSuccess);
  // The handle was opened before the deletion. It still counts as open, but use of it reports the
  // deleted key instead of an invalid handle.
  EXPECT_EQ(SetDword(key, u"After", 1), kErrorKeyDeleted);
  EXPECT_EQ(EnumRegistrySubKey(key, 0, nullptr), kErrorKeyDeleted);
  RegistryKey software = 0;
  ASSERT_EQ(OpenRegistryKey(kRegistryLocalMachine, u"Software", &software), kErrorSuccess);
  EXPECT_EQ(EnumRegistrySubKey(software, 0, nullptr), kErrorNoMoreItems);
  CloseRegistryKey(software);
  CloseRegistryKey(key);
}

// Compares the file byte by byte, so a change to the format shows up here. Integers are
// little-endian, as the value 0x11223344 at the end shows, and name lengths count UTF-16 units, so
// "K" has length 1 and two bytes.
TEST_F(RegistryTest, StoredHiveHasTheDocumentedLayout) {
  RegistryKey key = Create(kRegistryUsers, u"K");
  uint32_t value = 0x11223344;
  ASSERT_EQ(SetRegistryValue(key, u"V", kRegistryDword, &value, 4), kErrorSuccess);
  CloseRegistryKey(key);
  const std::vector<uint8_t> expected = {
      'K', 'P', 'R', 'E', 'G', 'H', 'I', 'V', 1, 0, 0, 0,  // tag, version
      0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,                    // hive: no name, no values, one sub-key
      1, 0, 0, 0, 'K', 0, 1, 0, 0, 0,                        // "K", one value
      1, 0, 0, 0, 'V', 0, 4, 0, 0, 0, 4, 0, 0, 0, 0x44, 0x33, 0x22, 0x11,  // "V" dword 4 bytes
      0, 0, 0, 0,                                            // no sub-keys
  };
  EXPECT_EQ(ReadBytes(HiveFile("Users")), expected);
}

TEST_F(RegistryTest, CorruptHiveReadsEmptyAndIsKeptAsideOnWrite) {
  std::filesystem::create_directories(Host(".registry"));
  std::ofstream(HiveFile("LocalMachine"), std::ios::binary) << "KPREGHIV\x01\0\0\0\xff\xff\xff\xff garbage";
  RegistryKey key = 0;
  // A hive that cannot be parsed acts like an empty one on reading; the first write then sets the
  // old file aside under .corrupt.
  EXPECT_EQ(OpenRegistryKey(kRegistryLocalMachine, u"Software", &key), kErrorFileNotFound);
  key = Create(kRegistryLocalMachine, u"Software");
  EXPECT_EQ(SetDword(key, u"v", 3), kErrorSuccess);
  EXPECT_TRUE(std::filesystem::exists(HiveFile("LocalMachine") + ".corrupt"));
  CloseRegistryKey(key);

  // Truncations of a valid hive never parse as whole.
  std::vector<uint8_t> bytes = ReadBytes(HiveFile("LocalMachine"));
  RegistryKeyNode hive;
  ASSERT_TRUE(ParseRegistryHive(bytes.data(), bytes.size(), &hive));
  for (size_t size = 0; size < bytes.size(); ++size) EXPECT_FALSE(ParseRegistryHive(bytes.data(), size, &hive));
}

TEST_F(RegistryTest, FailedWritesLeaveTheStoredHiveUnchanged) {
  RegistryKey key = Create(kRegistryCurrentUser, u"App");
  ASSERT_EQ(SetDword(key, u"v", 1), kErrorSuccess);
  {
    // Each injector lives in its own block, so the second write meets only the failing sync.
    FileSystemFaultInjector faults;
    faults.FailWrites(0);
    EXPECT_EQ(SetDword(key, u"v", 2), kErrorDiskFull);
  }
  {
    FileSystemFaultInjector faults;
    faults.FailSyncs(0);
    EXPECT_EQ(SetDword(key, u"v", 3), kErrorWriteFault);
  }
  // Neither 2 nor 3 got through: the failed calls left the old value readable, and no .new file
  // stays behind.
  EXPECT_EQ(GetDword(key, u"v"), 1u);
  EXPECT_FALSE(std::filesystem::exists(HiveFile("CurrentUser") + ".new"));
  CloseRegistryKey(key);
}

TEST_F(RegistryTest, ConcurrentWritersLoseNothing) {
  RegistryKey key = Create(kRegistryLocalMachine, u"Counters");
  constexpr int kPerWriter = 25;
  // Writes 25 values named by prefix and a letter from A to Y, such as xA. Distinct prefixes mean
  // a missing value is a lost update and not an overwrite.
  auto writer = [&](char16_t prefix) {
    for (int i = 0; i < kPerWriter; ++i) {
      std::u16string name = std::u16string(1, prefix) + static_cast<char16_t>(u'A' + i);
      EXPECT_EQ(SetDword(key, name, i), kErrorSuccess);
    }
  };
  // Another process writes at the same time (forked before any thread starts).
  pid_t child = fork();
  // The child opens its own handle, reports through its exit code and leaves with _exit, so it
  // does not run the fixture's cleanup or the remaining tests.
  if (child == 0) {
    RegistryKey childKey = 0;
    bool ok = OpenRegistryKey(kRegistryLocalMachine, u"Counters", &childKey) == kErrorSuccess;
    for (int i = 0; ok && i < kPerWriter; ++i) ok = SetDword(childKey, std::u16string(u"z") + char16_t(u'A' + i), i) == 0;
    _exit(ok ? 0 : 1);
  }
  std::thread first(writer, u'x'), second(writer, u'y');
  first.join();
  second.join();
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (char16_t prefix : {u'x', u'y', u'z'}) {
    for (int i = 0; i < kPerWriter; ++i) {
      EXPECT_EQ(GetDword(key, std::u16string(1, prefix) + static_cast<char16_t>(u'A' + i)), static_cast<uint32_t>(i));
    }
  }
  CloseRegistryKey(key);
}

TEST_F(RegistryTest, ReaderOfTheFileSeesWholeHivesDuringWrites) {
  RegistryKey key = Create(kRegistryLocalMachine, u"Data");
  // With the key and this value stored, the hive file exists before the loop below reads it.
  ASSERT_EQ(SetDword(key, u"seed", 0), kErrorSuccess);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    std::vector<uint8_t> blob;
    for (int i = 0; i < 40; ++i) {
      // The blob grows from 1000 to 4900 bytes, so the hive changes length with each write and a
      // partly written file would fail to parse.
      blob.assign(1000 + i * 100, static_cast<uint8_t>(i));
      EXPECT_EQ(SetRegistryValue(key, u"blob", kRegistryBinary, blob.data(), blob.size()), kErrorSuccess);
    }
    done = true;
  });
  int reads = 0;
  while (!done) {
    std::vector<uint8_t> bytes = ReadBytes(HiveFile("LocalMachine"));
    RegistryKeyNode hive;
    ASSERT_TRUE(ParseRegistryHive(bytes.data(), bytes.size(), &hive));
    ++reads;
  }
  writer.join();
  EXPECT_GT(reads, 0);
  CloseRegistryKey(key);
}

}  // namespace
}  // namespace platform
