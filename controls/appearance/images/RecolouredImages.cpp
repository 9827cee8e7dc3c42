/*
 * Recolours bitmap palettes and shares both the resulting bytes and the images made from them. A
 * request looks in the image cache first; on a miss a temporary bitmap object takes its bytes from
 * the data cache or recolours the resource, the factory makes an image of them, and the bitmap
 * object is released. Uses are counted in the cache entries and holders, and the last one removes
 * its entry. The counts and maps have no lock here, so calls on one set of caches must not
 * overlap.
 */
#include "controls/appearance/images/RecolouredImages.h"

#include <cstring>
#include <new>

#include "common/component/ImageInterfaces.h"
#include "controls/appearance/images/LibraryResources.h"
#include "controls/objectmodel/application/Application.h"

namespace {

constexpr size_t kFileHeaderSize = 14, kInfoHeaderSize = 40;

// The key colours as palette colours (0xRRGGBB), in the order of the
// positions, and the key slot of each one's replacement (-1: kept).
constexpr uint32_t kKeyColours[CRecolouredBitmap::kKeyCount] = {0x808080, 0xFFFFFF, 0xC0C0C0, 0xFFFF00,
                                                                0x00FF00, 0xFF0000, 0xFF00FF, 0x000000};
// The two orders differ at the start: key 0 (0x808080) takes colour 1 and key 1 (0xFFFFFF) takes
// colour 0. Because magenta has no replacement, black, key 7, takes colour 6.
constexpr int32_t kReplacementSlot[CRecolouredBitmap::kKeyCount] = {1, 0, 2, 3, 4, 5, -1, 6};

// Joins the bytes lowest first, so neither alignment nor the machine's byte order matters: 36 04
// 00 00 (hexadecimal) reads as 0x436.
uint32_t nRead(const uint8_t* at, int bytes) noexcept {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= uint32_t(at[i]) << (8 * i);
  return value;
}

// The palette size that a bit count implies: 2, 16, 256 or none.
uint32_t nDefaultColours(uint32_t bitCount) noexcept {
  switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

// Records the key colours' positions (a later entry of a colour wins) and
// writes the replacements into the palette.
void Recolour(CRecolouredBitmap& bitmap, std::vector<uint8_t>& file, size_t palette, uint32_t entries) noexcept {
  bitmap.Positions.fill(-1);
  for (uint32_t entry = 0; entry < entries; ++entry) {
    const uint8_t* at = &file[palette + 4 * entry];
    // Palette entries hold blue, green, red; this turns them into the 0xRRGGBB form of the key
    // colours.
    const uint32_t colour = uint32_t(at[2]) << 16 | uint32_t(at[1]) << 8 | at[0];
    for (int32_t key = 0; key < CRecolouredBitmap::kKeyCount; ++key)
      if (colour == kKeyColours[key]) bitmap.Positions[size_t(key)] = int32_t(entry);
  }
  // Replacing waits until all positions are known. Otherwise a replacement that equals a later key
  // colour, such as grey turned into 0xFFFFFF, could be taken for that key.
  for (int32_t key = 0; key < CRecolouredBitmap::kKeyCount; ++key) {
    const int32_t position = bitmap.Positions[size_t(key)];
    if (position < 0 || kReplacementSlot[key] < 0) continue;
    const uint32_t colour = bitmap.Colours()[size_t(kReplacementSlot[key])];
    uint8_t* at = &file[palette + 4 * size_t(position)];
    // The replacement has blue in its high byte: 0x00C08040 is written as C0, 80, 40.
    at[0] = uint8_t(colour >> 16), at[1] = uint8_t(colour >> 8), at[2] = uint8_t(colour);
  }
}

}  // namespace

bool bSameBitmapKey(const SBitmapKey& first, const SBitmapKey& second) noexcept {
  // Comparing raw memory works because the key has no padding: one 4-byte id and seven 4-byte
  // colours fill its 32 bytes.
  return std::memcmp(&first, &second, sizeof(SBitmapKey)) == 0;
}

size_t SBitmapKeyHash::operator()(const SBitmapKey& key) const noexcept {
  size_t hash = size_t(uint32_t(key.resource));
  for (uint32_t colour : key.colours) hash = hash * 31 + colour;
  return hash;
}

CImageFactory* CRecolourCaches::pFactory() const noexcept {
  if (factory_) return factory_;
  CApplication* application = pTheApplication();
  return application ? application->pImageFactory() : nullptr;
}

CRecolourCaches& LibraryRecolourCaches() noexcept {
  static CRecolourCaches caches;
  return caches;
}

bool bBindImageModule(CRecolourCaches& caches) noexcept { return caches.pFactory() != nullptr; }

bool bCachingAllowed(CRecolourCaches& caches) noexcept { return bBindImageModule(caches); }

SharedBytes LoadResourceBitmap(CRecolouredBitmap& bitmap, int32_t resource) noexcept {
  return RecolourBitmapFile(bitmap, FindLibraryResource(kBitmapResourceType, resource));
}

SharedBytes RecolourBitmapFile(CRecolouredBitmap& bitmap, std::span<const uint8_t> found) noexcept {
  bitmap.Positions.fill(-1);
  // The fixed fields read below all lie within these first 54 bytes.
  if (found.size() < kFileHeaderSize + kInfoHeaderSize) return nullptr;
  const uint8_t* info = found.data() + kFileHeaderSize;
  const uint32_t infoSize = nRead(info, 4), bitCount = nRead(info + 14, 2), imageSize = nRead(info + 20, 4);
  // A colour count of zero stands for the full palette of the bit count, for example 256 entries
  // at 8 bits.
  const uint32_t colours = nRead(info + 32, 4) ? nRead(info + 32, 4) : nDefaultColours(bitCount);
  // Summed in 64 bits so that large header values cannot wrap round and pass the size check. With
  // 16 colours and 320 pixel bytes it is 14 + 40 + 64 + 320 = 438.
  const uint64_t length = kFileHeaderSize + uint64_t(infoSize) + 4 * uint64_t(colours) + imageSize;
  if (infoSize < kInfoHeaderSize || length > found.size()) return nullptr;
  try {
    auto file = std::make_shared<std::vector<uint8_t>>(found.begin(), found.begin() + ptrdiff_t(length));
    // Only the palette itself is walked: its entries, as many as a bit
    // count of 1, 4 or 8 allows.
    const uint32_t entries = colours < nDefaultColours(bitCount) ? colours : nDefaultColours(bitCount);
    Recolour(bitmap, *file, kFileHeaderSize + infoSize, entries);
    return file;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

CRecolouredBitmap::CRecolouredBitmap(CRecolourCaches& caches, int32_t resource, const RecolourColours& colours) noexcept
    : caches_(caches), resource_(resource), colours_(colours) {
  Positions.fill(-1);
}

CRecolouredBitmap::~CRecolouredBitmap() { ReleaseData(); }

int32_t CRecolouredBitmap::Release() noexcept {
  const int32_t left = --references_;
  if (left == 0) delete this;
  return left;
}

// Counts this object as one holder of the cache entry, so each call needs its own ReleaseData
// before the next.
void CRecolouredBitmap::LoadData() noexcept {
  const SBitmapKey key = Key();
  auto cached = caches_.Data.find(key);
  if (cached != caches_.Data.end()) {
    shared_ = cached->second.bytes;
    ++cached->second.references;
  } else {
    shared_ = LoadResourceBitmap(*this, resource_);
    try {
      if (shared_ && bCachingAllowed(caches_)) caches_.Data.emplace(key, CRecolourCaches::SDataEntry{shared_, 1});
    } catch (const std::bad_alloc&) {
    }  // the bytes stay this object's own
  }
  try {
    // A failed load or copy shows as empty bytes, from which pGetRecolouredImage makes no image.
    if (shared_) bytes_ = *shared_;
  } catch (const std::bad_alloc&) {
    bytes_.clear();
  }
}

void CRecolouredBitmap::ReleaseData() noexcept {
  // The pointer is reset at the end, so a second call, such as the destructor's after an explicit
  // one, does nothing.
  if (!shared_) return;
  bytes_ = {};
  auto cached = caches_.Data.find(Key());
  // The bytes may never have entered the cache; comparing the pointers keeps this object from
  // lowering the count of an entry that others hold under the same key.
  if (cached != caches_.Data.end() && cached->second.bytes == shared_ && --cached->second.references == 0)
    caches_.Data.erase(cached);
  shared_.reset();
}

CSharedImage* pGetRecolouredImage(CRecolourCaches& caches, int32_t resource, const RecolourColours& colours,
                                  int32_t* madeNew) noexcept {
  *madeNew = 0;
  const SBitmapKey key{resource, colours};
  const bool sharing = bCachingAllowed(caches);
  auto cached = sharing ? caches.Images.find(key) : caches.Images.end();
  if (cached != caches.Images.end()) {
    CSharedImage* holder = cached->second;
    // The image reference and the use count rise together, because each release gives back one of
    // both.
    holder->pImage->AddRef();
    ++holder->nUses;
    return holder;
  }
  auto* bitmap = new (std::nothrow) CRecolouredBitmap(caches, resource, colours);
  auto* holder = bitmap ? new (std::nothrow) CSharedImage : nullptr;
  if (!holder) {
    if (bitmap) bitmap->Release();
    return nullptr;
  }
  bitmap->LoadData();
  const std::vector<uint8_t>& bytes = bitmap->Bytes();
  if (caches.pFactory() && !bytes.empty())
    holder->pImage = caches.pFactory()->LoadFromMemoryI(nullptr, bytes.data(), uint32_t(bytes.size()), nullptr);
  bitmap->Release();  // the bytes stay in the data cache while shared
  // Failures are not cached, so a later request tries again.
  if (!holder->pImage) {
    delete holder;
    return nullptr;
  }
  try {
    if (sharing) caches.Images.emplace(key, holder);
  } catch (const std::bad_alloc&) {
  }  // the holder is then this caller's alone
  *madeNew = 1;
  return holder;
}

void ReleaseRecolouredImage(CRecolourCaches& caches, int32_t resource, const RecolourColours& colours,
                            CSharedImage* holder) noexcept {
  if (!holder) return;
  if (bCachingAllowed(caches)) {
    // The resource and colours must be those the holder was obtained with; under another key it is
    // not found and nothing is given back.
    auto cached = caches.Images.find(SBitmapKey{resource, colours});
    if (cached == caches.Images.end() || cached->second != holder) return;
    // The entry goes before the holder is deleted below, so that the cache never keeps a pointer
    // to a deleted holder.
    if (holder->nUses == 1) caches.Images.erase(cached);
  }
  holder->pImage->Release();
  if (--holder->nUses == 0) delete holder;
}
