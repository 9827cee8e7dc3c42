// The image library's loads through its cache: by path, by provider, by
// item provider and by list provider, with the caller's settings (variant 0) or with the
// settings a key object gives (variant 1); the match forms replace a new
// picture equal to a listed one by a copy of that one.
#include <cstdint>
#include <mutex>
#include <vector>

#include "common/component/ImageInterfaces.h"
#include "images/image/Image.h"
#include "images/library/ImageLibrary.h"

namespace {

// The variant becomes part of the cache key, next to the settings.
constexpr uint32_t kOwnSettings = 0;
constexpr uint32_t kKeyedSettings = 1;

// The key object receives three plain words to choose settings from. Without a key object the
// settings are null, and the load goes on with that.
CImageSettings* pSettingsOf(CImageKeyObject* key, const void* first, const void* second,
                            const void* third) noexcept {
  return key ? key->pSettingsFor(reinterpret_cast<uintptr_t>(first), reinterpret_cast<uintptr_t>(second),
                                 reinterpret_cast<uintptr_t>(third))
             : nullptr;
}

}  // namespace

// The shared path of the cached loads: look up the key, load on a miss, optionally look for an
// equal picture, then list the new one. The caller supplies the load as a function object, which
// runs only on a miss and within this call, so it may capture its arguments by reference.
template <typename Load>
CImage* CImageLibrary::pLoadCached(const ImageCacheKey& key, CImageSettings* settings, bool matching,
                                   Load load) noexcept {
  // The lock covers the lookup, the load and the adding, so two threads asking for the same
  // picture cannot both miss and load it twice. Other threads wait for the whole load. Because the
  // mutex is recursive, the loading thread itself may enter the cache again.
  const std::lock_guard<std::recursive_mutex> hold(m_cache.Lock());
  if (CImage* found = m_cache.pFind(key, settings)) return found;
  CImage* image = load();
  // A failed load is not listed, so the next request with the same key tries again.
  if (!image) return nullptr;
  if (matching) {
    // Equality can be tested only once the new picture exists, so matching saves no loading time;
    // it replaces the result.
    if (CImage* equal = m_cache.pFindEqual(image, settings)) {
      // The new picture is given up here because the caller receives the other one. This path
      // returns before bAdd, so the new picture is not listed under its key.
      image->Release();
      return equal;
    }
  }
  // The result of bAdd is not consulted: the caller gets the loaded picture whether or not the
  // cache took it.
  m_cache.bAdd(image, key, settings);
  return image;
}

// The caller's settings are used both in the key and in the cache lookup, so a request with other
// settings is a separate question to the cache.
CImage* CImageLibrary::pLoadFromFileCached(const char16_t* path, CImageSettings* settings, CXError* error) noexcept {
  return pLoadCached(CImageCache::FileKey(path, settings, kOwnSettings), settings, false,
                     [&] { return pLoadFromFile(path, error); });
}

CImageInterface* CImageLibrary::LoadFromFileCachedI(const char16_t* path, CImageSettings* settings,
                                                    CXError* error) noexcept {
  return InterfaceOf(pLoadFromFileCached(path, settings, error));
}

CImage* CImageLibrary::pLoadFromProviderCached(CImageDataProvider* provider, const char16_t* name,
                                               const char16_t* secondName, CImageSettings* settings,
                                               CXError* error) noexcept {
  // Both names go into the key, because one provider can supply many pictures.
  return pLoadCached(CImageCache::ProviderKey(provider, name, secondName, settings, kOwnSettings), settings, false,
                     [&] { return pLoadFromProvider(provider, name, secondName, error); });
}

CImage* CImageLibrary::pLoadFromItemProviderCached(CImageItemProvider* provider, const char16_t* name,
                                                   const char16_t* secondName, CImageSettings* settings,
                                                   CXError* error) noexcept {
  // The key is formed as for a data provider, with the item provider in its place; only the load
  // behind it differs.
  return pLoadCached(CImageCache::ProviderKey(provider, name, secondName, settings, kOwnSettings), settings, false,
                     [&] { return pLoadFromItemProvider(provider, name, secondName, error); });
}

CImageInterface* CImageLibrary::LoadFromProviderCachedI(CImageDataProvider* provider, const char16_t* name,
                                                        const char16_t* secondName, CImageSettings* settings,
                                                        CXError* error) noexcept {
  return InterfaceOf(pLoadFromProviderCached(provider, name, secondName, settings, error));
}

CImageInterface* CImageLibrary::LoadFromItemProviderCachedI(CImageItemProvider* provider, const char16_t* name,
                                                            const char16_t* secondName, CImageSettings* settings,
                                                            CXError* error) noexcept {
  return InterfaceOf(pLoadFromItemProviderCached(provider, name, secondName, settings, error));
}

