/*
 * Creates a memory device context with a bitmap selected into it, lends that bitmap out and turns
 * it into pictures. A bitmap can be selected into only one device context at a time, so LockBitmap
 * and CreatePicture first put back the bitmap the context started with, kept in m_previous.
 * UnlockBitmap has to follow LockBitmap, or later drawing misses the target's bitmap.
 */
#include "drawing/targets/BitmapTarget.h"

#include <new>

#include "common/component/ImageInterfaces.h"
#include "drawing/pictures/Picture.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Paint.h"

using namespace platform::gdi;

namespace {

constexpr int32_t kPngKind = 8;
// PNG options of a picture of a target with alpha: alpha, no transparent
// colour, alpha kept.
constexpr int32_t kAlphaPngOptions[4] = {1, 0, 0, 1};

// A bottom-up DIB section of the depth; its pixel address in `bits`.
Hgdi Section(Hdc dc, int32_t width, int32_t height, int32_t depth, void** bits) noexcept {
  BitmapInfo info{};
  info.header.size = 40;
  info.header.width = width;
  info.header.height = height;
  info.header.planes = 1;
  info.header.bitCount = uint16_t(depth);
  info.header.compression = BI_RGB;
  return CreateDibSection(dc, &info, DIB_RGB_COLORS, bits);
}

}  // namespace

CBitmapTarget* CBitmapTarget::pCreate(int32_t width, int32_t height, int32_t kind, CImageFactory* factory) noexcept {
  CBitmapTarget* target = new (std::nothrow) CBitmapTarget(width, height, kind, factory);
  // The factory reference was handed over with the call, so it is released here when no target
  // exists to own it; otherwise the destructor does it.
  if (!target && factory) factory->Release();
  return target;
}

CBitmapTarget::CBitmapTarget(int32_t width, int32_t height, int32_t kind, CImageFactory* factory) noexcept
    : m_width(width), m_height(height), m_alpha(kind == kBitmapKindAlpha), m_factory(factory) {
  const Hdc screen = platform::ui::ClientDc(0);
  // Bits per pixel times planes gives the full depth: 32 bits in 1 plane make 32.
  const int32_t screenDepth = DeviceCaps(screen, BITSPIXEL) * DeviceCaps(screen, PLANES);
  m_dc = CreateMemoryDc(screen);
  if (m_dc) {
    void* bits = nullptr;
    if (kind == kBitmapKind24) {
      m_bitmap = Section(screen, width, height, 24, &bits);
    } else if (kind == kBitmapKindAlpha) {
      m_bitmap = Section(screen, width, height, 32, &bits);
      // The pixel address is kept for GetBits. It belongs to the section and is valid only as long
      // as m_bitmap.
      m_bits = bits;
    } else if (kind == kBitmapKindScreenSection) {
      m_bitmap = Section(screen, width, height, screenDepth, &bits);
      m_bits = bits;
    } else {
      m_bitmap = CreateCompatibleBitmap(screen, width, height);
      if (!m_bitmap) {
        // When no compatible bitmap can be had, a section of the screen's depth takes its place,
        // and GetBits then has an address to give.
        m_bitmap = Section(screen, width, height, screenDepth, &bits);
        m_bits = bits;
      }
    }
    if (m_bitmap) m_previous = SelectObject(m_dc, m_bitmap);
  }
  platform::ui::ReleaseDc(0, screen);
}

CBitmapTarget::~CBitmapTarget() {
  if (m_factory) m_factory->Release();
  // A bitmap is made only after the device context, so without one nothing else is left to free.
  // Otherwise the bitmap is deselected first, because a selected bitmap cannot be deleted.
  if (!m_dc) return;
  if (m_previous) SelectObject(m_dc, m_previous);
  if (m_bitmap) DeleteObject(m_bitmap);
  DeleteDc(m_dc);
}

Hgdi CBitmapTarget::LockBitmap() noexcept {
  if (m_dc && m_previous) SelectObject(m_dc, m_previous);
  return m_bitmap;
}

void CBitmapTarget::UnlockBitmap() noexcept {
  if (m_dc && m_bitmap) SelectObject(m_dc, m_bitmap);
}

void CBitmapTarget::GetSize(int32_t* width, int32_t* height) noexcept {
  if (width) *width = m_width;
  if (height) *height = m_height;
}

IPicture* CBitmapTarget::CreatePicture() noexcept {
  CPicture* picture = CPicture::pCreate(m_factory);
  if (!picture) return nullptr;
  CImageFactory* factory = picture->pFactory();
  // A missing factory, device context or bitmap still yields a picture, but one without an image.
  if (factory && m_dc && m_bitmap) {
    // The bitmap is made an image while no device context holds it.
    SelectObject(m_dc, m_previous);
    CImageSettings* settings = factory->CreateSettings();
    picture->SetBitmapImage(
        m_alpha ? factory->CreateImageFromBitmap(m_bitmap, settings, kPngKind, uintptr_t(kAlphaPngOptions))
                : factory->CreateImageFromBitmapI(m_bitmap, settings));
    if (settings) settings->Release();
    SelectObject(m_dc, m_bitmap);
  }
  return picture;
}
