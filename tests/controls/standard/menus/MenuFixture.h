#pragma once
// A started library on the headless display, whose control factory makes
// menus (type 55) as the library's start installs it, and the reading and
// writing of their records.
#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/standard/menus/Menu.h"
#include "platform/display/Backend.h"
#include "platform/ui/Testing.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/controls/standard/menus/MenuRecords.h"

namespace menutest {

using namespace menurecords;
using testkinds::TakePendingCode;

class MenuSuite : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    ASSERT_EQ(nStartControlsLibrary(reinterpret_cast<void*>(0x7706)), 1);
    TakePendingCode();
  }
  void TearDown() override {
    for (CMenu* menu : menus_) menu->nReleaseReference();
    platform::ui::RunUntilIdle();
    TakePendingCode();
    nEndControlsLibrary();
  }
  // A menu from the control factory, released at the end.
  CMenu* NewMenu() {
    IFieldWindowPart* made = nullptr;
    EXPECT_EQ(nCreateObjectOfType(CMenuItem::kControlType, &made), 0);
    auto* menu = dynamic_cast<CMenu*>(pFieldOfInterface(made));
    EXPECT_NE(menu, nullptr);
    if (menu) menus_.push_back(menu);
    return menu;
  }
  // Reads the bytes, then a sentinel word; the pending error's code, and
  // whether the reader stopped right before the sentinel.
  struct Read {
    uint32_t code;
    bool atSentinel;
  };
  Read ReadInto(CMenuItem* object, const Bytes& bytes) {
    CBinaryStream stream;
    stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    stream.WriteInt32(0x5E5E5E5E);
    stream.bSetPosition(0);
    object->ReadDescription(stream);
    const bool atSentinel = stream.ReadInt32() == 0x5E5E5E5E;
    return {TakePendingCode(), atSentinel};
  }
  static Bytes Written(CMenuItem* object) {
    CBinaryStream out;
    EXPECT_TRUE(object->bWriteDescription(out));
    return Bytes(out.pData(), out.pData() + out.nSize());
  }

 private:
  std::vector<CMenu*> menus_;
};

}  // namespace menutest
