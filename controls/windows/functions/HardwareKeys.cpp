#include "controls/windows/functions/HardwareKeys.h"

#include <new>
#include <vector>

#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/objectmodel/library/WindowClasses.h"
#include "controls/windows/events/ExecContext.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr char16_t kServiceClassName[] = u"KelvaraDeviceServices";
// A key's hot-key identifier is the key plus this; its modifiers make it a
// hardware key whose message comes on release.
constexpr int32_t kKeyIdentifierBase = 3072;
constexpr uint32_t kHardwareKeyModifiers = ui::MOD_WIN | ui::MOD_KEYUP;
// The parameter of 10350: the message that the system refused the key.
constexpr int32_t kKeyRefusedMessage = 10240;

struct KeyBinding {
  int32_t key;
  void* context;  // one reference held
  uint32_t numbers[3];
};

struct HardwareKeyService {
  ui::Hwnd window = 0;
  std::vector<KeyBinding> bindings;
};

HardwareKeyService& Service() noexcept {
  static HardwareKeyService service;
  return service;
}

void RunBoundProcedure(int32_t key) noexcept {
  for (const KeyBinding& binding : Service().bindings) {
    if (binding.key != key) continue;
    void* context = binding.context;
    const uint32_t numbers[3] = {binding.numbers[0], binding.numbers[1], binding.numbers[2]};
    CXError error;
    exec_context::AddRef(context);
    exec_context::SetCurrentObject(context, nullptr);
    exec_context::bRunProcedure(context, numbers, 0, &error);
    exec_context::Release(context);
    return;
  }
}

int32_t ServiceProc(ui::Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  if (message == ui::WM_HOTKEY) {
    RunBoundProcedure(int32_t(wParam) - kKeyIdentifierBase);
    return 0;
  }
  return ui::DefaultWindowProc(window, message, wParam, lParam);
}

ui::Hwnd hServiceWindow() noexcept {
  HardwareKeyService& service = Service();
  if (service.window) return service.window;
  if (!bRegisterWindowClass(kServiceClassName, ServiceProc, ControlsModuleHandle())) return 0;
  service.window = ui::CreateWindow(0, kServiceClassName, u"", ui::WS_POPUP, 0, 0, 0, 0, 0, 0,
                                    ControlsModuleHandle(), nullptr);
  return service.window;
}

void Unbind(int32_t key) noexcept {
  auto& bindings = Service().bindings;
  for (auto at = bindings.begin(); at != bindings.end(); ++at)
    if (at->key == key) {
      exec_context::Release(at->context);
      bindings.erase(at);
      return;
    }
}

bool bBind(void* context, int32_t key, const char16_t* procedure, CXError* error) noexcept {
  Unbind(key);
  if (!procedure || !*procedure) return true;
  KeyBinding binding{key, context, {}};
  if (!exec_context::bFindProcedure(context, procedure, binding.numbers, error)) return false;
  try {
    Service().bindings.push_back(binding);
  } catch (...) {
    return false;
  }
  exec_context::AddRef(context);
  return true;
}

}  // namespace

bool bSetHardwareKey(void* context, int32_t key, const char16_t* procedure, CXError* error) noexcept {
  const ui::Hwnd window = hServiceWindow();
  if (!window || !bBind(context, key, procedure, error)) return false;
  // A key registered before is registered again.
  ui::UnregisterHotKey(window, kKeyIdentifierBase + key);
  ui::UnregisterShellKey(kHardwareKeyModifiers, uint32_t(key));
  if (ui::RegisterHotKey(window, kKeyIdentifierBase + key, kHardwareKeyModifiers, uint32_t(key))) return true;
  RaiseControlsError(error, kErrHardwareKeyRefused, kKeyRefusedMessage);
  return false;
}

void ReleaseHardwareKeys() noexcept {
  HardwareKeyService& service = Service();
  for (const KeyBinding& binding : service.bindings) {
    ui::UnregisterHotKey(service.window, kKeyIdentifierBase + binding.key);
    exec_context::Release(binding.context);
  }
  service.bindings.clear();
  if (service.window) ui::DestroyWindow(service.window);
  service.window = 0;
  ui::UnregisterWindowClass(kServiceClassName, ControlsModuleHandle());
}
