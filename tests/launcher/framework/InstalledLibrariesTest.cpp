#include "launcher/framework/InstalledLibraries.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tools/fixturekit/LauncherBlockWriter.h"

namespace {

namespace fs = std::filesystem;

TEST(InstalledLibraries, KnowsTheStandardNamesAndTheirFirstRow) {
  EXPECT_EQ(launcher::StandardComponentFileName(1), u"kp200obj.dll");
  EXPECT_EQ(launcher::StandardComponentFileName(56), u"kv200net2");
  EXPECT_EQ(launcher::StandardComponentFileName(0), u"kp200vm.dll");
  EXPECT_EQ(launcher::StandardComponentFileName(99), u"");
}

TEST(InstalledLibraries, MovesTheUsedStandardFilesToTheApplicationsNames) {
  const fs::path dir = fs::temp_directory_path() / ("kp-launcher-rename-" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (const char* name : {"kp200obj.so", "kp200std.so", "kp200xml.so", "kp200nd.so"})
    std::ofstream(dir / name) << name;
  const fixture::Bytes list = fixture::WriteLibraryListBlock(
      0x5901, 0,
      {{0x04, "appobj.dll", 1, 0},     // used: moved
       {0x03, "appstd.dll", 8, 0},     // not used: stays
       {0x04, "KP200XML.dll", 4, 0},   // the same name ignoring case: no move
       {0x04, "appzip.dll", 42, 0},    // no standard file there
       {0x04, "", 7, 0}});             // no name
  launcher::RenameInstalledLibraries(list, dir.string(), 0);
  EXPECT_FALSE(fs::exists(dir / "kp200obj.so"));
  EXPECT_TRUE(fs::exists(dir / "appobj.so"));
  EXPECT_TRUE(fs::exists(dir / "kp200std.so"));
  EXPECT_FALSE(fs::exists(dir / "appstd.so"));
  EXPECT_TRUE(fs::exists(dir / "kp200xml.so"));
  EXPECT_TRUE(fs::exists(dir / "kp200nd.so"));
  fs::remove_all(dir);
}

}  // namespace
