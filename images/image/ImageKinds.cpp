/*
 * Makes empty picture objects of four kinds and turns encoded bytes into DIB pixels by passing
 * them to the reader for that kind. The create functions also serve pNewEmpty, so a new object of
 * the same kind comes from one place. A read fills the caller's pixels and reports failure as
 * false. The GIF read goes further and sets transparency, grid and animation on the object itself,
 * but only after decoding has succeeded.
 */
#include "images/image/ImageKinds.h"

#include <new>

#include "images/image/DibData.h"
#include "images/readers/BmpReader.h"
#include "images/readers/GifReader.h"
#include "images/readers/JpegReader.h"
#include "images/readers/PngReader.h"

namespace {

constexpr uint32_t kModePackedDib = 3;
constexpr int32_t kDefaultFrameDelay = 100;  // in ms

}  // namespace

CBmpImage* CBmpImage::pCreate() noexcept { return new (std::nothrow) CBmpImage; }

bool CBmpImage::bReadPixels(const uint8_t* data, size_t size, uint32_t mode, CDibData& pixels, bool*,
                            CXError*) noexcept {
  // A packed DIB starts directly with its bitmap header, without the file header of a BMP file, so
  // the mode has to choose the reader.
  return mode == kModePackedDib ? images::bReadPackedDib(data, size, pixels)
                                : images::bReadBmpFile(data, size, pixels);
}

CJpegImage* CJpegImage::pCreate() noexcept { return new (std::nothrow) CJpegImage; }

bool CJpegImage::bReadPixels(const uint8_t* data, size_t size, uint32_t, CDibData& pixels, bool*,
                             CXError* error) noexcept {
  return images::bReadJpeg(data, size, pixels, error);
}

bool CJpegImage::bReadHeaderPixels(const uint8_t* data, size_t size, uint32_t, CDibData& pixels, bool*,
                                   CXError* error) noexcept {
  images::HeaderSize header;
  if (!images::bReadJpegSize(data, size, header, error)) return false;
  // The header alone answers size and depth, so the pixel bytes passed to Set stay empty. An empty
  // header vector counts as failure.
  std::vector<uint8_t> info = images::DibHeader(uint32_t(header.width), uint32_t(header.height),
                                                uint16_t(header.bits), 0);
  if (info.empty()) return false;
  pixels.Set(std::move(info), {});
  return true;
}

CGifImage* CGifImage::pCreate() noexcept { return new (std::nothrow) CGifImage; }

bool CGifImage::bReadPixels(const uint8_t* data, size_t size, uint32_t, CDibData& pixels, bool*,
                            CXError*) noexcept {
  images::GifPicture picture;
  if (!images::bReadGif(data, size, pixels, picture)) return false;
  if (picture.transparencyBit) SetTransparentColourFlag(*picture.transparencyBit);
  // A GIF can declare transparency without giving a colour; the object's present transparent
  // colour then stays in force.
  if (picture.declaresTransparency)
    SetDeclaredTransparency(kModeTransparent, picture.transparentColour.value_or(nOwnTransparentColour()));
  if (picture.frameCount <= 1) return true;
  // A still picture has returned by now, so it keeps its grid and gets no animation. Twelve frames
  // give one column and twelve rows.
  SetGrid(1, int32_t(picture.frameCount));
  CImageAnimation& animation = EditAnimation();
  animation.SetDelay(kDefaultFrameDelay);
  animation.SetLooping(picture.looping);
  animation.SetFrameCount(int32_t(picture.frameCount));
  // The frames are moved out of picture, so nothing after this step may read them.
  animation.SetFrames(std::move(picture.frames));
  return true;
}

CPngImage* CPngImage::pCreate() noexcept { return new (std::nothrow) CPngImage; }

bool CPngImage::bReadPixels(const uint8_t* data, size_t size, uint32_t, CDibData& pixels, bool* alpha,
                            CXError*) noexcept {
  return images::bReadPng(data, size, pixels, alpha);
}
