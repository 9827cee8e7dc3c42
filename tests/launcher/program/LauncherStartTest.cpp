#include "launcher/program/Launcher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "common/profile/ProfileFile.h"
#include "common/text/Utf8.h"
#include "platform/DevicePaths.h"
#include "platform/MessageBox.h"
#include "platform/Modules.h"
#include "platform/SharedMemory.h"
#include "platform/ui/Input.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowService.h"
#include "launcher/splash/WindowObjects.h"
#include "tests/support/WindowServiceChild.h"
#include "tools/fixturekit/LauncherBlockWriter.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kImageSize = 64;
constexpr size_t kContainerSize = 20;
constexpr int32_t kDoubleEndValue = 42;

int32_t CaptureMessage(void* context, uint32_t, std::u16string_view text, std::u16string_view caption, uint32_t) {
  static_cast<std::vector<std::u16string>*>(context)->emplace_back(text);
  return platform::kMessageBoxResultOk;
}

std::vector<std::string> Lines(const char* text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("Execution", 0) != 0) lines.push_back(line);
  return lines;
}

class LauncherStart : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("kp-launcher-start-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "app");
    platform::SetDeviceRoot(root_.string());
    program_ = "table" + std::to_string(getpid());
    record_.applicationName = u"Table.exe";
    record_.requiredVersion = u"06F200041k";
    record_.containerOffset = kImageSize;
    record_.containerSize = kContainerSize;
    record_.launcherParameter = 21;
    previousHook_ = platform::InstallMessageBoxHook({CaptureMessage, &messages_});
  }
  void TearDown() override {
    platform::InstallMessageBoxHook(previousHook_);
    if (machine_) platform::FreeModule(machine_);
    platform::SetDeviceRoot("");
    platform::SetFrameworkFolder("");
    fs::remove_all(root_);
  }

  // The program file: an image, the container, then the resources.
  void WriteProgram(bool withResources = true) {
    fixture::Bytes file(kImageSize, 0x7F);
    file.insert(file.end(), kContainerSize, 0xC0);
    if (withResources) {
      std::vector<fixture::LauncherResource> resources = {
          {"INFOEXE", 124, fixture::WriteLauncherRecord(record_)},
          {"FILEPATH", 109, fixture::Utf16TextResource(u"\\Data")}};
      if (!libraryList_.empty()) resources.push_back({"INFOEXE", 125, libraryList_});
      const fixture::Bytes tail = fixture::WriteLauncherResources(file.size(), resources);
      file.insert(file.end(), tail.begin(), tail.end());
    }
    ASSERT_TRUE(fixture::WriteFileBytes(ProgramHostPath(), file));
  }
  // A machine double beside the program; the test keeps it loaded to read its journal.
  void PlaceMachine(const char* variant, const fs::path& folder) {
    fs::create_directories(folder);
    const fs::path target = folder / "kp200vm.so";
    fs::copy_file(fs::path(KP_TEST_MODULE_DIR) / (std::string("launcher-") + variant) / "kp200vm.so", target,
                  fs::copy_options::overwrite_existing);
    machine_ = platform::LoadModuleFile(target.string());
    ASSERT_NE(machine_, nullptr);
  }
  std::vector<std::string> Journal() {
    auto journal = reinterpret_cast<const char* (*)()>(platform::GetModuleExport(machine_, "MachineDoubleJournal"));
    return journal ? Lines(journal()) : std::vector<std::string>{};
  }
  std::string ProgramHostPath() const { return (root_ / "app" / program_).string(); }
  std::string DeviceProgram() const { return "\\app\\" + program_; }
  std::string HostFolder(const fs::path& folder) const { return folder.string() + "/"; }
  int32_t Start(std::u16string commandLine = u"-x \"a b\"") {
    launcher::StartRequest request;
    request.hostProgramPath = ProgramHostPath();
    request.commandLine = std::move(commandLine);
    request.current = true;
    request.loadRetryMs = 0;
    return launcher::StartLauncher(request);
  }

  fs::path root_;
  std::string program_;
  fixture::LauncherRecord record_;
  fixture::Bytes libraryList_;
  platform::ModuleHandle machine_ = nullptr;
  std::vector<std::u16string> messages_;
  platform::MessageBoxHook previousHook_;
};

