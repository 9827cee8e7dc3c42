// A push button's state image: named by property 52, its number of states
// by property 53, loaded through the real image component (kp200img.so,
// bound by the machine's own component manager); the button shows the
// image row of its state; an image file name given as its value becomes
// its pictogram. Also the state-image animator's intervals and the
// library's painting sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/animation/ImageStripAnimation.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/standard/button/Button.h"
#include "controls/standard/button/ButtonPainter.h"
#include "controls/standard/button/StateImageAnimator.h"
#include "platform/ui/Input.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "tests/controls/images/ImageComponentHarness.h"
#include "tests/controls/standard/StandardFixture.h"

namespace standardtest {
namespace {

namespace ui = platform::ui;
using imagetest::kBlue;
using imagetest::kRed;

constexpr uint32_t kLeftButtonDown = 0x0201, kLeftButtonUp = 0x0202, kTimer = 0x0113;

// Adds the image component and one opened push button to the standard fixture. Tests write a
// bitmap file, name it through a property or a value, and read pixels back from a shot of the
// window.
class ButtonStateImage : public StandardTest {
 protected:
  void SetUp() override {
    images_.Start("kp-btnimg");
    StandardTest::SetUp();
    // The application gets the component manager before any image is named, since images are
    // loaded through it.
    pTheApplication()->SetComponentManager(images_.pManager());
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 100}));
    const Bytes record =
        Record(CButton::kControlType, {0, 0, 0, 0, 0}, u"", 1, fixture::WriteStateSetDescRecord({}));
    button_ = dynamic_cast<CButton*>(Load({record}));
    ASSERT_NE(button_, nullptr);
    ASSERT_TRUE(button_->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    ui::RunUntilIdle();
  }
  // The reverse of the setup: the controls and the images they hold go first, the image component
  // last.
  void TearDown() override {
    StandardTest::TearDown();
    images_.Stop();
  }
  // Calls a property setter with a typed value: the text when there is one, else the number. A
  // null text is what selects the number.
  void Set(ILanguageObject* (CButton::*setter)(CTypedValue*), const char16_t* text, int32_t number) {
    CTypedValue value;
    if (text) value.SetString(text);
    else value.SetInt32(number);
    (button_->*setter)(&value);
  }
  void Assign(const char16_t* text) {
    CTypedValue value;
    value.SetString(text);
    button_->AssignValue(&value);
  }
  // A grid of two 40 x 20 state images: red over blue.
  void GiveTwoStateImage() {
    // With two states the height of 40 splits into two rows of 20: y 0 to 19 is red for state 1, y
    // 20 to 39 blue for state 2.
    images_.WriteBmp("states.bmp", 40, 40, [](int32_t, int32_t y) { return y < 20 ? kRed : kBlue; });
    Set(&CButton::SetProperty53, nullptr, 2);
    Set(&CButton::SetProperty52, u"states.bmp", 0);
    ASSERT_NE(button_->pStateImage(), nullptr) << "the image loads through the image component";
  }
  // Takes a new shot at each call, so it sees the current painting. The pixel lies 4 in from the
  // corner of the caption area, clear of its edge.
  uint32_t ImagePixel() {
    const auto shot = images_.Shot(window_->hWnd(), button_->hWnd());
    const ui::Rect area = button_->pPainter()->rcCaption;
    return shot(area.left + 4, area.top + 4);
  }
  int32_t Send(uint32_t message, uint32_t wParam, int32_t lParam) {
    return ui::SendMessage(button_->hWnd(), message, wParam, lParam);
  }

  imagetest::CImageComponentHarness images_;
  CButton* button_ = nullptr;
};

