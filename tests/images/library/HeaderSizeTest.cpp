// The size queries of the image library: the size and depth read from the
// header of a BMP, JPEG or GIF picture, the quick-info text they leave,
// damaged headers, the information texts of memory and files, and images
// read for their size alone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "images/component/ImageModule.h"
#include "images/image/Image.h"
#include "images/library/ImageLibrary.h"
#include "platform/DevicePaths.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"
#include "tests/images/ImageFixtures.h"

namespace {

using namespace image_fixtures;

// A new fixture object is built per test, so no test sees quick-info text left by another. The
// last Release must return 0, which means a test may not leave a reference to the library behind.
class HeaderSizeTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(library->Release(), 0); }

  CImageLibrary* library = CImageLibrary::pCreate();
};

// The size must not exceed the length of the buffer, as nothing checks it here.
Bytes Cut(const Bytes& b, size_t size) { return Bytes(b.begin(), b.begin() + long(size)); }

// The offset of the first marker `code` of a JPEG file.
size_t JpegMarker(const Bytes& b, uint8_t code) {
  // A plain scan from the front for the byte pair, without following segment lengths. The buffer's
  // size is returned when the marker is absent.
  for (size_t i = 0; i + 1 < b.size(); ++i)
    if (b[i] == 0xFF && b[i + 1] == code) return i;
  return b.size();
}

// The global table holds black and red, the frame's own table black and green. Because they
// differ, the queries below answer 24 bits for this file, against 8 for a GIF with one table.
Bytes TwoTableGif() {
  return GifFile(3, 2, {0, 0xFF0000}).Image(0, 0, 3, 2, Bytes(6, 1), {0, 0x00FF00}).End();
}

TEST_F(HeaderSizeTest, EachKindGivesItsSizeAndQuickInfoFromItsHeader) {
  // The sum is the 14-byte file header, the 12-byte core header, six 3-byte colours and two rows
  // of 4 bytes, 52 bytes in all.
  Bytes core(14 + 12 + 6 * 3 + 8, 0);  // a 2 x 2 8-bit picture with a core header and 6 colours
  core[0] = 'B';
  core[1] = 'M';
  // The offset of the pixels, 44, leaves room for just six colours after the headers instead of
  // the 256 that 8 bits could have.
  PutU32(core, 10, 14 + 12 + 18);
  PutU32(core, 14, 12);
  // A core header stores width and height as 16-bit values, so they sit at 18 and 20, followed by
  // the planes at 22 and the depth at 24.
  PutU16(core, 18, 2);
  PutU16(core, 20, 2);
  PutU16(core, 22, 1);
  PutU16(core, 24, 8);
  // The file's signature is then at offset 100, so the query has to search for it and measure from
  // where it finds it.
  Bytes late(100, 'x');  // a BMP file after other bytes
  const Bytes bmp = MakeBmp(24, 5, 3);
  late.insert(late.end(), bmp.begin(), bmp.end());
  const struct {
    const char* what;
    Bytes file;
    int32_t kind, width, height, bits;
    std::u16string text;
  } rows[] = {
      {"bmp 24", bmp, 1, 5, 3, 24, u"BMP\t5\t3\t24"},
      {"bmp 1 top-down", MakeBmp(1, 9, 4, true), 1, 9, 4, 1, u"BMP\t9\t4\t1"},
      {"bmp core header", core, 1, 2, 2, 8, u"BMP\t2\t2\t8"},
      {"bmp after 100 bytes", late, 1, 5, 3, 24, u"BMP\t5\t3\t24"},
      {"jpeg grey", MakeFlatJpeg(1, 3, 2, 0x40), 2, 3, 2, 8, u"JPEG\t3\t2\t8"},
      {"jpeg colour", MakeFlatJpeg(3, 17, 9, 0x123456), 2, 17, 9, 24, u"JPEG\t17\t9\t24"},
      {"gif one table", GifFile(3, 2, {0, 0xFF0000}).Image(0, 0, 3, 2, Bytes(6, 1)).End(), 3, 3, 2, 8,
       u"GIF\t3\t2\t8"},
      {"gif local table differs", TwoTableGif(), 3, 3, 2, 24, u"GIF\t3\t2\t24"},
  };
  for (const auto& row : rows) {
    // Starting at -1 makes an output that was never written fail the checks.
    int32_t size[2] = {-1, -1}, bits = -1;
    EXPECT_EQ(library->nQueryImageSize(row.file.data(), row.file.size(), kLoadModeMemory, nullptr, size, &bits),
              row.kind)
        << row.what;
    EXPECT_EQ(size[0], row.width) << row.what;
    // The top-down picture stores a negative height, but the answer is the plain 4.
    EXPECT_EQ(size[1], row.height) << row.what;
    EXPECT_EQ(bits, row.bits) << row.what;
    // The library keeps this text from the query just made, so it has to be read before the next
    // row asks again.
    EXPECT_EQ(library->QuickInfoText(), row.text) << row.what;
  }
}