TEST_F(LauncherStart, HandsTheApplicationOverInOrderAndEndsWithItsEndValue) {
  WriteProgram();
  PlaceMachine("full", root_ / "app");
  const platform::ui::Hcursor arrow = platform::ui::LoadCursor(nullptr, 32512);
  platform::ui::SetCursor(arrow);
  EXPECT_EQ(Start(), kDoubleEndValue);
  EXPECT_EQ(platform::ui::SetCursor(arrow), arrow) << "the wait cursor is gone";
  const std::vector<std::string> expected = {
      "KS_ListeDLL_W (null) (null)",
      "KS_DonneKVL_W " + DeviceProgram() + " 64 0",
      "KS_DonneREP_W \\Data",
      "KS_DonneFinInit",
      "KS_SetParam 1028 21",
      "KS_Run_Res_Cmd_W mode 5 count -1",
      "run Table.exe [-x \"a b\"]",
      "KS_SetParam 1012 0",
  };
  EXPECT_EQ(Journal(), expected);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(LauncherStart, ALibraryListGoesWithTheFrameworkFolderAndTheExternalLibraries) {
  libraryList_ = fixture::Bytes(24, 0x5A);
  record_.libraryListSize = 16;  // the resource is padded
  WriteProgram();
  PlaceMachine("full", root_ / "app" / "Framework" / "Win32x86");
  EXPECT_EQ(Start(), kDoubleEndValue);
  const std::string folder = HostFolder(root_ / "app" / "Framework" / "Win32x86");
  const std::vector<std::string> journal = Journal();
  ASSERT_GE(journal.size(), 3u);
  EXPECT_EQ(journal[0], "KS_ListeDLL_W 16 bytes " + folder);
  EXPECT_EQ(journal[1], "KS_SetParam 1007 0");
  EXPECT_EQ(journal[2], "KS_ListeKVL_W 0 bytes " + folder);
}

// The splash shows between the machine's load and the hand-over, and the
// end of the initialisation takes it down, giving the image component back
// all it handed out.
TEST_F(LauncherStart, TheSplashShowsWhileTheMachineLoadsAndGoesAtTheEndOfItsInitialisation) {
  libraryList_ = fixture::Bytes(8, 0x5A);
  record_.libraryListSize = 8;
  record_.splashOffset = 0;
  record_.splashSize = kImageSize;
  record_.splashWithTexts = 1;
  WriteProgram();
  PlaceMachine("full", root_ / "app" / "Framework" / "Win32x86");
  EXPECT_EQ(Start(), kDoubleEndValue);
  const std::vector<std::string> journal = Journal();
  ASSERT_GE(journal.size(), 3u);
  EXPECT_EQ(journal[1], "KS_SetParam 1007 0");
  EXPECT_NE(std::find(journal.begin(), journal.end(),
                      "splash while loading: gate 0 factory 1 image 1 surface 1 drawn 1"),
            journal.end());
  EXPECT_NE(std::find(journal.begin(), journal.end(),
                      "splash after initialisation: gate 0 factory 0 image 0 surface 0 drawn 1"),
            journal.end());
  platform::ui::WindowClassSpec hidden{};
  EXPECT_TRUE(platform::ui::FindWindowClass(nullptr, launcher::kHiddenClassName, &hidden));
  EXPECT_EQ(launcher::WindowObjectMap(), nullptr) << "the map goes with the start";
}

// A machine that ends its initialisation with a non-zero flag gives the
// cursor back but leaves the splash up; the launcher's close takes it down
// before the project ends.
TEST_F(LauncherStart, ANonZeroEndOfInitialisationFlagKeepsTheSplashUntilTheClose) {
  libraryList_ = fixture::Bytes(8, 0x5A);
  record_.libraryListSize = 8;
  record_.splashOffset = 0;
  record_.splashSize = kImageSize;
  record_.splashWithTexts = 1;
  WriteProgram();
  PlaceMachine("full", root_ / "app" / "Framework" / "Win32x86");
  const platform::ui::Hcursor arrow = platform::ui::LoadCursor(nullptr, 32512);
  platform::ui::SetCursor(arrow);
  EXPECT_EQ(Start(u"init-flag=1"), kDoubleEndValue);
  EXPECT_EQ(platform::ui::SetCursor(arrow), arrow) << "the wait cursor is gone";
  const std::vector<std::string> journal = Journal();
  const std::vector<std::string> expected = {
      "splash while loading: gate 0 factory 1 image 1 surface 1 drawn 1",
      "splash after initialisation: gate 0 factory 1 image 1 surface 1 drawn 1",
      "KS_SetParam 1012 0",
      "splash at the end of the project: gate 0 factory 0 image 0 surface 0 drawn 1",
  };
  ASSERT_GE(journal.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(journal.end() - long(expected.size()), journal.end()), expected);
}

// A machine that refuses the library list, the external libraries or the
// container stops the start with -1 and no message, before the run and after
// a close that ends the project. (A refused library list is a failed start,
// so it does not end with 0.)
TEST_F(LauncherStart, AHandOverTheMachineRefusesStopsTheStartWithMinusOne) {
  record_.libraryListSize = 8;
  PlaceMachine("full", root_ / "app" / "Framework" / "Win32x86");
  const struct {
    const char* step;
    uint8_t marker;
  } rows[] = {{"KS_ListeDLL_W", 0xE1}, {"KS_ListeKVL_W", 0xE2}, {"KS_DonneKVL_W", 0xE3}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.step);
    libraryList_ = fixture::Bytes(8, row.marker);
    WriteProgram();
    const size_t before = Journal().size();
    EXPECT_EQ(Start(), -1);
    const std::vector<std::string> journal = Journal();
    const std::vector<std::string> lines(journal.begin() + long(before), journal.end());
    const auto starts = [](const std::string& prefix) {
      return [prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; };
    };
    EXPECT_NE(std::find_if(lines.begin(), lines.end(), starts(row.step)), lines.end());
    EXPECT_EQ(std::find_if(lines.begin(), lines.end(), starts("KS_Run_Res")), lines.end()) << "nothing runs";
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "KS_SetParam 1012 0") << "the close ends the project";
  }
  EXPECT_TRUE(messages_.empty());
}

