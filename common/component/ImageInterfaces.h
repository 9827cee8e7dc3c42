#pragma once
// The image component's objects as other deliverables call them (component
// 25): the gate "MainIMG" (class id 1), the image factory it hands out, the
// image interface of a loaded picture and its display settings. Every table
// is in slot order; an entry whose operation the component does not offer
// yet answers failure (null or 0).
#include <cstdint>
#include <vector>

#include "platform/gdi/Geometry.h"
#include "platform/gdi/Records.h"
#include "platform/ui/Types.h"

class CBinaryStream;
class CRefString;
class CXError;
class CImageInterface;
class IComponentManager;
class CImageSettings;
class ITextSourceOwner;
class IXStream;

// A data provider of another component: fills the buffer with the bytes it
// keeps under a name and a second name; null on success, else its error.
class CImageDataProvider {
 public:
  virtual CXError* pFillBuffer(const char16_t* name, const char16_t* secondName,
                               std::vector<uint8_t>& buffer) noexcept = 0;

 protected:
  ~CImageDataProvider() = default;
};

// The request an item provider fills (92 bytes in the 32-bit process); the
// handle is the provider's own answer to nItemHandle(0, 0).
struct ImageItemRequest {
  uint32_t size = 92;
  const char16_t* name = nullptr;
  const char16_t* secondName = nullptr;
  uint32_t unused12 = 0;
  std::vector<uint8_t>* buffer = nullptr;
  uint32_t unused20 = 0;
  uintptr_t handle = 0;
  uint32_t unused28[16] = {};
};
static_assert(sizeof(void*) != 4 || sizeof(ImageItemRequest) == 92);

// A provider that fills a buffer from a request record.
class CImageItemProvider {
 public:
  virtual uintptr_t nItemHandle(uintptr_t first, uintptr_t second) noexcept = 0;
  // Null on success, else the provider's error.
  virtual CXError* pFillItem(ImageItemRequest& request) noexcept = 0;

 protected:
  ~CImageItemProvider() = default;
};

// A list provider of another component: its item count, and the bytes of
// a named item put into a buffer; the second form, used when the count is
// above 1, also answers a word (the reduction of the picture it gave).
// False when it has no such item.
class CImageListProvider {
 public:
  virtual int32_t nItemCount() noexcept = 0;                                                      // 0
  virtual bool bFill(const char16_t* name, std::vector<uint8_t>& buffer, CXError* error) noexcept = 0;  // 1
  virtual bool bFillWithWord(const char16_t* name, std::vector<uint8_t>& buffer, int32_t* word,
                             CXError* error) noexcept = 0;                                        // 2

  // The fill its count chooses; the plain fill leaves the word as it was.
  bool bFillChosen(const char16_t* name, std::vector<uint8_t>& buffer, int32_t* word, CXError* error) noexcept {
    return nItemCount() > 1 ? bFillWithWord(name, buffer, word, error) : bFill(name, buffer, error);
  }

 protected:
  ~CImageListProvider() = default;
};

// The record of an image another component describes (32-bit words at
// these offsets; the others are not read). The data block is a string
// handle: its byte length is the word before its first byte, at any
// byte address.
struct ImageRecord {
  uint32_t unused0[2] = {};
  const char16_t* path = nullptr;        // 8: read with kImageRecordByPath
  const char16_t* name = nullptr;        // 12: the named source's names when
  const char16_t* secondName = nullptr;  // 16: no size is requested
  uint32_t unused20[2] = {};
  ITextSourceOwner* source = nullptr;    // 28
  int32_t width = -1;                    // 32: -1 none
  int32_t height = -1;                   // 36
  const char16_t* element = nullptr;     // 40: the names when a size is
  const char16_t* elementSecond = nullptr;  // 44: requested
  uint32_t flags = 0;                    // 48
  const uint8_t* data = nullptr;         // 52: read with kImageRecordFromData
};
static_assert(sizeof(void*) != 4 || sizeof(ImageRecord) == 56);
inline constexpr uint32_t kImageRecordFromData = 1;
inline constexpr uint32_t kImageRecordByPath = 0x8000;

// What lies under a picture drawn through its pixels for a device that
// cannot be read back (a printer, a metafile): painted into `dc`, whose
// `area` (from 0, 0) stands for `destination` of the target.
class CImageBackgroundPainter {
 public:
  virtual void PaintBackground(platform::gdi::Hdc dc, const platform::gdi::Rect* destination,
                               const platform::gdi::Rect* area, uint32_t flags) noexcept = 0;