TEST_F(HeaderSizeTest, PackedDibsAreMeasuredWithoutAFileHeader) {
  const Bytes bmp = MakeBmp(8, 6, 7);
  const Bytes packed(bmp.begin() + 14, bmp.end());
  int32_t size[2] = {}, bits = 0;
  // Resource mode reads the info header at offset 0. The same bytes are refused in memory mode
  // further down, where a file header has to come first.
  ASSERT_TRUE(library->bReadHeaderSize(packed.data(), packed.size(), kLoadModeResource, nullptr, kKindBmp, size,
                                       &bits));
  EXPECT_EQ(size[0], 6);
  EXPECT_EQ(size[1], 7);
  EXPECT_EQ(bits, 8);
  EXPECT_FALSE(library->bReadHeaderSize(packed.data(), packed.size(), kLoadModeMemory, nullptr, kKindBmp, size, &bits))
      << "a file needs its file header";
}

TEST_F(HeaderSizeTest, KindsWithoutAHeaderQueryAnswerNoKind) {
  const uint8_t grey[6] = {};
  const struct {
    const char* what;
    Bytes file;
  } rows[] = {
      {"png", MakePng(PNG_FORMAT_GRAY, 3, 2, grey)},
      {"icon", MakeIcon({MakeIconDib(4, 16, 16)})},
      {"text", Bytes(40, 'x')},
      {"empty", {}},
  };
  for (const auto& row : rows) {
    // The -1 values prove that the query clears its outputs even when it recognises no kind.
    int32_t size[2] = {-1, -1}, bits = -1;
    EXPECT_EQ(library->nQueryImageSize(row.file.data(), row.file.size(), kLoadModeMemory, nullptr, size, &bits), 0)
        << row.what;
    EXPECT_EQ(size[0], 0) << "outputs are zeroed: " << row.what;
    EXPECT_EQ(size[1], 0) << row.what;
    EXPECT_EQ(bits, 0) << row.what;
  }
}

TEST_F(HeaderSizeTest, DamagedHeadersGiveNoSize) {
  const Bytes bmp = MakeBmp(24, 5, 3);
  Bytes unknownHeader = bmp;
  // Offset 14 holds the info header's own size, and 41 is neither the 12 of a core header nor the
  // 40 of the usual one.
  PutU32(unknownHeader, 14, 41);
  const Bytes gif = GifFile(3, 2, {0, 0xFF0000}).Image(0, 0, 3, 2, Bytes(6, 1)).End();
  const Bytes jpeg = MakeFlatJpeg(3, 8, 8, 0x808080);
  // 0xC0 marks the baseline frame header, the segment that holds a JPEG's size and component
  // count.
  const size_t frame = JpegMarker(jpeg, 0xC0);
  Bytes noFrame = jpeg;
  // Only the marker changes. The segment's length stays right, so a reader can step over it and go
  // on to find no frame at all.
  noFrame[frame + 1] = 0xFE;  // the frame header becomes a comment
  // The cuts stop one byte before the needed part ends: 53 of 54 bytes for the BMP headers and 12
  // of 13 for the GIF signature and screen. The JPEG frame header takes 2 bytes of marker, 2 of
  // length, 6 fixed and 3 for each of 3 components, 19 in all, and 18 are kept.
  const struct {
    const char* what;
    Bytes file;
    int32_t kind;
  } rows[] = {
      {"bmp info header one byte short", Cut(bmp, 14 + 39), kKindBmp},
      {"bmp without its info header", Cut(bmp, 14), kKindBmp},
      {"bmp header of an unknown size", unknownHeader, kKindBmp},
      {"gif screen one byte short", Cut(gif, 12), kKindGif},
      {"gif without its screen", Cut(gif, 6), kKindGif},
      {"gif without its signature", Bytes(gif.begin() + 1, gif.end()), kKindGif},
      {"jpeg frame header one byte short", Cut(jpeg, frame + 2 + 2 + 6 + 3 * 3 - 1), kKindJpeg},
      {"jpeg without its frame header", noFrame, kKindJpeg},
      {"jpeg start marker only", Cut(jpeg, 2), kKindJpeg},
  };
  for (const auto& row : rows) {
    int32_t size[2] = {}, bits = 0;
    CXError error(ImageModuleInfo());
    // Here the kind is given by the caller, while the query below has to find it out. Damage must
    // stop both ways in.
    EXPECT_FALSE(
        library->bReadHeaderSize(row.file.data(), row.file.size(), kLoadModeMemory, &error, row.kind, size, &bits))
        << row.what;
    EXPECT_EQ(library->nQueryImageSize(row.file.data(), row.file.size(), kLoadModeMemory, nullptr, size, &bits), 0)
        << row.what;
  }
}