// A run without user interface, or a splash block that cannot be read,
// shows no splash and the application still runs.
TEST_F(LauncherStart, NoSplashWithoutUserInterfaceOrWithAnUnreadableImage) {
  libraryList_ = fixture::Bytes(8, 0x5A);
  record_.libraryListSize = 8;
  record_.splashSize = kImageSize;
  PlaceMachine("full", root_ / "app" / "Framework" / "Win32x86");
  struct Case {
    const char* reason;
    uint64_t offset;
    const char16_t* noUserInterface;
  } cases[] = {
      {"run mode without user interface", 0, u"1"},
      {"the block lies past the end", 1 << 20, u"0"},
  };
  for (const Case& c : cases) {
    record_.splashOffset = c.offset;
    WriteProgram();
    ASSERT_TRUE(bWriteProfileString(u"RUN", u"NO_USER_INTERFACE", c.noUserInterface,
                                    Utf8ToUtf16(DeviceProgram() + ".kx").c_str()));
    EXPECT_EQ(Start(), kDoubleEndValue) << c.reason;
  }
  for (const std::string& line : Journal()) EXPECT_EQ(line.rfind("splash", 0), std::string::npos) << line;
}

TEST_F(LauncherStart, AMachineWithoutTheCommandBlockRunRunsWithThePlainCommandLine) {
  WriteProgram();
  PlaceMachine("plain", root_ / "app");
  EXPECT_EQ(Start(), kDoubleEndValue);
  const std::vector<std::string> journal = Journal();
  ASSERT_GE(journal.size(), 3u);
  EXPECT_EQ(journal[journal.size() - 3], "KS_Run_Res_W mode 5");
  EXPECT_EQ(journal[journal.size() - 2], "run Table.exe [-x \"a b\"]");
}

TEST_F(LauncherStart, TheMachinePathSettingWinsAndKeepsTheLibraryListToTheMachine) {
  libraryList_ = fixture::Bytes(8, 0x5A);
  record_.libraryListSize = 8;
  WriteProgram();
  PlaceMachine("full", root_ / "elsewhere");
  const std::u16string setting = Utf8ToUtf16((root_ / "elsewhere" / "kp200vm.so").string());
  ASSERT_TRUE(bWriteProfileString(u"FRAMEWORK", u"VMPATH", setting.c_str(),
                                  Utf8ToUtf16(DeviceProgram() + ".kx").c_str()));
  EXPECT_EQ(Start(), kDoubleEndValue);
  const std::vector<std::string> journal = Journal();
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal[0], "KS_ListeDLL_W (null) " + HostFolder(root_ / "elsewhere"));
}

