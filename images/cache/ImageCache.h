#pragma once
// The image cache of an image library: loaded images listed under a key
// made of the request (settings identity, operation family, file path), so
// that a second load of the same picture reads nothing. The cache holds no
// reference: an image stays listed while someone holds it and leaves the
// list from its destructor.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "common/containers/HashMap.h"

class CImage;
class CImageSettings;

using ImageCacheKey = std::vector<uint8_t>;

class CImageCache final : public CHashMap {
 public:
  static constexpr uint32_t kInitialBuckets = 43;
  static constexpr uint32_t kEntriesPerBucket = 3;

  CImageCache() noexcept;
  ~CImageCache() override;

  // The key of a file load: settings identity, variant flag, path (its
  // code page 1252 text as a counted string record).
  static ImageCacheKey FileKey(const char16_t* path, CImageSettings* settings, uint32_t variant) noexcept;
  // The key of a provider load: settings identity, variant flag, the
  // provider's identity, then each name that is given.
  static ImageCacheKey ProviderKey(const void* provider, const char16_t* name, const char16_t* secondName,
                                   CImageSettings* settings, uint32_t variant) noexcept;

  // The image for a new caller when the key is listed: a copy of the listed
  // image, or the image itself with one more reference when the settings
  // ask for sharing; the settings are attached. Null on a miss.
  CImage* pFind(const ImageCacheKey& key, CImageSettings* settings) noexcept;
  // A copy, with the settings attached, of the first listed image whose
  // pixels equal the image's; null when none does.
  CImage* pFindEqual(const CImage* image, CImageSettings* settings) noexcept;
  // Lists the image under the key (the settings attached first); false when
  // memory runs out, the image then staying unlisted.
  bool bAdd(CImage* image, const ImageCacheKey& key, CImageSettings* settings) noexcept;
  // The image is going: its entry leaves the list.
  void Remove(CImage* image) noexcept;

  uint32_t nHash(uintptr_t key) override;
  bool bEqual(uintptr_t first, uintptr_t second) override;

  // Held by every cached load for its lookup, load and store, and by removals.
  std::recursive_mutex& Lock() noexcept { return m_lock; }

 private:
  std::recursive_mutex m_lock;
};
