#pragma once
// Window descriptions for the window suites, written by the fixture kit,
// and a started library with the stand-in kinds their fields need.
#include <gtest/gtest.h>

#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/windows/opening/OpenWindow.h"
#include "controls/windows/window/Window.h"
#include "platform/display/Backend.h"
#include "tests/controls/fields/TestKinds.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"

namespace windowfixtures {

using fixture::Bytes;
using testkinds::CPlainField;
using testkinds::TakePendingCode;

// The menu kind is another subsystem's: its stand-in reads a field record.
constexpr uint32_t kMenuKind = CWindow::kMenuKind;
using CMenuStandIn = testkinds::CTestField<kMenuKind>;

// A record as the kind's own reader sees it: without its kind code.
inline Bytes WithoutKind(Bytes record) {
  record.erase(record.begin(), record.begin() + 4);
  return record;
}

inline Bytes MenuRecord(const std::u16string& name) {
  fixture::FieldRecordSpec spec;
  spec.kind = kMenuKind;
  spec.appearance = testkinds::AppearancePart(0);
  spec.base.name = name;
  return WithoutKind(fixture::FieldRecord(spec));
}

inline Bytes FieldEntry(uint32_t kind, const std::u16string& name) {
  fixture::FieldRecordSpec spec;
  spec.kind = kind;
  spec.appearance = testkinds::AppearancePart(0x00112233);
  spec.base.name = name;
  spec.base.width = 40, spec.base.height = 20;
  return fixture::FieldRecord(spec);
}

inline Bytes ListOf(const std::vector<Bytes>& records, bool sized = true) {
  fixture::FieldListSpec list;
  list.sized = sized;
  for (const Bytes& record : records) list.entries.push_back({record, {}, {}});
  return fixture::FieldList(list);
}

// The modeless window the language's opening request opens from the written
// description, running its code in the context (null when it does not open).
inline CWindow* pOpenFromSpec(const fixture::WindowSpec& spec, void* codeContext) {
  const Bytes description = fixture::WindowDescription(spec);
  WindowOpenRequest request;
  request.description = description.data();
  request.size = uint32_t(description.size());
  request.codeContext = codeContext;
  request.modal = false;
  return pOpenWindow(request, nullptr, nullptr);
}

inline fixture::WindowSpec BasicWindow(int32_t version) {
  fixture::WindowSpec spec;
  spec.version = version;
  spec.base.name = u"WIN_Main";
  spec.base.x = 10, spec.base.y = 20, spec.base.width = 240, spec.base.height = 180;
  spec.base.maxHeight = 20000;
  spec.appearance = fixture::WriteImagePairDescRecord({});
  spec.title = u"Main window";
  spec.statusBar = 1, spec.maximizeBox = 0;
  spec.borderStyle = 1;
  spec.clientWidth = 220, spec.clientHeight = 150;
  spec.valueC = 5;
  spec.valueA = 77;
  spec.zoom = 3;
  spec.mainMenu = MenuRecord(u"MENU_Main");
  spec.popups = {MenuRecord(u"MENU_Popup")};
  spec.fieldList = ListOf({FieldEntry(testkinds::kPlainKind, u"EDT_Name"), FieldEntry(testkinds::kPlainKind, u"BTN_OK")});
  return spec;
}


// A started library on the headless display, with the plain field and
// menu stand-ins installed; windows made by Load are released at the end.
class WindowSuite : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    ASSERT_EQ(nStartControlsLibrary(reinterpret_cast<void*>(0x7704)), 1);
    TakePendingCode();
    SetKindCreator(testkinds::kPlainKind, nCreateFieldOfKind<CPlainField>);
    SetKindCreator(kMenuKind, nCreateFieldOfKind<CMenuStandIn>);
  }
  void TearDown() override {
    for (CWindow* window : windows) {
      window->DestroyOwnWindow();
      window->nReleaseReference();
    }
    platform::ui::RunUntilIdle();
    SetKindCreator(testkinds::kPlainKind, nullptr);
    SetKindCreator(kMenuKind, nullptr);
    TakePendingCode();
    nEndControlsLibrary();
  }
  // A new window that loaded the bytes; the pending error's code in *code.
  CWindow* Load(const Bytes& bytes, uint32_t* code) {
    IFieldWindowPart* made = nullptr;
    EXPECT_EQ(nCreateObjectOfType(CWindow::kControlType, &made), 0);
    auto* window = static_cast<CWindow*>(pFieldOfInterface(made));
    windows.push_back(window);
    CBinaryStream stream;
    stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    stream.bSetPosition(0);
    window->Load(stream);
    *code = TakePendingCode();
    return window;
  }
  std::vector<CWindow*> windows;
};

}  // namespace windowfixtures
