/*
 * Builds camera records byte by byte, loads them through the window fixture and checks the CCamera
 * that comes out: its settings, its events, its photos and its window handlers. KindPart lays out
 * the settings as a given version stores them and ExpectSettings compares what was read. The later
 * tests work on the camera's own engine, reached through Device(), and start it by RunEvent14, by
 * StartCapture or by hand with Init and BuildGraph. In a real window the graph starts running from
 * a message, so there the message loop has to run before the running flag can be checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/standard/camera/Camera.h"
#include "controls/standard/camera/CameraWindowHandler.h"
#include "platform/ui/Testing.h"
#include "tests/controls/standard/StandardFixture.h"

namespace standardtest {
namespace {

// The member defaults are what a camera holds when nothing could be read, so Settings{} serves as
// the expected value for an unknown version. A change of a default in the camera has to be made
// here too.
struct Settings {
  std::u16string text;
  int32_t flag = 1, setting3 = 0, setting4 = 60, setting5 = 0;
};

// The kind part as a writer of that version lays it out.
Bytes KindPart(int32_t version, const Settings& s) {
  Bytes body;
  Put(body, {0, 0, 0, 0});
  PutText(body, s.text);
  // Each version only appends to the one before: 1 has the text alone, 2 adds the flag word, 3
  // adds setting 3, and 4 adds settings 4 and 5. The checks are lower bounds, so version 101 gets
  // the same body as version 4.
  if (version >= 2) Put(body, {uint32_t(s.flag)});
  if (version >= 3) Put(body, {uint32_t(s.setting3)});
  if (version >= 4) Put(body, {uint32_t(s.setting4), uint32_t(s.setting5)});
  Bytes part;
  // The version word stands in front of the sized body and is not counted in it.
  Put(part, {uint32_t(version)});
  const Bytes sized = Sized(body);
  part.insert(part.end(), sized.begin(), sized.end());
  return part;
}

void ExpectSettings(CCamera* camera, const Settings& s, const char* what) {
  EXPECT_EQ(camera->settingText, s.text) << what;
  EXPECT_EQ(camera->nFlagWord, s.flag) << what;
  EXPECT_EQ(camera->nSetting3, s.setting3) << what;
  EXPECT_EQ(camera->nSetting4, s.setting4) << what;
  EXPECT_EQ(camera->nSetting5, s.setting5) << what;
}

using CameraField = StandardTest;

TEST_F(CameraField, AWindowDescriptionMakesItAndItWritesItsRecordBackByteForByte) {
  // All five values differ from the defaults of Settings (0 against 1 for the flag, 30 against 60
  // for setting 4), so a setting that was not read would show.
  const Settings given{u"Rear", 0, 7, 30, 2};
  const Bytes record = Record(CCamera::kControlType, KindPart(4, given));
  auto* camera = dynamic_cast<CCamera*>(Load({record}));
  ASSERT_NE(camera, nullptr) << "type 24 is made by the factory from library start";
  EXPECT_TRUE(NoPendingError());
  ExpectSettings(camera, given, "version 4");
  EXPECT_EQ(camera->nGetKindNameMessage(), CCamera::kKindNameMessage);
  // Writing must reproduce the loaded record exactly, which also fails if a setting is read
  // properly but written in another order or width.
  EXPECT_EQ(Written(camera), record);
}

TEST_F(CameraField, EachVersionReadsOnlyTheSettingsItHas) {
  const Settings given{u"Front", 5, 8, 9, 10};
  // The record is made from the same settings each time, and the row tells which of them the
  // version can carry. Version 2 gives flag 5 but keeps setting 4 at 60, because its body ends
  // after the flag word. Version 1 has no flag word either, yet it reads as 0 and not as the
  // default 1.
  const struct {
    int32_t version;
    Settings read;
  } cases[] = {
      {1, {u"Front", 0, 0, 60, 0}},  // the flag word of version 1 is 0
      {2, {u"Front", 5, 0, 60, 0}},
      {3, {u"Front", 5, 8, 60, 0}},
      {4, {u"Front", 5, 8, 9, 10}},
      {101, {u"Front", 5, 8, 9, 10}},
  };
  for (const auto& c : cases) {
    // Clears the window of the camera from the previous round, so that each version is loaded into
    // an empty window.
    window_->ClearFields();
    auto* camera = dynamic_cast<CCamera*>(Load({Record(CCamera::kControlType, KindPart(c.version, given))}));
    ASSERT_NE(camera, nullptr) << c.version;
    EXPECT_TRUE(NoPendingError()) << c.version;
    ExpectSettings(camera, c.read, std::to_string(c.version).c_str());
  }
}

TEST_F(CameraField, AnUnknownVersionLeavesEverySettingAtItsDefault) {
  // 0 and 102 lie just outside the versions read in the test above, 1 to 4 and 101. The part
  // consists of the version word alone, with no body after it.
  for (int32_t version : {0, 102}) {
    window_->ClearFields();
    Bytes part;
    Put(part, {uint32_t(version)});
    auto* camera = dynamic_cast<CCamera*>(Load({Record(CCamera::kControlType, part)}));
    ASSERT_NE(camera, nullptr) << version;
    ExpectSettings(camera, Settings{}, std::to_string(version).c_str());
  }
}

TEST_F(CameraField, AShownCameraStartsItsCaptureOnceAndAHiddenOneNone) {
  auto* camera = dynamic_cast<CCamera*>(Load({Record(CCamera::kControlType, KindPart(4, {}))}));
  ASSERT_NE(camera, nullptr);
  CXError* error = pNewControlsError();
  // A hidden camera ignores the event: the engine is not started, and a preview request then fails
  // with 10104, the code for a missing graph.
  camera->bVisible = 0;
  camera->RunEvent14();
  EXPECT_FALSE(camera->Device().Engine().bStarted());
  EXPECT_FALSE(camera->Device().bStartPreview(error));
  EXPECT_EQ(error->nCode, 10104);
  error->Reset();

  camera->bVisible = 1;
  camera->RunEvent14();
  camera->RunEvent14();  // the running engine is kept
  ASSERT_TRUE(camera->Device().bIsGraphBuilt(error));
  EXPECT_TRUE(camera->Device().bIsPreviewing(error));
  // Stopping the preview succeeds only with a graph in place, so the second event has not torn
  // down the capture that the first one started.
  EXPECT_TRUE(camera->Device().bStopPreview(error));
  EXPECT_EQ(error->nCode, 0);
  error->Release();
}

TEST_F(CameraField, APhotoInMemoryIsABinaryBufferAndOtherTargetsAreFiles) {
  auto* camera = dynamic_cast<CCamera*>(Load({Record(CCamera::kControlType, KindPart(4, {}))}));
  ASSERT_NE(camera, nullptr);
  CXError* error = pNewControlsError();
  CTypedValue result;
  // Without a graph the photo in memory is an empty buffer.
  ASSERT_TRUE(camera->bSavePhoto(CCamera::kInMemoryTarget, 2, 0, &result, error));
  EXPECT_EQ(result.nLowType(), kTypeBuffer);

  // Starts the capture directly, without RunEvent14 and its test of bVisible.
  camera->StartCapture();
  ASSERT_TRUE(camera->bSavePhoto(CCamera::kInMemoryTarget, 2, 0, &result, error));
  ASSERT_EQ(result.nLowType(), kTypeBuffer);
  const void* content = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(result.nGetContentPtr(&content), 0);
  ASSERT_EQ(result.nGetContentSize(&size), 0);
  ASSERT_GT(size, 4u);
  const auto* bytes = static_cast<const uint8_t*>(content);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);

  // Another letter case names a file; this name cannot be made.
  EXPECT_FALSE(camera->bSavePhoto(u"*en memoire*", 2, 0, &result, error));
  // The result is replaced even on failure: it held a buffer from the call before and now holds a
  // boolean.
  EXPECT_EQ(result.nLowType(), kTypeBoolean);
  EXPECT_EQ(error->nCode, 10106);
  error->Release();
}

TEST_F(CameraField, ItsWindowFreesTheEnginesNoticesAndRunsTheGraphWhenAsked) {
  auto* camera = dynamic_cast<CCamera*>(Load({Record(CCamera::kControlType, KindPart(4, {}))}));
  ASSERT_NE(camera, nullptr);
  // The handlers are fetched by message number and called as plain functions, so this test needs
  // no window and no message loop.
  WindowHandler notice = camera->pGetWindowHandlerFor(CVideoCaptureEngine::kNotifyMessage);
  WindowHandler run = camera->pGetWindowHandlerFor(CCameraWindowHandler::kMsgRunGraph);
  ASSERT_NE(notice, nullptr);
  ASSERT_NE(run, nullptr);
  // The record is freed (the sanitizer build checks it).
  auto* record = new CVideoCaptureEngine::Notification{0, new char16_t[2]{u'x', 0}};
  EXPECT_EQ(notice(camera, 0, int32_t(reinterpret_cast<intptr_t>(record))), 0);

  CVideoCaptureEngine& engine = camera->Device().Engine();
  ASSERT_EQ(engine.Init(), CVideoCaptureEngine::kOk);
  ASSERT_EQ(engine.BuildGraph(), CVideoCaptureEngine::kOk);
  // BuildGraph alone leaves the running bit clear. The bit set after the next call therefore comes
  // from the handler.
  EXPECT_EQ(engine.nFlags() & CVideoCaptureEngine::kGraphRunning, 0u);
  EXPECT_EQ(run(camera, 0, 0), 0);
  EXPECT_NE(engine.nFlags() & CVideoCaptureEngine::kGraphRunning, 0u);
}

TEST_F(CameraField, InItsWindowTheGraphRunsFromTheMessageLoopAndEveryNoticeIsFreed) {
  // The top-level window has to be open first, because its handle becomes the parent of the
  // camera's window below.
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 100}));
  auto* camera = dynamic_cast<CCamera*>(Load({Record(CCamera::kControlType, KindPart(4, {}))}));
  ASSERT_NE(camera, nullptr);
  ASSERT_TRUE(camera->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ASSERT_NE(camera->hWnd(), 0u);
  camera->RunEvent14();
  CVideoCaptureEngine& engine = camera->Device().Engine();
  ASSERT_TRUE(engine.bStarted());
  EXPECT_EQ(engine.nFlags(), uint32_t(CVideoCaptureEngine::kGraphBuilt));  // running waits for the loop
  // Delivers the queued messages, among them the one that asks for the graph to run. Before this
  // call the flags equal kGraphBuilt exactly.
  platform::ui::RunUntilIdle();
  EXPECT_NE(engine.nFlags() & CVideoCaptureEngine::kGraphRunning, 0u);
  CXError* error = pNewControlsError();
  EXPECT_TRUE(camera->Device().bStopPreview(error));
  EXPECT_TRUE(camera->Device().bStartPreview(error));
  EXPECT_EQ(error->nCode, 0);
  error->Release();
  platform::ui::RunUntilIdle();  // the notices posted meanwhile are freed
}

}  // namespace
}  // namespace standardtest
