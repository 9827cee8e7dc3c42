#pragma once
// The library's bitmaps in a control's own colours: eight key colours of a
// "BIN" bitmap's palette are replaced (magenta is found but kept) and the
// result is shared. The recoloured bytes are shared through the data cache
// and the image objects made from them through the image cache, both keyed
// by the resource and the seven colours; nothing is shared while the image
// component is not available.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

class CImageFactory;
class CImageInterface;

// Replacement colours (0x00BBGGRR) of white, grey, light grey, yellow,
// green, red and black, in that order.
using RecolourColours = std::array<uint32_t, 7>;

struct SBitmapKey {
  int32_t resource = 0;
  RecolourColours colours{};
};
static_assert(sizeof(SBitmapKey) == 32);

// The keys are equal byte for byte.
bool bSameBitmapKey(const SBitmapKey& first, const SBitmapKey& second) noexcept;

struct SBitmapKeyHash {
  size_t operator()(const SBitmapKey& key) const noexcept;
};
struct SBitmapKeyEqual {
  bool operator()(const SBitmapKey& a, const SBitmapKey& b) const noexcept { return bSameBitmapKey(a, b); }
};

using SharedBytes = std::shared_ptr<const std::vector<uint8_t>>;

// What the controls are handed: the image object made from the recoloured
// bytes and its count of uses.
class CSharedImage {
 public:
  CSharedImage() noexcept = default;
  CSharedImage(const CSharedImage&) = delete;
  CSharedImage& operator=(const CSharedImage&) = delete;
  virtual ~CSharedImage() = default;

  int32_t nUses = 1;
  CImageInterface* pImage = nullptr;  // one reference per use
};

// The caches of the application, and its binding of the image component.
class CRecolourCaches {
 public:
  struct SDataEntry {
    SharedBytes bytes;
    int32_t references = 1;
  };
  CRecolourCaches() noexcept = default;
  CRecolourCaches(const CRecolourCaches&) = delete;
  CRecolourCaches& operator=(const CRecolourCaches&) = delete;

  // The image component's factory: the given one, else the application's
  // (bound there on first use); null when the component is not available.
  void SetFactory(CImageFactory* factory) noexcept { factory_ = factory; }
  CImageFactory* pFactory() const noexcept;

  std::unordered_map<SBitmapKey, SDataEntry, SBitmapKeyHash, SBitmapKeyEqual> Data;
  std::unordered_map<SBitmapKey, CSharedImage*, SBitmapKeyHash, SBitmapKeyEqual> Images;

 private:
  CImageFactory* factory_ = nullptr;  // not owned
};

// The caches of the process: they outlive every control that holds
// bitmaps or images of theirs.
CRecolourCaches& LibraryRecolourCaches() noexcept;

// Whether the image component's factory is bound.
bool bBindImageModule(CRecolourCaches& caches) noexcept;
// Sharing is allowed while the image component is available.
bool bCachingAllowed(CRecolourCaches& caches) noexcept;

// One recoloured copy of a library bitmap (counted; starts at 1).
class CRecolouredBitmap {
 public:
  // Palette positions of the key colours, -1 when absent.
  enum KeyColour : int32_t { kGrey, kWhite, kLightGrey, kYellow, kGreen, kRed, kMagenta, kBlack, kKeyCount };

  CRecolouredBitmap(CRecolourCaches& caches, int32_t resource, const RecolourColours& colours) noexcept;
  CRecolouredBitmap(const CRecolouredBitmap&) = delete;
  CRecolouredBitmap& operator=(const CRecolouredBitmap&) = delete;

  int32_t AddRef() noexcept { return ++references_; }
  int32_t Release() noexcept;

  // Takes the recoloured bytes from the data cache, or loads them (and
  // shares them while caching is allowed), then makes the private copy.
  void LoadData() noexcept;
  // Gives the bytes back: a shared entry is freed with its last holder.
  void ReleaseData() noexcept;

  SBitmapKey Key() const noexcept { return {resource_, colours_}; }
  const RecolourColours& Colours() const noexcept { return colours_; }
  const std::vector<uint8_t>& Bytes() const noexcept { return bytes_; }
  std::array<int32_t, kKeyCount> Positions{};

 private:
  ~CRecolouredBitmap();

  CRecolourCaches& caches_;
  int32_t references_ = 1;
  int32_t resource_;
  RecolourColours colours_;
  std::vector<uint8_t> bytes_;  // the private copy
  SharedBytes shared_;
};

// The library bitmap of that id as a bitmap file in the bitmap's colours:
// its key colours' palette positions recorded in the bitmap object. Null
// when the resource is missing or damaged.
SharedBytes LoadResourceBitmap(CRecolouredBitmap& bitmap, int32_t resource) noexcept;
// The same over the bytes of a bitmap file: a copy as long as its headers
// say, its palette recoloured.
SharedBytes RecolourBitmapFile(CRecolouredBitmap& bitmap, std::span<const uint8_t> found) noexcept;

// The image of the resource in those colours: the cached holder (made-new
// 0) or a new one (made-new 1); null when it cannot be made.
CSharedImage* pGetRecolouredImage(CRecolourCaches& caches, int32_t resource, const RecolourColours& colours,
                                  int32_t* madeNew) noexcept;
// Gives one use of the holder back; a holder that is not the one cached
// under its key is left alone.
void ReleaseRecolouredImage(CRecolourCaches& caches, int32_t resource, const RecolourColours& colours,
                            CSharedImage* holder) noexcept;
