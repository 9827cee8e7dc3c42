/*
 * Exercises a gradient through its text form, its counted interface, its binary record and the
 * colour it yields at a position. Text and interface force the number of colours into 2 to 4,
 * whereas a record's count is stored as read, so later steps must cope with any number. Two end
 * colours plus up to two middle stops make up the gradient, and a stop carries a colour and a
 * width. Reading errors are left pending and have to be collected after each read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/appearance/colours/Gradient.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"

namespace {

// Red sits in the lowest byte and blue in the third.
constexpr uint32_t kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;

// Taking the error passes it to the caller, who must release it, and leaves none pending for the
// next row. 0 means there was none.
uint32_t TakePendingCode() {
  CXError* error = pTakePendingError();
  const uint32_t code = error ? error->nCode : 0;
  if (error) error->Release();
  return code;
}

std::vector<int32_t> WordsOf(const CBinaryStream& stream) {
  std::vector<int32_t> words(stream.nSize() / 4);
  for (size_t i = 0; i < words.size(); ++i) {
    const uint8_t* p = stream.pData() + 4 * i;
    // The bytes are joined lowest first. The top byte is widened to unsigned so that shifting it
    // by 24 cannot run into the sign bit of an int.
    words[i] = int32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
  }
  return words;
}

// The words, less `cut` bytes at the end, with the cursor at the start.
void Fill(CBinaryStream& out, const std::vector<int32_t>& words, size_t cut) {
  // The words go into a stream of their own first, so the copy can end in the middle of a word.
  CBinaryStream stream;
  for (int32_t word : words) stream.WriteInt32(uint32_t(word));
  out.WriteBytes(stream.pData(), stream.nSize() - uint32_t(cut));
  out.bSetPosition(0);
}

TEST(Gradient, ATextWithOneMiddleStopReadsItAndFormatsBackTheSameText) {
  CGradient gradient;
  // The order is first colour, last colour, angle and count, then a colour and a width for each
  // middle stop. A count of 3 means two ends and one stop.
  gradient.ParseText(u"255,16711680,45,3,65280,30");
  EXPECT_EQ(gradient.nFirstColour, kRed);
  EXPECT_EQ(gradient.nLastColour, kBlue);
  EXPECT_EQ(gradient.nAngle, 45);
  EXPECT_EQ(gradient.nCount, 3);
  EXPECT_EQ(gradient.nStopColours[0], kGreen);
  EXPECT_EQ(gradient.nStopWidths[0], 30);
  EXPECT_EQ(gradient.FormatText(), u"255,16711680,45,3,65280,30");
}

TEST(Gradient, CountsOutsideTwoToFourAreKeptToThemAndNoColourEndsTakeTheDefault) {
  struct Row {
    const char16_t* text;
    int32_t count;
    const char16_t* formatted;
  } rows[] = {
      {u"1,2,0,99,3,10,4,20,5,30", 4, u"1,2,0,4,3,10,4,20"},
      {u"1,2,0,-7", 2, u"1,2,0,2"},
      {u"1,2,0,2147483647", 4, u"1,2,0,4,0,0,0,0"},
      {u"1,2", 2, u"1,2,0,2"},
      {u"-16777216,-1,0,2", 2, u"16777215,16777215,0,2"},
  };
  for (const Row& row : rows) {
    CGradient gradient;
    gradient.ParseText(row.text);
    // A count of 99 becomes 4, which leaves room for two stops, so the pair 5,30 is dropped.
    // Missing stops read as 0, and a missing angle and count as 0 and 2.
    EXPECT_EQ(gradient.nCount, row.count) << std::string(row.text, row.text + 3);
    EXPECT_EQ(gradient.FormatText(), row.formatted);
  }
}

TEST(Gradient, TheInterfaceKeepsAngleCountAndStopsInRange) {
  // Made with new because the last Release of its interface destroys it.
  auto* gradient = new CGradient;
  CGradientInterface* face = gradient->pCreateInterface();
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(gradient->pCreateInterface(), face);
  face->SetAngle(400);
  EXPECT_EQ(face->nGetAngle(), 360);
  face->SetAngle(-1);
  EXPECT_EQ(face->nGetAngle(), 0);
  face->SetCount(7);
  EXPECT_EQ(face->nGetCount(), 4);
  face->SetCount(1);
  EXPECT_EQ(face->nGetCount(), 2);
  face->SetStop(2, kRed, 50);
  EXPECT_EQ(face->nGetCount(), 2) << "stop 2 does not exist";
  // Stops are numbered from 0, so stop 1 needs a count of 4 and setting it raises the count from
  // 2. The width of 150 is cut to 100.
  face->SetStop(1, kRed, 150);
  EXPECT_EQ(face->nGetCount(), 4);
  uint32_t colour = 0;
  int32_t width = 0;
  ASSERT_TRUE(face->bGetStop(1, &colour, &width));
  EXPECT_EQ(colour, kRed);
  EXPECT_EQ(width, 100);
  face->SetStop(1, 0xFF000000, -5);
  ASSERT_TRUE(face->bGetStop(1, &colour, &width));
  EXPECT_EQ(colour, kRed) << "no colour leaves the stop's colour";
  EXPECT_EQ(width, 0);
  EXPECT_FALSE(face->bGetStop(2, &colour, &width));
  face->SetFirstColour(kGreen);
  EXPECT_EQ(face->nGetFirstColour(), kGreen);
  EXPECT_EQ(gradient->nFirstCopy, kGreen);
  // Although pCreateInterface was called twice, one reference is held, so this makes two and the
  // second Release below is the last.
  face->AddRef();
  face->Release();
  face->Release();  // the last reference destroys the gradient and its interface
}

TEST(Gradient, ARecordWrittenReadsBackWithItsStops) {
  CGradient gradient;
  gradient.ParseText(u"255,16711680,90,4,65280,20,128,30");
  CBinaryStream stream;
  ASSERT_TRUE(gradient.Write(stream));
  // The second word is the length in bytes from itself to the end: nine words, so 36. The version
  // before it is not included.
  EXPECT_EQ(WordsOf(stream), (std::vector<int32_t>{1908, 36, 255, 16711680, 90, 4, 65280, 20, 128, 30}));
  stream.bSetPosition(0);
  CGradient read;
  read.Read(stream);
  EXPECT_EQ(TakePendingCode(), 0u);
  EXPECT_EQ(read.FormatText(), gradient.FormatText());
  EXPECT_EQ(stream.nPosition(), stream.nSize());
}

TEST(Gradient, RecordVersionsAndCutRecordsFollowTheReadingRules) {
  // Seven words follow the version, which gives the length 28.
  const std::vector<int32_t> whole{1908, 28, 1, 2, 0, 3, 7, 40};
  struct Row {
    const char* what;
    std::vector<int32_t> words;
    size_t cut;
    uint32_t error;
    uint32_t stopColour;
  } rows[] = {
      {"version 1906", {1906, 24, 1, 2, 0, 3, 7, 40}, 0, kErrDescriptionTooOld, 99},
      {"version 1907 has no stops", {1907, 20, 1, 2, 0, 3}, 0, 0, 99},
      {"version 2007 with a longer record", {2007, 32, 1, 2, 0, 3, 7, 40, 5}, 0, 0, 7},
      {"version 2008", {2008, 24, 1, 2, 0, 3, 7, 40}, 0, kErrDescriptionTooNew, 99},
      {"one byte short", whole, 1, kErrRecordOverrun, 7},
      {"one field short", {1908, 24, 1, 2, 0, 3, 7}, 0, kErrRecordOverrun, 7},
      {"a huge count reads two stops", {1908, 36, 1, 2, 0, 0x7FFFFFFF, 7, 40, 8, 50}, 0, 0, 7},
  };
  for (const Row& row : rows) {
    CBinaryStream stream;
    Fill(stream, row.words, row.cut);
    CGradient gradient;
    // A marker that survives if the read stores no stop, as with version 1907 or a refused
    // version.
    gradient.nStopColours[0] = 99;
    gradient.Read(stream);
    EXPECT_EQ(TakePendingCode(), row.error) << row.what;
    // After an overrun the stop's content is left open, and only the error is checked.
    if (row.error != kErrRecordOverrun) {
      EXPECT_EQ(gradient.nStopColours[0], row.stopColour) << row.what;
    }
    if (!row.error) {
      // The length decides where reading ends: the version 2007 row has one word more than is
      // understood, and it is skipped.
      EXPECT_EQ(stream.nPosition(), stream.nSize()) << row.what;
    }
    gradient.nColourAt(50, nullptr);  // whatever was read, no stop beyond the two is reached
  }
}

// Ignores its argument, so a green result shows that the resolver was called.
uint32_t ResolveToGreen(uint32_t) { return kGreen; }

TEST(Gradient, TheColourAtAPositionBlendsTheEndsOfItsSegment) {
  CGradient two;
  two.ParseText(u"255,16711680,0,2");
  EXPECT_EQ(two.nColourAt(0, nullptr), kRed);
  EXPECT_EQ(two.nColourAt(100, nullptr), kBlue);
  // Halfway, 255 * 50 / 100 is 127.5, cut to 0x7F in both red and blue.
  EXPECT_EQ(two.nColourAt(50, nullptr), 0x7F007Fu);
  CGradient three;
  three.ParseText(u"255,16711680,0,3,65280,30");
  EXPECT_EQ(three.nColourAt(0, nullptr), kRed);
  EXPECT_EQ(three.nColourAt(30, nullptr), kGreen) << "the first segment ends at the stop";
  EXPECT_EQ(three.nColourAt(100, nullptr), kBlue);
  three.SetFirstColour(0xF2000000);
  EXPECT_EQ(three.nColourAt(0, ResolveToGreen), kGreen) << "a system colour is resolved";
  EXPECT_EQ(three.nColourAt(0, nullptr), 0xFFFFFFu) << "white without a resolver";
  CGradient none;
  // Set directly, because text and interface would raise a count of 1 to 2.
  none.nCount = 1, none.nFirstColour = 0xF2000000;
  EXPECT_EQ(none.nColourAt(40, nullptr), 0xF2000000u) << "below two colours: the first, as stored";
}

}  // namespace

// A record's count is kept as read; the extreme counts give no stops, their
// text and every colour without overflow.
TEST(Gradient, ExtremeCountsFromARecordGiveNoStops) {
  for (const int32_t count : {INT32_MIN, -1, INT32_MAX}) {
    CGradient gradient;
    gradient.nCount = count;
    gradient.nFirstColour = 0x10, gradient.nLastColour = 0x20;
    // A count above 4 is limited to two stops and a negative one gives none. Simply subtracting
    // the two ends would overflow for INT32_MIN.
    EXPECT_EQ(gradient.nStopCount(), count > 4 ? 2 : 0) << count;
    // The first colour, 0x10, is written as 16, so the first comma stands at index 2.
    EXPECT_EQ(gradient.FormatText().find(u','), 2u) << count;
    // The colours are not compared. The calls only have to finish at the start, the middle and the
    // end.
    for (int32_t position = 0; position <= 100; position += 50) gradient.nColourAt(position, nullptr);
  }
}
