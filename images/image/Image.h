#pragma once
// One loaded picture: counted, sharing its pixels (CDibData), bound to its
// display settings and drawn on device contexts. The image is its own
// interface object: the interface's references are the image's.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "common/component/ImageInterfaces.h"
#include "images/image/ImageAnimation.h"

class CDibData;
class CImageCache;
class CImageLibrary;
class CXError;

// Image kinds this component reads.
inline constexpr int32_t kKindBmp = 1;
inline constexpr int32_t kKindJpeg = 2;
inline constexpr int32_t kKindGif = 3;
inline constexpr int32_t kKindPng = 8;
inline constexpr int32_t kKindIcon = 9;

// Held for the whole of every image drawing, whatever the image: images
// share settings and pixels across the language's threads.
std::mutex& ImageDrawingLock() noexcept;

// The base of the image kinds: a kind gives its number and its reader.
class CImage : public CImageInterface {
 public:
  // The interface with one more reference.
  CImageInterface* pInterface() noexcept;
  // Reads the picture with the kind's reader; mode 3: a packed DIB. A
  // reader that keeps its own error details hands them to `error`.
  bool bRead(const uint8_t* data, size_t size, uint32_t mode, CXError* error) noexcept;
  // Reads what the kind needs for the size and depth: the whole picture but
  // for JPEG, whose header alone gives its size and no pixels.
  bool bReadHeader(const uint8_t* data, size_t size, uint32_t mode, CXError* error) noexcept;
  // One more reference unless the image is already being destroyed.
  bool bTryAddRef() noexcept;
  // A new image of the same kind sharing these pixels, with a copy of the
  // display state (rectangles, grid, transparency, animation, alpha); null
  // when memory runs out.
  CImage* pCopy() noexcept;
  // The cache that lists the image, and the key it is listed under (the
  // image's destructor takes it off the list).
  void RememberCache(CImageCache* cache, const std::vector<uint8_t>* key) noexcept;
  void ForgetCache() noexcept;
  // The library that made the image (its copies keep it): it renders the
  // image's thumbnails.
  void SetLibrary(CImageLibrary* library) noexcept { m_library = library; }
  const std::vector<uint8_t>* pCacheKey() const noexcept { return m_cacheKey; }
  // The decoded pixels; null before a read.
  const CDibData* pPixels() const noexcept { return m_pixels; }
  // The format name, cell width, cell height and bits per pixel, built on
  // the first request and kept.
  const std::u16string& Description() noexcept;

  void Destroy() noexcept override;
  int32_t AddRef() noexcept override;
  int32_t Release() noexcept override;
  void* pImage() noexcept override;
  void ShareSettings(CImageSettings* settings) noexcept override;
  void SetSourceRect(const platform::gdi::Rect* rect) noexcept override;
  void SetDestRect(const platform::gdi::Rect* rect) noexcept override;
  void GetSize(int32_t* size) noexcept override;
  int32_t nCellWidth() noexcept override;
  int32_t nCellHeight() noexcept override;
  bool bDraw(platform::gdi::Hdc dc) noexcept override;
  bool DrawToDevice(platform::gdi::Hdc dc) noexcept override;
  bool DrawToDeviceWithPainter(platform::gdi::Hdc dc, CImageBackgroundPainter* painter) noexcept override;
  // The disabled look (ImageDisabled.cpp).
  bool DrawDisabled(platform::gdi::Hdc dc) noexcept override;
  bool DrawDisabled2(platform::gdi::Hdc dc) noexcept override { return DrawDisabled(dc); }
  CImageSettings* pSettings() noexcept override;
  uintptr_t hDeviceBitmap() noexcept override { return hGetBitmap(); }
  // The device bitmap of the picture (24 or 32 bits a pixel), built on the
  // first request and kept until the pixels change; 0 without pixels.
  platform::gdi::Hgdi hGetBitmap() noexcept;
  int32_t SetOffscreenComposition(int32_t flag) noexcept override;
  void GetDestRect(platform::gdi::Rect* rect) noexcept override;
  void GetClipRect(platform::gdi::Rect* rect) noexcept override;
  int32_t nKind() noexcept override;
  void SetAlphaOptions(int32_t thresholdMode, uint32_t options) noexcept override;
  int32_t nBitsPerPixel() noexcept override;
  void SetAlphaOptions2(int32_t thresholdMode, uint32_t options) noexcept override;
  CBinaryStream* WriteDisplayState() noexcept override;
  bool ReadDisplayState(CBinaryStream* stream) noexcept override;
  int32_t nImageCount() noexcept override;
  bool bBitmapDescription(ImageBitmapDescription* out) noexcept override;
  CImageInterface* pCopyImage() noexcept override;
  bool bHasAlpha() noexcept override;
  int32_t Release2() noexcept override;
  void DeletingDestructor(uint32_t flags) noexcept override;