TEST_F(ButtonStateImage, ThePressedButtonShowsTheRowOfItsPressedState) {
  GiveTwoStateImage();
  EXPECT_EQ(ImagePixel(), kRed) << "the normal state's row";
  // The shift binds tighter than the or, so lParam is y 5 in the high word and x 5 in the low one,
  // a point on the button.
  Send(kLeftButtonDown, 0, 5 << 16 | 5);
  ASSERT_EQ(button_->nVisualState(), CButton::kPressed);
  EXPECT_EQ(ImagePixel(), kBlue) << "the pressed state's row";
  EXPECT_EQ(button_->pStateImages()->nLastState(), 2);
  Send(kLeftButtonUp, 0, 5 << 16 | 5);
  EXPECT_EQ(ImagePixel(), kRed);
}

TEST_F(ButtonStateImage, AStateOfSeveralImagesMovesOnAtEachTickOfItsTimer) {
  // A grid of three columns and two rows with cells of 20 x 20. The normal state's row is red,
  // green, blue; the other row is white, so a wrong row would show at once.
  images_.WriteBmp("anim.bmp", 60, 40, [](int32_t x, int32_t y) {
    const uint32_t columns[] = {kRed, imagetest::kGreen, kBlue};
    return y < 20 ? columns[x / 20] : imagetest::kWhite;
  });
  Set(&CButton::SetProperty53, nullptr, 2);
  Set(&CButton::SetProperty52, u"anim.bmp", 0);
  ASSERT_NE(button_->pStateImage(), nullptr);
  CStateImageAnimator* states = button_->pStateImages();
  states->SetStates(2, 3);
  EXPECT_EQ(ImagePixel(), kRed) << "the normal state's first image";
  ASSERT_TRUE(states->pAnimation()->bRunning()) << "a state of three images animates";
  // The first image was already seen, so the ticks give the second, the third and then the first
  // again.
  const uint32_t expected[] = {imagetest::kGreen, kBlue, kRed};
  for (uint32_t colour : expected) {
    // The tick is sent by hand, which makes the sequence independent of real time.
    Send(kTimer, CStateImageAnimator::kTimerId, 0);
    EXPECT_EQ(ImagePixel(), colour);
  }
}

TEST_F(ButtonStateImage, TheStatesAreTheGridOfTheAnimationAndAStateTheGridLacksIsTheNormalOne) {
  GiveTwoStateImage();
  CStateImageAnimator* states = button_->pStateImages();
  states->PrepareStates(button_->pStateImage(), 2);
  CTypedValue down;
  // The strip's own settings are numbered after those of the base animation, hence the offset.
  states->pAnimation()->GetSettingValue(CAnimatedPicture::kBaseSettingCount + CImageStripAnimation::kImagesDown,
                                        &down);
  int32_t rows = 0;
  ASSERT_EQ(down.nGetInt32(&rows), 0);
  EXPECT_EQ(rows, 2);
  button_->bFocused = true;  // the focused state 4 is not in a grid of two
  EXPECT_EQ(button_->nImageState(), 1);
  EXPECT_EQ(states->ShowState(button_->nImageState()), 0) << "cell 0: the normal row";
}

// A greyed button shows its disabled picture even when it is down or the
// default button.
TEST_F(ButtonStateImage, EachStateShowsItsPictureAndAGreyedButtonItsDisabledOne) {
  // Greyed comes before all else and gives 3. The pressed and the toggled-down button both show 2,
  // and the default button 4.
  struct Row {
    const char* what;
    bool greyed, pressed, toggledDown, isDefault;
    int32_t picture;
  } rows[] = {{"normal", false, false, false, false, 1},      {"pressed", false, true, false, false, 2},
              {"toggled down", false, false, true, false, 2}, {"default", false, false, false, true, 4},
              {"greyed", true, false, false, false, 3},       {"greyed and pressed", true, true, false, false, 3},
              {"greyed and down", true, false, true, false, 3}, {"greyed default", true, false, false, true, 3}};
  // Five states keep pictures 2, 3 and 4 inside the grid; with fewer, a missing one would fall
  // back to 1 and hide a wrong choice.
  Set(&CButton::SetProperty53, nullptr, 5);
  for (const Row& row : rows) {
    button_->ApplyState(row.greyed ? CField::kGreyed : CField::kActive);
    // Set before the visual state: a toggle button that is still down would refuse to go back to
    // normal, and the row after it would start pressed.
    button_->bToggle = button_->bChecked = row.toggledDown;
    button_->SetVisualState(row.pressed ? CButton::kPressed : CButton::kNormal);
    button_->bDefault = row.isDefault;
    EXPECT_EQ(button_->nImageState(), row.picture) << row.what;
  }
}