 protected:
  ~CImageBackgroundPainter() = default;
};

// The caller's object that chooses the settings of a keyed load.
class CImageKeyObject {
 public:
  virtual void KeyReserved0() noexcept = 0;  // 0-2: the caller's own
  virtual void KeyReserved1() noexcept = 0;
  virtual void KeyReserved2() noexcept = 0;
  // 3: the settings for a request, given its first three arguments (null:
  // none); the caller keeps its reference.
  virtual CImageSettings* pSettingsFor(uintptr_t first, uintptr_t second, uintptr_t third) noexcept = 0;

 protected:
  ~CImageKeyObject() = default;
};

// An operation the component does not offer yet: no effect, answers 0.
#define KP_IMAGE_UNOFFERED(name) \
  virtual uintptr_t name() noexcept { return 0; }
// A load the component does not offer yet, with the arguments its callers
// pass: no image.
#define KP_IMAGE_UNOFFERED_LOAD(name, ...) \
  virtual CImageInterface* name(__VA_ARGS__) noexcept { return nullptr; }

inline constexpr uint32_t kImageSettingsShared = 1;
// The colour argument a caller leaves out.
inline constexpr uint32_t kImageOmittedColour = 0xFBADC0DE;

// The pixel memory of an image: rows bottom-up, each `rowSize` bytes.
struct ImageBitmapDescription {
  int32_t kind = 7;
  int32_t width = 0;
  int32_t height = 0;
  int32_t rowSize = 0;
  uint16_t planes = 1;
  uint16_t bitsPerPixel = 0;
  void* bits = nullptr;
};

// Display settings attached to an image: the drawing surface a caller
// makes through the factory and attaches before drawing. A setter answers
// the previous value. The operations keep the appearance classes' order
// up to the cell counts.
class CImageSettings {
 public:
  virtual CImageSettings* pIdentity() noexcept = 0;                        // 0
  virtual int32_t AddRef() noexcept = 0;                                   // 1
  virtual int32_t Release() noexcept = 0;                                  // 2
  virtual CImageSettings* pIdentity3() noexcept = 0;                       // 3
  virtual uint32_t SetDisplayMode(uint32_t mode) noexcept = 0;             // 4
  virtual uint32_t nDisplayMode() noexcept = 0;                            // 5
  virtual uint32_t SetSecondMode(uint32_t mode) noexcept = 0;              // 6: ignored unless below 6
  virtual uint32_t nSecondMode() noexcept = 0;                             // 7
  // 8: each count clamped to 1..65535.
  virtual void SetCellCounts(int32_t columns, int32_t rows) noexcept = 0;
  virtual int32_t nFirstCellCount() noexcept = 0;                          // 9
  virtual int32_t nSecondCellCount() noexcept = 0;                         // 10
  // 11: the flags; kImageSettingsShared makes cached loads hand out the
  // cached image itself instead of a copy.
  virtual uint32_t nFlags() noexcept { return 0; }
  // 12, 13: the transparency mode (1 none, 2 default key colour, 3 the
  // top-left pixel, 4 the given colour).
  virtual int32_t SetTransparencyMode(int32_t mode) noexcept = 0;
  virtual int32_t nTransparencyMode() noexcept = 0;
  // 14, 15: the current cell, kept 0-based: set with a 1-based number
  // (answering the previous one), read 0-based.
  virtual int32_t SetCurrentCell(int32_t number) noexcept = 0;
  virtual int32_t nCurrentCell() noexcept = 0;
  // 16: whether the display mode fills the area: false for plain top-left
  // (mode 1 without alignment bits) and for tiling (mode 4).
  virtual bool bFillsArea() noexcept = 0;
  // 17, 18: the stored words as the appearance settings' record; false
  // when the settings keep no record or it does not fit.
  virtual bool bWriteRecord(CBinaryStream& /*stream*/) noexcept { return false; }
  virtual bool bReadRecord(CBinaryStream& /*stream*/) noexcept { return false; }

 protected:
  ~CImageSettings() = default;
};

