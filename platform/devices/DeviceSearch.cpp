/*
 * Answers device searches from a fixed table of drivers. FindFirstDevice checks its arguments,
 * makes a search object holding the class and a position, fills the caller's record with the first
 * match and returns a handle. FindNextDevice finds the object through that handle and moves the
 * same position on. Failures are reported through the last error.
 */
#include "platform/devices/DeviceSearch.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <string_view>

#include "platform/KernelObjects.h"
#include "platform/LastError.h"
#include "platform/camera/TestPatternCamera.h"

namespace platform::devices {

namespace {

struct Driver {
  ClassId deviceClass;
  uint32_t device;
  std::u16string_view legacyName, deviceKey, deviceName;
};

const Driver kDrivers[] = {
    {kCameraClass, 0x100, camera::kTestCameraName, u"Drivers\\BuiltIn\\Camera", u"$device\\CAM1"},
};

// Comparing bytes is enough here: the fields fill the 16 bytes of ClassId without padding.
bool bSameClass(const ClassId& a, const ClassId& b) noexcept { return std::memcmp(&a, &b, sizeof a) == 0; }

// A class search and the index of the next driver it looks at.
class Search : public KernelObject {
 public:
  explicit Search(const ClassId& deviceClass) : KernelObject(ObjectKind::kDeviceSearch), class_(deviceClass) {}

  // The next driver of the class, or null.
  const Driver* pNext() noexcept {
    // The atomic increment claims an index before looking at it, so two threads sharing a handle
    // do not get the same entry.
    for (size_t at = next_++; at < std::size(kDrivers); at = next_++)
      if (bSameClass(kDrivers[at].deviceClass, class_)) return &kDrivers[at];
    // Set back to the end so that repeated calls after the last driver do not keep counting
    // upwards.
    next_ = std::size(kDrivers);
    return nullptr;
  }

 private:
  ClassId class_;
  std::atomic<size_t> next_ = 0;
};

void Copy(std::u16string_view text, char16_t* buffer, size_t capacity) noexcept {
  // Longer text is cut to leave room for the terminator: a buffer of 6 takes 5 characters and the
  // zero. The capacity must be at least 1, or the subtraction wraps.
  const size_t length = std::min(text.size(), capacity - 1);
  text.copy(buffer, length);
  buffer[length] = 0;
}

void Fill(const Driver& driver, DeviceInformation* info) noexcept {
  info->device = driver.device;
  info->parent = 0;
  Copy(driver.legacyName, info->legacyName, std::size(info->legacyName));
  Copy(driver.deviceKey, info->deviceKey, kNameCapacity);
  Copy(driver.deviceName, info->deviceName, kNameCapacity);
  Copy(u"", info->busName, kNameCapacity);
}

bool bGoodInformation(const DeviceInformation* info) noexcept {
  if (info && info->size == sizeof(DeviceInformation)) return true;
  SetLastError(kErrorInvalidParameter);
  return false;
}

}  // namespace

ObjectHandle FindFirstDevice(int32_t type, const void* parameter, DeviceInformation* info) noexcept {
  if (type != kSearchByClass || !parameter || !bGoodInformation(info)) {
    SetLastError(kErrorInvalidParameter);
    return kNoObject;
  }
  // The function is noexcept, so an exception that escaped would end the process; it becomes an
  // error code instead.
  try {
    auto search = std::make_shared<Search>(*static_cast<const ClassId*>(parameter));
    const Driver* first = search->pNext();
    if (!first) {
      SetLastError(kErrorNoMoreFiles);
      return kNoObject;
    }
    Fill(*first, info);
    return AddObject(std::move(search));
  } catch (...) {
    SetLastError(kErrorNotEnoughMemory);
    return kNoObject;
  }
}

int32_t FindNextDevice(ObjectHandle search, DeviceInformation* info) noexcept {
  if (!bGoodInformation(info)) return 0;
  auto found = FindObjectAs<Search>(search, ObjectKind::kDeviceSearch);
  if (!found) return 0;
  const Driver* next = found->pNext();
  if (!next) {
    SetLastError(kErrorNoMoreFiles);
    return 0;
  }
  Fill(*next, info);
  return 1;
}

}  // namespace platform::devices
