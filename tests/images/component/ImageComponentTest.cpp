// kp200img.so driven as the machine drives it: attached to the stand-in
// machine (kpcplhost), its InfoComposante answers, the objects of
// pQueryProxy and pQueryProxyEx, the gate's slots and count, the factory,
// pictures loaded from memory and drawn into a memory device context, the
// information texts handed to a caller's string handle, the texts of the
// component's errors, and every reference given back at the end.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "common/component/ImageInterfaces.h"
#include "common/component/ProtocolRecords.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "platform/Modules.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/RasterOps.h"
#include "tests/images/ImageFixtures.h"
#include "tests/images/component/ImageComponentFixture.h"

namespace {

using namespace image_fixtures;
using image_component::FactoryFn;
using image_component::ImageComponentTest;
using platform::gdi::Rect;

TEST_F(ImageComponentTest, InfoComposanteAnswersItsNumbers) {
  const struct {
    uint32_t question;
    // 25 and 84 are also what the objects of pQueryProxy report as component number and element
    // count in the next test. Question 1000 stands for an unknown one, answered with 0.
    uintptr_t answer;
  } rows[] = {{0, 13}, {1, 25}, {2, 84}, {3, 1}, {13, 0}, {24, 40}, {29, 0}, {31, 0}, {34, 17}, {42, 0}, {1000, 0}};
  for (const auto& row : rows) EXPECT_EQ(info(row.question, 0), row.answer) << "question " << row.question;
}

TEST_F(ImageComponentTest, QueryProxyAndQueryProxyExHandOutTheirObjects) {
  // Unlike the gate below, number 60 gives a new object at each of these two calls, so both have
  // to be released.
  void* first = query(60);
  void* second = query(60);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  using ReleaseFn = uint32_t (*)(void*);
  using KindFn = uint32_t (*)(void*);
  // The object's class is not declared here, so its function table is read by hand: the object
  // starts with a pointer to the table, index 2 is its third entry, and the object is passed as
  // the hidden first argument.
  EXPECT_EQ((*reinterpret_cast<KindFn* const*>(first))[2](first), 25u) << "component number";
  EXPECT_EQ((*reinterpret_cast<KindFn* const*>(first))[10](first), 84u) << "element count";
  // Entry 6 gives back the reference that query handed out, once for each object.
  for (void* library : {first, second}) (*reinterpret_cast<ReleaseFn* const*>(library))[6](library);
  EXPECT_EQ(query(2), nullptr);
  EXPECT_EQ(query(0), nullptr);

  auto* main = static_cast<CImageLibraryProxy*>(query(1));
  // The second argument of pQueryProxyEx chooses the gate: 1 gives a second gate, 2 and 3 give the
  // main one that pQueryProxy(1) also gives, and 0 and 4 lie outside the range and give null.
  auto* secondGate = static_cast<CImageLibraryProxy*>(queryEx(1, 1));
  ASSERT_NE(main, nullptr);
  ASSERT_NE(secondGate, nullptr);
  EXPECT_NE(main, secondGate);
  EXPECT_EQ(queryEx(1, 2), main);
  EXPECT_EQ(queryEx(1, 3), main);
  EXPECT_EQ(queryEx(1, 0), nullptr);
  EXPECT_EQ(queryEx(1, 4), nullptr);
  EXPECT_EQ(queryEx(2, 2), nullptr);
  EXPECT_EQ(queryEx(60, 2), nullptr);
  // Handed out three times: three releases bring the count back to 0.
  EXPECT_EQ(main->Release(), 2);
  // The three references are those of query(1), queryEx(1, 2) and queryEx(1, 3). The fixture's own
  // use of the gate has already been given back, or the count would end at 1.
  EXPECT_EQ(main->Release(), 1);
  EXPECT_EQ(main->Release(), 0);
  // The second gate has a count of its own, untouched by the three requests for the main one.
  EXPECT_EQ(secondGate->Release(), 0);
}

TEST_F(ImageComponentTest, GateSlotsAnswerAndItsCountGoesNegativeWithoutFreeing) {
  auto* gate = static_cast<CImageLibraryProxy*>(queryEx(1, 2));
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->nMajorVersion(), 2);
  EXPECT_EQ(gate->nMinorVersion(), 1);
  EXPECT_EQ(gate->nComponent(), 25);
  EXPECT_EQ(gate->Notice3(), gate);
  EXPECT_EQ(gate->Notice4(), gate);
  EXPECT_EQ(gate->Notice5(), gate);
  EXPECT_EQ(gate->Reserved8(), 0u);
  // The count is taken relative to its state here, so the test does not depend on how many
  // references the library starts with.
  const int32_t before = nLibraryReferences();
  CImageFactory* again = gate->pGetFactory();
  EXPECT_EQ(again, factory) << "one factory per library";
  // Asking for the factory adds one reference even though the same object comes back, so each
  // pGetFactory needs its own Release.
  EXPECT_EQ(nLibraryReferences(), before + 1);
  again->Release();
  EXPECT_EQ(gate->Release(), 0);
  // One Release more than was handed out takes the count to -1. The gate is not freed by its
  // count, so the calls that follow are still valid.
  EXPECT_EQ(gate->Release(), -1);
  EXPECT_EQ(gate->nComponent(), 25) << "still alive";
  EXPECT_EQ(static_cast<CImageLibraryProxy*>(queryEx(1, 2)), gate);
  // The request just above raised the count from -1 to 0, and this Release takes it back to -1.
  EXPECT_EQ(gate->Release(), -1);
  // The exported factory is the main library's.
  CImageFactory* exported = Export<FactoryFn>("pclQueryIMGFactory")();
  EXPECT_EQ(exported, factory);
  exported->Release();
  EXPECT_EQ(nLibraryReferences(), before);
}