// Serves both the plain and the match form of a load from a file; the last argument decides
// whether an equal listed picture may replace the new one.
CImage* CImageLibrary::pLoadFileByKey(const char16_t* path, CImageKeyObject* key, CXError* error,
                                      bool matching) noexcept {
  // The settings must be known first, because the file key is built from them. The key object is
  // asked before pLoadCached takes the lock.
  CImageSettings* settings = pSettingsOf(key, path, key, error);
  return pLoadCached(CImageCache::FileKey(path, settings, kKeyedSettings), settings, matching,
                     [&] { return pLoadFromFile(path, error); });
}

CImage* CImageLibrary::pLoadItemByKey(CImageItemProvider* provider, const char16_t* name,
                                      const char16_t* secondName, CImageKeyObject* key, CXError* error,
                                      bool matching) noexcept {
  // Here the key object can choose by provider and both names, the same three values that identify
  // the picture in the cache key.
  CImageSettings* settings = pSettingsOf(key, provider, name, secondName);
  return pLoadCached(CImageCache::ProviderKey(provider, name, secondName, settings, kKeyedSettings), settings,
                     matching, [&] { return pLoadFromItemProvider(provider, name, secondName, error); });
}

CImageInterface* CImageLibrary::LoadFromFileByKeyI(const char16_t* path, CImageKeyObject* key,
                                                   CXError* error) noexcept {
  return InterfaceOf(pLoadFileByKey(path, key, error, false));
}

CImageInterface* CImageLibrary::LoadFromFileMatchI(const char16_t* path, CImageKeyObject* key,
                                                   CXError* error) noexcept {
  // The only difference from LoadFromFileByKeyI is true for matching.
  return InterfaceOf(pLoadFileByKey(path, key, error, true));
}

CImageInterface* CImageLibrary::LoadFromProviderByKeyI(CImageDataProvider* provider, const char16_t* name,
                                                       const char16_t* secondName, CImageKeyObject* key,
                                                       CXError* error) noexcept {
  // Data providers take the keyed settings but pass false for matching, so the newly loaded
  // picture is the one returned.
  CImageSettings* settings = pSettingsOf(key, provider, name, secondName);
  return InterfaceOf(
      pLoadCached(CImageCache::ProviderKey(provider, name, secondName, settings, kKeyedSettings), settings, false,
                  [&] { return pLoadFromProvider(provider, name, secondName, error); }));
}

CImageInterface* CImageLibrary::LoadFromItemProviderByKeyI(CImageItemProvider* provider, const char16_t* name,
                                                           const char16_t* secondName, CImageKeyObject* key,
                                                           CXError* error) noexcept {
  return InterfaceOf(pLoadItemByKey(provider, name, secondName, key, error, false));
}

CImageInterface* CImageLibrary::LoadFromItemProviderMatchI(CImageItemProvider* provider, const char16_t* name,
                                                           const char16_t* secondName, CImageKeyObject* key,
                                                           CXError* error) noexcept {
  return InterfaceOf(pLoadItemByKey(provider, name, secondName, key, error, true));
}

// Asks the provider to fill a buffer and decodes the picture from it. The buffer belongs to this
// call and is freed on return.
CImage* CImageLibrary::pLoadFromListProvider(CImageListProvider* provider, const char16_t* name,
                                             CXError* error) noexcept {
  if (!provider) return nullptr;
  std::vector<uint8_t> buffer;
  int32_t word = 0;
  // An empty buffer counts as a failure even when the provider reports success. The size limit
  // protects the cast below: 4294967297 bytes would otherwise be passed on as 1.
  if (!provider->bFillChosen(name, buffer, &word, error) || buffer.empty() || buffer.size() > UINT32_MAX) return nullptr;
  return pLoadFromMemory(name, buffer.data(), uint32_t(buffer.size()), error);
}

CImage* CImageLibrary::pLoadListed(CImageListProvider* provider, const char16_t* name, CImageSettings* settings,
                                   uint32_t variant, CXError* error) noexcept {
  // Without settings the cache is left out entirely, so each such call asks the provider again and
  // the new picture is not listed by this function.
  if (!settings) return pLoadFromListProvider(provider, name, error);
  // The name goes into the key's second name and the first stays null, unlike the other provider
  // loads, which fill the first name as well.
  return pLoadCached(CImageCache::ProviderKey(provider, nullptr, name, settings, variant), settings, false,
                     [&] { return pLoadFromListProvider(provider, name, error); });
}

CImageInterface* CImageLibrary::LoadFromListProviderI(CImageListProvider* provider, const char16_t* name,
                                                      CImageSettings* settings, CXError* error) noexcept {
  return InterfaceOf(pLoadListed(provider, name, settings, kOwnSettings, error));
}

// Differs from LoadFromListProviderI only in the variant. Although it uses the keyed variant, the
// settings come straight from the caller and no key object is asked.
CImageInterface* CImageLibrary::LoadFromListProviderI2(CImageListProvider* provider, const char16_t* name,
                                                       CImageSettings* settings, CXError* error) noexcept {
  return InterfaceOf(pLoadListed(provider, name, settings, kKeyedSettings, error));
}
