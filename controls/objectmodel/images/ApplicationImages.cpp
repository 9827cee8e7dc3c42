// The application's image services: images made by the drawing component and
// loaded from a file, a module's resources, a block of bytes or a library
// container, or loaded by the image component's factory. Without those
// components every load answers 0 and leaves no image.
#include <new>

#include "common/component/ImageInterfaces.h"
#include "common/streams/IXStream.h"
#include "common/streams/MemoryStream.h"
#include "common/streams/TextSourceOwner.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/images/ImageComponents.h"
#include "controls/objectmodel/images/ImageDescription.h"
#include "controls/objectmodel/images/ModuleImageList.h"

namespace {

constexpr uint32_t kFileMode = 2;
constexpr uint32_t kResourceMode = 1;
// Works only together with the application's imageSourceSwitch_; either one alone leaves the mode
// at 1.
constexpr uint32_t kResourceModeFlag = 0x10000;  // the resource is read with mode 2
constexpr int32_t kBlockKind = 3;
constexpr uint32_t kModuleBlockKind = 4;

// The loaders call this before they check their arguments, so the caller's old image is gone and
// the pointer null even when the load fails. The address itself must not be null.
template <class Image>
void ReleaseImage(Image** image) {
  if (*image) (*image)->Release();
  *image = nullptr;
}

// Keeps a loaded image and its size; releases one that did not load.
bool bKeepLoaded(IPicture* loaded, bool ok, IPicture** image, ImageSize* size) {
  // On success the caller's pointer takes over the reference from pNewPicture. On failure that
  // reference is released here, and the size is left as it was.
  if (!ok) {
    if (loaded) loaded->Release();
    return false;
  }
  *image = loaded;
  if (size) *size = ReadImageSize(loaded);
  return true;
}

// Keeps an image the image component loaded, and its size.
CImageInterface* pKeepInterface(CImageInterface* loaded, CImageInterface** image, ImageSize* size) {
  *image = loaded;
  // A failed load stores null in the image and leaves the size untouched.
  if (loaded && size) {
    int32_t extent[2] = {};
    loaded->GetSize(extent);
    *size = {extent[0], extent[1]};
  }
  return loaded;
}

// An image draws through display settings: one without gets new ones.
void GiveDisplaySettings(CImageFactory* factory, CImageInterface* image) {
  if (!image) return;
  // The settings come back with a reference, which must be released even though they were only
  // tested for presence.
  if (CImageSettings* own = image->pSettings()) {
    own->Release();
    return;
  }
  if (CImageSettings* settings = factory->CreateSettings()) {
    image->ShareSettings(settings);
    // Drops the reference from creation, so that only the image's hold keeps the settings alive.
    settings->Release();
  }
}

// A read-only memory stream over the block; null when it cannot be made.
CMemoryStream* pBlockStream(const uint8_t* block, uint32_t size) {
  // The stream starts with one reference, which passes to the caller, who must release it after
  // loading.
  auto* stream = new (std::nothrow) CMemoryStream;
  if (!stream) return nullptr;
  // The block must be attached before the stream is opened; if either step fails, the half-made
  // stream is released. The const cast only satisfies the parameter type, as the stream is opened
  // for reading alone.
  if (!stream->bAttach(const_cast<uint8_t*>(block), size) ||
      !stream->bOpen(nullptr, GENERIC_READ, 0, OPEN_EXISTING, 0, nullptr)) {
    stream->Release();
    return nullptr;
  }
  return stream;
}

}  // namespace

bool CApplication::bLoadImage(platform::ModuleHandle module, const char16_t* name, void* imageList,
                              IPicture** image, ImageSize* size, uint32_t flags) noexcept {
  ReleaseImage(image);
  if (!name || !*name) return false;
  IPicture* loaded = pNewPicture(manager_, imageList);
  if (!loaded) return false;
  bool ok;
  // Without a module the name is a file path and the flags play no part; with one it names a
  // resource.
  if (!module) {
    ok = loaded->bLoadFromFile(name, kFileMode, nullptr);
  } else {
    // With the switch on, flags of 0x10000 give mode 2; with the switch off, the same flags give
    // mode 1.
    uint32_t mode = imageSourceSwitch_ && (flags & kResourceModeFlag) ? kFileMode : kResourceMode;
    // The provider lives on the stack, so it serves only for the duration of this load.
    CModuleImageList resources(module);
    ok = loaded->bLoadFromListProvider(&resources, name, int32_t(mode), nullptr);
  }
  return bKeepLoaded(loaded, ok, image, size);
}

