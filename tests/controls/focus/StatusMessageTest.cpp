#include <gtest/gtest.h>

#include <string>

#include "controls/objectmodel/application/Application.h"
#include "platform/display/Backend.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

namespace ui = platform::ui;
using namespace testkinds;

// A window whose status bar is a spied window.
class CStatusWindow final : public CTestField<kWindowKind>, public CWindowFieldList {
 public:
  ~CStatusWindow() override { ClearFields(); }
  ui::Hwnd hStatusBar() noexcept override { return bar; }
  ui::Hwnd bar = 0;

 protected:
  CField* pOwnerField() noexcept override { return this; }
  void OwnerLearns(CField* field) noexcept override { field->pWindow = this; }
  void OwnerForgets(CField* field) noexcept override { field->pWindow = nullptr; }
};

class StatusMessage : public KindsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    KindsTest::SetUp();
    IFieldWindowPart* part = nullptr;
    ASSERT_EQ(nCreateFieldOfKind<CStatusWindow>(&part), 0);
    window_ = static_cast<CStatusWindow*>(pFieldOfInterface(part));
    window_->SetName(u"Orders");
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 150}));
    window_->bar = ui::CreateWindow(0, ui::MessageSpy::ClassName(), u"", ui::WS_CHILD | ui::WS_VISIBLE, 0, 130, 200,
                                    20, window_->hWnd(), 0, nullptr, nullptr);
    field_ = Make();
    field_->SetName(u"Amount");
    field_->nDescX = 10, field_->nDescY = 10, field_->nDescWidth = 40, field_->nDescHeight = 20;
    window_->AddField(field_);
    ASSERT_TRUE(field_->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  }
  void TearDown() override {
    field_->nReleaseReference();
    window_->nReleaseReference();
    KindsTest::TearDown();
  }
  ui::MessageSpy spy_;
  CStatusWindow* window_ = nullptr;
  CPlainField* field_ = nullptr;
};

TEST_F(StatusMessage, EnteringAFieldShowsItsMessageInTheStatusBar) {
  field_->pszBaseText4 = u"Amount due";
  std::u16string shown;
  uint32_t part = 99;
  spy_.SetHandler([&](const ui::MessageSpy::Entry& entry) -> std::optional<int32_t> {
    if (entry.message != 1035) return std::nullopt;
    shown = reinterpret_cast<const char16_t*>(uintptr_t(uint32_t(entry.lParam)));
    part = entry.wParam;
    return 1;
  });
  ASSERT_TRUE(field_->bOnEnter(CField::kReasonUser));
  ASSERT_EQ(spy_.Count(window_->bar, 1035), 1u);
  EXPECT_EQ(part, 0u);
  EXPECT_EQ(shown, u"Amount due");
  // A field that cannot be entered shows nothing.
  field_->nState = CField::kGreyed;
  EXPECT_FALSE(field_->bOnEnter(CField::kReasonUser));
  EXPECT_EQ(spy_.Count(window_->bar, 1035), 1u);
}

TEST_F(StatusMessage, TheCurrentFieldIsNamedAfterItsWindow) {
  field_->SetCurrentFieldName();
  CApplication* application = pTheApplication();
  ASSERT_NE(application, nullptr);
  EXPECT_EQ(application->CurrentFieldName(), u"Orders.Amount");
  EXPECT_EQ(application->pCurrentField(), static_cast<ILanguageObject*>(field_));
  application->SetCurrentField(nullptr, u"");
}

}  // namespace
