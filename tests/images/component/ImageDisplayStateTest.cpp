// The display state record of an image: written with its rectangles, owner
// words and settings in the appearance settings' format, read back into
// another image, and read from damaged or longer records.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/component/ImageInterfaces.h"
#include "common/imagesettings/ImageSettingsRecord.h"
#include "tests/images/ImageFixtures.h"
#include "tests/images/component/ImageComponentFixture.h"

namespace {

using namespace image_fixtures;
using platform::gdi::Rect;

// Destination and clip share no number, so one restored in place of the other is noticed.
constexpr Rect kDest{1, 2, 30, 40}, kSource{0, 0, 3, 2}, kClip{5, 6, 7, 8};

// Images and settings are noted as they are handed out and released in TearDown, so a test may
// stop at a failed ASSERT without leaking them. Streams stay with the test, which releases them
// itself.
class ImageDisplayState : public image_component::ImageComponentTest {
 protected:
  void TearDown() override {
    for (CImageSettings* settings : settings_) settings->Release();
    for (CImageInterface* image : images_) image->Release();
    ImageComponentTest::TearDown();
  }
  CImageInterface* Picture() {
    CImageInterface* image = Load(MakeBmp(24, 3, 2));
    // The picture has no settings yet. A failed load is not noted, so TearDown has no null to
    // release.
    if (image) images_.push_back(image);
    return image;
  }
  // A picture with every part of the state set, its settings given.
  CImageInterface* Shown() {
    CImageInterface* image = Picture();
    CImageSettings* settings = factory->CreateSettings();
    if (!image || !settings) return nullptr;
    // Modes and cell counts all differ, so two exchanged fields would show after reading back.
    settings->SetDisplayMode(3);
    settings->SetSecondMode(4);
    settings->SetCellCounts(2, 3);
    image->ShareSettings(settings);
    settings->Release();
    image->SetDestRect(&kDest);
    image->SetSourceRect(&kSource);
    image->SetClipRect(&kClip, 11, 12);
    return image;
  }
  static void ExpectState(CImageInterface* image) {
    Rect rect;
    image->GetDestRect(&rect);
    EXPECT_TRUE(rect == kDest);
    int32_t owner1 = 0, owner2 = 0;
    image->GetClipRectAndOwner(&rect, &owner1, &owner2);
    EXPECT_TRUE(rect == kClip);
    EXPECT_EQ(owner1, 11);
    EXPECT_EQ(owner2, 12);
  }
  // The image's settings, the reference it hands out given back at the end.
  CImageSettings* Settings(CImageInterface* image) {
    CImageSettings* settings = image->pSettings();
    // Each call adds an entry, also for settings already listed, because each entry stands for one
    // reference to give back.
    if (settings) settings_.push_back(settings);
    return settings;
  }
  static std::vector<uint8_t> Bytes(CBinaryStream* stream) {
    // A copy, which stays valid after the stream is released.
    return {stream->pData(), stream->pData() + stream->nSize()};
  }
  // Overwrites four bytes in place and leaves the size alone. memcpy is used because an offset
  // into the record need not be aligned; at + 4 must not pass the end.
  static void Put(std::vector<uint8_t>& bytes, size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); }
  static uint32_t Get(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t value;
    std::memcpy(&value, &bytes[at], 4);
    return value;
  }
  std::vector<CImageInterface*> images_;
  std::vector<CImageSettings*> settings_;
};

// A stream holding the bytes, positioned at 0.
struct Held {
  explicit Held(const std::vector<uint8_t>& bytes) {
    // An empty vector may have a null data pointer, so nothing is written for it.
    if (!bytes.empty()) stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    // Writing leaves the position at the end, where a reader would find nothing.
    stream.bSetPosition(0);
  }
  CBinaryStream stream;
};

// Offset 72: four lead words (16 bytes), three rectangles of 16 bytes each and two owner words. If
// the flag is 1, the part's length follows at 76 and the settings at 80.
constexpr size_t kSettingsFlag = 16 + 48 + 8;

TEST_F(ImageDisplayState, TheRecordRestoresRectanglesOwnerWordsAndSettingsInTheAppearanceFormat) {
  CImageInterface* shown = Shown();
  ASSERT_NE(shown, nullptr);
  CBinaryStream* stream = shown->WriteDisplayState();
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->nPosition(), 0u);
  const std::vector<uint8_t> bytes = Bytes(stream);
  EXPECT_EQ(Get(bytes, 0), bytes.size()) << "the record length counts the whole record";
  // The header size counts from offset 4, so 12 puts the first rectangle at 4 + 12 = 16.
  EXPECT_EQ(Get(bytes, 4), 12u);
  EXPECT_EQ(Get(bytes, 8), 0u);
  EXPECT_EQ(Get(bytes, 12), 0u);
  EXPECT_EQ(Get(bytes, 16), 1u) << "destination left";
  ASSERT_EQ(Get(bytes, kSettingsFlag), 1u);
  // The part's length includes its own four bytes, so it runs from offset 76 to the end of the
  // record.
  EXPECT_EQ(Get(bytes, kSettingsFlag + 4), bytes.size() - kSettingsFlag - 4);

  // The settings part is the appearance settings' record.
  Held part({bytes.begin() + kSettingsFlag + 8, bytes.end()});
  ImageSettingsWords words;
  EXPECT_EQ(nReadImageSettingsRecord(part.stream, words), ImageSettingsWords::kVersion);
  EXPECT_EQ(words.nDisplayMode, 3u);
  EXPECT_EQ(words.nSecondMode, 4u);
  EXPECT_EQ(words.nCells2, 3);

  // The first image has no settings and must get some; the second has its own, whose values must
  // be replaced.
  for (bool hasSettings : {false, true}) {
    CImageInterface* other = hasSettings ? Shown() : Picture();
    ASSERT_NE(other, nullptr);
    // Shown already sets mode 3, so it is changed first; otherwise the 3 expected below could be
    // left over from before.
    if (hasSettings) Settings(other)->SetDisplayMode(1);
    // The previous pass left the stream at the end of the record.
    ASSERT_TRUE(stream->bSetPosition(0));
    EXPECT_TRUE(other->ReadDisplayState(stream));
    EXPECT_EQ(stream->nPosition(), bytes.size());
    ExpectState(other);
    CImageSettings* settings = Settings(other);
    ASSERT_NE(settings, nullptr) << "settings are made for an image without";
    EXPECT_EQ(settings->nDisplayMode(), 3u);
    EXPECT_EQ(settings->nFirstCellCount(), 2);
  }
  stream->Release();
}