// A missing framework, or one older than the application needs, stops the
// start with a message and an exit code that is not 0.
TEST_F(LauncherStart, AMissingOrOldFrameworkStopsWithItsMessage) {
  struct Case {
    const char* reason;
    std::u16string required;
    bool placeMachine;
    uint32_t besideOnly;
    int32_t exitCode;
    std::u16string message;
  } cases[] = {
      {"missing beside the program", u"06F200041k", false, 1, -1, u"Impossible de trouver la DLL kp200vm.dll."},
      {"missing everywhere", u"06F200041k", false, 0, -1, u"Impossible de trouver la DLL kp200vm.dll."},
      {"older than required", u"06F200051m", true, 0, -1, u"Le framework Kelvara install\u00e9 est plus ancien"},
      {"the same version", u"06F200041K", true, 0, kDoubleEndValue, u""},
      {"an older requirement", u"06F200040a", true, 0, kDoubleEndValue, u""},
      {"the check turned off", u"x6F999999z", true, 0, kDoubleEndValue, u""},
      {"blanks and # ignored", u"06F#200041k  ", true, 0, kDoubleEndValue, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    messages_.clear();
    record_.requiredVersion = c.required;
    record_.besideProgramOnly = c.besideOnly;
    fs::remove(root_ / "app" / "kp200vm.so");
    // Nothing in the system's search either.
    fs::create_directories(root_ / "empty");
    platform::SetFrameworkFolder((root_ / "empty").string());
    WriteProgram();
    if (c.placeMachine) PlaceMachine("full", root_ / "app");
    EXPECT_EQ(Start(), c.exitCode);
    if (c.message.empty()) {
      EXPECT_TRUE(messages_.empty());
    } else {
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_EQ(messages_[0].substr(0, c.message.size()), c.message);
    }
    if (machine_) platform::FreeModule(machine_);
    machine_ = nullptr;
  }
}

TEST_F(LauncherStart, AProgramWithoutItsRecordStops) {
  WriteProgram(false);
  EXPECT_EQ(Start(), -1);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], u"Le fichier ex\u00e9cutable n'est pas valide.\r\nInvalid program file.");
}

// A start answers later starts while it runs, and no longer once it has ended.
TEST_F(LauncherStart, ServesItsWindowsToLaterStartsWhileItRuns) {
  const std::string socket = platform::ui::WindowServiceFolder() + "/" + std::to_string(getpid()) + ".sock";
  auto whileShown = [](void* context, uint32_t, std::u16string_view, std::u16string_view, uint32_t) -> int32_t {
    *static_cast<std::string*>(context) = fs::is_socket(*static_cast<std::string*>(context)) ? "served" : "";
    return platform::kMessageBoxResultOk;
  };
  std::string seen = socket;
  const platform::MessageBoxHook previous = platform::InstallMessageBoxHook({+whileShown, &seen});
  WriteProgram(false);  // stops with a message, shown while the start runs
  EXPECT_EQ(Start(), -1);
  platform::InstallMessageBoxHook(previous);
  EXPECT_EQ(seen, "served");
  EXPECT_FALSE(fs::exists(socket));
}

// Version 3 stops before anything is read; version 4, and a system whose
// version cannot be read, run.
TEST_F(LauncherStart, ASystemOlderThanVersionFourStopsWithThePlatformMessage) {
  WriteProgram();
  PlaceMachine("full", root_ / "app");
  const struct {
    const char* version;
    int32_t exitCode;
  } rows[] = {{"3.99.0", -1}, {"4.0.0", kDoubleEndValue}, {"unknown", kDoubleEndValue}};
  // The setting goes at the end, also when an assertion stops the test.
  struct SVersionSetting {
    ~SVersionSetting() { unsetenv("KP_SYSTEM_VERSION"); }
  } const setting;
  for (const auto& row : rows) {
    setenv("KP_SYSTEM_VERSION", row.version, 1);
    messages_.clear();
    EXPECT_EQ(Start(), row.exitCode) << row.version;
    if (row.exitCode == -1) {
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_EQ(messages_[0],
                u"L'application ne peut pas \u00eatre lanc\u00e9e car cette plateforme mobile n'est pas "
                u"support\u00e9e.\r\nThe application cannot be started because this mobile platform is not "
                u"supported.");
      EXPECT_TRUE(Journal().empty()) << "the machine is not started";
    } else {
      EXPECT_TRUE(messages_.empty()) << row.version;
    }
  }
}

TEST_F(LauncherStart, AnUnreadableExternalLibraryBlockStopsBeforeTheHandOver) {
  record_.externalSize = 10;
  record_.externalOffset = 1u << 20;
  WriteProgram();
  PlaceMachine("full", root_ / "app");
  EXPECT_EQ(Start(), -1);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find(u"Bad information on external libraries."), std::u16string::npos);
  const std::vector<std::string> journal = Journal();
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.back(), "KS_SetParam 1012 0") << "the close still ends the project";
}

