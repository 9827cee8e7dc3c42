#include "controls/standard/camera/CameraDevice.h"

#include "common/containers/ByteBuffer.h"
#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/files/FileUtilities.h"
#include "platform/Files.h"
#include "platform/Threads.h"

namespace {

using Engine = CVideoCaptureEngine;

void AddSystemAnswer(CXError* error, int32_t result) noexcept {
  if (!error) return;
  error->SetSystemError(uint32_t(result));
  error->FormatSystemMessage();
}

bool bIsConvertedFormat(int32_t format) noexcept { return format == 1 || format == 3 || format == 101; }

}  // namespace

bool CCameraDevice::bGraphOrError(CXError* error) noexcept {
  if (bFlag(Engine::kGraphBuilt)) return true;
  RaiseControlsError(error, kErrNoCaptureEngine);
  return false;
}

bool CCameraDevice::bIsGraphBuilt(CXError*) noexcept { return bFlag(Engine::kGraphBuilt); }
bool CCameraDevice::bIsPreviewing(CXError*) noexcept { return bFlag(Engine::kPreviewing); }
bool CCameraDevice::bIsRecording(CXError*) noexcept { return bFlag(Engine::kRecording); }
bool CCameraDevice::bUnsupported(CXError*) noexcept { return false; }

bool CCameraDevice::bStartPreview(CXError* error) noexcept {
  if (!bGraphOrError(error)) return false;
  if (bFlag(Engine::kRecording)) {
    RaiseControlsError(error, kErrRecordingInProgress);
    return false;
  }
  if (bFlag(Engine::kPreviewing) && !bStopPreview(error)) return false;  // refits the video window
  const int32_t result = engine_.StartPreview();
  if (result == Engine::kOk) return true;
  RaiseControlsError(error, kErrPreviewNotStarted);
  AddSystemAnswer(error, result);
  return false;
}

bool CCameraDevice::bStopPreview(CXError* error) noexcept {
  if (!bGraphOrError(error)) return false;
  if (!bFlag(Engine::kPreviewing)) return true;
  if (bFlag(Engine::kRecording)) {
    RaiseControlsError(error, kErrRecordingInProgress);
    return false;
  }
  const int32_t result = engine_.StopPreview();
  if (result == Engine::kOk) return true;
  RaiseControlsError(error, kErrPreviewNotStopped);
  AddSystemAnswer(error, result);
  return false;
}

bool CCameraDevice::bStartRecording(const std::u16string& path, int32_t durationSeconds, CXError* error) noexcept {
  if (!bGraphOrError(error)) return false;
  if (bFlag(Engine::kRecording)) {
    RaiseControlsError(error, kErrRecordingInProgress);
    return false;
  }
  const int32_t result = engine_.SetVideoFileName(path);
  if (result != Engine::kOk) {
    RaiseControlsError(error, kErrRecordingNotStarted, u"");
    AddSystemAnswer(error, result);
    return false;
  }
  engine_.SetDuration(durationSeconds);
  engine_.GiveCommand(Engine::kStartRecording);  // a failure shows as a notification
  return true;
}

bool CCameraDevice::bStopRecording(CXError* error) noexcept {
  if (!bGraphOrError(error)) return false;
  if (!bFlag(Engine::kRecording)) return true;
  engine_.GiveCommand(Engine::kStopRecording);
  for (uint32_t waited = 0; bFlag(Engine::kRecording) && waited < kRecordingStopWaitMs; waited += 10)
    platform::Sleep(10);
  return true;
}

bool CCameraDevice::bSavePhoto(const std::u16string& path, int32_t format, uintptr_t, CXError* error) noexcept {
  if (!bGraphOrError(error)) return false;
  if (bFlag(Engine::kRecording)) {
    RaiseControlsError(error, kErrRecordingInProgress);
    return false;
  }
  if (format == kFormatJpeg) {
    const int32_t result = engine_.CaptureStillToFile(path);
    if (result == Engine::kOk) return true;
    RaiseControlsError(error, kErrPhotoNotTaken, path.c_str());
    AddSystemAnswer(error, result);
    return false;
  }
  // Other formats are taken as JPEG into a fresh temporary file first.
  std::u16string still;
  if (!bMakeTempFile(&still)) {
    RaiseControlsError(error, kErrPhotoNotTaken, path.c_str());
    return false;
  }
  const int32_t result = engine_.CaptureStillToFile(still);
  platform::DeleteFile(still);
  if (result != Engine::kOk) {
    RaiseControlsError(error, kErrPhotoNotTaken, path.c_str());
    AddSystemAnswer(error, result);
  } else if (!bIsConvertedFormat(format)) {
    RaiseControlsError(error, kErrBadPhotoFormat, format);
  } else {
    // The image library's conversion is not reachable from the device yet.
    RaiseControlsError(error, kErrPhotoNotConverted, path.c_str());
  }
  return false;
}

bool CCameraDevice::bCapturePhotoToBuffer(std::vector<uint8_t>* bytes, CXError*) noexcept {
  std::u16string still;
  if (!bytes || !bMakeTempFile(&still)) return true;
  engine_.CaptureStillToFile(still);
  CByteBuffer read;
  if (bReadWholeFile(&read, still)) bytes->assign(read.pData(), read.pData() + read.nSize());
  platform::DeleteFile(still);
  return true;
}