TEST_F(ImageComponentTest, FactoryReservedSlotsAnswerTheirFixedValues) {
  void* library = factory->pLibrary();
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(factory->Reserved38(), 0u);
  EXPECT_EQ(factory->Reserved39(), 0u);
  EXPECT_EQ(factory->Reserved43(), 0u);
  // Slots 44 to 46 answer the library itself, the same pointer as pLibrary.
  EXPECT_EQ(factory->Reserved44(), library);
  EXPECT_EQ(factory->Reserved45(), library);
  EXPECT_EQ(factory->Reserved46(), library);
  EXPECT_EQ(factory->Reserved47(), 1u);
  EXPECT_EQ(factory->Reserved48(), 0u);
  EXPECT_EQ(factory->Reserved58(), 0u);
  EXPECT_EQ(factory->Reserved59(), 0u);
  EXPECT_EQ(factory->GetPaletteFlag(), 0u);
  // The first argument is what GetPaletteFlag reads back. It is set to 0 again before the
  // remaining calls.
  factory->SetPaletteSource(3, 0);
  EXPECT_EQ(factory->GetPaletteFlag(), 3u);
  factory->SetPaletteSource(0, 0);
  EXPECT_EQ(factory->SetOutputWords(5, 6), 1);
  EXPECT_EQ(factory->LoadFromFileI(u"a.png", nullptr), nullptr) << "no such file";
  // A null image is refused with false before the other null arguments could matter.
  EXPECT_FALSE(factory->SaveToBuffer(nullptr, 1, 0, nullptr, nullptr)) << "nothing to save";
}

TEST_F(ImageComponentTest, DestroyedFactoryIsMadeAgainOnTheNextRequest) {
  const int32_t before = nLibraryReferences();
  // The member points to a destroyed object from here on, so it is replaced from the gate before
  // anything uses it, the fixture's Unload included.
  factory->Destroy();
  auto* gate = static_cast<CImageLibraryProxy*>(queryEx(1, 2));
  factory = gate->pGetFactory();
  gate->Release();
  ASSERT_NE(factory, nullptr);
  // With N references before, the destroyed factory leaves its one behind and the new request adds
  // another, giving N + 1. The Release below returns to N, which leaves Unload the one reference
  // it expects to give back.
  EXPECT_EQ(nLibraryReferences(), before + 1) << "destroying the factory gives no reference back";
  EXPECT_EQ(factory->SetOutputWords(1, 2), 1) << "the new factory forwards to the library";
  factory->Release();
}

