/*
 * Carries out the camera operations by driving the capture engine, and reports failures through a
 * boolean and an optional error. The current state is read from the engine's flags rather than
 * kept here, so each operation tests them before acting. Preview, recording and photos to a file
 * need a built graph, and a running recording blocks preview changes and photos to a file. Photos
 * in other formats pass through a temporary JPEG that is converted and then deleted.
 */
#include "controls/standard/camera/CameraDevice.h"

#include "common/containers/ByteBuffer.h"
#include "common/component/ImageInterfaces.h"
#include "common/errors/CXError.h"
#include "common/text/TextCompare.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/files/FileUtilities.h"
#include "platform/Files.h"
#include "platform/Threads.h"

namespace {

using Engine = CVideoCaptureEngine;

// Adds the engine's result code and its system message to an error. Callers raise the controls
// error first and then call this, so keep that order.
void AddSystemAnswer(CXError* error, int32_t result) noexcept {
  if (!error) return;
  error->SetSystemError(uint32_t(result));
  error->FormatSystemMessage();
}

bool bIsConvertedFormat(int32_t format) noexcept { return format == 1 || format == 3 || format == 101; }

// The still taken for a converted photo: "tmpCaptureImage.jpg" in the
// target's folder, or a fresh name there when the target has that name
// (the still is removed after the conversion).
std::u16string TemporaryStillPath(const std::u16string& target) {
  // Without a separator the folder is empty and the still gets a relative name. For
  // "C:\pics\a.png" it is "C:\pics\tmpCaptureImage.jpg".
  const size_t folderEnd = target.find_last_of(u"\\/");
  const std::u16string folder = target.substr(0, folderEnd == std::u16string::npos ? 0 : folderEnd + 1);
  std::u16string still = folder + u"tmpCaptureImage.jpg";
  // Case is ignored because Windows file names do not differ by case. A still with the target's
  // own name would be deleted after the conversion, and the finished photo with it. If no fresh
  // name can be made, the empty path tells the caller to give up.
  if (nCompareWideFlags(still.c_str(), -1, target.c_str(), -1, kCmpIgnoreCase) == 0 &&
      !bMakeTempFileName(&still, folder))
    still.clear();
  return still;
}

}  // namespace

bool CCameraDevice::bGraphOrError(CXError* error) noexcept {
  if (bFlag(Engine::kGraphBuilt)) return true;
  RaiseControlsError(error, kErrNoCaptureEngine);
  return false;
}

// These queries only report a state, so a false answer raises no error.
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
  // A failed stop returns at once and leaves the error that bStopPreview has raised.
  if (bFlag(Engine::kPreviewing) && !bStopPreview(error)) return false;  // refits the video window
  const int32_t result = engine_.StartPreview();
  if (result == Engine::kOk) return true;
  RaiseControlsError(error, kErrPreviewNotStarted);
  AddSystemAnswer(error, result);
  return false;
}

bool CCameraDevice::bStopPreview(CXError* error) noexcept {
  if (!bGraphOrError(error)) return false;
  // Stopping a preview that is not running counts as success, so callers need not ask first.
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
  // The file name and the duration must be set before the start command is given, since the
  // command itself carries neither.
  const int32_t result = engine_.SetVideoFileName(path);
  if (result != Engine::kOk) {
    RaiseControlsError(error, kErrRecordingNotStarted, u"");
    AddSystemAnswer(error, result);
    return false;
  }
  engine_.SetDuration(durationSeconds);
  // From here on true means that the command was given, not that the recording is running.
  engine_.GiveCommand(Engine::kStartRecording);  // a failure shows as a notification
  return true;
}

bool CCameraDevice::bStopRecording(CXError* error) noexcept {
  if (!bGraphOrError(error)) return false;
  if (!bFlag(Engine::kRecording)) return true;
  engine_.GiveCommand(Engine::kStopRecording);
  // The stop is only requested by the command, so this polls the flag every 10 ms. The limit keeps
  // a stuck engine from blocking the calling thread forever.
  for (uint32_t waited = 0; bFlag(Engine::kRecording) && waited < kRecordingStopWaitMs; waited += 10)
    platform::Sleep(10);
  return true;
}

