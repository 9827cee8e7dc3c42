#include "images/image/ImageKinds.h"

#include <new>

#include "images/readers/BmpReader.h"
#include "images/readers/JpegReader.h"
#include "images/readers/PngReader.h"

namespace {

constexpr uint32_t kModePackedDib = 3;

}  // namespace

CBmpImage* CBmpImage::pCreate() noexcept { return new (std::nothrow) CBmpImage; }

bool CBmpImage::bReadPixels(const uint8_t* data, size_t size, uint32_t mode, CDibData& pixels, bool*,
                            CXError*) noexcept {
  return mode == kModePackedDib ? images::bReadPackedDib(data, size, pixels)
                                : images::bReadBmpFile(data, size, pixels);
}

CJpegImage* CJpegImage::pCreate() noexcept { return new (std::nothrow) CJpegImage; }

bool CJpegImage::bReadPixels(const uint8_t* data, size_t size, uint32_t, CDibData& pixels, bool*,
                             CXError* error) noexcept {
  return images::bReadJpeg(data, size, pixels, error);
}

CPngImage* CPngImage::pCreate() noexcept { return new (std::nothrow) CPngImage; }

bool CPngImage::bReadPixels(const uint8_t* data, size_t size, uint32_t, CDibData& pixels, bool* alpha,
                            CXError*) noexcept {
  return images::bReadPng(data, size, pixels, alpha);
}
