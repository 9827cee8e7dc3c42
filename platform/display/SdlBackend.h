#pragma once
// The SDL2 back end: a display thread owns SDL (a window at an integer
// scale, a streaming texture, events with a 16 ms time-out), uploads what
// changed on the screen under the screen lock, and turns events into the
// layer's raw input. For the files of the display layer.
#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/gdi/Region.h"

namespace platform::display {

// The program's end value when the display's X server goes away.
inline constexpr int kDisplayLostExitCode = 3;

class SdlBackend {
 public:
  bool Start();
  void Stop();
  void NoteDrawn(const gdi::Rect& rect);
  uint64_t Frames() const { return frames_.load(); }
  // Writes what the window shows (at the screen's size) as a PNG, read
  // back on the display thread at its next frame.
  bool CaptureWindow(const std::string& path);

 private:
  void Run();
  void Upload();
  void ServeCapture();

  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<bool> started_{false};
  std::atomic<bool> failed_{false};
  std::atomic<uint64_t> frames_{0};
  std::mutex dirtyLock_;
  gdi::Region dirty_;
  std::condition_variable captured_;
  std::string capturePath_;
  bool captureAsked_ = false;
  bool captureResult_ = false;
  int32_t scale_ = 1;
  void* window_ = nullptr;
  void* renderer_ = nullptr;
  void* texture_ = nullptr;
};

// The virtual key of an SDL key code (0 for none), from the layer's table.
uint32_t VirtualKeyOfSdlKey(int32_t sdlKey);

}  // namespace platform::display
