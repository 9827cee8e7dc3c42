#pragma once
// The gate "MainPnt" (class 47): what other components create pictures
// through. It has no state and no count; the caller frees it with Destroy.
// Operations keep their places; reserved ones answer 0.
#include <cstdint>

class CDrawingSurface;
class CImageInterface;
class IPicture;

inline constexpr uint32_t kDrawingFactoryClass = 47;

class CDrawingFactory {
 public:
  virtual int32_t AddRef() noexcept { return 1; }                                    // 1
  virtual int32_t Release() noexcept { return 1; }                                   // 2
  virtual int32_t nComponent() noexcept;                                             // 3
  virtual CDrawingFactory* pIdentity4() noexcept { return this; }                    // 4
  virtual CDrawingFactory* pIdentity5() noexcept { return this; }                    // 5
  virtual CDrawingFactory* pIdentity6() noexcept { return this; }                    // 6
  virtual void Destroy() noexcept { delete this; }                                   // 7
  // 8-13: surfaces and targets, not made through the gate yet.
  virtual void* pCreateSurfaceOnDc(uintptr_t, uint32_t) noexcept { return nullptr; }  // 8
  virtual uintptr_t Reserved9() noexcept { return 0; }                               // 9
  virtual void* pCreateSurfaceOnBitmap(const int32_t*, int32_t, uint32_t) noexcept { return nullptr; }  // 10
  virtual void* pCreateDcTarget(uintptr_t, uint32_t) noexcept { return nullptr; }    // 11
  virtual uintptr_t Reserved12() noexcept { return 0; }                              // 12
  virtual void* pCreateBitmapTarget(const int32_t*, int32_t, uint32_t) noexcept { return nullptr; }  // 13
  // 14: a new empty raster picture.
  virtual IPicture* pCreatePicture() noexcept;
  virtual uintptr_t Reserved15() noexcept { return 0; }                              // 15
  // 16: a raster picture that takes the image; null for no image.
  virtual IPicture* pCreatePictureFromImage(CImageInterface* image) noexcept;
  // 17: operation 21 with no source and option word 0.
  virtual IPicture* pCreateDefaultMultiFormatPicture() noexcept;
  virtual uintptr_t Reserved18() noexcept { return 0; }                              // 18
  virtual uintptr_t Reserved19() noexcept { return 0; }                              // 19
  virtual uintptr_t Reserved20() noexcept { return 0; }                              // 20
  // 21: a new multi-format picture; its vector flag from the source.
  virtual IPicture* pCreateMultiFormatPicture(CDrawingSurface* source, uint32_t options) noexcept;
  virtual uintptr_t Reserved22() noexcept { return 0; }                              // 22

  virtual ~CDrawingFactory() = default;
};
