/*
 * Handles a picture's lifetime, reading, copying and display state, and works out which part of it
 * is drawn. A read fills new pixels through the kind's reader, and ReplacePixels installs them.
 * Copies share the pixels by reference until bBitmapDescription needs private ones to write to.
 * The device bitmap is derived from the pixels on demand, so ReplacePixels and bBitmapDescription
 * drop it.
 */
#include "images/image/Image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "images/component/ImageMessages.h"
#include "images/cache/ImageCache.h"
#include "images/image/DibData.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/RasterOps.h"

using platform::gdi::Rect;

CImage::~CImage() {
  KillAnimationTimer();
  ReleaseBitmap();
  // Until this call the cache still lists the image although its count is already zero; bTryAddRef
  // refuses it during that time.
  if (m_cache) m_cache->Remove(this);
  if (m_pixels) m_pixels->Release();
  if (m_settings) m_settings->Release();
}

CImageInterface* CImage::pInterface() noexcept {
  AddRef();
  return this;
}

bool CImage::bRead(const uint8_t* data, size_t size, uint32_t mode, CXError* error) noexcept {
  return bReadWith(&CImage::bReadPixels, data, size, mode, error);
}

bool CImage::bReadHeader(const uint8_t* data, size_t size, uint32_t mode, CXError* error) noexcept {
  return bReadWith(&CImage::bReadHeaderPixels, data, size, mode, error);
}

// The readers are virtual, so the member pointer still reaches the kind's own override. Decoding
// goes into a separate object, which leaves the image's current pixels in place when the reader
// fails.
bool CImage::bReadWith(Reader reader, const uint8_t* data, size_t size, uint32_t mode, CXError* error) noexcept {
  CDibData* pixels = CDibData::pCreate();
  if (!pixels) return false;
  bool alpha = false;
  if (!(this->*reader)(data, size, mode, *pixels, &alpha, error)) {
    pixels->Release();
    return false;
  }
  ReplacePixels(pixels, alpha);
  return true;
}

void CImage::ReplacePixels(CDibData* pixels, bool alpha) noexcept {
  ReleaseBitmap();
  if (m_pixels) m_pixels->Release();
  // The caller's reference is taken over, so no AddRef follows.
  m_pixels = pixels;
  m_alpha = alpha;
  // This comes last because the cell size is computed from the new pixels and the grid. With 400 x
  // 300 pixels and a grid of 4 columns and 3 rows the source becomes 0, 0, 100, 100.
  m_source = {0, 0, nCellWidth(), nCellHeight()};
}

bool CImage::bTryAddRef() noexcept {
  int32_t count = m_references.load();
  // A plain increment could bring back an image whose count has reached zero. A failed exchange
  // reloads the count, so the loop tests the fresh value before it tries again.
  while (count > 0)
    if (m_references.compare_exchange_weak(count, count + 1)) return true;
  return false;
}

CImage* CImage::pCopy() noexcept {
  CImage* copy = pNewEmpty();
  if (!copy) return nullptr;
  // The members whose copying can run out of memory come first, before the copy holds any pixels,
  // so releasing it is all the undoing needed.
  try {
    copy->m_animation = m_animation;
    copy->m_description = m_description;
  } catch (const std::bad_alloc&) {
    copy->Release();
    return nullptr;
  }
  // The copy's destructor releases the pixels, so it needs a reference of its own. The settings,
  // cache entry, device bitmap and timer are not carried over.
  if (m_pixels) m_pixels->AddRef();
  copy->m_pixels = m_pixels;
  copy->m_dest = m_dest;
  copy->m_source = m_source;
  copy->m_clip = m_clip;
  copy->m_cellColumns = m_cellColumns;
  copy->m_cellRows = m_cellRows;
  copy->m_ownTransparencyMode = m_ownTransparencyMode;
  copy->m_ownTransparentColour = m_ownTransparentColour;
  copy->m_offscreen = m_offscreen;
  copy->m_alpha = m_alpha;
  copy->m_alphaThresholdMode = m_alphaThresholdMode;
  copy->m_alphaOptions = m_alphaOptions;
  copy->m_transparentColourFlag = m_transparentColourFlag;
  copy->m_library = m_library;
  return copy;
}

// Only the pointers are stored, so the key must stay valid until ForgetCache or the image's end.
void CImage::RememberCache(CImageCache* cache, const std::vector<uint8_t>* key) noexcept {
  m_cache = cache;
  m_cacheKey = key;
}

void CImage::ForgetCache() noexcept {
  m_cache = nullptr;
  m_cacheKey = nullptr;
}

void CImage::ReleaseBitmap() noexcept {
  if (m_bitmap) platform::gdi::DeleteObject(m_bitmap);
  m_bitmap = 0;
}

