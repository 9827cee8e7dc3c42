// BMP files, packed DIBs, JPEG, GIF, PNG and icon files from outside: each
// is read by its image kind as the library reads it; whatever is accepted
// is drawn, natural, stretched, tiled, filling and aligned, into a small bitmap (every
// entry of an icon). The library's header size queries and its header-only
// reading run over the same bytes.
#include <cstddef>
#include <cstdint>

#include "images/image/IconImage.h"
#include "images/image/ImageKinds.h"
#include "images/image/ImageSettings.h"
#include "images/library/ImageLibrary.h"
#include "platform/gdi/Gdi.h"

namespace {

void Draw(CImage& image) {
  using namespace platform::gdi;
  CImageSettingsObject* settings = CImageSettingsObject::pCreate();
  if (!settings) return;
  image.ShareSettings(settings);
  Hgdi bitmap = CreateBitmap(8, 8, 1, 32, nullptr);
  Hdc dc = CreateMemoryDc(0);
  Hgdi old = SelectObject(dc, bitmap);
  const Rect dest{1, 1, 7, 7};
  image.SetDestRect(&dest);
  for (uint32_t mode : {1u, 3u, 4u, 7u, 0x90002u}) {
    settings->SetDisplayMode(mode);
    image.bDraw(dc);
  }
  SelectObject(dc, old);
  DeleteDc(dc);
  DeleteObject(bitmap);
  settings->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const struct {
    CImage* image;
    uint32_t mode;
  } readers[] = {{CBmpImage::pCreate(), 4}, {CBmpImage::pCreate(), 3}, {CJpegImage::pCreate(), 4},
                 {CGifImage::pCreate(), 4}, {CPngImage::pCreate(), 4}, {CIconImage::pCreate(), 4}};
  for (const auto& reader : readers) {
    if (!reader.image) continue;
    if (reader.image->bRead(data, size, reader.mode, nullptr)) {
      for (int32_t entry = 0; entry < reader.image->nImageCount(); ++entry)
        if (entry == 0 || reader.image->SelectImage(entry)) Draw(*reader.image);
    }
    if (reader.image->bReadHeader(data, size, reader.mode, nullptr)) Draw(*reader.image);
    reader.image->Release();
  }
  if (CImageLibrary* library = CImageLibrary::pCreate()) {
    int32_t pictureSize[2], bits;
    for (uint32_t mode : {3u, 4u})
      for (int32_t kind : {kKindBmp, kKindJpeg, kKindGif})
        library->bReadHeaderSize(data, size, mode, nullptr, kind, pictureSize, &bits);
    library->Release();
  }
  return 0;
}
