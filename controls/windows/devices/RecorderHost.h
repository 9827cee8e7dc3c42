#pragma once
// CRecorderHost: the hidden window of the device services. It receives the
// hardware record key (WM_HOTKEY) and the voice recorder's notifications,
// holds the recorder control and the path it records to or plays from.
#include <cstdint>
#include <string>

#include "controls/objectmodel/windows/WindowObject.h"
#include "platform/Modules.h"
#include "platform/media/VoiceRecorder.h"

class CDeviceServices;
class CXError;

// The drive and folder of a path, with its trailing backslash.
std::u16string DirectoryOfPath(const char16_t* path);

class CRecorderHost final : public CWindowObject {
 public:
  // Messages to the recorder control.
  static constexpr uint32_t kRecord = platform::media::kVoiceRecord, kPlay = platform::media::kVoicePlay,
                            kStop = platform::media::kVoiceStop, kClose = platform::media::kVoiceClose;
  // Posted to the host when a recording made with the key ended.
  static constexpr uint32_t kMsgRecordingEnded = 1324;
  static constexpr int32_t kRecordingStopped = platform::media::kVoiceStopped;
  static constexpr uint32_t kRecorderId = 100;
  static constexpr uint32_t kPathCapacity = 261;
  static constexpr char16_t kRecorderLibrary[] = u"VoiceCtl.dll";

  explicit CRecorderHost(CDeviceServices& owner) noexcept : owner_(owner) {}
  // The hidden window, the screen's size; false when it cannot be made.
  bool bCreate() noexcept;

  // Empty for no name; a name beginning with a backslash as it is; any
  // other after the program's folder. At most 261 characters.
  void SetPath(const char16_t* name) noexcept;
  // The default recording file for an empty path; then a number before the
  // extension (1, 2, ...) until no file of the name exists.
  void MakeUniquePath() noexcept;
  // The recorder control, its library loaded on first need; errors 10351
  // (library missing) and 10352 (creation failed) go to `error`.
  bool bCreateRecorder(CXError* error) noexcept;
  // Sends a command to the recorder when there is one.
  void Send(uint32_t command) noexcept;
  void Show(bool visible) noexcept;
  // Closes, hides and forgets the recorder.
  void CloseRecorder() noexcept;

  const std::u16string& Path() const noexcept { return path_; }
  platform::ui::Hwnd hRecorder() const noexcept { return recorder_; }
  bool bRecording() const noexcept { return recording_; }

  WindowHandler pGetWindowHandlerFor(uint32_t message) noexcept override;
  void OnHotKey(uint32_t key) noexcept;
  void OnNotify(uint32_t id, int32_t code) noexcept;
  void OnRecordingEnded(int32_t code) noexcept;

 private:
  ~CRecorderHost() override;

  CDeviceServices& owner_;
  bool recording_ = false;
  platform::ui::Hwnd recorder_ = 0;
  std::u16string path_;
  platform::ModuleHandle library_ = nullptr;
  void* create_ = nullptr;  // VoiceRecorder_Create
};
