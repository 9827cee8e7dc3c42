// The language's camera functions called as the machine calls them, on a
// window opened from its description with a camera field and a plain
// field; the camera's device runs over the platform's test-pattern graph.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/values/TypeCodes.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/standard/camera/Camera.h"
#include "controls/standard/camera/CameraWindowHandler.h"
#include "controls/windows/events/EventCode.h"
#include "controls/standard/camera/DeviceFunctions.h"
#include "controls/windows/window/Window.h"
#include "platform/DevicePaths.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace {

using namespace windowfixtures;
using functioncalls::Argument;
using functioncalls::Caller;
using functioncalls::RowOf;

constexpr uint32_t kBadMode = 10042, kNoGraph = 10104, kRecording = 10107, kNotACamera = 10108, kBadSize = 10133;
constexpr uint32_t kStop = 227, kCapture = 226, kDeviceList = 229, kSetting = 233;
// The forms of the capture: (camera, file, kind) and (camera, file, kind,
// a, b, keep preview).
constexpr uint32_t kCaptureKindForm = 1, kCaptureKeepForm = 4;

// A camera field's kind part of version 4 with its settings at their defaults.
Bytes CameraPart() {
  Bytes body;
  for (uint32_t word : {0u, 0u, 0u, 0u}) fixture::AppendU32(body, word);
  const Bytes text = fixture::StringRecord(u"");
  body.insert(body.end(), text.begin(), text.end());
  for (uint32_t word : {1u, 0u, 60u, 0u}) fixture::AppendU32(body, word);
  Bytes part;
  fixture::AppendU32(part, 4);
  fixture::AppendU32(part, uint32_t(body.size() + 4));
  part.insert(part.end(), body.begin(), body.end());
  return part;
}

