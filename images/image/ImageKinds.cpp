#include "images/image/ImageKinds.h"

#include <new>

#include "images/readers/BmpReader.h"
#include "images/readers/PngReader.h"

namespace {

constexpr uint32_t kModePackedDib = 3;

}  // namespace

CBmpImage* CBmpImage::pCreate() noexcept { return new (std::nothrow) CBmpImage; }

bool CBmpImage::bReadPixels(const uint8_t* data, size_t size, uint32_t mode, CDibData& pixels, bool*) noexcept {
  return mode == kModePackedDib ? images::bReadPackedDib(data, size, pixels)
                                : images::bReadBmpFile(data, size, pixels);
}

CPngImage* CPngImage::pCreate() noexcept { return new (std::nothrow) CPngImage; }

bool CPngImage::bReadPixels(const uint8_t* data, size_t size, uint32_t, CDibData& pixels, bool* alpha) noexcept {
  return images::bReadPng(data, size, pixels, alpha);
}
