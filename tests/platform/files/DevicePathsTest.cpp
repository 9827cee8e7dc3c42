/*
 * Checks how device paths are normalized, resolved to host paths below a temporary root, and
 * mapped back. The fixture points the root and the current folder, both process-wide state, at a
 * fresh folder before each test. Tests create entries on the host through Host and then ask for
 * them in device spelling, comparing the result or the last error. The cases go from plain text
 * handling to lookup on disk, links and the choice of the root itself.
 */
#include "platform/DevicePaths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/LastError.h"
#include "tests/platform/files/TemporaryDeviceRoot.h"

namespace platform {
namespace {

using DevicePathsTest = TemporaryDeviceRoot;

TEST_F(DevicePathsTest, NormalizesSeparatorsDotsAndRelativeNames) {
  std::filesystem::create_directories(Host("Apps/Data"));
  // Relative cases resolve against this folder. On disk it is "Apps", yet the expected results say
  // "\apps", because normalizing works on the text and does not take up the stored spelling.
  ASSERT_TRUE(SetCurrentDeviceFolder(u"/apps"));
  struct Case {
    std::u16string_view input;
    std::u16string_view expected;
  } cases[] = {
      {u"\\Program Files\\App\\data.fic", u"\\Program Files\\App\\data.fic"},
      {u"/a//b/./c/", u"\\a\\b\\c"},
      {u"\\a\\..\\b", u"\\b"},
      {u"\\", u"\\"},
      {u"data\\x.txt", u"\\apps\\data\\x.txt"},
      {u"..\\top.txt", u"\\top.txt"},
      {u".", u"\\apps"},
  };
  for (const Case& c : cases) {
    std::u16string normalized;
    ASSERT_TRUE(NormalizeDevicePath(c.input, &normalized));
    EXPECT_EQ(normalized, c.expected);
  }
}

TEST_F(DevicePathsTest, RejectsBadNamesAndClimbingAboveTheRoot) {
  // Climbing is judged step by step: in "\a\..\..\etc\passwd" the first ".." undoes "a" and the
  // second would leave the root, so the path fails although later names go down again.
  struct Case {
    std::u16string_view input;
    uint32_t error;
  } cases[] = {
      {u"", kErrorPathNotFound},
      {u"\\..", kErrorBadPathName},
      {u"\\a\\..\\..\\etc\\passwd", kErrorBadPathName},
      {u"..", kErrorBadPathName},
      {u"C:\\data.txt", kErrorInvalidName},
      {u"\\a<b", kErrorInvalidName},
      {u"\\a?", kErrorInvalidName},
      {u"\\a*", kErrorInvalidName},
      {u"\\a|b", kErrorInvalidName},
      {u"\\a\"b", kErrorInvalidName},
      {u"\\a\x01", kErrorInvalidName},
  };
  for (const Case& c : cases) {
    HostPath host;
    // Several rows in a row expect the same code, so without the reset an old error could pass for
    // a new one.
    SetLastError(0);
    EXPECT_FALSE(ResolveDevicePath(c.input, &host)) << std::string(c.input.begin(), c.input.end());
    EXPECT_EQ(GetLastError(), c.error) << std::string(c.input.begin(), c.input.end());
  }
  EXPECT_FALSE(SetCurrentDeviceFolder(u"\\missing"));
  EXPECT_EQ(GetLastError(), kErrorPathNotFound);
}

TEST_F(DevicePathsTest, ResolvesExistingNamesWithoutRegardToCase) {
  std::filesystem::create_directories(Host("Program Files/Äpp"));
  std::ofstream(Host("Program Files/Äpp/Data.FIC")) << "x";
  HostPath host;
  ASSERT_TRUE(ResolveDevicePath(u"\\PROGRAM FILES\\äpp\\data.fic", &host));
  EXPECT_EQ(host.path, Host("Program Files/Äpp/Data.FIC"));
  EXPECT_TRUE(host.exists);

  // Folders that exist take their stored spelling, while the missing last name stays as the caller
  // wrote it.
  ASSERT_TRUE(ResolveDevicePath(u"\\program files\\ÄPP\\New File.txt", &host));
  EXPECT_EQ(host.path, Host("Program Files/Äpp/New File.txt"));
  EXPECT_FALSE(host.exists);
  EXPECT_TRUE(host.parentExists);

  ASSERT_TRUE(ResolveDevicePath(u"\\missing\\x.txt", &host));
  EXPECT_FALSE(host.parentExists);
  // Data.FIC is a file and cannot hold "below". Resolving still succeeds, and only parentExists
  // tells the caller that nothing can be created there.
  ASSERT_TRUE(ResolveDevicePath(u"\\Program Files\\Äpp\\Data.fic\\below", &host));
  EXPECT_FALSE(host.parentExists);
}

TEST_F(DevicePathsTest, TheLongFormSpellsExistingNamesAsStored) {
  std::filesystem::create_directories(Host("Program Files/Äpp"));
  const struct {
    const char16_t* path;
    const char16_t* longPath;
  } rows[] = {{u"\\PROGRAM FILES\\äpp", u"\\Program Files\\Äpp"},
              {u"\\program files\\.\\ÄPP\\New\\", u"\\Program Files\\Äpp\\New"},
              {u"\\", u"\\"}};
  for (const auto& row : rows) {
    std::u16string longPath;
    ASSERT_TRUE(GetLongDevicePath(row.path, &longPath));
    EXPECT_EQ(longPath, row.longPath);
  }
  std::u16string untouched = u"kept";
  EXPECT_FALSE(GetLongDevicePath(u"\\a|b", &untouched));
  EXPECT_EQ(untouched, u"kept");
}

TEST_F(DevicePathsTest, RefusesLinksLeadingOutsideAndTheRegistryFolder) {
  // This sibling's name begins with the root's full path, so a bare prefix comparison would take
  // it for inside. Being outside the root, it also has to be removed by the test itself.
  std::string outside = root_ + "-outside";
  std::filesystem::create_directories(outside);
  std::filesystem::create_directories(Host("inner"));
  ASSERT_EQ(symlink(outside.c_str(), Host("escape").c_str()), 0);
  // The target does not exist, but the link must be refused all the same, since creating a file
  // through it would land outside.
  ASSERT_EQ(symlink((outside + "/missing").c_str(), Host("dangling").c_str()), 0);
  ASSERT_EQ(symlink(Host("inner").c_str(), Host("alias").c_str()), 0);

  HostPath host;
  for (std::u16string_view path : {u"\\escape\\file.txt", u"\\ESCAPE", u"\\dangling", u"\\.registry\\x",
                                   u"\\.Registry"}) {
    SetLastError(0);
    EXPECT_FALSE(ResolveDevicePath(path, &host));
    EXPECT_EQ(GetLastError(), kErrorAccessDenied);
  }
  EXPECT_TRUE(ResolveDevicePath(u"\\alias\\file.txt", &host));
  EXPECT_TRUE(host.parentExists);
  std::filesystem::remove_all(outside);
}

TEST_F(DevicePathsTest, MapsHostPathsBackToDevicePaths) {
  EXPECT_EQ(DevicePathFromHost(Host("Program Files/App/data.fic")), u"\\Program Files\\App\\data.fic");
  EXPECT_EQ(DevicePathFromHost(root_), u"\\");
  // No folder "a" was created, so the ".." is folded without needing the names on disk.
  EXPECT_EQ(DevicePathFromHost(Host("a/../b")), u"\\b");
  SetLastError(0);
  EXPECT_EQ(DevicePathFromHost(Host("../elsewhere")), u"");
  EXPECT_EQ(GetLastError(), kErrorBadPathName);
  EXPECT_EQ(DevicePathFromHost(root_ + "x/file"), u"");
}

TEST_F(DevicePathsTest, RootComesFromSettingThenEnvironment) {
  std::string fromEnvironment = root_ + "/env-root";
  SetDeviceRoot("");
  setenv("KP_DEVICE_ROOT", fromEnvironment.c_str(), 1);
  EXPECT_EQ(DeviceRoot(), fromEnvironment);
  // The test never makes this folder, so finding it shows that the platform creates it.
  EXPECT_TRUE(std::filesystem::is_directory(fromEnvironment));
  // The variable is still set here, so this shows that the setting wins, and that a trailing slash
  // is dropped.
  SetDeviceRoot(root_ + "/");
  EXPECT_EQ(DeviceRoot(), root_);
  unsetenv("KP_DEVICE_ROOT");
}

}  // namespace
}  // namespace platform
