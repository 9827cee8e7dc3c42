#include "controls/objectmodel/images/ImageComponents.h"

#include "common/component/ComponentManager.h"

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

CImageModuleBinding::~CImageModuleBinding() {
  if (module_) module_->Release();
}

IImageModule* CImageModuleBinding::pBind(IComponentManager* manager) noexcept {
  if (!module_ && manager)
    module_ = static_cast<IImageModule*>(
        manager->pclCreateObject(kImageModuleClass, kImageComponent, kImageModuleName, nullptr));
  return module_;
}
