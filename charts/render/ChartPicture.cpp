/*
 * Draws a chart into an off-screen white bitmap and hands that bitmap to the image component to be
 * written to disk. bSaveAsPicture checks the size, builds a PictureBitmap, draws through the
 * chart's RenderOnDc, makes the target folder, and takes the bitmap out of its device context
 * before saving. The path's ending alone decides the format. Refusals found here go to the chart's
 * nLastError, while a failed save is reported through the caller's CXError.
 */
#include "charts/render/ChartPicture.h"

#include <algorithm>
#include <cstdint>

#include "charts/chart/Chart.h"
#include "charts/component/ChartServices.h"
#include "common/component/ImageInterfaces.h"
#include "common/errors/CXError.h"
#include "platform/Directories.h"
#include "platform/Files.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/RasterOps.h"

namespace charts {

namespace {

using namespace platform::gdi;

// Save kinds of the image component.
constexpr int32_t kSaveBmp = 1, kSaveJpeg = 2, kSaveGif = 3, kSavePng = 8;
constexpr uint32_t kDirectoryAttribute = 0x10;
constexpr uint32_t kNoAttributes = 0xFFFFFFFF;

char16_t Lower(char16_t c) noexcept { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// The ending must be given in lower case, since only the path's characters are lowered, and only A
// to Z.
bool bEndsWith(const std::u16string& path, std::u16string_view ending) noexcept {
  if (path.size() < ending.size()) return false;
  for (size_t i = 0; i < ending.size(); ++i)
    if (Lower(path[path.size() - ending.size() + i]) != ending[i]) return false;
  return true;
}

// The last characters decide: "a.PNG" gives PNG, while "a.png.bak" or a name with no extension
// gives a bitmap file.
int32_t nSaveKindOf(const std::u16string& path) noexcept {
  if (bEndsWith(path, u".png")) return kSavePng;
  if (bEndsWith(path, u".jpg") || bEndsWith(path, u".jpeg")) return kSaveJpeg;
  if (bEndsWith(path, u".gif")) return kSaveGif;
  return kSaveBmp;
}

// The folder part of the path exists, or is made with its parents.
bool bFolderReady(const std::u16string& path) {
  // A bare file name, or one directly under a leading separator, has no folder to make.
  const size_t slash = path.find_last_of(u"\\/");
  if (slash == std::u16string::npos || slash == 0) return true;
  const std::u16string folder = path.substr(0, slash);
  const uint32_t attributes = platform::GetFileAttributes(folder);
  if (attributes != kNoAttributes && (attributes & kDirectoryAttribute)) return true;
  // Parents are made from the outside in, because a folder can't be created before the one holding
  // it. For "out/a/b.png" the parts tried are "out", then "out/a".
  for (size_t at = path.find_first_of(u"\\/", 1); at != std::u16string::npos && at <= slash;
       at = path.find_first_of(u"\\/", at + 1)) {
    const std::u16string part = path.substr(0, at);
    const uint32_t found = platform::GetFileAttributes(part);
    if (found == kNoAttributes && !platform::CreateDirectory(part)) return false;
  }
  return true;
}

// A white 24-bit bitmap selected into a memory device context.
class PictureBitmap {
 public:
  // Each early return leaves m_ready false, and the destructor frees whatever was made up to then.
  PictureBitmap(int32_t width, int32_t height) noexcept {
    BitmapInfo info{};
    info.header.size = 40;
    info.header.width = width;
    info.header.height = height;
    info.header.planes = 1;
    info.header.bitCount = 24;
    m_dc = CreateMemoryDc(0);
    if (!m_dc) return;
    void* bits = nullptr;
    m_bitmap = CreateDibSection(m_dc, &info, DIB_RGB_COLORS, &bits);
    if (!m_bitmap || !bits) return;
    m_previous = SelectObject(m_dc, m_bitmap);
    PatternBlit(m_dc, 0, 0, width, height, WHITENESS);
    m_ready = true;
  }
  // The former bitmap goes back first, since GDI does not delete a bitmap that is still selected
  // into a device context.
  ~PictureBitmap() {
    if (m_previous) SelectObject(m_dc, m_previous);
    if (m_bitmap) DeleteObject(m_bitmap);
    if (m_dc) DeleteDc(m_dc);
  }
  bool bReady() const noexcept { return m_ready; }
  Hdc dc() const noexcept { return m_dc; }
  // The bitmap taken out of the device context, as the image component
  // saves it.
  Hgdi hDeselected() noexcept {
    // Clearing m_previous keeps the destructor from selecting it a second time. The object still
    // owns the returned bitmap, so the handle must not outlive it.
    if (m_previous) SelectObject(m_dc, m_previous);
    m_previous = 0;
    return m_bitmap;
  }

 private:
  Hdc m_dc = 0;
  Hgdi m_bitmap = 0;
  Hgdi m_previous = 0;
  bool m_ready = false;
};

}  // namespace

bool bSaveAsPicture(CChart& chart, const std::u16string& path, CXError* error) noexcept {
  chart.HitResult.bValid = 0;
  ChartRect rect{};
  chart.bGetDrawingRect(&rect, false);
  // Subtracting in 64 bits keeps far-apart edges from wrapping. The limit is 2^26 pixels: 8192 x
  // 8192 is accepted, 8193 x 8192 refused.
  const int64_t width = int64_t(rect.right) - rect.left, height = int64_t(rect.bottom) - rect.top;
  if (width <= 0 || height <= 0 || width * height > kMostPicturePixels) {
    chart.nLastError = kErrNoMemory;
    return false;
  }
  PictureBitmap picture{int32_t(width), int32_t(height)};
  if (!picture.bReady()) {
    chart.nLastError = kErrNoMemory;
    return false;
  }
  // The chart's drawing rectangle starts at the bitmap's origin.
  SetViewportOrigin(picture.dc(), -rect.left, -rect.top);
  if (!chart.RenderOnDc(picture.dc())) return false;
  chart.bDrawnOnce = 1;
  bool bFolder = false;
  try {
    // Building the folder strings can throw, which would end the program in a noexcept function. A
    // throw leaves bFolder false and counts as a missing destination.
    bFolder = bFolderReady(path);
  } catch (...) {
  }
  if (!bFolder) {
    chart.nLastError = kErrNoDestination;
    return false;
  }
  CImageFactory* factory = pTakeImageFactory(pComponentManager());
  if (!factory) {
    chart.nLastError = kErrNoSurface;
    return false;
  }
  CXError saveError;
  const bool bSaved = factory->SaveBitmapToFile(picture.hDeselected(), path.c_str(), nSaveKindOf(path), 0, &saveError);
  factory->Release();
  // nLastError stays untouched here. Render, which passes no error object, then records
  // kErrNoDestination itself.
  if (!bSaved && error) error->CopyFrom(saveError);
  return bSaved;
}

}  // namespace charts