// An image file name given as the button's value becomes its pictogram:
// its first state picture (of two) stands before the caption; any other
// value becomes the caption and leaves the pictogram.
TEST_F(ButtonStateImage, AnImageFileNameGivenAsItsValueBecomesItsPictogram) {
  // With two state pictures the width of 40 gives 20 for each: red on the left, blue on the right.
  images_.WriteBmp("pic.bmp", 40, 20, [](int32_t x, int32_t) { return x < 20 ? kRed : kBlue; });
  button_->nPictogramStates = 2;
  Assign(u"pic.bmp");
  ASSERT_NE(button_->pPictogram(), nullptr);
  EXPECT_EQ(button_->pszPictogramName, u"pic.bmp");
  EXPECT_EQ(button_->nGetPictogramWidth(), 20);
  const auto shot = images_.Shot(window_->hWnd(), button_->hWnd());
  const ui::Rect caption = button_->pPainter()->rcCaption;
  const int32_t middle = (caption.top + caption.bottom) / 2;
  // The picture is 20 wide and stands left of the caption, so 10 pixels before the caption falls
  // inside it.
  EXPECT_EQ(shot(caption.left - 10, middle), kRed) << "the first state picture before the caption";
  EXPECT_NE(shot(caption.left + 10, middle), kBlue) << "the second picture is not shown";
  Assign(u"Continuer");
  EXPECT_EQ(button_->pszCaption, u"Continuer");
  EXPECT_EQ(button_->pszPictogramName, u"pic.bmp");
  Assign(u"missing.bmp");
  EXPECT_EQ(button_->pszCaption, u"missing.bmp") << "an image that does not load leaves the text as the caption";
}

TEST_F(ButtonStateImage, OnlyANameWithAnImageExtensionIsAnImageFileName) {
  // The extension may be in upper case, and a second colon in the path rules the name out. The
  // length limit is 260 characters: 256 and ".png" just fit, 257 and ".png" make 261 and do not.
  const struct {
    std::u16string text;
    bool image;
  } rows[] = {{u"icon.PNG", true},       {u"C:\\img\\a.bmp", true}, {u"a.kvp", false},
              {u"b.KPP", false},         {u"c.tlp", false},         {u"noextension", false},
              {u"c:\\x:y.png", false}, {std::u16string(257, u'a') + u".png", false},
              {std::u16string(256, u'a') + u".png", true}};
  for (const auto& row : rows)
    EXPECT_EQ(bIsImageFileName(row.text), row.image) << std::string(row.text.begin(), row.text.begin() + std::min<size_t>(row.text.size(), 20));
}

TEST_F(ButtonStateImage, APngBufferIsKnownByItsSignatureAndALongBufferIsNoFileName) {
  // The signature is the first four bytes, yet a buffer of just those four is not accepted; one
  // more byte has to follow.
  const uint8_t png[] = {0x89, 'P', 'N', 'G', 0};
  const struct {
    std::vector<uint8_t> bytes;
    bool isPng;
  } rows[] = {{std::vector<uint8_t>(png, png + 5), true},
              {std::vector<uint8_t>(png, png + 4), false},
              {{0x88, 'P', 'N', 'G', 0}, false}};
  for (const auto& row : rows) {
    CTypedValue value;
    value.nSetFromBytes(row.bytes.data(), uint32_t(row.bytes.size()), kTypeBuffer);
    EXPECT_EQ(bIsPngBuffer(value), row.isPng) << row.bytes.size() << " bytes";
  }
  images_.WriteBmp("pic.bmp", 20, 20, [](int32_t, int32_t) { return kRed; });
  // The buffer begins with the name of a file that exists, so its length is what keeps it from
  // being loaded.
  std::string name = "pic.bmp";
  name.resize(600, ' ');
  CTypedValue longValue;
  longValue.nSetFromBytes(name.data(), uint32_t(name.size()), kTypeBuffer);
  button_->AssignValue(&longValue);
  EXPECT_EQ(button_->pPictogram(), nullptr) << "600 bytes are never taken for a file name";
}

