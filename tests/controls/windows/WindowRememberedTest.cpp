#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/savedstate/SavedState.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/modal/MessagePumps.h"
#include "controls/windows/opening/OpenWindow.h"
#include "platform/controls/CommonControls.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Paint.h"
#include "controls/windows/window/Window.h"
#include "platform/Threads.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Queue.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/controls/windows/FakeContext.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tests/controls/windows/WindowFixtures.h"
#include "tests/controls/remembered/MapStore.h"

namespace {

namespace ui = platform::ui;
using namespace windowfixtures;

class RememberedValues : public WindowOpening {
 protected:
  void SetUp() override {
    WindowOpening::SetUp();
    pTheApplication()->SavedState().SetPersistence(&store);
  }
  static void Put(CField* field, const char16_t* text) {
    CTypedValue value;
    value.SetString(text);
    field->SetProperty1(&value);
  }
  CMapStore store;
};

TEST_F(RememberedValues, TheWindowListsItsRememberingFieldsAndTheNextOpeningRestoresThem) {
  CWindow* first = Loaded(BasicWindow(7125));
  ASSERT_TRUE(Open(first, false));
  CField* name = first->pFindField(u"EDT_Name");
  CField* ok = first->pFindField(u"BTN_OK");
  name->nRememberMode = ok->nRememberMode = 1;
  Put(name, u"Ada");
  Put(ok, u"yes");
  name->SaveValue();
  name->SaveValue();
  ok->SaveValue();
  EXPECT_EQ(store.values[u"WIN_Main|ListeMemoriserValeur"], u"BTN_OK\nEDT_Name")
      << "one entry per field, the latest first";
  first->DestroyOwnWindow();
  CWindow* second = Loaded(BasicWindow(7125));
  for (CField* field : second->Fields) field->nRememberMode = 1;
  ASSERT_TRUE(Open(second, false));
  CTypedValue value;
  second->pFindField(u"EDT_Name")->GetProperty1(&value);
  const char16_t* text = nullptr;
  ASSERT_EQ(value.nGetTextW(&text), 0);
  EXPECT_EQ(std::u16string(text), u"Ada");
}

}  // namespace
