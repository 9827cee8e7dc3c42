#include "controls/windows/devices/DeviceServices.h"

#include <new>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/windows/devices/RecorderHost.h"
#include "controls/windows/events/ExecContext.h"
#include "platform/ModuleFunctions.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kErrorParameter = 10240;
// The settings-change notice that tells the shell its hardware keys changed.
constexpr uint32_t kKeysChanged = 228;

CDeviceServices* gServices = nullptr;

// The shell lets go of a hardware key before another program takes it.
void FreeKeyFromShell(uint8_t key) noexcept {
  platform::ModuleHandle core = platform::LoadModule(u"coredll.dll");
  if (!core) return;
  using Unregister = int32_t (*)(uint32_t, uint32_t) noexcept;
  if (auto unregister = reinterpret_cast<Unregister>(platform::GetProcAddress(core, "UnregisterFunc1")))
    unregister(CDeviceServices::kHotKeyModifiers, key);
  platform::FreeLibrary(core);
}

}  // namespace

CProcedureBinding::~CProcedureBinding() {
  if (context) exec_context::Release(context);
}

CDeviceServices::~CDeviceServices() {
  UnregisterKey();
  if (host_) {
    host_->DestroyOwnWindow();
    host_->Release();
  }
}

bool CDeviceServices::bEnsureHost() noexcept {
  if (host_) return true;
  host_ = new (std::nothrow) CRecorderHost(*this);
  if (host_ && host_->bCreate()) return true;
  if (host_) host_->Release();
  host_ = nullptr;
  return false;
}

bool CDeviceServices::bRegisterKey(uint8_t key) noexcept {
  if (!bEnsureHost()) return false;
  FreeKeyFromShell(key);
  const bool registered = ui::RegisterHotKey(host_->hWnd(), int32_t(key + kHotKeyBase), kHotKeyModifiers, key);
  if (!registered) RaiseControlsError(&error_, kErrHardwareKeyRefused, kErrorParameter);
  key_ = key;
  return registered;
}

void CDeviceServices::UnregisterKey() noexcept {
  if (key_) {
    if (host_) ui::UnregisterHotKey(host_->hWnd(), int32_t(key_ + kHotKeyBase));
    ui::SendMessage(ui::HWND_BROADCAST, ui::WM_SETTINGCHANGE, kKeysChanged, 0);  // the shell takes its key back
    key_ = 0;
  }
  DropProcedure();
}

void CDeviceServices::SetFileName(const char16_t* name) noexcept {
  fileName_ = std::u16string_view(name ? name : u"").substr(0, kFileNameCapacity);
}

void CDeviceServices::DropProcedure() noexcept {
  delete procedure_;
  procedure_ = nullptr;
}

bool CDeviceServices::bSetProcedure(void* context, const char16_t* name) noexcept {
  if (!name || !*name) {
    DropProcedure();
    return true;
  }
  if (!procedure_) procedure_ = new (std::nothrow) CProcedureBinding;
  if (procedure_ && procedure_->context != context) {
    if (procedure_->context) exec_context::Release(procedure_->context);
    procedure_->context = context;
    exec_context::AddRef(context);
  }
  if (procedure_ && exec_context::bFindProcedure(context, name, procedure_->numbers, &error_)) return true;
  DropProcedure();
  return false;
}

bool CDeviceServices::bRecorderCommand(int32_t command, const char16_t* path) noexcept {
  if (!bEnsureHost()) return false;
  switch (command) {
    case kPlay:
    case kRecord: {
      host_->SetPath(path);
      if (command == kRecord && host_->Path().empty()) host_->MakeUniquePath();
      if (!host_->bCreateRecorder(&error_)) return false;
      host_->Show(true);
      host_->Send(command == kPlay ? CRecorderHost::kPlay : CRecorderHost::kRecord);
      return true;
    }
    case kStop:
      host_->Send(CRecorderHost::kStop);
      [[fallthrough]];
    case kClose:
      host_->CloseRecorder();
      return true;
    default:
      return false;
  }
}

void CDeviceServices::OnRecordingEnded(const std::u16string& path) noexcept {
  if (!procedure_) return;
  CTypedValue argument;
  argument.SetString(path.c_str());
  void* context = procedure_->context;
  if (!exec_context::bPushValue(context, argument, &error_)) return;
  exec_context::SetCurrentObject(context, nullptr);
  if (exec_context::bRunProcedure(context, procedure_->numbers, 1, &error_)) ++procedure_->calls;
}

CDeviceServices& TheDeviceServices() noexcept {
  if (!gServices) gServices = new CDeviceServices;
  return *gServices;
}

void ReleaseDeviceServices() noexcept {
  delete gServices;
  gServices = nullptr;
}
