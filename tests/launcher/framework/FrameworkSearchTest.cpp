#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "launcher/framework/FrameworkLocation.h"
#include "launcher/framework/VersionIdentifier.h"
#include "launcher/resources/InfoExeRecord.h"
#include "platform/DevicePaths.h"
#include "platform/Registry.h"

namespace {

namespace fs = std::filesystem;

TEST(VersionIdentifier, ComparesTheSixCharactersFromTheFourth) {
  struct Case {
    std::u16string installed, required;
    bool older;
  } cases[] = {
      {u"06F200041k", u"06F200051m", true},   // "200041" < "200051"
      {u"06F200051m", u"06F200041k", false},
      {u"06F200041k", u"06F200041z", false},  // the tenth character is not compared
      {u"06f200041K", u"06F200041k", false},  // case is ignored
      {u"06F20a041k", u"06F20B041k", true},   // also for letters
      {u"06F#200041k", u"06F200041k  ", false},  // "#" and trailing blanks go
      {u"06F200041k", u"x", false},           // a required "x" turns the check off
      {u"X6F000000a", u"06F200051m", false},  // and so does an installed one
      {u"06F2", u"06F200051m", true},         // a short installed identifier compares what it has
      {u"06F", u"06F200051m", true},
      {u"06F200051m", u"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(launcher::bInstalledVersionOlder(c.installed, c.required), c.older)
        << std::string(c.installed.begin(), c.installed.end()) << " / "
        << std::string(c.required.begin(), c.required.end());
  EXPECT_EQ(launcher::VersionFromFourthCharacter(u"06F200051m  "), u"200051m");
  EXPECT_EQ(launcher::VersionFromFourthCharacter(u"06F"), u"");
}

TEST(VersionIdentifier, ReadsTheVersionValueOfALibraryFile) {
  std::u16string identifier;
  ASSERT_TRUE(launcher::bReadVersionIdentifier(KP_TEST_MODULE_DIR "/launcher-full/kp200vm.so", &identifier));
  EXPECT_EQ(identifier, u"06F200041k");
  EXPECT_FALSE(launcher::bReadVersionIdentifier(KP_TEST_MODULE_DIR "/no-such.so", &identifier));
}

class FrameworkSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("kp-launcher-framework-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_);
    platform::SetDeviceRoot(root_.string());
  }
  void TearDown() override {
    platform::SetDeviceRoot("");
    fs::remove_all(root_);
  }
  void SetFolderValue(std::u16string_view key, std::u16string_view folder) {
    platform::RegistryKey opened = 0;
    ASSERT_EQ(platform::CreateRegistryKey(platform::kRegistryLocalMachine, key, &opened, nullptr), 0u);
    const std::u16string text(folder);
    platform::SetRegistryValue(opened, u"CHEMIN", platform::kRegistryString, text.c_str(),
                               uint32_t((text.size() + 1) * 2));
    platform::CloseRegistryKey(opened);
  }
  std::string Host(const std::string& relative) { return (root_ / relative).string() + "/"; }
  fs::path root_;
};

TEST_F(FrameworkSearch, TheRegistryFolderWinsOverTheDefaultFoldersWhenItExists) {
  const std::u16string key = u"Software\\Morvane\\Kelvara Mobile\\20.0";
  // Nothing exists: the Windows-folder form, to install into.
  EXPECT_EQ(launcher::FrameworkFolderOfRegistry(), Host("windows/Morvane/KV20.0"));
  fs::create_directories(root_ / "storage card" / "Morvane" / "KV20.0");
  EXPECT_EQ(launcher::FrameworkFolderOfRegistry(), Host("storage card/Morvane/KV20.0"));
  fs::create_directories(root_ / "storage" / "windows" / "Morvane" / "KV20.0");
  EXPECT_EQ(launcher::FrameworkFolderOfRegistry(), Host("storage/windows/Morvane/KV20.0"));
  SetFolderValue(key, u"");
  EXPECT_EQ(launcher::FrameworkFolderOfRegistry(), Host("storage/windows/Morvane/KV20.0")) << "empty is missing";
  SetFolderValue(key, u"\\Program Files\\KV");
  EXPECT_EQ(launcher::FrameworkFolderOfRegistry(), Host("storage/windows/Morvane/KV20.0")) << "not there";
  fs::create_directories(root_ / "Program Files" / "KV");
  EXPECT_EQ(launcher::FrameworkFolderOfRegistry(), Host("Program Files/KV"));
  std::string folder;
  ASSERT_TRUE(launcher::bFolderOfLibrary(u"KP200VM.DLL", &folder));
  EXPECT_EQ(folder, Host("Program Files/KV"));
  EXPECT_FALSE(launcher::bFolderOfLibrary(u"kp200obj.dll", &folder));
  fs::create_directories(root_ / "Obj");
  SetFolderValue(key + u"\\kp200obj.dll", u"\\Obj");
  ASSERT_TRUE(launcher::bFolderOfLibrary(u"kp200obj.dll", &folder));
  EXPECT_EQ(folder, Host("Obj"));
}

TEST_F(FrameworkSearch, AnInstallIsNeededOnceForEachRequiredVersion) {
  launcher::InfoExeRecord record;
  record.requiredVersion = u"06F200051m";
  launcher::FrameworkLocation location;
  location.record = &record;
  location.launcherName = u"table";
  location.frameworkFolder = KP_TEST_MODULE_DIR "/launcher-full/";
  EXPECT_TRUE(launcher::bInstallNeeded(location, u"kp200vm.dll"));
  platform::RegistryKey key = 0;
  ASSERT_EQ(platform::CreateRegistryKey(platform::kRegistryCurrentUser,
                                        u"SOFTWARE\\Morvane\\Kelvara Mobile\\20.0\\APPLI\\table", &key, nullptr),
            0u);
  const char16_t offered[] = u"200051M";
  platform::SetRegistryValue(key, u"LAST_FRAMEWORK", platform::kRegistryString, offered, sizeof offered);
  EXPECT_FALSE(launcher::bInstallNeeded(location, u"kp200vm.dll")) << "already offered";
  record.requiredVersion = u"06F200061a";
  EXPECT_TRUE(launcher::bInstallNeeded(location, u"kp200vm.dll")) << "a newer need is offered again";
  record.requiredVersion = u"06F200041k";
  EXPECT_FALSE(launcher::bInstallNeeded(location, u"kp200vm.dll")) << "recent enough";
  platform::CloseRegistryKey(key);
}

TEST_F(FrameworkSearch, FindsALibraryFileIgnoringCaseAndItsSystemExtension) {
  fs::create_directories(root_ / "fw");
  std::ofstream(root_ / "fw" / "KP200VM.so") << "x";
  EXPECT_EQ(launcher::LibraryFileInFolder((root_ / "fw").string(), u"kp200vm.dll"), (root_ / "fw" / "KP200VM.so").string());
  EXPECT_EQ(launcher::LibraryFileInFolder((root_ / "fw").string(), u"kp200obj.dll"), "");
  EXPECT_EQ(launcher::LibraryFileInFolder((root_ / "none").string(), u"kp200vm.dll"), "");
}

}  // namespace
