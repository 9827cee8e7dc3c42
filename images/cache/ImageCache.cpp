/*
 * Lists loaded images under byte-string keys in a hash map that stores both key and image as plain
 * integers holding pointers. Adding an image makes a heap copy of the key, and the map and the
 * image share that one copy until the entry goes. Since being listed does not keep an image alive,
 * a lookup must first win a reference before it uses what it found. Lookups, additions and
 * removals run under one recursive lock, so a thread already holding it through Lock() can call
 * them.
 */
#include "images/cache/ImageCache.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/text/CodePages.h"
#include "images/image/DibData.h"
#include "images/image/Image.h"

namespace {

// A file key starts with 12 bytes of words, so the hash covers the first 88 characters of the
// path. Paths that differ only later share a hash and are told apart by bEqual.
constexpr size_t kHashedBytes = 100;

void PutWord(ImageCacheKey& key, uint32_t word) {
  uint8_t bytes[4];
  std::memcpy(bytes, &word, sizeof bytes);
  key.insert(key.end(), bytes, bytes + 4);
}

// The text in code page 1252 as a counted record (length, then the bytes).
void PutText(ImageCacheKey& key, const char16_t* text) {
  // Null text is written like empty text, as a zero length; ProviderKey marks an absent name
  // itself.
  const size_t length = text ? std::char_traits<char16_t>::length(text) : 0;
  PutWord(key, uint32_t(length));
  for (size_t i = 0; i < length; ++i) {
    // A character without a 1252 byte still adds one byte, so the length written first stays
    // right.
    uint8_t byte = '?';
    if (!bWideCharTo1252(text[i], &byte)) byte = '?';
    key.push_back(byte);
  }
}

// Words no file path's length reaches: they keep provider keys apart from
// file keys, and an absent name apart from an empty one.
constexpr uint32_t kProviderFamily = 0xFFFFFFFE;
constexpr uint32_t kNoText = 0xFFFFFFFF;

// Undoes the cast made when a key is passed to the map; the key object must still be alive.
const ImageCacheKey& KeyOf(uintptr_t key) { return *reinterpret_cast<const ImageCacheKey*>(key); }

}  // namespace

CImageCache::CImageCache() noexcept : CHashMap(kInitialBuckets, kEntriesPerBucket, 1) { bAllocBuckets(); }

CImageCache::~CImageCache() {
  uint32_t cursor = 0;
  uintptr_t value = 0, key = 0;
  while (bNext(&cursor, &value, &key)) {
    // An image may outlive the cache, so it is told to forget the cache and the key that is
    // deleted next.
    reinterpret_cast<CImage*>(value)->ForgetCache();
    delete reinterpret_cast<const ImageCacheKey*>(key);
  }
  DeleteBuckets();
}

ImageCacheKey CImageCache::FileKey(const char16_t* path, CImageSettings* settings, uint32_t variant) noexcept {
  ImageCacheKey key;
  try {
    PutWord(key, uint32_t(reinterpret_cast<uintptr_t>(settings)));
    PutWord(key, variant);
    PutText(key, path);
  } catch (const std::bad_alloc&) {
    // An empty key stands for failure: pFind treats it as a miss and bAdd refuses to list it.
    key.clear();
  }
  return key;
}

// The marker takes the third word, where a file key has its path length. Each name then adds
// either a counted record or the absent mark.
ImageCacheKey CImageCache::ProviderKey(const void* provider, const char16_t* name, const char16_t* secondName,
                                       CImageSettings* settings, uint32_t variant) noexcept {
  ImageCacheKey key;
  try {
    PutWord(key, uint32_t(reinterpret_cast<uintptr_t>(settings)));
    PutWord(key, variant);
    PutWord(key, kProviderFamily);
    PutWord(key, uint32_t(reinterpret_cast<uintptr_t>(provider)));
    // An absent name is marked, so that the two names never trade places.
    for (const char16_t* text : {name, secondName}) {
      if (text)
        PutText(key, text);
      else
        PutWord(key, kNoText);
    }
  } catch (const std::bad_alloc&) {
    key.clear();
  }
  return key;
}

