// The language functions on the device's camera and voice recorder. The
// camera calls go to the camera field's device, which fills the call's
// error object when it fails; the camera list searches the device's
// drivers; the voice recorder is the device services'; a hardware key runs
// its procedure through the current window.
#include <string>

#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/standard/camera/Camera.h"
#include "controls/standard/camera/DeviceFunctions.h"
#include "controls/windows/devices/DeviceServices.h"
#include "controls/windows/functions/ElementNames.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/HardwareKeys.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/window/Window.h"
#include "platform/Threads.h"

namespace {

// Longest wait for a stopped recording before the preview is stopped.
constexpr uint32_t kRecordingStopWaitMs = 2000;

// The camera field named by the call's first argument: 10108 (name, kind
// text) and none for any other field.
CCamera* pCameraField(const CFunctionCall& call) noexcept {
  const char16_t* name = call.pszText(0);
  CField* field = pFindFieldInCurrentWindow(name);
  if (field && field->nGetControlType() == CCamera::kControlType) return static_cast<CCamera*>(field);
  RaiseControlsError(call.pError(), kErrNotACamera, name, field ? KindTextOf(*field).c_str() : u"?");
  return nullptr;
}

// Stops the recording, waits for the graph to report it stopped, then
// stops the preview.
bool bStopBoth(CCameraDevice& device, CXError* error) noexcept {
  if (!device.bStopRecording(error)) return false;
  for (uint32_t waited = 0; device.bIsRecording(error) && waited < kRecordingStopWaitMs; waited += 10)
    platform::Sleep(10);
  return device.bStopPreview(error);
}

// Actions 1 (preview), 2 (recording) and 3 (both); another raises 10042.
void bCameraStop(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const int32_t action = call.nInteger(1, 3);
  CCamera* camera = pCameraField(call);
  if (!camera) return call.ReturnBoolean(false);
  CCameraDevice& device = camera->Device();
  CXError* error = call.pError();
  bool done = false;
  if (action == 1) done = device.bStopPreview(error);
  else if (action == 2) done = device.bStopRecording(error);
  else if (action == 3) done = bStopBoth(device, error);
  else RaiseControlsError(error, kErrBadWaitPolicy, action);
  call.ReturnBoolean(done);
}

// Shows or hides the preview before a capture, as the caller asks.
bool bSetPreviewForCapture(CCameraDevice& device, bool keepPreview, CXError* error) noexcept {
  const bool previewing = device.bIsPreviewing(error);
  if (keepPreview) return previewing || device.bStartPreview(error);
  return !previewing || device.bStopPreview(error);
}

// Kinds 1 (a video, the first number its length in seconds) and 2 (a JPEG
// photo) into the file given; another kind raises 10042.
void bCameraCapture(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CCamera* camera = pCameraField(call);
  if (!camera) return call.ReturnBoolean(false);
  CCameraDevice& device = camera->Device();
  CXError* error = call.pError();
  const std::u16string file = call.pszText(1);
  const int32_t kind = call.nInteger(2, 2);
  if (!bSetPreviewForCapture(device, call.nInteger(5, 1) != 0, error)) return call.ReturnBoolean(false);
  bool done = false;
  if (kind == 1) done = device.bStartRecording(file, call.nInteger(3), error);
  else if (kind == 2) done = device.bSavePhoto(file, CCameraDevice::kFormatJpeg, 0, error);
  else RaiseControlsError(error, kErrBadWaitPolicy, kind);
  call.ReturnBoolean(done);
}

// Kinds 0 to 2; kind 2 takes a size of at least 1 by 1 (10133). The
// device offers none of the settings: false.
void bCameraSetting(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const int32_t kind = call.nInteger(1);
  CCamera* camera = pCameraField(call);
  if (camera) {
    if (kind == 2 && (call.nInteger(2) < 1 || call.nInteger(3) < 1)) RaiseControlsError(call.pError(), kErrBadSize);
    else if (kind >= 0 && kind <= 2) camera->Device().bUnsupported(call.pError());
  }
  call.ReturnBoolean(false);
}

// The legacy names of the camera class's devices, CR LF between them;
// empty when the device functions cannot be bound, 10167 when they offer no
// search.
void pszCameraDeviceList(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  if (!bBindDeviceFunctions()) return call.ReturnText(u"");
  const DeviceFunctionBinding& functions = DeviceFunctions();
  std::u16string names;
  if (!functions.FindFirstDevice || !functions.FindNextDevice) {
    RaiseControlsError(call.pError(), kErrNoDeviceSearch);
  } else {
    platform::devices::DeviceInformation info;
    const platform::ObjectHandle search =
        functions.FindFirstDevice(platform::devices::kSearchByClass, &platform::devices::kCameraClass, &info);
    for (bool more = search != platform::kNoObject; more; more = functions.FindNextDevice(search, &info) != 0)
      names.append(names.empty() ? u"" : u"\r\n").append(info.legacyName);
    if (search != platform::kNoObject) platform::CloseObject(search);
  }
  ReleaseDeviceFunctions();
  call.ReturnText(names.c_str());
}

// The device services' errors become the call's.
void HandOnErrors(const CFunctionCall& call) noexcept {
  CXError* own = TheDeviceServices().pErrorObject();
  if (own->bIsError()) call.pError()->MoveFrom(*own);
  own->Reset();
}

// (key, procedure name, [text]): while the current window is open the
// procedure runs when the key is released; an empty name leaves the key
// doing nothing.
void bSetHardwareKeyHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CWindow* window = pGetCurrentWindow();
  call.ReturnBoolean(bSetHardwareKey(window ? window->hWnd() : 0, call.pContext(), call.nInteger(0), call.pszText(1),
                                     call.pError()));
}

