#pragma once
// The device's voice recorder control of "VoiceCtl.dll": VoiceRecorder_Create
// makes a small child window that records into a sound file and plays one,
// driven by messages, and reports to its parent with WM_NOTIFY from its
// control id. The device has no microphone: a recording is a PCM sound file
// (8 kHz, mono, 16 bits) that holds no samples.
#include <cstdint>

#include "platform/ui/Types.h"

namespace platform::media {

// The record the control is created from (28 bytes in the 32-bit process).
struct VoiceRecorderRecord {
  uint32_t size;
  uint32_t style;
  int32_t x, y;
  ui::Hwnd parent;
  uint32_t id;
  const char16_t* file;
};

// Commands sent to the control.
inline constexpr uint32_t kVoiceRecord = 0x1900, kVoicePlay = 0x1901, kVoiceStop = 0x1902, kVoiceClose = 0x1904;
// Notification codes: recording started, stopped, control closed.
inline constexpr int32_t kVoiceStarted = -861, kVoiceStopped = -862, kVoiceClosed = -865;

// Registers "VoiceCtl.dll" with its one export among the built-in modules.
void RegisterVoiceRecorderModule();

}  // namespace platform::media
