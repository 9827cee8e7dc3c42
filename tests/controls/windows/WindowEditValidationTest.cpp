// A validation button's click waits for the window's edit fields: the
// first one that refuses its content shows its error and takes the focus.
#include <gtest/gtest.h>

#include "platform/MessageBox.h"
#include "tests/controls/windows/FormWindowFixture.h"

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;

// The boxes shown meanwhile, each answered at once.
struct ShownBoxes {
  // The hook is a plain function, so the object that collects the texts comes in through the
  // context pointer. The returned 1 is the answer to the box, so no test waits for a user.
  static int32_t Show(void* context, uint32_t, std::u16string_view text, std::u16string_view, uint32_t) {
    static_cast<ShownBoxes*>(context)->texts.emplace_back(text);
    return 1;
  }
  // The installed hook holds this object's address, so the destructor has to put the earlier hook
  // back before the object goes.
  ShownBoxes() : previous(platform::InstallMessageBoxHook({&Show, this, nullptr})) {}
  ~ShownBoxes() { platform::InstallMessageBoxHook(previous); }
  platform::MessageBoxHook previous;
  std::vector<std::u16string> texts;
};

class WindowEditValidation : public FormWindowTest {
 protected:
  CButton* Ok() { return dynamic_cast<CButton*>(Field(u"BTN_OK")); }
  CEdit* Edit(const char16_t* name) { return dynamic_cast<CEdit*>(Field(name)); }
};

TEST_F(WindowEditValidation, AValidationButtonIsNotClickedWhileAnEditFieldRefusesItsContent) {
  Opened();
  Focus(u"EDT_First");
  Edit(u"EDT_Second")->bMandatory = 1;
  // Both fields are empty and mandatory, so both would refuse; only EDT_Second, the first of them,
  // may show its error and take the focus.
  Edit(u"EDT_Third")->bMandatory = 1;
  Ok()->nButtonKind = CButton::kValidationButton;
  ShownBoxes boxes;
  Ok()->Click();
  ui::RunUntilIdle();
  EXPECT_TRUE(std::find(log.begin(), log.end(), u"click BTN_OK") == log.end());
  ASSERT_EQ(boxes.texts.size(), 1u) << "only the first refusal is shown";
  EXPECT_NE(boxes.texts[0].find(u"EDT_Second"), std::u16string::npos);
  EXPECT_EQ(FocusName(), u"EDT_Second");
  Edit(u"EDT_Second")->SetControlText(u"filled", true);
  Edit(u"EDT_Third")->SetControlText(u"filled", true);
  // Cleared so that a click found below can only come from the second attempt.
  log.clear();
  Ok()->Click();
  ui::RunUntilIdle();
  EXPECT_TRUE(std::find(log.begin(), log.end(), u"click BTN_OK") != log.end());
  // Still the one box of the first attempt: filled fields raise no new one.
  EXPECT_EQ(boxes.texts.size(), 1u);
}

TEST_F(WindowEditValidation, AnotherButtonIsClickedWhateverTheEditFieldsHold) {
  Opened();
  // The field would refuse its empty content, but the button keeps its described kind, so the
  // fields are not asked.
  Edit(u"EDT_Second")->bMandatory = 1;
  ShownBoxes boxes;
  Ok()->Click();
  ui::RunUntilIdle();
  EXPECT_TRUE(std::find(log.begin(), log.end(), u"click BTN_OK") != log.end());
  EXPECT_TRUE(boxes.texts.empty());
}

}  // namespace