// The interface of one loaded picture (74 operations).
class CImageInterface {
 public:
  virtual void Destroy() noexcept = 0;                                         // 0
  virtual int32_t AddRef() noexcept = 0;                                       // 1
  virtual int32_t Release() noexcept = 0;                                      // 2
  virtual void* pImage() noexcept = 0;                                         // 3
  virtual void ShareSettings(CImageSettings* settings) noexcept = 0;           // 4
  virtual void SetSourceRect(const platform::gdi::Rect* rect) noexcept = 0;    // 5
  virtual void SetDestRect(const platform::gdi::Rect* rect) noexcept = 0;      // 6
  virtual void GetSize(int32_t* size) noexcept = 0;                            // 7: width, height
  virtual int32_t nCellWidth() noexcept = 0;                                   // 8
  virtual int32_t nCellHeight() noexcept = 0;                                  // 9
  virtual int32_t SetCurrentCell(int32_t number) noexcept = 0;                // 10: the settings' answer
  virtual bool bDraw(platform::gdi::Hdc dc) noexcept = 0;                      // 11
  // 12, 69: drawn through the picture's pixels, what lies under it read
  // from the painter when one is given, else from the target.
  virtual bool DrawToDevice(platform::gdi::Hdc dc) noexcept = 0;
  // 13: the picture as a device bitmap the image keeps (0 without pixels).
  virtual uintptr_t hDeviceBitmap() noexcept { return 0; }
  virtual CImageSettings* pSettings() noexcept = 0;                            // 14
  virtual const char16_t* DescriptionText() noexcept = 0;                      // 15
  // 16-19: the frames played with a window timer. A step selects the next
  // frame and invalidates the destination in `window` (0: none); false when
  // the animation has ended. Start rewinds and, for a picture that animates,
  // sets the timer with the current frame's delay: the timer id, else 0. A
  // tick of the running timer steps and sets it again while frames remain
  // (1); another id is ignored (0). Stop kills the timer and rewinds.
  virtual bool bAnimationStep(platform::ui::Hwnd window) noexcept = 0;
  virtual uint32_t nAnimationStart(platform::ui::Hwnd window, uint32_t timerId) noexcept = 0;
  virtual int32_t nAnimationTick(uint32_t timerId) noexcept = 0;
  virtual void AnimationStop() noexcept = 0;
  virtual uintptr_t hIcon() noexcept = 0;                                      // 20
  virtual uintptr_t Reserved21() noexcept { return 0; }  // 21: reserved, 0
  // 22: the clip rectangle, both owner words -1; answers -1.
  virtual int32_t SetClipRectOwnerless(const platform::gdi::Rect* rect) noexcept = 0;
  KP_IMAGE_UNOFFERED(AnimationQuery)                                           // 23
  virtual int32_t SetOffscreenComposition(int32_t flag) noexcept = 0;          // 24
  // 25, 62: the disabled (embossed) look of the picture at its destination.
  virtual bool DrawDisabled(platform::gdi::Hdc dc) noexcept = 0;
  virtual bool bAnimates() noexcept = 0;                                       // 26: more than one frame
  virtual void GetDestRect(platform::gdi::Rect* rect) noexcept = 0;            // 27
  virtual void GetClipRect(platform::gdi::Rect* rect) noexcept = 0;            // 28
  // 29: dots per inch; false without pixels.
  virtual bool Resolution(int32_t* x, int32_t* y) noexcept = 0;
  // 30: a new image of `size` (width, height): the picture drawn there over
  // the colour (a system colour code gives its colour, a transparent code
  // fills nothing), with its own settings; null when it cannot be made.
  virtual CImageInterface* Thumbnail(const int32_t* size, uint32_t colour) noexcept = 0;
  // 31: the identity stamp of the picture's pixels (shared by its copies);
  // 0 without pixels.
  virtual uint64_t nPixelStamp() noexcept = 0;
  virtual void SetClipRect(const platform::gdi::Rect* rect, int32_t owner1, int32_t owner2) noexcept = 0;  // 32
  virtual void GetClipRectAndOwner(platform::gdi::Rect* rect, int32_t* owner1, int32_t* owner2) noexcept = 0;  // 33
  // 34: the colour is kept when it is kImageOmittedColour.
  virtual void SetOwnTransparency(int32_t mode, uint32_t colour) noexcept = 0;
  virtual int32_t nKind() noexcept = 0;                                        // 35
  // 36: the rectangle the picture takes in a destination under its
  // settings' display mode (mode 1 without settings), in place.
  virtual void FitRect(platform::gdi::Rect* rect) noexcept = 0;
  virtual void SetAlphaOptions(int32_t thresholdMode, uint32_t options) noexcept = 0;  // 37
  virtual uintptr_t Reserved38() noexcept { return 0; }  // 38: reserved, 0
  virtual int32_t nBitsPerPixel() noexcept = 0;                                // 39
  // 40: the picture's cells played as a strip; not offered yet.
  virtual int32_t ConfigureStrip(int32_t, int32_t, int32_t, int32_t) noexcept { return 0; }
  virtual uintptr_t Reserved41() noexcept { return 0; }  // 41: reserved, 0
  virtual const char16_t* EmptyText() noexcept = 0;                           // 42
  // 43-45: not offered by the image kinds: error 250006 on `error`, 0.
  virtual int32_t NotOffered43(uintptr_t, uintptr_t, uintptr_t, CXError* error) noexcept = 0;
  virtual int32_t NotOffered44(uintptr_t, uintptr_t, uintptr_t, uintptr_t, CXError* error) noexcept = 0;
  virtual int32_t NotOffered45(uintptr_t, uintptr_t, uintptr_t, CXError* error) noexcept = 0;
  virtual void SetAlphaOptions2(int32_t thresholdMode, uint32_t options) noexcept = 0;  // 46
  // 47: the rectangles, owner words and settings as a display state
  // record in a new stream (one reference, positioned at 0); null when it
  // cannot be made.
  virtual CBinaryStream* WriteDisplayState() noexcept { return nullptr; }
  // 48: reads such a record at the stream's position and leaves the stream
  // after it; false for a damaged or cut record.
  virtual bool ReadDisplayState(CBinaryStream* /*stream*/) noexcept { return false; }
  virtual uintptr_t Reserved49() noexcept { return 0; }  // 49: reserved, 0
  virtual int32_t nImageCount() noexcept = 0;                                  // 50
  // 51, 52: the selected picture of a file that holds several (icons);
  // other pictures answer 0 and select nothing.
  virtual int32_t nSelectedImage() noexcept { return 0; }
  virtual int32_t SelectImage(int32_t /*index*/) noexcept { return 0; }
  // 53: a new image over the same pixels and settings (one reference), or null.
  virtual CImageInterface* pCopyImage() noexcept { return nullptr; }
  virtual bool bHasAlpha() noexcept = 0;                                       // 54
  // 55: the picture's pixel memory as a bitmap description; false without
  // a header (bits null when the picture was read for its size alone).
  virtual bool bBitmapDescription(ImageBitmapDescription* /*out*/) noexcept { return false; }
  KP_IMAGE_UNOFFERED(Animation)                                                // 56
  virtual bool bIsTransparent() noexcept = 0;                                  // 57
  // 58: whether the picture can be shown in an area of that size.
  virtual bool bFits(int32_t height, int32_t width) noexcept = 0;
  virtual int32_t nCellColumns() noexcept = 0;                                 // 59
  virtual int32_t nCellRows() noexcept = 0;                                    // 60
  virtual bool bSettingsFillArea() noexcept = 0;                               // 61
  virtual bool DrawDisabled2(platform::gdi::Hdc dc) noexcept = 0;             // 62
  virtual int32_t nTransparencyMode() noexcept = 0;                            // 63: effective
  virtual void GetCellRect(platform::gdi::Rect* rect) noexcept = 0;            // 64
  virtual bool bHasTransparency() noexcept = 0;                                // 65
  KP_IMAGE_UNOFFERED(DisableRenderCache)                                       // 66
  virtual uintptr_t Nothing67() noexcept { return 0; }  // 67: reserved, 0
  virtual int32_t Release2() noexcept = 0;                                     // 68
  virtual bool DrawToDeviceWithPainter(platform::gdi::Hdc dc, CImageBackgroundPainter* painter) noexcept = 0;  // 69
  virtual void GetAlphaOptions(int32_t* thresholdMode, uint32_t* options) noexcept = 0;  // 70
  KP_IMAGE_UNOFFERED(PartCopyAsInterface)                                      // 71
  // 72: the colour table after the 40-byte header, or null.
  virtual const void* pColourTable() noexcept = 0;
  virtual void DeletingDestructor(uint32_t flags) noexcept = 0;                // 73

