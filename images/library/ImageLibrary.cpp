#include "images/library/ImageLibrary.h"

#include <iterator>
#include <new>

#include "common/errors/CXError.h"
#include "images/component/ImageModule.h"
#include "images/image/ImageKinds.h"
#include "images/image/ImageSettings.h"
#include "images/library/ImageFactory.h"
#include "images/readers/BmpReader.h"
#include "images/readers/GifReader.h"
#include "images/readers/JpegReader.h"
#include "images/readers/PngReader.h"

namespace {

constexpr int32_t kLastNumberedKind = 17;
constexpr int32_t kLastKind = 102;

}  // namespace

CImageLibrary* CImageLibrary::pCreate() noexcept {
  auto* library = new (std::nothrow) CImageLibrary;
  if (!library) return nullptr;
  library->m_error = new (std::nothrow) CXError(ImageModuleInfo());
  if (!library->m_error) {
    delete library;
    return nullptr;
  }
  return library;
}

CImageLibrary::~CImageLibrary() {
  if (m_error) m_error->Release();
  delete m_factory;
}

int32_t CImageLibrary::AddRef() noexcept { return ++m_references; }

int32_t CImageLibrary::Release() noexcept {
  const int32_t count = --m_references;
  if (count > 0) return count;
  delete this;
  return 0;
}

CImageFactory* CImageLibrary::pGetFactory() noexcept {
  const std::lock_guard<std::mutex> hold(m_factoryLock);
  if (!m_factory) CreateFactory();
  if (!m_factory) return nullptr;
  AddRef();
  return m_factory;
}

void CImageLibrary::ForgetFactory() noexcept {
  const std::lock_guard<std::mutex> hold(m_factoryLock);
  m_factory = nullptr;
}

void CImageLibrary::CreateFactory() noexcept { m_factory = new (std::nothrow) CImageFactoryObject(this); }

CImage* CImageLibrary::pLoadFromMemory(const char16_t*, const void* data, uint32_t size, CXError* error) noexcept {
  if (!data) return nullptr;
  const auto* bytes = static_cast<const uint8_t*>(data);
  CImage* image = pCreateImage(nDetectKind(bytes, size, kLoadModeMemory));
  if (image && image->bRead(bytes, size, kLoadModeMemory, m_error)) return image;
  if (image) image->Release();
  RecordImageError(m_error, kErrorNoImage);
  RecordImageError(error, kErrorNoImage);
  return nullptr;
}

CImageInterface* CImageLibrary::LoadFromMemoryI(const char16_t* name, const void* data, uint32_t size,
                                                CXError* error) noexcept {
  CImage* image = pLoadFromMemory(name, data, size, error);
  if (!image) return nullptr;
  CImageInterface* face = image->pInterface();
  image->Release();
  return face;
}

CImageSettings* CImageLibrary::CreateSettings() noexcept { return CImageSettingsObject::pCreate(); }

int32_t CImageLibrary::SetOutputWords(int32_t first, int32_t second) noexcept {
  m_outputWords[0] = first;
  m_outputWords[1] = second;
  return 1;
}

CImage* CImageLibrary::pCreateImage(int32_t kind) noexcept {
  switch (kind) {
    case kKindBmp:
      return CBmpImage::pCreate();
    case kKindJpeg:
      return CJpegImage::pCreate();
    case kKindGif:
      return CGifImage::pCreate();
    case kKindPng:
      return CPngImage::pCreate();
    default:
      return nullptr;
  }
}

int32_t CImageLibrary::nDetectKind(const uint8_t* data, size_t size, uint32_t mode) const noexcept {
  return mode >= kLoadModeFile && mode <= kLoadModeMemory ? nSniffKind(data, size, mode) : 0;
}

int32_t CImageLibrary::nSniffKind(const uint8_t* data, size_t size, uint32_t mode) const noexcept {
  for (int32_t kind = 1; kind <= kLastNumberedKind; ++kind)
    if (bIsKind(data, size, mode, kind)) return kind;
  return bIsKind(data, size, mode, kLastKind) ? kLastKind : 0;
}

bool CImageLibrary::bIsKind(const uint8_t* data, size_t size, uint32_t mode, int32_t kind) const noexcept {
  switch (kind) {
    case kKindBmp:
      return mode != kLoadModeResource && images::bLooksLikeBmp(data, size);
    case kKindJpeg:
      return images::bLooksLikeJpeg(data, size);
    case kKindGif:
      return images::bLooksLikeGif(data, size);
    case kKindPng:
      return bCapability(kCapabilityPng) && images::bLooksLikePng(data, size);
    default:
      return false;
  }
}

void CImageLibrary::KeepReducedCapabilities() noexcept {
  for (size_t i = 0; i < std::size(m_capabilities); ++i)
    if (i != kCapabilityIcon && i != kCapabilityPng) m_capabilities[i] = 0;
}
