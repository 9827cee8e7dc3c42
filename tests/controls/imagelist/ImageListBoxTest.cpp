/*
 * Exercises a list box whose rows hold a caption and an image value: its defaults, its stored
 * image part, its numbered properties and its row operations. The fixture gives each of its tests
 * a fresh control in list_, and the tests that read several stored parts make further controls of
 * their own. Stored parts come either from the control's own writer through Written or item by
 * item from HandPart, and both hand over a stream rewound to its start for ReadImagePart. Values
 * go in through TextValue and IntValue and are compared through Text.
 */
#include <climits>
#include <memory>

#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "controls/appearance/images/ImageSettings.h"
#include "controls/lists/imagelist/ImageListBox27.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/properties/PropertyTable.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "platform/ui/Testing.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

using namespace testkinds;

// A failed read and an empty string both come back as empty text, so a test that must tell them
// apart also checks the value's type or bIsEmpty. The characters are copied into the result before
// the local value that owns the call goes out of scope.
std::u16string Text(const CTypedValue& value) {
  CTypedValue copy(value);
  const char16_t* text = nullptr;
  return copy.nGetTextW(&text) == 0 && text ? text : u"";
}

CTypedValue TextValue(const char16_t* text) {
  CTypedValue value;
  value.SetString(text);
  return value;
}

CTypedValue IntValue(int32_t n) {
  CTypedValue value;
  value.SetInt32(n);
  return value;
}

class ImageListBox : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    list_ = Make<CImageListBox27>(CImageListBox27::kControlType);
    ASSERT_NE(list_, nullptr) << "type 27 is made by the factory from library start";
  }
  // The list is released while the base fixture is still set up, in the reverse order of SetUp.
  void TearDown() override {
    list_->nReleaseReference();
    KindsTest::TearDown();
  }
  // A stream holding the image part of `from` as written.
  std::unique_ptr<CBinaryStream> Written(CImageListBox27* from) {
    auto stream = std::make_unique<CBinaryStream>();
    EXPECT_TRUE(from->bWriteImagePart(*stream));
    stream->bSetPosition(0);
    return stream;
  }
  CImageListBox27* list_ = nullptr;
};

// Alpha then Beta is already ascending, yet bRowsInOrder answers false for this kind, so its
// answer does not reflect the real order of the rows here.
TEST_F(ImageListBox, RowsInOrderStillLeaveTheSortCommandEnabled) {
  list_->nAddRow(u"Alpha", nullptr, 0);
  list_->nAddRow(u"Beta", nullptr, 0);
  EXPECT_TRUE(list_->bSortCommandAvailable());
  EXPECT_FALSE(list_->bRowsInOrder()) << "only a list box of type 7 reads its order";
}

TEST_F(ImageListBox, FactoryMakesTheKindWithItsDefaults) {
  EXPECT_EQ(list_->nGetControlType(), 27u);
  EXPECT_EQ(static_cast<ILanguageObject*>(list_)->nTypeNameMessage(), 3460u) << "the kind's name";
  EXPECT_TRUE(list_->bInElementList(21, 0)) << "the row event";
  EXPECT_TRUE(list_->bInElementList(33, 0));
  EXPECT_FALSE(list_->bInElementList(17, 0));
  EXPECT_EQ(list_->gridMode, 1);
  EXPECT_EQ(list_->verticalScrolling, 1);
  EXPECT_EQ(list_->imageWidth, 100);
  EXPECT_EQ(list_->imageHeight, 100);
  EXPECT_EQ(list_->sideSpace, 10);
  EXPECT_EQ(list_->verticalSpacing, 20);
  EXPECT_EQ(list_->cellMargin, 2);
  EXPECT_EQ(list_->pixelScrolling, 0) << "the list box's pixel scrolling is off";
  ASSERT_NE(list_->largeImageSettings, nullptr);
  ASSERT_NE(list_->smallImageSettings, nullptr);
  // The two settings start from different modes. ReadImagePart keeps these bases, which is why the
  // round trip below expects 0x50005 and 0x50001 inside its results.
  EXPECT_EQ(list_->largeImageSettings->nDisplayMode, 0x50005u);
  EXPECT_EQ(list_->smallImageSettings->nDisplayMode, 0x50001u);
  EXPECT_EQ(list_->largeImageSettings->nSecondMode, 2u);
}