 protected:
  ~CImageInterface() = default;
};
// The name the launcher uses for the image interface.
using CImageObject = CImageInterface;

// The image factory (64 operations); it forwards to its library.
class CImageFactory {
 public:
  virtual void Destroy() noexcept = 0;                                         // 0
  virtual int32_t AddRef() noexcept = 0;                                       // 1
  virtual int32_t Release() noexcept = 0;                                      // 2
  virtual void* pLibrary() noexcept = 0;                                       // 3
  KP_IMAGE_UNOFFERED_LOAD(LoadFromStreamI, IXStream* /*stream*/, uint32_t /*mode*/, CXError* /*error*/)  // 4
  KP_IMAGE_UNOFFERED_LOAD(LoadFromProviderI, CImageDataProvider* /*provider*/, const char16_t* /*name*/,
                          const char16_t* /*secondName*/, CXError* /*error*/)  // 5
  virtual CImageInterface* LoadFromMemoryI(const char16_t* name, const void* data, uint32_t size,
                                           CXError* error) noexcept = 0;      // 6
  KP_IMAGE_UNOFFERED_LOAD(LoadFromFileI, const char16_t* /*path*/, CXError* /*error*/)  // 7
  KP_IMAGE_UNOFFERED(LoadFromResourceI)                                        // 8
  virtual CImageSettings* CreateSettings() noexcept = 0;                       // 9
  // 10-12: the filters of an open dialog (CR LF between them), its title,
  // and the image extensions each followed by a tab; the text stays valid
  // until the next call of the same operation.
  virtual const char16_t* GetOpenFilterText() noexcept { return u""; }
  virtual const char16_t* GetFilterTitle() noexcept { return u""; }
  virtual const char16_t* GetExtensionList() noexcept { return u""; }
  KP_IMAGE_UNOFFERED_LOAD(LoadFromNamedSourceI, ITextSourceOwner* /*source*/, const char16_t* /*name*/,
                          const char16_t* /*secondName*/, CXError* /*error*/)  // 13
  KP_IMAGE_UNOFFERED(LoadFromResourceCachedI)                                  // 14
  KP_IMAGE_UNOFFERED_LOAD(LoadFromProviderCachedI, CImageDataProvider* /*provider*/, const char16_t* /*name*/,
                          const char16_t* /*secondName*/, CImageSettings* /*settings*/, CXError* /*error*/)  // 15
  KP_IMAGE_UNOFFERED_LOAD(LoadFromFileCachedI, const char16_t* /*path*/, CImageSettings* /*settings*/,
                          CXError* /*error*/)  // 16
  // 17, 29: a packed bitmap written in a save kind; false when refused or
  // when the write fails (the stream's error then reaches `error`).
  virtual bool SaveDibToFile(const void* /*dib*/, const char16_t* /*path*/, int32_t /*kind*/, uintptr_t /*options*/,
                             CXError* /*error*/) noexcept {
    return false;
  }
  // 18, 50: a bitmap (not selected into a device context) packed and
  // written in a save kind, as a packed bitmap is.
  virtual bool SaveBitmapToFile(platform::gdi::Hgdi bitmap, const char16_t* path, int32_t kind, uintptr_t options,
                                CXError* error) noexcept = 0;
  KP_IMAGE_UNOFFERED(LoadElementImageI)                                        // 19
  KP_IMAGE_UNOFFERED(LoadFromResourceByKeyI)                                   // 20
  // 21, 22, 27: loads through the cache with the settings the key object
  // gives; 31, 33: the same, a new picture equal to a listed one being
  // replaced by a copy of that one.
  virtual CImageInterface* LoadFromProviderByKeyI(CImageDataProvider* provider, const char16_t* name,
                                                  const char16_t* secondName, CImageKeyObject* key,
                                                  CXError* error) noexcept = 0;
  virtual CImageInterface* LoadFromFileByKeyI(const char16_t* path, CImageKeyObject* key,
                                              CXError* error) noexcept = 0;
  // 23, 30, 35, 40: an image drawn on a background colour (white for 23
  // and 30) into a bitmap of its clip rectangle and written in a save
  // kind; false when it does not draw or is not written.
  virtual bool SaveImageToFileOnWhite(CImageInterface* image, const char16_t* path, int32_t kind, uintptr_t options,
                                      CXError* error) noexcept = 0;
  // 24, 34: the image a record describes, with the key object's settings.
  virtual CImageInterface* LoadFromRecordI(const ImageRecord* record, CImageKeyObject* key,
                                           CXError* error) noexcept = 0;
  KP_IMAGE_UNOFFERED_LOAD(LoadFromItemProviderI, CImageItemProvider* /*provider*/, const char16_t* /*name*/,
                          const char16_t* /*secondName*/, CXError* /*error*/)  // 25
  KP_IMAGE_UNOFFERED_LOAD(LoadFromItemProviderCachedI, CImageItemProvider* /*provider*/, const char16_t* /*name*/,
                          const char16_t* /*secondName*/, CImageSettings* /*settings*/, CXError* /*error*/)  // 26
  virtual CImageInterface* LoadFromItemProviderByKeyI(CImageItemProvider* provider, const char16_t* name,
                                                      const char16_t* secondName, CImageKeyObject* key,
                                                      CXError* error) noexcept = 0;  // 27
  // 28: the palette flag and the device context whose colour table the
  // component's colours refer to when the flag is non-zero.
  virtual void SetPaletteSource(uint32_t flag, platform::gdi::Hdc dc) noexcept = 0;
  virtual bool SaveDibToStream(const void* /*dib*/, IXStream* /*stream*/, int32_t /*kind*/, uintptr_t /*options*/,
                               CXError* /*error*/) noexcept {
    return false;
  }
  virtual bool SaveImageToStreamDefault(CImageInterface* image, IXStream* stream, int32_t kind, uintptr_t options,
                                        CXError* error) noexcept = 0;  // 30
  virtual CImageInterface* LoadFromItemProviderMatchI(CImageItemProvider* provider, const char16_t* name,
                                                      const char16_t* secondName, CImageKeyObject* key,
                                                      CXError* error) noexcept = 0;  // 31
  KP_IMAGE_UNOFFERED(LoadFromResourceMatchI)                                   // 32
  virtual CImageInterface* LoadFromFileMatchI(const char16_t* path, CImageKeyObject* key,
                                              CXError* error) noexcept = 0;  // 33
  virtual CImageInterface* LoadFromRecordI2(const ImageRecord* record, CImageKeyObject* key,
                                            CXError* error) noexcept = 0;  // 34
  virtual bool SaveImageToFile(CImageInterface* image, const char16_t* path, int32_t kind, uintptr_t options,
                               CXError* error, uint32_t background) noexcept = 0;  // 35
  // 36: CreateImageFromBitmap in kind 1 without options.
  virtual CImageInterface* CreateImageFromBitmapI(platform::gdi::Hgdi, CImageSettings*) noexcept { return nullptr; }
  virtual int32_t SetOutputWords(int32_t first, int32_t second) noexcept = 0;  // 37
  virtual uintptr_t Reserved38() noexcept = 0;                                 // 38: 0
  virtual uintptr_t Reserved39() noexcept = 0;                                 // 39: 0
  virtual bool SaveImageToStream(CImageInterface* image, IXStream* stream, int32_t kind, uintptr_t options,
                                 CXError* error, uint32_t background) noexcept = 0;  // 40
  // 41: the image fitted in `size` (width, height; the fitted size is
  // written back) under the display mode and saved on white into `*stream`
  // in its own kind (an icon in `defaultKind`), the stream opened anew under
  // the name "Thumb"; a null `*stream` gets a new memory stream (one
  // reference for the caller). False when nothing is saved.
  virtual bool MakeThumbnail(CImageInterface* image, int32_t* size, uint32_t mode, int32_t defaultKind,
                             IXStream** stream, CXError* error) noexcept = 0;
  // 42: one image of several cells, side by side or one under another,
  // at the rectangle's size when one is given (null when it is too small).
  virtual CImageInterface* ComposeImages(CImageSettings* settings, CImageInterface* const* images, int32_t count,
                                         int32_t vertical, const platform::gdi::Rect* rect) noexcept = 0;
  virtual uintptr_t Reserved43() noexcept = 0;                                 // 43: 0
  virtual void* Reserved44() noexcept = 0;                                     // 44: the library
  virtual void* Reserved45() noexcept = 0;                                     // 45: the library
  virtual void* Reserved46() noexcept = 0;                                     // 46: the library
  virtual uintptr_t Reserved47() noexcept = 0;                                 // 47: 1
  virtual uintptr_t Reserved48() noexcept = 0;                                 // 48: 0
  // 49: the bitmap (not selected into a device context) written in the
  // save kind and read back, sharing the settings; null on failure.
  virtual CImageInterface* CreateImageFromBitmap(platform::gdi::Hgdi, CImageSettings*, int32_t,
                                                 uintptr_t) noexcept {
    return nullptr;
  }
  virtual bool SaveBitmapToStream(platform::gdi::Hgdi bitmap, IXStream* stream, int32_t kind, uintptr_t options,
                                  CXError* error) noexcept = 0;  // 50
  // 51: the bitmap stored as a BMP file (1, 4, 8 or 24 bits) under the
  // names of a named source; false when refused or not stored.
  virtual bool SaveBitmapAsBmp(platform::gdi::Hgdi /*bitmap*/, ITextSourceOwner* /*source*/,
                               const char16_t* /*name*/, const char16_t* /*secondName*/,
                               CXError* /*error*/) noexcept {
    return false;
  }
  virtual uint32_t GetPaletteFlag() noexcept = 0;                              // 52
  // 53, 55: the information text of a picture in memory or in a file,
  // copied into the caller's string handle (when given); false, with the
  // default text, when nothing could be read.
  virtual bool GetInfoTextOfMemoryH(CRefString* text, const char16_t* name, const void* data, uint32_t size,
                                    CXError* error) noexcept = 0;
  virtual bool GetInfoTextOfNamedSourceH(CRefString* /*text*/, ITextSourceOwner* /*source*/,
                                         const char16_t* /*name*/, const char16_t* /*secondName*/,
                                         CXError* /*error*/) noexcept {
    return false;
  }  // 54
  virtual bool GetInfoTextOfFileH(CRefString* text, const char16_t* path, CXError* error) noexcept = 0;
  // 56: the information text of the picture an item provider gives, as 53.
  virtual bool GetInfoTextOfItemProviderH(CRefString* /*text*/, CImageItemProvider* /*provider*/,
                                          const char16_t* /*name*/, const char16_t* /*secondName*/,
                                          CXError* /*error*/) noexcept {
    return false;
  }
  // 57: the image saved on white into the caller's buffer (resized to
  // the bytes written).
  virtual bool SaveToBuffer(CImageInterface* image, int32_t kind, uintptr_t options, std::vector<uint8_t>* buffer,
                            CXError* error) noexcept = 0;
  virtual uintptr_t Reserved58() noexcept = 0;                                 // 58: 0
  virtual uintptr_t Reserved59() noexcept = 0;                                 // 59: 0
  KP_IMAGE_UNOFFERED(RotateObjectImage)                                        // 60
  // 61, 62: the named item of a list provider, read as memory; through the
  // cache (with the settings, as keyed loads are for 62) only when settings
  // are given.
  virtual CImageInterface* LoadFromListProviderI(CImageListProvider* provider, const char16_t* name,
                                                 CImageSettings* settings, CXError* error) noexcept = 0;
  virtual CImageInterface* LoadFromListProviderI2(CImageListProvider* provider, const char16_t* name,
                                                  CImageSettings* settings, CXError* error) noexcept = 0;
  virtual void DeletingDestructor(uint32_t flags) noexcept = 0;                // 63

