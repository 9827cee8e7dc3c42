// The image library's saves: a packed bitmap written in a save kind to a
// stream or a file, an image written to a stream, an image saved into a
// byte buffer, and a bitmap made an image through a save in memory.
#include <cstring>
#include <new>

#include "common/errors/CXError.h"
#include "common/streams/FileStream.h"
#include "common/streams/MemoryStream.h"
#include "common/streams/TextSourceOwner.h"
#include "images/component/ImageModule.h"
#include "images/image/DibData.h"
#include "images/image/Image.h"
#include "images/library/ImageLibrary.h"
#include "images/writers/BitmapPacking.h"
#include "platform/gdi/Objects.h"
#include "images/writers/BmpWriter.h"
#include "images/writers/ColourQuantizer.h"
#include "images/writers/GifWriter.h"
#include "images/writers/JpegWriter.h"
#include "images/writers/PackedDib.h"
#include "images/writers/PngWriter.h"
#include "images/writers/SixteenColours.h"

namespace {

constexpr uint32_t kJpegOptionsSize = 16;
constexpr uintptr_t kReduceTo16 = 4;
constexpr uintptr_t kReduceTo256 = 8;
constexpr int32_t kDefaultJpegQuality = 100;

// The JPEG options of a kind: a bare quality (kind 2) or the caller's
// record (kind 101; to a stream, one of another size is replaced by the
// defaults).
images::JpegOptions JpegOptionsOf(int32_t kind, uintptr_t options, bool toStream) {
  images::JpegOptions record;
  if (kind == kSaveJpeg) {
    record.quality = int32_t(options);
    return record;
  }
  if (options) std::memcpy(&record, reinterpret_cast<const void*>(options), sizeof record);
  if (!options || (toStream && record.size != kJpegOptionsSize)) record = images::JpegOptions{kJpegOptionsSize, kDefaultJpegQuality};
  return record;
}

// The GIF options of a kind: a bare colour count (kind 3, no transparency)
// or a record {colour count, transparent colour} (kind 100).
images::GifOptions GifOptionsOf(int32_t kind, uintptr_t options, bool toStream) {
  images::GifOptions record;
  record.nearestTransparent = toStream;
  if (kind == kSaveGif) {
    record.colours = uint32_t(options);
    record.transparentColour = 0xFF00FF;
    return record;
  }
  uint32_t words[2] = {256, 0xFF00FF};
  if (options) std::memcpy(words, reinterpret_cast<const void*>(options), sizeof words);
  record.colours = words[0];
  record.transparent = true;
  record.transparentColour = words[1];
  return record;
}

// The PNG options record; its first word is 0 or 1 (anything else 0).
images::PngOptions PngOptionsOf(uintptr_t options) {
  images::PngOptions record;
  if (options) std::memcpy(&record, reinterpret_cast<const void*>(options), sizeof record);
  if (record.alpha != 1) record.alpha = 0;
  return record;
}

// A bitmap saved as PNG keeps its alpha when the options' first and last
// words ask for it: it is then packed at 32 bits.
constexpr uint16_t kAlphaDepth = 32;
bool bAlphaAsked(int32_t kind, uintptr_t options) {
  if (kind != kSavePng || !options) return false;
  const images::PngOptions record = PngOptionsOf(options);
  return record.alpha == 1 && record.alphaWord != 0;
}

// The bitmap packed at the depth the kind and its options need; a bitmap
// whose alpha bytes are all 0 was drawn without alpha and stays opaque.
std::vector<uint8_t> PackedForKind(platform::gdi::Hgdi bitmap, int32_t kind, uintptr_t options) {
  if (!bAlphaAsked(kind, options)) return images::PackBitmap(bitmap);
  std::vector<uint8_t> packed = images::PackBitmap(bitmap, kAlphaDepth);
  return images::bCarriesAlpha(packed) ? packed : images::PackBitmap(bitmap);
}

// A bitmap to save, packed for the kind, and whether it goes with its
// alpha. The alpha of a bitmap comes only from pixels the bitmap lays out
// itself: asked of one that does not, the save fails (nothing packed).
struct SBitmapSave {
  std::vector<uint8_t> packed;
  bool withAlpha = false;
};

SBitmapSave BitmapForSave(platform::gdi::Hgdi bitmap, int32_t kind, uintptr_t options) {
  platform::gdi::BitmapRecord record{};
  const bool described = bitmap && platform::gdi::ObjectInfo(bitmap, sizeof record, &record) == int32_t(sizeof record);
  if (!bAlphaAsked(kind, options) || !described) return {images::PackBitmap(bitmap), false};
  if (!record.bits) return {};
  std::vector<uint8_t> packed = images::PackBitmap(bitmap, kAlphaDepth);
  if (images::bCarriesAlpha(packed)) return {std::move(packed), true};
  return {images::PackBitmap(bitmap), false};
}

// BMP files; reduction 4 writes an 8- or 24-bit picture with the
// 16-colour table, reduction 8 a 24-bit one with 256 colours.
bool bWriteBmpReduced(const uint8_t* dib, size_t size, IXStream& stream, uintptr_t reduction) {
  images::PackedDib layout;
  const bool parsed = images::bParsePackedDib(dib, size, layout);
  std::vector<uint8_t> reduced;
  if (parsed && reduction == kReduceTo16 && (layout.bits == 8 || layout.bits == 24))
    reduced = images::ReduceToSixteenColours(dib, size);
  else if (parsed && reduction == kReduceTo256 && layout.bits == 24)
    reduced = images::QuantizeDib(dib, size, 256, 0);
  else
    return images::bWriteBmp(dib, size, stream);
  return !reduced.empty() && images::bWriteBmp(reduced.data(), reduced.size(), stream);
}

}  // namespace