TEST_F(ImageListBox, ImagePartWrittenAsVersion803ReadsBackEveryField) {
  CImageListBox27* source = Make<CImageListBox27>(CImageListBox27::kControlType);
  source->styleWord = 7, source->minimumLinesAcross = 5, source->verticalScrolling = 0;
  source->imageWidth = 64, source->imageHeight = 48, source->sideSpace = 3, source->verticalSpacing = 9;
  source->cellMargin = 4, source->gridMode = 0, source->storedWord = 1234;
  source->defaultImageName = u"vide.png", source->imageItemName = u"PHOTO";
  // Mixes a bit that survives reading, 0x200000, with low bits that do not, so that the check
  // after reading can tell which part of the stored mode was used.
  source->largeImageSettings->nDisplayMode = 0x200000 | 0x7;
  source->largeImageSettings->nCells1 = 3;
  auto stream = Written(source);
  EXPECT_EQ(stream->ReadInt32(), 803u);
  // The length counts its own four bytes but not the version word in front of it, hence the size
  // less 4. HandPart measures its block by the same rule.
  EXPECT_EQ(stream->ReadInt32(), stream->nSize() - 4) << "the block runs to the end of the part";
  stream->bSetPosition(0);

  list_->ReadImagePart(*stream);
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(stream->nRemaining(), 0u);
  EXPECT_EQ(list_->styleWord, 7);
  EXPECT_EQ(list_->minimumLinesAcross, 1) << "forced back to 1 whatever was stored";
  EXPECT_EQ(list_->verticalScrolling, 0);
  EXPECT_EQ(list_->imageWidth, 64);
  EXPECT_EQ(list_->imageHeight, 48);
  EXPECT_EQ(list_->sideSpace, 3);
  EXPECT_EQ(list_->verticalSpacing, 9);
  EXPECT_EQ(list_->cellMargin, 4);
  EXPECT_EQ(list_->gridMode, 0);
  EXPECT_EQ(list_->storedWord, 1234);
  EXPECT_EQ(list_->defaultImageName, u"vide.png");
  EXPECT_EQ(list_->imageItemName, u"PHOTO");
  EXPECT_EQ(list_->largeImageSettings->nCells1, 3);
  // The stored 0x7 is dropped and the default stays: 0x50005 | 0x200000 is 0x250005. The test set
  // the bit on the large settings only, yet the small ones are expected to carry it too, giving
  // 0x50001 | 0x200000 = 0x250001.
  EXPECT_EQ(list_->largeImageSettings->nDisplayMode, 0x250005u) << "only the kept bit comes from the description";
  EXPECT_EQ(list_->smallImageSettings->nDisplayMode, 0x250001u);
  source->nReleaseReference();
}

// Builds an image part of a version by hand: the nine words, the default
// image name, from 801 the two settings, from 802 the image item, from
// 803 the stored word, then `extra` bytes inside the block.
std::unique_ptr<CBinaryStream> HandPart(int32_t version, uint32_t extra) {
  auto stream = std::make_unique<CBinaryStream>();
  stream->WriteInt32(uint32_t(version));
  const uint32_t blockAt = stream->nPosition();
  // Holds the place of the block length, which is known only once the items and the extra bytes
  // are written.
  stream->WriteInt32(0);
  bWriteInts(*stream, {2, 1, 1, 30, 40, 5, 6, 7, 1});
  bWriteDescText(*stream, u"defaut");
  if (version >= 801) {
    CImageSettings().bWrite(*stream);
    CImageSettings().bWrite(*stream);
  }
  if (version >= 802) bWriteDescText(*stream, u"IMAGE");
  if (version >= 803) stream->WriteInt32(55);
  for (uint32_t i = 0; i < extra; ++i) stream->WriteByte(0xAB);
  const uint32_t end = stream->nPosition();
  stream->bSetPosition(blockAt);
  stream->WriteInt32(end - blockAt);
  // Without this return to the end, the trailing word would overwrite the first of the nine words,
  // because patching the length leaves the position just behind it.
  stream->bSetPosition(end);
  stream->WriteInt32(0x5EA1);  // a word after the part
  stream->bSetPosition(0);
  return stream;
}

