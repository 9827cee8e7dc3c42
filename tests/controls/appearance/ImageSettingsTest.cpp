/*
 * Checks how image settings are read from a binary record, written back, kept within their ranges
 * and tied to the image they own. Records are built from a spec, put into a stream by ReadInto and
 * read from its start, and the stream's end position tells how much of the record was used.
 * Ownership is followed through an image that merely counts its releases, for plain settings, for
 * their copies and for the reference-counted kind.
 */
#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "controls/appearance/images/ImageSettings.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"

namespace {

using fixture::Bytes;
using fixture::ImageSettingsSpec;

// Release only counts and frees nothing, so the image can live on the test's stack and be looked
// at after its owner is gone.
struct CountedImage final : IOwnedImage {
  int releases = 0;
  void Release() noexcept override { ++releases; }
};

void ReadInto(CImageSettings& settings, const Bytes& bytes, uint32_t* cursor = nullptr) {
  CBinaryStream in;
  in.WriteBytes(bytes.data(), uint32_t(bytes.size()));
  // Writing moves the stream's position on, so it has to go back to 0 before the settings can read
  // the same bytes.
  in.bSetPosition(0);
  settings.Read(in);
  if (cursor) *cursor = in.nPosition();
}

TEST(ImageSettings, TheCurrentRecordRoundTripsByteExact) {
  ImageSettingsSpec spec;
  // The spec counts from 0 and the record's words from 1: words[10] is word 11, the transparent
  // colour.
  spec.words[0] = 3, spec.words[1] = 4, spec.words[2] = 5, spec.words[4] = 0xDEADBEEF, spec.words[10] = 0x123456;
  spec.zoomX = 1.5, spec.tail[0] = 7, spec.tail[5] = 9;
  const Bytes written = fixture::WriteImageSettingsRecord(spec);
  CImageSettings settings;
  uint32_t cursor = 0;
  ReadInto(settings, written, &cursor);
  EXPECT_EQ(cursor, written.size());
  EXPECT_EQ(settings.nDataWord, 0xDEADBEEFu);  // kept as a word, never followed
  EXPECT_EQ(settings.bZoomed, 1u);
  CBinaryStream out;
  ASSERT_TRUE(settings.bWrite(out));
  EXPECT_EQ(Bytes(out.pData(), out.pData() + out.nSize()), written);
}

TEST(ImageSettings, VersionTable) {
  struct Row {
    const char* what;
    uint32_t version;
    // The sizes add up in words of 4 bytes: ten words make 40, a version word and eleven words 48.
    // The two zoom doubles and words 16-17 add 24 to make 72, and words 18-21 another 16 to make
    // 88.
    uint32_t cursorAfter;
    uint32_t colour;  // word 11: only from version 10
    double zoomX;     // only from version 11
    uint32_t word21;  // only from version 12
  } rows[] = {{"no version word: words 1-10", 0, 40, 0x00FF00FF, 1.0, 0},
              {"version 10: words 1-11", 10, 48, 0xABCDEF, 1.0, 0},
              {"version 11: the zoom and words 16-17", 11, 72, 0xABCDEF, 2.0, 0},
              {"version 12: everything", 12, 88, 0xABCDEF, 2.0, 5},
              {"a newer version reads as 12", 13, 88, 0xABCDEF, 2.0, 5}};
  for (const Row& row : rows) {
    ImageSettingsSpec spec;
    spec.version = row.version;
    spec.words[10] = 0xABCDEF, spec.zoomX = 2.0, spec.tail[5] = 5;
    // These are words 9 and 10. The reader moves past them but does not keep them, so both fields
    // are 0 afterwards whatever the record says.
    spec.words[8] = spec.words[9] = 77;
    CImageSettings settings;
    uint32_t cursor = 0;
    ReadInto(settings, fixture::WriteImageSettingsRecord(spec), &cursor);
    EXPECT_EQ(cursor, row.cursorAfter) << row.what;
    EXPECT_EQ(settings.nTransparentColour, row.colour) << row.what;
    EXPECT_EQ(settings.dZoomX, row.zoomX) << row.what;
    EXPECT_EQ(settings.nWord21, row.word21) << row.what;
    EXPECT_EQ(settings.nWord9 + settings.nWord10, 0u) << row.what;
  }
}

TEST(ImageSettings, ReadingRepairsModesAndACutRecordChangesNothing) {
  struct Row {
    // Only the low part of the display mode is judged: 0x10004 keeps its high bits because 4 is
    // accepted, while 0x100FF falls back to plain 1. A second mode of 0 becomes 1.
    uint32_t mode, second, modeAfter, secondAfter;
  } rows[] = {{0, 0, 1, 1}, {0x100FF, 3, 1, 3}, {0x10004, 5, 0x10004, 5}};
  for (const Row& row : rows) {
    ImageSettingsSpec spec;
    spec.words[0] = row.mode, spec.words[1] = row.second;
    CImageSettings settings;
    ReadInto(settings, fixture::WriteImageSettingsRecord(spec));
    EXPECT_EQ(settings.nDisplayMode, row.modeAfter);
    EXPECT_EQ(settings.nSecondMode, row.secondAfter);
  }
  ImageSettingsSpec spec;
  spec.words[0] = 6;
  Bytes cut = fixture::WriteImageSettingsRecord(spec);
  // The mode 6 stands at the front and survives the cut, yet the settings keep their initial 1: a
  // record is taken whole or not at all.
  cut.pop_back();
  CImageSettings settings;
  ReadInto(settings, cut);
  EXPECT_EQ(settings.nDisplayMode, 1u);
}

TEST(ImageSettings, SettersKeepTheirRanges) {
  CImageSettings settings;
  // Counts are held to 1..65535, so 0 goes up to 1 and 70000 comes down to 65535.
  settings.SetCellCounts(0, 70000);
  EXPECT_EQ(settings.nCells1, 1);
  EXPECT_EQ(settings.nCells2, 65535);
  // Cells are numbered from 1 by the caller and stored from 0, so 3 is kept as 2; 0 stays 0 and
  // does not drop below it.
  EXPECT_EQ(settings.SetCurrentCell(3), 1);
  EXPECT_EQ(settings.nCurrentCell, 2);
  settings.SetCurrentCell(0);
  EXPECT_EQ(settings.nCurrentCell, 0);
  settings.SetSecondMode(6);
  EXPECT_EQ(settings.nSecondMode, 2u);
  settings.SetTransparentColour(0xFBADC0DE);
  // Neither value is taken over; the field ends as magenta, which is also what a record without a
  // colour word leaves.
  settings.SetTransparentColour(0xFF000000);
  EXPECT_EQ(settings.nTransparentColour, 0x00FF00FFu);
  settings.nDisplayMode = 0x20004;
  EXPECT_EQ(settings.nModeTest(), 0);
  settings.nDisplayMode = 2;
  EXPECT_EQ(settings.nModeTest(), 1);
}

TEST(ImageSettings, ACopyTakesNeitherTheOwnerWordNorTheImage) {
  CountedImage image;
  {
    // The inner block destroys the owner and both copies before the count is read. Had a copy
    // taken the image pointer along, the image would be released more than once.
    CImageSettings owner;
    owner.SetOwnedImage(&image);
    owner.nDisplayMode = 3;
    CImageSettings copy(owner);
    EXPECT_EQ(copy.nDisplayMode, 3u);
    EXPECT_EQ(copy.pImage, nullptr);
    CImageSettings assigned;
    assigned = owner;
    EXPECT_EQ(assigned.pImage, nullptr);
  }
  EXPECT_EQ(image.releases, 1);  // released once, by its owner
}

}  // namespace

namespace {

TEST(ImageSettingsRef, TheLastReleaseDestroysTheSettingsWithTheirImage) {
  CountedImage image;
  // The settings have to come from new, because the last Release deletes them. They start with one
  // reference, so after AddRef the two releases return 1 and 0, and the pointer must not be used
  // after the second.
  auto* shared = new CImageSettingsRef;
  shared->SetOwnedImage(&image);
  shared->AddRef();
  EXPECT_EQ(shared->Release(), 1);
  EXPECT_EQ(image.releases, 0);
  EXPECT_EQ(shared->Release(), 0);
  EXPECT_EQ(image.releases, 1);
}

}  // namespace
