// A field taken out of an open window.
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/objectmodel/application/Application.h"
#include "controls/standard/menus/Menu.h"
#include "tests/controls/windows/FormWindowFixture.h"

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;

class DetachField : public FormWindowTest {
 protected:
  // The field, kept alive by the test, leaves the opened window.
  CField* Detach(const char16_t* name) {
    CField* field = Field(name);
    // The reference is taken before the window lets the field go, since the window's may be the
    // last one. The tests read the field afterwards, and whoever calls Detach has to release it.
    field->nAddReference();
    window_->DetachField(field);
    // Lets the messages posted by the detaching run, so the focus has settled before a test looks
    // at it.
    ui::RunUntilIdle();
    return field;
  }
  // Compares pointers only, so it tells whether the window still lists the field independently of
  // the lookup by name.
  bool bListed(CField* field) {
    return std::find(window_->Fields.begin(), window_->Fields.end(), field) != window_->Fields.end();
  }
};

TEST_F(DetachField, TheCurrentFieldLeavesAndTheFocusMovesToTheNextInTabOrder) {
  window_ = Loaded(FormWindow());
  ASSERT_TRUE(Open(window_, false));
  ui::RunUntilIdle();
  ASSERT_EQ(FocusName(), u"EDT_First");
  ASSERT_EQ(window_->pCurrentField, Field(u"EDT_First"));
  CField* first = Detach(u"EDT_First");
  EXPECT_EQ(FocusName(), u"EDT_Second");
  EXPECT_EQ(window_->pCurrentField, Field(u"EDT_Second"));
  EXPECT_EQ(window_->pFocusField, Field(u"EDT_Second"));
  // The focus has just moved away from EDT_First, which would normally make it the previous one. A
  // pointer kept here would dangle once the last reference is gone.
  EXPECT_EQ(window_->pPreviousFocusField, nullptr) << "the window's focus records forget it";
  EXPECT_EQ(Field(u"EDT_First"), nullptr) << "its name is gone";
  EXPECT_FALSE(bListed(first));
  EXPECT_FALSE(first->hWnd());
  EXPECT_EQ(first->pContainer, nullptr);
  EXPECT_EQ(first->pWindow, nullptr);
  first->nReleaseReference();
}

TEST_F(DetachField, APreviousFieldIsForgottenAndThePopupMenusBoundToItGo) {
  window_ = Loaded(FormWindow());
  ASSERT_TRUE(Open(window_, false));
  Focus(u"EDT_First");
  // Moving the focus on makes EDT_First the previous field, so a field that is not the current one
  // gets detached.
  Focus(u"EDT_Second");
  ASSERT_EQ(window_->pPreviousField, Field(u"EDT_First"));
  ASSERT_EQ(window_->PopupMenus.size(), 1u);
  dynamic_cast<CMenu*>(window_->PopupMenus[0])->SetContextField(Field(u"EDT_First"));
  // The application keeps a current field of its own. It is set by hand here, because the focus is
  // already on EDT_Second.
  pTheApplication()->SetCurrentField(Field(u"EDT_First"), u"WIN_Form.EDT_First");
  CField* first = Detach(u"EDT_First");
  EXPECT_EQ(pTheApplication()->pCurrentField(), nullptr) << "the application lets go of it";
  EXPECT_EQ(window_->pPreviousField, nullptr);
  EXPECT_EQ(window_->pCurrentField, Field(u"EDT_Second"));
  EXPECT_EQ(FocusName(), u"EDT_Second") << "the focus stays where it is";
  EXPECT_TRUE(window_->PopupMenus.empty());
  EXPECT_EQ(window_->pFindPopupMenu(u"MENU_Context"), nullptr);
  first->nReleaseReference();
}

TEST_F(DetachField, AFieldOfAnotherWindowIsLeftAlone) {
  window_ = Loaded(FormWindow());
  ASSERT_TRUE(Open(window_, false));
  CWindow* other = Loaded(FormWindow());
  ASSERT_TRUE(Open(other, false));
  CField* foreign = other->pFindField(u"EDT_Second");
  // Both windows come from the same description and both have an EDT_Second. A detach that went by
  // name would take out this window's own field, which the last check would notice.
  window_->DetachField(foreign);
  EXPECT_EQ(other->pFindField(u"EDT_Second"), foreign);
  EXPECT_TRUE(foreign->hWnd());
  EXPECT_NE(Field(u"EDT_Second"), nullptr);
}

}  // namespace