// Adds the byte values to the length, so order does not count: bytes 1, 2 and bytes 2, 1 both give
// 5. Equal keys always hash alike, as the map needs.
uint32_t CImageCache::nHash(uintptr_t key) {
  const ImageCacheKey& bytes = KeyOf(key);
  uint32_t hash = uint32_t(bytes.size());
  const size_t count = std::min(bytes.size(), kHashedBytes);
  for (size_t i = 0; i < count; ++i) hash += bytes[i];
  return hash;
}

bool CImageCache::bEqual(uintptr_t first, uintptr_t second) { return KeyOf(first) == KeyOf(second); }

CImage* CImageCache::pFind(const ImageCacheKey& key, CImageSettings* settings) noexcept {
  const std::lock_guard<std::recursive_mutex> hold(m_lock);
  uintptr_t value = 0;
  if (key.empty() || !bFind(reinterpret_cast<uintptr_t>(&key), &value)) return nullptr;
  auto* listed = reinterpret_cast<CImage*>(value);
  if (!listed->bTryAddRef()) {
    // Its last holder is destroying it: the entry goes now, the load reads anew.
    delete listed->pCacheKey();
    bRemove(reinterpret_cast<uintptr_t>(&key));
    listed->ForgetCache();
    return nullptr;
  }
  // Sharing hands over the reference just won. Otherwise that reference only protects the listed
  // image while it is copied, and a failed copy comes back as null, like a miss.
  if (settings && (settings->nFlags() & kImageSettingsShared)) {
    listed->ShareSettings(settings);
    return listed;
  }
  CImage* image = listed->pCopy();
  listed->Release();
  if (image) image->ShareSettings(settings);
  return image;
}

CImage* CImageCache::pFindEqual(const CImage* image, CImageSettings* settings) noexcept {
  const std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (!image->pPixels()) return nullptr;
  // The map passes the context as a plain void pointer, so the const is cast away below and
  // restored here; the pixels are only compared.
  const auto equalPixels = [](uintptr_t value, void* context) {
    const CDibData* listed = reinterpret_cast<CImage*>(value)->pPixels();
    return listed && listed->bEquals(*static_cast<const CDibData*>(context));
  };
  auto* listed = reinterpret_cast<CImage*>(nFindValue(equalPixels, const_cast<CDibData*>(image->pPixels())));
  if (!listed || !listed->bTryAddRef()) return nullptr;
  CImage* copy = listed->pCopy();
  listed->Release();
  if (copy) copy->ShareSettings(settings);
  return copy;
}

bool CImageCache::bAdd(CImage* image, const ImageCacheKey& key, CImageSettings* settings) noexcept {
  const std::lock_guard<std::recursive_mutex> hold(m_lock);
  // Settings are attached before anything can fail, so the caller's image has them even when it
  // stays unlisted.
  image->ShareSettings(settings);
  if (key.empty()) return false;
  auto* kept = new (std::nothrow) ImageCacheKey;
  if (!kept) return false;
  try {
    *kept = key;
  } catch (const std::bad_alloc&) {
    delete kept;
    return false;
  }
  // The base class must be named, because this class's own bAdd hides it. Until the map accepts
  // the entry, the key copy belongs to this function.
  if (!CHashMap::bAdd(reinterpret_cast<uintptr_t>(kept), reinterpret_cast<uintptr_t>(image))) {
    delete kept;
    return false;
  }
  // The image gets the very pointer the map holds, which lets Remove find the entry and delete the
  // key.
  image->RememberCache(this, kept);
  return true;
}

void CImageCache::Remove(CImage* image) noexcept {
  const std::lock_guard<std::recursive_mutex> hold(m_lock);
  const ImageCacheKey* key = image->pCacheKey();
  // An image without a key is not listed, so there is nothing to undo.
  if (!key) return;
  // The entry goes first, because the map still needs the key's bytes to find it.
  bRemove(reinterpret_cast<uintptr_t>(key));
  delete key;
}
