/*
 * Checks the shared, counted binding to the device search functions of the core library: a first
 * use loads it, further uses only count, and the last release frees it. The state lives in one
 * object for the whole process, so each test has to hand back what it took. The case of a failed
 * load needs a process in which the system classes were not yet registered, and therefore runs in
 * a child process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "controls/standard/camera/DeviceFunctions.h"
#include "controls/standard/camera/VideoCaptureEngine.h"
#include "platform/DebugOutput.h"
#include "platform/controls/Controls.h"

namespace {

std::u16string gTrace;
void Trace(const char16_t* text) { gTrace += text; }

// Before the window system starts the core library is not there: the
// failure is traced once and counted, and no later acquisition loads.
bool bFailedLoadIsNotTriedAgain() {
  platform::SetDebugOutputListener(Trace);
  const bool first = bBindDeviceFunctions();
  // A copy of the trace after the first attempt; comparing it with gTrace at the end shows that
  // the second attempt wrote nothing more.
  const std::u16string trace = gTrace;
  platform::ui::RegisterSystemClasses();
  const bool second = bBindDeviceFunctions();
  return !first && !second && trace == u"\r\nLe chargement de la bibliotheque coredll.dll a echouee" &&
         gTrace == trace && !DeviceFunctions().module && DeviceFunctions().uses == 2;
}

TEST(DeviceFunctionsWithoutCoreLibrary, AFailedLoadIsNotTriedAgain) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, before any window
  // The exit happens in the child process, so the two uses counted there do not disturb the tests
  // in this one.
  EXPECT_EXIT(std::exit(bFailedLoadIsNotTriedAgain() ? 0 : 1), testing::ExitedWithCode(0), "");
}

class DeviceFunctionsTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::ui::RegisterSystemClasses();  // the core library's exports
    // Fails if an earlier test in this process kept a use without releasing it.
    ASSERT_EQ(DeviceFunctions().uses, 0);
  }
};

TEST_F(DeviceFunctionsTest, TheLastOfTwoHoldersFreesTheLibrary) {
  ASSERT_TRUE(bBindDeviceFunctions());
  const platform::ModuleHandle module = DeviceFunctions().module;
  ASSERT_NE(module, nullptr);
  EXPECT_NE(DeviceFunctions().FindFirstDevice, nullptr);
  EXPECT_NE(DeviceFunctions().FindNextDevice, nullptr);
  // A function the library does not export stays null and does not make the binding fail.
  EXPECT_EQ(DeviceFunctions().GetDeviceInformationByFileHandle, nullptr);  // the device lacks it
  EXPECT_TRUE(bBindDeviceFunctions());
  EXPECT_EQ(DeviceFunctions().module, module);
  EXPECT_EQ(DeviceFunctions().uses, 2);
  ReleaseDeviceFunctions();
  EXPECT_EQ(DeviceFunctions().module, module);
  ReleaseDeviceFunctions();
  EXPECT_EQ(DeviceFunctions().module, nullptr);
  EXPECT_EQ(DeviceFunctions().uses, 0);
}

TEST_F(DeviceFunctionsTest, TheCameraEngineFindsTheFirstCameraAndReleases) {
  char16_t name[CVideoCaptureEngine::kNameCapacity];
  ASSERT_EQ(CVideoCaptureEngine::GetFirstCameraName(name), CVideoCaptureEngine::kOk);
  EXPECT_EQ(std::u16string(name), u"CAM1:");
  EXPECT_EQ(DeviceFunctions().uses, 0);
  EXPECT_EQ(DeviceFunctions().module, nullptr);
}

}  // namespace