size_t CImageLibrary::nPackedDibBytes(const void* dib) noexcept {
  images::PackedDib layout;
  // A caller's block is as long as its header says: the layout's sums are its size.
  return dib && images::bParsePackedDib(static_cast<const uint8_t*>(dib), SIZE_MAX / 2, layout) ? layout.nBytes()
                                                                                                 : 0;
}

bool CImageLibrary::SaveDibToStream(const void* dib, IXStream* stream, int32_t kind, uintptr_t options,
                                    CXError* error) noexcept {
  const size_t size = nPackedDibBytes(dib);
  if (!stream || size == 0) return false;
  const auto* bytes = static_cast<const uint8_t*>(dib);
  bool written = false;
  switch (kind) {
    case kSaveBmp:
    case kSaveBmpToStream:
      written = bWriteBmpReduced(bytes, size, *stream, options);
      break;
    case kSaveJpeg:
    case kSaveJpegWithOptions:
      written = images::bWriteJpeg(bytes, size, *stream, JpegOptionsOf(kind, options, true), false);
      break;
    case kSavePng:
      written = images::bWritePngFromDib(bytes, size, *stream, PngOptionsOf(options));
      break;
    case kSaveGif:
    case kSaveGifWithTransparency:
      written = images::bWriteGif(bytes, size, *stream, GifOptionsOf(kind, options, true));
      break;
    default:
      return false;
  }
  if (!written) ReportWriteFailure(stream, error);
  return written;
}

bool CImageLibrary::SaveDibToFile(const void* dib, const char16_t* path, int32_t kind, uintptr_t options,
                                  CXError* error) noexcept {
  const size_t size = nPackedDibBytes(dib);
  if (kind != kSaveBmp && kind != kSaveJpeg && kind != kSaveJpegWithOptions && kind != kSavePng && kind != kSaveGif &&
      kind != kSaveGifWithTransparency)
    return false;
  if (!path || size == 0) return false;
  CFileStream file;
  if (!file.bOpen(path, GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_FLAG_RANDOM_ACCESS, nullptr)) {
    ReportWriteFailure(&file, error);
    return false;
  }
  const auto* bytes = static_cast<const uint8_t*>(dib);
  bool written = false;
  if (kind == kSaveBmp)
    written = images::bWriteBmp(bytes, size, file);
  else if (kind == kSavePng)
    written = images::bWritePngFromDib(bytes, size, file, PngOptionsOf(options));
  else if (kind == kSaveGif || kind == kSaveGifWithTransparency)
    written = images::bWriteGif(bytes, size, file, GifOptionsOf(kind, options, false));
  else
    written = images::bWriteJpeg(bytes, size, file, JpegOptionsOf(kind, options, false), true);
  if (!written) ReportWriteFailure(&file, error);
  return written;
}

bool CImageLibrary::SaveDibAsBmp(const void* dib, ITextSourceOwner* source, const char16_t* name,
                                 const char16_t* secondName, CXError* error) noexcept {
  const size_t size = nPackedDibBytes(dib);
  images::PackedDib layout;
  const auto* bytes = static_cast<const uint8_t*>(dib);
  if (!source || size == 0 || !images::bParsePackedDib(bytes, size, layout) ||
      (layout.bits != 1 && layout.bits != 4 && layout.bits != 8 && layout.bits != 24))
    return false;
  CMemoryStream memory;
  const bool written =
      memory.bOpen(u"", GENERIC_READ | GENERIC_WRITE, 3, CREATE_ALWAYS, FILE_FLAG_RANDOM_ACCESS, nullptr) &&
      images::bWriteBmp(bytes, size, memory) &&
      source->bStoreNamedBlock(name, secondName, memory.pBlock(), uint32_t(memory.nGetLength()));
  if (!written) ReportWriteFailure(&memory, error);
  return written;
}

bool CImageLibrary::SaveBitmapAsBmp(platform::gdi::Hgdi bitmap, ITextSourceOwner* source, const char16_t* name,
                                    const char16_t* secondName, CXError* error) noexcept {
  const std::vector<uint8_t> packed = images::PackBitmap(bitmap);
  return !packed.empty() && SaveDibAsBmp(packed.data(), source, name, secondName, error);
}