// A buffer longer than a file name holds the picture's bytes: from 261
// bytes it is loaded from memory and becomes the pictogram, without a
// name; up to 260 bytes it stays a text, the caption.
TEST_F(ButtonStateImage, APictureBufferGivenAsItsValueBecomesItsPictogram) {
  std::vector<uint8_t> bmp = imagetest::Bmp(4, 4, [](int32_t, int32_t) { return kRed; });
  // Ensures that the resizing below adds zeros behind a complete picture and never cuts into it.
  ASSERT_LT(bmp.size(), 260u);
  const struct {
    size_t bytes;
    bool image;
  } rows[] = {{260, false}, {261, true}, {2000, true}};
  for (const auto& row : rows) {
    // Puts a known caption back, so that the 260-byte row can show that the buffer replaced it.
    Assign(u"Texte");
    CImageInterface* before = button_->pPictogram();
    bmp.resize(row.bytes, 0);
    CTypedValue value;
    value.nSetFromBytes(bmp.data(), uint32_t(bmp.size()), kTypeBuffer);
    button_->AssignValue(&value);
    // The pointer is compared with the earlier one and not with null, because the 2000-byte row
    // starts with the pictogram of the 261-byte row.
    EXPECT_EQ(button_->pPictogram() != before, row.image) << row.bytes << " bytes";
    EXPECT_EQ(button_->pszPictogramName, u"") << row.bytes << " bytes";
    if (row.image) EXPECT_EQ(button_->nGetPictogramWidth(), 4);
    else EXPECT_NE(button_->pszCaption, u"Texte") << row.bytes << " bytes are the caption";
  }
  // Six bytes are far below the 261 that other pictures need: the signature alone sends the buffer
  // to the picture loader. Loading fails and the old pictogram stays.
  const uint8_t brokenPng[] = {0x89, 'P', 'N', 'G', 0, 0};
  CImageInterface* before = button_->pPictogram();
  CTypedValue png;
  png.nSetFromBytes(brokenPng, sizeof brokenPng, kTypeBuffer);
  button_->AssignValue(&png);
  EXPECT_EQ(button_->pPictogram(), before) << "a short PNG buffer is read as a picture, and this one fails";
}

// A click goes through a toggle button's click action, which puts it down
// or up: it shows its pressed picture while it is down.
TEST_F(ButtonStateImage, AClickPutsAToggleButtonDownAndTheNextOneUp) {
  GiveTwoStateImage();
  button_->bToggle = true;
  Send(kLeftButtonDown, 0, 5 << 16 | 5);
  Send(kLeftButtonUp, 0, 5 << 16 | 5);
  EXPECT_TRUE(button_->bChecked);
  EXPECT_EQ(button_->nVisualState(), CButton::kPressed);
  EXPECT_EQ(ImagePixel(), kBlue) << "down";
  // Asking for the normal look has no effect while the button is checked; the next click has to
  // clear bChecked first.
  button_->SetVisualState(CButton::kNormal);
  EXPECT_EQ(button_->nVisualState(), CButton::kPressed) << "a toggle button that is down stays pressed";
  Send(kLeftButtonDown, 0, 5 << 16 | 5);
  Send(kLeftButtonUp, 0, 5 << 16 | 5);
  EXPECT_FALSE(button_->bChecked);
  EXPECT_EQ(ImagePixel(), kRed) << "up";
}

