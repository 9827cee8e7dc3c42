// The raster picture: loads through the image factory, the answers of an
// empty picture, placement in a box and the icon copy.
#include "drawing/pictures/Picture.h"

#include <gtest/gtest.h>

#include <string>

#include "common/component/ImageInterfaces.h"
#include "common/errors/CXError.h"
#include "common/streams/MemoryStream.h"
#include "common/streams/TextSourceOwner.h"
#include "images/image/ImageSettings.h"
#include "tests/drawing/pictures/PictureTestBase.h"
#include "tests/images/ImageFixtures.h"

namespace {

using namespace image_fixtures;
using PictureTest = PictureTestBase;

TEST_F(PictureTest, FilesLoadThroughTheFactoryAndNameTheirFormat) {
  const uint8_t grey[4 * 2] = {};
  const uint8_t rgb[5 * 3 * 3] = {};
  // The two class columns show that the answer depends on the arguments as well as the format: a
  // PNG gives 3 for (0, 0) and 1 for (1, 1), while a JPG gives 3 for both.
  struct Row {
    const char* name;
    Bytes bytes;
    const char16_t* format;
    int32_t formatClass;   // nFormatClass(0, 0)
    int32_t formatClassB;  // nFormatClass(1, 1)
    int32_t width, height;
  } const rows[] = {
      {"a.bmp", MakeBmp(24, 3, 2), u"BMP", 3, 0, 3, 2},
      {"a.png", MakePng(PNG_FORMAT_RGB, 5, 3, rgb), u"PNG", 3, 1, 5, 3},
      {"a.jpg", MakeJpeg(1, 4, 2, grey), u"JPG", 3, 3, 4, 2},
      {"a.gif", GifFile(2, 2, {0, 0xFF0000}).Image(0, 0, 2, 2, Bytes(4, 1), {0, 0x00FF00}).End(), u"GIF", 4, 4, 2, 2},
      {"a.ico", MakeIcon({MakeIconDib(8, 2, 2)}), u"ICO", 3, 0, 2, 2},
  };
  // One picture takes all five files in turn, so each load after the first also has to replace the
  // image before it.
  CPicture* picture = CPicture::pCreate(factory);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(picture->bLoadFromFile(Write(row.name, row.bytes).c_str(), 0, nullptr));
    EXPECT_EQ(std::u16string(picture->GetFormatName()), row.format);
    EXPECT_EQ(picture->nFormatClass(0, 0), row.formatClass);
    EXPECT_EQ(picture->nFormatClass(1, 1), row.formatClassB);
    EXPECT_EQ(picture->nCellWidth(), row.width);
    EXPECT_EQ(picture->nCellHeight(), row.height);
    ASSERT_NE(picture->GetImage(), nullptr);
    CImageSettings* settings = picture->GetImage()->pSettings();
    ASSERT_NE(settings, nullptr) << "every load attaches new settings";
    // pSettings hands out a reference that the caller must release.
    settings->Release();
  }
  EXPECT_EQ(picture->Release(), 0);
}

TEST_F(PictureTest, AFailedLoadKeepsNoImageAndAnEmptyPictureAnswersItsDefaults) {
  CPicture* picture = CPicture::pCreate(factory);
  ASSERT_TRUE(picture->bLoadFromFile(Write("a.bmp", MakeBmp(24, 2, 2)).c_str(), 0, nullptr));
  // The file has the BMP signature but ends after three bytes. It follows a good load, so the null
  // image below shows that a failed load also drops the earlier picture.
  EXPECT_FALSE(picture->bLoadFromFile(Write("b.bmp", Bytes{'B', 'M', 1}).c_str(), 0, nullptr));
  EXPECT_EQ(picture->GetImage(), nullptr);
  EXPECT_EQ(std::u16string(picture->GetFormatName()), u"");
  // The defaults are not all zero: an empty picture answers format class 2, counts one image and
  // calls itself transparent, while its depth and width are 0.
  EXPECT_EQ(picture->nFormatClass(0, 0), 2);
  EXPECT_EQ(picture->nBitsPerPixel(), 0);
  EXPECT_EQ(picture->nCellWidth(), 0);
  EXPECT_TRUE(picture->bIsTransparent());
  EXPECT_EQ(picture->nImageCount(), 1);
  EXPECT_EQ(picture->LockPixels(nullptr, 0), nullptr);
  EXPECT_EQ(picture->ConvertForIconAuto(0, 0), nullptr);
  picture->Release();
  // Without the image component nothing loads.
  CPicture* alone = CPicture::pCreate(nullptr);
  // A file of this name was written and loaded above, so the failure comes from the null factory.
  EXPECT_FALSE(alone->bLoadFromFile(Path("a.bmp").c_str(), 0, nullptr));
  alone->Release();
}