  // The image's own state, answered through its interface (ImageState.cpp).
  int32_t SetCurrentCell(int32_t number) noexcept override;
  const char16_t* DescriptionText() noexcept override;
  uintptr_t hIcon() noexcept override { return 0; }
  int32_t SetClipRectOwnerless(const platform::gdi::Rect* rect) noexcept override;
  bool Resolution(int32_t* x, int32_t* y) noexcept override;
  void SetClipRect(const platform::gdi::Rect* rect, int32_t owner1, int32_t owner2) noexcept override;
  void GetClipRectAndOwner(platform::gdi::Rect* rect, int32_t* owner1, int32_t* owner2) noexcept override;
  void SetOwnTransparency(int32_t mode, uint32_t colour) noexcept override;
  const char16_t* EmptyText() noexcept override { return u""; }
  int32_t NotOffered43(uintptr_t, uintptr_t, uintptr_t, CXError* error) noexcept override;
  int32_t NotOffered44(uintptr_t, uintptr_t, uintptr_t, uintptr_t, CXError* error) noexcept override;
  int32_t NotOffered45(uintptr_t, uintptr_t, uintptr_t, CXError* error) noexcept override;
  bool bIsTransparent() noexcept override;
  bool bFits(int32_t height, int32_t width) noexcept override;
  int32_t nCellColumns() noexcept override { return m_cellColumns; }
  int32_t nCellRows() noexcept override { return m_cellRows; }
  bool bSettingsFillArea() noexcept override;
  int32_t nTransparencyMode() noexcept override;
  void GetCellRect(platform::gdi::Rect* rect) noexcept override;
  bool bHasTransparency() noexcept override;
  void GetAlphaOptions(int32_t* thresholdMode, uint32_t* options) noexcept override;
  const void* pColourTable() noexcept override;
  void FitRect(platform::gdi::Rect* rect) noexcept override;
  CImageInterface* Thumbnail(const int32_t* size, uint32_t colour) noexcept override;
  uint64_t nPixelStamp() noexcept override;

  // The frames played with a window timer (ImageAnimationTimer.cpp).
  bool bAnimationStep(platform::ui::Hwnd window) noexcept override;
  uint32_t nAnimationStart(platform::ui::Hwnd window, uint32_t timerId) noexcept override;
  int32_t nAnimationTick(uint32_t timerId) noexcept override;
  void AnimationStop() noexcept override;
  bool bAnimates() noexcept override { return m_animation.bAnimates(); }

  // The grid of equal cells the picture holds (a GIF's frames are its rows).
  int32_t nGridColumns() const noexcept { return m_cellColumns; }
  int32_t nGridRows() const noexcept { return m_cellRows; }
  const CImageAnimation& AnimationState() const noexcept { return m_animation; }
  // The transparency the picture itself declares: mode 4 with its colour, or
  // 1 (none).
  int32_t nOwnTransparencyMode() const noexcept { return m_ownTransparencyMode; }
  uint32_t nOwnTransparentColour() const noexcept { return m_ownTransparentColour; }
  bool bTransparentColourFlag() const noexcept { return m_transparentColourFlag; }

