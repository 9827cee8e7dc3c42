// kp200pcl.so loaded as the printing caller loads it: its pQueryProxy hands
// out the driver for class 0 only, and a whole job reaches a file.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "pcl/driver/PageSetup.h"
#include "pcl/driver/PclDriverInterface.h"
#include "tests/platform/files/TemporaryDeviceRoot.h"

namespace {

class PclEntry : public TemporaryDeviceRoot {};

TEST_F(PclEntry, TheLibraryHandsOutTheDriver) {
  void* module = dlopen(KP_FRAMEWORK_DIR "/kp200pcl.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  auto query = reinterpret_cast<void* (*)(uint32_t)>(dlsym(module, "pQueryProxy"));
  ASSERT_NE(query, nullptr);
  EXPECT_EQ(query(1), nullptr);
  auto* driver = static_cast<IPclDriver*>(query(0));
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(driver->nInterfaceKind(), 9u);
  EXPECT_EQ(driver->nComponentNumber(), 44u);
  PageSetupRecord record = {};
  record.words[kSetupSize] = kPageSetupSize;
  record.words[kSetupVersion] = kPageSetupVersion;
  EXPECT_EQ(driver->SetupPage(&record), 1u);
  EXPECT_EQ(driver->OpenPort(u"\\job.pcl"), 1u);
  EXPECT_EQ(driver->NewPage(), 1u);
  EXPECT_EQ(driver->Destroy(), 0u);
  dlclose(module);
  std::ifstream file(Host("job.pcl"), std::ios::binary);
  const std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(contents, "\x1b" "E\x1b*t300R\x0c\x1b" "E");
}

// The library starts on a device without the platform's font-link service,
// and starting or ending it again does nothing more.
TEST_F(PclEntry, TheLibraryStartsWithoutAFontLinkService) {
  void* module = dlopen(KP_FRAMEWORK_DIR "/kp200pcl.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  auto start = reinterpret_cast<bool (*)(void*)>(dlsym(module, "bInitLibrary"));
  auto end = reinterpret_cast<void (*)()>(dlsym(module, "TermLibrary"));
  ASSERT_TRUE(start && end);
  EXPECT_TRUE(start(module)) << "started again after the load's own start";
  end();
  end();
  EXPECT_TRUE(start(module));
  auto query = reinterpret_cast<void* (*)(uint32_t)>(dlsym(module, "pQueryProxy"));
  auto* driver = static_cast<IPclDriver*>(query(0));
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(driver->Destroy(), 0u);
  dlclose(module);
}

}  // namespace
