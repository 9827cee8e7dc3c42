// The animated picture: its way through the images, the end of a cycle,
// its settings by index and by name, the kinds of animation, its saved
// description and its timer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/animation/AnimationNames.h"
#include "controls/objectmodel/animation/ImageStripAnimation.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "platform/Clock.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"

namespace {

// A strip held through its reference count, as fields hold it.
struct Strip {
  Strip() : p(new CImageStripAnimation) {}
  ~Strip() { p->Release(); }
  CImageStripAnimation* operator->() const { return p; }
  CImageStripAnimation* p;
};

CTypedValue Int(int32_t n) {
  CTypedValue value;
  value.SetInt32(n);
  return value;
}

int32_t IntOf(const CTypedValue& value) {
  int32_t n = 0;
  if (value.nLowType() == kTypeUInt32) {
    std::memcpy(&n, value.pData(), sizeof n);
  } else {
    value.nGetInt32(&n);
  }
  return n;
}

struct Settings {
  int32_t loop, reverse, twoWays;
};

void Apply(CAnimatedPicture* picture, const Settings& s) {
  picture->SetSettingValue(CAnimatedPicture::kLoop, Int(s.loop));
  picture->SetSettingValue(CAnimatedPicture::kReverse, Int(s.reverse));
  picture->SetSettingValue(CAnimatedPicture::kTwoWays, Int(s.twoWays));
}

// The images shown: the first, then one per advance until it ends or
// `steps` advances were made (0 marks the end).
std::vector<int32_t> Walk(const Settings& s, int32_t count, int32_t steps) {
  Strip strip;
  Apply(strip.p, s);
  strip->SetGrid(count, 1);
  std::vector<int32_t> shown{strip->nCurrentImage()};
  for (int32_t i = 0; i < steps; ++i) {
    if (!strip->bAdvance()) {
      shown.push_back(0);
      break;
    }
    shown.push_back(strip->nCurrentImage());
  }
  return shown;
}

TEST(AnimatedPicture, TheWayThroughTheImagesFollowsLoopReverseAndTwoWays) {
  const struct {
    const char* what;
    Settings settings;
    int32_t count;
    std::vector<int32_t> shown;
  } cases[] = {
      {"once", {0, 0, 0}, 3, {1, 2, 3, 0}},
      {"loop", {1, 0, 0}, 3, {1, 2, 3, 1, 2, 3, 1}},
      {"loop and two ways", {1, 0, 1}, 3, {1, 2, 3, 2, 1, 2, 3, 2, 1}},
      {"backwards with loop", {1, 1, 0}, 3, {3, 2, 1, 3, 2, 1, 3}},
      {"two ways once", {0, 0, 1}, 3, {1, 2, 3, 2, 1, 0}},
      {"one image in a loop", {1, 0, 1}, 1, {1, 1, 1}},
      {"one image once", {0, 0, 0}, 1, {1, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Walk(c.settings, c.count, int32_t(c.shown.size()) - 1), c.shown) << c.what;
  }
}

TEST(AnimatedPicture, TheCycleEndsOnlyAtTheLastImageOfItsLastWay) {
  Strip strip;
  Apply(strip.p, {0, 0, 1});
  strip->SetGrid(3, 1);
  std::vector<bool> finished{strip->bIsFinished()};
  while (strip->bAdvance()) finished.push_back(strip->bIsFinished());
  // 1, 2, 3 (the turn still to come), 2, 1: finished at the very end only.
  EXPECT_EQ(finished, (std::vector<bool>{false, false, false, false, true}));
  Apply(strip.p, {1, 0, 0});
  strip->SetGrid(3, 1);
  for (int32_t i = 0; i < 4; ++i, strip->bAdvance()) EXPECT_FALSE(strip->bIsFinished()) << "a loop never ends";
  strip->SetGrid(1, 1);
  EXPECT_TRUE(strip->bIsFinished()) << "a single image";
}

TEST(AnimatedPicture, SettingsTakeBooleansAndIntegersAndANewDelayRemakesTheImageDelays) {
  Strip strip;
  CTypedValue text;
  text.SetString(u"1");
  strip->SetSettingValue(CAnimatedPicture::kReverse, text);
  CTypedValue read;
  strip->GetSettingValue(CAnimatedPicture::kReverse, &read);
  EXPECT_EQ(IntOf(read), 0) << "a text is no setting value";
  CTypedValue yes;
  yes.SetBoolean(1);
  strip->SetSettingValue(CAnimatedPicture::kReverse, yes);
  strip->GetSettingValue(CAnimatedPicture::kReverse, &read);
  EXPECT_EQ(IntOf(read), 1);

  strip->SetGrid(2, 2);
  CTypedValue delay;
  const uint32_t milliseconds = 120;
  delay.nSetFromBytes(&milliseconds, sizeof milliseconds, kTypeUInt32);
  strip->SetSettingValue(CAnimatedPicture::kDelay, delay);
  strip->GetSettingValue(CAnimatedPicture::kDelay, &read);
  EXPECT_EQ(read.nLowType(), kTypeUInt32);
  EXPECT_EQ(IntOf(read), 120);
  EXPECT_EQ(strip->nImageDelay(4), 120) << "each image's delay made again";
  strip->SetAllDelays(80);
  EXPECT_EQ(strip->nImageDelay(1), 80);
  EXPECT_EQ(strip->nCurrentImage(), 4) << "reverse starts at the last image";

  // The strip's own settings follow the four of the base.
  strip->SetSettingValue(4, Int(3));
  strip->SetSettingValue(5, Int(2));
  EXPECT_EQ(strip->nImageCount(), 6);
  strip->GetSettingValue(5, &read);
  EXPECT_EQ(IntOf(read), 2);
  strip->GetSettingValue(9, &read);
  EXPECT_TRUE(read.bIsEmpty());
}

TEST(AnimatedPicture, SettingNamesAreFoundInEitherLanguageWhateverTheirCase) {
  Strip strip;
  const struct {
    std::u16string name;
    int32_t index;
  } cases[] = {{u"Duration", 3},        {u"DURÉE", 3},  {u"boucle", 0}, {u"Two-Ways", 2},
               {u"NumberOfImagesY", 5}, {u"Speed", -1}, {u"", -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(strip->nSettingIndex(c.name), c.index) << std::string(c.name.begin(), c.name.end());
  }
  std::u16string name;
  ASSERT_TRUE(strip->GetSettingName(3, &name));
  EXPECT_EQ(name, u"Duration");
  EXPECT_TRUE(strip->GetSettingName(5, &name));
  EXPECT_FALSE(strip->GetSettingName(6, &name)) << "past the strip's six settings";
}

TEST(AnimatedPicture, KindsApplyToTheirControlTypes) {
  const struct {
    int32_t kindOrPosition;
    uint32_t type;
    int32_t flag;
    bool applies;
  } cases[] = {{1, 3, 0, true}, {2, 8, 0, false}, {0, 8, 0, true},  {3, 8, 0, false},
               {3, 3, 1, true}, {1, 8, 1, true},  {1, 3, 1, false}, {2, 3, 1, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(bKindApplies(c.kindOrPosition, c.type, c.flag), c.applies)
        << c.kindOrPosition << " " << c.type << " " << c.flag;
  }
  std::u16string name;
  ASSERT_TRUE(GetKindName(2, &name));
  EXPECT_EQ(name, u"Blinking");
  EXPECT_FALSE(GetKindName(3, &name));
}

TEST(AnimatedPicture, TheSavedDescriptionLoadsBackAndADamagedOneRaisesTheLoadError) {
  Strip source;
  Apply(source.p, {0, 1, 1});
  source->SetAllDelays(90);
  source->SetGrid(4, 2);
  std::vector<uint8_t> saved;
  ASSERT_TRUE(source->SaveToBuffer(&saved));
  ASSERT_EQ(saved.size(), 40u) << "its block, the base's block, then X and Y";

  Strip copy;
  copy->LoadFromBuffer(saved);
  EXPECT_EQ(copy->nImageCount(), 8);
  EXPECT_EQ(copy->nDelay(), 90);
  EXPECT_EQ(copy->nCurrentImage(), 8) << "reverse";
  std::vector<uint8_t> again;
  ASSERT_TRUE(copy->SaveToBuffer(&again));
  EXPECT_EQ(again, saved);

  for (size_t cut : {size_t(1), size_t(4), saved.size() / 2}) {
    Strip damaged;
    damaged->LoadFromBuffer(std::vector<uint8_t>(saved.begin(), saved.end() - cut));
    CXError* pending = pTakePendingError();
    EXPECT_NE(pending, nullptr) << cut;
    if (pending) pending->Release();
  }
  // A grid past the largest number of images plays nothing.
  Strip huge;
  huge->SetGrid(70000, 70000);
  EXPECT_EQ(huge->nImageCount(), 0);
  EXPECT_FALSE(huge->bAdvance());
}

class AnimatedPictureTimer : public ::testing::Test {
 protected:
  void Pass(uint32_t milliseconds) {
    platform::ui::AdvanceClock(clock, milliseconds);
    platform::ui::RunUntilIdle();
  }
  platform::TestClock clock{0x01D0000000000000ull, 0};
  platform::ScopedClock scoped{clock};
};

TEST_F(AnimatedPictureTimer, StartRunsAtTheDelayOfTheImageAndStopGoesBackToTheStart) {
  Strip strip;
  strip->SetGrid(3, 1);
  strip->bAdvance();
  ASSERT_NE(strip->bStart(0, 5, 0), 0u);
  EXPECT_EQ(strip->nCurrentImage(), 1) << "start goes back to the first image";
  EXPECT_TRUE(strip->bRunning());
  platform::ui::Message message;
  Pass(299);
  EXPECT_FALSE(platform::ui::PeekMessage(&message, 0, platform::ui::WM_TIMER, platform::ui::WM_TIMER,
                                         platform::ui::PM_NOREMOVE));
  platform::ui::AdvanceClock(clock, 1);
  EXPECT_TRUE(
      platform::ui::PeekMessage(&message, 0, platform::ui::WM_TIMER, platform::ui::WM_TIMER, platform::ui::PM_REMOVE));
  strip->bAdvance();
  strip->Stop();
  EXPECT_FALSE(strip->bRunning());
  EXPECT_EQ(strip->nCurrentImage(), 1);
}

}  // namespace