// Held down, the button stays pressed; released, it shows the hovered look
// when the pointer is over it, else the normal one.
TEST_F(ButtonStateImage, AButtonHeldDownStaysPressedAndItsReleaseFollowsThePointer) {
  GiveTwoStateImage();
  ui::Point over{5, 5};
  ui::ClientToScreen(button_->hWnd(), &over);
  const struct {
    // The second position is 10 left of a point 5 inside the button, so it lies 5 pixels outside
    // its left edge.
    ui::Point cursor;
    int32_t released;
  } rows[] = {{over, CButton::kHovered}, {{over.x - 10, over.y}, CButton::kNormal}};
  for (const auto& row : rows) {
    button_->SetHeldDown(true);
    EXPECT_TRUE(button_->bHeldDown());
    button_->SetVisualState(CButton::kNormal);
    EXPECT_EQ(button_->nVisualState(), CButton::kPressed);
    EXPECT_EQ(ImagePixel(), kBlue);
    // The pointer is placed before the release, because the release chooses the look from where
    // the pointer is at that moment.
    ui::SetCursorPosition(row.cursor.x, row.cursor.y);
    button_->SetHeldDown(false);
    EXPECT_FALSE(button_->bHeldDown());
    EXPECT_EQ(button_->nVisualState(), row.released);
  }
  EXPECT_EQ(ImagePixel(), kRed);
}

TEST_F(ButtonStateImage, AButtonWithoutImageShowsNothingAndLeavesTimersAlone) {
  // Without an image there is no cell to show, which is reported as -1; cell 0 would be the first
  // picture.
  EXPECT_EQ(button_->pStateImages()->ShowState(1), -1);
  // An answer of 0 says that the tick was not used.
  EXPECT_EQ(button_->pStateImages()->OnTimer(CStateImageAnimator::kTimerId, 1), 0);
  GiveTwoStateImage();
  EXPECT_EQ(button_->pStateImages()->OnTimer(CStateImageAnimator::kTimerId + 1, 1), 0)
      << "not the animation's timer";
  Send(kTimer, CStateImageAnimator::kTimerId, 0);  // a stray tick changes nothing
  EXPECT_EQ(ImagePixel(), kRed);
}

TEST_F(ButtonStateImage, TheDefaultButtonPulsesItsStatesOneAndFourSlowly) {
  // The slow 200 needs both the default button and state 1 or 4. Other states of the default
  // button, and the same states of an ordinary one, run at 25.
  struct Row {
    bool isDefault;
    int32_t state;
    uint32_t interval;
  } rows[] = {{true, 1, 200}, {true, 4, 200}, {true, 2, 25}, {true, 5, 25}, {false, 1, 25}, {false, 4, 25}};
  for (const Row& row : rows) {
    button_->bDefault = row.isDefault;
    EXPECT_EQ(button_->pStateImages()->nStateInterval(row.state, false), row.interval)
        << row.isDefault << " state " << row.state;
  }
  EXPECT_EQ(nHoldLastImageInterval(true), 3000u);
  EXPECT_EQ(nHoldLastImageInterval(false), 25u);
}

TEST(PaintSequence, RunsUpToTheTopThenStartsAgainAtOneNotZero) {
  int32_t value = nNextPaintSequence();
  EXPECT_GE(value, 1);
  // The sequence is shared by the library, so painting in earlier tests may have moved it and the
  // start is unknown. The loop allows 0x10002 steps, more than one full round of 0x10000 values,
  // and its limit keeps a sequence that misses the top from looping for ever.
  for (int32_t i = 0; i <= 0x10001 && value != 0x10000; ++i) value = nNextPaintSequence();
  ASSERT_EQ(value, 0x10000);
  EXPECT_EQ(nNextPaintSequence(), 1);
  EXPECT_EQ(nNextPaintSequence(), 2);
}

}  // namespace
}  // namespace standardtest
