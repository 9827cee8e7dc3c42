/*
 * Saves the image of a destination as a bitmap, JPEG, GIF or PNG. The public functions only fill
 * in the options and choose the depth; Save then lets a destination that can save itself do the
 * work, or else takes its picture and writes it to an ImageOutput. The answer starts as not saved,
 * and an early refusal returns it unchanged.
 */
#include "drawing/functions/SaveFunctions.h"

#include "common/component/DrawingInterfaces.h"
#include "drawing/functions/ImageOutput.h"
#include "drawing/pictures/PictureInterface.h"
#include "drawing/pictures/SaveOptions.h"

namespace {

constexpr uint32_t kSavedPictureFlags = 512;
constexpr int32_t kFirstSelfSavingVersion = 7;
constexpr int32_t kFirstWorkingPictureVersion = 4;
constexpr int32_t kFirstAlphaVersion = 3;
constexpr uint32_t kSelfSaveTransparent = 0xFF00FF;

// The destination's picture at the depth (one reference), or null.
IPicture* pPictureOf(IDrawingDestination& d, uint32_t bits, uint32_t transparent) noexcept {
  // The transparent colour reaches only destinations from version 4 on; the older call has no
  // place for it.
  void* picture = d.nVersion() < kFirstWorkingPictureVersion ? d.pGetPicture(kSavedPictureFlags, bits)
                                                             : d.pGetWorkingPicture(kSavedPictureFlags, bits, transparent);
  return static_cast<IPicture*>(picture);
}

SaveAnswer Save(IDrawingDestination* d, std::u16string_view name, PictureSaveOptions options, uint32_t bits,
                CXError* error) noexcept {
  SaveAnswer answer;
  if (!d) return answer;
  if (d->nVersion() >= kFirstSelfSavingVersion && d->bCanSaveItself()) {
    // The options are a copy, so this value, which also replaces a colour given for a PNG, stays
    // inside Save.
    options.transparentColour = kSelfSaveTransparent;
    try {
      // A string view need not end in a zero, which c_str() guarantees. The copy may throw, hence
      // the try.
      const std::u16string text(name);
      // The name is passed as given, without an ImageOutput, so `bytes` stays empty on this path.
      answer.saved = d->bSaveItself(text.c_str(), &options, bits, nullptr, error);
    } catch (...) {
    }
    return answer;
  }
  // Refused before the output is opened, so an image without a size neither creates nor replaces a
  // file.
  if (d->nWidth() == 0 || d->nHeight() == 0) return answer;
  IPicture* picture = pPictureOf(*d, bits, options.transparentColour);
  if (!picture) return answer;
  ImageOutput output;
  if (output.bOpen(name, options.format)) {
    answer.saved = picture->bSaveToStream(output.pStream(), &options, error);
    if (answer.saved && output.bInMemory()) answer.bytes = output.Bytes();
  }
  picture->Release();
  return answer;
}

}  // namespace

SaveAnswer SaveAsBitmap(IDrawingDestination* d, std::u16string_view name, std::optional<int32_t> colours,
                        CXError* error) noexcept {
  PictureSaveOptions options;
  options.format = kSaveFormatBmp;
  // 16 colours fit in 4 bits and 256 in 8. An omitted count equals neither and gives 0, as does
  // any other number.
  options.value = colours == 16 ? 4 : colours == 256 ? 8 : 0;
  return Save(d, name, options, 24, error);
}

SaveAnswer SaveAsJpeg(IDrawingDestination* d, std::u16string_view name, int32_t quality, int32_t option,
                      CXError* error) noexcept {
  PictureSaveOptions options;
  options.format = kSaveFormatJpeg;
  options.value = quality;
  options.valueC = option;
  return Save(d, name, options, 24, error);
}

SaveAnswer SaveAsGif(IDrawingDestination* d, std::u16string_view name, int32_t colours, CXError* error) noexcept {
  PictureSaveOptions options;
  options.format = kSaveFormatGif;
  options.value = colours;
  return Save(d, name, options, 24, error);
}

SaveAnswer SaveAsPng(IDrawingDestination* d, std::u16string_view name, std::optional<uint32_t> transparent,
                     CXError* error) noexcept {
  PictureSaveOptions options;
  options.format = kSaveFormatPng;
  options.value = -1;
  // The destination is tested here because Save looks for null only later.
  options.valueB = d && d->nVersion() >= kFirstAlphaVersion && d->bKeepsAlpha() ? 1 : 0;
  // Alpha wins over a transparent colour: flagA is set only when the destination keeps no alpha.
  // Either one asks for 32 bits, otherwise 24 are enough.
  options.flagA = transparent && options.valueB == 0 ? 1 : 0;
  if (transparent) options.transparentColour = *transparent;
  return Save(d, name, options, options.valueB || options.flagA ? 32 : 24, error);
}
