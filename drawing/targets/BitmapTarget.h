#pragma once
// A target that owns a memory device context with a bitmap of its own:
// the off-screen images of the component. The bitmap stays selected except
// while it is lent (LockBitmap .. UnlockBitmap) and while a picture is made
// of it.
#include <cstdint>

#include "drawing/targets/DrawingTarget.h"

class CImageFactory;

// Bitmap kinds: 24 bits, 32 bits with alpha, a section of the screen's
// depth; any other value a bitmap compatible with the screen.
inline constexpr int32_t kBitmapKind24 = 1;
inline constexpr int32_t kBitmapKindAlpha = 2;
inline constexpr int32_t kBitmapKindScreenSection = 3;

class CBitmapTarget final : public CTargetBase {
 public:
  // With the creator's reference; null when memory is short. Without a
  // device context or a bitmap the target draws nothing. The factory (its
  // reference taken over; null: none) makes the images of its pictures.
  static CBitmapTarget* pCreate(int32_t width, int32_t height, int32_t kind, CImageFactory* factory = nullptr) noexcept;

  platform::gdi::Hdc GetHandle() noexcept override { return m_dc; }
  platform::gdi::Hgdi LockBitmap() noexcept override;
  void UnlockBitmap() noexcept override;
  void* GetBits() noexcept override { return m_bits; }
  platform::gdi::Hdc GetDrawDC() noexcept override { return m_dc; }
  void ReleaseDrawDC(platform::gdi::Hdc) noexcept override {}
  void GetSize(int32_t* width, int32_t* height) noexcept override;
  // A new picture (one reference) holding an image of the pixels: a PNG
  // with alpha for a 32-bit target with alpha, else a BMP; without a
  // factory an empty picture.
  IPicture* CreatePicture() noexcept override;
  bool bHasAlpha() const noexcept { return m_alpha; }

 private:
  CBitmapTarget(int32_t width, int32_t height, int32_t kind, CImageFactory* factory) noexcept;
  ~CBitmapTarget() override;

  platform::gdi::Hdc m_dc = 0;
  platform::gdi::Hgdi m_bitmap = 0;
  platform::gdi::Hgdi m_previous = 0;
  void* m_bits = nullptr;
  int32_t m_width;
  int32_t m_height;
  bool m_alpha;
  CImageFactory* m_factory;
};
