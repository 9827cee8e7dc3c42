#include "drawing/component/DrawingFactory.h"

#include "common/component/ImageInterfaces.h"
#include "drawing/component/DrawingLibrary.h"
#include "drawing/pictures/MultiFormatPicture.h"
#include "drawing/pictures/Picture.h"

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

}  // namespace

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

// The vector flag comes from the owner of the source's target; the targets
// of this component answer none of the owner's format queries, and other
// components' owners are not reached through a surface here, so it is 0.
IPicture* CDrawingFactory::pCreateMultiFormatPicture(CDrawingSurface*, uint32_t) noexcept {
  CImageFactory* factory = pCurrentImageFactory();
  CMultiFormatPicture* picture = CMultiFormatPicture::pCreate(factory, false);
  if (factory) factory->Release();
  return picture;
}
