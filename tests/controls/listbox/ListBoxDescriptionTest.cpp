/*
 * Checks how a list box reads its stored description and writes it back. The fixture kit turns a
 * ListBoxPartSpec into bytes, Read wraps them in a whole field record and has a new list box read
 * it from a stream, and the tests then compare the fields, the pending error code and the number
 * of bytes consumed. The part is versioned: an item that an older version does not store has to
 * keep its default, so the tests start from FullPart, where many values differ from those
 * defaults. The lists belong to the tests, which release them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/values/TypeCodes.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/appearance/descriptions/TextPairStyleDesc.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "tests/controls/fields/TestKinds.h"
#include "tools/fixturekit/ListBoxDescriptionWriter.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace {

using namespace testkinds;
using fixture::Bytes;

class ListBoxDescription : public KindsTest {
 protected:
  // Reads a whole record of kind 7 into a list box from the factory.
  CListBox* Read(const Bytes& part, uint32_t* consumed = nullptr, uint32_t* size = nullptr,
                 const Bytes& appearance = fixture::DefaultAppearanceRecord(CListBox::kControlType)) {
    fixture::FieldRecordSpec record;
    record.kind = CListBox::kControlType;
    record.appearance = appearance;
    record.base.name = u"LIST1";
    record.kindPart = part;
    const Bytes bytes = fixture::FieldRecord(record);
    // Each call starts a new stream and drops the one before. The fixture owns it, so it outlives
    // the call, and it is set back to its start because writing leaves the position at the end.
    stream_ = std::make_unique<CBinaryStream>();
    stream_->WriteBytes(bytes.data(), uint32_t(bytes.size()));
    stream_->bSetPosition(0);
    // The kind number comes first in the record and is taken here, since ReadDescription starts
    // behind it. It still counts in consumed, which is why consumed can be compared with the size
    // of the whole record.
    EXPECT_EQ(stream_->ReadInt32(), CListBox::kControlType);
    CListBox* list = Make<CListBox>(CListBox::kControlType);
    list->ReadDescription(*stream_);
    if (consumed) *consumed = stream_->nPosition();
    if (size) *size = uint32_t(bytes.size());
    return list;
  }
  std::unique_ptr<CBinaryStream> stream_;
};

// One set of values serves every version; the version decides which of them the writer stores. A
// value unlike its default shows whether it was read: maximumRows is 500 here and 0 when absent,
// ascending is 0 here and 1 when absent.
fixture::ListBoxPartSpec FullPart(int32_t version) {
  fixture::ListBoxPartSpec spec;
  spec.version = version;
  spec.multipleSelection = 1, spec.notBound = 0, spec.programmedBrowse = 1;
  spec.initialRows = u"Un\r\nDeux", spec.file = u"CLIENT", spec.browseItem = u"NOM";
  spec.ascending = 0, spec.displayedItem = u"NOM", spec.storedItem = u"ID";
  spec.sorted = 1, spec.languageOptionA = 0, spec.verticalScroll = 2, spec.horizontalScroll = 0;
  spec.columnsPerLine = 3, spec.extraFirstRow = 1, spec.extraCaption = u"(tous)", spec.extraValue = u"0";
  spec.searchType = 16, spec.searchText = u"Du";
  spec.searchOption = 0, spec.browsePixelScrolling = 1, spec.variableRowHeights = 1;
  spec.storedValueFlag = 0, spec.languageOptionB = 5, spec.fillMode = 2, spec.maximumRows = 500;
  spec.sortOptions = 7, spec.pixelScrolling = 0, spec.forcedPixelScrolling = 1, spec.tooltipReset = 0;
  spec.pressHighlight = 1, spec.languageOptionE = 8, spec.languageOptionF = 9;
  return spec;
}

// Works on a copy because the value comes in as const and the text is asked for through a pointer.
// A failed call or a null pointer gives the empty text, so a number can be compared as having no
// text. The result is built before the copy goes.
std::u16string Text(const CTypedValue& value) {
  CTypedValue copy(value);
  const char16_t* text = nullptr;
  return copy.nGetTextW(&text) == 0 && text ? text : u"";
}

TEST_F(ListBoxDescription, EveryVersionReadsTheItemsItStores) {
  // Each row: the version and what it must give (defaults where absent).
  struct Row {
    // A column changes in the row of the first listed version that stores its item. From 615 to
    // 616, for example, fillMode goes from its default 1 to the stored 2 and maximum from 0 to
    // 500, while the spec stays the same. Rows such as 612 and 621 change no column; they check
    // that the items added there do not shift the others.
    int32_t version;
    int32_t ascending, columns, extra, searchOption, variable, storedFlag, fillMode, maximum, sortOptions,
        pixel, press, optionE;
    bool search;
  } rows[] = {
      {602, 1, 1, 0, 1, 0, 1, 1, 0, -1, 1, -1, 0, false},
      {605, 1, 3, 0, 1, 0, 1, 1, 0, -1, 1, -1, 0, false},
      {606, 0, 3, 0, 1, 0, 1, 1, 0, -1, 1, -1, 0, false},
      {608, 0, 3, 1, 1, 0, 1, 1, 0, -1, 1, -1, 0, true},
      {611, 0, 3, 1, 0, 1, 1, 1, 0, -1, 1, -1, 0, true},
      {612, 0, 3, 1, 0, 1, 1, 1, 0, -1, 1, -1, 0, true},
      {613, 0, 3, 1, 0, 1, 0, 1, 0, -1, 1, -1, 0, true},
      {615, 0, 3, 1, 0, 1, 0, 1, 0, -1, 1, -1, 0, true},
      {616, 0, 3, 1, 0, 1, 0, 2, 500, -1, 1, -1, 0, true},
      {619, 0, 3, 1, 0, 1, 0, 2, 500, 7, 0, -1, 0, true},
      {621, 0, 3, 1, 0, 1, 0, 2, 500, 7, 0, -1, 0, true},
      {622, 0, 3, 1, 0, 1, 0, 2, 500, 7, 0, 1, 0, true},
      {624, 0, 3, 1, 0, 1, 0, 2, 500, 7, 0, 1, 8, true},
      {711, 0, 3, 1, 0, 1, 0, 2, 500, 7, 0, 1, 8, true},
  };
  for (const Row& row : rows) {
    uint32_t consumed = 0, size = 0;
    CListBox* list = Read(fixture::ListBoxPart(FullPart(row.version)), &consumed, &size);
    EXPECT_TRUE(NoPendingError()) << row.version;
    // Equal numbers mean that the reader neither stopped early nor ran past the part, which the
    // single fields would not show.
    EXPECT_EQ(consumed, size) << row.version << ": the whole part is read";
    EXPECT_EQ(list->multipleSelection, 1) << row.version;
    EXPECT_EQ(list->linkedFile, u"CLIENT") << row.version;
    EXPECT_EQ(list->initialBrowseItem, u"NOM") << row.version;
    EXPECT_EQ(list->storedItem, u"ID") << row.version;
    EXPECT_EQ(list->ascendingBrowse, row.ascending) << row.version;
    EXPECT_EQ(list->columnsPerLine, row.columns) << row.version;
    EXPECT_EQ(list->extraFirstRow, row.extra) << row.version;
    EXPECT_EQ(list->extraRowCaption, row.extra ? u"(tous)" : u"") << row.version;
    EXPECT_EQ(Text(list->searchValue), row.search ? u"Du" : u"") << row.version;
    EXPECT_EQ(list->searchOption, row.searchOption) << row.version;
    EXPECT_EQ(list->variableRowHeights, row.variable) << row.version;
    EXPECT_EQ(list->storedValueFlag, row.storedFlag) << row.version;
    EXPECT_EQ(list->fillMode, row.fillMode) << row.version;
    EXPECT_EQ(list->maximumRows, row.maximum) << row.version;
    EXPECT_EQ(list->sortOptions, row.sortOptions) << row.version;
    EXPECT_EQ(list->pixelScrolling, row.pixel) << row.version;
    EXPECT_EQ(list->pressHighlightMode, row.press) << row.version;
    EXPECT_EQ(list->languageOptionE, row.optionE) << row.version;
    list->nReleaseReference();
  }
}

TEST_F(ListBoxDescription, VersionsOutsideTheRangeLeaveTheDefaults) {
  // 601 and 712 lie directly outside 602 and 711, the lowest and highest versions read above, so
  // both ends of the range are checked exactly.
  struct Row {
    int32_t version;
    uint32_t error;
  } rows[] = {{601, kErrDescriptionTooOld}, {712, kErrDescriptionTooNew}};
  for (const Row& row : rows) {
    CListBox* list = Read(fixture::ListBoxPart(FullPart(row.version)));
    EXPECT_EQ(TakePendingCode(), row.error) << row.version;
    // FullPart stores 1 for both fields, so 0 and -1 show that nothing of the refused part was
    // taken over.
    EXPECT_EQ(list->multipleSelection, 0);
    EXPECT_EQ(list->pressHighlightMode, -1);
    list->nReleaseReference();
  }
}

TEST_F(ListBoxDescription, WrittenPartsReadBackUnchanged) {
  CListBox* list = Read(fixture::ListBoxPart(FullPart(624)));
  ASSERT_TRUE(NoPendingError());
  CBinaryStream out;
  ASSERT_TRUE(list->bWriteListPart(out));
  const Bytes expected = fixture::ListBoxPart(FullPart(624));
  // The bytes can match only if the list writes the layout of version 624. If its writer moves to
  // another version, the spec here has to move with it.
  EXPECT_EQ(Bytes(out.pData(), out.pData() + out.nSize()), expected) << "the writer and the fixture kit agree";
  out.bSetPosition(0);
  CListBox* copy = Make<CListBox>(CListBox::kControlType);
  // Reads the list's own part alone, without the field record and appearance that ReadDescription
  // goes through.
  copy->ReadListPart(out);
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(copy->sortOptions, 7);
  EXPECT_EQ(copy->languageOptionF, 9);
  EXPECT_EQ(copy->extraRowValue, u"0");
  EXPECT_EQ(Text(copy->searchValue), u"Du");
  EXPECT_EQ(out.nPosition(), out.nSize());
  copy->nReleaseReference();
  list->nReleaseReference();
}

TEST_F(ListBoxDescription, SearchValuesOfEveryKindReadBackAfterWriting) {
  // Texts come back as strings, plain values with their own type.
  struct Row {
    const char* what;
    // Puts the value of the case into the list; a lambda without captures converts to this plain
    // function pointer.
    void (*set)(CTypedValue&);
    uint8_t type;
    std::u16string text;
    int32_t number;
  } rows[] = {
      {"a string", [](CTypedValue& v) { v.SetString(u"Dupont"); }, kTypeString, u"Dupont", 0},
      {"an 8-bit text", [](CTypedValue& v) { v.SetAnsiText("Dur\xe9"); }, kTypeString, u"Dur\u00e9", 0},
      {"a number", [](CTypedValue& v) { v.SetInt32(1234); }, kTypeInt32, u"", 1234},
  };
  for (const Row& row : rows) {
    CListBox* list = Make<CListBox>(CListBox::kControlType);
    row.set(list->searchValue);
    CBinaryStream out;
    ASSERT_TRUE(list->bWriteListPart(out));
    out.bSetPosition(0);
    CListBox* copy = Make<CListBox>(CListBox::kControlType);
    copy->ReadListPart(out);
    EXPECT_TRUE(NoPendingError()) << row.what;
    EXPECT_EQ(copy->searchValue.nLowType(), row.type) << row.what;
    EXPECT_EQ(Text(copy->searchValue), row.text) << row.what;
    int32_t number = 0;
    // Only the number is read as one; for the texts number stays 0, which is what their rows
    // expect.
    if (row.type == kTypeInt32) copy->searchValue.nGetInt32(&number);
    EXPECT_EQ(number, row.number) << row.what;
    copy->nReleaseReference();
    list->nReleaseReference();
  }
}

TEST_F(ListBoxDescription, NewerItemsInsideTheBlockAreSkipped) {
  fixture::ListBoxPartSpec spec = FullPart(711);
  // These items follow the ones known to version 711. The reader has to go on to the end of the
  // block by its stored length, or consumed would fall short of size.
  spec.newerItems = {1, 2, 3, 4, 5, 6, 7};
  uint32_t consumed = 0, size = 0;
  CListBox* list = Read(fixture::ListBoxPart(spec), &consumed, &size);
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(consumed, size);
  list->nReleaseReference();
}

TEST_F(ListBoxDescription, RawSearchValuesAndExtensionsAreBoundedByTheBytesPresent) {
  fixture::ListBoxPartSpec spec = FullPart(624);
  spec.searchType = 8;  // a 32-bit integer in raw storage
  // The lowest byte comes first: 0x2A, 0, 0, 0 is 42.
  spec.searchRaw = {0x2A, 0, 0, 0};
  spec.extension = 1, spec.extensionOption = 3, spec.extensionValueKind = 1, spec.extensionNumber = 77;
  spec.extensionKind = 4, spec.extensionText = u"gone";
  CListBox* list = Read(fixture::ListBoxPart(spec));
  EXPECT_TRUE(NoPendingError());
  int32_t number = 0;
  EXPECT_EQ(list->searchValue.nGetInt32(&number), 0);
  EXPECT_EQ(number, 42);
  EXPECT_EQ(list->extensionOption, 3);
  EXPECT_EQ(list->extensionKind, 4);
  list->nReleaseReference();

  spec.searchType = 16, spec.searchText = u"x";
  spec.searchRaw.clear();
  Bytes part = fixture::ListBoxPart(spec);
  // The lengths inside the part were written for the full size, so the block now claims one byte
  // more than the stream holds.
  part.resize(part.size() - 1);  // one byte short
  CListBox* shortPart = Read(part);
  EXPECT_NE(TakePendingCode(), 0u) << "a block longer than the bytes present";
  shortPart->nReleaseReference();

  spec.searchType = 13;  // a numeric object: stored bytes never become a pointer
  // These bytes are to be passed over: the value stays empty and no error is raised.
  spec.searchRaw = Bytes(20, 0xAB);
  CListBox* pointer = Read(fixture::ListBoxPart(spec));
  EXPECT_TRUE(NoPendingError());
  EXPECT_TRUE(pointer->searchValue.bIsEmpty());
  pointer->nReleaseReference();

  spec.searchType = 7;  // a 16-bit value: bytes past its storage do not count
  // Only the first two bytes belong to a 16-bit value, and they are 0. Were the third counted, the
  // value would be 5 * 65536 = 327680 and not empty.
  spec.searchRaw = {0, 0, 5};
  CListBox* narrow = Read(fixture::ListBoxPart(spec));
  EXPECT_TRUE(NoPendingError());
  EXPECT_TRUE(narrow->searchValue.bIsEmpty());
  narrow->nReleaseReference();

  spec.searchType = 8;
  // The value needs 4 bytes and the part holds 4000. They must not be copied into it, yet all of
  // them have to be skipped so that languageOptionF is still found behind them.
  spec.searchRaw = Bytes(4000, 0x11);  // a size far beyond the value's storage
  CListBox* large = Read(fixture::ListBoxPart(spec));
  EXPECT_TRUE(NoPendingError());
  EXPECT_TRUE(large->searchValue.bIsEmpty());
  EXPECT_EQ(large->languageOptionF, 9) << "the items after the value are read in their place";
  large->nReleaseReference();
}

// The rows' looks: a text pair description of its own name, colours and
// margin.
fixture::TextPairStyleDescSpec RowLooks() {
  fixture::TextPairStyleDescSpec looks;
  looks.base.name = u"ROWS";
  looks.base.frame.caption = 0;
  // The background colour comes first and the font colour second, as the checks of nBackColour and
  // nFontColour in the next test show.
  looks.first = fixture::TextOfColours(0x00E0F0FF, 0x00203040);
  looks.second = fixture::TextOfColours(0x00506070, 0x00F0F0F0);
  looks.margin = 3;
  return looks;
}

TEST_F(ListBoxDescription, ItsAppearanceIsTheTextPairRecordAndItWritesItBackByteForByte) {
  const Bytes looks = fixture::WriteTextPairStyleDescRecord(RowLooks());
  CListBox* list = Read(fixture::ListBoxPart(FullPart(624)), nullptr, nullptr, looks);
  ASSERT_TRUE(NoPendingError());
  ASSERT_NE(list->pRowStyles(), nullptr);
  EXPECT_EQ(list->pRowStyles()->Pair.First.nBackColour, 0x00E0F0FFu);
  EXPECT_EQ(list->pRowStyles()->Pair.Second.nFontColour, 0x00F0F0F0u);
  EXPECT_EQ(list->pRowStyles()->nGetMargin(), 3);
  EXPECT_EQ(list->sortOptions, 7) << "the list's own part follows the appearance";
  std::vector<uint8_t> written;
  ASSERT_TRUE(list->CopyAppearanceTo(written));
  // The copy starts with the kind number 7 as four bytes, lowest first, and the appearance record
  // follows unchanged.
  Bytes expected = {7, 0, 0, 0};
  expected.insert(expected.end(), looks.begin(), looks.end());
  EXPECT_EQ(written, expected);
  list->nReleaseReference();
}

TEST_F(ListBoxDescription, AnAppearanceCutShortIsRefused) {
  const Bytes looks = fixture::WriteTextPairStyleDescRecord(RowLooks());
  struct Row {
    const char* what;
    size_t cut;
  };
  for (const Row& row : {Row{"one byte short", 1}, Row{"one field short", 4}}) {
    // The cut is taken from the end of the looks, where the list's own part follows directly. The
    // stream therefore does not run out at the cut, and the error has to come from what the
    // shifted bytes say.
    const Bytes shortened(looks.begin(), looks.end() - ptrdiff_t(row.cut));
    CListBox* list = Read(fixture::ListBoxPart(FullPart(624)), nullptr, nullptr, shortened);
    // The bytes after the cut are the list's own part, read out of step.
    EXPECT_NE(TakePendingCode(), 0u) << row.what;
    EXPECT_NE(list->sortOptions, 7) << row.what;
    list->nReleaseReference();
  }
}

}  // namespace