class CameraFunctions : public WindowOpening {
 protected:
  void SetUp() override {
    WindowOpening::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "kp-camera-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    platform::SetDeviceRoot(root);
    InstallCameraKind();  // as library start does
    fixture::WindowSpec spec = BasicWindow(7125);
    fixture::FieldRecordSpec record;
    record.kind = CCamera::kControlType;
    record.base.name = u"CAM_Back";
    record.base.width = 160, record.base.height = 120;
    record.appearance = fixture::WriteStyleDescRecord({});
    record.kindPart = CameraPart();
    spec.fieldList = ListOf({fixture::FieldRecord(record), FieldEntry(testkinds::kPlainKind, u"BTN_OK")});
    window = Loaded(spec);
    ASSERT_TRUE(Open(window, false));
    pTheApplication()->SetCurrentWindow(window);
    camera = dynamic_cast<CCamera*>(window->pFindField(u"CAM_Back"));
    ASSERT_NE(camera, nullptr);
  }
  void TearDown() override {
    platform::ui::RunUntilIdle();  // the engine's notices are freed
    WindowOpening::TearDown();
    platform::SetDeviceRoot("");
    std::error_code error;
    std::filesystem::remove_all(root, error);
  }
  // The capture the shown field started at opening, its graph run from
  // the window's message loop.
  void StartCapture() {
    platform::ui::RunUntilIdle();
    ASSERT_TRUE(camera->Device().Engine().nFlags() & CVideoCaptureEngine::kGraphRunning);
  }
  void Call(uint32_t element, uint32_t syntax, const std::vector<Argument>& arguments) {
    caller.Call(RowOf(DeviceFunctionRows(), element), syntax, arguments);
  }
  std::vector<uint8_t> HostFile(const std::string& name) const {
    std::ifstream in(root + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool bPreviewing() { return camera->Device().Engine().nFlags() & CVideoCaptureEngine::kPreviewing; }
  bool bRecording() { return camera->Device().Engine().nFlags() & CVideoCaptureEngine::kRecording; }

  std::string root;
  CWindow* window = nullptr;
  CCamera* camera = nullptr;
  Caller caller;
};

TEST_F(CameraFunctions, OtherFieldsAndACameraWithoutGraphAreRefused) {
  const struct {
    uint32_t element, syntax;
    std::vector<Argument> arguments;
    uint32_t error;
  } cases[] = {
      {kStop, 1, {u"BTN_OK", 1}, kNotACamera},
      {kCapture, kCaptureKindForm, {u"Missing", u"\\photo.jpg", 2}, kNotACamera},
      {kSetting, 2, {u"BTN_OK", 2, 0, 0}, kNotACamera},
      {kStop, 1, {u"CAM_Back", 2}, kNoGraph},
      {kCapture, kCaptureKindForm, {u"CAM_Back", u"\\photo.jpg", 2}, kNoGraph},
  };
  camera->Device().Engine().Shutdown();  // the shown camera started at opening
  for (const auto& c : cases) {
    Call(c.element, c.syntax, c.arguments);
    EXPECT_EQ(caller.nErrorCode(), c.error) << c.element;
    EXPECT_EQ(caller.Result().integer, 0) << c.element;
  }
}

TEST_F(CameraFunctions, APhotoGoesIntoTheFileAndTheCallerChoosesThePreview) {
  ASSERT_TRUE(camera->Device().Engine().bStarted());
  StartCapture();
  Call(kCapture, kCaptureKindForm, {u"CAM_Back", u"\\kept.jpg", 2});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(caller.Result().integer, 1);
  const std::vector<uint8_t> kept = HostFile("kept.jpg");
  ASSERT_GT(kept.size(), 4u);
  EXPECT_EQ(kept[0], 0xFF);
  EXPECT_EQ(kept[1], 0xD8);
  EXPECT_TRUE(bPreviewing());

  Call(kCapture, kCaptureKeepForm, {u"CAM_Back", u"\\hidden.jpg", 2, 0, 0, 0});
  EXPECT_EQ(caller.Result().integer, 1);
  EXPECT_FALSE(bPreviewing()) << "a photo without preview stops it first";
  EXPECT_GT(HostFile("hidden.jpg").size(), 4u);

  Call(kCapture, kCaptureKeepForm, {u"CAM_Back", u"\\shown.jpg", 2, 0, 0, 1});
  EXPECT_EQ(caller.Result().integer, 1);
  EXPECT_TRUE(bPreviewing()) << "keeping the preview starts a hidden one";
}

TEST_F(CameraFunctions, ARecordingRunsUntilStoppedAndBlocksPhotos) {
  StartCapture();
  Call(kCapture, kCaptureKeepForm, {u"CAM_Back", u"\\clip.asf", 1, 0, 0, 1});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(caller.Result().integer, 1);
  EXPECT_TRUE(bRecording());

  Call(kCapture, kCaptureKindForm, {u"CAM_Back", u"\\photo.jpg", 2});
  EXPECT_EQ(caller.nErrorCode(), kRecording);
  EXPECT_EQ(caller.Result().integer, 0);
  Call(kStop, 1, {u"CAM_Back", 1});
  EXPECT_EQ(caller.nErrorCode(), kRecording) << "the preview stays while recording";

  Call(kStop, 1, {u"CAM_Back", 3});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(caller.Result().integer, 1);
  EXPECT_FALSE(bRecording());
  EXPECT_FALSE(bPreviewing());
  EXPECT_TRUE(std::filesystem::exists(root + "/clip.asf"));
}

TEST_F(CameraFunctions, UnknownActionsKindsAndSettingsFail) {
  StartCapture();
  const struct {
    uint32_t element, syntax;
    std::vector<Argument> arguments;
    uint32_t error;
  } cases[] = {
      {kStop, 1, {u"CAM_Back", 0}, kBadMode},
      {kStop, 1, {u"CAM_Back", 4}, kBadMode},
      {kCapture, kCaptureKindForm, {u"CAM_Back", u"\\x.jpg", 3}, kBadMode},
      {kSetting, 2, {u"CAM_Back", 2, 0, 1}, kBadSize},
      {kSetting, 2, {u"CAM_Back", 2, 1, 0}, kBadSize},
      {kSetting, 2, {u"CAM_Back", 2, 1, 1}, 0},  // the device offers no setting
      {kSetting, 0, {u"CAM_Back", 0}, 0},
      {kSetting, 0, {u"CAM_Back", 3}, 0},
  };
  for (const auto& c : cases) {
    Call(c.element, c.syntax, c.arguments);
    EXPECT_EQ(caller.nErrorCode(), c.error) << c.element;
    EXPECT_EQ(caller.Result().integer, 0) << c.element;
  }
  Call(kStop, 1, {u"CAM_Back", 1});
  EXPECT_EQ(caller.Result().integer, 1);
  EXPECT_FALSE(bPreviewing());
}

TEST_F(CameraFunctions, TheDeviceListNamesTheCameraClassDevicesAndReleasesTheBinding) {
  Call(kDeviceList, 0, {});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(caller.Result().type, kTypeString);
  EXPECT_EQ(caller.Result().text, u"CAM1:");
  EXPECT_EQ(DeviceFunctions().uses, 0);
  EXPECT_EQ(DeviceFunctions().module, nullptr);
}

// The language's save of a field's image: a camera saves a photo of its
// own (the format from the format text), or its bytes for the in-memory
// target.
TEST_F(CameraFunctions, SavingTheFieldsImageTakesAPhotoIntoTheFileOrMemory) {
  constexpr uint32_t kSaveFieldImage = 138, kFieldFormatForm = 2;
  StartCapture();
  caller.Call(RowOf(ImageFunctionRows(), kSaveFieldImage), kFieldFormatForm, {u"CAM_Back", u"\\shot.jpg", 0, u"jpg"});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(caller.Result().value.nLowType(), kTypeBoolean);
  EXPECT_EQ(caller.Result().integer, 1);
  const std::vector<uint8_t> shot = HostFile("shot.jpg");
  ASSERT_GT(shot.size(), 4u);
  EXPECT_EQ(shot[0], 0xFF);
  EXPECT_EQ(shot[1], 0xD8);

  caller.Call(RowOf(ImageFunctionRows(), kSaveFieldImage), kFieldFormatForm,
              {u"CAM_Back", CCamera::kInMemoryTarget, 0, u"jpg"});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  ASSERT_EQ(caller.Result().value.nLowType(), kTypeBuffer);
  uint32_t size = 0;
  ASSERT_EQ(caller.Result().value.nGetContentSize(&size), 0);
  EXPECT_GT(size, 4u);
}

TEST_F(CameraFunctions, ATapOnTheCameraRunsItsClickEventOnce) {
  struct Log final : IEventObserver {
    void OnEvent(uint32_t event) noexcept override { events.push_back(event); }
    std::vector<uint32_t> events;
  } log;
  camera->pEventObserver = &log;
  ASSERT_NE(camera->hWnd(), 0u);
  platform::ui::SendMessage(camera->hWnd(), platform::ui::WM_LBUTTONDOWN, 1, 0);
  platform::ui::SendMessage(camera->hWnd(), platform::ui::WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(log.events, std::vector<uint32_t>{CCameraWindowHandler::kEventTap});
  camera->pEventObserver = nullptr;
}

}  // namespace
