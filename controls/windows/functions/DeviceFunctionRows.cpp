// The language functions on the device's camera and voice recorder. This
// library installs no camera field and the platform offers no capture
// engine, device manager or voice recorder: the calls report what is
// missing and give their failure results.
#include <string>

#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/window/Window.h"

namespace {

constexpr uint32_t kCameraType = 24;

// Whether the call's first argument is a camera field: 10108 (name, kind
// text) for any other field.
bool bIsCameraField(const CFunctionCall& call) noexcept {
  const char16_t* name = call.pszText(0);
  CField* field = pFindFieldInCurrentWindow(name);
  if (field && field->nGetControlType() == kCameraType) return true;
  RaiseControlsError(call.pError(), kErrNotACamera, name, field ? field->pszClassName() : u"?");
  return false;
}

// Actions 1 (preview), 2 (recording) and 3 (both); another raises 10042.
void bCameraStop(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const int32_t action = call.nInteger(1, 3);
  if (bIsCameraField(call)) {
    if (action < 1 || action > 3) RaiseControlsError(call.pError(), kErrBadWaitPolicy, action);
    else RaiseControlsError(call.pError(), kErrNoCaptureEngine);
  }
  call.ReturnBoolean(false);
}

// Kinds 1 (a video) and 2 (a photo) into the file given.
void bCameraCapture(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  if (bIsCameraField(call)) RaiseControlsError(call.pError(), kErrNoCaptureEngine);
  call.ReturnBoolean(false);
}

// Kinds 0 to 2; kind 2 takes a size of at least 1 by 1 (10133).
void bCameraSetting(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const int32_t kind = call.nInteger(1);
  if (bIsCameraField(call)) {
    if (kind == 2 && (call.nInteger(2) < 1 || call.nInteger(3) < 1)) RaiseControlsError(call.pError(), kErrBadSize);
    else if (kind >= 0 && kind <= 2) RaiseControlsError(call.pError(), kErrNoCaptureEngine);
  }
  call.ReturnBoolean(false);
}

// The cameras' device names, one a line: none without a device manager.
void pszCameraDeviceList(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (call.bUsable()) call.ReturnText(u"");
}

// Commands 1 (play) and 2 (record) need the recorder: 10351 without it;
// 3 (stop and close) and 4 (close) close a recorder that is not shown.
void bVoiceRecorder(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const int32_t command = call.nInteger(0);
  if (command == 1 || command == 2) RaiseControlsError(call.pError(), kErrNoVoiceRecorder);
  call.ReturnBoolean(command == 3 || command == 4);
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
constexpr ControlsSyntaxRow kRecorders[] = {{bVoiceRecorder, kRecorder}, {bVoiceRecorder, kRecorderFile}};

constexpr ControlsFunctionRow kRows[] = {
    {227, u"CameraArrete", u"CameraStop", kStops},
    {226, u"CameraEnregistre", u"CameraCapture", kCaptures},
    {229, u"CameraListePeripherique", u"CameraDeviceList", kLists},
    {233, u"CameraParametre", u"CameraSetting", kSettings},
    {309, u"Dictaphone", u"VoiceRecorder", kRecorders},
};

}  // namespace

std::span<const ControlsFunctionRow> DeviceFunctionRows() noexcept { return kRows; }
