// A pane named "_Onglet<n>" in the code of a window: the machine's name
// resolution gives a node over the window's plane property, reached through
// the library's gate. Reading tells whether the window is in plane n;
// assigning puts it there.
#include <gtest/gtest.h>

#include "common/component/ComponentManager.h"
#include "common/component/ObjGate.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/component/ComponentTables.h"
#include "controls/objectmodel/gate/LanguageProxy.h"
#include "controls/windows/events/WindowAttachment.h"
#include "tests/controls/windows/events/LibraryGateManager.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "vm/builtins/propertynodes/ControlPropertyTable.h"
#include "vm/builtins/propertynodes/TabPaneNodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/elements/services/ControlObjects.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/IVariable.h"

namespace {

using namespace windowfixtures;

class TabPaneNames : public WindowOpening {
 protected:
  void SetUp() override {
    WindowOpening::SetUp();
    CXError error;
    static GateManager manager;  // the application keeps it
    ASSERT_TRUE(bInitObjGate(&manager, &error));
    ASSERT_TRUE(bInstallControlPropertyTable(nControlsInfo));
    fixture::WindowSpec spec = BasicWindow(7126);
    spec.base.name = u"WIN_Planes";
    window_ = Loaded(spec);
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(Open(window_, false));
    window_->pCodeContext = static_cast<IExecContext*>(&machine_);
    AttachWindowToCode(*window_);
    element_ = pControlElementOf(window_);
    ASSERT_NE(element_, nullptr);
    machine_.m_pWindowElement = element_;
  }
  void TearDown() override {
    machine_.m_pWindowElement = nullptr;
    if (element_) ReleaseControlElement(element_);
    if (window_) {
      DetachWindowFromCode(*window_);
      window_->pCodeContext = nullptr;
    }
    ReleaseObjGateUse();
    WindowOpening::TearDown();
  }
  bool bShown(IVariable* pane) {
    CStackEntry out;
    out.SetEmpty();
    EXPECT_TRUE(pane->bGetPropriete(&out, &machine_, &machine_.m_clError, 0)) << machine_.m_clError.nCode;
    CTypedValue value;
    EXPECT_TRUE(out.bToTypedValue(&value, 0, &machine_, nullptr));
    out.Clear(&machine_);
    int32_t shown = -1;
    EXPECT_EQ(value.nGetInt32(&shown), 0);
    return shown != 0;
  }

  CExecContext machine_;
  CWindow* window_ = nullptr;
  void* element_ = nullptr;
};

TEST_F(TabPaneNames, AssigningAPaneSelectsItAndReadingComparesIt) {
  machine_.m_pCurrentElement = element_;
  IVariable* second = machine_.pFindTab(u"_Onglet2");
  IVariable* third = machine_.pFindTab(u"_onglet3");
  ASSERT_NE(second, nullptr);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(second->nGetKind(), kNodeKindTabPane);
  CStackEntry no;
  no.SetInt32(0);
  ASSERT_TRUE(third->bSetPropriete(no, &machine_, &machine_.m_clError, 0)) << machine_.m_clError.nCode;
  EXPECT_EQ(window_->nPlane, 3);
  EXPECT_TRUE(bShown(third));
  EXPECT_FALSE(bShown(second));
  EXPECT_EQ(machine_.pFindTab(u"_Onglet3x"), nullptr);
  second->Release();
  third->Release();
}

}  // namespace
