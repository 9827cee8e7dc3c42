// A raster picture's saves to a stream: each format's file as the image
// component writes it, a JPEG that libjpeg reads back, refused records.
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <csetjmp>
#include <string>
#include <vector>

#include "common/streams/MemoryStream.h"
#include "drawing/pictures/Picture.h"
#include "drawing/pictures/SaveOptions.h"
#include "tests/drawing/pictures/PictureTestBase.h"
#include "tests/images/ImageFixtures.h"

namespace {

using namespace image_fixtures;
using PictureSaveTest = PictureTestBase;

// The manager must stay the first member: libjpeg knows only a pointer to it, and the error
// handler casts that pointer back to the whole struct to find the jump buffer.
struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

// The width, height and components of a JPEG file; zeros when libjpeg refuses it.
struct JpegShape {
  int width = 0, height = 0, components = 0;
};
JpegShape ReadJpeg(const uint8_t* data, size_t size) {
  jpeg_decompress_struct info{};
  JpegFailure failure{};
  info.err = jpeg_std_error(&failure.manager);
  // The library's default handler ends the process. This one jumps back into ReadJpeg, so a bad
  // file fails one expectation and the remaining tests still run.
  failure.manager.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegFailure*>(c->err)->back, 1); };
  std::vector<uint8_t> row;  // made before the jump point: a failure leaves it whole
  // The jump point is set before the first libjpeg call that can fail. Because info starts zeroed,
  // destroying it is valid even when its creation was the step that failed.
  if (setjmp(failure.back)) {
    jpeg_destroy_decompress(&info);
    return {};
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  // The output size is known only after jpeg_start_decompress. One row is enough, as the pixels
  // are thrown away: 5 pixels of 3 components take 15 bytes.
  row.resize(size_t(info.output_width) * info.output_components);
  // All rows have to be read, because jpeg_finish_decompress reports an error when scanlines are
  // left over.
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
  }
  jpeg_finish_decompress(&info);
  const JpegShape shape{int(info.image_width), int(info.image_height), info.num_components};
  jpeg_destroy_decompress(&info);
  return shape;
}

// Saves into a fresh memory stream and returns what was written. The result of the save goes out
// through saved, so callers can check the answer and the bytes separately.
std::string Saved(CPicture& picture, const PictureSaveOptions& options, bool* saved) {
  CMemoryStream stream;
  EXPECT_TRUE(stream.bOpen(u"", GENERIC_READ | GENERIC_WRITE, 3, CREATE_ALWAYS, FILE_FLAG_RANDOM_ACCESS, nullptr));
  *saved = picture.bSaveToStream(&stream, &options, nullptr);
  // The bytes are copied before FreeBlock, which gives up the memory that pBlock points to.
  std::string bytes(reinterpret_cast<const char*>(stream.pBlock()), size_t(stream.nGetLength()));
  stream.FreeBlock();
  return bytes;
}

TEST_F(PictureSaveTest, EachFormatWritesItsFileAndAJpegReadsBack) {
  CPicture* picture = CPicture::pCreate(factory);
  ASSERT_TRUE(picture->bLoadFromFile(Write("a.bmp", MakeBmp(24, 5, 3)).c_str(), 0, nullptr));
  struct Row {
    int32_t format, value, flagA;
    // The first bytes the file must have. They identify the format only; the JPEG rows are also
    // decoded in full below.
    std::string start;
  } const rows[] = {
      {kSaveFormatBmp, 0, 0, "BM"},       {kSaveFormatBmp, 4, 0, "BM"},        {kSaveFormatPng, -1, 0, "\x89PNG"},
      {kSaveFormatPng, -1, 1, "\x89PNG"}, {kSaveFormatJpeg, -1, 0, "\xFF\xD8"}, {kSaveFormatJpeg, 30, 0, "\xFF\xD8"},
      {kSaveFormatGif, 256, 0, "GIF8"},   {kSaveFormatGif, 16, 1, "GIF8"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.format * 1000 + row.value);
    PictureSaveOptions options;
    options.format = row.format;
    options.value = row.value;
    options.flagA = row.flagA;
    bool saved = false;
    const std::string bytes = Saved(*picture, options, &saved);
    EXPECT_TRUE(saved);
    EXPECT_EQ(bytes.substr(0, row.start.size()), row.start);
    if (row.format == kSaveFormatJpeg) {
      const JpegShape shape = ReadJpeg(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      EXPECT_EQ(shape.width, 5);
      EXPECT_EQ(shape.height, 3);
      EXPECT_EQ(shape.components, 3);
    }
  }
  picture->Release();
}

TEST_F(PictureSaveTest, RecordsTooShortOrOfAnotherFormatAndEmptyPicturesSaveNothing) {
  CPicture* picture = CPicture::pCreate(factory);
  PictureSaveOptions options;
  options.format = kSaveFormatJpeg;
  // Starts as true, so the false expected below can only come from the save itself.
  bool saved = true;
  EXPECT_TRUE(Saved(*picture, options, &saved).empty()) << "no image";
  EXPECT_FALSE(saved);
  ASSERT_TRUE(picture->bLoadFromFile(Write("a.bmp", MakeBmp(24, 2, 2)).c_str(), 0, nullptr));
  // The size column is the record length the caller claims. A JPEG save accepts 32 bytes and
  // refuses 31, while the last three rows have the full 44 bytes and fail by their format alone.
  struct Row {
    int32_t size, format;
    bool saves;
  } const rows[] = {{44, kSaveFormatJpeg, true}, {32, kSaveFormatJpeg, true}, {31, kSaveFormatJpeg, false},
                    {44, 2, false},              {44, kSaveFormatMultiPage, false}, {44, 9, false}};
  for (const Row& row : rows) {
    options.size = row.size;
    options.format = row.format;
    Saved(*picture, options, &saved);
    EXPECT_EQ(saved, row.saves) << row.size << " " << row.format;
  }
  picture->Release();
}

}  // namespace
