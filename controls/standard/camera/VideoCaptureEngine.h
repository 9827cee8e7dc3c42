#pragma once
// The capture engine of the camera field: it builds and runs the device's
// capture graph, takes still pictures and records video. Recording, stopping
// it and still pictures run as commands on the engine's own thread, which
// also reads the graph's events; every wait for that thread is bounded.
// Progress and failures are posted to the owner window as notifications
// (message 1024, lParam a Notification the receiver frees with
// FreeNotification).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Synchronization.h"
#include "platform/camera/TestPatternCamera.h"
#include "platform/ui/Types.h"

class CVideoCaptureEngine {
 public:
  enum Command : int32_t {
    kBuildGraph = 0, kRunGraph = 1, kEndThread = 2, kStartRecording = 3, kStopRecording = 4,
    kTriggerStill = 5, kStartPreview = 6, kStopPreview = 7, kNoCommand = 8
  };
  enum Flag : uint32_t { kGraphBuilt = 1, kGraphRunning = 2, kRecording = 4, kPreviewing = 8 };
  enum NotificationCode : int32_t { kProgress = 0, kFailure = 1, kStreamStopped = 2, kFileWritten = 3 };
  struct Notification {
    int32_t code;
    char16_t* text;
  };
  static constexpr uint32_t kNotifyMessage = 1024;
  static constexpr int32_t kOk = 0, kFalse = 1;
  static constexpr int32_t kFail = int32_t(0x80004005u), kPointer = int32_t(0x80004003u);
  static constexpr int32_t kOutOfMemory = int32_t(0x8007000Eu), kTimedOut = int32_t(0x800705B4u);
  // Longest wait for the engine's thread to finish a command or a still.
  static constexpr uint32_t kCommandWaitMs = 10000;
  static constexpr size_t kNameCapacity = 260;
  static constexpr char16_t kIdleVideoFile[] = u"\\video1.asf";

  CVideoCaptureEngine() noexcept = default;
  ~CVideoCaptureEngine();
  CVideoCaptureEngine(const CVideoCaptureEngine&) = delete;
  CVideoCaptureEngine& operator=(const CVideoCaptureEngine&) = delete;

  // Creates the events and the thread.
  int32_t Init() noexcept;
  bool bStarted() const noexcept { return thread_ != platform::kNoObject; }
  void SetOwnerWindow(platform::ui::Hwnd owner) noexcept { owner_ = owner; }
  int32_t BuildGraph() noexcept;
  int32_t RunGraph() noexcept;
  int32_t StartPreview() noexcept;
  int32_t StopPreview() noexcept;
  // Commands of the engine's thread.
  int32_t StartRecording() noexcept;
  int32_t StopRecording() noexcept;
  int32_t TriggerStill() noexcept;
  // Takes a still picture into the file; waits (bounded) until it is written.
  int32_t CaptureStillToFile(const std::u16string& path) noexcept;
  // Hands a command to the thread and waits (bounded) until it is done.
  int32_t GiveCommand(Command command) noexcept;
  int32_t SetVideoFileName(const std::u16string& path) noexcept;
  void SetDuration(int32_t seconds) noexcept { duration_ = seconds; }
  // Ends the thread and returns the engine to its state before Init.
  void Shutdown() noexcept;
  int32_t Notify(int32_t code, const std::u16string& text) noexcept;
  static void FreeNotification(intptr_t record) noexcept;
  static int32_t GetFirstCameraName(char16_t* buffer) noexcept;
  // The end of a recording in 100-ns units: none for a duration of 0.
  static int64_t nRecordingStopTime(int64_t position, int32_t durationSeconds) noexcept;
  uint32_t nFlags() const noexcept { return flags_.load(); }
  const platform::camera::CCaptureGraph* pGraph() const noexcept { return graph_.get(); }

 private:
  static uint32_t ThreadProc(void* argument);
  void RunCommand(int32_t command) noexcept;
  void ProcessGraphEvent() noexcept;
  int32_t Fail(int32_t result, const char* format) noexcept;
  bool bReady(uint32_t needed) const noexcept { return graph_ && (flags_.load() & needed) == needed; }

  platform::ObjectHandle commandEvent_ = platform::kNoObject;
  platform::ObjectHandle completionEvent_ = platform::kNoObject;
  platform::ObjectHandle thread_ = platform::kNoObject;
  // The graph's event handle, published once the graph is built: the thread
  // waits on it beside the command event.
  std::atomic<platform::ObjectHandle> graphEvent_ = platform::kNoObject;
  platform::ui::Hwnd owner_ = 0;
  std::atomic<int32_t> command_ = kNoCommand;
  std::atomic<uint32_t> flags_ = 0;
  std::atomic<int32_t> stillPending_ = 0;
  std::atomic<int32_t> stillResult_ = kOk;
  int32_t duration_ = 0;
  std::unique_ptr<platform::camera::CCaptureGraph> graph_;
};