TEST_F(HeaderSizeTest, InfoTextComesFromTheHeaderOrTheLoadedPicture) {
  const uint8_t grey[6] = {};
  // The cut BMP keeps 14 + 40 bytes of headers, 16 colours of 4 bytes and a single pixel byte. The
  // cut GIF keeps its 13-byte start and the 6 bytes of a two-colour table, with no frame. PNG and
  // icon have no header query, so their texts need a full load, after which the grey PNG counts as
  // 24 bits.
  const struct {
    const char* what;
    Bytes file;
    bool read;
    std::u16string text;
  } rows[] = {
      {"bmp", MakeBmp(4, 3, 2), true, u"BMP\t3\t2\t4"},
      {"jpeg", MakeFlatJpeg(3, 3, 2, 0), true, u"JPEG\t3\t2\t24"},
      {"gif", TwoTableGif(), true, u"GIF\t3\t2\t24"},
      // Pixels a full read would need are missing: the header alone answers.
      {"bmp, rows cut", Cut(MakeBmp(4, 3, 2), 14 + 40 + 16 * 4 + 1), true, u"BMP\t3\t2\t4"},
      {"gif, no frame", Cut(GifFile(3, 2, {0, 0xFF0000}).Image(0, 0, 3, 2, Bytes(6, 1)).End(), 13 + 6), true,
       u"GIF\t3\t2\t8"},
      {"png, loaded", MakePng(PNG_FORMAT_GRAY, 3, 2, grey), true, u"PNG\t3\t2\t24"},
      {"icon, loaded", MakeIcon({MakeIconDib(8, 16, 16)}), true, u"ICO\t16\t16\t8"},
      {"nothing readable", Bytes(40, 'x'), false, u"No information is available on this image."},
  };
  for (const auto& row : rows) {
    std::u16string text;
    // The result tells whether information was found. The text is filled in either case, with a
    // fixed sentence on failure.
    EXPECT_EQ(library->GetInfoTextOfMemory(text, u"picture", row.file.data(), uint32_t(row.file.size()), nullptr),
              row.read)
        << row.what;
    EXPECT_EQ(text, row.text) << row.what;
  }
  // The old content shows that a failure replaces the text. The data pointer is null although the
  // size says 10, and this must be answered without reading.
  std::u16string text = u"old";
  EXPECT_FALSE(library->GetInfoTextOfMemory(text, u"none", nullptr, 10, nullptr));
  EXPECT_EQ(text, u"No information is available on this image.");
}