TEST_F(PictureTest, MemoryLoadsAsAStreamAndStreamTypesPickTheMode) {
  const Bytes bmp = MakeBmp(24, 3, 2);
  CPicture* picture = CPicture::pCreate(factory);
  // The record only points at the bytes, so bmp has to outlive the load.
  const PictureMemory memory{0, bmp.data(), uint32_t(bmp.size())};
  EXPECT_TRUE(picture->bLoadFromMemory(&memory, 0, nullptr));
  EXPECT_EQ(picture->nCellWidth(), 3);
  // A single missing byte at the end is enough to refuse the whole picture.
  const PictureMemory shortByOne{0, bmp.data(), uint32_t(bmp.size() - 1)};
  EXPECT_FALSE(picture->bLoadFromMemory(&shortByOne, 0, nullptr));
  EXPECT_FALSE(picture->bLoadFromMemory(nullptr, 0, nullptr));
  // Types 0-3 are modes 1-4; any other type is mode 0, which reads nothing.
  const struct {
    int32_t type;
    bool loads;
  } types[] = {{0, true}, {1, true}, {3, true}, {4, false}, {-1, false}};
  for (const auto& row : types) {
    SCOPED_TRACE(row.type);
    // Every row gets its own streams, so no load starts where an earlier one stopped reading.
    CMemoryStream stream;
    // bAttach takes a pointer to writable bytes, hence the cast. The stream is opened for reading
    // only.
    stream.bAttach(const_cast<uint8_t*>(bmp.data()), uint32_t(bmp.size()));
    ASSERT_TRUE(stream.bOpen(nullptr, GENERIC_READ, 0, OPEN_EXISTING, 0, nullptr));
    EXPECT_EQ(picture->bLoadFromStream(&stream, row.type, nullptr), row.loads);
    CMemoryStream direct;
    direct.bAttach(const_cast<uint8_t*>(bmp.data()), uint32_t(bmp.size()));
    direct.bOpen(nullptr, GENERIC_READ, 0, OPEN_EXISTING, 0, nullptr);
    // The mode is the type plus one, so type 3 asks for mode 4; the refused types 4 and -1 ask for
    // mode 0. The direct call shows that a refusal belongs to the mode and is not added by the
    // picture.
    CImageInterface* image = factory->LoadFromStreamI(&direct, row.loads ? uint32_t(row.type) + 1 : 0, nullptr);
    EXPECT_EQ(image != nullptr, row.loads) << "the factory's own answer in that mode";
    if (image) image->Release();
  }
  picture->Release();
}

TEST_F(PictureTest, CachedLoadsAndProviderlessFormsReadTheFile) {
  const std::u16string path = Write("c.bmp", MakeBmp(24, 2, 3));
  CPicture* first = CPicture::pCreate(factory);
  CPicture* second = CPicture::pCreate(factory);
  // With a null provider the name is taken as a file path. The same holds for the item form and
  // for the two uncached forms below.
  ASSERT_TRUE(first->bLoadCached(nullptr, path.c_str(), 0, nullptr));
  ASSERT_TRUE(second->bLoadFromItemProviderCached(nullptr, path.c_str(), nullptr));
  // The images must differ, or a change made through one picture would show in the other.
  EXPECT_NE(first->GetImage(), second->GetImage()) << "a cache hit is a copy";
  EXPECT_TRUE(second->bLoadFromProvider(nullptr, path.c_str(), 0, nullptr));
  EXPECT_TRUE(second->bLoadFromItemProvider(nullptr, path.c_str(), nullptr));
  EXPECT_EQ(second->nCellHeight(), 3);
  first->Release();
  second->Release();
}