// Commands 1 (play), 2 (record), 3 (stop and close) and 4 (close).
void bVoiceRecorder(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const bool done = TheDeviceServices().bRecorderCommand(call.nInteger(0), call.nCount() > 1 ? call.pszText(1) : nullptr);
  HandOnErrors(call);
  call.ReturnBoolean(done);
}

constexpr uint32_t kStop[] = {kSigBoolean, kSigText, 0};
constexpr uint32_t kStopAction[] = {kSigBoolean, kSigText, kSigInteger, 0};
constexpr ControlsSyntaxRow kStops[] = {{bCameraStop, kStop}, {bCameraStop, kStopAction}};
constexpr uint32_t kCapture[] = {kSigBoolean, kSigText, kSigText, 0};
constexpr uint32_t kCaptureKind[] = {kSigBoolean, kSigText, kSigText, kSigInteger, 0};
constexpr uint32_t kCaptureFirst[] = {kSigBoolean, kSigText, kSigText, kSigInteger, kSigInteger, 0};
constexpr uint32_t kCaptureBoth[] = {kSigBoolean, kSigText, kSigText, kSigInteger, kSigInteger, kSigInteger, 0};
constexpr uint32_t kCaptureKeep[] = {kSigBoolean, kSigText,    kSigText,    kSigInteger,
                                     kSigInteger, kSigInteger, kSigBoolean, 0};
constexpr ControlsSyntaxRow kCaptures[] = {{bCameraCapture, kCapture},
                                           {bCameraCapture, kCaptureKind},
                                           {bCameraCapture, kCaptureFirst},
                                           {bCameraCapture, kCaptureBoth},
                                           {bCameraCapture, kCaptureKeep}};
constexpr uint32_t kList[] = {kSigTextResult, 0};
constexpr uint32_t kListArgument[] = {kSigTextResult, kSigAnyValue, 0};
constexpr ControlsSyntaxRow kLists[] = {{pszCameraDeviceList, kList}, {pszCameraDeviceList, kListArgument}};
constexpr uint32_t kSetting[] = {kSigBoolean, kSigText, kSigInteger, 0};
constexpr uint32_t kSettingFirst[] = {kSigBoolean, kSigText, kSigInteger, kSigInteger, 0};
constexpr uint32_t kSettingBoth[] = {kSigBoolean, kSigText, kSigInteger, kSigInteger, kSigInteger, 0};
constexpr ControlsSyntaxRow kSettings[] = {
    {bCameraSetting, kSetting}, {bCameraSetting, kSettingFirst}, {bCameraSetting, kSettingBoth}};
constexpr uint32_t kRecorder[] = {kSigBoolean, kSigInteger, 0};
constexpr uint32_t kRecorderFile[] = {kSigBoolean, kSigInteger, kSigText, 0};
constexpr uint32_t kHardwareKey[] = {kSigBoolean, kSigInteger, kSigText, 0};
constexpr uint32_t kHardwareKeyFile[] = {kSigBoolean, kSigInteger, kSigText, kSigText, 0};
constexpr ControlsSyntaxRow kHardwareKeys[] = {{bSetHardwareKeyHandler, kHardwareKey},
                                               {bSetHardwareKeyHandler, kHardwareKeyFile}};
constexpr ControlsSyntaxRow kRecorders[] = {{bVoiceRecorder, kRecorder}, {bVoiceRecorder, kRecorderFile}};

constexpr ControlsFunctionRow kRows[] = {
    {227, u"CameraArrete", u"CameraStop", kStops},
    {226, u"CameraEnregistre", u"CameraCapture", kCaptures},
    {229, u"CameraListePeripherique", u"CameraDeviceList", kLists},
    {233, u"CameraParametre", u"CameraSetting", kSettings},
    {308, u"ToucheMaterielle", u"HardwareKey", kHardwareKeys},
    {309, u"Dictaphone", u"VoiceRecorder", kRecorders},
};

}  // namespace

std::span<const ControlsFunctionRow> DeviceFunctionRows() noexcept { return kRows; }
