/*
 * Passes a library resource's bytes to the application's image loader. Without bytes or an
 * application the loader is not called, and the image stays null unless the loader sets it.
 */
#include "controls/appearance/images/LibraryImages.h"

#include <span>

#include "controls/appearance/images/LibraryResources.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/images/ImageComponents.h"

CImageInterface* pLoadLibraryImage(std::u16string_view type, int32_t id) noexcept {
  const std::span<const uint8_t> bytes = FindLibraryResource(type, id);
  CApplication* application = pTheApplication();
  CImageInterface* image = nullptr;
  ImageSize size;
  if (!bytes.empty() && application)
    application->bLoadImageBlockThroughModule(bytes.data(), uint32_t(bytes.size()), &image, &size, nullptr);
  return image;
}
