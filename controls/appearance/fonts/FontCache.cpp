/*
 * Shares font handles among equal fonts by counting references. pHold hashes a font with its
 * resolution, character set and zoom into a bucket and returns the matching entry, or a new one
 * whose handle is still 0. Release takes one reference back and, at the last one, removes the
 * entry and deletes its handle. Both work under the cache's lock, and each entry obtained from
 * pHold needs one Release.
 */
#include "controls/appearance/fonts/FontCache.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "controls/objectmodel/library/StaticObjects.h"
#include "platform/gdi/Objects.h"

namespace gdi = platform::gdi;

namespace {

constexpr size_t kPrefixBytes = 28;

size_t nFaceLength(const gdi::LogFont& font) noexcept {
  // The limit of 32 also ends the count for a face that fills its whole field and has no
  // terminator.
  size_t n = 0;
  while (n < 32 && font.faceName[n]) ++n;
  return n;
}

}  // namespace

// Only at the process's end: the platform's handles may be gone already, so
// the entries still held are freed without their handles.
CFontCache::~CFontCache() {
  for (auto& bucket : buckets_)
    for (FontCacheEntry* entry : bucket) delete entry;
}

uint32_t CFontCache::nHash(const gdi::LogFont& font, int32_t resolution, uint8_t charset, int32_t zoom) noexcept {
  uint8_t bytes[kPrefixBytes + 64];
  std::memcpy(bytes, &font, kPrefixBytes);
  const size_t face = nFaceLength(font);
  // Only the characters before the terminator are hashed, as bSameLogFont compares no others;
  // leftovers behind it would otherwise send equal fonts to different buckets and give them two
  // entries.
  std::memcpy(bytes + kPrefixBytes, font.faceName, face * 2);
  uint32_t h = 0;
  for (size_t i = 0; i < kPrefixBytes + face * 2; ++i) h = (h + bytes[i]) ^ uint32_t(i);
  return h + charset + uint32_t(zoom) + uint32_t(resolution);
}

bool CFontCache::bSameLogFont(const gdi::LogFont& a, const gdi::LogFont& b) noexcept {
  if (std::memcmp(&a, &b, kPrefixBytes) != 0) return false;
  const size_t n = nFaceLength(a);
  return n == nFaceLength(b) && std::memcmp(a.faceName, b.faceName, n * 2) == 0;
}

FontCacheEntry* CFontCache::pHold(const gdi::LogFont& font, int32_t resolution, uint8_t charset, int32_t zoom) noexcept {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  auto& bucket = buckets_[nHash(font, resolution, charset, zoom) % kBuckets];
  for (FontCacheEntry* entry : bucket)
    if (entry->resolution == resolution && entry->charset == charset && entry->zoom == zoom &&
        bSameLogFont(entry->font, font)) {
      ++entry->references;
      return entry;
    }
  auto* entry = new (std::nothrow) FontCacheEntry{font, resolution, charset, zoom, 0, 1};
  if (!entry) return nullptr;
  bucket.push_back(entry);
  return entry;
}

void CFontCache::Release(FontCacheEntry* entry) noexcept {
  if (!entry) return;
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (--entry->references > 0) return;
  // The entry leaves its bucket before it is deleted, so a later pHold cannot find a dangling
  // pointer. Searching all buckets spares hashing the key again.
  for (auto& bucket : buckets_) bucket.erase(std::remove(bucket.begin(), bucket.end(), entry), bucket.end());
  if (entry->handle) gdi::DeleteObject(entry->handle);
  delete entry;
}

size_t CFontCache::nEntries() const noexcept {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  size_t n = 0;
  for (const auto& bucket : buckets_) n += bucket.size();
  return n;
}

CFontCache* pFontCache() noexcept { return &SharedFontCache(); }
