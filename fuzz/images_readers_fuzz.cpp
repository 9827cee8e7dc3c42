// BMP files, packed DIBs and PNG files from outside: each reader takes the
// bytes as they come; whatever it accepts is drawn into a small bitmap.
#include <cstddef>
#include <cstdint>

#include "images/image/DibData.h"
#include "images/readers/BmpReader.h"
#include "images/readers/PngReader.h"
#include "platform/gdi/Gdi.h"

namespace {

void Draw(const CDibData& dib) {
  using namespace platform::gdi;
  Hgdi bitmap = CreateBitmap(8, 8, 1, 32, nullptr);
  Hdc dc = CreateMemoryDc(0);
  Hgdi old = SelectObject(dc, bitmap);
  StretchDibBits(dc, 0, 0, 8, 8, 0, 0, dib.nWidth(), dib.nHeight(), dib.pBits(), dib.pInfo(), DIB_RGB_COLORS,
                 SRCCOPY);
  SelectObject(dc, old);
  DeleteDc(dc);
  DeleteObject(bitmap);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int reader = 0; reader < 3; ++reader) {
    CDibData* dib = CDibData::pCreate();
    bool alpha = false;
    const bool read = reader == 0   ? images::bReadBmpFile(data, size, *dib)
                      : reader == 1 ? images::bReadPackedDib(data, size, *dib)
                                    : images::bReadPng(data, size, *dib, &alpha);
    if (read) Draw(*dib);
    dib->Release();
  }
  return 0;
}
