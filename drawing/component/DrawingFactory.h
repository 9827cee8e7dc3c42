/*
 * Declares the factory that hands out surfaces, targets, pictures and fonts, with the mode and
 * vector rules it applies. The factory has no fields and does not count references: AddRef and
 * Release answer 1, and Destroy is what deletes an instance. Surface calls check the mode and put
 * a new surface over a new target; picture calls work with the image factory of the current
 * library object.
 */
#pragma once
// The gate "MainPnt": what other components create pictures through.
#include "common/component/DrawingInterfaces.h"
#include "drawing/surface/DrawingSurface.h"

class CDrawingFactory final : public IDrawingObjectFactory {
 public:
  int32_t AddRef() noexcept override { return 1; }
  int32_t Release() noexcept override { return 1; }
  int32_t nComponent() noexcept override { return int32_t(kDrawingComponentNumber); }
  IDrawingObjectFactory* pIdentity4() noexcept override { return this; }
  IDrawingObjectFactory* pIdentity5() noexcept override { return this; }
  IDrawingObjectFactory* pIdentity6() noexcept override { return this; }
  // Only for instances made with new; pSurfacePicture in the library code keeps one on the stack,
  // which must not be destroyed this way.
  void Destroy() noexcept override { delete this; }
  CDrawingSurface* pCreateSurfaceOnDc(uint32_t dc, uint32_t mode) noexcept override;
  CDrawingSurface* pCreateSurfaceOnBitmap(const int32_t* size, int32_t kind, uint32_t mode) noexcept override;
  CDrawingSurface* pCreateSurfaceWithMeasuring(uint32_t dc, uint32_t measuringDc, uint32_t mode) noexcept override;
  ITargetOwner* pCreateDcTarget(uint32_t dc, uint32_t mode) noexcept override;
  ITargetOwner* pCreateBitmapTarget(const int32_t* size, int32_t kind, uint32_t mode) noexcept override;
  IPicture* pCreatePicture() noexcept override;
  IPicture* pCreatePictureFromImage(CImageInterface* image) noexcept override;
  IPicture* pCreateDefaultMultiFormatPicture() noexcept override;
  IPicture* pCreateMultiFormatPicture(ISurface* source, uint32_t options) noexcept override;
  uint32_t nDeviceColour(const uint32_t* colour) noexcept override;
  IDrawingFont* pCreateFont() noexcept override;

  ~CDrawingFactory() = default;
};

// Whether a multi-format picture made from the source prefers vectors.
bool bVectorFlag(ISurface* source, uint32_t options) noexcept;
// The mode rules of device-context and bitmap forms (bit 3 ignored).
bool bDcModeAccepted(uint32_t mode) noexcept;
// With bit 3 cleared the mode must be 0, 1 or 2: 10 becomes 2 and passes, 11 becomes 3 and fails.
bool bBitmapModeAccepted(uint32_t mode) noexcept;
