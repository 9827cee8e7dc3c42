#include "controls/objectmodel/images/ImageComponents.h"

#include "common/component/ComponentManager.h"
#include "common/component/ImageInterfaces.h"

IPaintImage* pNewPaintImage(IComponentManager* manager, void* imageList, uint32_t flags) noexcept {
  if (!manager) return nullptr;
  auto* gate = static_cast<IDrawingGate*>(
      manager->pclCreateObject(kDrawingGateClass, kDrawingComponent, kDrawingGateName, nullptr));
  if (!gate) return nullptr;
  IPaintImage* image = gate->pNewImage(imageList, 0, flags, 0);
  gate->Release();
  return image;
}

ImageSize ReadImageSize(IPaintImage* image) noexcept {
  ImageSize size;
  if (IImageFrames* frames = image->pFrames()) {
    frames->GetSize(&size);
  } else {
    size.width = image->nWidth();
    size.height = image->nHeight();
  }
  return size;
}

CImageModule::~CImageModule() { Release(); }

CImageFactory* CImageModule::pBind(IComponentManager* manager) noexcept {
  if (!factory_ && !released_) factory_ = pTakeImageFactory(manager);
  return factory_;
}

void CImageModule::Release() noexcept {
  if (factory_) factory_->Release();
  factory_ = nullptr;
  released_ = true;
}