TEST_F(ImageComponentTest, SettingsKeepTheAppearanceOrderAndClampTheirWords) {
  CImageSettings* settings = factory->CreateSettings();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->pIdentity(), settings);
  EXPECT_EQ(settings->pIdentity3(), settings);
  // The setters answer the former value: a new object has display mode 0 and second mode 2.
  EXPECT_EQ(settings->SetDisplayMode(3), 0u);
  EXPECT_EQ(settings->nDisplayMode(), 3u);
  EXPECT_EQ(settings->nSecondMode(), 2u);
  EXPECT_EQ(settings->SetSecondMode(5), 2u);
  // The refused value still gets the current mode, 5, as its answer, and the getter shows that
  // nothing changed.
  EXPECT_EQ(settings->SetSecondMode(6), 5u) << "6 and above are ignored";
  EXPECT_EQ(settings->nSecondMode(), 5u);
  EXPECT_EQ(settings->nFirstCellCount(), 1);
  EXPECT_EQ(settings->nSecondCellCount(), 1);
  const struct {
    int32_t columns, rows, first, second;
  } counts[] = {{10, 8, 10, 8}, {0, -3, 1, 1}, {65535, 65536, 65535, 65535}, {1, INT32_MIN, 1, 1}};
  for (const auto& c : counts) {
    settings->SetCellCounts(c.columns, c.rows);
    EXPECT_EQ(settings->nFirstCellCount(), c.first) << c.columns;
    EXPECT_EQ(settings->nSecondCellCount(), c.second) << c.rows;
  }
  // The object is created with one reference, which belongs to the caller; none of the calls above
  // may have kept another.
  EXPECT_EQ(settings->AddRef(), 2);
  EXPECT_EQ(settings->Release(), 1);
  EXPECT_EQ(settings->Release(), 0);
}

TEST_F(ImageComponentTest, PicturesLoadFromMemoryWithTheirKindAndSize) {
  const uint8_t grey[6] = {0, 1, 2, 3, 4, 5};
  const uint8_t indexes[6] = {0, 1, 0, 1, 0, 1};
  const uint8_t map[6] = {0xFF, 0, 0, 0, 0, 0xFF};
  // All four bytes of each pixel are 0, so the picture is fully transparent; the row checks the
  // alpha flag, not the colours.
  const uint8_t rgba[24] = {};
  const struct {
    const char* what;
    Bytes file;
    int32_t kind, bits;
    bool alpha;
  } rows[] = {
      {"bmp 1", MakeBmp(1, 3, 2), 1, 1, false},
      {"bmp 8", MakeBmp(8, 3, 2), 1, 8, false},
      {"bmp 24", MakeBmp(24, 3, 2, true), 1, 24, false},
      {"bmp 32", MakeBmp(32, 3, 2), 1, 32, false},
      {"png grey", MakePng(PNG_FORMAT_GRAY, 3, 2, grey), 8, 24, false},
      {"png palette", MakePng(PNG_FORMAT_RGB_COLORMAP, 3, 2, indexes, map, 2), 8, 24, false},
      {"png rgba", MakePng(PNG_FORMAT_RGBA, 3, 2, rgba), 8, 32, true},
      {"jpeg grey", MakeFlatJpeg(1, 3, 2, 0x40), 2, 8, false},
      {"jpeg colour", MakeFlatJpeg(3, 3, 2, 0x123456), 2, 24, false},
      {"gif", GifFile(3, 2, {0, 0xFF0000}).Image(0, 0, 3, 2, Bytes(6, 1)).End(), 3, 8, false},
      {"icon", MakeIcon({MakeIconDib(4, 3, 2)}), 9, 4, false},
  };
  // Taken before the first load and compared after the last release, so a library reference kept
  // by an image of any row would show.
  const int32_t before = nLibraryReferences();
  for (const auto& row : rows) {
    CImageInterface* image = Load(row.file);
    ASSERT_NE(image, nullptr) << row.what;
    int32_t size[2] = {};
    image->GetSize(size);
    EXPECT_EQ(size[0], 3) << row.what;
    EXPECT_EQ(size[1], 2) << row.what;
    EXPECT_EQ(image->nKind(), row.kind) << row.what;
    EXPECT_EQ(image->nBitsPerPixel(), row.bits) << row.what;
    EXPECT_EQ(image->bHasAlpha(), row.alpha) << row.what;
    EXPECT_EQ(image->nImageCount(), 1);
    // AddRef answering 2 shows that the load left exactly one reference, so the two releases must
    // end at 0.
    EXPECT_EQ(image->AddRef(), 2) << "the caller holds the only reference";
    EXPECT_EQ(image->Release(), 1);
    EXPECT_EQ(image->Release(), 0);
  }
  EXPECT_EQ(nLibraryReferences(), before);
}

