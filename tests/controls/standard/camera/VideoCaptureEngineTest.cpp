/*
 * Tests the capture engine by itself, followed by the property bag that names the camera for its
 * graph. An engine goes from Init, which starts its thread, over BuildGraph to RunGraph, and the
 * flags record how far it has come; Shutdown takes it back to nothing. Stills and recordings are
 * given to the engine as commands, and the end of a recording arrives later, so that test polls
 * the flags. The fixture reads the written files straight from the host folder behind the
 * temporary device root.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "controls/objectmodel/files/FileUtilities.h"
#include "controls/standard/camera/PropertyBag.h"
#include "controls/standard/camera/VideoCaptureEngine.h"
#include "platform/Clock.h"
#include "platform/HostText.h"
#include "platform/Threads.h"
#include "platform/controls/Controls.h"
#include "tests/platform/files/TemporaryDeviceRoot.h"

namespace {

using Engine = CVideoCaptureEngine;

class VideoCaptureEngineTest : public TemporaryDeviceRoot {
 protected:
  void SetUp() override {
    TemporaryDeviceRoot::SetUp();
    platform::ui::RegisterSystemClasses();  // the device search of the core library
  }
  void StartRunning() {
    ASSERT_EQ(engine_.Init(), Engine::kOk);
    ASSERT_EQ(engine_.BuildGraph(), Engine::kOk);
    ASSERT_EQ(engine_.RunGraph(), Engine::kOk);
  }

  // Maps a device path to the host: the leading backslash is dropped and the others become
  // slashes, so \Photos\a.jpg is read as Photos/a.jpg below the root. A file that cannot be opened
  // gives an empty vector, the same as an empty file.
  std::vector<uint8_t> DeviceFile(const std::u16string& path) {
    std::string relative = platform::ToHostText(path.substr(1));
    std::replace(relative.begin(), relative.end(), '\\', '/');
    std::ifstream in(Host(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  Engine engine_;
};

// Wants the opening marker FF D8 and also the closing marker FF D9 in the last two bytes, so a
// file cut short is not accepted.
bool bIsJpeg(const std::vector<uint8_t>& bytes) {
  return bytes.size() > 4 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[bytes.size() - 2] == 0xFF &&
         bytes.back() == 0xD9;
}

TEST_F(VideoCaptureEngineTest, BuildingAndRunningSetTheFlags) {
  ASSERT_EQ(engine_.Init(), Engine::kOk);
  EXPECT_EQ(engine_.RunGraph(), Engine::kFail);  // no graph yet
  ASSERT_EQ(engine_.BuildGraph(), Engine::kOk);
  EXPECT_EQ(engine_.nFlags(), uint32_t(Engine::kGraphBuilt));
  ASSERT_EQ(engine_.RunGraph(), Engine::kOk);
  // Running the graph also turns the preview on, without a call to StartPreview.
  EXPECT_EQ(engine_.nFlags(), uint32_t(Engine::kGraphBuilt | Engine::kGraphRunning | Engine::kPreviewing));
  EXPECT_TRUE(engine_.pGraph()->bVideoVisible());

  ASSERT_EQ(engine_.StopPreview(), Engine::kOk);
  EXPECT_EQ(engine_.nFlags() & Engine::kPreviewing, 0u);
  EXPECT_FALSE(engine_.pGraph()->bVideoVisible());
  ASSERT_EQ(engine_.StartPreview(), Engine::kOk);
  EXPECT_NE(engine_.nFlags() & Engine::kPreviewing, 0u);

  // Shutdown clears the flags and drops the graph, so the preview request after it fails as it
  // would on a new engine.
  engine_.Shutdown();
  EXPECT_FALSE(engine_.bStarted());
  EXPECT_EQ(engine_.nFlags(), 0u);
  EXPECT_EQ(engine_.pGraph(), nullptr);
  EXPECT_EQ(engine_.StartPreview(), Engine::kFail);
}

TEST_F(VideoCaptureEngineTest, WithoutTheThreadNothingRuns) {
  // Init was not called here, and each entry point refuses at once instead of waiting for a thread
  // that does not exist.
  EXPECT_EQ(engine_.BuildGraph(), Engine::kFail);
  EXPECT_EQ(engine_.GiveCommand(Engine::kStartRecording), Engine::kFail);
  EXPECT_EQ(engine_.CaptureStillToFile(u"\\a.jpg"), Engine::kFail);
}

TEST_F(VideoCaptureEngineTest, AStillIsWrittenAsJpegIntoAFreshTemporaryFile) {
  StartRunning();
  std::u16string path;
  ASSERT_TRUE(bMakeTempFile(&path));
  ASSERT_EQ(engine_.CaptureStillToFile(path), Engine::kOk);
  EXPECT_TRUE(bIsJpeg(DeviceFile(path)));
  EXPECT_TRUE(engine_.pGraph()->bPreviewFlowing());  // resumed after the still
  // The still leaves no trace in the flags: they equal those of a graph that has just been set
  // running.
  EXPECT_EQ(engine_.nFlags(), uint32_t(Engine::kGraphBuilt | Engine::kGraphRunning | Engine::kPreviewing));
}

TEST_F(VideoCaptureEngineTest, AStillThatCannotBeTakenEndsTheWaitAtOnce) {
  ASSERT_EQ(engine_.Init(), Engine::kOk);
  ASSERT_EQ(engine_.BuildGraph(), Engine::kOk);  // built, not running
  const uint32_t start = platform::TickCount();
  EXPECT_EQ(engine_.CaptureStillToFile(u"\\still.jpg"), Engine::kFail);
  // The time limit shows that the failed still wakes the caller; a wait that ended by its timeout
  // would take at least kCommandWaitMs.
  EXPECT_LT(platform::TickCount() - start, Engine::kCommandWaitMs);
  EXPECT_TRUE(DeviceFile(u"\\still.jpg").empty());
  // The preview must flow again even though no still was taken, so the failure path has to resume
  // it too.
  EXPECT_TRUE(engine_.pGraph()->bPreviewFlowing());
}

TEST_F(VideoCaptureEngineTest, ARecordingEndsWhenTheGraphReportsTheStreamStopped) {
  StartRunning();
  ASSERT_EQ(engine_.SetVideoFileName(u"\\clip.asf"), Engine::kOk);
  engine_.SetDuration(500);
  // Taken before the command because the stop time counts from the position at which recording
  // starts. 500 seconds at 10,000,000 units each give the 5,000,000,000 added below, which no
  // longer fits into 32 bits.
  const int64_t position = engine_.pGraph()->nPosition();
  ASSERT_EQ(engine_.GiveCommand(Engine::kStartRecording), Engine::kOk);
  EXPECT_NE(engine_.nFlags() & Engine::kRecording, 0u);
  EXPECT_EQ(engine_.pGraph()->nStopTime(), position + 5000000000LL);

  ASSERT_EQ(engine_.GiveCommand(Engine::kStopRecording), Engine::kOk);
  // The stop command only begins the end of the recording; the flag falls when the graph reports
  // the stream as stopped. The loop waits for that in steps of 10 ms, at most 200 of them or about
  // two seconds.
  for (int i = 0; i < 200 && (engine_.nFlags() & Engine::kRecording); ++i) platform::Sleep(10);
  EXPECT_EQ(engine_.nFlags() & Engine::kRecording, 0u);
  EXPECT_TRUE(engine_.pGraph()->bRunning());
  // After the recording the graph is pointed back at the idle file, while it keeps running.
  EXPECT_EQ(engine_.pGraph()->VideoFileName(), Engine::kIdleVideoFile);
  EXPECT_FALSE(DeviceFile(u"\\clip.asf").empty());
}

TEST_F(VideoCaptureEngineTest, RecordingNeedsARunningGraph) {
  ASSERT_EQ(engine_.Init(), Engine::kOk);
  ASSERT_EQ(engine_.BuildGraph(), Engine::kOk);
  // kOk says only that the command was carried out by the thread. Whether a recording began has to
  // be read from the flags.
  ASSERT_EQ(engine_.GiveCommand(Engine::kStartRecording), Engine::kOk);  // the command ran and failed
  EXPECT_EQ(engine_.nFlags() & Engine::kRecording, 0u);
}

TEST(VideoCaptureEngineTimes, TheStopTimeCountsInSixtyFourBits) {
  // A duration of 0 means no end and gives the largest 64-bit value, whatever the position.
  // Otherwise the stop is position + seconds * 10,000,000: 400,000 and 500 seconds give
  // 5,000,400,000. The last row uses the largest 32-bit duration, whose product still fits into 64
  // bits.
  const struct {
    int64_t position;
    int32_t seconds;
    int64_t stop;
  } cases[] = {{0, 0, std::numeric_limits<int64_t>::max()},
               {7, 0, std::numeric_limits<int64_t>::max()},
               {0, 1, 10000000},
               {400000, 500, 400000 + 5000000000LL},
               {0, 2147483647, 2147483647LL * 10000000}};
  for (const auto& c : cases)
    EXPECT_EQ(Engine::nRecordingStopTime(c.position, c.seconds), c.stop) << c.seconds;
}

TEST(VideoCaptureEngineNotices, EmptyTextsAndMissingOwnersPostNothing) {
  Engine engine;
  // The empty text is refused as kPointer before the missing owner matters; with a text, the
  // engine without an owner answers kFalse and posts nothing.
  EXPECT_EQ(engine.Notify(0, u""), Engine::kPointer);
  EXPECT_EQ(engine.Notify(0, u"Preview...."), Engine::kFalse);
  char16_t name[Engine::kNameCapacity];
  platform::ui::RegisterSystemClasses();
  EXPECT_EQ(Engine::GetFirstCameraName(nullptr), Engine::kPointer);
  ASSERT_EQ(Engine::GetFirstCameraName(name), Engine::kOk);
  EXPECT_EQ(std::u16string(name), platform::camera::kTestCameraName);
}

}  // namespace

namespace {

TEST(PropertyBagTest, ReadGivesTheNewestValueOfTheExactName) {
  CPropertyBag* bag = CPropertyBag::pCreate();
  ASSERT_NE(bag, nullptr);
  ASSERT_EQ(bag->Write(u"VCapName", u"CAM1:"), 0);
  std::u16string value = u"untouched";
  // Names are compared with their letter case, and a read that finds nothing leaves the caller's
  // string as it was.
  EXPECT_EQ(bag->Read(u"vcapname", &value), platform::camera::kResultInvalidArgument);
  EXPECT_EQ(bag->Read(u"Other", &value), platform::camera::kResultInvalidArgument);
  EXPECT_EQ(value, u"untouched");
  ASSERT_EQ(bag->Read(u"VCapName", &value), 0);
  EXPECT_EQ(value, u"CAM1:");
  // Writing a name a second time is allowed, and the next read gives the newer value.
  ASSERT_EQ(bag->Write(u"VCapName", u"CAM2:"), 0);
  ASSERT_EQ(bag->Read(u"VCapName", &value), 0);
  EXPECT_EQ(value, u"CAM2:");
  // A bag is created with one reference, so AddRef answers 2 and two releases are needed to end
  // it.
  EXPECT_EQ(bag->AddRef(), 2u);
  EXPECT_EQ(bag->Release(), 1u);
  EXPECT_EQ(bag->Release(), 0u);  // frees the entries and the bag
}

TEST(PropertyBagTest, TheGraphConnectsOnlyTheCameraTheBagNames) {
  platform::camera::CCaptureGraph graph;
  EXPECT_EQ(graph.Build(nullptr), platform::camera::kResultFail);
  CPropertyBag* bag = CPropertyBag::pCreate();
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(graph.Build(bag), platform::camera::kResultFail);  // no name
  // The same graph and bag are used again after each failure, so a refused Build must leave the
  // graph able to be built once the name is right.
  bag->Write(u"VCapName", u"CAM9:");
  EXPECT_EQ(graph.Build(bag), platform::camera::kResultFail);
  bag->Write(u"VCapName", platform::camera::kTestCameraName);
  EXPECT_EQ(graph.Build(bag), platform::camera::kResultOk);
  bag->Release();
}

}  // namespace
