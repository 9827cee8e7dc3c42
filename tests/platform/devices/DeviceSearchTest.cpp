/*
 * Searches for devices by class and checks both the record filled in and the last error, which
 * tells an exhausted search from a wrong argument or a closed handle. The search handle is closed
 * with CloseObject like other objects, yet cannot be waited for.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/LastError.h"
#include "platform/ModuleFunctions.h"
#include "platform/Synchronization.h"
#include "platform/controls/Controls.h"
#include "platform/devices/DeviceSearch.h"

namespace {

using namespace platform::devices;

TEST(DeviceSearch, TheCameraClassFindsTheTestCameraOnce) {
  DeviceInformation info;
  const platform::ObjectHandle search = FindFirstDevice(kSearchByClass, &kCameraClass, &info);
  ASSERT_NE(search, platform::kNoObject);
  EXPECT_EQ(std::u16string(info.legacyName), u"CAM1:");
  EXPECT_EQ(std::u16string(info.deviceName), u"$device\\CAM1");
  // One camera matches, so the second step already runs out.
  EXPECT_FALSE(FindNextDevice(search, &info));
  EXPECT_EQ(platform::GetLastError(), platform::kErrorNoMoreFiles);
  EXPECT_TRUE(platform::CloseObject(search));
  EXPECT_FALSE(FindNextDevice(search, &info));
  EXPECT_EQ(platform::GetLastError(), platform::kErrorInvalidHandle);
}

TEST(DeviceSearch, BadSearchesFail) {
  ClassId other = kCameraClass;
  // One flipped bit in the last byte makes a well-formed id that no device has: the search ends
  // with no more files, not as a bad parameter.
  other.data4[7] ^= 1;
  DeviceInformation info;
  DeviceInformation shortInfo;
  // The record arrives with its size filled in; one byte less must be refused.
  shortInfo.size -= 1;
  const struct {
    int32_t type;
    const void* parameter;
    DeviceInformation* info;
    uint32_t error;
  } cases[] = {
      {kSearchByClass, &other, &info, platform::kErrorNoMoreFiles},
      {kSearchByClass - 1, &kCameraClass, &info, platform::kErrorInvalidParameter},
      {kSearchByClass, nullptr, &info, platform::kErrorInvalidParameter},
      {kSearchByClass, &kCameraClass, &shortInfo, platform::kErrorInvalidParameter},
      {kSearchByClass, &kCameraClass, nullptr, platform::kErrorInvalidParameter},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindFirstDevice(c.type, c.parameter, c.info), platform::kNoObject) << c.error;
    // Read directly after the search, before another call can change the last error.
    EXPECT_EQ(platform::GetLastError(), c.error);
  }
}

TEST(DeviceSearch, TheSearchIsNotAnObjectToWaitFor) {
  DeviceInformation info;
  const platform::ObjectHandle search = FindFirstDevice(kSearchByClass, &kCameraClass, &info);
  // With a timeout of 0 a valid object would answer at once too, so kWaitFailed tells a refusal
  // from a mere timeout.
  EXPECT_EQ(platform::WaitForObject(search, 0), platform::kWaitFailed);
  platform::CloseObject(search);
}

TEST(DeviceSearch, TheCoreLibraryExportsTheSearch) {
  platform::ui::RegisterSystemClasses();
  platform::ModuleHandle core = platform::LoadModule(u"coredll.dll");
  ASSERT_NE(core, nullptr);
  // The export must be the very function called directly above, not a wrapper.
  EXPECT_EQ(platform::GetProcAddress(core, "FindFirstDevice"), reinterpret_cast<void*>(&FindFirstDevice));
  EXPECT_EQ(platform::GetProcAddress(core, "FindNextDevice"), reinterpret_cast<void*>(&FindNextDevice));
  EXPECT_EQ(platform::GetProcAddress(core, "GetDeviceInformationByFileHandle"), nullptr);
  platform::FreeLibrary(core);
}

}  // namespace
