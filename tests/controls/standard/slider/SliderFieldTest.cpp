/*
 * Checks a slider field from the arithmetic between values and pixels up to pictures drawn on the
 * screen. SliderPart builds the kind's part of the record; Open loads it, makes the window and
 * lays it out, which sets the travel and the thumb's rectangle that the tests aim at. Pointer
 * positions are worked out from those fields, so they follow the thumb's size. users_ counts the
 * events that mark a value as the user's. SliderPictures adds a running image component and
 * picture files, which must be there before Open for described pictures to load with the window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <unistd.h>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/standard/slider/SliderField.h"
#include "controls/windows/events/EventCode.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "tests/controls/standard/StandardFixture.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/images/FieldImageRef.h"
#include "tests/controls/images/ImageComponentHarness.h"
#include "tests/controls/remembered/MapStore.h"
#include "tests/images/ImageFixtures.h"

namespace standardtest {
namespace {

namespace ui = platform::ui;

constexpr uint32_t kLeftButtonDown = 0x0201, kLeftButtonUp = 0x0202, kMouseMove = 0x0200;

struct UserValues final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override { count += event == CSliderField::kEventUserValue ? 1 : 0; }
  int count = 0;
};

struct SliderSpec {
  int32_t version = 6;
  int32_t maximum = 100, minimum = 0, vertical = 0, step = 10, side1 = 1, side2 = 1;
  std::u16string track = u"track.png";
  int32_t word10 = 1;
  std::u16string thumb;
  int32_t thumbMode = 2, delay = 400, interval = 80, thumbKind = 1;
  // These three are written only from versions 4, 5 and 6 on; an older record leaves the slider's
  // thumb offset at 0.
  int32_t extra = 5, word18 = 6, offset = 1;
};

// The fields up to the thumb kind are written for each version. Version 3 adds a sized sub-record,
// empty at first, and versions 4, 5 and 6 each add one word to it. The two texts vary in length,
// so the fields behind them have no fixed place.
Bytes SliderPart(const SliderSpec& spec) {
  Bytes out;
  Put(out, {uint32_t(spec.version), uint32_t(spec.maximum), uint32_t(spec.minimum), uint32_t(spec.vertical),
            uint32_t(spec.step), uint32_t(spec.side1), uint32_t(spec.side2)});
  PutText(out, spec.track);
  Put(out, {uint32_t(spec.word10)});
  PutText(out, spec.thumb);
  Put(out, {uint32_t(spec.thumbMode), uint32_t(spec.delay), uint32_t(spec.interval), uint32_t(spec.thumbKind)});
  if (spec.version < 3) return out;
  Bytes rest;
  if (spec.version >= 4) Put(rest, {uint32_t(spec.extra)});
  if (spec.version >= 5) Put(rest, {uint32_t(spec.word18)});
  if (spec.version >= 6) Put(rest, {uint32_t(spec.offset)});
  const Bytes sized = Sized(rest);
  out.insert(out.end(), sized.begin(), sized.end());
  return out;
}

// Packs x into the low word and y into the high one. The drag test aims left of the travel, where
// x may be negative: (-1, 10) gives 0x000AFFFF, and without the mask y would be lost.
int32_t At(int32_t x, int32_t y) { return int32_t(uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF)); }

TEST(SliderMapping, ValuesAndPixelsMapOverOneTravel) {
  // The value's share of the range becomes the same share of the travel: 1 of 100 on 200 pixels is
  // 2. Values outside are held to the ends, and an empty range or a travel that does not run
  // forwards gives the start. The rows from INT_MIN to INT_MAX span 4294967295, more than a signed
  // 32-bit number can hold.
  struct Row {
    int32_t value, low, high, start, end, pixel;
  } toPixel[] = {
      {1, 0, 100, 0, 200, 2},   {50, 0, 100, 0, 200, 100},  {0, 0, 100, 0, 200, 0},       {100, 0, 100, 0, 200, 200},
      {7, 5, 5, 10, 90, 10},    {50, 0, 100, 90, 90, 90},   {50, 0, 100, 90, 10, 90},     {150, 0, 100, 0, 200, 200},
      {-50, 0, 100, 0, 200, 0}, {INT_MAX, INT_MIN, INT_MAX, 0, 200, 200}, {INT_MIN, INT_MIN, INT_MAX, 5, 200, 5},
  };
  for (const Row& row : toPixel)
    EXPECT_EQ(CSliderField::ValueToPixel(row.value, row.low, row.high, row.start, row.end), row.pixel)
        << row.value << " in " << row.low << ".." << row.high;
  // The same rules the other way: pixel 3 of 200 is 1.5 of 100 and gives 2, pixel 260 is held to
  // 100, and a travel of no length gives the lowest value, 7.
  struct Back {
    int32_t pixel, low, high, start, end, value;
  } toValue[] = {
      {3, 0, 100, 0, 200, 2},  {0, 0, 100, 0, 200, 0},   {200, 0, 100, 0, 200, 100}, {260, 0, 100, 0, 200, 100},
      {-9, 0, 100, 0, 200, 0}, {40, 7, 9, 40, 40, 7},    {100, 0, 100, 0, 200, 50},
      {200, INT_MIN, INT_MAX, 0, 200, INT_MAX}, {0, INT_MIN, INT_MAX, 0, 200, INT_MIN},
  };
  for (const Back& row : toValue)
    EXPECT_EQ(CSliderField::PixelToValue(row.pixel, row.low, row.high, row.start, row.end), row.value)
        << row.pixel << " in " << row.start << ".." << row.end;
  // Both ways use the same travel: pixels rise with the values, and a
  // value's pixel reads back within one value (the pixel is rounded up).
  for (int32_t value = 0, previous = -1; value <= 100; ++value) {
    // 138 pixels carry 100 values, so each value can have a pixel of its own and the strict rise
    // can hold. Value 1 lies at 1.38, rounded up to 2, which is pixel 7; going back, 2 pixels are
    // 1.45 values, so 1 or 2 is accepted.
    const int32_t pixel = CSliderField::ValueToPixel(value, 0, 100, 5, 143);
    EXPECT_GT(pixel, previous);
    previous = pixel;
    const int32_t back = CSliderField::PixelToValue(pixel, 0, 100, 5, 143);
    EXPECT_TRUE(back == value || back == value + 1) << value << " -> " << pixel << " -> " << back;
  }
}

class Slider : public StandardTest {
 protected:
  CSliderField* LoadSlider(const SliderSpec& spec) {
    return dynamic_cast<CSliderField*>(Load({Record(CSliderField::kControlType, SliderPart(spec))}));
  }
  void Open(const SliderSpec& spec = {}) {
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 100}));
    slider_ = LoadSlider(spec);
    ASSERT_NE(slider_, nullptr) << "type 12 is made by the factory from library start";
    ASSERT_TRUE(slider_->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    // Attached before the queue runs, so a user-value event raised from here on would be counted;
    // the tests expect none from opening.
    slider_->pEventObserver = &users_;
    ui::RunUntilIdle();
    slider_->Relayout();
  }
  void TearDown() override {
    // users_ is destroyed before the base class's members, so the slider must let go of it first.
    // slider_ is null where Open was not called.
    if (slider_) slider_->pEventObserver = nullptr;
    StandardTest::TearDown();
  }
  int32_t Send(uint32_t message, uint32_t wParam, int32_t lParam) {
    return ui::SendMessage(slider_->hWnd(), message, wParam, lParam);
  }
  CSliderField* slider_ = nullptr;
  UserValues users_;
};

TEST_F(Slider, AWindowDescriptionMakesItAndItWritesItBackByteForByte) {
  const Bytes record = Record(CSliderField::kControlType, SliderPart({}));
  auto* slider = dynamic_cast<CSliderField*>(Load({record}));
  ASSERT_NE(slider, nullptr);
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(slider->trackPicture, u"track.png");
  EXPECT_EQ(slider->repeatDelay, 400);
  EXPECT_EQ(slider->repeatInterval, 80);
  EXPECT_EQ(slider->extraWord, 5);
  EXPECT_EQ(Written(slider), record);
}

TEST_F(Slider, ItsDescriptionIsTheImageSetRecordAndItWritesItBackByteForByte) {
  fixture::ImageSetStyleDescSpec looks;
  looks.colour = 0x00123456;
  looks.second.words[2] = 3;
  looks.frame = fixture::FrameOfShape(6, 0x00FFFFFF);
  // The slider's part stands behind the appearance, so an appearance read too short or too long
  // would spoil the track name checked below.
  const Bytes record = Record(CSliderField::kControlType, SliderPart({}), u"Label", 1,
                              fixture::WriteImageSetStyleDescRecord(looks));
  auto* slider = dynamic_cast<CSliderField*>(Load({record}));
  ASSERT_NE(slider, nullptr);
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(slider->trackPicture, u"track.png") << "the slider's own part after the description";
  EXPECT_EQ(Written(slider), record);
}

TEST_F(Slider, EachVersionReadsWhatItHoldsAndADamagedRecordLeavesAPendingError) {
  SliderSpec v2, v3, unset, tooNew, first;
  v2.version = 2, v3.version = 3, tooNew.version = 104, first.version = 1;
  unset.delay = 0, unset.interval = -5;
  const Bytes whole = SliderPart({});
  Bytes oneFieldShort = whole;
  oneFieldShort.resize(whole.size() - 4);
  // An offset of -1 marks the rows whose fields are not looked at. Version 104 is not one of them:
  // it leaves an error, yet its fields are read. The unset row writes a delay of 0, which is kept
  // as -1 while 250 is used.
  struct Row {
    const char* what;
    Bytes part;
    uint32_t error;
    int32_t offset, delay, delaySetting;
  } rows[] = {
      {"version 2", SliderPart(v2), 0, 0, 400, 400},
      {"version 3", SliderPart(v3), 0, 0, 400, 400},
      {"unset repeats", SliderPart(unset), 0, 1, 250, -1},
      {"version 104", SliderPart(tooNew), kErrDescriptionTooNew, 1, 400, 400},
      {"version 1", SliderPart(first), kErrDescriptionTooOld, -1, 0, 0},
      {"one byte short", Bytes(whole.begin(), whole.end() - 1), kErrRecordOverrun, -1, 0, 0},
      {"one field short", oneFieldShort, kErrRecordOverrun, -1, 0, 0},
  };
  for (const Row& row : rows) {
    TakePendingCode();
    auto* slider = dynamic_cast<CSliderField*>(Load({Record(CSliderField::kControlType, row.part)}));
    EXPECT_EQ(TakePendingCode(), row.error) << row.what;
    if (row.offset >= 0) {
      ASSERT_NE(slider, nullptr) << row.what;
      EXPECT_EQ(slider->thumbOffset, row.offset) << row.what;
      EXPECT_EQ(slider->repeatDelay, row.delay) << row.what;
      EXPECT_EQ(slider->repeatDelaySetting, row.delaySetting) << row.what;
    }
    window_->ClearFields();
  }
}

// Storing the remembered value is followed by the user-value event; a
// slider that remembers nothing stores nothing and runs nothing.
TEST_F(Slider, StoringItsRememberedValueRunsTheUserValueEvent) {
  Open();
  CMapStore store;
  // The store is local, so the application must be given nullptr before the test returns.
  pTheApplication()->SavedState().SetPersistence(&store);
  EXPECT_FALSE(slider_->StoreRememberedValue());
  EXPECT_EQ(users_.count, 0);
  slider_->nRememberMode = 1;
  EXPECT_TRUE(slider_->StoreRememberedValue());
  EXPECT_EQ(users_.count, 1);
  EXPECT_EQ(store.values.count(slider_->GetStateKey() + u"|Val"), 1u);
  pTheApplication()->SavedState().SetPersistence(nullptr);
}

TEST_F(Slider, AMinimumAboveTheMaximumRaisesItAndClampsTheValue) {
  Open();
  CTypedValue number;
  // The range starts as 0 to 100. A minimum of 150 takes the maximum and the value with it to 150;
  // then a maximum of 20 pulls the minimum and the value down to 20. The end that was set last
  // decides, and the range stays in order.
  number.SetInt32(40);
  slider_->SetProperty1(&number);
  number.SetInt32(150);
  slider_->SetProperty53(&number);
  EXPECT_EQ(slider_->maximum, 150);
  EXPECT_EQ(slider_->value, 150) << "the single point";
  number.SetInt32(20);
  slider_->SetProperty54(&number);
  EXPECT_EQ(slider_->minimum, 20);
  EXPECT_EQ(slider_->value, 20);
  // The thumb is centred on its pixel, hence half its length off the start. With 20 to 20 there is
  // no span to divide by, and the start is taken.
  EXPECT_EQ(slider_->thumbRect.left, slider_->travelStart - CSliderField::kThumbLength / 2) << "the minimum's place";
  number.SetInt32(20);
  slider_->SetProperty54(&number);
  EXPECT_EQ(slider_->thumbRect.left, slider_->travelStart - CSliderField::kThumbLength / 2)
      << "a range of one value puts the thumb at the start of the travel";
}

// The thumb is dragged by the point it was grabbed at.
TEST_F(Slider, ADragOfTheThumbSetsTheValueAsTheUsers) {
  Open();
  const int32_t start = slider_->travelStart, end = slider_->travelEnd;
  const ui::Rect thumb = slider_->thumbRect;
  // grab is the pointer's distance from the thumb's centre: at value 0 the thumb is centred on the
  // start, and it is held 1 pixel from its left edge. Adding grab to a place puts the centre
  // there, so the expected value can be worked out from the place alone.
  const int32_t x = thumb.left + 1, y = (thumb.top + thumb.bottom) / 2, grab = x - start;
  ASSERT_GT(end, start + 20);
  Send(kLeftButtonDown, 0, At(x, y));
  EXPECT_TRUE(slider_->bDragging());
  EXPECT_EQ(users_.count, 0) << "a press on the thumb leaves the value";
  Send(kMouseMove, 1, At(start + 20 + grab, y));
  EXPECT_EQ(slider_->value, CSliderField::PixelToValue(start + 20, 0, 100, start, end));
  EXPECT_EQ(users_.count, 1);
  // The rows run as one drag, to both ends, beyond them and one pixel short of each. The last row,
  // start + 1, is the place the checks after the loop come back to as rows[5], so it must stay
  // last.
  const struct {
    int32_t place, value;
  } rows[] = {{end, 100}, {end + 40, 100}, {end - 1, CSliderField::PixelToValue(end - 1, 0, 100, start, end)},
              {start, 0}, {start - 30, 0}, {start + 1, CSliderField::PixelToValue(start + 1, 0, 100, start, end)}};
  for (const auto& row : rows) {
    Send(kMouseMove, 1, At(row.place + grab, y));
    EXPECT_EQ(slider_->value, row.value) << row.place;
  }
  const int32_t runs = users_.count;
  Send(kMouseMove, 1, At(start + 1 + grab, y));
  EXPECT_EQ(users_.count, runs) << "an unchanged value runs no event";
  Send(kLeftButtonUp, 0, At(end, y));
  EXPECT_FALSE(slider_->bDragging());
  Send(kMouseMove, 0, At(end, y));
  EXPECT_EQ(slider_->value, rows[5].value) << "no drag after the release";
}

// A press beside the thumb steps once at once; each tick of the repeat
// steps again until the value under the pointer, which the last tick
// takes; a pointer moved back past the thumb turns the steps round.
TEST_F(Slider, APressBesideTheThumbStepsTowardsItOnTheRepeatTimer) {
  Open();
  CTypedValue number;
  number.SetInt32(50);
  slider_->SetProperty1(&number);
  const int32_t start = slider_->travelStart, end = slider_->travelEnd;
  const int32_t y = (slider_->thumbRect.top + slider_->thumbRect.bottom) / 2;
  // One pixel past the place of 53 the value may already read higher, so the target is computed
  // from that pixel and not fixed at 53.
  const int32_t at53 = CSliderField::ValueToPixel(53, 0, 100, start, end) + 1;
  const int32_t target = CSliderField::PixelToValue(at53, 0, 100, start, end);
  ASSERT_GE(target, 53);
  ui::Point screen{at53, y};
  ui::ClientToScreen(slider_->hWnd(), &screen);
  // The pointer is injected and not sent as a message, because a tick looks whether the left
  // button is down; a sent press does not count as that, as the next test shows.
  ui::InjectPointer(ui::PointerAction::kDown, screen);
  ui::RunUntilIdle();
  ASSERT_TRUE(slider_->bRepeating());
  EXPECT_EQ(slider_->value, 51) << "one step at the press";
  for (int32_t expected = 52; expected <= target; ++expected) {
    Send(ui::WM_TIMER, CSliderField::kRepeatTimer, 0);
    EXPECT_EQ(slider_->value, expected);
  }
  Send(ui::WM_TIMER, CSliderField::kRepeatTimer, 0);
  EXPECT_EQ(slider_->value, target) << "the target reached stays";
  const int32_t at45 = CSliderField::ValueToPixel(45, 0, 100, start, end);
  ui::Point back{at45, y};
  ui::ClientToScreen(slider_->hWnd(), &back);
  ui::InjectPointer(ui::PointerAction::kMove, back);
  ui::RunUntilIdle();
  Send(ui::WM_TIMER, CSliderField::kRepeatTimer, 0);
  EXPECT_EQ(slider_->value, target - 1) << "the direction turned";
  ui::InjectPointer(ui::PointerAction::kUp, back);
  ui::RunUntilIdle();
  EXPECT_FALSE(slider_->bRepeating());
  Send(ui::WM_TIMER, CSliderField::kRepeatTimer, 0);
  EXPECT_EQ(slider_->value, target - 1) << "no step after the release";
}

TEST_F(Slider, ATickWithTheButtonUpEndsTheRepeat) {
  Open();
  const int32_t y = (slider_->thumbRect.top + slider_->thumbRect.bottom) / 2;
  // Only the message is sent; the button itself stays up. The press steps from 0 to 1, then the
  // first tick finds no button, ends the repeat, lets the capture go and adds no step.
  Send(kLeftButtonDown, 0, At(slider_->travelEnd, y));
  EXPECT_EQ(slider_->value, 1);
  ASSERT_TRUE(slider_->bRepeating());
  Send(ui::WM_TIMER, CSliderField::kRepeatTimer, 0);
  EXPECT_FALSE(slider_->bRepeating()) << "the left button is not down";
  EXPECT_EQ(slider_->value, 1);
  EXPECT_NE(ui::GetCapture(), slider_->hWnd());
}

TEST_F(Slider, TheKeysOfItsDirectionMoveTheValue) {
  Open();
  // Each row starts again from 50. The arrows along the slider's direction move by 1 (0x27 right,
  // 0x25 left, 0x28 down, 0x26 up) and those across it do nothing. 0x21 and 0x22, the page keys,
  // move by the record's step of 10; 0x24 and 0x23 go to the ends; 0x41 is the letter A and does
  // nothing.
  const struct {
    bool vertical;
    uint32_t key;
    int32_t value;
  } rows[] = {{false, 0x27, 51}, {false, 0x25, 49}, {false, 0x26, 50}, {false, 0x28, 50}, {false, 0x24, 0},
              {false, 0x23, 100}, {false, 0x21, 40}, {false, 0x22, 60}, {false, 0x41, 50}, {true, 0x26, 49},
              {true, 0x28, 51}, {true, 0x25, 50}, {true, 0x27, 50}, {true, 0x24, 0}};
  for (const auto& row : rows) {
    CTypedValue number;
    number.SetInt32(row.vertical);
    slider_->SetProperty57(&number);
    number.SetInt32(50);
    slider_->SetProperty1(&number);
    Send(ui::WM_KEYDOWN, row.key, 0);
    EXPECT_EQ(slider_->value, row.value) << row.vertical << " " << row.key;
  }
  CTypedValue number;
  number.SetInt32(100);
  slider_->SetProperty1(&number);
  Send(ui::WM_KEYDOWN, 0x22, 0);
  EXPECT_EQ(slider_->value, 100) << "the page step stops at the maximum";
}

TEST_F(Slider, ItPaintsItsTrackAndItsThumb) {
  Open();
  CTypedValue number;
  number.SetInt32(50);
  slider_->SetProperty1(&number);
  ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
  ui::RunUntilIdle();
  // The process number keeps runs side by side from sharing a file, and the file is removed as
  // soon as it is read, ahead of the checks on it.
  const std::string path = "/tmp/kp-slider-" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(platform::display::WriteScreenshot(path));
  auto shot = platform::display::ReadPng(path);
  unlink(path.c_str());
  ASSERT_NE(shot, nullptr);
  ui::Point origin{0, 0};
  ui::ClientToScreen(slider_->hWnd(), &origin);
  const ui::Rect thumb = slider_->thumbRect;
  int32_t framed = 0;
  // Keeps to the rows inside the client area, as the thumb's rectangle may reach beyond it.
  for (int32_t y = std::max(thumb.top, 0); y < std::min(thumb.bottom, slider_->nClientHeight); ++y)
    framed += shot->Read(origin.x + thumb.left, origin.y + y) == 0x000000 ? 1 : 0;
  EXPECT_GT(framed, 3) << "the thumb's frame at its left edge";
  EXPECT_EQ(thumb.left + CSliderField::kThumbLength / 2,
            CSliderField::ValueToPixel(50, 0, 100, slider_->travelStart, slider_->travelEnd));
}

// The pictures load through the real image component (kp200img.so, bound
// by the machine's own component manager).
class SliderPictures : public Slider {
 protected:
  // The component is started before the application is handed its manager, and both come before a
  // test opens the slider, since described pictures load with the window.
  void SetUp() override {
    images_.Start("kp-slider");
    Slider::SetUp();
    pTheApplication()->SetComponentManager(images_.pManager());
    // The thumb picture: two 12 x 16 states side by side, red then blue.
    images_.WriteBmp("thumb.bmp", 24, 16, [](int32_t x, int32_t) { return x < 12 ? imagetest::kRed : imagetest::kBlue; });
    images_.WriteBmp("track.bmp", 40, 5, imagetest::kGreen);
  }
  void TearDown() override {
    // The reverse of SetUp: the window's side is taken down while the image component is still
    // running.
    Slider::TearDown();
    images_.Stop();
  }
  // The setter is passed in because the two names are separate properties: 49 for the thumb's
  // picture, 51 for the track's.
  void Name(ILanguageObject* (CSliderField::*setter)(CTypedValue*), const char16_t* name) {
    CTypedValue text;
    text.SetString(name);
    (slider_->*setter)(&text);
  }
  imagetest::CImageComponentHarness images_;
};

// A described track picture loads when the window is made; the thumb
// picture's size (one half of it in thumb mode 2) sets the travel and the
// thumb, and both pictures are drawn.
TEST_F(SliderPictures, TheDescribedPicturesLoadWithTheWindowAndAreDrawn) {
  SliderSpec spec;
  spec.track = u"track.bmp", spec.thumb = u"thumb.bmp";
  Open(spec);
  ASSERT_NE(slider_->pTrackImage(), nullptr) << "loaded as the window was made";
  ASSERT_NE(slider_->pThumbImage(), nullptr);
  // Half the 12-pixel thumb plus 2 puts the start at 8; half plus 3 puts the end 9 pixels before
  // the far edge.
  EXPECT_EQ(slider_->travelStart, 12 / 2 + 2);
  EXPECT_EQ(slider_->travelEnd, slider_->nClientWidth - (12 / 2 + 3));
  const ui::Rect thumb = slider_->thumbRect;
  EXPECT_EQ(thumb.right - thumb.left, 12) << "one state's half";
  EXPECT_EQ(thumb.bottom - thumb.top, 16);
  EXPECT_EQ(thumb.top, slider_->trackRect.top + (CSliderField::kTrackThickness - 16) / 2);
  const auto shot = images_.Shot(window_->hWnd(), slider_->hWnd());
  // Two pixels inside the thumb's right edge, where the blue second state would show if the whole
  // picture were squeezed in.
  EXPECT_EQ(shot(thumb.right - 2, (thumb.top + thumb.bottom) / 2), imagetest::kRed) << "the first state only";
  const ui::Rect track = slider_->trackRect;
  EXPECT_EQ(shot(thumb.right + 20, (track.top + track.bottom) / 2), imagetest::kGreen);
}

// Once loaded, the pictures are not read again when the window's fields
// follow its new size (their files are gone by then); a new name and an
// explicit reload read the file.
TEST_F(SliderPictures, ARelayoutKeepsTheLoadedPicturesAndANewNameLoadsAgain) {
  SliderSpec spec;
  spec.track = u"track.bmp", spec.thumb = u"thumb.bmp";
  Open(spec);
  CImageInterface* const track = slider_->pTrackImage();
  CImageInterface* const thumb = slider_->pThumbImage();
  ASSERT_NE(track, nullptr);
  ASSERT_NE(thumb, nullptr);
  // With the files gone a second read could only fail, so a picture still in place was not read
  // again.
  images_.Remove("track.bmp");
  images_.Remove("thumb.bmp");
  window_->ResizeFields(window_->hWnd(), 60, 20, false);
  EXPECT_EQ(slider_->pTrackImage(), track);
  EXPECT_EQ(slider_->pThumbImage(), thumb);
  EXPECT_EQ(slider_->travelStart, 12 / 2 + 2) << "the thumb picture still sets the travel";
  images_.WriteBmp("other.bmp", 10, 8, imagetest::kBlue);
  Name(&CSliderField::SetProperty49, u"other.bmp");
  ASSERT_NE(slider_->pThumbImage(), nullptr);
  EXPECT_EQ(slider_->GetThumbExtent().along, 5) << "half of the new picture in thumb mode 2";
  // The track's file was removed, but the thumb's other.bmp is still there: one picture goes and
  // one stays.
  slider_->ReloadImages();
  EXPECT_EQ(slider_->pTrackImage(), nullptr) << "an explicit reload reads the removed file";
  EXPECT_NE(slider_->pThumbImage(), nullptr);
}

// A picture that loaded nothing is not sought again by relayouts and paints
// until another name is set; a name that differs only in letter case or
// trailing white space keeps the loaded picture.
TEST_F(SliderPictures, AMissingPictureIsNotSoughtAgainAndAnEqualNameKeepsThePicture) {
  SliderSpec spec;
  spec.track = u"track.bmp", spec.thumb = u"late.bmp";
  Open(spec);
  EXPECT_EQ(slider_->pThumbImage(), nullptr);
  images_.WriteBmp("late.bmp", 10, 8, imagetest::kBlue);
  window_->ResizeFields(window_->hWnd(), 60, 20, false);
  images_.Shot(window_->hWnd(), slider_->hWnd());
  EXPECT_EQ(slider_->pThumbImage(), nullptr) << "not sought again";
  // The other name in between is needed: late.bmp set over itself would count as the same name and
  // load nothing.
  Name(&CSliderField::SetProperty49, u"other.bmp");
  Name(&CSliderField::SetProperty49, u"late.bmp");
  ASSERT_NE(slider_->pThumbImage(), nullptr) << "a new name loads it";

  CImageInterface* const track = slider_->pTrackImage();
  ASSERT_NE(track, nullptr);
  for (const char16_t* name : {u"TRACK.BMP", u"track.bmp  ", u"Track.bmp\t"}) {
    Name(&CSliderField::SetProperty51, name);
    EXPECT_EQ(slider_->pTrackImage(), track) << "the same picture";
  }
  // A comparison that stopped at the end of the shorter name would take this for a match.
  Name(&CSliderField::SetProperty51, u"track.bm");
  EXPECT_EQ(slider_->pTrackImage(), nullptr) << "one character short names another file";
}

// Described pictures with frames of their own play them on the slider's
// window, each under its own number: the thumb read before the window was
// made, the track loaded with it. Each tick moves its own picture only; a
// new name stops the old picture's frames.
TEST_F(SliderPictures, DescribedPicturesWithFramesPlayThemEachUnderItsOwnNumber) {
  struct Picture {
    const char* name;
    uint16_t width, height;
  };
  // The thumb's picture holds two states of 12 pixels, but each frame fills both with one colour,
  // so the half that is shown tells which frame is on.
  for (const Picture& picture : {Picture{"track.gif", 40, 5}, Picture{"thumb.gif", 24, 16}}) {
    image_fixtures::GifFile gif(picture.width, picture.height, {imagetest::kRed, imagetest::kBlue});
    gif.Looping();
    // The frame's index also serves as the colour index of its pixels: frame 0 is red, frame 1
    // blue.
    for (uint8_t frame = 0; frame < 2; ++frame)  // a minute a frame: only the test's ticks move them
      gif.Control(0, false, 0, 6000).Image(0, 0, picture.width, picture.height,
                                          Bytes(size_t(picture.width * picture.height), frame));
    images_.WriteBytes(picture.name, gif.End());
  }
  SliderSpec spec;
  spec.track = u"track.gif", spec.thumb = u"thumb.gif";
  Open(spec);
  ASSERT_EQ(slider_->lstAnimatedImages.size(), 2u) << "both pictures run";
  // The list holds the pictures in the order they started, thumb first; the ticks below depend on
  // telling them apart.
  CFieldImageRef* thumb = slider_->lstAnimatedImages[0];
  CFieldImageRef* track = slider_->lstAnimatedImages[1];
  ASSERT_EQ(thumb->pGetImage(), slider_->pThumbImage()) << "the thumb started with the window";
  ASSERT_EQ(track->pGetImage(), slider_->pTrackImage());
  ASSERT_NE(thumb->nAnimationNumber(), 0u);
  ASSERT_NE(track->nAnimationNumber(), thumb->nAnimationNumber());

  const ui::Rect rect = slider_->thumbRect;
  EXPECT_EQ(rect.bottom - rect.top, 16) << "the thumb is one frame high";
  const int32_t middle = (slider_->trackRect.top + slider_->trackRect.bottom) / 2;
  // Takes a new shot at each call, so each comparison sees the effect of the tick just sent.
  auto colours = [&] {
    const auto shot = images_.Shot(window_->hWnd(), slider_->hWnd());
    return std::pair{shot(rect.right + 20, middle), shot(rect.right - 2, (rect.top + rect.bottom) / 2)};
  };
  using Colours = std::pair<uint32_t, uint32_t>;  // track, thumb
  EXPECT_EQ(colours(), Colours(imagetest::kRed, imagetest::kRed));
  Send(ui::WM_TIMER, track->nAnimationNumber(), 0);
  EXPECT_EQ(colours(), Colours(imagetest::kBlue, imagetest::kRed)) << "the track's second frame";
  Send(ui::WM_TIMER, thumb->nAnimationNumber(), 0);
  EXPECT_EQ(colours(), Colours(imagetest::kBlue, imagetest::kBlue)) << "the thumb's second frame";
  // With neither number 0, the sum differs from both.
  Send(ui::WM_TIMER, thumb->nAnimationNumber() + track->nAnimationNumber(), 0);
  EXPECT_EQ(colours(), Colours(imagetest::kBlue, imagetest::kBlue)) << "another number moves nothing";

  // Kept before the renaming, which sets the number to 0. A late tick under the old number must
  // not bring the old frames back.
  const uint32_t old = track->nAnimationNumber();
  Name(&CSliderField::SetProperty51, u"track.bmp");
  EXPECT_EQ(track->nAnimationNumber(), 0u) << "the old picture stopped";
  ASSERT_EQ(slider_->lstAnimatedImages.size(), 1u) << "a picture without frames does not run";
  Send(ui::WM_TIMER, old, 0);
  EXPECT_EQ(colours().first, imagetest::kGreen);
}

TEST_F(SliderPictures, TheThumbTakesItsPicturesSizeInEachDirectionAndMode) {
  Open();
  // Mode 2 takes half the 24-pixel width, 12, in either direction; mode 1 takes all 24. A picture
  // that does not load leaves the built-in size, whose length and thickness change places on a
  // vertical slider.
  struct Row {
    const char16_t* thumb;
    int32_t vertical, mode, width, height;
  } rows[] = {
      {u"thumb.bmp", 0, 2, 12, 16},
      {u"thumb.bmp", 0, 1, 24, 16},
      {u"thumb.bmp", 1, 2, 12, 16},
      {u"missing.bmp", 0, 2, CSliderField::kThumbLength, CSliderField::kThumbThickness},
      {u"missing.bmp", 1, 2, CSliderField::kThumbThickness, CSliderField::kThumbLength},
      {u"", 0, 2, CSliderField::kThumbLength, CSliderField::kThumbThickness},
  };
  for (const Row& row : rows) {
    CTypedValue number;
    number.SetInt32(row.vertical);
    slider_->SetProperty57(&number);
    number.SetInt32(row.mode);
    slider_->SetProperty50(&number);
    Name(&CSliderField::SetProperty49, row.thumb);
    slider_->Relayout();
    const ui::Rect thumb = slider_->thumbRect;
    EXPECT_EQ(thumb.right - thumb.left, row.width) << row.vertical << row.mode;
    EXPECT_EQ(thumb.bottom - thumb.top, row.height) << row.vertical << row.mode;
    // The start follows the thumb's extent in the slider's direction: 12 / 2 + 2 = 8 for the half
    // picture when horizontal, 16 / 2 + 2 = 10 when vertical.
    const int32_t along = row.vertical ? row.height : row.width;
    EXPECT_EQ(slider_->travelStart, along / 2 + 2) << row.vertical << row.mode;
  }
}

// The thumb offset is its option style, except on a vertical slider.
TEST_F(Slider, ItsOptionStyleIsTheThumbOffsetWhenHorizontal) {
  SliderSpec spec;
  // The offset is written from version 6 on, which is the spec's default. Turned vertical, the
  // slider gives 0 in spite of the record's 4.
  spec.offset = 4;
  Open(spec);
  EXPECT_EQ(slider_->nGetOptionStyle(), 4);
  CTypedValue number;
  number.SetInt32(1);
  slider_->SetProperty57(&number);
  EXPECT_EQ(slider_->nGetOptionStyle(), 0);
}

}  // namespace
}  // namespace standardtest
