#include "platform/camera/TestPatternCamera.h"

#include <cstdlib>

#include <jpeglib.h>

#include "platform/Files.h"

namespace platform::camera {

namespace {

// One picture at 25 pictures a second, in 100-ns units.
constexpr int64_t kFrameTicks = 400000;

// White, yellow, cyan, green, magenta, red, blue, black.
constexpr uint8_t kBars[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                 {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};

}  // namespace

std::vector<uint8_t> TestPatternPixels(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return {};
  std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* bar = kBars[size_t(x) * 8 / size_t(width)];
      uint8_t* pixel = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
      pixel[0] = bar[0], pixel[1] = bar[1], pixel[2] = bar[2];
    }
  return rgb;
}

std::vector<uint8_t> EncodeJpeg(const std::vector<uint8_t>& rgb, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3) return {};
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 80, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(&rgb[size_t(info.next_scanline) * size_t(width) * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<uint8_t> bytes(out, out + size);
  jpeg_destroy_compress(&info);
  std::free(out);
  return bytes;
}

CCaptureGraph::CCaptureGraph() noexcept : event_(CreateEvent(true, false)) {}

CCaptureGraph::~CCaptureGraph() {
  if (event_ != kNoObject) CloseObject(event_);
}

int32_t CCaptureGraph::Build(IPropertyBag* settings) noexcept {
  std::u16string cameraName;
  if (!settings || settings->Read(u"VCapName", &cameraName) != kResultOk) return kResultFail;
  if (event_ == kNoObject || cameraName != kTestCameraName) return kResultFail;
  built_ = true;
  return kResultOk;
}

int32_t CCaptureGraph::Run() noexcept {
  if (!built_) return kResultFail;
  running_ = true;
  position_ += kFrameTicks;
  return kResultOk;
}

int32_t CCaptureGraph::Stop() noexcept {
  if (!built_) return kResultFail;
  running_ = false;
  return kResultOk;
}

int32_t CCaptureGraph::SetStillFileName(std::u16string_view path) noexcept {
  if (!built_ || path.empty()) return kResultFail;
  stillFile_ = path;
  return kResultOk;
}

int32_t CCaptureGraph::TriggerStill() noexcept {
  if (!running_ || stillFile_.empty()) return kResultFail;
  std::vector<uint8_t> jpeg = EncodeJpeg(TestPatternPixels(kPatternWidth, kPatternHeight), kPatternWidth, kPatternHeight);
  if (jpeg.empty() || !bWriteWholeFile(stillFile_, jpeg.data(), uint32_t(jpeg.size()))) return kResultFail;
  Report(kEventStillWritten);
  return kResultOk;
}

int32_t CCaptureGraph::SetVideoFileName(std::u16string_view path) noexcept {
  if (!built_ || path.empty() || recording_) return kResultFail;
  videoFile_ = path;
  return kResultOk;
}

int32_t CCaptureGraph::StartRecording(int64_t stopTime) noexcept {
  if (!running_ || videoFile_.empty()) return kResultFail;
  stopTime_ = stopTime;
  recording_ = true;
  return kResultOk;
}

int32_t CCaptureGraph::StopRecording() noexcept {
  if (!recording_) return kResultFail;
  recording_ = false;
  // The recording holds one still of the pattern as its picture.
  std::vector<uint8_t> jpeg = EncodeJpeg(TestPatternPixels(kPatternWidth, kPatternHeight), kPatternWidth, kPatternHeight);
  if (!bWriteWholeFile(videoFile_, jpeg.data(), uint32_t(jpeg.size()))) return kResultFail;
  Report(kEventStreamStopped);
  return kResultOk;
}

void CCaptureGraph::Report(int32_t code) noexcept {
  std::lock_guard<std::mutex> hold(eventLock_);
  events_.push_back(code);
  SetEvent(event_);
}

bool CCaptureGraph::bNextEvent(int32_t* code) noexcept {
  std::lock_guard<std::mutex> hold(eventLock_);
  if (events_.empty()) return false;
  *code = events_.front();
  events_.pop_front();
  if (events_.empty()) ResetEvent(event_);
  return true;
}

}  // namespace platform::camera
