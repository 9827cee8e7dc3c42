/*
 * Checks the stored form of a repeater: the table's part, the template's field list, then a
 * versioned block with the repeater's own settings. Some tests write a repeater and read it into
 * another; others put the block together byte by byte, to reach old versions and damaged data that
 * the writer does not produce. ReadDescription expects the stream to stand just after the kind
 * word, so each test moves there first. Most streams end with a marker word, which must be the
 * next thing read once the repeater has taken its own bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "common/binarystream/BinaryStream.h"
#include "controls/appearance/descriptions/CompositeStyleDesc.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/language/NotAvailable.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/repeater/Repeater.h"
#include "tests/controls/fields/TestKinds.h"
#include "tools/fixturekit/StoredFormats.h"

namespace {

using namespace testkinds;
using fixture::Bytes;

// Stands where the next control's description would begin; reading it back proves that the reader
// stopped neither short of the block's end nor beyond it.
constexpr uint32_t kNextDescription = 0xCAFEBABE;

void Put(Bytes& out, std::initializer_list<uint32_t> words) {
  for (uint32_t word : words) fixture::AppendU32(out, word);
}
void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// Taken from the real writer, so the blocks built by hand do not depend on the layout of a field
// list.
Bytes EmptyFieldList() {
  CWindowFieldList none;
  CBinaryStream stream;
  EXPECT_TRUE(none.WriteFieldList(stream));
  return Bytes(stream.pData(), stream.pData() + stream.nSize());
}

// A repeater block of a version, every item it holds set apart from its
// initial value; `trailing` unknown words follow inside the length.
Bytes Block(int32_t version, uint32_t trailing = 0) {
  // The words after the version come back as settings in the version test, among them item breadth
  // 120 and item length 40. They stand before the length word and are present in every version.
  Bytes b;
  Put(b, {uint32_t(version), 1, 120, 40, 1});
  // The length is known only at the end, so its place is kept and a zero written there for now.
  const size_t lengthAt = b.size();
  Put(b, {0});
  if (version >= 1002) {
    Put(b, {0, 0});
    Append(b, fixture::StringRecord(u""));
    Put(b, {0});
  }
  // Exactly version 1002 has these 24 bytes; from 1003 on the two groups below take their place,
  // so this test must stay an equality.
  if (version == 1002) b.insert(b.end(), 24, 0);
  if (version >= 1003) {
    // Each group starts with a version number of its own, 1005, and has a field list inside it.
    for (int group = 0; group < 2; ++group) {
      Put(b, {1005});
      Append(b, fixture::StringRecord(u""));
      Put(b, {0, 0});
      Append(b, EmptyFieldList());
      Put(b, {24, 1, 4});
    }
    Put(b, {0});
  }
  // From here each version adds its items behind those of the one before, so a 1008 block contains
  // all of them. The values are the ones the version test expects back.
  if (version >= 1004) Put(b, {1});
  if (version >= 1005) Put(b, {1});
  if (version >= 1006) Put(b, {1});
  if (version >= 1007) Append(b, fixture::StringRecord(u"options"));
  if (version >= 1008) Put(b, {5, 77});
  for (uint32_t i = 0; i < trailing; ++i) Put(b, {0xEEEEEEEE});
  // The length counts from its own word, those 4 bytes included: a 1001 block without trailing
  // words has nothing after it and a length of 4.
  const uint32_t length = uint32_t(b.size() - lengthAt);
  // Written low byte first over the zero kept above; a length of 300, for example, is stored as 2C
  // 01 00 00.
  for (int i = 0; i < 4; ++i) b[lengthAt + size_t(i)] = uint8_t(length >> (8 * i));
  return b;
}

// Keeps every repeater made through MakeRepeater and releases them all at the end, so the tests
// must not release them.
class RepeaterDescription : public KindsTest {
 protected:
  CRepeater* MakeRepeater() {
    CRepeater* repeater = Make<CRepeater>(CRepeater::kControlType);
    EXPECT_NE(repeater, nullptr) << "type 30 is made by the factory from library start";
    made_.push_back(repeater);
    return repeater;
  }
  void TearDown() override {
    for (CRepeater* repeater : made_) repeater->nReleaseReference();
    KindsTest::TearDown();
  }
  // The table's part of a fresh repeater and an empty template, then the
  // block and the marker of the next description.
  void Load(CBinaryStream& stream, const Bytes& block) {
    // The qualified call writes the table's part alone; the field list and the block, which the
    // repeater would write itself, are then added by hand.
    CRepeater* writer = MakeRepeater();
    ASSERT_TRUE(writer->CTable::bWriteDescription(stream));
    Bytes rest = EmptyFieldList();
    Append(rest, block);
    Put(rest, {kNextDescription});
    stream.WriteBytes(rest.data(), uint32_t(rest.size()));
    stream.bSetPosition(4);  // after the kind word
  }
  std::vector<CRepeater*> made_;
};

// The repeater's looks carry the composite description: what one
// repeater's description holds, another reads back, and the repeater's own
// block after it still reads right.
TEST_F(RepeaterDescription, ItsLooksCarryTheCompositeDescription) {
  // Gives null when the looks or their description are of another type, which is why the tests
  // assert the result before using it.
  auto composite = [](CRepeater* repeater) {
    auto* looks = dynamic_cast<CTableAppearance*>(repeater->pAppearance);
    return looks ? dynamic_cast<CCompositeStyleDesc*>(looks->pDescription) : nullptr;
  };
  CRepeater* source = MakeRepeater();
  ASSERT_NE(composite(source), nullptr);
  composite(source)->nExtraColour = 0x00123456;
  composite(source)->First.pszName = u"ONE";
  // Differs from the default length of 64, so the check on the copy proves that the repeater's
  // block was read after the looks.
  source->itemLength = 48;
  CBinaryStream stream;
  ASSERT_TRUE(source->bWriteDescription(stream));
  stream.WriteInt32(kNextDescription);
  stream.bSetPosition(4);  // after the kind word
  CRepeater* copy = MakeRepeater();
  copy->ReadDescription(stream);
  EXPECT_EQ(TakePendingCode(), 0u);
  EXPECT_EQ(stream.ReadInt32(), kNextDescription);
  ASSERT_NE(composite(copy), nullptr);
  EXPECT_EQ(composite(copy)->nExtraColour, 0x00123456u);
  EXPECT_EQ(composite(copy)->First.pszName, u"ONE");
  EXPECT_EQ(copy->itemLength, 48);
}

TEST_F(RepeaterDescription, WritingThenReadingKeepsEverySetting) {
  CRepeater* source = MakeRepeater();
  source->itemLength = 48, source->itemBreadth = 90, source->fixedBreadth = 1, source->boundedBreadth = 1;
  source->breadthResizing = 1, source->reserveScrollBarWidth = 1, source->setting1008 = 9;
  source->resizeOption = 0, source->textOption = 3, source->optionText = u"abc";
  CBinaryStream stream;
  ASSERT_TRUE(source->bWriteDescription(stream));
  stream.WriteInt32(kNextDescription);
  // This test starts at the kind word itself, to check that it is the repeater's type; reading it
  // leaves the stream where ReadDescription expects it.
  stream.bSetPosition(0);
  ASSERT_EQ(stream.ReadInt32(), CRepeater::kControlType);
  CRepeater* copy = MakeRepeater();
  copy->ReadDescription(stream);
  EXPECT_EQ(TakePendingCode(), 0u);
  EXPECT_EQ(stream.ReadInt32(), kNextDescription);
  EXPECT_EQ(copy->itemLength, 48);
  // The height of a row follows from the item length that was read.
  EXPECT_EQ(copy->nGetDefaultRowHeight(), 48);
  EXPECT_EQ(copy->itemBreadth, 90);
  EXPECT_EQ(copy->fixedBreadth, 1);
  EXPECT_EQ(copy->boundedBreadth, 1);
  EXPECT_EQ(copy->breadthResizing, 1);
  EXPECT_EQ(copy->reserveScrollBarWidth, 1);
  EXPECT_EQ(copy->setting1008, 9);
  EXPECT_EQ(copy->resizeOption, 0);
  EXPECT_EQ(copy->textOption, 3);
  EXPECT_EQ(copy->optionText, u"abc");
}

// The list's columns per line in a description are the items per line:
// they go out and come back in the list's part and lay the items side by
// side, without the list's own flow of rows in columns. A huge count is
// bounded, and a line of huge breadths keeps its sums in range.
TEST_F(RepeaterDescription, TheItemsPerLineTravelAsTheListsColumnsPerLine) {
  // Three items of breadth 90 put the right edge of the third at 3 x 90 = 270. In the second case
  // both the count and the breadth are INT32_MAX: the count is cut to kMostItemsPerLine on
  // reading, and the edge stays at INT32_MAX where a plain sum would overflow.
  const struct {
    int32_t written, read, breadth, right;
  } cases[] = {
      {3, 3, 90, 270},
      {INT32_MAX, CRepeater::kMostItemsPerLine, INT32_MAX, INT32_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    CRepeater* source = MakeRepeater();
    source->SetItemsPerLine(c.written);
    source->fixedBreadth = 1, source->itemBreadth = c.breadth;
    CBinaryStream stream;
    ASSERT_TRUE(source->bWriteDescription(stream));
    // Writing must leave the repeater's own list at one column; the items per line appear as
    // columns only in the stream.
    EXPECT_EQ(source->columnsPerLine, 1);
    stream.WriteInt32(kNextDescription);
    stream.bSetPosition(4);  // after the kind word
    // The same bytes are read twice. The table's reader alone shows the word as written, without a
    // bound; then the stream goes back and the repeater's reader turns it into items per line.
    CRepeater* listOnly = MakeRepeater();
    listOnly->CTable::ReadDescription(stream);
    EXPECT_EQ(listOnly->columnsPerLine, c.written) << "the list's own word";
    stream.bSetPosition(4);
    CRepeater* copy = MakeRepeater();
    copy->ReadDescription(stream);
    EXPECT_EQ(TakePendingCode(), 0u);
    EXPECT_EQ(stream.ReadInt32(), kNextDescription);
    EXPECT_EQ(copy->nItemsPerLine(), c.read);
    EXPECT_FALSE(copy->bIsMultiColumn());
    for (int32_t row = 0; row < 3; ++row) copy->nAddRowText(u"row");
    // A step of one line from row 0 gives the full number of items per line, even though only
    // three rows exist and the result is past the last of them.
    EXPECT_EQ(copy->nNextRow(0, CRepeater::kLineStep), c.read);
    EXPECT_EQ(copy->GetItemRect(2).top, 0) << "one line";
    EXPECT_EQ(copy->GetItemRect(2).right, c.right);
    EXPECT_EQ(copy->nLineBreadth(), c.right);
  }
}

TEST_F(RepeaterDescription, EachVersionReadsItsItemsAndLandsOnTheNextDescription) {
  struct Case {
    int32_t version;
    uint32_t trailing;
    int32_t resizing, reserve, resize, textOption, setting;
    const char16_t* text;
  };
  // The columns after the trailing count follow the struct: an item that a version does not have
  // is expected as 0 or empty. Version 1100 adds three unknown words, which the reader must skip
  // by means of the length.
  const Case cases[] = {
      {1001, 0, 0, 0, 0, 0, 0, u""},        {1002, 0, 0, 0, 0, 0, 0, u""},
      {1003, 0, 0, 0, 0, 0, 0, u""},        {1004, 0, 1, 0, 0, 0, 0, u""},
      {1005, 0, 1, 1, 0, 0, 0, u""},        {1006, 0, 1, 1, 1, 0, 0, u""},
      {1007, 0, 1, 1, 1, 0, 0, u"options"}, {1008, 0, 1, 1, 1, 5, 77, u"options"},
      {1100, 3, 1, 1, 1, 5, 77, u"options"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    CBinaryStream stream;
    Load(stream, Block(c.version, c.trailing));
    CRepeater* repeater = MakeRepeater();
    // Set to 1 beforehand so that the versions before 1006, which do not store it, are seen to
    // reset it to 0.
    repeater->resizeOption = 1;
    repeater->ReadDescription(stream);
    EXPECT_EQ(TakePendingCode(), 0u);
    EXPECT_EQ(stream.ReadInt32(), kNextDescription);
    EXPECT_EQ(repeater->fixedBreadth, 1);
    EXPECT_EQ(repeater->itemBreadth, 120);
    EXPECT_EQ(repeater->itemLength, 40);
    EXPECT_EQ(repeater->boundedBreadth, 1);
    EXPECT_EQ(repeater->breadthResizing, c.resizing);
    EXPECT_EQ(repeater->reserveScrollBarWidth, c.reserve);
    EXPECT_EQ(repeater->resizeOption, c.resize);
    EXPECT_EQ(repeater->textOption, c.textOption);
    EXPECT_EQ(repeater->setting1008, c.setting);
    EXPECT_EQ(repeater->optionText, c.text);
  }
}

TEST_F(RepeaterDescription, DamagedBlocksLeaveTheLoadErrorPending) {
  const Bytes whole = Block(1008);
  Bytes badOld = whole, badNew = whole;
  // The version is the first word, low byte first, so two bytes are enough to change it. 1000 and
  // 1101 lie just outside the versions 1001 to 1100 that the test above reads.
  badOld[0] = 0xE8, badOld[1] = 0x03;  // 1000
  badNew[0] = 0x4D, badNew[1] = 0x04;  // 1101
  struct Case {
    const char* name;
    Bytes block;
    uint32_t error;
  };
  // An error of 0 means that any pending code will do, as long as there is one. The last case
  // drops the final word of the block, the 77 of setting1008.
  const Case cases[] = {
      {"version too old", badOld, kErrDescriptionTooOld},
      {"version too new", badNew, kErrDescriptionTooNew},
      {"one byte short", Bytes(whole.begin(), whole.end() - 1), 0},
      {"one field short", Bytes(whole.begin(), whole.end() - 4), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBinaryStream stream;
    CRepeater* writer = MakeRepeater();
    ASSERT_TRUE(writer->CTable::bWriteDescription(stream));
    // Built here and not with Load, because Load adds the marker, whose bytes would fill the gap
    // of a shortened block and hide that it ends too early.
    Bytes rest = EmptyFieldList();
    Append(rest, c.block);
    stream.WriteBytes(rest.data(), uint32_t(rest.size()));
    stream.bSetPosition(4);
    MakeRepeater()->ReadDescription(stream);
    const uint32_t code = TakePendingCode();
    if (c.error) EXPECT_EQ(code, c.error);
    else EXPECT_NE(code, 0u);
  }
}

// An item length below 1 becomes the default one however far the block
// reads, so that a description written back reads as it was written.
TEST_F(RepeaterDescription, AnItemLengthBelowOneIsTheDefaultEvenInACutBlock) {
  Bytes block = Block(1008);
  // The item length is the fourth word, bytes 12 to 15; low byte first, 00 FF FF FF is 0xFFFFFF00,
  // or -256.
  block[12] = 0x00, block[13] = 0xFF, block[14] = 0xFF, block[15] = 0xFF;  // item length -256
  // Once the whole block, and once only its first 36 bytes: the item length is still there, but
  // the block breaks off 12 bytes after the end of the length word's predecessor words and their
  // length, far from the end it states.
  for (const size_t size : {block.size(), size_t(36)}) {
    SCOPED_TRACE(size);
    CBinaryStream stream;
    Load(stream, Bytes(block.begin(), block.begin() + std::ptrdiff_t(size)));
    CRepeater* repeater = MakeRepeater();
    repeater->ReadDescription(stream);
    // The code is taken but not checked: the cut block may leave an error, and only the item
    // length matters here.
    TakePendingCode();
    EXPECT_EQ(repeater->itemLength, 64);
  }
}

TEST_F(RepeaterDescription, KindWordsDifferFromTheTable) {
  CRepeater* repeater = MakeRepeater();
  EXPECT_EQ(repeater->nGetControlType(), 30u);
  EXPECT_EQ(repeater->nGetKindNameMessage(), 7368u);
  EXPECT_EQ(repeater->selectionMode, 3);
  EXPECT_EQ(repeater->storedSelectionMode, 3);
  // These lists of numbers end with -1, which the search must reach before it can say no.
  auto holds = [](const int32_t* list, int32_t event) {
    for (; *list != -1; ++list)
      if (*list == event) return true;
    return false;
  };
  EXPECT_TRUE(holds(repeater->pElementList0(), 17));
  // A plain table serves as the contrast: 17 is in the repeater's list and not in the table's.
  CTable* table = Make<CTable>(CTable::kControlType);
  EXPECT_FALSE(holds(table->pElementList0(), 17));
  table->nReleaseReference();
  CTypedValue count;
  // Cleared first so that only GetProperty104 can have raised the flag, and again at the end so
  // that it does not stay up after the test.
  ClearNotAvailable();
  repeater->GetProperty104(&count);
  EXPECT_TRUE(bNotAvailable()) << "the column count of property 104 is not available";
  ClearNotAvailable();
}

}  // namespace