// A provider of another component holding one picture, under its second name.
class PictureProvider final : public CImageDataProvider, public CImageItemProvider {
 public:
  // Null means success. Otherwise the result points to the provider's own error, which stays its
  // property and is valid only as long as the provider lives.
  CXError* pFillBuffer(const char16_t* name, const char16_t* secondName, Bytes& buffer) noexcept override {
    // Counted before the name is checked, so refused requests count too.
    ++calls;
    if (name || !secondName || std::u16string(secondName) != u"held") return &missing;
    buffer = MakeBmp(24, 4, 5);
    return nullptr;
  }
  uintptr_t nItemHandle(uintptr_t, uintptr_t) noexcept override { return 0; }
  // Item requests go through pFillBuffer, so both interfaces share one set of names and one
  // counter.
  CXError* pFillItem(ImageItemRequest& request) noexcept override {
    return pFillBuffer(request.name, request.secondName, *request.buffer);
  }
  int calls = 0;
  // Holds no error until the test sets one, which it must do before asking for an unknown name.
  CXError missing;
};

// A named source holding one picture under ("form", "logo").
class PictureSource final : public ITextSourceOwner {
 public:
  // Gives out a pointer into held, not a copy, so the block is valid only while the source lives
  // and held is unchanged. Both names must be non-null, as they are turned into strings unchecked.
  bool bGetNamedBlock(const char16_t* name1, const char16_t* name2, const uint8_t** start,
                      uint32_t* size) noexcept override {
    if (std::u16string(name1) != u"form" || std::u16string(name2) != u"logo") return false;
    *start = held.data();
    *size = uint32_t(held.size());
    return true;
  }
  bool bStoreNamedBlock(const char16_t*, const char16_t*, const void*, uint32_t) noexcept override { return false; }
  Bytes held = MakeBmp(8, 6, 2);
};

TEST_F(PictureTest, NamedSourcesGiveTheBlockUnderBothNames) {
  PictureSource source;
  CPicture* picture = CPicture::pCreate(factory);
  ASSERT_TRUE(picture->bLoadFromNamedSource(&source, u"form", u"logo", nullptr));
  EXPECT_EQ(picture->nCellWidth(), 6);
  // The first name still matches, so the refusal shows that the second one is compared as well.
  // The image of the load before is dropped.
  EXPECT_FALSE(picture->bLoadFromNamedSource(&source, u"form", u"other", nullptr));
  EXPECT_EQ(picture->GetImage(), nullptr);
  picture->Release();
}

TEST_F(PictureTest, ProvidersGiveTheirPicturesByTheSecondName) {
  PictureProvider provider;
  // Gives the provider's error a code, so that bIsError below can tell whether it was passed on.
  provider.missing.SetError(nullptr, 250002);
  CPicture* picture = CPicture::pCreate(factory);
  ASSERT_TRUE(picture->bLoadFromProvider(&provider, u"held", 0, nullptr));
  EXPECT_EQ(picture->nCellHeight(), 5);
  ASSERT_TRUE(picture->bLoadFromItemProvider(&provider, u"held", nullptr));
  EXPECT_EQ(picture->nCellWidth(), 4);
  CXError error;
  EXPECT_FALSE(picture->bLoadFromItemProvider(&provider, u"gone", &error)) << "a missing name";
  EXPECT_EQ(picture->GetImage(), nullptr);
  EXPECT_TRUE(error.bIsError()) << "the provider's error reaches the caller";
  // Remembered here because the loads above have already raised the counter.
  const int asked = provider.calls;
  ASSERT_TRUE(picture->bLoadCached(&provider, u"held", 0, nullptr));
  ASSERT_TRUE(picture->bLoadFromItemProviderCached(&provider, u"held", nullptr));
  // Both cached loads ask for the same name and still reach the provider once each: the second
  // finds no entry it can use, as the settings are part of the key.
  EXPECT_EQ(provider.calls, asked + 2) << "each picture's settings are a key of their own";
  picture->Release();
}