// Items that a version does not store must keep their defaults, so 800 and 801 expect an empty
// image item and a zero stored word. Version 900 stands for a later layout: its known items are
// read as for 803, and the 12 unknown bytes are passed over by means of the block length.
TEST_F(ImageListBox, EachVersionReadsTheItemsItStores) {
  struct Row {
    int32_t version;
    uint32_t extra;
    std::u16string imageItem;
    int32_t storedWord;
  } rows[] = {
      {800, 0, u"", 0}, {801, 0, u"", 0}, {802, 0, u"IMAGE", 0}, {803, 0, u"IMAGE", 55}, {900, 12, u"IMAGE", 55},
  };
  for (const Row& row : rows) {
    // A new list for each row, so that an item read from one version cannot pass for a default in
    // the next.
    CImageListBox27* list = Make<CImageListBox27>(CImageListBox27::kControlType);
    auto stream = HandPart(row.version, row.extra);
    list->ReadImagePart(*stream);
    EXPECT_TRUE(NoPendingError()) << row.version;
    EXPECT_EQ(stream->ReadInt32(), 0x5EA1u) << row.version << ": the rest of the block is skipped";
    EXPECT_EQ(list->imageWidth, 30) << row.version;
    EXPECT_EQ(list->gridMode, 1) << row.version;
    EXPECT_EQ(list->defaultImageName, u"defaut") << row.version;
    EXPECT_EQ(list->imageItemName, row.imageItem) << row.version;
    EXPECT_EQ(list->storedWord, row.storedWord) << row.version;
    list->nReleaseReference();
  }
}

// HandPart still writes a width of 30 and the name "defaut" for version 799, so finding 100 and an
// empty name shows that neither was applied before the error was raised.
TEST_F(ImageListBox, PartOlderThan800LeavesTheDefaultsAndAPendingError) {
  auto stream = HandPart(799, 0);
  list_->ReadImagePart(*stream);
  EXPECT_EQ(TakePendingCode(), kErrDescriptionTooOld);
  EXPECT_EQ(list_->imageWidth, 100);
  EXPECT_EQ(list_->defaultImageName, u"");
}

TEST_F(ImageListBox, ShortPartsNeverReadPastTheirBytes) {
  // The whole part less one byte, and less its stored word.
  auto whole = HandPart(803, 0);
  // Drops the word that HandPart puts after the part. The block length inside still describes the
  // whole part, so cutting 1 or 4 more bytes makes it promise more than the stream holds.
  const uint32_t size = whole->nSize() - 4;
  for (uint32_t cut : {1u, 4u}) {
    auto stream = std::make_unique<CBinaryStream>();
    stream->WriteBytes(whole->pData(), size - cut);
    stream->bSetPosition(0);
    CImageListBox27* list = Make<CImageListBox27>(CImageListBox27::kControlType);
    list->ReadImagePart(*stream);
    EXPECT_NE(TakePendingCode(), 0u) << cut << ": a block longer than the bytes present";
    EXPECT_EQ(stream->nRemaining(), 0u) << cut;
    list->nReleaseReference();
  }
}