TEST_F(ImageDisplayState, AnImageWithoutSettingsWritesNoSettingsPart) {
  CImageInterface* image = Picture();
  ASSERT_NE(image, nullptr);
  CBinaryStream* stream = image->WriteDisplayState();
  ASSERT_NE(stream, nullptr);
  // The zero flag is the last word, 72 + 4 = 76 bytes, with no length after it.
  EXPECT_EQ(stream->nSize(), kSettingsFlag + 4);
  EXPECT_EQ(Get(Bytes(stream), kSettingsFlag), 0u);
  stream->Release();
}

TEST_F(ImageDisplayState, DamagedShortAndLongerRecordsReadAsFarAsTheyHold) {
  CImageInterface* shown = Shown();
  ASSERT_NE(shown, nullptr);
  CBinaryStream* written = shown->WriteDisplayState();
  ASSERT_NE(written, nullptr);
  const std::vector<uint8_t> good = Bytes(written);
  written->Release();

  // A header of 16 bytes: four extra bytes after the reserved word.
  std::vector<uint8_t> longHeader = good;
  // Everything from the first rectangle on moves by four bytes. The header size of 16 leads the
  // reader to 4 + 16 = 20, and the total length has to grow as well.
  longHeader.insert(longHeader.begin() + 16, {9, 9, 9, 9});
  Put(longHeader, 0, uint32_t(longHeader.size()));
  Put(longHeader, 4, 16);
  // A later version: bytes after the settings part and after the record.
  std::vector<uint8_t> longer = good;
  longer.insert(longer.end(), {7, 7, 7, 7, 7});
  Put(longer, 0, uint32_t(longer.size()));
  // Added after the length was set, so this byte lies outside the record and the reader must stop
  // before it.
  longer.push_back(0xEE);
  std::vector<uint8_t> shortHeader = good, reserved = good, oneByteShort = good, settingsTooLong = good;
  Put(shortHeader, 4, 8);
  Put(reserved, 12, 1);
  // The length word still gives the full size, so the record claims one byte more than the stream
  // holds and nothing is taken from it.
  oneByteShort.pop_back();
  // Counted from offset 76, this length ends 76 bytes past the record.
  Put(settingsTooLong, kSettingsFlag + 4, uint32_t(good.size()));
  // Cut just before the settings flag. The length is corrected to 72, so the missing flag is what
  // is tested, not a wrong length.
  std::vector<uint8_t> oneFieldShort(good.begin(), good.begin() + kSettingsFlag);
  Put(oneFieldShort, 0, uint32_t(oneFieldShort.size()));
  std::vector<uint8_t> tooSmall = good;
  // One less than the 16 bytes of the lead words.
  Put(tooSmall, 0, 15);

  const struct {
    const char* name;
    const std::vector<uint8_t>* bytes;
    // The result and the restoring are separate: an unknown header is skipped with success but
    // restores nothing, while an overlong settings part fails after the rectangles have been read.
    bool read, restored;
    // Compared for successful reads alone; the 0 in the failing rows is a filler.
    size_t end;
  } rows[] = {
      {"as written", &good, true, true, good.size()},
      {"header of 16 bytes", &longHeader, true, true, longHeader.size()},
      {"later version", &longer, true, true, longer.size() - 1},
      {"header below 12", &shortHeader, true, false, good.size()},
      {"reserved word set", &reserved, true, false, good.size()},
      {"one byte short", &oneByteShort, false, false, 0},
      {"one field short", &oneFieldShort, false, false, 0},
      {"settings past the record", &settingsTooLong, false, true, 0},
      {"length below the lead", &tooSmall, false, false, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh picture for each row, so no rectangle restored by an earlier row can pass for this
    // one's.
    CImageInterface* image = Picture();
    ASSERT_NE(image, nullptr);
    Held held(*row.bytes);
    EXPECT_EQ(image->ReadDisplayState(&held.stream), row.read);
    if (row.read) EXPECT_EQ(held.stream.nPosition(), row.end);
    if (row.restored) {
      ExpectState(image);
    } else {
      Rect dest;
      image->GetDestRect(&dest);
      EXPECT_FALSE(dest == kDest) << "the rectangles stay unread";
    }
    if (row.read && row.restored) {
      ASSERT_NE(Settings(image), nullptr);
      EXPECT_EQ(Settings(image)->nSecondMode(), 4u);
    }
  }
  EXPECT_FALSE(Picture()->ReadDisplayState(nullptr));
  // A stream without a single byte has no length word to read, which counts as failure like a
  // missing stream.
  Held empty({});
  EXPECT_FALSE(Picture()->ReadDisplayState(&empty.stream));
}

}  // namespace
