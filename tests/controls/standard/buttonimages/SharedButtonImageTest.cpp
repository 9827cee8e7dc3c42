// The buttons of a window share the state image they name: the second
// button given the same name shows the image the first one loaded.
#include <gtest/gtest.h>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/standard/button/Button.h"
#include "tests/controls/images/ImageComponentHarness.h"
#include "tests/controls/windows/FormWindowFixture.h"

namespace {

using namespace windowfixtures;

class SharedButtonImage : public FormWindowTest {
 protected:
  void SetUp() override {
    images_.Start("kp-shared-btnimg");
    FormWindowTest::SetUp();
    pTheApplication()->SetComponentManager(images_.pManager());
    images_.WriteBmp("states.bmp", 20, 20, [](int32_t, int32_t) { return imagetest::kRed; });
    images_.WriteBmp("other.bmp", 20, 20, [](int32_t, int32_t) { return imagetest::kBlue; });
    Opened();
  }
  void TearDown() override {
    FormWindowTest::TearDown();
    images_.Stop();
  }
  CButton* Button(const char16_t* name) { return dynamic_cast<CButton*>(Field(name)); }
  void Name(CButton* button, const char16_t* image) {
    CTypedValue value;
    value.SetString(image);
    button->SetProperty52(&value);
  }

  imagetest::CImageComponentHarness images_;
};

TEST_F(SharedButtonImage, AButtonNamingTheImageOfAnotherShowsThatImage) {
  CButton* ok = Button(u"BTN_OK");
  CButton* cancel = Button(u"BTN_Cancel");
  ASSERT_TRUE(ok && cancel);
  Name(ok, u"states.bmp");
  ASSERT_NE(ok->pStateImage(), nullptr);
  EXPECT_EQ(window_->pFindSharedButtonImage(u"states.bmp", false), ok->pStateImage());
  EXPECT_EQ(window_->pFindSharedButtonImage(u"states.bmp", true), nullptr) << "refused";
  EXPECT_EQ(window_->pFindSharedButtonImage(u"other.bmp", false), nullptr);
  Name(cancel, u"states.bmp");
  EXPECT_EQ(cancel->pStateImage(), ok->pStateImage());
  // Each button holds its own reference: the first one lets go, the
  // second still shows the image.
  Name(ok, u"other.bmp");
  ASSERT_NE(ok->pStateImage(), nullptr);
  EXPECT_NE(ok->pStateImage(), cancel->pStateImage());
  EXPECT_EQ(window_->pFindSharedButtonImage(u"states.bmp", false), cancel->pStateImage());
}

}  // namespace
