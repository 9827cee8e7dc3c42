// A host program opens the application's windows through the library's
// exports, as an embedding host calls them: the machine it gives serves
// the window's description, the window's code sets its return value and
// closes it, and the result comes back in the host's call record.
#include <gtest/gtest.h>

#include <string>

#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/exports/WindowExports.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"

namespace {

namespace ui = platform::ui;
using namespace windowfixtures;

// What the window's code does: its initialisation sets its return value
// and may close it; its closing code may leave an error pending.
struct InitCode {
  CTypedValue returned;
  bool close = true;
  bool fail = false;
};
InitCode gInit;

CWindow* pNewest() {
  const auto& windows = pTheApplication()->Windows();
  return windows.empty() ? nullptr : dynamic_cast<CWindow*>(windows.back());
}

void RunInitCode(FakeContext*, uint32_t event) {
  CWindow* window = pNewest();
  if (!window) return;
  if (event == kEventInitialisation) {
    window->vReturnValue = gInit.returned;
    if (gInit.close) ui::PostMessage(window->hWnd(), ui::WM_CLOSE, 0, 0);
  }
  if (event == CWindow::kEventClosing && gInit.fail) SetPendingError(kErrNoCurrentWindow);
}

class WindowExports : public WindowOpening {
 protected:
  void SetUp() override {
    WindowOpening::SetUp();
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.base.name = u"WIN_Host";
    const Bytes bytes = fixture::WindowDescription(spec);
    machine.table = functioncalls::kResultTable.entries;
    machine.descriptions = {{u"WIN_Host", std::vector<uint8_t>(bytes.begin(), bytes.end())}};
    machine.missing.nLevel = 2;
    machine.missing.nCode = 1319;
    machine.windowCode.code = RunInitCode;
    gInit = InitCode{};
    call.machine = &machine;
  }
  void TearDown() override {
    gInit = InitCode{};
    WindowOpening::TearDown();
  }
  static uint32_t nErrorOf(const HostWindowCall& record) {
    return record.error ? uint32_t(record.error->nCode) : 0;
  }
  functioncalls::ResultContext machine;
  HostWindowCall call{};
};

TEST_F(WindowExports, AModalOpeningGivesTheReturnValueByItsKind) {
  struct Row {
    const char* what;
    CTypedValue value;
    uint32_t kind;
    int32_t integer;
    std::u16string text;
  } rows[4];
  rows[0] = {"a number", {}, kHostResultInteger, 1, u""};
  rows[0].value.SetInt32(1);
  rows[1] = {"a boolean", {}, kHostResultNone, 0, u""};
  rows[1].value.SetBoolean(1);
  rows[2] = {"a text", {}, kHostResultText, 0, u"done"};
  rows[2].value.SetString(u"done");
  rows[3] = {"nothing", {}, kHostResultNone, 0, u""};
  for (Row& row : rows) {
    gInit.returned = row.value;
    call.resultKind = 9;
    EXPECT_EQ(KSE_bOuvre(&call, u"WIN_Host", 0), 1) << row.what;
    EXPECT_EQ(call.resultKind, row.kind) << row.what;
    EXPECT_EQ(call.integer, row.integer) << row.what;
    ASSERT_NE(call.text, nullptr) << row.what;
    EXPECT_EQ(std::u16string(call.text), row.text) << row.what;
    EXPECT_EQ(call.error, nullptr) << row.what;
    EXPECT_EQ(pFindOpenWindowByName(u"WIN_Host"), nullptr) << "the run ended with the window";
  }
}

TEST_F(WindowExports, AWindowOpenedWithoutModalRunIsFoundRunAndEndedByTheHost) {
  gInit.close = false;
  int parameters = 0;
  call.parameters = &parameters;
  ASSERT_EQ(KSE_bOuvre2(&call, u"Host=WIN_Host", 0, 0), 1);
  EXPECT_EQ(call.parameters, nullptr) << "the parameters are taken";
  const ui::Hwnd handle = KSE_hHandle(0, u"HOST");
  ASSERT_NE(handle, 0u) << "found by its alias, case ignored";
  EXPECT_EQ(KSE_hHandle(0, u"win_host"), handle) << "and by its name";
  EXPECT_EQ(KSE_hHandle(0, u""), 0u);
  EXPECT_EQ(KSE_hHandle(0, u"WIN_Other"), 0u);

  CWindow* window = pWindowFromHwnd(handle);
  ASSERT_NE(window, nullptr);
  window->vReturnValue.SetInt32(42);
  ui::PostMessage(handle, ui::WM_CLOSE, 0, 0);
  EXPECT_EQ(KSE_DoModal(&call, u"Host"), &call);
  EXPECT_EQ(call.resultKind, kHostResultInteger);
  EXPECT_EQ(call.integer, 42);
  EXPECT_FALSE(ui::IsWindow(handle));

  call.resultKind = 7;
  KSE_DoModal(&call, u"Host");
  EXPECT_EQ(nErrorOf(call), uint32_t(kErrWindowNotFound));
  EXPECT_EQ(call.resultKind, 7u) << "an unknown name leaves the result as it was";
}

TEST_F(WindowExports, AWindowTheHostDoesNotHoldIsNotRunModally) {
  CWindow* own = Loaded(BasicWindow(7125));
  ASSERT_TRUE(Open(own, false));
  KSE_DoModal(&call, own->pszGetName());
  EXPECT_EQ(nErrorOf(call), uint32_t(kErrOperationNotSupported));
  EXPECT_TRUE(ui::IsWindow(own->hWnd())) << "refused, not run and not released";

  gInit.close = false;
  ASSERT_EQ(KSE_bOuvre2(&call, u"WIN_Host", 0, 0), 1);
  ui::PostMessage(KSE_hHandle(0, u"WIN_Host"), ui::WM_CLOSE, 0, 0);
  KSE_DoModal(&call, u"WIN_Host");
  EXPECT_EQ(call.error, nullptr) << "the failing call's error is gone with the next one";
}

TEST_F(WindowExports, FailuresAreAnsweredWithoutAWindowLeftOpen) {
  const size_t before = pTheApplication()->Windows().size();
  EXPECT_EQ(KSE_bOuvre(&call, u"WIN_Missing", 0), 0);
  EXPECT_EQ(call.error, nullptr) << "a failed opening is not reported";
  EXPECT_EQ(KSE_bOuvre(nullptr, u"WIN_Host", 0), 0);
  EXPECT_EQ(KSE_bOuvre(&call, nullptr, 0), 0);
  call.machine = nullptr;
  ASSERT_EQ(pTheApplication()->Host().vmInterface, nullptr);
  EXPECT_EQ(KSE_bOuvre(&call, u"WIN_Host", 0), 0) << "no machine to open it with";
  EXPECT_EQ(KSE_DoModal(nullptr, u"WIN_Host"), nullptr);
  EXPECT_EQ(pTheApplication()->Windows().size(), before);
  EXPECT_FALSE(bHasPendingError());
}

TEST_F(WindowExports, WithoutAMachineOfItsOwnTheHostOpensBelowTheApplicationsMachine) {
  gInit.returned.SetInt32(12);
  call.machine = nullptr;
  pTheApplication()->Host().vmInterface = &machine;
  EXPECT_EQ(KSE_bOuvre(&call, u"WIN_Host", 0), 1);
  pTheApplication()->Host().vmInterface = nullptr;
  EXPECT_EQ(call.resultKind, kHostResultInteger);
  EXPECT_EQ(call.integer, 12);
}

TEST_F(WindowExports, AnErrorOfTheModalRunComesBackInTheRecord) {
  gInit.fail = true;
  EXPECT_EQ(KSE_bOuvre(&call, u"WIN_Host", 0), 0);
  EXPECT_EQ(nErrorOf(call), uint32_t(kErrNoCurrentWindow));
  EXPECT_EQ(call.resultKind, kHostResultNone);
  gInit.fail = false;
  EXPECT_EQ(KSE_bOuvre(&call, u"WIN_Host", 0), 1);
  EXPECT_EQ(call.error, nullptr);
}

TEST_F(WindowExports, TheParentIsTheWindowOfTheHandleOrOfTheFieldThatOwnsIt) {
  fixture::WindowSpec spec = BasicWindow(7125);
  spec.fieldList = ListOf({FieldEntry(testkinds::kPlainKind, u"EDT_First")});
  CWindow* own = Loaded(spec);
  ASSERT_TRUE(Open(own, false));
  ASSERT_NE(own->pFindField(u"EDT_First"), nullptr);
  const ui::Hwnd field = own->pFindField(u"EDT_First")->hWnd();
  ASSERT_NE(field, 0u);
  struct Row {
    const char* what;
    ui::Hwnd handle;
    bool popup;
    CWindow* parent;
  } rows[] = {{"the window's handle", own->hWnd(), false, own},
              {"a field's handle", field, false, own},
              {"a popup window's handle", own->hWnd(), true, nullptr},
              {"no handle", 0, false, nullptr}};
  gInit.close = false;
  for (const Row& row : rows) {
    own->bPopup = row.popup ? 1 : 0;
    ASSERT_EQ(KSE_bOuvre2(&call, u"WIN_Host", row.handle, 0), 1) << row.what;
    CWindow* opened = pFindOpenWindowByName(u"WIN_Host");
    ASSERT_NE(opened, nullptr) << row.what;
    EXPECT_EQ(opened->pParentWindow, row.parent) << row.what;
    ui::PostMessage(opened->hWnd(), ui::WM_CLOSE, 0, 0);
    KSE_DoModal(&call, u"WIN_Host");
    EXPECT_EQ(call.error, nullptr) << row.what;
  }
  own->bPopup = 0;
}

}  // namespace
