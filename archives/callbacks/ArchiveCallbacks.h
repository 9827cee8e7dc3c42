#pragma once
// How long archive operations talk back to the program: the disk prompt
// (asked when a volume is missing), the error procedure of the bulk
// extractions, and the progress window.
#include <cstdint>
#include <functional>
#include <string>

class CXError;

namespace archives {

// What a disk prompt is about.
struct VolumePromptInfo {
  uint32_t volumeNumber = 0;  // as shown to the user
  std::u16string text;        // a volume path, an archive name or a formatted message
  std::u16string secondText;
  uintptr_t callbackValue = 0;  // the caller's; 0 outside a language call
};

// Answers nonzero to go on (the volume is in place), 0 to give up; the
// error object holds the text to show.
using DiskPromptFn = int32_t (*)(CXError* error, const VolumePromptInfo* info);

// The prompt every archive object holds from its construction: outside a
// language call a message box with OK and Cancel on the active window.
int32_t DefaultDiskPrompt(CXError* error, const VolumePromptInfo* info);
// A prompt that always refuses (the service reader's).
int32_t RefusingDiskPrompt(CXError* error, const VolumePromptInfo* info);

// The answers of an error procedure: retry the entry, stop, or any other
// value to go on with the next entry.
inline constexpr int32_t kErrorProcedureRetry = 0;
inline constexpr int32_t kErrorProcedureStop = 2;
// The error procedure of a bulk extraction: (failure code, entry name).
using ErrorProcedure = std::function<int32_t(int32_t code, const std::u16string& entry)>;

// The filter of a folder added: true to add the file at the path.
using FileFilter = std::function<bool(const std::u16string& path)>;

// Progress windows get this message with (percent, progress value).
inline constexpr uint32_t kProgressMessage = 1024 + 150;
// Sends the progress to the window; false when the window is gone after the
// message (the operation then stops with 106). No window: true.
bool bReportProgress(uint32_t window, uint32_t percent, uint32_t progressValue);

}  // namespace archives
