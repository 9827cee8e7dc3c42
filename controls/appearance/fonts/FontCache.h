#pragma once
// The process-wide cache of font handles: fonts that would create the same
// handle (same design font, resolution, character set and zoom) share one
// entry, which creates its handle on first use and deletes it when its last
// font lets it go. One re-entrant lock guards the cache and its entries.
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/gdi/Records.h"

struct FontCacheEntry {
  platform::gdi::LogFont font;
  int32_t resolution;
  uint8_t charset;
  int32_t zoom;
  platform::gdi::Hgdi handle;
  int32_t references;
};

class CFontCache {
 public:
  static constexpr uint32_t kBuckets = 31;
  CFontCache() : buckets_(kBuckets) {}
  ~CFontCache();
  CFontCache(const CFontCache&) = delete;
  CFontCache& operator=(const CFontCache&) = delete;

  // The entry of a key with one more reference, made when missing; null
  // when it cannot be made.
  FontCacheEntry* pHold(const platform::gdi::LogFont& font, int32_t resolution, uint8_t charset, int32_t zoom) noexcept;
  // One reference less; the last removes the entry and deletes its handle.
  void Release(FontCacheEntry* entry) noexcept;
  size_t nEntries() const noexcept;
  uint32_t nBucketCount() const noexcept { return uint32_t(buckets_.size()); }
  std::recursive_mutex& Lock() noexcept { return lock_; }

  static uint32_t nHash(const platform::gdi::LogFont& font, int32_t resolution, uint8_t charset, int32_t zoom) noexcept;
  // The 28-byte prefix and the whole face name agree.
  static bool bSameLogFont(const platform::gdi::LogFont& a, const platform::gdi::LogFont& b) noexcept;

 private:
  mutable std::recursive_mutex lock_;
  std::vector<std::vector<FontCacheEntry*>> buckets_;
};

// The library's cache (SharedFontCache), built with the library's static objects.
CFontCache* pFontCache() noexcept;
