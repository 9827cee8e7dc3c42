// The hardware record key and the voice recorder on a started library: the
// key is registered on the services' hidden window, its press reaches that
// window through the window system, and the recorder the device lacks is
// reported.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/files/PathHelpers.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/windows/devices/DeviceServices.h"
#include "controls/windows/devices/RecorderHost.h"
#include "platform/DevicePaths.h"
#include "platform/LastError.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"

namespace {

namespace ui = platform::ui;
using functioncalls::RowOf;

// Error code the services leave in their error object when another window already holds the key.
// bRegisterKey itself only answers false, so the reason has to be read from that object.
constexpr int32_t kKeyRefused = 10350;
constexpr uint8_t kAppKey = 0xC1;

class DeviceServicesTest : public windowfixtures::WindowOpening {
 protected:
  // The device root makes a device path such as \Prog\memo.wav land on the host as
  // root/Prog/memo.wav, which is how the tests below can look at the recorder's files directly.
  // mkdtemp rewrites the six X characters in place, so it needs the writable string, and root is
  // taken only after the call.
  void SetUp() override {
    WindowOpening::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "kp-recorder-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    std::filesystem::create_directory(root + "/Prog");
    platform::SetDeviceRoot(root);
    SetProgramFolder(u"\\Prog");
  }
  // The services object is reached through a reference and outlives the fixture, so its key and
  // windows are released here, first, while the device root and the window system are still set
  // up. The folder is deleted only after the device root no longer points to it.
  void TearDown() override {
    ReleaseDeviceServices();
    if (other) ui::DestroyWindow(other);
    SetProgramFolder(nullptr);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(root);
    WindowOpening::TearDown();
  }
  // The services' error code, cleared for the next step.
  int32_t TakeCode() {
    // The code is read before Reset clears it. No error gives 0, so a test can compare one number,
    // and a second call in a row gives 0 as well.
    CXError* error = services.pErrorObject();
    const int32_t code = error->bIsError() ? int32_t(error->nCode) : 0;
    error->Reset();
    return code;
  }
  // A window that plays another owner of the hot key. It is made on first use and kept, because a
  // hot key has to be unregistered with the same window that registered it.
  ui::Hwnd Other() {
    if (!other) other = ui::CreateWindow(0, u"STATIC", u"", ui::WS_POPUP, 0, 0, 10, 10, 0, 0, nullptr, nullptr);
    return other;
  }
  // The temporary stream is closed at the end of the statement, so the one-byte file is on disk
  // before the next step looks for it.
  void Touch(const std::string& relative) { std::ofstream(root + "/" + relative) << "x"; }
  // Both halves of the press are injected because the hot key is a key-up one: the press alone
  // would not be enough. The idle run then lets the hidden window handle what was posted.
  void Press(uint32_t key) {
    ui::InjectKey(key, true, 0);
    ui::InjectKey(key, false, 0);
    ui::RunUntilIdle();
  }