TEST_F(PictureTest, PlacementFollowsTheDisplayModeAndAlignment) {
  // The alignment bits sit above the mode in the same word. Where centre and edge bits are both
  // set, centring wins, as the third row shows.
  constexpr uint32_t kCentreV = 1u << 16, kBottom = 1u << 17, kCentreH = 1u << 18, kRight = 1u << 19;
  const PictureRect box{10, 20, 200, 100};
  const PictureRect picture{0, 0, 50, 40};
  const PictureSize size{50, 40};
  // Right and bottom alignment give x = 10 + 200 - 50 = 160 and y = 20 + 100 - 40 = 80; centring
  // gives 10 + 150 / 2 = 85 and 20 + 60 / 2 = 50. Modes 5 and 6 scale by the smaller ratio, min(4,
  // 2.5), to 125 by 100, and the centred x of 47.5 is cut to 47. Modes 7 and 8 scale by the
  // larger, 4, to 200 by 160, so the centred y is 20 - 60 / 2 = -10.
  struct Row {
    uint32_t word;
    PictureRect out;
  } const rows[] = {
      {1, {10, 20, 50, 40}},
      {1 | kBottom | kRight, {160, 80, 50, 40}},
      {1 | kCentreV | kCentreH | kBottom | kRight, {85, 50, 50, 40}},
      {2, {85, 50, 50, 40}},
      {3, {10, 20, 200, 100}},
      {4, {10, 20, 200, 100}},
      {5, {10, 20, 125, 100}},
      {6, {47, 20, 125, 100}},
      {7, {10, 20, 200, 160}},
      {8, {10, -10, 200, 160}},
      {9, {10, 20, 50, 40}},
      {10, {85, 50, 50, 40}},
  };
  // The holder stays empty: the placement is worked out from the arguments alone.
  CPicture* holder = CPicture::pCreate(factory);
  CImageSettingsObject* settings = CImageSettingsObject::pCreate();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.word);
    settings->SetDisplayMode(row.word);
    PictureRect out;
    holder->GetPlacement(&out, settings, &box, &picture, &size);
    EXPECT_EQ(out.x, row.out.x);
    EXPECT_EQ(out.y, row.out.y);
    EXPECT_EQ(out.width, row.out.width);
    EXPECT_EQ(out.height, row.out.height);
  }
  // A picture larger than the box: mode 9 fits it (5), mode 10 centres the fit (6).
  const PictureRect large{0, 0, 400, 100};
  // The ratios are 200 / 400 = 0.5 and 100 / 100 = 1. The smaller one gives 200 by 50, where the
  // smaller picture above kept its own size in these two modes.
  const PictureSize largeSize{400, 100};
  PictureRect out;
  settings->SetDisplayMode(9);
  holder->GetPlacement(&out, settings, &box, &large, &largeSize);
  EXPECT_EQ(out.width, 200);
  EXPECT_EQ(out.height, 50);
  EXPECT_EQ(out.y, 20);
  settings->SetDisplayMode(10);
  holder->GetPlacement(&out, settings, &box, &large, &largeSize);
  // The 50 spare rows are split evenly: 20 + (100 - 50) / 2 = 45.
  EXPECT_EQ(out.y, 45);
  settings->Release();
  holder->Release();
}