 protected:
  CImage(int32_t kind, uint32_t formatName) noexcept : m_formatName(formatName), m_kind(kind) {}
  virtual ~CImage();
  // An empty image of the same kind.
  virtual CImage* pNewEmpty() const noexcept = 0;
  // The kind's reader: fills `pixels`, tells whether they carry alpha.
  virtual bool bReadPixels(const uint8_t* data, size_t size, uint32_t mode, CDibData& pixels, bool* alpha,
                           CXError* error) noexcept = 0;
  // The reader of the size and depth; the whole reader unless a kind has
  // a lighter one.
  virtual bool bReadHeaderPixels(const uint8_t* data, size_t size, uint32_t mode, CDibData& pixels, bool* alpha,
                                 CXError* error) noexcept {
    return bReadPixels(data, size, mode, pixels, alpha, error);
  }
  // Shows other pixels (the image takes the reference): the source becomes
  // their first cell.
  void ReplacePixels(CDibData* pixels, bool alpha) noexcept;
  void ReleaseBitmap() noexcept;
  void SetGrid(int32_t columns, int32_t rows) noexcept;
  void SetDeclaredTransparency(int32_t mode, uint32_t colour) noexcept;
  void SetTransparentColourFlag(bool flag) noexcept { m_transparentColourFlag = flag; }
  CImageAnimation& EditAnimation() noexcept { return m_animation; }

 private:
  // The part of the picture drawn: the settings' current cell of the grid
  // inside the source rectangle, clamped to the picture; a crop is drawn
  // whole (empty when there are no pixels).
  platform::gdi::Rect CellRect() const noexcept;
  // The drawing under the settings; `painter`, when given, paints what lies
  // under a transparent picture instead of the target being read back.
  bool bDrawThrough(platform::gdi::Hdc dc, CImageBackgroundPainter* painter) noexcept;
  // Kills a running animation timer and forgets its id and window.
  void KillAnimationTimer() noexcept;
  // Sets the timer with the current frame's delay; its id, 0 on failure.
  uint32_t nSetAnimationTimer(platform::ui::Hwnd window, uint32_t timerId) noexcept;
  // Selects the current frame and invalidates the destination in `window`.
  void ShowFrame(platform::ui::Hwnd window) noexcept;
  using Reader = bool (CImage::*)(const uint8_t*, size_t, uint32_t, CDibData&, bool*, CXError*) noexcept;
  bool bReadWith(Reader reader, const uint8_t* data, size_t size, uint32_t mode, CXError* error) noexcept;

  std::atomic<int32_t> m_references{1};
  CImageCache* m_cache = nullptr;
  CImageLibrary* m_library = nullptr;
  const std::vector<uint8_t>* m_cacheKey = nullptr;
  CImageSettings* m_settings = nullptr;
  platform::gdi::Rect m_dest{};
  platform::gdi::Rect m_source{};
  platform::gdi::Rect m_clip{};
  CImageAnimation m_animation;
  uint32_t m_timerId = 0;  // of the running animation timer, 0 when none
  platform::ui::Hwnd m_timerWindow = 0;
  int32_t m_cellColumns = 1;
  int32_t m_cellRows = 1;
  int32_t m_ownTransparencyMode = 1;
  uint32_t m_ownTransparentColour = 0xFF00FF;
  int32_t m_ownerWords[2] = {-1, -1};
  CDibData* m_pixels = nullptr;
  platform::gdi::Hgdi m_bitmap = 0;
  int32_t m_offscreen = 1;
  int32_t m_alpha = 0;
  int32_t m_alphaThresholdMode = 0;
  uint32_t m_alphaOptions = 0;
  bool m_transparentColourFlag = false;
  std::u16string m_description;
  uint32_t m_formatName;
  int32_t m_kind;
};
