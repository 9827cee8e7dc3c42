// Event procedures registered by the language on a field or on the window
// itself: the window's code context is the machine's own, holding an
// assembled procedure; a message sent to the field's system window runs it
// until the registration is removed.
#include <gtest/gtest.h>

#include <string>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/windows/events/ExecContext.h"
#include "controls/windows/opening/OpenWindow.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "tests/controls/windows/WindowFixtures.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"

namespace {

using functioncalls::Argument;
using functioncalls::Caller;
using functioncalls::RowOf;
namespace ui = platform::ui;

constexpr uint32_t kRegister = 83, kRemove = 84;
constexpr uint32_t kErrProcedureNotFound = 1027, kErrTargetNotFound = 10041;
constexpr uint32_t kMessage = 0x0400 + 5;

class EventRegistrations : public windowfixtures::WindowSuite {
 protected:
  void SetUp() override {
    WindowSuite::SetUp();
    ASSERT_TRUE(machine_.bReserveStack());
    project_.Add(sourcetest::Procedure(u"Noted", u"", 1, "OP_PUSH_INT32 7\nOP_RETURN_VALUE"));
    ASSERT_TRUE(project_.bBuild());
    project_.Attach(machine_);
    const fixture::Bytes description = fixture::WindowDescription(windowfixtures::BasicWindow(7125));
    WindowOpenRequest request;
    request.description = description.data();
    request.size = uint32_t(description.size());
    request.modal = false;
    CXError openError;
    window_ = pOpenWindow(request, nullptr, &openError);
    ASSERT_NE(window_, nullptr) << testkinds::TakePendingCode() << " " << openError.nCode;
    window_->pCodeContext = static_cast<IExecContext*>(&machine_);
    ui::RunUntilIdle();
    pTheApplication()->SetCurrentWindow(window_);
  }
  void TearDown() override {
    if (window_) {
      pTheApplication()->SetCurrentWindow(nullptr);
      window_->pCodeContext = nullptr;
      window_->DestroyOwnWindow();
      window_->nReleaseReference();
    }
    WindowSuite::TearDown();
  }
  int32_t Call(uint32_t element, uint32_t syntax, const std::vector<Argument>& arguments) {
    caller_.Call(RowOf(EventFunctionRows(), element), syntax, arguments);
    return caller_.Result().integer;
  }
  // Sends the message to the window: what the procedure returned, 0 when
  // nothing ran.
  int32_t Send(ui::Hwnd target, uint32_t message) {
    CTypedValue result;
    result.SetInt32(0);
    exec_context::SetResultReceiver(static_cast<IExecContext*>(&machine_), &result);
    ui::SendMessage(target, message, 0, 0);
    exec_context::SetResultReceiver(static_cast<IExecContext*>(&machine_), nullptr);
    int32_t answer = 0;
    CTypedValue copy(result);
    if (copy.nConvert(kTypeInt32, 0, nullptr) != 0 || copy.nGetInt32(&answer) != 0) return 0;
    return answer;
  }

  CExecContext machine_;
  sourcetest::CProcedureProject project_;
  CWindow* window_ = nullptr;
  Caller caller_;
};

TEST_F(EventRegistrations, AFieldsProcedureRunsForItsMessageUntilItIsRemoved) {
  CField* field = window_->pFindField(u"EDT_Name");
  ASSERT_NE(field, nullptr);
  ASSERT_NE(field->hWnd(), 0u);
  const int32_t id = Call(kRegister, 0, {u"Noted", u"EDT_Name", int32_t(kMessage)});
  ASSERT_GT(id, 0);
  EXPECT_EQ(caller_.nErrorCode(), 0u);
  EXPECT_EQ(Send(field->hWnd(), kMessage), 7);
  EXPECT_EQ(Send(field->hWnd(), kMessage + 1), 0) << "another message runs nothing";
  EXPECT_EQ(Send(window_->hWnd(), kMessage), 0) << "nor the same one at the window";
  Call(kRemove, 0, {id});
  EXPECT_EQ(caller_.Result().integer, 1);
  EXPECT_EQ(Send(field->hWnd(), kMessage), 0);
  Call(kRemove, 0, {id});
  EXPECT_EQ(caller_.Result().integer, 0) << "removed once only";
}

TEST_F(EventRegistrations, TheWindowTakesAProcedureForAMessageRegisteredByName) {
  const int32_t id = Call(kRegister, 1, {u"Noted", u"", u"KelvaraTestMessage"});
  ASSERT_GT(id, 0);
  const uint32_t message = ui::RegisterWindowMessage(u"KelvaraTestMessage");
  ASSERT_NE(message, 0u);
  EXPECT_EQ(Send(window_->hWnd(), message), 7);
  const int32_t second = Call(kRegister, 0, {u"Noted", u"BTN_OK", int32_t(kMessage)});
  EXPECT_NE(second, id) << "each registration has an id of its own";
  Call(kRemove, 0, {id});
  EXPECT_EQ(Send(window_->hWnd(), message), 0);
}

TEST_F(EventRegistrations, AMissingProcedureOrTargetRegistersNothing) {
  const struct {
    const char16_t* procedure;
    const char16_t* target;
    int32_t result;
    uint32_t error;
  } cases[] = {{u"Missing", u"EDT_Name", -1, kErrProcedureNotFound}, {u"Noted", u"EDT_None", 0, kErrTargetNotFound}};
  for (const auto& c : cases) {
    EXPECT_EQ(Call(kRegister, 0, {c.procedure, c.target, int32_t(kMessage)}), c.result);
    EXPECT_EQ(caller_.nErrorCode(), c.error);
  }
  EXPECT_EQ(Send(window_->pFindField(u"EDT_Name")->hWnd(), kMessage), 0);
  Call(kRemove, 0, {12345});
  EXPECT_EQ(caller_.Result().integer, 0);
}

}  // namespace