TEST_F(PictureTest, ReductionLevelsGiveTheirFactors) {
  EXPECT_DOUBLE_EQ(ReductionFactor(0), 1.0);
  EXPECT_DOUBLE_EQ(ReductionFactor(1), 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(ReductionFactor(2), 0.5);
  EXPECT_DOUBLE_EQ(ReductionFactor(4), 0.25);
  // Level 5 has no reduction of its own and answers 1.0, the full size, like level 0.
  EXPECT_DOUBLE_EQ(ReductionFactor(5), 1.0);
}

TEST_F(PictureTest, IconConversionCopiesAPictureOfTheWantedDepth) {
  CPicture* picture = CPicture::pCreate(factory);
  ASSERT_TRUE(picture->bLoadFromFile(Write("a.bmp", MakeBmp(24, 3, 2)).c_str(), 0, nullptr));
  // The picture already has the wanted 24 bits, so the result is a plain copy with an image and
  // settings of its own.
  IPicture* copy = picture->ConvertForIconAuto(0, 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->GetImage(), picture->GetImage());
  EXPECT_EQ(copy->nCellWidth(), 3);
  CImageSettings* copied = copy->GetImage()->pSettings();
  CImageSettings* own = picture->GetImage()->pSettings();
  EXPECT_EQ(copied->nDisplayMode(), 1u);
  EXPECT_NE(own, copied) << "the copy's settings are its own";
  copied->Release();
  own->Release();
  const PictureSize size{3, 2};
  CPicture* palette = CPicture::pCreate(factory);
  ASSERT_TRUE(palette->bLoadFromFile(Write("p.bmp", MakeBmp(8, 3, 2)).c_str(), 0, nullptr));
  // An 8-bit picture cannot simply be copied here. The result is a new 24-bit image, which is why
  // it names itself PNG although its source was a BMP.
  IPicture* deeper = palette->ConvertForIcon(nullptr, &size, 1);
  ASSERT_NE(deeper, nullptr) << "another depth: made of the device bitmap";
  EXPECT_EQ(std::u16string(deeper->GetFormatName()), u"PNG");
  EXPECT_EQ(deeper->nBitsPerPixel(), 24);
  EXPECT_EQ(deeper->nCellWidth(), 3);
  deeper->Release();
  palette->Release();
  copy->Release();
  // An icon is copied whatever its depth.
  ASSERT_TRUE(picture->bLoadFromFile(Write("a.ico", MakeIcon({MakeIconDib(8, 2, 2)})).c_str(), 0, nullptr));
  // Guards the point of this part: with 24 bits the icon would be copied for its depth, and the
  // test would say nothing about icons.
  ASSERT_LT(picture->nBitsPerPixel(), 24);
  IPicture* icon = picture->ConvertForIcon(nullptr, &size, 1);
  ASSERT_NE(icon, nullptr);
  // The name ICO tells the copy from a converted picture, which would answer PNG as above.
  EXPECT_EQ(std::u16string(icon->GetFormatName()), u"ICO");
  icon->Release();
  picture->Release();
}

TEST_F(PictureTest, TheCellRectangleDividesThePictureByTheSettingsCells) {
  CPicture* picture = CPicture::pCreate(factory);
  ASSERT_TRUE(picture->bLoadFromFile(Write("a.bmp", MakeBmp(24, 400, 2)).c_str(), 0, nullptr));
  CImageSettingsObject* settings = CImageSettingsObject::pCreate();
  // Four cells across and one down: the 400 by 2 picture gives cells of 400 / 4 = 100 by 2.
  settings->SetCellCounts(4, 1);
  PictureRect out;
  EXPECT_EQ(picture->GetCellRect(settings, &out, nullptr), picture);
  EXPECT_EQ(out.width, 100);
  EXPECT_EQ(out.height, 2);
  // With a part given, the cells divide that part and not the whole picture: the width is 200 / 4
  // = 50, and x keeps the part's own start of 10.
  const PictureRect part{10, 0, 200, 2};
  picture->GetCellRect(settings, &out, &part);
  EXPECT_EQ(out.x, 10);
  EXPECT_EQ(out.width, 50);
  settings->Release();
  picture->Release();
}

TEST_F(PictureTest, AStreamSaveWritesAndOnlyTheMultiPageStepOfOtherFormatsSucceeds) {
  CPicture* picture = CPicture::pCreate(factory);
  ASSERT_TRUE(picture->bLoadFromFile(Write("a.bmp", MakeBmp(24, 2, 2)).c_str(), 0, nullptr));
  CMemoryStream stream;
  ASSERT_TRUE(stream.bOpen(nullptr, GENERIC_WRITE, 0, CREATE_ALWAYS, 0, nullptr));
  // The record passed as plain fields: eleven of 4 bytes each make the 44 in the first one, and
  // index 7 is the format, here PNG.
  int32_t options[11] = {44, -1, 0xFF00FF, 1, 0, 0, 0, 1, 0, 0, 255};
  EXPECT_TRUE(picture->bSaveToStream(&stream, options, nullptr)) << "PNG";
  EXPECT_TRUE(picture->bSaveMultiPage(&stream, options, nullptr)) << "PNG: no pages to add";
  // Only the format changes, to multi-page, so the refusal below rests on that field alone.
  options[7] = 5;
  EXPECT_FALSE(picture->bSaveMultiPage(&stream, options, nullptr)) << "multi-page: not offered";
  // 28 bytes cover fields 0 to 6, and the format starts at byte 28. The 5 still stored there is
  // therefore not taken as the format, and the step succeeds as it does for PNG.
  options[0] = 28;  // one field short of the format
  EXPECT_TRUE(picture->bSaveMultiPage(&stream, options, nullptr));
  stream.FreeBlock();
  picture->Release();
}

}  // namespace

