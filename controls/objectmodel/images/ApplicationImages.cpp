// The application's image services: images made by the drawing component and
// loaded from a file, a module's resources, a block of bytes or a library
// container, or through the image component. Without those components every
// load answers 0 and leaves no image.
#include <new>

#include "common/heapstrings/HeapString.h"
#include "common/streams/IXStream.h"
#include "common/streams/MemoryStream.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/images/ImageComponents.h"
#include "controls/objectmodel/images/ImageDescription.h"
#include "controls/objectmodel/text/HeapStringExtras.h"

namespace {

constexpr uint32_t kFileMode = 2;
constexpr uint32_t kResourceMode = 1;
constexpr uint32_t kResourceModeFlag = 0x10000;  // the resource is read with mode 2
constexpr uint32_t kBlockKind = 3;
constexpr uint32_t kModuleBlockKind = 4;

void ReleaseImage(IPaintImage** image) {
  if (*image) (*image)->Release();
  *image = nullptr;
}

// Keeps a loaded image and its size; releases one that did not load.
bool bKeepLoaded(IPaintImage* loaded, bool ok, IPaintImage** image, ImageSize* size) {
  if (!ok) {
    if (loaded) loaded->Release();
    return false;
  }
  *image = loaded;
  if (size) *size = ReadImageSize(loaded);
  return true;
}

// A read-only memory stream over the block; null when it cannot be made.
CMemoryStream* pBlockStream(const uint8_t* block, uint32_t size) {
  auto* stream = new (std::nothrow) CMemoryStream;
  if (!stream) return nullptr;
  if (!stream->bAttach(const_cast<uint8_t*>(block), size) ||
      !stream->bOpen(nullptr, GENERIC_READ, 0, OPEN_EXISTING, 0, nullptr)) {
    stream->Release();
    return nullptr;
  }
  return stream;
}

}  // namespace

bool CApplication::bLoadImage(platform::ModuleHandle module, const char16_t* name, void* imageList,
                              IPaintImage** image, ImageSize* size, uint32_t flags) noexcept {
  ReleaseImage(image);
  if (!name || !*name) return false;
  IPaintImage* loaded = pNewPaintImage(manager_, imageList, flags);
  if (!loaded) return false;
  bool ok;
  if (!module) {
    ok = loaded->bLoadFile(name, kFileMode, 0);
  } else {
    uint32_t mode = imageSourceSwitch_ && (flags & kResourceModeFlag) ? kFileMode : kResourceMode;
    ok = loaded->bLoadResource(module, name, mode, 0);
  }
  return bKeepLoaded(loaded, ok, image, size);
}

bool CApplication::bLoadImageFromBlock(const uint8_t* block, uint32_t blockSize, void* imageList,
                                       IPaintImage** image, ImageSize* size, uint32_t flags) noexcept {
  ReleaseImage(image);
  if (!block || !blockSize) return false;
  IPaintImage* loaded = pNewPaintImage(manager_, imageList, flags);
  if (!loaded) return false;
  CMemoryStream* stream = pBlockStream(block, blockSize);
  bool ok = stream && loaded->bLoadStream(stream, kBlockKind, 0);
  if (stream) stream->Release();
  return bKeepLoaded(loaded, ok, image, size);
}

bool CApplication::bLoadImageDescribed(const ImageDescription& description, void* imageList, IPaintImage** image,
                                       ImageSize* size, uint32_t flags, bool* fromBlock) noexcept {
  if (fromBlock) *fromBlock = false;
  ReleaseImage(image);
  if (!description.container) return false;
  if (bLoadImageFromBlock(description.block, description.blockSize, imageList, image, size, flags)) {
    if (fromBlock) *fromBlock = true;
    return true;
  }
  IPaintImage* loaded = pNewPaintImage(manager_, imageList, flags);
  if (!loaded) return false;
  bool ok = loaded->bLoadFromContainer(description.container, description.name, description.path, 0);
  return bKeepLoaded(loaded, ok, image, size);
}

IImageModule* CApplication::pImageModule() noexcept { return imageModule_.pBind(manager_); }

IPaintImage* CApplication::pLoadImageThroughModule(const char16_t* name, void* imageList, IPaintImage** image,
                                                   ImageSize* size) noexcept {
  ReleaseImage(image);
  IImageModule* module = name && *name ? pImageModule() : nullptr;
  if (!module) return nullptr;
  IPaintImage* loaded = module->pLoadByName(name, imageList);
  if (!loaded) loaded = module->pLoadByNameInList(name, imageList);
  if (!loaded) loaded = module->pLoadByNameFromFile(name, imageList);
  bKeepLoaded(loaded, loaded != nullptr, image, size);
  return loaded;
}

bool CApplication::bLoadImageBlockThroughModule(const uint8_t* block, uint32_t blockSize, IPaintImage** image,
                                                ImageSize* size, CXError* error) noexcept {
  ReleaseImage(image);
  IImageModule* module = block && blockSize ? pImageModule() : nullptr;
  if (!module) return false;
  CMemoryStream* stream = pBlockStream(block, blockSize);
  IPaintImage* loaded = stream ? module->pLoadStream(stream, kModuleBlockKind, error) : nullptr;
  if (stream) stream->Release();
  return bKeepLoaded(loaded, loaded != nullptr, image, size);
}

int32_t CApplication::nDescribeImage(IPaintImage* image, char16_t** text) noexcept {
  bLoadComponentString(kMessageNoImageDescription, text);
  IImageModule* module = image ? pImageModule() : nullptr;
  if (!module) return 0;
  IPaintImage* result = module->pConvert(image);
  if (!result) result = module->pCopy(image);
  if (!result) return 0;
  ImageFacts facts;
  bool described = module->bGetFacts(result, &facts);
  result->Release();
  char16_t* format = nullptr;
  if (!described || !bLoadComponentString(kMessageImageDescription, &format)) return 0;
  int32_t formatted = HStrFormatMessage(text, format, facts.depth, facts.width, facts.height, facts.format);
  HStrFree(&format);
  return formatted;
}
