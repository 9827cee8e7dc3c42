#pragma once
// The camera field's device: the capture engine and the operations the
// camera field and the language's camera functions call. Each operation
// answers true or false and fills the error object it is given on failure.
#include <cstdint>
#include <string>
#include <vector>

#include "controls/standard/camera/VideoCaptureEngine.h"

class CXError;

class CCameraDevice {
 public:
  // Photo formats: the still sink writes JPEG; the others go through the
  // image library.
  static constexpr int32_t kFormatJpeg = 2;
  // Longest wait for a stopped recording to be reported, in steps of 10 ms.
  static constexpr uint32_t kRecordingStopWaitMs = 5000;

  CVideoCaptureEngine& Engine() noexcept { return engine_; }

  bool bIsGraphBuilt(CXError* error) noexcept;
  bool bIsPreviewing(CXError* error) noexcept;
  bool bIsRecording(CXError* error) noexcept;
  bool bStartPreview(CXError* error) noexcept;
  bool bStopPreview(CXError* error) noexcept;
  bool bStartRecording(const std::u16string& path, int32_t durationSeconds, CXError* error) noexcept;
  bool bStopRecording(CXError* error) noexcept;
  bool bSavePhoto(const std::u16string& path, int32_t format, uintptr_t parameter, CXError* error) noexcept;
  // The picture of the source file written into the target in the format
  // (1, 2, 3 or 101) by the image library.
  bool bConvertPhoto(const std::u16string& target, const std::u16string& source, int32_t format, uintptr_t parameter,
                     CXError* error) noexcept;
  // A photo into memory through a fresh temporary file; true with the
  // buffer untouched when no temporary file can be made.
  bool bCapturePhotoToBuffer(std::vector<uint8_t>* bytes, CXError* error) noexcept;
  // The device operations this camera does not offer: false, no error.
  bool bUnsupported(CXError* error) noexcept;

 private:
  bool bGraphOrError(CXError* error) noexcept;
  bool bFlag(uint32_t flag) const noexcept { return (engine_.nFlags() & flag) != 0; }

  CVideoCaptureEngine engine_;
};