 protected:
  ~CImageFactory() = default;
};

// The gate "MainIMG" (9 operations).
class CImageLibraryProxy {
 public:
  virtual int32_t nMajorVersion() noexcept = 0;                   // 0: 2
  virtual int32_t nMinorVersion() noexcept = 0;                   // 1: 1
  virtual int32_t nComponent() noexcept = 0;                      // 2: 25
  virtual CImageLibraryProxy* Notice3() noexcept = 0;             // 3-5: the gate
  virtual CImageLibraryProxy* Notice4() noexcept = 0;
  virtual CImageLibraryProxy* Notice5() noexcept = 0;
  virtual int32_t Release() noexcept = 0;                         // 6: the new count
  virtual CImageFactory* pGetFactory() noexcept = 0;              // 7: one more library reference
  virtual uintptr_t Reserved8() noexcept = 0;                     // 8: 0

 protected:
  ~CImageLibraryProxy() = default;
};

// The gate asked of the component manager: class 1 of component 25.
inline constexpr uint32_t kImageGateClass = 1;
inline constexpr uint32_t kImageComponent = 25;
inline constexpr char16_t kImageGateName[] = u"MainIMG";

// The image component's factory (one library reference), taken from a new
// gate that is given back at once; null without a manager, a gate or a
// factory.
CImageFactory* pTakeImageFactory(IComponentManager* manager) noexcept;

#undef KP_IMAGE_UNOFFERED
#undef KP_IMAGE_UNOFFERED_LOAD
