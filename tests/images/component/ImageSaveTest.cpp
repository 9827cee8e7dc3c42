// Images of the component saved through its factory: drawn on a background
// into a bitmap of their clip rectangle and written in a save kind to a
// buffer, a stream or a file, then read back; a PNG saved as PNG keeps its
// alpha; an image that does not draw saves nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/component/ImageInterfaces.h"
#include "common/errors/CXError.h"
#include "common/streams/MemoryStream.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "tests/images/ImageFixtures.h"
#include "tests/images/component/ImageComponentFixture.h"

namespace {

using namespace image_fixtures;
using platform::gdi::Rect;

// Draws images through the factory's save calls and reads the result back, so a test compares
// pixels and not file bytes. Shown prepares an image that can be drawn, the test saves it to a
// buffer, stream or file, and Pixel looks at the picture loaded again. Drawing needs both settings
// and a destination, which a freshly loaded image lacks. Images are released by the test that
// loaded them, and the expected 0 shows that saving kept no reference.
class ImageSave : public image_component::ImageComponentFilesTest {
 protected:
  // An image with settings and its whole picture as destination.
  CImageInterface* Shown(const Bytes& file, int32_t width, int32_t height) {
    CImageInterface* image = Load(file);
    if (!image) return nullptr;
    CImageSettings* settings = factory->CreateSettings();
    image->ShareSettings(settings);
    // The image holds its own reference after sharing, so dropping this one leaves the settings to
    // go with the image.
    settings->Release();
    const Rect dest{0, 0, width, height};
    // Setting the destination also makes it the clip rectangle and resets the owner words to -1. A
    // test that wants another clip has to set it after this call.
    image->SetDestRect(&dest);
    return image;
  }
  // The 0x00RRGGBB colour of pixel (x, y) (y from the top) of a 24-bit image.
  static uint32_t Pixel(CImageInterface* image, int32_t x, int32_t y) {
    ImageBitmapDescription d;
    // Other depths answer 0xDEAD, because the three-byte steps below would read the wrong bytes
    // from them.
    if (!image->bBitmapDescription(&d) || d.bitsPerPixel != 24) return 0xDEAD;
    // Rows are stored bottom first. In a picture 2 high with a rowSize of 12, pixel (1, 0) is in
    // stored row 1, at byte 1 * 12 + 1 * 3 = 15.
    const auto* p = static_cast<const uint8_t*>(d.bits) + size_t(d.height - 1 - y) * d.rowSize + size_t(x) * 3;
    // The bytes lie in memory as blue, green, red.
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  }
};

TEST_F(ImageSave, AnImageSavedToABufferReadsBackWithItsPixels) {
  CImageInterface* image = Shown(MakeBmp(24, 3, 2), 3, 2);
  ASSERT_NE(image, nullptr);
  std::vector<uint8_t> buffer;
  // Kind 1 is BMP, which is why the first byte checked below is 'B'.
  ASSERT_TRUE(factory->SaveToBuffer(image, 1, 0, &buffer, nullptr));
  ASSERT_GT(buffer.size(), 2u);
  EXPECT_EQ(buffer[0], 'B');
  CImageInterface* back = Load(buffer);
  ASSERT_NE(back, nullptr);
  int32_t size[2] = {};
  back->GetSize(size);
  EXPECT_EQ(size[0], 3);
  EXPECT_EQ(size[1], 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Pixel(back, x, y), FixtureColour(x, y, 24)) << x << "," << y;
  Rect dest{}, clip{};
  int32_t owner1 = 0, owner2 = 0;
  // Saving draws the image itself, so its rectangles have to be the same afterwards as Shown left
  // them, with the owner word still at -1.
  image->GetDestRect(&dest);
  image->GetClipRectAndOwner(&clip, &owner1, &owner2);
  EXPECT_EQ(dest.right, 3) << "the rectangles are given back";
  EXPECT_EQ(clip.bottom, 2);
  EXPECT_EQ(owner1, -1);
  EXPECT_EQ(back->Release(), 0);
  EXPECT_EQ(image->Release(), 0);
}

TEST_F(ImageSave, TheClipRectangleIsSavedFromItsTopLeft) {
  CImageInterface* image = Shown(MakeBmp(24, 4, 2), 4, 2);
  ASSERT_NE(image, nullptr);
  // Columns 2 and 3 of a picture 4 wide. The saved picture is 2 wide, and its pixel (1, 1) is (3,
  // 1) of the source.
  const Rect clip{2, 0, 4, 2};
  // 7 and 8 differ from the -1 that a plain reset would leave, so finding them again proves they
  // were put back.
  image->SetClipRect(&clip, 7, 8);
  std::vector<uint8_t> buffer;
  ASSERT_TRUE(factory->SaveToBuffer(image, 1, 0, &buffer, nullptr));
  CImageInterface* back = Load(buffer);
  ASSERT_NE(back, nullptr);
  int32_t size[2] = {};
  back->GetSize(size);
  EXPECT_EQ(size[0], 2);
  EXPECT_EQ(Pixel(back, 0, 0), FixtureColour(2, 0, 24));
  EXPECT_EQ(Pixel(back, 1, 1), FixtureColour(3, 1, 24));
  Rect kept{};
  int32_t owner1 = 0, owner2 = 0;
  image->GetClipRectAndOwner(&kept, &owner1, &owner2);
  EXPECT_EQ(kept.left, 2);
  EXPECT_EQ(owner1, 7) << "the owner words are given back";
  EXPECT_EQ(owner2, 8);
  EXPECT_EQ(back->Release(), 0);
  EXPECT_EQ(image->Release(), 0);
}

TEST_F(ImageSave, TransparentPartsTakeTheBackgroundColour) {
  const uint8_t rgba[8] = {0xFF, 0, 0, 0xFF, 0, 0, 0, 0};  // red, then transparent
  CImageInterface* image = Shown(MakePng(PNG_FORMAT_RGBA, 2, 1, rgba), 2, 1);
  ASSERT_NE(image, nullptr);
  // The two colours are written in opposite byte orders: blue is 0xFF0000 as a background and
  // 0x0000FF when read back. Green looks the same in both.
  const struct {
    const char* what;
    uint32_t background;  // 0x00BBGGRR
    uint32_t under;       // 0x00RRGGBB
  } rows[] = {{"blue", 0xFF0000, 0x0000FF}, {"green", 0x00FF00, 0x00FF00}};
  for (const auto& row : rows) {
    // A new stream for each row, so the length covers this row's picture alone. The image is the
    // same throughout, which also shows that a save leaves it fit to be saved again.
    CMemoryStream stream;
    ASSERT_TRUE(stream.bOpen(u"out", GENERIC_READ | GENERIC_WRITE, 3, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(factory->SaveImageToStream(image, &stream, 1, 0, nullptr, row.background)) << row.what;
    const Bytes saved(stream.pBlock(), stream.pBlock() + stream.nGetLength());
    CImageInterface* back = Load(saved);
    ASSERT_NE(back, nullptr) << row.what;
    EXPECT_EQ(Pixel(back, 0, 0), 0xFF0000u) << row.what;
    EXPECT_EQ(Pixel(back, 1, 0), row.under) << row.what;
    EXPECT_EQ(back->Release(), 0);
  }
  std::vector<uint8_t> onWhite;
  // The buffer form takes no background colour, so this shows the default.
  ASSERT_TRUE(factory->SaveToBuffer(image, 1, 0, &onWhite, nullptr));
  CImageInterface* back = Load(onWhite);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Pixel(back, 1, 0), 0xFFFFFFu) << "the default background is white";
  EXPECT_EQ(back->Release(), 0);
  EXPECT_EQ(image->Release(), 0);
}

TEST_F(ImageSave, FilesAreWrittenRenderedOrWithTheirAlpha) {
  const uint8_t rgba[8] = {0xFF, 0, 0, 0xFF, 0, 0, 0, 0};
  CImageInterface* png = Shown(MakePng(PNG_FORMAT_RGBA, 2, 1, rgba), 2, 1);
  ASSERT_NE(png, nullptr);
  CXError error;
  // Kind 8 is PNG. The black background given as the last argument must not matter here, since the
  // alpha is kept and nothing is drawn on it.
  ASSERT_TRUE(factory->SaveImageToFile(png, u"\\kept.png", 8, 0, &error, 0));
  CImageInterface* kept = factory->LoadFromFileI(u"\\kept.png", nullptr);
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->bHasAlpha()) << "a PNG saved as PNG keeps its alpha";
  EXPECT_EQ(kept->Release(), 0);

  // The transparent second pixel has to come out white, because a BMP picture here has no alpha to
  // keep.
  ASSERT_TRUE(factory->SaveImageToFileOnWhite(png, u"\\flat.bmp", 1, 0, &error));
  CImageInterface* flat = factory->LoadFromFileI(u"\\flat.bmp", nullptr);
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(flat->nKind(), 1);
  EXPECT_FALSE(flat->bHasAlpha());
  EXPECT_EQ(Pixel(flat, 1, 0), 0xFFFFFFu);
  EXPECT_EQ(flat->Release(), 0);

  // The folder does not exist, so the file cannot be opened. The call answers false and fills the
  // error.
  EXPECT_FALSE(factory->SaveImageToFile(png, u"\\missing\\folder\\a.png", 8, 0, &error, 0));
  EXPECT_TRUE(error.bIsError()) << "the failed open is reported";
  EXPECT_EQ(png->Release(), 0);
}

TEST_F(ImageSave, AnImageThatDoesNotDrawSavesNothing) {
  // Known contents, so that a failed save which touches the buffer is noticed.
  std::vector<uint8_t> buffer = {1, 2, 3};
  CImageInterface* undrawn = Load(MakeBmp(24, 3, 2));  // no settings, no destination
  ASSERT_NE(undrawn, nullptr);
  EXPECT_FALSE(factory->SaveToBuffer(undrawn, 1, 0, &buffer, nullptr)) << "no destination";
  const Rect dest{0, 0, 3, 2};
  // Now the settings alone are missing, so the second refusal is due to them.
  undrawn->SetDestRect(&dest);
  EXPECT_FALSE(factory->SaveToBuffer(undrawn, 1, 0, &buffer, nullptr)) << "no settings";
  EXPECT_EQ(buffer, (std::vector<uint8_t>{1, 2, 3})) << "the buffer is left as it was";
  CImageInterface* shown = Shown(MakeBmp(24, 3, 2), 3, 2);
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(factory->SaveToBuffer(shown, 99, 0, &buffer, nullptr)) << "a kind not written";
  // A missing target is refused in both the buffer and the stream form, for an image that could
  // otherwise be saved.
  EXPECT_FALSE(factory->SaveToBuffer(shown, 1, 0, nullptr, nullptr));
  EXPECT_FALSE(factory->SaveImageToStreamDefault(shown, nullptr, 1, 0, nullptr));
  EXPECT_EQ(shown->Release(), 0);
  EXPECT_EQ(undrawn->Release(), 0);
}

TEST_F(ImageSave, ABitmapIsWrittenToAStreamOrAFile) {
  using namespace platform::gdi;
  const Hgdi bitmap = CreateBitmap(2, 1, 1, 32, nullptr);
  const Hdc dc = CreateMemoryDc(0);
  const Hgdi old = SelectObject(dc, bitmap);
  SetPixel(dc, 0, 0, 0x0000FF);  // red
  SetPixel(dc, 1, 0, 0xFF0000);  // blue
  // The bitmap has to leave the device context before others use it: GDI lets a bitmap be selected
  // into one context at a time and does not delete it while it is selected.
  SelectObject(dc, old);
  DeleteDc(dc);

  CMemoryStream stream;
  ASSERT_TRUE(stream.bOpen(u"out", GENERIC_READ | GENERIC_WRITE, 3, CREATE_ALWAYS, 0, nullptr));
  ASSERT_TRUE(factory->SaveBitmapToStream(bitmap, &stream, 10, 0, nullptr));
  CImageInterface* back = Load(Bytes(stream.pBlock(), stream.pBlock() + stream.nGetLength()));
  ASSERT_NE(back, nullptr);
  // Pixel reads 24-bit pictures only, so this also shows that the 32-bit bitmap came back as a
  // 24-bit picture.
  EXPECT_EQ(Pixel(back, 0, 0), 0xFF0000u);
  EXPECT_EQ(Pixel(back, 1, 0), 0x0000FFu);
  EXPECT_EQ(back->Release(), 0);

  CXError error;
  ASSERT_TRUE(factory->SaveBitmapToFile(bitmap, u"\\bitmap.png", 8, 0, &error));
  CImageInterface* file = factory->LoadFromFileI(u"\\bitmap.png", nullptr);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->nKind(), 8);
  EXPECT_EQ(Pixel(file, 0, 0), 0xFF0000u);
  EXPECT_EQ(file->Release(), 0);
  // The same kind was accepted for a stream above, so the file form has its own set of kinds.
  EXPECT_FALSE(factory->SaveBitmapToFile(bitmap, u"\\bitmap.bmp", 10, 0, &error)) << "kind 10 is for streams";
  EXPECT_FALSE(factory->SaveBitmapToStream(0, &stream, 1, 0, nullptr)) << "no bitmap";
  // The save calls leave the bitmap with the caller, who deletes it after the last use.
  DeleteObject(bitmap);
}

