#include "images/readers/JpegReader.h"

// libjpeg's header needs size_t and FILE declared first.
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <type_traits>
#include <vector>

#include "common/errors/CXError.h"
#include "images/component/ImageModule.h"
#include "images/image/DibData.h"
#include "images/readers/PixelBuffer.h"

namespace images {
namespace {

constexpr size_t kSignatureWindow = 32;
constexpr size_t kLastSignatureOffset = 29;
constexpr size_t kReadBytes = 4096;
constexpr size_t kGreyTableBytes = 256 * 4;
const JOCTET kEndOfImage[] = {0xFF, JPEG_EOI};

// The error manager of one job (the decoder's manager first): errors set
// the job's error object to the error level and leave the job through
// `exit`.
struct ErrorManager {
  jpeg_error_mgr manager;
  CXError* job;
  std::jmp_buf exit;
};
static_assert(std::is_standard_layout_v<ErrorManager>);

void ExitJob(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->output_message)(info);
  errors->job->nLevel = kErrorLevelError;
  std::longjmp(errors->exit, 1);
}

void ShowNothing(j_common_ptr) {}

// The compressed bytes, handed to the decoder in reads of up to 4096.
struct Source {
  jpeg_source_mgr manager;
  const uint8_t* data;
  size_t size;
  size_t position;
};

void StartSource(j_decompress_ptr) {}

boolean FillSource(j_decompress_ptr info) {
  auto* source = reinterpret_cast<Source*>(info->src);
  const size_t count = std::min(kReadBytes, source->size - source->position);
  if (count == 0) {
    // Nothing at the start is an error; an ended stream ends the picture.
    if (source->position == 0) ERREXIT(info, JERR_INPUT_EMPTY);
    source->manager.next_input_byte = kEndOfImage;
    source->manager.bytes_in_buffer = sizeof kEndOfImage;
    return TRUE;
  }
  source->manager.next_input_byte = source->data + source->position;
  source->manager.bytes_in_buffer = count;
  source->position += count;
  return TRUE;
}

void SkipSource(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  jpeg_source_mgr& manager = *info->src;
  while (size_t(count) > manager.bytes_in_buffer) {
    count -= long(manager.bytes_in_buffer);
    FillSource(info);
  }
  manager.next_input_byte += count;
  manager.bytes_in_buffer -= size_t(count);
}

void EndSource(j_decompress_ptr) {}

struct Job {
  jpeg_decompress_struct decoder;
  ErrorManager errors;
  CXError error{ImageModuleInfo()};
  Source source;
  std::vector<uint8_t> info;
  std::vector<uint8_t> rows;
  HeaderSize size;
};

void BindSource(Job& job, const uint8_t* data, size_t size) {
  Source& source = job.source;
  source.manager = {};
  source.manager.init_source = StartSource;
  source.manager.fill_input_buffer = FillSource;
  source.manager.skip_input_data = SkipSource;
  source.manager.resync_to_restart = jpeg_resync_to_restart;
  source.manager.term_source = EndSource;
  source.data = data;
  source.size = size;
  source.position = 0;
  job.decoder.src = &source.manager;
}

// The 40-byte header, with the grey ramp for one component.
bool bMakeHeader(Job& job, uint32_t width, uint32_t height, uint32_t components) {
  const size_t tableBytes = components == 1 ? kGreyTableBytes : 0;
  job.info = DibHeader(width, height, uint16_t(8 * components), job.rows.size(), tableBytes);
  if (job.info.empty()) return false;
  uint8_t* table = job.info.data() + job.info.size() - tableBytes;
  for (size_t i = 0; i < tableBytes / 4; ++i) std::memset(table + 4 * i, int(i), 3);
  return true;
}

// The scanlines, the top one into the last row of the bottom-up block.
void ReadRows(Job& job, size_t rowBytes) {
  jpeg_decompress_struct& decoder = job.decoder;
  while (decoder.output_scanline < decoder.output_height) {
    JSAMPROW row = job.rows.data() + size_t(decoder.output_height - 1 - decoder.output_scanline) * rowBytes;
    jpeg_read_scanlines(&decoder, &row, 1);
  }
}

// Reads the headers and works out the output size. Called after setjmp:
// the error exit jumps back there.
void ReadHeaders(Job& job, const uint8_t* data, size_t size) {
  jpeg_decompress_struct& decoder = job.decoder;
  jpeg_create_decompress(&decoder);
  BindSource(job, data, size);
  jpeg_read_header(&decoder, TRUE);
  if (decoder.out_color_space == JCS_RGB) decoder.out_color_space = JCS_EXT_BGR;
  jpeg_calc_output_dimensions(&decoder);
}

// Runs the decoder; false when it took the error exit or the picture gives
// no pixels. Everything it changes lives in `job`, as the error exit jumps
// back here.
bool bDecode(Job& job, const uint8_t* data, size_t size) {
  if (setjmp(job.errors.exit)) return false;
  ReadHeaders(job, data, size);
  jpeg_decompress_struct& decoder = job.decoder;
  const uint32_t width = decoder.output_width, height = decoder.output_height;
  const uint32_t components = uint32_t(decoder.output_components);
  if (components != 1 && components != 3 && components != 4) return false;
  const uint64_t rowBytes = (uint64_t(width) * components + 3) / 4 * 4;
  if (rowBytes * height > kMaximumPixelBytes || !bResize(job.rows, size_t(rowBytes * height))) return false;
  if (!bMakeHeader(job, width, height, components)) return false;
  jpeg_start_decompress(&decoder);
  ReadRows(job, size_t(rowBytes));
  jpeg_finish_decompress(&decoder);
  return true;
}

// The headers alone; false when the decoder took the error exit.
bool bDecodeSize(Job& job, const uint8_t* data, size_t size) {
  if (setjmp(job.errors.exit)) return false;
  ReadHeaders(job, data, size);
  const jpeg_decompress_struct& decoder = job.decoder;
  job.size = {int32_t(decoder.output_width), int32_t(decoder.output_height),
              decoder.data_precision * decoder.output_components};
  return true;
}

// Binds the job's error manager: the decoder's errors never print.
Job& StartJob(Job& job) {
  job.decoder.err = jpeg_std_error(&job.errors.manager);
  job.errors.manager.error_exit = ExitJob;
  job.errors.manager.output_message = ShowNothing;
  job.errors.job = &job.error;
  return job;
}

// Ends the job; a decoder error goes to `error` (when given).
bool bFinish(Job& job, bool decoded, CXError* error) {
  jpeg_destroy_decompress(&job.decoder);
  if (!decoded && error && job.error.bIsError()) error->Assign(&job.error);
  return decoded;
}

}  // namespace

bool bLooksLikeJpeg(const uint8_t* data, size_t size) noexcept {
  if (size < kSignatureWindow) return false;
  for (size_t i = 0; i <= kLastSignatureOffset; ++i)
    if (data[i] == 0xFF && data[i + 1] == 0xD8) return i == 0 || i == 12;
  return false;
}

bool bReadJpeg(const uint8_t* data, size_t size, CDibData& dib, CXError* error) noexcept {
  Job job{};
  if (!bFinish(job, bDecode(StartJob(job), data, size), error)) return false;
  dib.Set(std::move(job.info), std::move(job.rows));
  return true;
}

bool bReadJpegSize(const uint8_t* data, size_t size, HeaderSize& header, CXError* error) noexcept {
  Job job{};
  if (!bFinish(job, bDecodeSize(StartJob(job), data, size), error)) return false;
  header = job.size;
  return true;
}

}  // namespace images
