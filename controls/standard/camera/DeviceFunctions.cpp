#include "controls/standard/camera/DeviceFunctions.h"

#include <cstdio>
#include <string>

#include "platform/DebugOutput.h"
#include "platform/ModuleFunctions.h"

namespace {

constexpr char kCoreLibrary[] = "coredll.dll";

DeviceFunctionBinding gBinding;

// The load failure goes to the debugger output, when one watches.
void TraceLoadFailure() noexcept {
  char text[96];
  std::snprintf(text, sizeof text, "Le chargement de la bibliotheque %s a echouee", kCoreLibrary);
  const std::u16string wide(text, text + std::char_traits<char>::length(text));
  platform::OutputDebugStringW(u"\r\n");
  platform::OutputDebugStringW(wide.c_str());
}

}  // namespace

bool bBindDeviceFunctions() noexcept {
  if (gBinding.uses++ != 0 || gBinding.module) return gBinding.module != nullptr;
  gBinding.module = platform::LoadModule(u"coredll.dll");
  if (!gBinding.module) {
    TraceLoadFailure();
    return false;
  }
  gBinding.GetDeviceInformationByDeviceHandle =
      platform::GetProcAddress(gBinding.module, "GetDeviceInformationByDeviceHandle");
  gBinding.GetDeviceInformationByFileHandle =
      platform::GetProcAddress(gBinding.module, "GetDeviceInformationByFileHandle");
  gBinding.FindFirstDevice =
      reinterpret_cast<DeviceFunctionBinding::FindFirst>(platform::GetProcAddress(gBinding.module, "FindFirstDevice"));
  gBinding.FindNextDevice =
      reinterpret_cast<DeviceFunctionBinding::FindNext>(platform::GetProcAddress(gBinding.module, "FindNextDevice"));
  return true;
}

void ReleaseDeviceFunctions() noexcept {
  if (--gBinding.uses != 0 || !gBinding.module) return;
  platform::FreeLibrary(gBinding.module);
  gBinding.module = nullptr;
}

const DeviceFunctionBinding& DeviceFunctions() noexcept { return gBinding; }
