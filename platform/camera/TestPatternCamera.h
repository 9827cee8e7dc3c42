#pragma once
// The device's video capture stack as the camera field drives it: one
// camera that shows a test pattern (colour bars). A built graph previews
// into a video window, writes still pictures as JPEG files into the file
// named for them and records into the video file. What the graph did is
// reported as events, read one at a time while its event handle is set.
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Export.h"
#include "platform/Synchronization.h"
#include "platform/camera/PropertyBag.h"

namespace platform::camera {

inline constexpr char16_t kTestCameraName[] = u"CAM1:";
// Events: the capture stream stopped; a still picture was written.
inline constexpr int32_t kEventStreamStopped = 26;
inline constexpr int32_t kEventStillWritten = 257;
inline constexpr int32_t kPatternWidth = 160, kPatternHeight = 120;
inline constexpr int32_t kResultOk = 0;
inline constexpr int32_t kResultFail = int32_t(0x80004005u);

// The test pattern's pixels, rows top-down, 3 bytes a pixel (red, green, blue).
KP_PLATFORM_API std::vector<uint8_t> TestPatternPixels(int32_t width, int32_t height);
// The pixels as a JPEG file's bytes; empty when they cannot be encoded.
KP_PLATFORM_API std::vector<uint8_t> EncodeJpeg(const std::vector<uint8_t>& rgb, int32_t width, int32_t height);

class KP_PLATFORM_API CCaptureGraph {
 public:
  CCaptureGraph() noexcept;
  ~CCaptureGraph();
  CCaptureGraph(const CCaptureGraph&) = delete;
  CCaptureGraph& operator=(const CCaptureGraph&) = delete;

  // Connects the camera the bag names under "VCapName"; fails for any
  // other name or without one.
  int32_t Build(IPropertyBag* settings) noexcept;
  int32_t Run() noexcept;
  int32_t Stop() noexcept;
  bool bRunning() const noexcept { return running_; }
  void ShowVideo(bool visible) noexcept { videoVisible_ = visible; }
  bool bVideoVisible() const noexcept { return videoVisible_; }
  // The preview stream's pictures stop (while a still is taken) or flow.
  void SetPreviewFlowing(bool flowing) noexcept { previewFlowing_ = flowing; }
  bool bPreviewFlowing() const noexcept { return previewFlowing_; }

  int32_t SetStillFileName(std::u16string_view path) noexcept;
  // Writes the pattern into the still file; event 257 follows.
  int32_t TriggerStill() noexcept;
  int32_t SetVideoFileName(std::u16string_view path) noexcept;
  const std::u16string& VideoFileName() const noexcept { return videoFile_; }
  // The stream's position in 100-ns units: one picture on at each start.
  int64_t nPosition() const noexcept { return position_; }
  // Recording into the video file starts, to end at the stop time;
  // StopRecording ends it, writes the file and reports event 26.
  int32_t StartRecording(int64_t stopTime) noexcept;
  int64_t nStopTime() const noexcept { return stopTime_; }
  int32_t StopRecording() noexcept;
  bool bRecording() const noexcept { return recording_; }

  // Set while events wait.
  ObjectHandle EventHandle() const noexcept { return event_; }
  // The oldest waiting event; false when none.
  bool bNextEvent(int32_t* code) noexcept;

 private:
  void Report(int32_t code) noexcept;

  ObjectHandle event_ = kNoObject;
  std::mutex eventLock_;
  std::deque<int32_t> events_;
  std::atomic<bool> built_ = false, running_ = false, videoVisible_ = false, previewFlowing_ = true, recording_ = false;
  std::atomic<int64_t> position_ = 0, stopTime_ = 0;
  std::u16string stillFile_, videoFile_;
};

}  // namespace platform::camera