TEST_F(ImageComponentTest, AnIconShowsTheEntryItsCallerSelects) {
  CImageInterface* image = Load(MakeIcon({MakeIconDib(4, 16, 16), MakeIconDib(8, 32, 32)}));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->nImageCount(), 2);
  EXPECT_EQ(image->nSelectedImage(), 0);
  EXPECT_EQ(image->SelectImage(1), 1);
  EXPECT_EQ(image->nSelectedImage(), 1);
  // The cell size follows the selection: the second entry is 32 wide, the first 16.
  EXPECT_EQ(image->nCellWidth(), 32);
  EXPECT_EQ(image->SelectImage(2), 0) << "past the last entry";
  // A refused selection leaves the former one in place.
  EXPECT_EQ(image->nSelectedImage(), 1);
  EXPECT_EQ(image->Release(), 0);
  CImageInterface* bmp = Load(MakeBmp(24, 2, 2));
  ASSERT_NE(bmp, nullptr);
  // The answer is 0 even for index 0, so callers cannot read 0 as "out of range" alone.
  EXPECT_EQ(bmp->SelectImage(0), 0) << "a single picture selects nothing";
  EXPECT_EQ(bmp->Release(), 0);
}

TEST_F(ImageComponentTest, DamagedOrUnknownBytesGiveNoImage) {
  Bytes bmp = MakeBmp(24, 4, 4);
  const uint8_t grey[16] = {};
  Bytes png = MakePng(PNG_FORMAT_GRAY, 4, 4, grey);
  Bytes jpeg = MakeFlatJpeg(3, 8, 8, 0x808080);
  // 0xFF 0xD8 is the JPEG start marker: the bytes are recognised as a JPEG and must then fail in
  // the decoder, not at the recognition.
  Bytes jpegGarbage(32, 0x5A);
  jpegGarbage[0] = 0xFF;
  jpegGarbage[1] = 0xD8;
  const struct {
    const char* what;
    Bytes file;
  } rows[] = {
      {"empty", {}},
      {"one byte", {'B'}},
      {"bmp pixels one byte short", Bytes(bmp.begin(), bmp.end() - 1)},
      {"bmp info header one byte short", Bytes(bmp.begin(), bmp.begin() + 14 + 39)},
      {"png one byte short", Bytes(png.begin(), png.end() - 13)},
      {"png signature only", Bytes(png.begin(), png.begin() + 8)},
      {"jpeg start marker and garbage", jpegGarbage},
      {"jpeg cut in its tables", Bytes(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 3))},
      {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!', '!', '!'}},
  };
  for (const auto& row : rows) EXPECT_EQ(Load(row.file), nullptr) << row.what;
  // The null pointer comes with a length of 10, so the length alone must not lead to a read.
  EXPECT_EQ(factory->LoadFromMemoryI(u"x", nullptr, 10, nullptr), nullptr);
}