// The value is not treated as a plain truth value: 3 and -1 turn the grid off just as 0 does.
// Whatever number was set, reading property 108 gives a boolean.
TEST_F(ImageListBox, GridModeIsOnFor1And2Only) {
  struct Row {
    int32_t asked, grid;
  } rows[] = {{2, 1}, {3, 0}, {1, 1}, {0, 0}, {-1, 0}};
  for (const Row& row : rows) {
    CTypedValue value = IntValue(row.asked);
    list_->SetProperty108(&value);
    CTypedValue out;
    list_->GetProperty108(&out);
    EXPECT_EQ(list_->gridMode, row.grid) << row.asked;
    EXPECT_EQ(out.nLowType(), kTypeBoolean) << row.asked;
  }
  CTypedValue off = IntValue(0);
  list_->SetProperty109(&off);
  EXPECT_EQ(list_->verticalScrolling, 0);
  CTypedValue out;
  list_->GetProperty107(&out);
  EXPECT_EQ(Text(out), u"");
  CTypedValue item = TextValue(u"PHOTO");
  list_->SetProperty107(&item);
  list_->GetProperty107(&out);
  EXPECT_EQ(Text(out), u"PHOTO");
}

TEST_F(ImageListBox, PropertyAvailabilityDiffersFromTheListBoxs) {
  struct Row {
    uint32_t id;
    uint8_t access;
  } rows[] = {{107, 0xF}, {108, 0xF}, {109, 0xF}, {207, 0xF}, {66, 0}, {164, 0},
              {96, 0xC},  {1, 0xC},   {68, 0xF},  {0, 0x7},   {41, 0}};
  const uint8_t* matrix = AvailabilityMatrix();
  // The matrix is flat, with one run of kControlTypeCount bytes for each property id, so type 27
  // is found at offset 27 of the run that starts at id * kControlTypeCount.
  for (const Row& row : rows)
    EXPECT_EQ(matrix[row.id * kControlTypeCount + 27], row.access) << row.id;
}

TEST_F(ImageListBox, RowsKeepTheirImages) {
  CTypedValue photo = TextValue(u"a.png");
  EXPECT_EQ(list_->nAddRow(u"Un", &photo, 0), 0);
  EXPECT_EQ(list_->nAddRowText(u"Deux"), 1);
  CTypedValue out;
  list_->GetRowImageValue(0, &out);
  EXPECT_EQ(Text(out), u"a.png");
  list_->GetRowImageValue(1, &out);
  EXPECT_TRUE(out.bIsEmpty()) << "a text row has no image";
  ASSERT_NE(list_->pImageRow(0), nullptr);
  EXPECT_EQ(list_->pImageRow(0)->state, kImageToPrepare);
  // Text gives an empty string for row 1 and for row 7 alike. The type separates them: an existing
  // row without an image yields an empty value, a row that does not exist yields a string.
  list_->GetRowImageValue(7, &out);
  EXPECT_EQ(out.nLowType(), kTypeString) << "a missing row gives an empty text";
  EXPECT_EQ(Text(out), u"");

  // A new caption keeps the image; a new image keeps the caption.
  const std::u16string caption = u"Premier";
  // A null pointer means "leave this half as it is", so the caption and the image can be changed
  // separately.
  list_->ModifyRow(0, &caption, nullptr);
  list_->GetRowImageValue(0, &out);
  EXPECT_EQ(Text(out), u"a.png");
  EXPECT_EQ(*list_->pszGetRowText(0), u"Premier");
  CTypedValue other = TextValue(u"b.png");
  list_->ModifyRow(0, nullptr, &other);
  list_->GetRowImageValue(0, &out);
  EXPECT_EQ(Text(out), u"b.png");
  EXPECT_EQ(*list_->pszGetRowText(0), u"Premier");
  list_->ModifyRow(9, &caption, &other);
  EXPECT_EQ(list_->nGetRowCount(), 2) << "a missing row is left alone";

  // Images follow their rows through a sort.
  list_->Sort(CListBox::kSortAscending, -1);
  // "Deux" sorts before "Premier", so the row that was at 0 moves to 1 and must take b.png with
  // it.
  EXPECT_EQ(*list_->pszGetRowText(0), u"Deux");
  list_->GetRowImageValue(1, &out);
  EXPECT_EQ(Text(out), u"b.png");
}