platform::gdi::Hgdi CImage::hGetBitmap() noexcept {
  using namespace platform::gdi;
  if (m_bitmap || !m_pixels || !m_pixels->bHasBits()) return m_bitmap;
  // A top-down picture has a negative height. The absolute value makes the section bottom-up
  // whichever way the source rows run.
  const int32_t width = m_pixels->nWidth(), height = std::abs(m_pixels->nHeight());
  BitmapInfo info{};
  const uint16_t bits = m_pixels->nBitsPerPixel() == 32 ? 32 : 24;
  info.header = {sizeof(BitmapInfoHeader), width, height, 1, bits, BI_RGB, 0, 0, 0, 0, 0};
  void* rows = nullptr;
  const Hdc dc = CreateMemoryDc(0);
  const Hgdi bitmap = dc ? CreateDibSection(dc, &info, DIB_RGB_COLORS, &rows) : 0;
  if (bitmap && rows) {
    const Hgdi old = SelectObject(dc, bitmap);
    // Pictures of fewer bits are redrawn into the 24-bit rows.
    if (StretchDibBits(dc, 0, 0, width, height, 0, 0, width, height, m_pixels->pBits(), m_pixels->pInfo(),
                       DIB_RGB_COLORS, SRCCOPY) != 0)
      m_bitmap = bitmap;
    // GDI does not delete a bitmap that is still selected into a device context, so the old one
    // goes back before the cleanup below.
    SelectObject(dc, old);
  }
  // Once m_bitmap is set the image owns the section; it is deleted here only when the pixels could
  // not be drawn into it.
  if (bitmap && !m_bitmap) DeleteObject(bitmap);
  if (dc) DeleteDc(dc);
  return m_bitmap;
}

const std::u16string& CImage::Description() noexcept {
  if (m_description.empty())
    m_description = DescribePicture(m_formatName, nCellWidth(), nCellHeight(), nBitsPerPixel());
  return m_description;
}

// The interface is the image itself: it goes with the image's last
// reference, never on its own.
void CImage::Destroy() noexcept {}

int32_t CImage::AddRef() noexcept { return ++m_references; }

int32_t CImage::Release() noexcept {
  const int32_t count = --m_references;
  if (count == 0) delete this;
  return count;
}

void* CImage::pImage() noexcept { return this; }

void CImage::ShareSettings(CImageSettings* settings) noexcept {
  // The new reference is taken before the old one is dropped; otherwise sharing the same settings
  // again could destroy them in between.
  if (settings) settings->AddRef();
  if (m_settings) m_settings->Release();
  m_settings = settings;
}

void CImage::SetSourceRect(const Rect* rect) noexcept {
  if (rect) m_source = *rect;
}

void CImage::SetDestRect(const Rect* rect) noexcept {
  // An unchanged destination returns early and so keeps a clip rectangle set since. A new one
  // resets the clip to itself and clears the clip's owner.
  if (!rect || std::memcmp(rect, &m_dest, sizeof m_dest) == 0) return;
  m_dest = *rect;
  m_clip = *rect;
  m_ownerWords[0] = m_ownerWords[1] = -1;
}

void CImage::GetSize(int32_t* size) noexcept {
  if (!size) return;
  size[0] = m_pixels ? m_pixels->nWidth() : 0;
  size[1] = m_pixels ? m_pixels->nHeight() : 0;
}

int32_t CImage::nCellWidth() noexcept { return m_pixels ? m_pixels->nWidth() / m_cellColumns : 0; }

int32_t CImage::nCellHeight() noexcept { return m_pixels ? m_pixels->nHeight() / m_cellRows : 0; }

void CImage::SetGrid(int32_t columns, int32_t rows) noexcept {
  // The cell sizes are quotients by these counts, so neither may fall below 1.
  m_cellColumns = std::max(columns, 1);
  m_cellRows = std::max(rows, 1);
}

void CImage::SetDeclaredTransparency(int32_t mode, uint32_t colour) noexcept {
  m_ownTransparencyMode = mode;
  m_ownTransparentColour = colour;
}

CImageSettings* CImage::pSettings() noexcept {
  // The caller receives a reference of its own and must release it.
  if (m_settings) m_settings->AddRef();
  return m_settings;
}

int32_t CImage::SetOffscreenComposition(int32_t flag) noexcept { return std::exchange(m_offscreen, flag); }

void CImage::GetDestRect(Rect* rect) noexcept {
  if (rect) *rect = m_dest;
}

void CImage::GetClipRect(Rect* rect) noexcept {
  if (rect) *rect = m_clip;
}

int32_t CImage::nKind() noexcept { return m_kind; }