TEST_F(ImageComponentTest, InfoTextsOfMemoryReachTheCallersStringHandle) {
  const Bytes bmp = MakeBmp(4, 3, 2);
  const uint8_t grey[6] = {};
  const Bytes png = MakePng(PNG_FORMAT_GRAY, 3, 2, grey);
  const struct {
    const char* what;
    Bytes file;
    bool read;
    std::u16string text;
  } rows[] = {
      {"bmp header", bmp, true, u"BMP\t3\t2\t4"},
      {"png, loaded", png, true, u"PNG\t3\t2\t24"},
      {"bmp header one byte short", Bytes(bmp.begin(), bmp.begin() + 14 + 39), false,
       u"No information is available on this image."},
      {"one byte", {'B'}, false, u"No information is available on this image."},
  };
  for (const auto& row : rows) {
    CRefString text;
    // The handle starts with other text so that a failed call is seen to replace it too, not to
    // leave it standing.
    text.nAssignWideZ(u"old text");
    EXPECT_EQ(factory->GetInfoTextOfMemoryH(&text, u"picture", row.file.data(), uint32_t(row.file.size()), nullptr),
              row.read)
        << row.what;
    EXPECT_EQ(std::u16string(text.pszGet(), text.nWideLength()), row.text) << row.what;
    // A count of 1 means that the handle is the sole owner of its text and that the component kept
    // no share in it.
    EXPECT_EQ(text.nRefCount(), 1) << row.what;
  }
  CRefString text;
  EXPECT_FALSE(factory->GetInfoTextOfMemoryH(&text, u"none", nullptr, 10, nullptr));
  EXPECT_EQ(std::u16string(text.pszGet()), u"No information is available on this image.");
  // The handle is optional: with null the header is still read and the answer stays true.
  EXPECT_TRUE(factory->GetInfoTextOfMemoryH(nullptr, u"picture", bmp.data(), uint32_t(bmp.size()), nullptr))
      << "without a handle the answer alone is given";
}

TEST_F(ImageComponentTest, AFileWithoutInformationLeavesTheDefaultTextAndAnError) {
  CRefString text;
  CXError error;
  // The folder does not exist, so the file cannot be opened: the caller gets the default text in
  // the handle and the reason in the error object.
  EXPECT_FALSE(factory->GetInfoTextOfFileH(&text, u"\\no such folder\\picture.bmp", &error));
  EXPECT_EQ(std::u16string(text.pszGet()), u"No information is available on this image.");
  EXPECT_TRUE(error.bIsError());
  // Without handle, path and error object the call must still come back with false.
  EXPECT_FALSE(factory->GetInfoTextOfFileH(nullptr, nullptr, nullptr));
}

TEST_F(ImageComponentTest, AnErrorOfTheComponentCarriesItsMessageText) {
  const Bytes text = {'h', 'e', 'l', 'l', 'o'};
  CXError error;
  // Five bytes of plain text match no picture format, so the load fails and fills the error
  // object, which the other failing loads here do without.
  EXPECT_EQ(factory->LoadFromMemoryI(u"x", text.data(), uint32_t(text.size()), &error), nullptr);
  EXPECT_EQ(error.nCode, 250004);
  ASSERT_NE(error.pszMessage, nullptr);
  EXPECT_EQ(std::u16string(error.pszMessage), u"No image could be read from the data given.");
}

using ImageDrawing = image_component::ImageDrawingTest;