TEST_F(LauncherStart, ASecondInstanceStopsUnlessSeveralMayRun) {
  std::u16string name = Utf8ToUtf16(program_);
  for (char16_t& c : name) c = char16_t(std::toupper(c));
  const platform::ObjectHandle memory = platform::CreateSharedMemory(name, 4);
  ASSERT_NE(memory, platform::kNoObject);
  void* view = platform::MapSharedMemory(memory, true);
  ASSERT_NE(view, nullptr);
  const uint32_t running = uint32_t(getppid());  // a process that runs
  std::memcpy(view, &running, sizeof running);
  WriteProgram();
  PlaceMachine("full", root_ / "app");
  EXPECT_EQ(Start(), -1);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].substr(0, 25), u"Cette application ne peut");
  EXPECT_TRUE(Journal().empty()) << "the machine is not started";

  record_.severalInstances = 1;
  WriteProgram();
  EXPECT_EQ(Start(), kDoubleEndValue);
  platform::UnmapSharedMemory(view);
  platform::CloseObject(memory);
}

// The first instance in a process of its own: its application window (shown
// or not) with a visible tool window it owns on top.
testsupport::Words MakeInstanceWindows(bool shown) {
  platform::ui::WindowClassSpec spec{};
  spec.procedure = platform::ui::DefaultWindowProc;
  for (const char16_t* name : {u"KV7Wnd", u"Tool"}) {
    spec.className = name;
    platform::ui::RegisterWindowClass(spec);
  }
  const uint32_t style = platform::ui::WS_POPUP | (shown ? platform::ui::WS_VISIBLE : 0);
  const platform::ui::Hwnd application =
      platform::ui::CreateWindow(0, u"KV7Wnd", u"", style, 0, 0, 100, 100, 0, 0, nullptr, nullptr);
  const platform::ui::Hwnd tool = platform::ui::CreateWindow(
      0, u"Tool", u"", platform::ui::WS_POPUP | platform::ui::WS_VISIBLE, 10, 10, 20, 20, application, 0, nullptr, nullptr);
  return {application, tool};
}

TEST_F(LauncherStart, ASecondStartBringsTheFirstInstancesWindowForwardWithoutAMessage) {
  std::u16string name = Utf8ToUtf16(program_);
  for (char16_t& c : name) c = char16_t(std::toupper(c));
  WriteProgram();
  PlaceMachine("full", root_ / "app");
  for (bool shown : {true, false}) {
    testsupport::WindowServiceChild first;
    ASSERT_TRUE(first.bStart([shown] { return MakeInstanceWindows(shown); },
                             [] { return testsupport::Words{platform::ui::GetForegroundWindow()}; }));
    const platform::ObjectHandle memory = platform::CreateSharedMemory(name, 4);
    void* view = platform::MapSharedMemory(memory, true);
    ASSERT_NE(view, nullptr);
    const uint32_t id = first.Id();
    std::memcpy(view, &id, sizeof id);
    messages_.clear();
    EXPECT_EQ(Start(), -1) << shown;
    EXPECT_TRUE(Journal().empty()) << "the machine is not started";
    const testsupport::Words end = first.Stop();
    ASSERT_EQ(end.size(), 1u);
    if (shown) {
      EXPECT_TRUE(messages_.empty());
      EXPECT_EQ(end[0], first.Made()[0]) << "the owner of the tool window came forward";
    } else {
      ASSERT_EQ(messages_.size(), 1u) << "only an invisible application window";
      EXPECT_EQ(messages_[0].substr(0, 25), u"Cette application ne peut");
      EXPECT_NE(end[0], first.Made()[0]);
    }
    platform::UnmapSharedMemory(view);
    platform::CloseObject(memory);
  }
}

TEST_F(LauncherStart, AnInstanceLeftByAnEndedProcessIsTakenOver) {
  std::u16string name = Utf8ToUtf16(program_);
  for (char16_t& c : name) c = char16_t(std::toupper(c));
  const platform::ObjectHandle memory = platform::CreateSharedMemory(name, 4);
  void* view = platform::MapSharedMemory(memory, true);
  ASSERT_NE(view, nullptr);
  const uint32_t ended = 0x7FFFFFF0u;  // no such process
  std::memcpy(view, &ended, sizeof ended);
  WriteProgram();
  PlaceMachine("full", root_ / "app");
  EXPECT_EQ(Start(), kDoubleEndValue);
  EXPECT_TRUE(messages_.empty());
  platform::UnmapSharedMemory(view);
  platform::CloseObject(memory);
}

TEST(LauncherCommandLine, QuotesArgumentsWithBlanksOrQuotes) {
  const char* argv[] = {"appcentre200", "plain", "two words", "", "say \"hi\""};
  EXPECT_EQ(launcher::CommandLineOfArguments(5, argv), u"plain \"two words\" \"\" \"say \\\"hi\\\"\"");
  EXPECT_EQ(launcher::CommandLineOfArguments(1, argv), u"");
}

}  // namespace
