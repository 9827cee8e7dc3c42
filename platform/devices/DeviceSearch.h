#pragma once
// The device manager's search over the device's drivers, reachable as the
// "coredll.dll" exports FindFirstDevice and FindNextDevice. The device holds
// one driver: the test-pattern camera ("CAM1:") of the camera device class.
// A search handle is closed with CloseObject.
#include <cstdint>

#include "platform/Export.h"
#include "platform/Synchronization.h"

namespace platform::devices {

struct ClassId {
  uint32_t data1;
  uint16_t data2, data3;
  uint8_t data4[8];
};

// The device class of cameras.
inline constexpr ClassId kCameraClass = {0xCB998A05, 0x122C, 0x4166, {0x84, 0x6A, 0x93, 0x3E, 0x4D, 0x7E, 0x3C, 0x86}};

// The search the device offers: by device class, the parameter a ClassId.
inline constexpr int32_t kSearchByClass = 3;

inline constexpr uint32_t kNameCapacity = 260;

// One driver; `size` tells the search which record the caller gives.
struct DeviceInformation {
  uint32_t size = sizeof(DeviceInformation);
  uint32_t device = 0;  // the driver's device handle
  uint32_t parent = 0;  // 0: none
  char16_t legacyName[6] = {};
  char16_t deviceKey[kNameCapacity] = {};
  char16_t deviceName[kNameCapacity] = {};
  char16_t busName[kNameCapacity] = {};
};

// The first driver that matches, filled into `info`, and the search's
// handle; kNoObject with error 18 when none matches, 87 for another search
// type, a null parameter or a wrong `size`.
KP_PLATFORM_API ObjectHandle FindFirstDevice(int32_t type, const void* parameter, DeviceInformation* info) noexcept;
// The next driver that matches; false with error 18 after the last one, 6
// for an unknown handle.
KP_PLATFORM_API int32_t FindNextDevice(ObjectHandle search, DeviceInformation* info) noexcept;

}  // namespace platform::devices