void CImage::SetAlphaOptions(int32_t thresholdMode, uint32_t options) noexcept {
  m_alphaThresholdMode = thresholdMode;
  m_alphaOptions = options;
}

void CImage::SetAlphaOptions2(int32_t thresholdMode, uint32_t options) noexcept {
  SetAlphaOptions(thresholdMode, options);
}

int32_t CImage::nBitsPerPixel() noexcept { return m_pixels ? m_pixels->nBitsPerPixel() : 0; }

int32_t CImage::nImageCount() noexcept { return 1; }

CImageInterface* CImage::pCopyImage() noexcept {
  CImage* copy = pCopy();
  // The copy uses the same settings object, not a duplicate, so a later change to it shows in both
  // images.
  if (copy) copy->ShareSettings(m_settings);
  return copy;
}

bool CImage::bBitmapDescription(ImageBitmapDescription* out) noexcept {
  if (!out || !m_pixels || !m_pixels->pInfo()) return false;
  // The caller may write the rows: pixels shared with other images (a
  // cached picture and its copies) are copied first, and the device
  // bitmap is rebuilt from the rows at the next drawing.
  if (m_pixels->bShared()) {
    CDibData* own = m_pixels->pClone();
    if (!own) return false;
    // The shared pixels are let go only after the clone exists, so a failure leaves the image as
    // it was. The clone's first reference becomes the image's.
    m_pixels->Release();
    m_pixels = own;
  }
  ReleaseBitmap();
  const int32_t bits = m_pixels->nBitsPerPixel();
  *out = {};
  out->width = m_pixels->nWidth();
  out->height = m_pixels->nHeight();
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so 16
  // bytes.
  out->rowSize = int32_t((int64_t(out->width) * bits + 31) / 32 * 4);
  out->bitsPerPixel = uint16_t(bits);
  // This is null when only the header was read, although the call still succeeds.
  out->bits = m_pixels->pWritableBits();
  return true;
}

bool CImage::bHasAlpha() noexcept { return m_alpha != 0; }

int32_t CImage::Release2() noexcept { return Release(); }

// Like Destroy this frees nothing; the image is deleted by its last Release.
void CImage::DeletingDestructor(uint32_t) noexcept {}

Rect CImage::CellRect() const noexcept {
  if (!m_pixels) return {};
  // Clamped in 64 bits: the caller's rectangle may hold any values.
  const int64_t width = m_pixels->nWidth(), height = m_pixels->nHeight();
  const int64_t right = std::min<int64_t>(m_source.right, int64_t(m_source.left) + width);
  const int64_t bottom = std::min<int64_t>(m_source.bottom, int64_t(m_source.top) + height);
  const Rect source{
      int32_t(std::clamp<int64_t>(m_source.left, 0, width)), int32_t(std::clamp<int64_t>(m_source.top, 0, height)),
      int32_t(std::clamp<int64_t>(right, 0, width)), int32_t(std::clamp<int64_t>(bottom, 0, height))};
  // The image's own grid, else the settings' one.
  int32_t columns = m_cellColumns, rows = m_cellRows;
  // A count of 1 in the image's own grid means no grid in that direction, and the settings' count
  // is used instead.
  if (m_settings && columns == 1) columns = std::max(m_settings->nFirstCellCount(), 1);
  if (m_settings && rows == 1) rows = std::max(m_settings->nSecondCellCount(), 1);
  const uint32_t cell = m_settings ? uint32_t(m_settings->nCurrentCell()) : 0;
  // Cells are numbered row by row: with 4 columns and 3 rows, cell 6 is column 2, row 1. A number
  // past the end stays in the last row, as does a negative one, which becomes a huge unsigned
  // value.
  const int64_t column = cell % uint32_t(columns), row = std::min<int64_t>(cell / uint32_t(columns), rows - 1);
  const bool crop = source.left > 0 || source.top > 0 || source.Width() < width || source.Height() < height;
  // A source smaller than the picture is already the size to draw and is not divided again; a
  // source covering the whole picture is split by the grid.
  const int64_t cellWidth = crop ? source.Width() : source.Width() / columns;
  const int64_t cellHeight = crop ? source.Height() : source.Height() / rows;
  // The step is a grid cell of the whole picture even for a crop. With 400 x 300 pixels in 4 x 3
  // cells and the source 0, 0, 100, 100, cell 6 gives 200, 100, 300, 200.
  const int64_t x = source.left + width / columns * column, y = source.top + height / rows * row;
  return {int32_t(std::min(x, width)), int32_t(std::min(y, height)), int32_t(std::min(x + cellWidth, width)),
          int32_t(std::min(y + cellHeight, height))};
}
