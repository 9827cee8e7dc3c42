#include "drawing/component/DrawingFactory.h"

#include <new>

#include "common/component/ImageInterfaces.h"
#include "drawing/colour/ColourValues.h"
#include "drawing/component/DrawingLibrary.h"
#include "drawing/pictures/MultiFormatPicture.h"
#include "drawing/pictures/Picture.h"
#include "drawing/surface/DrawingSurface.h"
#include "drawing/targets/BitmapTarget.h"
#include "drawing/targets/DrawingFont.h"

namespace {

// The image component's factory that the current library object reaches
// through the machine (one reference), or null.
CImageFactory* pCurrentImageFactory() noexcept {
  CDrawingLibrary* library = CDrawingLibrary::pCurrent();
  return library ? library->pImageFactory() : nullptr;
}

CPicture* pNewPicture() noexcept {
  CImageFactory* factory = pCurrentImageFactory();
  CPicture* picture = CPicture::pCreate(factory);
  if (factory) factory->Release();
  return picture;
}

constexpr uint32_t kIgnoredModeBit = 8;

}  // namespace

bool bDcModeAccepted(uint32_t mode) noexcept {
  const uint32_t m = mode & ~kIgnoredModeBit;
  return m == 0 || (m & 2) != 0 || ((m & 1) != 0 && (m & 4) == 0);
}

bool bBitmapModeAccepted(uint32_t mode) noexcept { return (mode & ~kIgnoredModeBit) <= 2; }

namespace {

// A new surface over the target; the target's creating reference goes to
// the surface. A surface without target when there is none.
CDrawingSurface* pSurfaceOver(ITargetOwner* owner) noexcept {
  CDrawingSurface* surface = CDrawingSurface::pCreate();
  if (owner && (!surface || !surface->bAttachTarget(owner->QueryTarget()))) owner->Release();
  return surface;
}

}  // namespace

CDrawingSurface* CDrawingFactory::pCreateSurfaceOnDc(uint32_t dc, uint32_t mode) noexcept {
  if (!bDcModeAccepted(mode)) return nullptr;
  return pSurfaceOver(dc ? pCreateDcTarget(dc, mode) : nullptr);
}

CDrawingSurface* CDrawingFactory::pCreateSurfaceOnBitmap(const int32_t* size, int32_t kind, uint32_t mode) noexcept {
  if (!size || !bBitmapModeAccepted(mode)) return nullptr;
  return pSurfaceOver(pCreateBitmapTarget(size, kind, mode));
}

CDrawingSurface* CDrawingFactory::pCreateSurfaceWithMeasuring(uint32_t dc, uint32_t measuringDc,
                                                              uint32_t mode) noexcept {
  CDrawingSurface* surface = pCreateSurfaceOnDc(dc, mode);
  if (!surface) return nullptr;
  if (ITargetOwner* companion = pCreateDcTarget(measuringDc, mode)) {
    surface->SetCompanionTarget(companion);
    companion->Release();
  }
  return surface;
}

ITargetOwner* CDrawingFactory::pCreateDcTarget(uint32_t dc, uint32_t mode) noexcept {
  if (!bDcModeAccepted(mode)) return nullptr;
  return new (std::nothrow) CDCTarget(dc);
}

ITargetOwner* CDrawingFactory::pCreateBitmapTarget(const int32_t* size, int32_t kind, uint32_t mode) noexcept {
  if (!size || !bBitmapModeAccepted(mode)) return nullptr;
  return CBitmapTarget::pCreate(size[0], size[1], kind, pCurrentImageFactory());
}

uint32_t CDrawingFactory::nDeviceColour(const uint32_t* colour) noexcept {
  return nColourToRgb(colour ? *colour : kOmitted);
}

IDrawingFont* CDrawingFactory::pCreateFont() noexcept { return CDrawingFont::pCreate(); }

IPicture* CDrawingFactory::pCreatePicture() noexcept { return pNewPicture(); }

IPicture* CDrawingFactory::pCreatePictureFromImage(CImageInterface* image) noexcept {
  if (!image) return nullptr;
  CPicture* picture = pNewPicture();
  if (picture) picture->AdoptImage(image, nullptr);
  return picture;
}

IPicture* CDrawingFactory::pCreateDefaultMultiFormatPicture() noexcept {
  return pCreateMultiFormatPicture(nullptr, 0);
}

// The vector flag asks the owner of the source's target, first question
// that applies: a format it prefers (option bit 0 decides), a format that
// is vector, a document of its own (option bit 0; the document's kind is
// not asked, no document type is known here), else none. The targets of
// this component answer none of these.
bool bVectorFlag(ISurface* source, uint32_t options) noexcept {
  ITargetOwner* owner = source ? source->GetTarget() : nullptr;
  if (!owner) return false;
  bool flag = false;
  if (owner->bQueryFormatA())
    flag = (options & 1) != 0;
  else if (owner->bQueryFormatB())
    flag = true;
  else if (owner->pQueryDocument())
    flag = (options & 1) != 0;
  owner->Release();
  return flag;
}

IPicture* CDrawingFactory::pCreateMultiFormatPicture(ISurface* source, uint32_t options) noexcept {
  CImageFactory* factory = pCurrentImageFactory();
  CMultiFormatPicture* picture = CMultiFormatPicture::pCreate(factory, bVectorFlag(source, options));
  if (factory) factory->Release();
  return picture;
}