bool CApplication::bLoadImageFromBlock(const uint8_t* block, uint32_t blockSize, void* imageList,
                                       IPicture** image, ImageSize* size, uint32_t flags) noexcept {
  ReleaseImage(image);
  if (!block || !blockSize) return false;
  IPicture* loaded = pNewPicture(manager_, imageList);
  if (!loaded) return false;
  CMemoryStream* stream = pBlockStream(block, blockSize);
  // A stream that could not be made counts as a failed load, so the new picture is still released
  // by bKeepLoaded.
  bool ok = stream && loaded->bLoadFromStream(stream, kBlockKind, nullptr);
  if (stream) stream->Release();
  return bKeepLoaded(loaded, ok, image, size);
}

bool CApplication::bLoadImageDescribed(const ImageDescription& description, void* imageList, IPicture** image,
                                       ImageSize* size, uint32_t flags, bool* fromBlock) noexcept {
  if (fromBlock) *fromBlock = false;
  ReleaseImage(image);
  // The container is required even when the description carries a block that could be loaded
  // without it.
  if (!description.container) return false;
  // The block comes first and the named source is the fallback. An empty block fails at once and
  // leaves the image null, so the second attempt starts from the same state. Only success here
  // sets fromBlock, which tells the caller which source was used.
  if (bLoadImageFromBlock(description.block, description.blockSize, imageList, image, size, flags)) {
    if (fromBlock) *fromBlock = true;
    return true;
  }
  IPicture* loaded = pNewPicture(manager_, imageList);
  if (!loaded) return false;
  // A library container is the owner of its named blocks.
  auto* owner = static_cast<ITextSourceOwner*>(description.container);
  bool ok = loaded->bLoadFromNamedSource(owner, description.name, description.path, nullptr);
  return bKeepLoaded(loaded, ok, image, size);
}

// Binds through the current manager on each request; null means that the image component is not
// available.
CImageFactory* CApplication::pImageFactory() noexcept { return imageModule_.pBind(manager_); }

CImageInterface* CApplication::pLoadImageThroughModule(const char16_t* name, CImageListProvider* imageList,
                                                       CImageInterface** image,
                                                       ImageSize* size) noexcept {
  ReleaseImage(image);
  CImageFactory* factory = name && *name ? pImageFactory() : nullptr;
  if (!factory) return nullptr;
  // Tries three sources in order and stops at the first that yields an image: the file, the
  // factory's cached load, and the image list if the caller gave one.
  CImageInterface* loaded = factory->LoadFromFileI(name, nullptr);
  if (!loaded) loaded = factory->LoadFromFileCachedI(name, nullptr, nullptr);
  if (!loaded && imageList) loaded = factory->LoadFromListProviderI(imageList, name, nullptr, nullptr);
  // Must come before the image is handed out, so that the caller receives one ready to draw; a
  // null image passes through unharmed.
  GiveDisplaySettings(factory, loaded);
  return pKeepInterface(loaded, image, size);
}

bool CApplication::bLoadImageBlockThroughModule(const uint8_t* block, uint32_t blockSize, CImageInterface** image,
                                                ImageSize* size, CXError* error) noexcept {
  ReleaseImage(image);
  CImageFactory* factory = block && blockSize ? pImageFactory() : nullptr;
  if (!factory) return false;
  CMemoryStream* stream = pBlockStream(block, blockSize);
  // The error object is filled by the factory alone: an empty block, a missing component or a
  // failed stream returns false without touching it.
  CImageInterface* loaded = stream ? factory->LoadFromStreamI(stream, kModuleBlockKind, error) : nullptr;
  if (stream) stream->Release();
  GiveDisplaySettings(factory, loaded);
  return pKeepInterface(loaded, image, size) != nullptr;
}

// Gives the same component message for every image, since the image is not looked at, and the
// result is 0 whether or not the text could be loaded.
int32_t CApplication::nDescribeImage(IPicture*, char16_t** text) noexcept {
  bLoadComponentString(kMessageNoImageDescription, text);
  return 0;
}
