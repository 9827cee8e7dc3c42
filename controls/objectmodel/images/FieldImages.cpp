/*
 * Passes image loads to the application object and adds what a field needs around them. The two
 * free functions load without a field and give no warning. The field's loads by name first ask the
 * window whether images are switched off, in which case they drop the held image silently, and
 * they warn when a named image does not load. The load from a description skips both steps.
 */
#include "controls/objectmodel/images/FieldImages.h"

#include "common/component/ImageInterfaces.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/images/ImageComponents.h"
#include "controls/objectmodel/images/ImageDescription.h"

namespace {

// The warning a field gives when an image it names does not load.
constexpr uint32_t kWarnImageNotLoaded = 10600;

// Clears the caller's pointer as well, so a released image cannot be released twice through it.
template <class Image>
void ReleaseImage(Image** image) {
  if (*image) (*image)->Release();
  *image = nullptr;
}

}  // namespace

bool pLoadImageFromBlock(const uint8_t* block, uint32_t blockSize, uint32_t flags, IPicture** image,
                         ImageSize* size) noexcept {
  // The load goes into a local pointer, so the caller's image is replaced only on success.
  CApplication* application = pTheApplication();
  IPicture* loaded = nullptr;
  if (!application || !application->bLoadImageFromBlock(block, blockSize, nullptr, &loaded, size, flags))
    return false;
  *image = loaded;
  return true;
}

IPicture* pLoadImageResource(const char16_t* resource, platform::ModuleHandle owner, ImageSize* size) noexcept {
  CApplication* application = pTheApplication();
  IPicture* loaded = nullptr;
  if (!application || !owner || !application->bLoadImage(owner, resource, nullptr, &loaded, size, 0)) return nullptr;
  return loaded;
}

bool CField::bLoadImage(const char16_t* name, platform::ModuleHandle source, IPicture** image, ImageSize* size,
                        void* imageList) noexcept {
  if (pWindow && pWindow->bImagesSwitchedOff()) {
    ReleaseImage(image);
    return false;
  }
  CApplication* application = pTheApplication();
  const bool loaded =
      application && application->bLoadImage(source, name, imageList, image, size, nImageLoadMode());
  // A null or empty name asks for no image, so its failure is no reason to warn.
  if (!loaded && name && *name) Warn(0, kWarnImageNotLoaded, name);
  return loaded;
}

void CField::LoadImageFile(const char16_t* name, CImageInterface** image, ImageSize* size,
                           CImageListProvider* imageList) noexcept {
  if (pWindow && pWindow->bImagesSwitchedOff()) {
    ReleaseImage(image);
    return;
  }
  CApplication* application = pTheApplication();
  // Stands in when the caller wants no size, so the loader gets a place to write to either way.
  ImageSize local;
  if (application) application->pLoadImageThroughModule(name, imageList, image, size ? size : &local);
  else ReleaseImage(image);
  if (*image) {
    // The image is set to fill the field's client area as it is now; a later change of size does
    // not reach it from here.
    const platform::gdi::Rect display{0, 0, nClientWidth, nClientHeight};
    (*image)->SetDestRect(&display);
  } else if (name && *name) {
    Warn(0, kWarnImageNotLoaded, name);
  }
}

void CField::LoadImageDescribed(const ImageDescription& description, IPicture** image) noexcept {
  ReleaseImage(image);
  CApplication* application = pTheApplication();
  if (application) application->bLoadImageDescribed(description, nullptr, image, nullptr, nImageLoadMode(), nullptr);
}
