/*
 * Checks how the launcher reads from its program file and the files beside it. Each fixture test
 * writes small files into its own temporary folder, which serves as the device root, so a path
 * such as \app names a file there. The tests cover the settings file name, block reads at the end
 * of a file, resources inside the program or in a side file, and two settings.
 */
#include "launcher/resources/ProgramFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/profile/ProfileFile.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/LauncherBlockWriter.h"

namespace {

class ProgramFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep folders apart, even when tests run in parallel.
    root_ = std::filesystem::temp_directory_path() /
            ("kp-launcher-file-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_);
    platform::SetDeviceRoot(root_.string());
  }
  void TearDown() override {
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(root_);
  }
  void Write(const std::string& name, const fixture::Bytes& bytes) {
    // A failed assertion leaves only this helper; the calling test carries on.
    ASSERT_TRUE(fixture::WriteFileBytes((root_ / name).string(), bytes));
  }
  std::filesystem::path root_;
};

// Only the last dot after the last backslash starts an extension, which is why table.v2.exe keeps
// its .v2.
TEST(SettingsFilePath, ReplacesOrAppendsTheExtension) {
  struct Case {
    std::u16string program, settings;
  } cases[] = {
      {u"\\Apps\\table.exe", u"\\Apps\\table.kx"},
      {u"\\Apps\\table", u"\\Apps\\table.kx"},  // no extension: appended
      {u"\\Apps.d\\table", u"\\Apps.d\\table.kx"},  // a dot in the folder is no extension
      {u"\\Apps\\table.v2.exe", u"\\Apps\\table.v2.kx"},
      {u"table.exe", u"table.kx"},
  };
  for (const Case& c : cases) EXPECT_EQ(launcher::SettingsFilePath(c.program), c.settings);
}

TEST_F(ProgramFile, ReadsABlockOnlyWhenAllOfItIsThere) {
  fixture::Bytes bytes(64);
  // Each byte holds its own index, so a value read back tells its offset: 8 bytes from 56 are 56
  // to 63.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i);
  Write("app", bytes);
  uint8_t block[8] = {};
  ASSERT_TRUE(launcher::bReadProgramBlock(u"\\app", 56, 8, block));
  EXPECT_EQ(block[0], 56);
  EXPECT_EQ(block[7], 63);
  EXPECT_FALSE(launcher::bReadProgramBlock(u"\\app", 57, 8, block)) << "one byte past the end";
  EXPECT_FALSE(launcher::bReadProgramBlock(u"\\app", 65, 0, block)) << "an offset past the end";
  // An empty read exactly at the end succeeds, as 64 + 0 does not pass the 64 bytes; offset 65
  // fails even with size 0.
  EXPECT_TRUE(launcher::bReadProgramBlock(u"\\app", 64, 0, block));
  EXPECT_FALSE(launcher::bReadProgramBlock(u"\\missing", 0, 1, block));
}

TEST_F(ProgramFile, FindsResourcesInTheProgramOrElseInItsSideFile) {
  fixture::Bytes program(32, 0x7F);
  // The first argument matches where the resources begin in their file: 32 after the filler bytes,
  // 0 in the side file.
  const fixture::Bytes resources =
      fixture::WriteLauncherResources(32, {{"FRAMEWORK", 132, fixture::Utf16TextResource(u"statut")}});
  program.insert(program.end(), resources.begin(), resources.end());
  Write("inside", program);
  Write("bare", fixture::Bytes(32, 0x7F));
  Write("bare.kxr", fixture::WriteLauncherResources(0, {{"FRAMEWORK", 132, fixture::Utf16TextResource(u"side")}}));
  // Has neither resources of its own nor a none.kxr beside it, so loading has to fail.
  Write("none", fixture::Bytes(32, 0x7F));
  launcher::ProgramResources inside, side, none;
  ASSERT_TRUE(inside.bLoad(u"\\inside"));
  EXPECT_EQ(inside.Text("FRAMEWORK", 132), u"statut");
  // An id that is not there gives an empty text.
  EXPECT_EQ(inside.Text("FRAMEWORK", 133), u"");
  ASSERT_TRUE(side.bLoad(u"\\bare"));
  EXPECT_EQ(side.Text("FRAMEWORK", 132), u"side");
  EXPECT_FALSE(none.bLoad(u"\\none"));
}

TEST_F(ProgramFile, ReadsTheMachinePathAndTheDownloadSetting) {
  Write("app", fixture::Bytes(4));
  // No settings file exists yet, so the path is empty and downloading is off.
  EXPECT_EQ(launcher::ReadVmPathSetting(u"\\app"), u"");
  EXPECT_FALSE(launcher::bDownloadEnabledSetting(u"\\app"));
  // The writer takes the settings file's path, while the readers take the program's path and find
  // app.kx from it.
  ASSERT_TRUE(bWriteProfileString(u"FRAMEWORK", u"VMPATH", u"/opt/kp/kp200vm.so", u"\\app.kx"));
  ASSERT_TRUE(bWriteProfileString(u"FRAMEWORK", u"DOWNLOAD", u"1", u"\\app.kx"));
  EXPECT_EQ(launcher::ReadVmPathSetting(u"\\app"), u"/opt/kp/kp200vm.so");
  EXPECT_TRUE(launcher::bDownloadEnabledSetting(u"\\app"));
  ASSERT_TRUE(bWriteProfileString(u"FRAMEWORK", u"DOWNLOAD", u"yes", u"\\app.kx"));
  EXPECT_FALSE(launcher::bDownloadEnabledSetting(u"\\app")) << "only 1 turns it on";
}

}  // namespace
