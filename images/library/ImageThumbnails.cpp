// The image library's thumbnails saved into a stream: the image fitted in
// the size its caller gives under a display mode, then saved on white in
// the save kind of its own kind.
#include <cstdint>
#include <mutex>
#include <new>

#include "common/component/ImageInterfaces.h"
#include "common/streams/MemoryStream.h"
#include "images/image/Image.h"
#include "images/library/ImageLibrary.h"
#include "images/writers/PngWriter.h"

using platform::gdi::Rect;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uintptr_t kThumbnailQuality = 90;
constexpr uintptr_t kThumbnailColours = 256;
constexpr uint32_t kProportional = 5, kProportionalCentred = 6, kStretched = 3;
constexpr uint32_t kShareReadWrite = 3;

// The save kind and options of a thumbnail: the image's own kind (a GIF
// with transparency keeps it), an icon or any other in the default kind.
struct ThumbnailSave {
  int32_t kind = kSaveBmp;
  uintptr_t options = 0;
  uint32_t gif[2] = {kThumbnailColours, kMagenta};
  images::PngOptions png{1, 0, kWhite, 0};
};

void ChooseSave(CImageInterface& image, int32_t defaultKind, ThumbnailSave& save) noexcept {
  const int32_t kind = image.nKind();
  if (kind == kKindBmp) return;
  if (kind == kKindJpeg || kind == kKindGif || kind == kKindPng) {
    save.kind = kind;
  } else {
    save.kind = defaultKind;
  }
  if (save.kind == kSaveJpeg) {
    save.options = kThumbnailQuality;
  } else if (save.kind == kSaveGif && kind == kKindGif && image.bHasTransparency()) {
    save.kind = kSaveGifWithTransparency;
    save.options = reinterpret_cast<uintptr_t>(save.gif);
  } else if (save.kind == kSaveGif) {
    save.options = kThumbnailColours;
  } else if (save.kind == kSavePng && kind == kKindPng) {
    save.png.alphaWord = image.bHasAlpha() ? 1 : 0;
    save.options = reinterpret_cast<uintptr_t>(&save.png);
  }
}

// Sets the display mode, fits the image in the size (written back) and
// makes the fitted rectangle its destination; the proportional modes are
// then drawn stretched over it.
void FitIn(CImageInterface& image, CImageSettings& settings, int32_t* size, uint32_t mode) noexcept {
  settings.SetDisplayMode(mode);
  Rect rect{0, 0, size[0], size[1]};
  image.SetDestRect(&rect);
  image.FitRect(&rect);
  image.SetDestRect(&rect);
  size[0] = rect.Width();
  size[1] = rect.Height();
  if (mode == kProportional || mode == kProportionalCentred) settings.SetDisplayMode(kStretched);
}

}  // namespace

bool CImageLibrary::MakeThumbnail(CImageInterface* image, int32_t* size, uint32_t mode, int32_t defaultKind,
                                  IXStream** stream, CXError* error) noexcept {
  if (!image || !size || !stream) return false;
  const std::lock_guard<std::mutex> hold(m_thumbnailLock);
  CImageSettings* settings = image->pSettings();
  if (!settings && (settings = CreateSettings())) image->ShareSettings(settings);
  if (!settings) return false;
  FitIn(*image, *settings, size, mode);
  settings->Release();
  if (!*stream) *stream = new (std::nothrow) CMemoryStream;
  if (!*stream ||
      !(*stream)->bOpen(u"Thumb", GENERIC_READ | GENERIC_WRITE, kShareReadWrite, CREATE_ALWAYS,
                        FILE_FLAG_RANDOM_ACCESS, nullptr)) {
    ReportWriteFailure(*stream, error);
    return false;
  }
  ThumbnailSave save;
  ChooseSave(*image, defaultKind, save);
  return SaveImageToStream(image, *stream, save.kind, save.options, error, kWhite);
}
