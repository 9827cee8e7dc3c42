/*
 * Carries a field's description and appearance to other fields as bytes, and checks that a
 * description buffer survives the round trip while unfit input is refused without touching the
 * field. A second fixture opens a window with three fields side by side, remakes a field's window
 * and compares the new one with what was noted of the old.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "platform/display/Backend.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

namespace ui = platform::ui;
using namespace testkinds;

class DescriptionCopies : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    source_ = Make();
    // The source gets a name, caption, size and colour of its own, while the target stays as it
    // was made, so a value found on the target must have been copied.
    source_->SetName(u"Amount");
    source_->pszCaption = u"Total";
    source_->nDescX = 5, source_->nDescWidth = 70;
    source_->Appearance().background = 0x00123456;
    target_ = Make();
  }
  void TearDown() override {
    source_->nReleaseReference();
    target_->nReleaseReference();
    KindsTest::TearDown();
  }
  CTypedValue Buffer(const std::vector<uint8_t>& bytes) {
    CTypedValue value;
    value.nSetFromBytes(bytes.data(), uint32_t(bytes.size()), kTypeBuffer);
    return value;
  }
  // The content pointer refers to memory of the local value, so the bytes are copied out before
  // the function returns.
  std::vector<uint8_t> BufferOf(CField* field) {
    CTypedValue out;
    field->GetDescriptionBuffer(&out);
    EXPECT_EQ(out.nType(), kTypeBuffer);
    const void* content = nullptr;
    uint32_t size = 0;
    out.nGetContentPtr(&content);
    out.nGetContentSize(&size);
    const auto* bytes = static_cast<const uint8_t*>(content);
    return std::vector<uint8_t>(bytes, bytes + size);
  }
  CPlainField* source_ = nullptr;
  CPlainField* target_ = nullptr;
};

TEST_F(DescriptionCopies, TheDescriptionAndTheAppearanceCopyBetweenFields) {
  std::vector<uint8_t> description;
  ASSERT_TRUE(source_->CopyDescriptionTo(description));
  target_->ReadDescriptionFrom(description);
  EXPECT_EQ(std::u16string(target_->pszGetName()), u"Amount");
  EXPECT_EQ(target_->pszCaption, u"Total");
  EXPECT_EQ(target_->nDescWidth, 70);
  CPlainField* other = Make();
  // A new colour, so that the appearance copied now cannot be mistaken for the one set up by the
  // fixture.
  source_->Appearance().background = 0x00654321;
  std::vector<uint8_t> appearance;
  ASSERT_TRUE(source_->CopyAppearanceTo(appearance));
  other->ReadAppearanceFrom(appearance);
  EXPECT_EQ(other->Appearance().background, 0x00654321u);
  EXPECT_EQ(other->Appearance().applied, 1) << "the appearance applies itself";
  EXPECT_EQ(other->pszCaption, u"") << "only the appearance is copied";
  other->nReleaseReference();
}

TEST_F(DescriptionCopies, TheDescriptionBufferRoundTripsAndRefusesOtherInput) {
  const std::vector<uint8_t> whole = BufferOf(source_);
  // Guards the index below; the buffer starts with the kind, and its first byte alone equals
  // kPlainKind.
  ASSERT_GT(whole.size(), 4u);
  EXPECT_EQ(whole[0], kPlainKind);
  CTypedValue good = Buffer(whole);
  ASSERT_TRUE(target_->bSetDescriptionBuffer(&good));
  EXPECT_EQ(target_->pszCaption, u"Total");
  // Comparing bytes covers the whole description, including members that this test does not name.
  EXPECT_EQ(BufferOf(target_), whole);

  // Each refused input has one fault: another kind in front, the last byte missing, three bytes in
  // total, or a value that is text and not a buffer.
  std::vector<uint8_t> otherKind = whole;
  otherKind[0] = kWindowKind;
  std::vector<uint8_t> shortByOne(whole.begin(), whole.end() - 1);
  CTypedValue text;
  text.SetString(u"Total");
  CTypedValue buffers[] = {Buffer(otherKind), Buffer(shortByOne), Buffer({4, 0, 0}), text};
  for (CTypedValue& value : buffers) {
    // A fresh field per row, so that a caption changed by one row cannot hide in the next.
    CPlainField* fresh = Make();
    fresh->pszCaption = u"kept";
    EXPECT_FALSE(fresh->bSetDescriptionBuffer(&value)) << "row " << &value - buffers;
    // Taking the code also clears it, so the next row has to raise its own error.
    EXPECT_EQ(TakePendingCode(), kErrInvalidDescriptionBuffer);
    EXPECT_EQ(fresh->pszCaption, u"kept") << "a refused buffer leaves the field as it was";
    fresh->nReleaseReference();
  }
}

TEST_F(DescriptionCopies, TheSpareTextAndTheWindowHandleAreOperations53And54) {
  // Both operations are called through the language interface, as the language reaches them.
  ILanguageObject* object = source_;
  source_->pszSpare = u"spare";
  // Wrapped in a string to compare the characters and not the addresses.
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(object->Reserved54(0, 0))), u"spare");
  EXPECT_EQ(object->Reserved53(0, 0), nullptr) << "no window yet";
}

// Keeps three sibling fields in one open window, so that the middle one has a neighbour on either
// side and its place among them can be checked.
class WindowRemaking : public KindsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    KindsTest::SetUp();
    window_ = Make<CTestWindow>(kWindowKind);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 150}));
    for (int i = 0; i < 3; ++i) {
      CPlainField* field = Make();
      // The fields start at 10, 30 and 50 and are 30 wide, so neighbours overlap by 10.
      field->nDescX = field->nX = 10 + 20 * i, field->nDescY = field->nY = 10;
      field->nDescWidth = 30, field->nDescHeight = 20;
      window_->AddField(field);
      EXPECT_TRUE(field->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
      fields_.push_back(field);
    }
  }
  void TearDown() override {
    for (CField* field : fields_) field->nReleaseReference();
    window_->nReleaseReference();
    KindsTest::TearDown();
  }
  CTestWindow* window_ = nullptr;
  std::vector<CPlainField*> fields_;
};

TEST_F(WindowRemaking, ARemadeWindowKeepsItsPlaceRectangleAndVisibility) {
  CPlainField* middle = fields_[1];
  // The handle, the previous sibling and the rectangle are noted first, because the old window no
  // longer exists after RecreateWindow.
  const ui::Hwnd old = middle->hWnd();
  const ui::Hwnd before = ui::RelatedWindow(old, ui::GW_HWNDPREV);
  ui::Rect oldRect{};
  ui::WindowRect(old, &oldRect);
  middle->RecreateWindow();
  ASSERT_NE(middle->hWnd(), 0u);
  EXPECT_FALSE(ui::IsWindow(old));
  EXPECT_TRUE(ui::IsWindowVisible(middle->hWnd()));
  // The same previous sibling means that the new window was put back in the old one's place in the
  // order, not at an end of it.
  EXPECT_EQ(ui::RelatedWindow(middle->hWnd(), ui::GW_HWNDPREV), before);
  ui::Rect rect{};
  ui::WindowRect(middle->hWnd(), &rect);
  EXPECT_EQ(rect.left, oldRect.left);
  EXPECT_EQ(rect.top, oldRect.top);
  EXPECT_EQ(rect.Width(), oldRect.Width());
  EXPECT_EQ(pFieldPartFromHwnd(middle->hWnd()), middle) << "the new window leads to the field";
  // Hidden through the window and not through the field, so the remade window has to follow the
  // state of the old one.
  ui::ShowWindow(fields_[2]->hWnd(), 0);
  fields_[2]->RecreateWindow();
  EXPECT_FALSE(ui::IsWindowVisible(fields_[2]->hWnd())) << "a hidden window is made hidden";
}

}  // namespace
