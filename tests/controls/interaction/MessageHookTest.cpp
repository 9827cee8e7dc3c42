#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/objectmodel/interaction/MessageHook.h"
#include "platform/display/Backend.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

namespace ui = platform::ui;
using namespace testkinds;

// An outside object's hook interface that records what it is told.
class CRecordingHook final : public IMessageHookTarget {
 public:
  bool bSeesMessage(uint32_t message, uint32_t, int32_t) noexcept override { return message == swallowed; }
  void MouseNotification(uintptr_t value, uint32_t message, uint32_t, int32_t) noexcept override {
    log.push_back("mouse " + std::to_string(message) + " value " + std::to_string(value));
  }
  void Notification(uint32_t message, uint32_t, int32_t) noexcept override {
    log.push_back("notify " + std::to_string(message));
  }
  int32_t nCommand(uint32_t wParam, int32_t) noexcept override {
    log.push_back("command " + std::to_string(wParam));
    return 77;
  }
  void MoveNotification(uint32_t, int32_t) noexcept override { log.push_back("move"); }
  void Shutdown() noexcept override { log.push_back("shutdown"); }
  void Release() noexcept override { ++releases; }
  uint32_t swallowed = 0;
  std::vector<std::string> log;
  int releases = 0;
};

// An image field (kind 8) whose hover test finds nothing.
class CHookedImage final : public CTestField<8> {
 public:
  bool bHoverHit(int32_t) noexcept override { return false; }
};

class MessageHookTest : public KindsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    KindsTest::SetUp();
    window_ = Make<CTestWindow>(kWindowKind);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 150}));
    IFieldWindowPart* part = nullptr;
    ASSERT_EQ(nCreateFieldOfKind<CHookedImage>(&part), 0);
    field_ = static_cast<CHookedImage*>(pFieldOfInterface(part));
    field_->nDescX = 10, field_->nDescY = 10, field_->nDescWidth = 50, field_->nDescHeight = 30;
    window_->AddField(field_);
    ASSERT_TRUE(field_->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  }
  void TearDown() override {
    field_->nReleaseReference();
    window_->nReleaseReference();
    KindsTest::TearDown();
  }
  CTestWindow* window_ = nullptr;
  CHookedImage* field_ = nullptr;
};

TEST_F(MessageHookTest, TheHookSeesTheFieldsMessagesFirst) {
  CRecordingHook hook;
  field_->AttachMessageHook(&hook, 5);
  hook.swallowed = 0x0201;
  EXPECT_EQ(ui::SendMessage(field_->hWnd(), 0x0201, 0, 0), 1) << "the hook took the press";
  EXPECT_EQ(ui::SendMessage(field_->hWnd(), ui::WM_COMMAND, 42, 0), 77);
  ui::SendMessage(field_->hWnd(), ui::WM_MOUSEMOVE, 0, (5 << 16) | 5);
  ui::SendMessage(field_->hWnd(), CMessageHook::kMessageHookNotification, 0, 0);
  EXPECT_EQ(hook.log, (std::vector<std::string>{"command 42", "mouse 512 value 5", "move", "notify 1863"}));
  // Attaching another interface only replaces the one held.
  CRecordingHook second;
  field_->AttachMessageHook(&second, 9);
  EXPECT_EQ(hook.releases, 1);
  ui::SendMessage(field_->hWnd(), ui::WM_MOUSEMOVE, 0, 0);
  EXPECT_EQ(second.log.front(), "mouse 512 value 5") << "the hook keeps its value";
  field_->DetachMessageHook();
  EXPECT_EQ(second.releases, 1);
  EXPECT_EQ(field_->pMessageHook, nullptr);
}

TEST_F(MessageHookTest, TheWindowsEndShutsTheHookDown) {
  CRecordingHook hook;
  field_->AttachMessageHook(&hook, 1);
  field_->DestroyOwnWindow();
  EXPECT_EQ(hook.log.back(), "shutdown");
  EXPECT_EQ(hook.releases, 1);
  EXPECT_EQ(field_->pMessageHook, nullptr);
}

}  // namespace