TEST_F(ImageSave, ImagesAreComposedAcrossOrDown) {
  // Sizes 2 by 1 and 3 by 2 differ both ways, so a mix-up of width and height shows. Across gives
  // 2 + 3 = 5 wide and 2 high; down gives 3 wide and 1 + 2 = 3 high.
  CImageInterface* parts[2] = {Shown(MakeBmp(24, 2, 1), 2, 1), Shown(MakeBmp(24, 3, 2), 3, 2)};
  ASSERT_TRUE(parts[0] && parts[1]);
  const struct {
    const char* what;
    int32_t vertical;
    const Rect* rect;
    int32_t width, height;
  } rows[] = {{"across", 0, nullptr, 5, 2}, {"down", 1, nullptr, 3, 3}};
  for (const auto& row : rows) {
    CImageInterface* composed = factory->ComposeImages(nullptr, parts, 2, row.vertical, row.rect);
    ASSERT_NE(composed, nullptr) << row.what;
    int32_t size[2] = {};
    composed->GetSize(size);
    EXPECT_EQ(size[0], row.width) << row.what;
    EXPECT_EQ(size[1], row.height) << row.what;
    EXPECT_EQ(composed->nKind(), 1) << row.what;
    EXPECT_EQ(Pixel(composed, 1, 0), FixtureColour(1, 0, 24)) << row.what;
    // Across, the second image starts at column 2, so its (2, 1) lands on (4, 1). Down, it starts
    // at row 1 and the same pixel lands on (2, 2).
    const int32_t x = row.vertical ? 2 : 4, y = row.vertical ? 2 : 1;  // the second image's (2, 1)
    EXPECT_EQ(Pixel(composed, x, y), FixtureColour(2, 1, 24)) << row.what;
    // Beside the first, smaller image the canvas shows.
    EXPECT_EQ(Pixel(composed, row.vertical ? 2 : 1, row.vertical ? 0 : 1), 0xFF00FFu) << row.what;
    EXPECT_EQ(composed->Release(), 0);
  }
  // The images need 5 by 2 when set across. The large rectangle leaves column 5 and row 2 as bare
  // canvas; the narrow one is a column short, and the call gives no image instead of cutting one
  // off.
  const Rect large{0, 0, 6, 3}, narrow{0, 0, 4, 3};
  CImageInterface* framed = factory->ComposeImages(nullptr, parts, 2, 0, &large);
  ASSERT_NE(framed, nullptr);
  int32_t size[2] = {};
  framed->GetSize(size);
  EXPECT_EQ(size[0], 6);
  EXPECT_EQ(Pixel(framed, 5, 2), 0xFF00FFu);
  EXPECT_EQ(framed->Release(), 0);
  EXPECT_EQ(factory->ComposeImages(nullptr, parts, 2, 0, &narrow), nullptr) << "too narrow";
  EXPECT_EQ(factory->ComposeImages(nullptr, parts, 0, 0, &large), nullptr) << "no images";
  EXPECT_EQ(factory->ComposeImages(nullptr, nullptr, 2, 0, nullptr), nullptr);
  EXPECT_EQ(factory->ComposeImages(nullptr, parts, -1, 0, nullptr), nullptr);
  // The parts are still the caller's, and a count of 0 shows that the composed image kept no
  // reference to them.
  for (CImageInterface* part : parts) EXPECT_EQ(part->Release(), 0);
}

}  // namespace