namespace {

using image_fixtures::Bytes;

// A list provider of one picture named "logo"; a count of 2 or more makes
// pictures ask its fill with a word, which answers a reduction of 2.
class ListProvider final : public CImageListProvider {
 public:
  // The count is only what nItemCount reports; it does not change what the provider holds.
  ListProvider(Bytes bytes, int32_t count) : bytes(std::move(bytes)), count(count) {}
  int32_t nItemCount() noexcept override { return count; }
  bool bFill(const char16_t* name, Bytes& buffer, CXError*) noexcept override {
    ++plainFills;
    return Give(name, buffer);
  }
  // Sets the word before the name is checked, so it is written even when the item is refused.
  bool bFillWithWord(const char16_t* name, Bytes& buffer, int32_t* word, CXError*) noexcept override {
    ++wordFills;
    *word = 2;
    return Give(name, buffer);
  }
  // Shared by both fills, which differ only in their counter and the word. An unknown name leaves
  // the buffer untouched.
  bool Give(const char16_t* name, Bytes& buffer) {
    if (std::u16string(name) != u"logo") return false;
    buffer = bytes;
    return true;
  }
  Bytes bytes;
  int32_t count;
  int plainFills = 0, wordFills = 0;
};

TEST_F(PictureTest, AListProviderFillsThePictureOrLoadsItThroughTheFactory) {
  // The plain and word columns are the number of calls expected of each fill. The reduction
  // reaches the picture only in mode 0: the row with mode 2 also uses the fill with the word, yet
  // its reduction stays 0.
  const struct {
    int32_t count, mode;
    const char16_t* name;
    bool loads;
    int plain, word, reduction;
    const char* what;
  } rows[] = {
      {1, 0, u"logo", true, 1, 0, 0, "mode 0: the provider's bytes"},
      {2, 0, u"logo", true, 0, 1, 2, "mode 0, several items: the fill with the reduction"},
      {1, 0, u"none", false, 1, 0, 0, "mode 0: an item the provider lacks"},
      {1, 1, u"logo", true, 1, 0, 0, "mode 1: through the factory"},
      {2, 2, u"logo", true, 0, 1, 0, "mode 2: through the factory"},
      {1, 1, u"none", false, 1, 0, 0, "mode 1: an item the provider lacks"},
  };
  for (const auto& row : rows) {
    // A new provider and picture for each row, so the counters and the reduction start afresh.
    ListProvider provider(MakeBmp(24, 3, 2), row.count);
    CPicture* picture = CPicture::pCreate(factory);
    EXPECT_EQ(picture->bLoadFromListProvider(&provider, row.name, row.mode, nullptr), row.loads) << row.what;
    EXPECT_EQ(picture->GetImage() != nullptr, row.loads) << row.what;
    if (row.loads) EXPECT_EQ(picture->nCellWidth(), 3) << row.what;
    // The counters have to be checked before the second load below, which asks the same provider
    // again.
    EXPECT_EQ(provider.plainFills, row.plain) << row.what;
    EXPECT_EQ(provider.wordFills, row.word) << row.what;
    EXPECT_EQ(picture->nGetReduction(), row.reduction) << row.what;
    EXPECT_EQ(picture->bLoadFromListProviderB(&provider, row.name, 7, nullptr), row.loads) << "flag 7 is mode 1";
    // The null provider comes last, after a row that may have loaded, so the check below also
    // covers an image that was there before.
    EXPECT_FALSE(picture->bLoadFromListProvider(nullptr, u"logo", 0, nullptr)) << row.what;
    EXPECT_EQ(picture->GetImage(), nullptr) << "a failed load keeps no image";
    picture->Release();
  }
}

}  // namespace