TEST_F(ImageListBox, SortedListsInsertAtTheCaptionsPlace) {
  list_->sorted = 1;
  CTypedValue image = TextValue(u"c.png");
  list_->nAddRow(u"Alpha", nullptr, 0);
  list_->nAddRow(u"Gamma", nullptr, 0);
  // The result is the place where the row went in, not the end of the list: Beta lands at 1
  // between Alpha and Gamma, and its image must be found at that same index.
  EXPECT_EQ(list_->nAddRow(u"Beta", &image, 0), 1);
  CTypedValue out;
  list_->GetRowImageValue(1, &out);
  EXPECT_EQ(Text(out), u"c.png");
}

// A caption with markup takes its place by its text without the markup
// codes (its key section, when it has one), as the rows it meets do.
TEST_F(ImageListBox, SortedListsPlaceACaptionWithMarkupByItsTextWithoutMarkup) {
  list_->sorted = 1;
  list_->nAddRow(u"Alpha", nullptr, 0);
  list_->nAddRow(u"Gamma", nullptr, 0);
  // The literal is split because B is a hexadecimal digit and would otherwise be taken into the
  // \x1b escape. Placed as "Zed", the caption goes after Gamma, at 2.
  EXPECT_EQ(list_->nAddRow(u"\x1b" u"BZed", nullptr, 0), 2);
  // The key section "A" decides here, not the visible "Zulu", so the row goes before Alpha at 0.
  // That pushes Alpha to 1, which is why Beta then lands at 2.
  EXPECT_EQ(list_->nAddRow(u"\x1b" u"KA" u"\x1b" u"KZulu", nullptr, 0), 0);
  EXPECT_EQ(list_->nAddRow(u"Beta", nullptr, 0), 2);
}

TEST_F(ImageListBox, BrowsingListRefusesRowsWithImages) {
  list_->SetFillMode(CListBox::kFillBrowse);
  CTypedValue image = TextValue(u"a.png");
  // The refusal is reported as -1, and no caption-only row may be left behind.
  EXPECT_EQ(list_->nAddRow(u"Un", &image, 0), -1);
  EXPECT_EQ(list_->nGetRowCount(), 0);
}

TEST_F(ImageListBox, RowsCountTheirCaptionAndImageInTheFieldsMemory) {
  list_->nAddRowText(u"Un");
  const uint64_t plainRow = list_->nGetImageRowMemory(0);
  // "Un" counts 3: one byte for each character and one for the terminator.
  EXPECT_EQ(plainRow, 3u + sizeof(CImageRow)) << "a caption and an empty image";
  const uint64_t before = list_->nGetFieldMemory(0);
  CTypedValue image = TextValue(u"photo.png");
  list_->nAddRow(u"Deux", &image, 0);
  // "Deux" counts 4 + 1 bytes. The image text counts two bytes a character, so the nine characters
  // of "photo.png" and a terminator make 20.
  EXPECT_EQ(list_->nGetImageRowMemory(1), 5u + sizeof(CImageRow) + 20u);
  EXPECT_GE(list_->nGetFieldMemory(0), before + list_->nGetImageRowMemory(1));
  EXPECT_EQ(list_->nGetImageRowMemory(2), 0u) << "no such row";
}

// The state is not copied with the value: a row marked ready gives a copy that must be prepared
// again.
TEST(ImageRow, CopyKeepsTheValueAndPreparesAgain) {
  CImageRow row(TextValue(u"a.png"));
  row.state = kImageReady;
  const CImageRow copy(row);
  EXPECT_EQ(copy.state, kImageToPrepare);
  EXPECT_EQ(Text(copy.imageValue), u"a.png");
}

}  // namespace