TEST_F(ImageDrawing, NaturalSizeAndStretchedDrawingPutThePixelsInPlace) {
  // The PNG holds the 24-bit fixture's colours.
  uint8_t rgb[3 * 2 * 3];
  // Pixel i lies at x = i % 3, y = i / 3, and PNG wants red first, the high byte of 0xRRGGBB. For
  // i = 4 that is (1, 1) with palette index (1 + 2) % 4 = 3, blue, so bytes 12 to 14 become 0, 0,
  // 0xFF.
  for (int i = 0; i < 6; ++i) {
    const uint32_t colour = FixtureColour(i % 3, i / 3, 24);
    rgb[3 * i] = uint8_t(colour >> 16);
    rgb[3 * i + 1] = uint8_t(colour >> 8);
    rgb[3 * i + 2] = uint8_t(colour);
  }
  const struct {
    int bits;
    Bytes file;
  } pictures[] = {{8, MakeBmp(8, 3, 2)}, {24, MakeBmp(24, 3, 2)}, {24, MakePng(PNG_FORMAT_RGB, 3, 2, rgb)}};
  for (const auto& [bits, file] : pictures) {
    // Each picture starts on black, so a pixel read as 0 outside the picture was not painted, by
    // this picture or the one before.
    ASSERT_TRUE(platform::gdi::Blit(dc, 0, 0, 12, 8, 0, 0, 0, platform::gdi::BLACKNESS));
    CImageInterface* image = Load(file);
    ASSERT_NE(image, nullptr);
    // The 8 x 6 destination is larger than the 3 x 2 picture, which lets the test tell natural
    // size from stretching.
    const Rect dest{2, 1, 10, 7};
    image->SetDestRect(&dest);
    EXPECT_FALSE(image->bDraw(dc)) << "nothing is drawn without settings";
    CImageSettings* settings = factory->CreateSettings();
    ASSERT_NE(settings, nullptr);
    image->ShareSettings(settings);
    ASSERT_TRUE(image->bDraw(dc));
    // Drawing writes the mode back into the shared settings, so the caller's object changes from 0
    // to 1.
    EXPECT_EQ(settings->nDisplayMode(), 1u) << "mode 0 is read as 1";
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(Pixel(2 + x, 1 + y), FixtureColour(x, y, bits)) << x << "," << y;
    EXPECT_EQ(Pixel(5, 1), 0u) << "natural size: nothing right of the picture";

    // Stretched over 6 x 4: each pixel becomes a 2 x 2 block.
    settings->SetDisplayMode(3);
    const Rect stretched{0, 0, 6, 4};
    image->SetDestRect(&stretched);
    ASSERT_TRUE(image->bDraw(dc));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) EXPECT_EQ(Pixel(x, y), FixtureColour(x / 2, y / 2, bits)) << x << "," << y;

    // A source rectangle crops: the right column alone.
    settings->SetDisplayMode(1);
    // The right and bottom edges are exclusive: 2 to 3 is one column, 0 to 2 both rows. At natural
    // size it fills x = 9 of the corner alone, and (10, 5) stays black.
    const Rect column{2, 0, 3, 2};
    const Rect corner{9, 5, 12, 8};
    image->SetSourceRect(&column);
    image->SetDestRect(&corner);
    ASSERT_TRUE(image->bDraw(dc));
    EXPECT_EQ(Pixel(9, 5), FixtureColour(2, 0, bits));
    EXPECT_EQ(Pixel(9, 6), FixtureColour(2, 1, bits));
    EXPECT_EQ(Pixel(10, 5), 0u);

    CImageSettings* held = image->pSettings();
    EXPECT_EQ(held, settings);
    // pSettings adds a reference for its caller: creation, ShareSettings and this call make 3, and
    // the Release leaves 2.
    EXPECT_EQ(held->Release(), 2) << "the caller's and the image's";
    // The image has to go first, since its end gives back its reference on the settings and the
    // next Release can then reach 0.
    EXPECT_EQ(image->Release(), 0);
    EXPECT_EQ(settings->Release(), 0) << "the image gave its reference back";
  }
}

