/*
 * Runs events of a field inside a real top-level window and checks what reaches the execution
 * context, which is a fake that logs its calls. The fixture starts the library, opens the window,
 * puts one field in it and gives the field a code owner and number. Tests then add hooks, an
 * observer, a pending input error or a callback that acts inside the run, and compare the
 * context's log with the events expected. The hook and the pending error sit on the application
 * object, so the teardown clears them before it releases the field and the window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/events/ExecContext.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/controls/windows/FakeContext.h"

namespace {

namespace ui = platform::ui;
using testkinds::CPlainField;


// The hooks are static functions with no object behind them, so the log and the window to close
// are static too and outlive a test. SetUp has to reset both.
struct HookLog {
  static inline std::vector<std::u16string> calls;
  static inline CWindow* closeOnCall = nullptr;
  static void Application(const char16_t* name, uint32_t event, void* context) {
    // Keeps just the last digit of the event, and adds ":ctx" when a context is handed over. An
    // entry "app:BTN_OK:8" thus means an event number ending in 8 and a null context.
    calls.push_back(u"app:" + std::u16string(name) + u":" + char16_t(u'0' + event % 10) +
                    (context ? u":ctx" : u""));
    if (closeOnCall) closeOnCall->DestroyOwnWindow();
  }
  static void Window(const char16_t* name, uint32_t, void*) { calls.push_back(u"window:" + std::u16string(name)); }
};

class EventCode : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(nStartControlsLibrary(reinterpret_cast<void*>(0x7702)), 1);
    // The creator has to be registered before the field is made by its kind number below. The
    // window is opened before the field's own window, which needs it as parent.
    SetKindCreator(testkinds::kPlainKind, nCreateFieldOfKind<CPlainField>);
    context.table = kTable.entries;
    HookLog::calls.clear();
    HookLog::closeOnCall = nullptr;
    IFieldWindowPart* made = nullptr;
    ASSERT_EQ(nCreateObjectOfType(CWindow::kControlType, &made), 0);
    window = dynamic_cast<CWindow*>(pFieldOfInterface(made));
    ASSERT_TRUE(testkinds::bOpenTopLevel(window, {0, 0, 100, 100}));
    window->SetName(u"FEN_A");
    ASSERT_EQ(nCreateObjectOfType(testkinds::kPlainKind, &made), 0);
    field = static_cast<CPlainField*>(pFieldOfInterface(made));
    field->SetName(u"BTN_OK");
    // The context doubles as code owner, and 77 is an arbitrary mark: both come back as lastOwner
    // and lastCode when a run hands them on unchanged.
    field->pCodeOwner = &context, field->nCodeNumber = 77;
    window->AddField(field);
    ASSERT_TRUE(field->bCreateFieldWindow(window->hWnd(), true, nullptr, nullptr));
  }
  void TearDown() override {
    pTheApplication()->pEventHook = nullptr;
    pTheApplication()->pInputErrorField = nullptr;
    field->nReleaseReference();
    window->nReleaseReference();
    // Serves the messages still queued after the releases while the library is running, since it
    // is ended a few lines below.
    ui::RunUntilIdle();
    SetKindCreator(testkinds::kPlainKind, nullptr);
    testkinds::TakePendingCode();
    nEndControlsLibrary();
  }
  FakeContext context;
  CWindow* window = nullptr;
  CPlainField* field = nullptr;
};

TEST_F(EventCode, TheContextRunsTheEventWithTheObjectAsCurrentObject) {
  CXError error;
  const uint32_t references = field->nReferenceCount();
  RunEventCode(kEventClick, field, &context, 3, &error);
  ASSERT_EQ(context.events, std::vector<uint32_t>{kEventClick});
  EXPECT_EQ(context.lastCode, 77u);
  EXPECT_EQ(context.lastOwner, &context);
  EXPECT_EQ(context.lastCount, 3u);
  EXPECT_EQ(context.currentObject, field->CreateCompanion());
  EXPECT_EQ(context.references, 1);  // its reference given back
  EXPECT_EQ(field->nReferenceCount(), references);
}

TEST_F(EventCode, TheWindowsOwnHookReplacesTheApplicationsAndAClosingHookStopsTheRun) {
  pTheApplication()->pEventHook = &HookLog::Application;
  // Every run in this test, the stopped one included, must give back the references it took, so
  // the count is compared at the end.
  const uint32_t references = field->nReferenceCount();
  RunEventCode(kEventClick, field, &context, 0, nullptr);
  // Both hooks are now set, yet the second run adds just the window's entry: two runs give two log
  // entries, not three.
  window->pEventHook = &HookLog::Window;
  RunEventCode(kEventClick, field, &context, 0, nullptr);
  EXPECT_EQ(HookLog::calls, (std::vector<std::u16string>{u"app:BTN_OK:8", u"window:BTN_OK"}));
  EXPECT_EQ(context.events.size(), 2u);
  window->pEventHook = nullptr;
  // With the window's hook removed the application's runs again and destroys the window before the
  // code starts, so the context stays at the two earlier events.
  HookLog::closeOnCall = window;
  RunEventCode(kEventClick, field, &context, 0, nullptr);
  EXPECT_EQ(context.events.size(), 2u);
  EXPECT_EQ(field->nReferenceCount(), references);
}

TEST_F(EventCode, ArgumentsArePushedJustBeforeARunAndNotForOneTheHookStops) {
  std::vector<CTypedValue> arguments(2);
  arguments[0].SetString(u"Dupont");
  arguments[1].SetInt32(3);
  RunEventCodeWith(kEventInitialisation, field, &context, arguments, nullptr);
  ASSERT_EQ(context.pushed.size(), 2u);
  // The count given to the run comes from the size of the argument list, which is 2 here.
  EXPECT_EQ(context.lastCount, 2u);
  int32_t second = 0;
  EXPECT_EQ(context.pushed[1].nGetInt32(&second), 0);
  EXPECT_EQ(second, 3);
  pTheApplication()->pEventHook = &HookLog::Application;
  HookLog::closeOnCall = window;
  RunEventCodeWith(kEventInitialisation, field, &context, arguments, nullptr);
  EXPECT_EQ(context.pushed.size(), 2u) << "nothing is left on the context for a run that does not happen";
  EXPECT_EQ(context.events.size(), 1u);
}

TEST_F(EventCode, OnlyTheOutermostEventPutsTheSavedCursorBack) {
  // The callback is a plain function pointer and can capture nothing, so the field reaches it
  // through a static.
  static CPlainField* inner;
  inner = field;
  const ui::Hcursor arrow = ui::LoadCursor(0, ui::IDC_ARROW);
  ui::SetCursor(arrow);
  // The nested run calls this same callback with event 5. The test for the click event keeps that
  // from nesting any further.
  context.code = [](FakeContext* self, uint32_t event) {
    if (event == kEventClick) {
      pTheApplication()->BeginBusy();
      RunEventCode(5, inner, self, 0, nullptr);
      EXPECT_TRUE(pTheApplication()->bIsBusy());  // the inner run left it
    }
  };
  RunEventCode(kEventClick, field, &context, 0, nullptr);
  EXPECT_FALSE(pTheApplication()->bIsBusy());
  // SetCursor returns the cursor it replaces, so getting the arrow back proves that the outer run
  // had already restored it.
  EXPECT_EQ(ui::SetCursor(arrow), arrow);
}

TEST_F(EventCode, APendingInputErrorIsHandledOnceForItsFieldAndAlwaysAfterEventZero) {
  // A click clears the error if there was none before the run, so the second row leaves it
  // pending. The last two events clear it even when it was pending beforehand.
  struct Case {
    uint32_t event;
    bool pendingBefore;
    bool handled;
  } cases[] = {{kEventClick, false, true}, {kEventClick, true, false}, {kEventInitialisation, true, true},
               {kEventSecond, true, true}};
  for (const Case& c : cases) {
    pTheApplication()->pInputErrorField = c.pendingBefore ? field : nullptr;
    static CPlainField* refused;
    refused = field;
    // Raises the error during the run in all rows. What differs is whether one was already pending
    // before.
    context.code = [](FakeContext*, uint32_t) { pTheApplication()->pInputErrorField = refused; };
    RunEventCode(c.event, field, &context, 0, nullptr);
    EXPECT_EQ(pTheApplication()->pInputErrorField == nullptr, c.handled) << c.event;
  }
}

TEST_F(EventCode, AnObserverThatTakesTheWindowAwayStopsTheRun) {
  struct Observer final : IEventObserver {
    CField* target = nullptr;
    std::vector<uint32_t> seen;
    void OnEvent(uint32_t event) noexcept override {
      seen.push_back(event);
      // The observer is told before the context runs the event: 9 appears in its list but not in
      // the context's, because the field's window is gone by then.
      if (event == 9) target->DestroyOwnWindow();
    }
  } observer;
  observer.target = field;
  field->pEventObserver = &observer;
  RunEventCode(4, field, &context, 0, nullptr);
  RunEventCode(9, field, &context, 0, nullptr);
  EXPECT_EQ(observer.seen, (std::vector<uint32_t>{4, 9}));
  EXPECT_EQ(context.events, std::vector<uint32_t>{4});
  // The observer lives on this test's stack and the field outlives it until TearDown, so the
  // pointer must be cleared here.
  field->pEventObserver = nullptr;
}

TEST_F(EventCode, ABindingEventComputesItsValueThroughEvent200) {
  window->pCodeContext = &context;
  // Adds a reference for the pointer the window now keeps.
  exec_context::AddRef(&context);
  CTypedValue value;
  int target = 0;
  // Three refusals, with one thing missing in each: the first number, the last number, then the
  // target. None of them reaches the context.
  EXPECT_FALSE(bRunBindingEvent({0, field, 1}, &target, &value));
  EXPECT_FALSE(bRunBindingEvent({1, field, 0}, &target, &value));
  EXPECT_FALSE(bRunBindingEvent({1, field, 1}, nullptr, &value));
  EXPECT_TRUE(context.events.empty());
  EXPECT_TRUE(bRunBindingEvent({1, field, 1}, &target, &value));
  EXPECT_EQ(context.receiver, &value);
  EXPECT_EQ(context.events, std::vector<uint32_t>{kEventBindingValue});
  // The context still receives the event but answers false, and that failure becomes the result of
  // the binding.
  context.failRun = true;
  EXPECT_FALSE(bRunBindingEvent({1, field, 1}, &target, &value));
}

}  // namespace

// The field's events (entry, exit, action, clicks) run through the window
// that holds it, with the window's code context, while the window has its
// system window.
TEST_F(EventCode, AFieldsEventRunsThroughItsHoldingWindowsCodeContext) {
  window->pCodeContext = &context;
  exec_context::AddRef(&context);
  EXPECT_TRUE(field->bRunEntryEvent());
  ASSERT_EQ(context.events, std::vector<uint32_t>{CField::kEventEntry});
  EXPECT_EQ(context.currentObject, field->CreateCompanion());
  EXPECT_EQ(context.lastCode, 77u);
  // A field no window holds runs nothing; nor does one whose window lost
  // its system window.
  window->bRemoveField(field);
  // Here the field has no window to run through. Further down it has one again, but without a
  // system window. The log must stay at the single entry event from above.
  field->RunEvent(CField::kEventAction);
  window->AddField(field);
  window->DestroyOwnWindow();
  field->RunEvent(CField::kEventAction);
  EXPECT_EQ(context.events, std::vector<uint32_t>{CField::kEventEntry});
}