  std::string root;
  ui::Hwnd other = 0;
  CDeviceServices& services = TheDeviceServices();
  functioncalls::Caller caller;
};

TEST_F(DeviceServicesTest, TheRecordKeyIsAWinKeyUpHotKeyThatStartsAndStopsARecording) {
  services.SetFileName(u"memo.wav");
  ASSERT_TRUE(services.bRegisterKey(kAppKey));
  EXPECT_EQ(services.nRecordKey(), kAppKey);
  // A combination of key and modifiers can be claimed once, so the refusal shows both what was
  // registered and with which modifiers: 0x1008 is the key-up bit 0x1000 with the Windows key bit
  // 0x0008.
  EXPECT_FALSE(ui::RegisterHotKey(Other(), 1, 0x1008, kAppKey));  // taken with those modifiers
  Press(kAppKey);
  // The host is taken after the services have handled a press or a recorder command; no test here
  // dereferences pHost before one.
  CRecorderHost& host = *services.pHost();
  EXPECT_EQ(host.Path(), u"\\Prog\\memo.wav");
  EXPECT_EQ(TakeCode(), 0);
  EXPECT_TRUE(host.bRecording()) << "the recorder reported its start";
  ASSERT_NE(host.hRecorder(), 0u);
  EXPECT_TRUE(ui::WindowWord(host.hRecorder(), ui::GWL_STYLE) & ui::WS_VISIBLE) << "shown in its hidden host";
  // 44 bytes are the usual WAV header: 12 for the RIFF part, 24 for the format chunk and 8 for the
  // head of the data chunk.
  EXPECT_EQ(std::filesystem::file_size(root + "/Prog/memo.wav"), 44u) << "a sound file without samples";
  Press(kAppKey);
  EXPECT_FALSE(host.bRecording());
  EXPECT_EQ(host.hRecorder(), 0u) << "stopped and closed";
  // Unregistering succeeds only for the window and identifier that registered the key. The true
  // answer therefore shows that the key sits on the host's window under 0xCC1, and that stopping a
  // recording did not give it up.
  EXPECT_TRUE(ui::UnregisterHotKey(host.hWnd(), 0xCC1));
}

// The settings-change notices a top-level window heard.
std::vector<uint32_t> gSettingChanges;
// Messages other than the notice are not swallowed: all go on to the default procedure, which the
// listener needs to be created and destroyed normally.
int32_t HearSettingChange(ui::Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  if (message == ui::WM_SETTINGCHANGE) gSettingChanges.push_back(wParam);
  return ui::DefaultWindowProc(window, message, wParam, lParam);
}

TEST_F(DeviceServicesTest, UnregisteringFreesTheKeyAndDropsTheProcedure) {
  const ui::WindowClassSpec spec{0, &HearSettingChange, 0, 0, 0, 0, 0, 0, nullptr, u"KpSettingListener"};
  ASSERT_NE(ui::RegisterWindowClass(spec), 0);
  const ui::Hwnd listener =
      ui::CreateWindow(0, u"KpSettingListener", u"", ui::WS_POPUP, 0, 0, 10, 10, 0, 0, nullptr, nullptr);
  // The list is a global that outlives the test, so it is emptied once the listener exists and
  // before the first step that counts.
  gSettingChanges.clear();
  services.UnregisterKey();
  EXPECT_TRUE(gSettingChanges.empty()) << "no key, no notice";
  ASSERT_TRUE(services.bRegisterKey(kAppKey));
  services.UnregisterKey();
  // The list was not cleared after registering, so this also shows that registering sends no
  // notice. No idle run comes before the check either: the notice has to arrive within
  // UnregisterKey itself.
  EXPECT_EQ(gSettingChanges, std::vector<uint32_t>{228}) << "the shell is told once";
  // The window goes before its class, since a class cannot be unregistered while a window of it
  // exists.
  ui::DestroyWindow(listener);
  ui::UnregisterWindowClass(u"KpSettingListener", 0);
  EXPECT_EQ(services.nRecordKey(), 0);
  EXPECT_EQ(services.pProcedure(), nullptr);
  // Another window getting the same combination is the proof that the key is free; it is given
  // back at once so that later tests can register it.
  EXPECT_TRUE(ui::RegisterHotKey(Other(), 1, 0x1008, kAppKey));
  ui::UnregisterHotKey(Other(), 1);
}

TEST_F(DeviceServicesTest, ARefusedKeyIsReportedAndStillRemembered) {
  ASSERT_TRUE(ui::RegisterHotKey(Other(), 1, 0x1008, kAppKey));
  EXPECT_FALSE(services.bRegisterKey(kAppKey));
  EXPECT_EQ(TakeCode(), kKeyRefused);
  // The remembered key is no sign that the key works: after a refusal nRecordKey still gives it,
  // and only the result of bRegisterKey tells the two states apart.
  EXPECT_EQ(services.nRecordKey(), kAppKey);
  ui::UnregisterHotKey(Other(), 1);
}

TEST_F(DeviceServicesTest, PathsGoIntoTheProgramFolderUnlessTheyStartWithABackslash) {
  ASSERT_TRUE(services.bRecorderCommand(CDeviceServices::kClose, nullptr));
  CRecorderHost& host = *services.pHost();
  // With the 6 characters of "\Prog\" this name would make 306, so SetPath keeps 261 in all: the
  // folder and the first 255 letters. A null or empty name leaves the path empty instead of giving
  // the bare folder.
  const std::u16string longName(300, u'a');
  const struct {
    const char16_t* name;
    std::u16string path;
  } cases[] = {
      {nullptr, u""},
      {u"", u""},
      {u"\\Data\\a.wav", u"\\Data\\a.wav"},
      {u"a.wav", u"\\Prog\\a.wav"},
      {longName.c_str(), (u"\\Prog\\" + longName).substr(0, 261)},
  };
  for (const auto& c : cases) {
    host.SetPath(c.name);
    EXPECT_EQ(host.Path(), c.path);
  }
  // The directory keeps its closing backslash, so a file name can be appended directly; for a file
  // in the root only the backslash is left.
  EXPECT_EQ(DirectoryOfPath(u"\\Data\\Sub\\a.wav"), u"\\Data\\Sub\\");
  EXPECT_EQ(DirectoryOfPath(u"\\a.wav"), u"\\");
}

TEST_F(DeviceServicesTest, ARecordingWithoutAPathTakesTheFirstFreeNumberedDefaultName) {
  // The plain name and number 1 are taken, so the search has to pass both and stop at 2. The plain
  // name is tried without a number first.
  Touch("Prog/Recording.wav");
  Touch("Prog/Recording1.wav");
  EXPECT_TRUE(services.bRecorderCommand(CDeviceServices::kRecord, nullptr));
  EXPECT_EQ(TakeCode(), 0);
  EXPECT_EQ(services.pHost()->Path(), u"\\Prog\\Recording2.wav");
  EXPECT_TRUE(std::filesystem::exists(root + "/Prog/Recording2.wav"));
  EXPECT_TRUE(services.bRecorderCommand(CDeviceServices::kStop, nullptr));
  EXPECT_EQ(services.pHost()->hRecorder(), 0u);
}

// Traced through the cases: 255 letters fill the path, so one gives way to the "1". With ".wav"
// the stem loses the letter and the extension stays whole. 254 letters leave one free place,
// enough for 1 to 9, but those are taken and "10" needs two, so the stem drops to 253.
TEST_F(DeviceServicesTest, ANumberThatWouldBeCutShortensTheNameInstead) {
  ASSERT_TRUE(services.bRecorderCommand(CDeviceServices::kClose, nullptr));
  CRecorderHost& host = *services.pHost();
  // A path holds at most 261 characters; "\Prog\" takes 6 of them.
  const struct {
    std::string stem, extension;
    int32_t numbered;  // names with 1 .. numbered after the stem exist too
    std::string expected;
  } cases[] = {
      {std::string(255, 'a'), "", 0, std::string(254, 'a') + "1"},
      {std::string(251, 'b'), ".wav", 0, std::string(250, 'b') + "1.wav"},
      {std::string(254, 'c'), "", 9, std::string(253, 'c') + "10"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> taken{c.stem + c.extension};
    // No file name built here is longer than 255 bytes, the usual limit of Linux file systems. A
    // longer one would not be created, and Touch would not tell, so the name would wrongly count
    // as free.
    for (int32_t n = 1; n <= c.numbered; ++n) taken.push_back(c.stem + std::to_string(n) + c.extension);
    for (const std::string& file : taken) Touch("Prog/" + file);
    const std::u16string name(taken[0].begin(), taken[0].end());
    host.SetPath(name.c_str());
    // MakeUniquePath works on the path the host already has, so SetPath has to come first in each
    // round.
    host.MakeUniquePath();
    EXPECT_EQ(host.Path(), u"\\Prog\\" + std::u16string(c.expected.begin(), c.expected.end()));
    for (const std::string& file : taken) std::filesystem::remove(root + "/Prog/" + file);
  }
}

}  // namespace
