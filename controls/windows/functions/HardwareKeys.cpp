#include "controls/windows/functions/HardwareKeys.h"

#include <algorithm>
#include <iterator>
#include <string_view>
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
  ui::Hwnd service;  // where the key is registered
  void* context;     // one reference held; null for a key bound to nothing
  uint32_t numbers[3];
};

std::vector<KeyBinding>& Bindings() noexcept {
  static std::vector<KeyBinding> bindings;
  return bindings;
}

void RunBoundProcedure(int32_t key) noexcept {
  for (const KeyBinding& binding : Bindings()) {
    if (binding.key != key || !binding.context) continue;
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

// Gives the key back to the system and drops its procedure.
void Free(const KeyBinding& binding) noexcept {
  ui::UnregisterHotKey(binding.service, kKeyIdentifierBase + binding.key);
  if (binding.context) exec_context::Release(binding.context);
}

template <typename Test>
void FreeWhere(Test test) noexcept {
  auto& bindings = Bindings();
  for (const KeyBinding& binding : bindings)
    if (test(binding)) Free(binding);
  bindings.erase(std::remove_if(bindings.begin(), bindings.end(), test), bindings.end());
}

int32_t ServiceProc(ui::Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  if (message == ui::WM_HOTKEY) {
    RunBoundProcedure(int32_t(wParam) - kKeyIdentifierBase);
    return 0;
  }
  if (message == ui::WM_DESTROY) FreeWhere([window](const KeyBinding& binding) { return binding.service == window; });
  return ui::DefaultWindowProc(window, message, wParam, lParam);
}

bool bIsServiceWindow(ui::Hwnd window) noexcept {
  char16_t name[std::size(kServiceClassName)] = {};
  return ui::WindowClassName(window, name, int32_t(std::size(name))) > 0 &&
         std::u16string_view(name) == kServiceClassName;
}

// The window's device-service window, made on first use.
ui::Hwnd hServiceWindow(ui::Hwnd window) noexcept {
  for (ui::Hwnd child = ui::RelatedWindow(window, ui::GW_CHILD); child;
       child = ui::RelatedWindow(child, ui::GW_HWNDNEXT))
    if (bIsServiceWindow(child)) return child;
  if (!bRegisterWindowClass(kServiceClassName, ServiceProc, ControlsModuleHandle())) return 0;
  return ui::CreateWindow(0, kServiceClassName, u"", ui::WS_CHILD, 0, 0, 0, 0, window, 0, ControlsModuleHandle(),
                          nullptr);
}

}  // namespace

bool bSetHardwareKey(ui::Hwnd window, void* context, int32_t key, const char16_t* procedure, CXError* error) noexcept {
  const ui::Hwnd service = window ? hServiceWindow(window) : 0;
  if (!service) return false;
  // A key bound before is bound and registered again.
  FreeWhere([key](const KeyBinding& binding) { return binding.key == key; });
  KeyBinding binding{key, service, nullptr, {}};
  const bool named = procedure && *procedure;
  if (named && !exec_context::bFindProcedure(context, procedure, binding.numbers, error)) return false;
  ui::UnregisterShellKey(kHardwareKeyModifiers, uint32_t(key));
  if (!ui::RegisterHotKey(service, kKeyIdentifierBase + key, kHardwareKeyModifiers, uint32_t(key))) {
    RaiseControlsError(error, kErrHardwareKeyRefused, kKeyRefusedMessage);
    return false;
  }
  try {
    Bindings().push_back(binding);
  } catch (...) {
    ui::UnregisterHotKey(service, kKeyIdentifierBase + key);
    return false;
  }
  if (named) {
    Bindings().back().context = context;
    exec_context::AddRef(context);
  }
  return true;
}

void ReleaseHardwareKeys() noexcept {
  FreeWhere([](const KeyBinding&) { return true; });
  ui::UnregisterWindowClass(kServiceClassName, ControlsModuleHandle());
}