TEST_F(ImageDrawing, AlphaIsBlendedOverWhatTheContextHolds) {
  // Opaque red, half-transparent green, transparent blue, opaque white.
  const uint8_t rgba[] = {0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0x80, 0, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  CImageInterface* image = Load(MakePng(PNG_FORMAT_RGBA, 2, 2, rgba));
  ASSERT_NE(image, nullptr);
  CImageSettings* settings = factory->CreateSettings();
  image->ShareSettings(settings);
  // The image's reference keeps the settings alive, so the pointer may be used further down, but
  // not after the image's last Release.
  settings->Release();
  ASSERT_TRUE(platform::gdi::Blit(dc, 0, 0, 12, 8, 0, 0, 0, platform::gdi::WHITENESS));
  const Rect dest{1, 1, 3, 3};
  image->SetDestRect(&dest);
  ASSERT_TRUE(image->bDraw(dc));
  EXPECT_EQ(Pixel(1, 1), 0xFF0000u);
  // Alpha 0x80 keeps 255 - 128 = 127 parts of the white. Red and blue become 127 (0x7F), and green
  // is 128 + 127 = 255.
  EXPECT_EQ(Pixel(2, 1), 0x7FFF7Fu) << "half green over white";
  EXPECT_EQ(Pixel(1, 2), 0xFFFFFFu) << "transparent: the white stays";
  EXPECT_EQ(Pixel(2, 2), 0xFFFFFFu);
  EXPECT_EQ(Pixel(0, 0), 0xFFFFFFu) << "nothing outside the destination";
  // Stretched: each pixel a 2 x 2 block.
  settings->SetDisplayMode(3);
  ASSERT_TRUE(platform::gdi::Blit(dc, 0, 0, 12, 8, 0, 0, 0, platform::gdi::BLACKNESS));
  // Twice the size, moved right by 4: pixel (1, 0) covers x 6 to 7 and y 0 to 1, which is where
  // the half green is read.
  const Rect stretched{4, 0, 8, 4};
  image->SetDestRect(&stretched);
  ASSERT_TRUE(image->bDraw(dc));
  EXPECT_EQ(Pixel(5, 1), 0xFF0000u);
  EXPECT_EQ(Pixel(7, 1), 0x008000u) << "half green over black";
  EXPECT_EQ(Pixel(5, 3), 0u);
  EXPECT_EQ(Pixel(7, 3), 0xFFFFFFu);
  // Over grey the kept part of the background is truncated: 0x80 * 127 / 255.
  settings->SetDisplayMode(1);
  image->SetDestRect(&dest);
  // The destination pixel is set afresh because earlier drawing has changed it. Grey has three
  // equal bytes, so the order of the colours does not matter.
  platform::gdi::SetPixel(dc, 2, 1, 0x808080);
  ASSERT_TRUE(image->bDraw(dc));
  // 128 * 127 / 255 is 63.75, cut to 63 (0x3F) for red and blue; green adds 128 and gives 191
  // (0xBF). Rounding would give 0x40 and 0xC0.
  EXPECT_EQ(Pixel(2, 1), 0x3FBF3Fu) << "half green over grey";
  EXPECT_EQ(image->Release(), 0);
}

// An animated GIF shows its first frame, at its natural size or stretched.
TEST_F(ImageDrawing, AnAnimatedGifDrawsItsFirstFrame) {
  GifFile file(2, 2, {0, 0xFF0000, 0x00FF00, 0x0000FF});
  // The frame number is also the colour index, so the frames are red, green and blue, and the
  // colour read tells which one was drawn.
  for (uint8_t frame = 1; frame <= 3; ++frame) file.Image(0, 0, 2, 2, Bytes(4, frame));
  CImageInterface* image = Load(file.End());
  ASSERT_NE(image, nullptr);
  // The cell is one frame high, 2, not the 6 rows of the three frames together.
  EXPECT_EQ(image->nCellHeight(), 2);
  CImageSettings* settings = factory->CreateSettings();
  image->ShareSettings(settings);
  settings->Release();
  ASSERT_TRUE(platform::gdi::Blit(dc, 0, 0, 12, 8, 0, 0, 0, platform::gdi::BLACKNESS));
  const Rect dest{0, 0, 12, 8};
  image->SetDestRect(&dest);
  ASSERT_TRUE(image->bDraw(dc));
  EXPECT_EQ(Pixel(1, 1), 0xFF0000u);
  // The destination has room for more rows, so the black here shows that drawing ended with the
  // first frame's 2 rows.
  EXPECT_EQ(Pixel(0, 2), 0u) << "the second frame is not drawn under the first";
  settings->SetDisplayMode(3);
  const Rect stretched{4, 0, 8, 4};
  image->SetDestRect(&stretched);
  ASSERT_TRUE(image->bDraw(dc));
  EXPECT_EQ(Pixel(4, 0), 0xFF0000u);
  // This is the last corner of the destination; frames stacked and stretched together would put
  // blue here.
  EXPECT_EQ(Pixel(7, 3), 0xFF0000u) << "one frame over the whole destination";
  EXPECT_EQ(image->Release(), 0);
}

TEST_F(ImageDrawing, DestinationAndClipFollowTheSetter) {
  CImageInterface* image = Load(MakeBmp(24, 2, 2));
  ASSERT_NE(image, nullptr);
  const Rect dest{1, 2, 3, 4};
  image->SetDestRect(&dest);
  Rect got, clip;
  image->GetDestRect(&got);
  image->GetClipRect(&clip);
  EXPECT_EQ(got.left, 1);
  EXPECT_EQ(got.bottom, 4);
  // The clip rectangle was not set by itself: SetDestRect gives it the same edges.
  EXPECT_EQ(clip.top, 2);
  EXPECT_EQ(clip.right, 3);
  // The setter answers the former value, so composition was on at first, and the second call finds
  // the 0 just set.
  EXPECT_EQ(image->SetOffscreenComposition(0), 1);
  EXPECT_EQ(image->SetOffscreenComposition(1), 0);
  EXPECT_EQ(image->Release(), 0);
}

TEST_F(ImageDrawing, TheOwnKeyColourStaysWhenTheColourIsLeftOut) {
  CImageInterface* image = Load(MakeBmp(24, 3, 1));  // black, red, green
  ASSERT_NE(image, nullptr);
  CImageSettings* settings = factory->CreateSettings();
  image->ShareSettings(settings);
  settings->Release();
  const Rect dest{0, 0, 3, 1};
  image->SetDestRect(&dest);
  image->SetOwnTransparency(4, 0x00FF00);
  // The first pass names the key colour and the second leaves it out with kImageOmittedColour.
  // Both must draw alike, which shows that the omitted value keeps the green set before.
  for (const uint32_t colour : {0x00FF00u, kImageOmittedColour}) {
    image->SetOwnTransparency(4, colour);
    // White is not among the picture's colours, so white at (2, 0) means that the green pixel was
    // skipped.
    ASSERT_TRUE(platform::gdi::Blit(dc, 0, 0, 12, 8, 0, 0, 0, platform::gdi::WHITENESS));
    ASSERT_TRUE(image->bDraw(dc));
    EXPECT_EQ(Pixel(0, 0), 0u) << std::hex << colour;
    EXPECT_EQ(Pixel(1, 0), 0xFF0000u) << std::hex << colour;
    EXPECT_EQ(Pixel(2, 0), 0xFFFFFFu) << "the key colour stays transparent: " << std::hex << colour;
  }
  EXPECT_EQ(image->Release(), 0);
}

TEST_F(ImageDrawing, ExtremeRectanglesDrawNothing) {
  CImageInterface* image = Load(MakeBmp(24, 2, 2));
  ASSERT_NE(image, nullptr);
  CImageSettings* settings = factory->CreateSettings();
  image->ShareSettings(settings);
  settings->Release();
  const struct {
    const char* what;
    Rect source, dest;
    bool drawn;
  } rows[] = {
      {"whole picture", {0, 0, 2, 2}, {0, 0, 2, 2}, true},
      {"destination wider than 32 bits", {0, 0, 2, 2}, {INT32_MIN, 0, INT32_MAX, 2}, false},
      {"empty destination", {0, 0, 2, 2}, {3, 3, 3, 5}, false},
      {"source right of the picture", {INT32_MAX - 1, 0, INT32_MAX, 2}, {0, 0, 2, 2}, false},
      {"source above the picture", {0, INT32_MIN, 2, -1}, {0, 0, 2, 2}, false},
      // The source keeps at most the picture's size from its own left and top.
      {"source from far left and above", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {0, 0, 2, 2}, false},
      {"source past the right and bottom", {0, 0, INT32_MAX, INT32_MAX}, {0, 0, 2, 2}, true},
  };
  for (const auto& row : rows) {
    // The image is the same for all rows and keeps its rectangles, so both are set anew each time.
    image->SetSourceRect(&row.source);
    image->SetDestRect(&row.dest);
    EXPECT_EQ(image->bDraw(dc), row.drawn) << row.what;
  }
  EXPECT_EQ(image->Release(), 0);
}

class ReducedPlatform : public ImageComponentTest {
 protected:
  // Replaces the fixture's SetUp so that the component is attached once, with platform code 6 in
  // place of 7; the inherited TearDown still unloads it.
  void SetUp() override { Load(6); }
};

TEST_F(ReducedPlatform, PngBmpAndIconStillLoadAfterTheReducedAttach) {
  const uint8_t grey[4] = {};
  // Just these three kinds are tried; the test makes no claim on JPEG or GIF under this platform
  // code.
  for (const Bytes& file : {MakePng(PNG_FORMAT_GRAY, 2, 2, grey), MakeBmp(24, 2, 2), MakeIcon({MakeIconDib(1, 2, 2)})}) {
    CImageInterface* image = Load(file);
    ASSERT_NE(image, nullptr);
    image->Release();
  }
}

}  // namespace