bool CCameraDevice::bSavePhoto(const std::u16string& path, int32_t format, uintptr_t parameter,
                               CXError* error) noexcept {
  if (!bGraphOrError(error)) return false;
  if (bFlag(Engine::kRecording)) {
    RaiseControlsError(error, kErrRecordingInProgress);
    return false;
  }
  // JPEG is what the engine's still is saved as, so it goes straight to the target without a
  // conversion.
  if (format == kFormatJpeg) {
    const int32_t result = engine_.CaptureStillToFile(path);
    if (result == Engine::kOk) return true;
    RaiseControlsError(error, kErrPhotoNotTaken, path.c_str());
    AddSystemAnswer(error, result);
    return false;
  }
  // Other formats are taken as JPEG beside the target first, then converted.
  const std::u16string still = TemporaryStillPath(path);
  // An empty path means no usable temporary name; it is treated as a failed capture without
  // calling the engine.
  const int32_t result = still.empty() ? Engine::kFail : engine_.CaptureStillToFile(still);
  bool saved = false;
  if (result != Engine::kOk) {
    RaiseControlsError(error, kErrPhotoNotTaken, path.c_str());
    AddSystemAnswer(error, result);
  } else {
    saved = bConvertPhoto(path, still, format, parameter, error);
  }
  // The still is removed on success and on failure alike, so no temporary picture stays beside the
  // target.
  platform::DeleteFile(still);
  return saved;
}

bool CCameraDevice::bConvertPhoto(const std::u16string& target, const std::u16string& source, int32_t format,
                                  uintptr_t parameter, CXError* error) noexcept {
  // An unknown format is refused only here, after bSavePhoto has already captured the still;
  // bSavePhoto then deletes it.
  if (format != kFormatJpeg && !bIsConvertedFormat(format)) {
    RaiseControlsError(error, kErrBadPhotoFormat, format);
    return false;
  }
  CApplication* application = pTheApplication();
  CImageFactory* factory = application ? application->pImageFactory() : nullptr;
  // A missing application, factory or picture leaves picture null, and all three end in the same
  // conversion error below.
  CImageInterface* picture = factory ? factory->LoadFromFileI(source.c_str(), nullptr) : nullptr;
  bool saved = false;
  if (picture) {
    // Drawn once at its own size, in display mode 1.
    if (CImageSettings* settings = factory->CreateSettings()) {
      settings->SetDisplayMode(1);
      picture->ShareSettings(settings);
      settings->Release();
    }
    int32_t size[2] = {0, 0};
    picture->GetSize(size);
    // Destination and clip both cover the whole picture, so nothing is scaled or cut: a 640 by 480
    // still is drawn into 0, 0, 640, 480.
    const platform::gdi::Rect whole{0, 0, size[0], size[1]};
    picture->SetDestRect(&whole);
    picture->SetClipRectOwnerless(&whole);
    saved = factory->SaveImageToFileOnWhite(picture, target.c_str(), format, parameter, error);
    picture->Release();
  }
  // The picture is released before this point on the path that loaded it, so the error return
  // needs no further cleanup.
  if (!saved) RaiseControlsError(error, kErrPhotoNotConverted, target.c_str());
  return saved;
}

// Gets the bytes by way of a temporary file: the still is captured to it, read back whole and
// copied, and the file is deleted whether or not the read succeeded. The vector is assigned only
// after a successful read.
bool CCameraDevice::bCapturePhotoToBuffer(std::vector<uint8_t>* bytes, CXError*) noexcept {
  std::u16string still;
  if (!bytes || !bMakeTempFile(&still)) return true;
  engine_.CaptureStillToFile(still);
  CByteBuffer read;
  if (bReadWholeFile(&read, still)) bytes->assign(read.pData(), read.pData() + read.nSize());
  platform::DeleteFile(still);
  return true;
}
