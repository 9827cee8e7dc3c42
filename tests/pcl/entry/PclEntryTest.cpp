// kp200pcl.so loaded as the printing caller loads it: its pQueryProxy hands
// out the driver for class 0 only, and a whole job reaches a file.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "pcl/driver/PageSetup.h"
#include "pcl/driver/PclDriverInterface.h"
#include "pcl/page/PageElement.h"
#include "tests/platform/files/TemporaryDeviceRoot.h"

namespace {

// Loads the shared library at run time, finds its functions by name and drives a print job through
// the interface pointer it returns. A job runs in a fixed order: set up the page, open the port,
// add elements, finish the page, destroy the driver. The library is closed only after Destroy,
// because the driver's code lives inside it. The output is then read back from the temporary
// device root, where a path such as \job.pcl becomes a host file.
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
  // With no model name and no elements the job is only a printer reset, the 300 dpi resolution
  // command, a form feed and a closing reset. The literal is split before each E because E is a
  // hex digit and would otherwise be taken into the \x1b escape.
  EXPECT_EQ(contents, "\x1b" "E\x1b*t300R\x0c\x1b" "E");
}

// A text element given to the library's driver for a printer model is laid
// out and drawn into raster rows by the library's own text code.
class TextElement : public IPageElement {
 public:
  int32_t nKind() noexcept override { return kElementText; }
  int32_t nTop() noexcept override { return 25400; }  // 300 dots down
  const char16_t* pszText() noexcept override { return u"Printed text"; }
  // Lengths are in micrometres: at 300 dots per inch the element is 600 dots wide and 30 high.
  int32_t nWidth() noexcept override { return 50800; }
  int32_t nHeight() noexcept override { return 2540; }
};

TEST_F(PclEntry, TheDriverDrawsTextForAPrinterModel) {
  void* module = dlopen(KP_FRAMEWORK_DIR "/kp200pcl.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  auto query = reinterpret_cast<void* (*)(uint32_t)>(dlsym(module, "pQueryProxy"));
  auto* driver = static_cast<IPclDriver*>(query(0));
  ASSERT_NE(driver, nullptr);
  PageSetupRecord record = {};
  record.words[kSetupSize] = kPageSetupSize;
  record.words[kSetupVersion] = kPageSetupVersion;
  record.words[kSetupModelName] = uint32_t(uintptr_t(u"DeskJet 930"));
  EXPECT_EQ(driver->SetupPage(&record), 1u);
  EXPECT_EQ(driver->OpenPort(u"\\text.pcl"), 1u);
  // The element is a local of the test, so it outlives both NewPage and Destroy, whether the
  // driver draws it at once or keeps the pointer until the page is finished.
  TextElement text;
  EXPECT_EQ(driver->AddElement(&text), 1u);
  EXPECT_EQ(driver->NewPage(), 1u);
  EXPECT_EQ(driver->Destroy(), 0u);
  dlclose(module);
  std::ifstream file(Host("text.pcl"), std::ios::binary);
  const std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t rows = contents.find("\x1b*r1A");
  ASSERT_NE(rows, std::string::npos);
  // The search begins at the raster start command, so a row transfer has to follow it. The next
  // check wants the raster ended directly before the form feed.
  EXPECT_NE(contents.find("\x1b*b", rows), std::string::npos);
  EXPECT_NE(contents.find("\x1b*rB\x0c"), std::string::npos);
}

// The library starts, with the platform's font-link service,
// and starting or ending it again does nothing more.
TEST_F(PclEntry, TheLibraryStartsAndEndsOnce) {
  void* module = dlopen(KP_FRAMEWORK_DIR "/kp200pcl.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  auto start = reinterpret_cast<bool (*)(void*)>(dlsym(module, "bInitLibrary"));
  auto end = reinterpret_cast<void (*)()>(dlsym(module, "TermLibrary"));
  ASSERT_TRUE(start && end);
  EXPECT_TRUE(start(module)) << "started again after the load's own start";
  // The second end finds the library already ended and must do no harm. The start after it must
  // bring back a library that can still hand out a driver.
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
