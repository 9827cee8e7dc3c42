#include "images/writers/JpegWriter.h"

// libjpeg's header needs size_t and FILE declared first.
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <new>
#include <type_traits>
#include <vector>

#include "common/streams/IXStream.h"
#include "images/readers/PixelBuffer.h"
#include "images/writers/PackedDib.h"
#include "images/writers/StreamWrite.h"

namespace images {
namespace {

constexpr size_t kBlockBytes = 4096;

// The destination (the compressor's manager first): 4096-byte blocks
// written to the stream; a failed write or flush ends the job.
struct Destination {
  jpeg_destination_mgr manager;
  IXStream* stream;
  JOCTET block[kBlockBytes];
};

struct ErrorExit {
  jpeg_error_mgr manager;
  std::jmp_buf exit;
};
static_assert(std::is_standard_layout_v<ErrorExit> && std::is_standard_layout_v<Destination>);

void LeaveJob(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorExit*>(info->err)->exit, 1); }
void ShowNothing(j_common_ptr) {}

void StartBlocks(j_compress_ptr info) {
  auto* destination = reinterpret_cast<Destination*>(info->dest);
  destination->manager.next_output_byte = destination->block;
  destination->manager.free_in_buffer = kBlockBytes;
}

boolean WriteBlock(j_compress_ptr info) {
  auto* destination = reinterpret_cast<Destination*>(info->dest);
  if (!bWriteAll(*destination->stream, destination->block, kBlockBytes)) ERREXIT(info, JERR_FILE_WRITE);
  StartBlocks(info);
  return TRUE;
}

void EndBlocks(j_compress_ptr info) {
  auto* destination = reinterpret_cast<Destination*>(info->dest);
  const size_t used = kBlockBytes - destination->manager.free_in_buffer;
  if (used != 0 && !bWriteAll(*destination->stream, destination->block, used)) ERREXIT(info, JERR_FILE_WRITE);
  if (!destination->stream->bFlush()) ERREXIT(info, JERR_FILE_WRITE);
}

// The pixel's index in a row of 1, 4 or 8 bits.
uint32_t IndexAt(const uint8_t* row, int32_t x, uint16_t bits) {
  if (bits == 8) return row[x];
  if (bits == 4) return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
  return row[x / 8] >> (7 - x % 8) & 1;
}

// Row `y` (from the top) of a picture of 1, 4 or 8 bits as the compressor
// takes it: red, green, blue from the table, or one grey byte a pixel.
void FillRow(const PackedDib& dib, int32_t y, bool grey, JSAMPLE* out) {
  const uint8_t* row = dib.Row(y);
  const uint32_t tableEntries = dib.tableBytes / 4;
  for (int32_t x = 0; x < dib.width; ++x) {
    const uint32_t index = IndexAt(row, x, dib.bits);
    if (grey) {
      *out++ = JSAMPLE(dib.bits == 1 ? (index ? 255 : 0) : dib.bits == 4 ? index * 17 : index);
      continue;
    }
    const uint8_t* entry = index < tableEntries ? dib.table + size_t(index) * 4 : nullptr;
    out[0] = entry ? entry[2] : 0;
    out[1] = entry ? entry[1] : 0;
    out[2] = entry ? entry[0] : 0;
    out += 3;
  }
}

struct Job {
  jpeg_compress_struct encoder;
  ErrorExit errors;
  Destination destination;
  std::vector<JSAMPLE> row;
};

}  // namespace

bool bWriteJpeg(const uint8_t* dib, size_t size, IXStream& stream, const JpegOptions& options,
                bool greyBelow9Bits) noexcept {
  PackedDib layout;
  if (!bParsePackedDib(dib, size, layout)) return false;
  const bool grey = greyBelow9Bits && layout.bits <= 8;
  // Rows of 24 and 32 bits go to the compressor as they stand (it reads
  // blue, green, red itself); the others are converted row by row.
  const bool direct = layout.bits >= 24;
  const int components = grey ? 1 : direct ? layout.bits / 8 : 3;
  auto* job = new (std::nothrow) Job{};
  if (!job || !bResize(job->row, size_t(layout.width) * 3)) {
    delete job;
    return false;
  }
  job->encoder.err = jpeg_std_error(&job->errors.manager);
  job->errors.manager.error_exit = LeaveJob;
  job->errors.manager.output_message = ShowNothing;
  bool written = false;
  if (setjmp(job->errors.exit) == 0) {
    jpeg_create_compress(&job->encoder);
    job->destination.manager.init_destination = StartBlocks;
    job->destination.manager.empty_output_buffer = WriteBlock;
    job->destination.manager.term_destination = EndBlocks;
    job->destination.stream = &stream;
    job->encoder.dest = &job->destination.manager;
    job->encoder.image_width = JDIMENSION(layout.width);
    job->encoder.image_height = JDIMENSION(layout.height);
    job->encoder.input_components = components;
    job->encoder.in_color_space = grey ? JCS_GRAYSCALE : !direct ? JCS_RGB : layout.bits == 24 ? JCS_EXT_BGR : JCS_EXT_BGRX;
    jpeg_set_defaults(&job->encoder);
    jpeg_set_quality(&job->encoder, std::clamp(options.quality, 1, 100), TRUE);
    if (options.flags & kJpegProgressive) jpeg_simple_progression(&job->encoder);
    if (options.flags & kJpegGreyscale) jpeg_set_colorspace(&job->encoder, JCS_GRAYSCALE);
    jpeg_start_compress(&job->encoder, TRUE);
    for (int32_t y = 0; y < layout.height; ++y) {
      // The compressor only reads the caller's rows.
      JSAMPROW rows[1] = {direct ? const_cast<JSAMPLE*>(layout.Row(y)) : job->row.data()};
      if (!direct) FillRow(layout, y, grey, job->row.data());
      jpeg_write_scanlines(&job->encoder, rows, 1);
    }
    jpeg_finish_compress(&job->encoder);
    written = true;
  }
  jpeg_destroy_compress(&job->encoder);
  delete job;
  return written;
}

}  // namespace images