namespace {

using image_fixtures::GifFile;

// The picture a thumbnail stream holds, read back.
CImageInterface* ReadBack(CImageFactory* factory, IXStream* stream) {
  // A null stream gives a null image, so the caller's ASSERT stops the test there.
  return stream ? factory->LoadFromStreamI(stream, 4, nullptr) : nullptr;
}

TEST_F(ImageSave, AThumbnailIsTheFittedImageSavedInItsOwnKind) {
  const uint8_t rgba[] = {0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0x80, 0, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  GifFile gif(2, 2, {0, 0xFF0000});
  gif.Image(0, 0, 2, 2, Bytes(4, 1));
  // Except for the icon, the default kind differs from the kind expected, which shows that the
  // image's own kind was used. The icon cannot keep its kind and takes the default.
  const struct {
    Bytes file;
    int32_t defaultKind, savedKind;
    bool transparent;
    const char* what;
  } rows[] = {
      {MakeBmp(24, 4, 2), 2, 1, false, "a BMP as BMP"},
      {MakeFlatJpeg(3, 4, 2, 0x336699), 3, 2, false, "a JPEG as JPEG"},
      {gif.End(), 2, 3, true, "a GIF as GIF with its transparent colour"},
      {MakePng(PNG_FORMAT_RGBA, 2, 2, rgba), 2, 8, false, "a PNG as PNG, drawn on white"},
      {MakeIcon({MakeIconDib(24, 4, 4)}), 2, 2, false, "an icon in the default kind"},
  };
  for (const auto& row : rows) {
    CImageInterface* image = Load(row.file);
    ASSERT_NE(image, nullptr) << row.what;
    int32_t size[2] = {2, 2};
    // Starting from null asks the call to make the stream. The caller then owns it and releases it
    // at the end of the row.
    IXStream* stream = nullptr;
    ASSERT_TRUE(factory->MakeThumbnail(image, size, 5, row.defaultKind, &stream, nullptr)) << row.what;
    ASSERT_NE(stream, nullptr) << "a stream is made: " << row.what;
    EXPECT_TRUE(std::u16string(stream->pszPath()) == u"Thumb") << row.what;
    CImageInterface* back = ReadBack(factory, stream);
    ASSERT_NE(back, nullptr) << row.what;
    EXPECT_EQ(back->nKind(), row.savedKind) << row.what;
    EXPECT_EQ(back->bHasTransparency(), row.transparent) << row.what;
    int32_t got[2] = {};
    back->GetSize(got);
    // The call writes the fitted size back into size: the 4 by 2 pictures turn the box of 2 by 2
    // into 2 by 1. The picture is therefore compared with size, not with the box.
    EXPECT_EQ(got[0], size[0]) << row.what;
    EXPECT_EQ(got[1], size[1]) << row.what;
    EXPECT_EQ(back->Release(), 0);
    // The image was loaded without settings, so these were attached by the call. The reference
    // handed out here must be released, or the image would not be the last holder.
    CImageSettings* settings = image->pSettings();
    ASSERT_NE(settings, nullptr) << "settings given to the image: " << row.what;
    EXPECT_EQ(settings->nDisplayMode(), 3u) << "proportional becomes stretched: " << row.what;
    settings->Release();
    EXPECT_EQ(stream->Release(), 0) << row.what;
    EXPECT_EQ(image->Release(), 0) << row.what;
  }
}

TEST_F(ImageSave, AThumbnailWritesTheFittedSizeBackAndReusesTheStream) {
  CImageInterface* image = Load(MakeBmp(24, 4, 2));
  ASSERT_NE(image, nullptr);
  // For a 4 by 2 picture, mode 5 scales by 2 / 4 into a box of 2 by 2 and gives 2 by 1. Modes 1
  // and 7 keep the natural 4 by 2 whatever the box, and mode 3 takes the box as it is.
  const struct {
    uint32_t mode;
    int32_t in[2], out[2];
  } rows[] = {{5, {2, 2}, {2, 1}}, {1, {5, 5}, {4, 2}}, {3, {5, 3}, {5, 3}}, {7, {2, 2}, {4, 2}}};
  IXStream* stream = nullptr;
  IXStream* first = nullptr;
  for (const auto& row : rows) {
    int32_t size[2] = {row.in[0], row.in[1]};
    ASSERT_TRUE(factory->MakeThumbnail(image, size, row.mode, 2, &stream, nullptr)) << row.mode;
    // The first row makes the stream and the later ones must write into it again. The last picture
    // is smaller than the one before, so remains of the older one must not spoil the reading.
    if (!first) first = stream;
    EXPECT_EQ(stream, first) << "the caller's stream is used again";
    EXPECT_EQ(size[0], row.out[0]) << row.mode;
    EXPECT_EQ(size[1], row.out[1]) << row.mode;
    CImageInterface* back = ReadBack(factory, stream);
    ASSERT_NE(back, nullptr);
    int32_t got[2] = {};
    back->GetSize(got);
    EXPECT_EQ(got[0], row.out[0]) << row.mode;
    EXPECT_EQ(got[1], row.out[1]) << row.mode;
    EXPECT_EQ(back->Release(), 0);
  }
  int32_t size[2] = {2, 2};
  // Image, size and the place for the stream are each required; leaving out any one gives false.
  EXPECT_FALSE(factory->MakeThumbnail(nullptr, size, 5, 2, &stream, nullptr));
  EXPECT_FALSE(factory->MakeThumbnail(image, nullptr, 5, 2, &stream, nullptr));
  EXPECT_FALSE(factory->MakeThumbnail(image, size, 5, 2, nullptr, nullptr));
  // One Release reaches 0, so using the stream again added no references.
  EXPECT_EQ(stream->Release(), 0);
  EXPECT_EQ(image->Release(), 0);
}

TEST_F(ImageSave, AComposedPngKeepsTheAlphaOfWhatWasDrawnAndLeavesTheRestTransparent) {
  // Opaque red, then nothing; an opaque bitmap beside them.
  const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 0};
  CImageInterface* parts[2] = {Shown(MakePng(PNG_FORMAT_RGBA, 2, 1, rgba), 2, 1), Shown(MakeBmp(24, 2, 2), 2, 2)};
  ASSERT_TRUE(parts[0] && parts[1]);
  CImageInterface* composed = factory->ComposeImages(nullptr, parts, 2, 0, nullptr);
  ASSERT_NE(composed, nullptr);
  // The same call gave kind 1 for two bitmaps. One part with alpha turns the result into a 32-bit
  // PNG.
  EXPECT_EQ(composed->nKind(), 8);
  EXPECT_TRUE(composed->bHasAlpha());
  ImageBitmapDescription d;
  ASSERT_TRUE(composed->bBitmapDescription(&d));
  ASSERT_EQ(d.bitsPerPixel, 32);
  // The alpha byte of pixel (x, y), y from the top.
  const auto alpha = [&](int32_t x, int32_t y) {
    // Four bytes a pixel with alpha as the last, and rows counted from the bottom as in Pixel.
    return static_cast<const uint8_t*>(d.bits)[size_t(d.height - 1 - y) * d.rowSize + size_t(x) * 4 + 3];
  };
  // The canvas is 4 by 2. (0, 0) and (1, 0) come from the PNG, (0, 1) lies below it where nothing
  // was drawn, and (2, 0) and (3, 1) belong to the bitmap, which counts as opaque.
  const struct {
    int32_t x, y;
    uint8_t alpha;
  } rows[] = {{0, 0, 255}, {1, 0, 0}, {0, 1, 0}, {2, 0, 255}, {3, 1, 255}};
  for (const auto& row : rows) EXPECT_EQ(alpha(row.x, row.y), row.alpha) << row.x << "," << row.y;
  EXPECT_EQ(composed->Release(), 0);
  for (CImageInterface* part : parts) EXPECT_EQ(part->Release(), 0);
}

}  // namespace
