#pragma once
// The device manager's search and information functions, bound by name at
// run time from "coredll.dll" on first use and shared by the library: the
// camera engine looks for the first camera through them and the language
// lists the camera devices. Every acquisition counts, a failed one too; a
// holder that got true releases once when done, and the last release frees
// the library. A failed load is therefore not tried again. Acquisitions and
// releases run on one thread.
#include <cstdint>

#include "platform/Modules.h"
#include "platform/devices/DeviceSearch.h"

struct DeviceFunctionBinding {
  using FindFirst = platform::ObjectHandle (*)(int32_t, const void*, platform::devices::DeviceInformation*) noexcept;
  using FindNext = int32_t (*)(platform::ObjectHandle, platform::devices::DeviceInformation*) noexcept;

  platform::ModuleHandle module = nullptr;
  int32_t uses = 0;
  void* GetDeviceInformationByDeviceHandle = nullptr;
  void* GetDeviceInformationByFileHandle = nullptr;
  FindFirst FindFirstDevice = nullptr;
  FindNext FindNextDevice = nullptr;
};

// True when the core library is loaded; each function may still be null.
bool bBindDeviceFunctions() noexcept;
void ReleaseDeviceFunctions() noexcept;
const DeviceFunctionBinding& DeviceFunctions() noexcept;