bool CImageLibrary::SaveBitmapToFile(platform::gdi::Hgdi bitmap, const char16_t* path, int32_t kind,
                                     uintptr_t options, CXError* error) noexcept {
  const SBitmapSave save = BitmapForSave(bitmap, kind, options);
  if (save.packed.empty()) return false;
  if (!save.withAlpha) return SaveDibToFile(save.packed.data(), path, kind, options, error);
  if (!path) return false;
  CFileStream file;
  if (!file.bOpen(path, GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_FLAG_RANDOM_ACCESS, nullptr)) {
    ReportWriteFailure(&file, error);
    return false;
  }
  return SaveDibWithAlpha(save.packed.data(), &file, kind, options, error);
}

bool CImageLibrary::SaveBitmapToStream(platform::gdi::Hgdi bitmap, IXStream* stream, int32_t kind, uintptr_t options,
                                       CXError* error) noexcept {
  const SBitmapSave save = BitmapForSave(bitmap, kind, options);
  if (save.packed.empty()) return false;
  if (save.withAlpha) return SaveDibWithAlpha(save.packed.data(), stream, kind, options, error);
  return SaveDibToStream(save.packed.data(), stream, kind, options, error);
}

bool CImageLibrary::SaveDibWithAlpha(const void* dib, IXStream* stream, int32_t kind, uintptr_t options,
                                     CXError* error) noexcept {
  const size_t size = nPackedDibBytes(dib);
  if (kind != kSavePng || !stream || size == 0) return false;
  images::PngOptions record = PngOptionsOf(options);
  record.alpha = 1;
  record.alphaWord = 1;
  const bool written = images::bWritePngFromDib(static_cast<const uint8_t*>(dib), size, *stream, record);
  if (!written) ReportWriteFailure(stream, error);
  return written;
}

bool CImageLibrary::bSaveImagePixels(CImage* image, IXStream* stream, CXError* error) noexcept {
  if (!image || !stream || !image->pPixels()) return false;
  const bool written = images::bWritePngFromPixels(*image->pPixels(), *stream);
  if (!written) ReportWriteFailure(stream, error);
  return written;
}

bool CImageLibrary::SaveToBuffer(const void* dib, int32_t kind, uintptr_t options, std::vector<uint8_t>& buffer,
                                 CXError* error) noexcept {
  CMemoryStream memory;
  return bOpenMemory(memory, error) && SaveDibToStream(dib, &memory, kind, options, error) &&
         bCopyOut(memory, buffer);
}

bool CImageLibrary::bOpenMemory(CMemoryStream& memory, CXError* error) noexcept {
  if (memory.bOpen(u"", GENERIC_READ | GENERIC_WRITE, 3, CREATE_ALWAYS, FILE_FLAG_RANDOM_ACCESS, nullptr)) return true;
  ReportWriteFailure(&memory, error);
  return false;
}

bool CImageLibrary::bCopyOut(CMemoryStream& memory, std::vector<uint8_t>& buffer) noexcept {
  try {
    buffer.assign(memory.pBlock(), memory.pBlock() + size_t(memory.nGetLength()));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

CImageInterface* CImageLibrary::CreateImageFromBitmap(platform::gdi::Hgdi bitmap, CImageSettings* settings,
                                                     int32_t kind, uintptr_t options) noexcept {
  return pImageFromDib(PackedForKind(bitmap, kind, options), settings, kind, options);
}

CImageInterface* CImageLibrary::pImageFromDib(const std::vector<uint8_t>& packed, CImageSettings* settings,
                                              int32_t kind, uintptr_t options) noexcept {
  CMemoryStream memory;
  CXError failure(ImageModuleInfo());  // this call's: other threads share the library's
  if (packed.empty() ||
      !memory.bOpen(u"", GENERIC_READ | GENERIC_WRITE, 3, CREATE_ALWAYS, FILE_FLAG_RANDOM_ACCESS, nullptr) ||
      !SaveDibToStream(packed.data(), &memory, kind, options, &failure))
    return nullptr;  // the library's error object has the failure
  CImageInterface* image = LoadFromStreamI(&memory, kLoadModeMemory, &failure);
  if (image) image->ShareSettings(settings);
  return image;
}

void CImageLibrary::ReportWriteFailure(IXStream* stream, CXError* error) noexcept {
  CXError* failure = stream ? stream->pGetError() : nullptr;
  const std::lock_guard<std::recursive_mutex> hold(m_errorLock);
  if (failure && failure->bIsError())
    m_error->Assign(failure);
  else
    RecordImageError(m_error, kErrorImageNotWritten);
  m_error->nLevel = kErrorLevelWarning;
  if (error && error != m_error) error->Assign(m_error);
}
