/*
 * Obtains pictures and the image factory from components and reads picture sizes. Each call for a
 * picture creates a gate and destroys it again, while the factory is held by the module object
 * until released.
 */
#include "controls/objectmodel/images/ImageComponents.h"

#include "common/component/ComponentManager.h"
#include "common/component/ImageInterfaces.h"

IPicture* pNewPicture(IComponentManager* manager, void* source) noexcept {
  if (!manager) return nullptr;
  auto* gate = static_cast<IDrawingObjectFactory*>(manager->pclCreateObject(
      kDrawingFactoryClass, kDrawingComponentNumber, kDrawingFactoryName, nullptr));
  if (!gate) return nullptr;
  IPicture* picture = gate->pCreateMultiFormatPicture(static_cast<ISurface*>(source), 0);
  gate->Destroy();
  return picture;
}

ImageSize ReadImageSize(IPicture* picture) noexcept {
  ImageSize size;
  if (CImageInterface* image = picture->GetImage()) {
    int32_t extent[2] = {};
    image->GetSize(extent);
    size = {extent[0], extent[1]};
  } else {
    size.width = picture->nCellWidth();
    size.height = picture->nCellHeight();
  }
  return size;
}

CImageModule::~CImageModule() { Release(); }

CImageFactory* CImageModule::pBind(IComponentManager* manager) noexcept {
  // A null factory is not remembered as a failure, so the next call asks again; only released_
  // ends the attempts.
  if (!factory_ && !released_) factory_ = pTakeImageFactory(manager);
  return factory_;
}

// May run twice, by hand and from the destructor: the second call finds no factory to give back.
void CImageModule::Release() noexcept {
  if (factory_) factory_->Release();
  factory_ = nullptr;
  released_ = true;
}
