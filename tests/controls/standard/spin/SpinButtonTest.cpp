/*
 * Tests a spin button field from its stored record to its painted pixels. SpinSpec and SpinPart
 * build the record bytes, LoadSpin turns them into a field, and Open also gives that field a
 * window and attaches an event counter. Tests of loading and writing back need only a loaded
 * field, while those that send mouse, key and timer messages or take screenshots call Open first.
 * SpinButtonImages adds the image component for pictures read from files. The fixture shares spin_
 * and counter_ between its helpers and the tests, and TearDown detaches the counter before the
 * base fixture cleans up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "common/values/CTypedValue.h"
#include "controls/appearance/descriptions/TextBoxStyleDesc.h"
#include "controls/appearance/imageframes/ImageFrame.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/standard/spin/SpinButton.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/window/Window.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "controls/objectmodel/application/Application.h"
#include "tests/controls/images/ImageComponentHarness.h"
#include "tests/controls/standard/StandardFixture.h"

namespace standardtest {
namespace {

namespace ui = platform::ui;

constexpr uint32_t kLeftButtonDown = 0x0201, kLeftButtonUp = 0x0202, kMouseMove = 0x0200, kKeyDown = 0x0100,
                   kKeyUp = 0x0101, kTimer = 0x0113;

// Counts the up and down events and ignores other codes. The field keeps a plain pointer to it, so
// the counter must stay alive for as long as it is attached.
struct StepCounter final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override {
    ups += event == CSpinButton::kEventUp ? 1 : 0;
    downs += event == CSpinButton::kEventDown ? 1 : 0;
  }
  int ups = 0, downs = 0;
};

// The default values of a record. Index 2 holds the maximum of 100 that the tests expect, and
// indexes 5 and 6 hold the first and repeat delays, 400 and 60. A test changes only what it is
// about.
struct SpinSpec {
  int32_t words[8] = {3, 1, 100, 0, 1, 400, 60, 0};
  int32_t version = 3;
  std::u16string text = u"SPIN";
  int32_t wrap = 0;
  bool rest = true;
};

// Writes the eight words, then the version with two zero words, then the text. From version 2 a
// sized block follows, and only from version 3 does it hold the wrap word, so setting wrap on an
// older version leaves no trace in the bytes.
Bytes SpinPart(const SpinSpec& spec) {
  Bytes out;
  for (int32_t word : spec.words) Put(out, {uint32_t(word)});
  Put(out, {uint32_t(spec.version), 0, 0});
  PutText(out, spec.text);
  if (spec.version >= 2 && spec.rest) {
    Bytes rest;
    if (spec.version >= 3) Put(rest, {uint32_t(spec.wrap)});
    const Bytes sized = Sized(rest);
    out.insert(out.end(), sized.begin(), sized.end());
  }
  return out;
}

// Packs a point the way mouse messages carry it, x in the low 16 bits and y in the high ones:
// At(90, 12) is 0x000C005A. The mask stops the sign bits of a negative x from overwriting y:
// At(-1, 12) is 0x000CFFFF.
int32_t At(int32_t x, int32_t y) { return int32_t(uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF)); }

class SpinButton : public StandardTest {
 protected:
  // Gives null when nothing was loaded or the loaded field is of another class, so callers check
  // the result before using it.
  CSpinButton* LoadSpin(const SpinSpec& spec, const Bytes& looks = {}) {
    return dynamic_cast<CSpinButton*>(Load({Record(CSpinButton::kControlType, SpinPart(spec), u"Label", 1, looks)}));
  }
  // A spin button 120 x 24 in a window on the headless display.
  void Open(const SpinSpec& spec = {}, const Bytes& looks = {}) {
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 100}));
    spin_ = LoadSpin(spec, looks);
    ASSERT_NE(spin_, nullptr) << "type 11 is made by the factory from library start";
    ASSERT_TRUE(spin_->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    // Attached only once the window exists, so counter_ misses anything raised while loading and
    // creating, and the tests can compare exact totals.
    spin_->pEventObserver = &counter_;
    ui::RunUntilIdle();
    spin_->Relayout();
  }
  // counter_ is a member of this fixture, so the field must let go of it before the base class
  // takes the window down. spin_ is null in tests that never called Open.
  void TearDown() override {
    if (spin_) spin_->pEventObserver = nullptr;
    StandardTest::TearDown();
  }
  // The message is handled before the call returns, so a test can check the value on the next line
  // without running the queue.
  int32_t Send(uint32_t message, uint32_t wParam, int32_t lParam) {
    return ui::SendMessage(spin_->hWnd(), message, wParam, lParam);
  }
  int32_t Value() {
    CTypedValue out;
    spin_->GetProperty1(&out);
    int32_t number = 0;
    out.nGetInt32(&number);
    return number;
  }
  // Goes through the property, which keeps the number within the bounds: 150 with a maximum of 100
  // reads back as 100. A test that needs a value out of bounds writes the value field directly.
  void SetValue(int32_t number) {
    CTypedValue in;
    in.SetInt32(number);
    spin_->SetProperty1(&in);
  }

  // The window repainted and shot: a pixel of the field's client area as
  // 0xRRGGBB.
  std::function<uint32_t(int32_t, int32_t)> Shot() {
    ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
    // The redraw only marks the window as needing paint; running the queue lets the painting
    // happen before the screenshot.
    ui::RunUntilIdle();
    // The process id keeps test processes running at the same time from overwriting each other's
    // picture.
    const std::string path = "/tmp/kp-spin-" + std::to_string(getpid()) + ".png";
    EXPECT_TRUE(platform::display::WriteScreenshot(path));
    std::shared_ptr shot = platform::display::ReadPng(path);
    unlink(path.c_str());
    ui::Point origin{0, 0};
    ui::ClientToScreen(spin_->hWnd(), &origin);
    // The function holds the decoded picture and the field's screen origin by value, so it works
    // after the file is gone, but it shows the moment of the shot and not later changes. Without a
    // picture it gives 1, which is neither the black nor the 0xFF0000 that the tests look for.
    return [shot, origin](int32_t x, int32_t y) { return shot ? shot->Read(origin.x + x, origin.y + y) : 1u; };
  }

  CSpinButton* spin_ = nullptr;
  StepCounter counter_;
};

TEST_F(SpinButton, AWindowDescriptionMakesItAndItWritesItBackByteForByte) {
  SpinSpec spec;
  // A value other than the default, so the check on wrap shows that the last block was really
  // read.
  spec.wrap = 1;
  const Bytes record = Record(CSpinButton::kControlType, SpinPart(spec));
  auto* spin = dynamic_cast<CSpinButton*>(Load({record}));
  ASSERT_NE(spin, nullptr);
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(spin->effectiveFirstDelay, 400);
  EXPECT_EQ(spin->effectiveRepeatDelay, 60);
  EXPECT_EQ(spin->wrap, 1);
  EXPECT_EQ(spin->descriptionText, u"SPIN");
  EXPECT_EQ(Written(spin), record);
}

TEST_F(SpinButton, ItsDescriptionIsTheTextBoxRecordAndItWritesItBackByteForByte) {
  fixture::TextBoxStyleDescSpec looks;
  looks.words[0] = 0x00102030, looks.words[3] = 0x00405060;
  looks.text = u"box";
  const Bytes record = Record(CSpinButton::kControlType, SpinPart({}), u"Label", 1,
                              fixture::WriteTextBoxStyleDescRecord(looks));
  auto* spin = dynamic_cast<CSpinButton*>(Load({record}));
  ASSERT_NE(spin, nullptr);
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(spin->descriptionText, u"SPIN") << "the spin button's own part after the description";
  EXPECT_EQ(Written(spin), record);
}

// The effective delays are the ones in force, while firstDelay and repeatDelay keep what the
// description said. A field that never loaded a description has 300 and 50; one whose description
// holds 0 for both falls back to 250 and 32 and marks the described delays with -1.
TEST_F(SpinButton, TheDelaysAre300And50UntilADescriptionWithoutThemGives250And32) {
  IFieldWindowPart* made = nullptr;
  ASSERT_EQ(nCreateObjectOfType(CSpinButton::kControlType, &made), 0);
  auto* fresh = dynamic_cast<CSpinButton*>(made);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->effectiveFirstDelay, 300);
  EXPECT_EQ(fresh->effectiveRepeatDelay, 50);
  // The test created this object itself and so gives back its reference. Fields made through Load
  // are left to the fixture's window.
  fresh->nReleaseReference();
  SpinSpec spec;
  spec.words[5] = 0, spec.words[6] = 0;
  auto* spin = LoadSpin(spec);
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->effectiveFirstDelay, 250);
  EXPECT_EQ(spin->effectiveRepeatDelay, 32);
  EXPECT_EQ(spin->firstDelay, -1) << "the description gave none";
  EXPECT_EQ(spin->repeatDelay, -1);
}

// Versions 0 to 101 are within the accepted range, and the rows just outside it, -1 and 102, give
// different errors. Cutting the record short gives the overrun error whether one byte or a whole
// word is lost.
TEST_F(SpinButton, EachVersionReadsWhatItHoldsAndADamagedRecordLeavesAPendingError) {
  struct Row {
    const char* what;
    Bytes part;
    uint32_t error;
    int32_t wrap;
    uint32_t border = 0;  // the first version's frame: shape 3 and the border flag
  };
  SpinSpec v0, v1, v2, newest, tooOld, tooNew, wrapped;
  v0.version = 0, v1.version = 1, v2.version = 2, newest.version = 101, tooOld.version = -1, tooNew.version = 102;
  wrapped.wrap = 1;
  const Bytes whole = SpinPart(wrapped);
  Bytes oneFieldShort = whole;
  oneFieldShort.resize(whole.size() - 4);
  Row rows[] = {
      {"version 0", SpinPart(v0), 0, 0, 1},
      {"version 1", SpinPart(v1), 0, 0},
      {"version 2", SpinPart(v2), 0, 0},
      {"version 101", SpinPart(newest), 0, 1 - 1},
      {"version -1", SpinPart(tooOld), kErrDescriptionTooOld, 0},
      {"version 102", SpinPart(tooNew), kErrDescriptionTooNew, 0},
      {"one byte short", Bytes(whole.begin(), whole.end() - 1), kErrRecordOverrun, 0},
      {"one field short", oneFieldShort, kErrRecordOverrun, 0},
  };
  for (const Row& row : rows) {
    // Discards any code left by earlier work, so the check after the load sees only this row's
    // error.
    TakePendingCode();
    auto* spin = dynamic_cast<CSpinButton*>(Load({Record(CSpinButton::kControlType, row.part)}));
    EXPECT_EQ(TakePendingCode(), row.error) << row.what;
    // A row that expects an error checks the code alone, because the load may have given no field
    // to look at.
    if (!row.error) {
      ASSERT_NE(spin, nullptr) << row.what;
      EXPECT_EQ(spin->wrap, row.wrap) << row.what;
      EXPECT_EQ(spin->maximum, 100) << row.what;
      const auto* looks = static_cast<CTextBoxStyleDesc*>(dynamic_cast<CDescAppearance*>(spin->pAppearance)->Description);
      EXPECT_EQ(looks->bBorder, row.border) << row.what;
      if (row.border) EXPECT_EQ(looks->Frame.nShape, CFrameStyle::kRingFrameSecond) << row.what;
    }
    window_->ClearFields();
  }
}

// Going up from 95 by 10 gives 105, past the maximum of 100: without wrap the value stops at 100,
// with wrap it goes to 0. Going down from 150 by 1 with clampBeforeStep first pulls the value to
// 100 and ends at 99; without it, 149 is still too high and ends at 100.
TEST_F(SpinButton, StepsStopAtTheBoundsOrWrapToTheOtherOne) {
  struct Row {
    int32_t wrap, clamp, start;
    bool up;
    int32_t step, result;
  } rows[] = {
      {0, 0, 100, true, 1, 100},  {1, 0, 100, true, 1, 0},   {0, 0, 0, false, 1, 0},  {1, 0, 0, false, 1, 100},
      {0, 0, 50, true, 10, 60},   {0, 0, 95, true, 10, 100}, {1, 0, 95, true, 10, 0}, {0, 1, 150, false, 1, 99},
      {0, 0, 150, false, 1, 100},
  };
  Open();
  for (const Row& row : rows) {
    spin_->wrap = row.wrap, spin_->clampBeforeStep = row.clamp, spin_->step = row.step;
    // Written straight to the field, since the property would pull a start of 150 down to 100
    // before the step.
    spin_->value = row.start;
    spin_->Step(row.up);
    EXPECT_EQ(spin_->value, row.result) << row.start << (row.up ? " up" : " down") << " wrap " << row.wrap;
  }
  // Nine rows give nine events, five up and four down. A step is reported even when the value
  // stays put, as in the row that starts at 100 without wrap.
  EXPECT_EQ(counter_.ups, 5);
  EXPECT_EQ(counter_.downs, 4);
}

// The bound set last wins and pushes the other: a minimum of 120 lifts the maximum from 100 to
// 120, then a maximum of 10 lowers the minimum to 10. The value is moved into the new range each
// time. The steps build on each other, so their order matters.
TEST_F(SpinButton, TheBoundsFollowEachOtherAndKeepTheValueInside) {
  Open();
  SetValue(150);
  EXPECT_EQ(Value(), 100);
  CTypedValue number;
  number.SetInt32(120);
  spin_->SetProperty56(&number);
  EXPECT_EQ(spin_->minimum, 120);
  EXPECT_EQ(spin_->maximum, 120) << "the maximum rises to the minimum";
  EXPECT_EQ(Value(), 120);
  number.SetInt32(10);
  spin_->SetProperty57(&number);
  EXPECT_EQ(spin_->minimum, 10);
  EXPECT_EQ(Value(), 10);
  CTypedValue text;
  text.SetString(u"abc");
  spin_->SetProperty56(&text);
  EXPECT_EQ(spin_->minimum, 0) << "a minimum that is no number is 0";
}

TEST_F(SpinButton, APressStepsAtOnceThenOnEachTickWhileThePointerStaysInTheButton) {
  Open();
  SetValue(10);
  // Side by side: the second (down) button on the left half, the first on the right.
  const int32_t middle = spin_->nClientHeight / 2, right = spin_->nClientWidth * 3 / 4;
  Send(kLeftButtonDown, 0, At(right, middle));
  EXPECT_EQ(Value(), 11);
  EXPECT_TRUE(spin_->timerRunning);
  EXPECT_EQ(ui::GetCapture(), spin_->hWnd());
  // The tick is sent by hand instead of waiting for the delay, and the queue is not run in
  // between, so the number of steps is exact.
  Send(kTimer, CSpinButton::kRepeatTimer, 0);
  EXPECT_EQ(Value(), 12);
  // A y of 60 lies below the field, which is 24 high. The wParam of 1 says that the left button is
  // still held.
  Send(kMouseMove, 1, At(right, 60));
  EXPECT_EQ(spin_->firstPressed, 0) << "out of the button";
  Send(kTimer, CSpinButton::kRepeatTimer, 0);
  EXPECT_EQ(Value(), 12) << "no step while outside";
  Send(kMouseMove, 1, At(right + 1, middle));
  Send(kTimer, CSpinButton::kRepeatTimer, 0);
  EXPECT_EQ(Value(), 13) << "back in, the steps resume";
  Send(kLeftButtonUp, 0, At(right + 1, middle));
  EXPECT_FALSE(spin_->timerRunning);
  EXPECT_EQ(ui::GetCapture(), ui::Hwnd(0));
  Send(kLeftButtonDown, 0, At(10, middle));
  Send(kLeftButtonUp, 0, At(10, middle));
  EXPECT_EQ(Value(), 12);
  // One up step from the press and two from ticks inside the button; the tick outside adds none.
  // The short press on the left half is the single down step.
  EXPECT_EQ(counter_.ups, 3);
  EXPECT_EQ(counter_.downs, 1);
}

// Every step tells the window that holds the field, as the listener is told.
TEST_F(SpinButton, EachStepTellsItsWindowThatTheFieldChanged) {
  // Counts only notices about the held field with kind 1, so another field or another kind of
  // change does not raise the total.
  struct CountingWindow final : CWindow {
    void OnFieldChanged(CField* field, int32_t kind) noexcept override { changes += field == held && kind == 1 ? 1 : 0; }
    CField* held = nullptr;
    int changes = 0;
  };
  Open();
  auto* window = new CountingWindow;
  window->held = spin_;
  CField* own = spin_->pWindow;
  // Swaps in the counting window for the length of the test. The field's own window is kept aside
  // and put back before the counting one is released, so the field is never left pointing at a
  // released window.
  spin_->pWindow = window;
  const int32_t middle = spin_->nClientHeight / 2, right = spin_->nClientWidth * 3 / 4;
  Send(kLeftButtonDown, 0, At(right, middle));
  Send(kTimer, CSpinButton::kRepeatTimer, 0);
  Send(kLeftButtonUp, 0, At(right, middle));
  EXPECT_EQ(Value(), 2);
  EXPECT_EQ(window->changes, 2);
  spin_->pWindow = own;
  window->nReleaseReference();
}

// Property 60 picks the direction: with 0 only left and right step, with 1 only up and down. The
// rows with a change of 0 show that keys of the other direction are ignored.
TEST_F(SpinButton, TheArrowKeysOfItsDirectionStepOncePerKey) {
  struct Row {
    int32_t vertical;
    uint32_t key;
    int32_t change;
  } rows[] = {{0, ui::VK_RIGHT, 1}, {0, ui::VK_LEFT, -1}, {0, ui::VK_UP, 0}, {0, ui::VK_DOWN, 0},
              {1, ui::VK_UP, 1},    {1, ui::VK_DOWN, -1}, {1, ui::VK_RIGHT, 0}};
  Open();
  for (const Row& row : rows) {
    CTypedValue direction;
    direction.SetInt32(row.vertical);
    spin_->SetProperty60(&direction);
    // Starts each row from 50, well inside the bounds, so a step either way shows up whole and no
    // row depends on the one before.
    SetValue(50);
    Send(kKeyDown, row.key, 0);
    EXPECT_EQ(Value(), 50 + row.change) << row.vertical << " " << row.key;
    Send(kKeyUp, row.key, 0);
    // The sum is 0 only if neither button is still shown as pressed after the key is released.
    EXPECT_EQ(spin_->firstPressed + spin_->secondPressed, 0);
  }
  EXPECT_FALSE(spin_->timerRunning) << "keys start no timer";
}

// The buttons take the shape of the description's frame, pressed for a
// pressed button; a picture frame gives its image frame and state count to
// both, and the field's state picks the picture.
TEST_F(SpinButton, ItsButtonsTakeTheDescriptionsFrame) {
  struct Row {
    int32_t shape;
    bool pressed;
    int32_t firstShape, secondShape;
  } rows[] = {{CFrameStyle::kRaised, false, CFrameStyle::kRaised, CFrameStyle::kRaised},
              {CFrameStyle::kRaised, true, CFrameStyle::kSunken, CFrameStyle::kRaised},
              {CFrameStyle::kImage, false, CFrameStyle::kImage, CFrameStyle::kImage}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.shape);
    fixture::TextBoxStyleDescSpec looks;
    looks.base.frame.frame = fixture::FrameOfShape(row.shape);
    looks.base.frame.frame.stateCount = 6;
    window_->ClearFields();
    CSpinButton* spin = LoadSpin({}, fixture::WriteTextBoxStyleDescRecord(looks));
    ASSERT_NE(spin, nullptr);
    // This field never gets a window, so its client size is set by hand before PaintContent is
    // called directly. The buttons' shapes are checked after that call because painting is what
    // sets them up.
    spin->nClientWidth = 40, spin->nClientHeight = 20;
    // The state is set before painting so that the picture column can be compared with it below.
    spin->nState = CField::kReadOnlyGreyed;
    spin->firstPressed = row.pressed;
    const ui::Hdc screen = ui::ClientDc(0);
    spin->PaintContent(screen);
    ui::ReleaseDc(0, screen);
    EXPECT_EQ(spin->firstButton.nShape, row.firstShape);
    EXPECT_EQ(spin->secondButton.nShape, row.secondShape);
    EXPECT_EQ(spin->firstButton.pOwner, spin) << "bound to the field";
    if (row.shape != CFrameStyle::kImage) continue;
    for (const CArrowGlyphStyle* button : {&spin->firstButton, &spin->secondButton}) {
      ASSERT_NE(button->pImageFrame, nullptr);
      EXPECT_EQ(button->pImageFrame->nLeft, 30) << "the description's image frame";
      EXPECT_EQ(button->nStateCount, 6);
      EXPECT_EQ(button->pImageFrame->nCurrentColumn, CField::kReadOnlyGreyed) << "the field's state";
    }
  }
}

// The images load through the real image component (kp200img.so, bound by
// the machine's own component manager).
class SpinButtonImages : public SpinButton {
 protected:
  // The harness starts before the base fixture, and the component manager is handed to the
  // application after it. Both pictures are written before a test body runs, so they exist when a
  // description names them.
  void SetUp() override {
    images_.Start("kp-spin");
    SpinButton::SetUp();
    pTheApplication()->SetComponentManager(images_.pManager());
    images_.WriteBmp("red.bmp", 40, 20, imagetest::kRed);
    images_.WriteBmp("blue.bmp", 40, 20, imagetest::kBlue);
  }
  // Goes in the reverse order of SetUp, so the fixture is taken down while the image harness is
  // still running.
  void TearDown() override {
    SpinButton::TearDown();
    images_.Stop();
  }
  // A background of the image red.bmp, and the description's text.
  void OpenWithText(const std::u16string& text) {
    fixture::TextBoxStyleDescSpec looks;
    looks.base.frame.frame = fixture::FrameOfShape(CFrameStyle::kImage);
    looks.base.frame.frame.imageName = "red.bmp";
    looks.base.frame.frame.imageFrame.left = looks.base.frame.frame.imageFrame.right = 2;
    looks.base.frame.frame.imageFrame.top = looks.base.frame.frame.imageFrame.bottom = 2;
    looks.text = text;
    Open({}, fixture::WriteTextBoxStyleDescRecord(looks));
  }
  imagetest::CImageComponentHarness images_;
};

// With an image background, a description text names the second
// button's image; the first keeps the background's.
TEST_F(SpinButtonImages, TheDescriptionsTextNamesTheSecondButtonsImage) {
  OpenWithText(u"blue.bmp");
  const auto shot = Shot();
  const int32_t middle = spin_->nClientHeight / 2;
  // Sampled 4 pixels in from the left edge, and the other button equally far from the right edge,
  // to stay clear of the arrows in the middle of each half.
  EXPECT_EQ(shot(4, middle), imagetest::kBlue) << "the second button, on the left";
  EXPECT_EQ(shot(spin_->nClientWidth - 5, middle), imagetest::kRed) << "the first button, on the right";
  EXPECT_EQ(spin_->pAppearance->pFrame()->pszImageName, u"red.bmp") << "the background keeps its own image";
}

TEST_F(SpinButton, ItPaintsTwoArrowButtons) {
  Open();
  const auto pixel = Shot();
  // Counts the pure black pixels between two columns over the full client height; the right column
  // itself is not included.
  auto dark = [&](int32_t left, int32_t right) {
    int count = 0;
    for (int32_t y = 0; y < spin_->nClientHeight; ++y)
      for (int32_t x = left; x < right; ++x) count += pixel(x, y) == 0x000000 ? 1 : 0;
    return count;
  };
  // Rounds up, so with an odd width the middle column counts as left: a width of 121 gives 61.
  const int32_t half = (spin_->nClientWidth + 1) / 2;
  EXPECT_GT(dark(0, half), 4) << "the left arrow";
  EXPECT_GT(dark(half, spin_->nClientWidth), 4) << "the right arrow";
}

// The field's background colour is its buttons' main colour: it reads
// back and both buttons are painted in it.
TEST_F(SpinButton, ItsBackgroundColourIsTheButtonsMainColour) {
  // Property colours hold red in the low byte, while Shot gives 0xRRGGBB, so the same red is
  // 0x0000FF here and 0xFF0000 in the pixel checks below.
  constexpr int32_t kRedValue = 0x0000FF;  // red in the low byte
  Open();
  CTypedValue colour;
  colour.SetInt32(kRedValue);
  spin_->SetProperty21(&colour);
  CTypedValue read;
  spin_->GetProperty21(&read);
  int32_t number = 0;
  read.nGetInt32(&number);
  EXPECT_EQ(number, kRedValue);
  const auto pixel = Shot();
  const int32_t middle = spin_->nClientHeight / 2;
  EXPECT_EQ(pixel(4, middle), 0xFF0000u) << "the second button";
  EXPECT_EQ(pixel(spin_->nClientWidth - 5, middle), 0xFF0000u) << "the first button";
}

}  // namespace
}  // namespace standardtest
