#pragma once
// The image kinds this component reads: BMP files and packed DIBs (kind 1),
// JPEG files (kind 2), GIF files (kind 3) and PNG files (kind 8).
#include "images/component/ImageMessages.h"
#include "images/image/Image.h"

class CBmpImage final : public CImage {
 public:
  static CBmpImage* pCreate() noexcept;

 private:
  CImage* pNewEmpty() const noexcept override { return pCreate(); }
  CBmpImage() noexcept : CImage(kKindBmp, kMessageBmpName) {}
  bool bReadPixels(const uint8_t* data, size_t size, uint32_t mode, CDibData& pixels, bool* alpha,
                   CXError* error) noexcept override;
};

class CJpegImage final : public CImage {
 public:
  static CJpegImage* pCreate() noexcept;

 private:
  CImage* pNewEmpty() const noexcept override { return pCreate(); }
  CJpegImage() noexcept : CImage(kKindJpeg, kMessageJpegName) {}
  bool bReadPixels(const uint8_t* data, size_t size, uint32_t mode, CDibData& pixels, bool* alpha,
                   CXError* error) noexcept override;
  // The size and depth, without pixels.
  bool bReadHeaderPixels(const uint8_t* data, size_t size, uint32_t mode, CDibData& pixels, bool* alpha,
                         CXError* error) noexcept override;
};

// Animated GIFs keep their frames as the rows of a one-column grid.
class CGifImage final : public CImage {
 public:
  static CGifImage* pCreate() noexcept;

 private:
  CImage* pNewEmpty() const noexcept override { return pCreate(); }
  CGifImage() noexcept : CImage(kKindGif, kMessageGifName) { SetTransparentColourFlag(true); }
  bool bReadPixels(const uint8_t* data, size_t size, uint32_t mode, CDibData& pixels, bool* alpha,
                   CXError* error) noexcept override;
};

class CPngImage final : public CImage {
 public:
  static CPngImage* pCreate() noexcept;

 private:
  CImage* pNewEmpty() const noexcept override { return pCreate(); }
  CPngImage() noexcept : CImage(kKindPng, kMessagePngName) {}
  bool bReadPixels(const uint8_t* data, size_t size, uint32_t mode, CDibData& pixels, bool* alpha,
                   CXError* error) noexcept override;
};