// Threads asking one library for the texts of different pictures each get
// their own picture's text.
TEST_F(HeaderSizeTest, ThreadsAskingAtOnceEachGetTheirOwnPicturesText) {
  // The two pictures differ in format and depth, so a text that reached the wrong thread cannot
  // pass for the right one.
  const struct {
    Bytes file;
    std::u16string text;
  } pictures[] = {{MakeBmp(4, 3, 2), u"BMP\t3\t2\t4"}, {TwoTableGif(), u"GIF\t3\t2\t24"}};
  // The threads only count mismatches, and the total is judged once after they have joined. The
  // counter is atomic because both add to it.
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  // The lambda captures by reference, which is sound because the array outlives the joined
  // threads. The library is shared and each text is local to its round, so a mix-up could only
  // come from inside the library.
  for (const auto& picture : pictures)
    threads.emplace_back([&] {
      // Many rounds make it likely that the two threads' calls overlap.
      for (int i = 0; i < 3000; ++i) {
        std::u16string text;
        library->GetInfoTextOfMemory(text, u"picture", picture.file.data(), uint32_t(picture.file.size()), nullptr);
        if (text != picture.text) ++wrong;
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
}

// A fresh device root per test holding the picture file "\\picture.bin".
class HeaderFileTest : public HeaderSizeTest {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder.
    // Whatever an earlier run left under the same name is removed first.
    root = std::filesystem::temp_directory_path() / ("kp-header-size-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "folder");
    // Device paths now resolve below this folder, so "\\picture.bin" means the file that Write
    // makes.
    platform::SetDeviceRoot(root.string());
  }
  // This override replaces the base version, so it has to call it at the end, or the library would
  // not be released.
  void TearDown() override {
    platform::SetDeviceRoot({});
    std::filesystem::remove_all(root);
    HeaderSizeTest::TearDown();
  }
  std::u16string Write(const Bytes& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the path is returned. A second Write truncates the file and replaces its content.
    std::ofstream(root / "picture.bin", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                std::streamsize(bytes.size()));
    return u"\\picture.bin";
  }
  std::filesystem::path root;
};

TEST_F(HeaderFileTest, FilesGiveTheirInfoTextAndHeaderImages) {
  const std::u16string file = Write(MakeFlatJpeg(1, 7, 5, 0x20));
  std::u16string text;
  EXPECT_TRUE(library->GetInfoTextOfFile(text, file.c_str(), nullptr));
  EXPECT_EQ(text, u"JPEG\t7\t5\t8");
  CImage* image = library->pLoadHeaderFromFile(file.c_str(), nullptr);
  ASSERT_NE(image, nullptr);
  int32_t size[2] = {};
  image->GetSize(size);
  EXPECT_EQ(size[0], 7);
  EXPECT_EQ(size[1], 5);
  EXPECT_EQ(image->nKind(), kKindJpeg);
  EXPECT_EQ(image->Release(), 0);

  const std::u16string folder(u"\\folder");
  const std::u16string missing(u"\\missing.bin");
  // A missing file and a folder both have no bytes to read, and both must report an error besides
  // giving the fixed text.
  for (const std::u16string& bad : {missing, folder}) {
    CXError error(ImageModuleInfo());
    text = u"old";
    EXPECT_FALSE(library->GetInfoTextOfFile(text, bad.c_str(), &error));
    EXPECT_EQ(text, u"No information is available on this image.");
    EXPECT_TRUE(error.bIsError()) << "the file's error is reported";
    // A new error object makes sure that the flag comes from the header load and not from the text
    // query before it.
    CXError again(ImageModuleInfo());
    EXPECT_EQ(library->pLoadHeaderFromFile(bad.c_str(), &again), nullptr);
    EXPECT_TRUE(again.bIsError());
  }
}

TEST_F(HeaderFileTest, AFileThatGivesNoImageNamesItsPath) {
  // The file opens and reads well but holds no picture, so the failure comes from the content and
  // not from the file access.
  const std::u16string file = Write(Bytes(64, 'x'));
  CXError error(ImageModuleInfo());
  EXPECT_EQ(library->pLoadHeaderFromFile(file.c_str(), &error), nullptr);
  EXPECT_EQ(error.nCode, int32_t(kErrorNoImage));
  ASSERT_NE(error.pszMessage, nullptr);
  // Searching for the phrase, instead of comparing the whole message, leaves the text around it
  // free.
  EXPECT_NE(std::u16string(error.pszMessage).find(u"The file " + file + u" holds no image"), std::u16string::npos);
}

TEST_F(HeaderFileTest, AFilesInfoTextReachesAStringHandle) {
  // Unlike the missing file above, a readable file without a picture gives the code kErrorNoImage.
  // Success leaves the code at 0.
  const struct {
    const char* what;
    Bytes file;
    bool read;
    std::u16string text;
    int32_t code;
  } rows[] = {
      {"jpeg", MakeFlatJpeg(1, 7, 5, 0x20), true, u"JPEG\t7\t5\t8", 0},
      {"no picture", Bytes(64, 'x'), false, u"No information is available on this image.", int32_t(kErrorNoImage)},
  };
  for (const auto& row : rows) {
    const std::u16string file = Write(row.file);
    CRefString text;
    CXError error(ImageModuleInfo());
    EXPECT_EQ(library->GetInfoTextOfFileH(&text, file.c_str(), &error), row.read) << row.what;
    // The string is built from pointer and length together, so a wrong stored length fails as well
    // as wrong characters.
    EXPECT_EQ(std::u16string(text.pszGet(), text.nWideLength()), row.text) << row.what;
    EXPECT_EQ(error.nCode, row.code) << row.what;
  }
}

TEST_F(HeaderSizeTest, HeaderImagesHaveTheirSizeAndAJpegNoPixels) {
  // Loading for the header alone leaves a JPEG with size and depth but nothing to draw. The BMP
  // and GIF loaded the same way still have their pixels.
  const struct {
    const char* what;
    Bytes file;
    int32_t kind, width, height, bits;
    bool pixels;
  } rows[] = {
      {"jpeg", MakeFlatJpeg(3, 9, 4, 0x102030), kKindJpeg, 9, 4, 24, false},
      {"bmp", MakeBmp(8, 3, 2), kKindBmp, 3, 2, 8, true},
      {"gif", GifFile(3, 2, {0, 0xFF0000}).Image(0, 0, 3, 2, Bytes(6, 1)).End(), kKindGif, 3, 2, 8, true},
  };
  CImageSettings* settings = library->CreateSettings();
  // The drawings need a real target, so a 4 x 4 bitmap is selected into a memory DC. Its pixels
  // are not examined, only whether drawing reports success.
  const platform::gdi::Hdc dc = platform::gdi::CreateMemoryDc(0);
  const platform::gdi::Hgdi bitmap = platform::gdi::CreateBitmap(4, 4, 1, 32, nullptr);
  const platform::gdi::Hgdi old = platform::gdi::SelectObject(dc, bitmap);
  for (const auto& row : rows) {
    CImage* image = library->pLoadHeaderFromMemory(u"a", row.file.data(), uint32_t(row.file.size()), nullptr);
    ASSERT_NE(image, nullptr) << row.what;
    int32_t size[2] = {};
    image->GetSize(size);
    EXPECT_EQ(size[0], row.width) << row.what;
    EXPECT_EQ(size[1], row.height) << row.what;
    EXPECT_EQ(image->nBitsPerPixel(), row.bits) << row.what;
    EXPECT_EQ(image->nKind(), row.kind) << row.what;
    // One settings object serves the three images in turn. Its Release after the loop must return
    // 0, so each image has to have given up its share by then.
    image->ShareSettings(settings);
    const platform::gdi::Rect dest{0, 0, 4, 4};
    image->SetDestRect(&dest);
    EXPECT_EQ(image->bDraw(dc), row.pixels) << "only pixels are drawn: " << row.what;
    EXPECT_EQ(image->Release(), 0) << row.what;
  }
  // The old bitmap goes back first, since a bitmap should not be deleted while it is selected into
  // a DC.
  platform::gdi::SelectObject(dc, old);
  platform::gdi::DeleteObject(bitmap);
  platform::gdi::DeleteDc(dc);
  EXPECT_EQ(settings->Release(), 0);

  CXError error(ImageModuleInfo());
  const Bytes text(64, 'x');
  // The name given for the memory block has no file behind it. It serves to identify the picture
  // in the error message, which is checked below.
  EXPECT_EQ(library->pLoadHeaderFromMemory(u"notes.txt", text.data(), uint32_t(text.size()), &error), nullptr);
  EXPECT_EQ(error.nCode, int32_t(kErrorNoImage));
  ASSERT_NE(error.pszMessage, nullptr);
  EXPECT_NE(std::u16string(error.pszMessage).find(u"notes.txt"), std::u16string::npos);
  // Null data is refused even though the size claims 4 bytes, and with no error object to report
  // to.
  EXPECT_EQ(library->pLoadHeaderFromMemory(u"a", nullptr, 4, nullptr), nullptr);
}

}  // namespace
