// A barcode element on a page, through the machine's component manager: the
// PCL output asks the real barcode component for a barcode object, which
// paints through the real drawing component into the item's bitmap, and the
// bars come out as raster rows; a text the symbology refuses stops the page
// with the barcode's own reason.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "barcodes/object/BarcodeDescription.h"
#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "common/text/Utf8.h"
#include "pcl/driver/PageSetup.h"
#include "pcl/driver/PclDriverInterface.h"
#include "pcl/page/PageElement.h"
#include "tests/platform/files/TemporaryDeviceRoot.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

// Takes a barcode from its description to printed dots through the loaded modules. SetUp loads the
// machine, creates the component manager, asks it for the driver and opens page.pcl; a test then
// adds one element and calls NewPage, which does the painting. The outcome is read either from the
// file through Printed or from the driver's error through ErrorText. Printed destroys the driver,
// so an error text has to be fetched before it.
constexpr uint32_t kPclComponent = 44;
constexpr int32_t kCode39 = 6, kEan13 = 3;

// A barcode element 1 inch wide and a quarter of an inch high at the top of
// the printable area.
class BarcodeElement : public IPageElement {
 public:
  // The description is borrowed. It must live until NewPage, because the text is only examined
  // then.
  explicit BarcodeElement(CBarcodeDescription* description) : description_(description) {}
  int32_t nKind() noexcept override { return kElementBarcode; }
  int32_t nLeft() noexcept override { return 0; }
  int32_t nTop() noexcept override { return 6350; }
  int32_t nWidth() noexcept override { return 25400; }
  // Sizes are in micrometres: 6350 / 25400 of an inch at 300 dots per inch gives 75 rows.
  int32_t nHeight() noexcept override { return 6350; }
  void* pBarcodeDescription() noexcept override { return description_; }

 private:
  CBarcodeDescription* description_;
};

class PclBarcodePage : public TemporaryDeviceRoot {
 protected:
  // A failed ASSERT leaves SetUp early, but TearDown still runs; the pointers therefore start as
  // null and are tested there.
  void SetUp() override {
    TemporaryDeviceRoot::SetUp();
    vmModule_ = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(vmModule_, nullptr) << dlerror();
    vm_ = new CVM(vmModule_);
    CXError error;
    manager_ = vm_->pCreateComponentManager(kManagerForLauncher, nullptr, 0, Utf8ToUtf16(KP_FRAMEWORK_DIR).c_str(),
                                            &error);
    ASSERT_NE(manager_, nullptr) << error.nCode;
    manager_->SetFolders(Utf8ToUtf16(KP_FRAMEWORK_DIR), u"", u"");
    driver_ = static_cast<IPclDriver*>(manager_->pclCreateObject(0, kPclComponent, nullptr, &error));
    ASSERT_NE(driver_, nullptr) << error.nCode;
    PageSetupRecord record = {};
    record.words[kSetupSize] = kPageSetupSize;
    record.words[kSetupVersion] = kPageSetupVersion;
    record.words[kSetupPaperGiven] = 1;
    record.words[kSetupPaperCode] = 1;
    // The record carries the name as an address in a 32-bit word. A string literal lasts for the
    // whole program, so the address stays valid after SetUp returns.
    record.words[kSetupModelName] = uint32_t(uintptr_t(u"DeskJet 930"));
    ASSERT_EQ(driver_->SetupPage(&record), 1u);
    ASSERT_EQ(driver_->OpenPort(u"\\page.pcl"), 1u);
  }
  // Takes things down in the reverse order of SetUp: the driver came from the manager, the manager
  // from the machine, and the machine was given the module handle, so the module is closed last.
  void TearDown() override {
    if (driver_) driver_->Destroy();
    if (vm_) {
      EXPECT_TRUE(vm_->bEndComponentManager());
      delete vm_;
    }
    if (vmModule_) dlclose(vmModule_);
    TemporaryDeviceRoot::TearDown();
  }
  // Destroying the driver completes the job in the file, so it comes before the read. The pointer
  // is cleared to keep TearDown from destroying the driver a second time.
  std::string Printed() {
    driver_->Destroy();
    driver_ = nullptr;
    std::ifstream file(Host("page.pcl"), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
  // The text arrives as a heap string that the caller frees, so it is copied first; a null text
  // becomes an empty one.
  std::u16string ErrorText() {
    char16_t* text = nullptr;
    driver_->GetError()->BuildFullText(&text, kFullTextAll);
    std::u16string copy = text ? text : u"";
    HStrFree(&text);
    return copy;
  }

  void* vmModule_ = nullptr;
  CVM* vm_ = nullptr;
  CComponentManager* manager_ = nullptr;
  IPclDriver* driver_ = nullptr;
};

TEST_F(PclBarcodePage, TheBarsBecomeRasterRows) {
  CBarcodeDescription description;
  description.SetType(kCode39);
  description.SetText(u"ABC");
  BarcodeElement element(&description);
  ASSERT_EQ(driver_->AddElement(&element), 1u);
  ASSERT_EQ(driver_->NewPage(), 1u) << Utf16ToUtf8(ErrorText());
  const std::string printed = Printed();
  const size_t raster = printed.find("\x1b*r1A");
  ASSERT_NE(raster, std::string::npos) << "the barcode's rows are sent";
  size_t rows = 0, inked = 0, transitions = 0;
  for (size_t at = printed.find("\x1b*b", raster); at != std::string::npos; at = printed.find("\x1b*b", at + 1)) {
    const size_t count = printed.find('W', at);
    ASSERT_NE(count, std::string::npos);
    // A row is ESC*b, a decimal byte count, W and then that many bytes. For a count of 300 the
    // digits start 3 characters after the escape and end before the W, and the dots are the 300
    // bytes behind it.
    const std::string dots = printed.substr(count + 1, std::stoul(printed.substr(at + 3, count - at - 3)));
    ++rows;
    // A row of zero bytes is white: it counts as sent but not as inked.
    if (dots.find_first_not_of('\0') == std::string::npos) continue;
    ++inked;
    size_t changes = 0;
    // Compares neighbouring bytes, not single dots: FF FF 00 FF has two changes. A solid block
    // would give very few, so passing 10 takes several bars side by side.
    for (size_t i = 1; i < dots.size(); ++i) changes += (dots[i] != dots[i - 1]) ? 1 : 0;
    transitions = std::max(transitions, changes);
  }
  // The nominal height is 75 rows; the limit leaves a little room.
  EXPECT_GE(rows, 70u) << "a quarter of an inch at 300 dots per inch";
  EXPECT_GE(inked, 50u);
  EXPECT_GT(transitions, 10u) << "bars and spaces along a row";
}

TEST_F(PclBarcodePage, ARefusedTextStopsThePageWithTheBarcodesReason) {
  CBarcodeDescription description;
  description.SetType(kEan13);
  description.SetText(u"not digits");
  BarcodeElement element(&description);
  ASSERT_EQ(driver_->AddElement(&element), 1u);
  // The element was accepted above; the refusal comes up only when the page is painted.
  EXPECT_EQ(driver_->NewPage(), 0u);
  EXPECT_EQ(driver_->GetError()->nCode, 7);
  const std::u16string text = ErrorText();
  EXPECT_NE(text.find(u"The barcode could not be painted."), std::u16string::npos) << Utf16ToUtf8(text);
  // The text must be more than 5 characters longer than the general sentence, which proves that
  // something follows it without fixing the wording.
  EXPECT_GT(text.size(), std::u16string(u"The barcode could not be painted.").size() + 5) << "and the barcode's reason";
}

}  // namespace
