// The extension table, file loads recognised by extension then content,
// and the image cache: a second cached load of a path reads nothing and
// gives a copy (or the listed image when the settings share), and an image
// leaves the cache with its last holder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/errors/CXError.h"
#include "common/streams/MemoryStream.h"
#include "images/component/ImageModule.h"
#include "images/image/Image.h"
#include "images/image/ImageSettings.h"
#include "images/library/ImageExtensions.h"
#include "images/library/ImageLibrary.h"
#include "platform/DevicePaths.h"
#include "tests/images/DeviceRootTest.h"
#include "tests/images/ImageFixtures.h"

namespace {

using namespace image_fixtures;

// Checks the text helpers directly, then loads real files through the library of the
// DeviceRootTest fixture. Cache hits are made visible by removing the file: a load that still
// succeeds can only have come from the cache. The cached tests follow reference counts closely,
// because an entry lasts only as long as somebody holds its image. Releases are therefore part of
// what is tested, and moving one changes whether the next load is a hit.
TEST(ImageExtensionsTest, ExtensionsGiveTheirKindsWithOrWithoutTheDot) {
  struct Row {
    const char16_t* extension;
    int32_t kind;
  } const rows[] = {{u".jpg", 2}, {u"JPEG", 2}, {u".JpG", 2}, {u"gif", 3}, {u".PNG", 8}, {u".bmp", 1},
                    {u"ico", 9},  {u".tif", 5}, {u".webp", 102}, {u".xyz", 0}, {u"", 0}, {u".", 0},
                    {u"jpgx", 0}};
  for (const Row& row : rows) EXPECT_EQ(images::nKindFromExtension(row.extension), row.kind) << int(row.kind);
  // The dot in the folder name must not be taken for the start of the extension.
  EXPECT_EQ(images::ExtensionOf(u"\\a.b\\picture.JPG"), u".JPG");
  // Every extension is followed by a tab; the filters have no CR LF after the last.
  const std::u16string list = images::ExtensionListText();
  EXPECT_EQ(list.substr(0, 11), u".jpg\t.jpeg\t");
  EXPECT_EQ(list.back(), u'\t');
  EXPECT_EQ(std::count(list.begin(), list.end(), u'\t'), 17);
  const std::u16string filters = images::OpenFilterText();
  EXPECT_EQ(filters.substr(0, 12), u"All pictures");
  EXPECT_NE(filters.substr(filters.size() - 2), u"\r\n");
  // Counting starts at 1 because the last line has no separator after it: 14 lines are joined by
  // 13 CR LF pairs.
  size_t lines = 1;
  for (size_t at = filters.find(u"\r\n"); at != std::u16string::npos; at = filters.find(u"\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 14u);
  CImageLibrary* titled = CImageLibrary::pCreate();
  EXPECT_EQ(std::u16string(titled->GetFilterTitle()), u"Choose a picture");
  titled->KeepReducedCapabilities();
  EXPECT_EQ(std::u16string(titled->GetFilterTitle()), u"Choose an image");
  titled->Release();
  // Without a dot after the last backslash the answer is empty, not ".b\picture".
  EXPECT_EQ(images::ExtensionOf(u"\\a.b\\picture"), u"");
}

using ImageCacheTest = DeviceRootTest;

// The extension is not binding: a GIF named gif.jpg loads as kind 3, and a PNG with no extension
// is found by its content.
TEST_F(ImageCacheTest, FilesAreRecognisedByExtensionThenContent) {
  const Bytes gif = GifFile(2, 2, {0, 0xFF0000}).Image(0, 0, 2, 2, Bytes(4, 1), {0, 0x00FF00}).End();
  const Bytes png = MakePng(PNG_FORMAT_RGB, 2, 2, Bytes(12, 7).data());
  struct Row {
    const char* name;
    const Bytes* bytes;
    int32_t kind;
  } const rows[] = {{"gif.jpg", &gif, 3}, {"png", &png, 8}, {"PNG.PNG", &png, 8}, {"bmp.gif", nullptr, 1}};
  const Bytes bmp = MakeBmp(24, 3, 2);
  for (const Row& row : rows) {
    // A null pointer in the row stands for the BMP bytes.
    const std::u16string path = Write(row.name, row.bytes ? *row.bytes : bmp);
    CImage* image = library->pLoadFromFile(path.c_str(), nullptr);
    ASSERT_NE(image, nullptr) << row.name;
    EXPECT_EQ(image->nKind(), row.kind) << row.name;
    image->Release();
  }
  // A file that opens but holds no picture names its path in the error.
  const std::u16string junk = Write("junk.png", Bytes(40, 'j'));
  CXError error(ImageModuleInfo());
  EXPECT_EQ(library->pLoadFromFile(junk.c_str(), &error), nullptr);
  EXPECT_TRUE(error.bIsError());
  CXError missing(ImageModuleInfo());
  EXPECT_EQ(library->LoadFromFileI(u"\\none.png", &missing), nullptr);
  EXPECT_TRUE(missing.bIsError());
}

TEST_F(ImageCacheTest, ASecondCachedLoadReadsNothingAndGivesACopyOrTheSharedImage) {
  const std::u16string path = Write("p.bmp", MakeBmp(24, 4, 3));
  CImageSettingsObject* copying = CImageSettingsObject::pCreate();
  CImageSettingsObject* sharing = CImageSettingsObject::pCreate();
  // The flag alone decides between the two kinds of hit: without it a copy, with it the listed
  // image.
  sharing->SetFlags(kImageSettingsShared);

  CImage* first = library->pLoadFromFileCached(path.c_str(), copying, nullptr);
  ASSERT_NE(first, nullptr);
  std::filesystem::remove(root / "p.bmp");  // from now on only the cache can give it
  CImage* copy = library->pLoadFromFileCached(path.c_str(), copying, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, first);
  // The copy is a separate image object but points at the same pixels; they are not duplicated.
  EXPECT_EQ(copy->pPixels(), first->pPixels());
  EXPECT_EQ(copy->nCellWidth(), 4);
  CImageSettings* attached = copy->pSettings();
  EXPECT_EQ(attached, copying);
  // pSettings hands out a reference of its own, which has to be given back.
  attached->Release();
  // Other settings are another key: the deleted file is not found.
  EXPECT_EQ(library->pLoadFromFileCached(path.c_str(), sharing, nullptr), nullptr);
  // The failed load above added nothing; the one entry is the image loaded first.
  EXPECT_EQ(library->Cache().nCount(), 1u);
  copy->Release();
  // The last holder goes here and takes the entry along, so the next load needs the file again and
  // fails.
  first->Release();
  EXPECT_EQ(library->Cache().nCount(), 0u);
  EXPECT_EQ(library->pLoadFromFileCached(path.c_str(), copying, nullptr), nullptr);

  // Shared settings give the listed image itself, one more reference on it.
  Write("p.bmp", MakeBmp(24, 4, 3));
  CImage* listed = library->pLoadFromFileCached(path.c_str(), sharing, nullptr);
  ASSERT_NE(listed, nullptr);
  CImageInterface* again = library->LoadFromFileCachedI(path.c_str(), sharing, nullptr);
  EXPECT_EQ(again, listed->pInterface());
  // Three references exist at this point: the load's, that of `again`, and the one pInterface
  // added in the comparison above. Releases therefore answer 2, 1 and 0, and only the last empties
  // the cache.
  EXPECT_EQ(listed->Release(), 2);  // the interface taken just now, and `again`
  EXPECT_EQ(again->Release(), 1);
  EXPECT_EQ(again->Release(), 0);
  EXPECT_EQ(library->Cache().nCount(), 0u);
  copying->Release();
  sharing->Release();
}

TEST_F(ImageCacheTest, ImagesOutlivingTheirLibraryLeaveNoDanglingCache) {
  const std::u16string path = Write("q.bmp", MakeBmp(8, 2, 2));
  CImageLibrary* other = CImageLibrary::pCreate();
  CImage* image = other->pLoadFromFileCached(path.c_str(), nullptr, nullptr);
  ASSERT_NE(image, nullptr);
  // The library goes first although a cached image is still held; images do not keep it alive.
  EXPECT_EQ(other->Release(), 0);
  // With its key cleared the image no longer refers to a cache entry, so its own release below has
  // no list to leave.
  EXPECT_EQ(image->pCacheKey(), nullptr);
  EXPECT_EQ(image->Release(), 0);
}

TEST_F(ImageCacheTest, StreamsAreReadWholeAndRecognisedByTheirNameAndContent) {
  const Bytes png = MakePng(PNG_FORMAT_RGB, 3, 2, Bytes(18, 9).data());
  CMemoryStream named;
  ASSERT_TRUE(named.bOpen(u"picture.jpg", GENERIC_READ | GENERIC_WRITE, 3, CREATE_ALWAYS, 0, nullptr));
  uint32_t written = 0;
  ASSERT_TRUE(named.bWrite(png.data(), uint32_t(png.size()), &written));
  // The stream is not rewound after the write, so the load itself has to start at the beginning.
  CImageInterface* image = library->LoadFromStreamI(&named, kLoadModeMemory, nullptr);
  ASSERT_NE(image, nullptr) << "the extension says JPEG, the content PNG";
  EXPECT_EQ(image->nKind(), 8);
  EXPECT_EQ(image->Release(), 0);
  CMemoryStream empty;
  ASSERT_TRUE(empty.bOpen(u"none.png", GENERIC_READ | GENERIC_WRITE, 3, CREATE_ALWAYS, 0, nullptr));
  CXError error(ImageModuleInfo());
  // A stream that opens but holds no bytes is reported as an error, unlike an empty buffer from a
  // provider.
  EXPECT_EQ(library->pLoadFromStream(&empty, kLoadModeMemory, &error), nullptr);
  EXPECT_TRUE(error.bIsError());
  EXPECT_EQ(library->pLoadFromStream(nullptr, kLoadModeMemory, nullptr), nullptr);
}

}  // namespace
