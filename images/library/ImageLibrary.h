#pragma once
// The image library: recognises the kind of a picture from its bytes,
// makes the image of that kind and reads it, and hands out its factory.
// The component makes two of them, complete and independent.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "images/cache/ImageCache.h"
#include "platform/gdi/Records.h"

class CImage;
class CImageDataProvider;
class CImageItemProvider;
class CImageKeyObject;
class CImageListProvider;
struct ImageRecord;
namespace images {
struct HeaderSize;
}
class CImageFactory;
class CImageFactoryObject;
class CImageInterface;
class CImageSettings;
class CMemoryStream;
class CRefString;
class CXError;
class ITextSourceOwner;
class IXStream;

// Save kinds: BMP (10 only to streams), JPEG (a quality; 101 an options
// record), GIF (100 with a transparent colour), PNG (an options record).
inline constexpr int32_t kSaveBmp = 1;
inline constexpr int32_t kSaveJpeg = 2;
inline constexpr int32_t kSaveGif = 3;
inline constexpr int32_t kSavePng = 8;
inline constexpr int32_t kSaveBmpToStream = 10;
inline constexpr int32_t kSaveGifWithTransparency = 100;
inline constexpr int32_t kSaveJpegWithOptions = 101;

// Load modes: 1 a file, 2 a named source, 3 a resource, 4 a memory buffer.
// The component's palette colour flag: 0x02000000 while a palette source
// with a non-zero flag is set (colours are then palette-relative), else 0.
inline constexpr uint32_t kPaletteRelativeColour = 0x02000000;
std::atomic<uint32_t>& PaletteColourFlag() noexcept;

inline constexpr uint32_t kLoadModeFile = 1;
inline constexpr uint32_t kLoadModeNamedSource = 2;
inline constexpr uint32_t kLoadModeResource = 3;
inline constexpr uint32_t kLoadModeMemory = 4;

class CImageLibrary {
 public:
  static CImageLibrary* pCreate() noexcept;

  int32_t AddRef() noexcept;
  // At 0 the library is destroyed and 0 answered.
  int32_t Release() noexcept;
  // The factory (made on first use), with one more reference on the library.
  CImageFactory* pGetFactory() noexcept;
  // The factory is going: forget it.
  void ForgetFactory() noexcept;

  CImage* pLoadFromMemory(const char16_t* name, const void* data, uint32_t size, CXError* error) noexcept;
  CImageInterface* LoadFromMemoryI(const char16_t* name, const void* data, uint32_t size, CXError* error) noexcept;
  // The core loader: the stream's bytes (read whole from its start) in a
  // load mode, recognised by the stream's name and content.
  CImage* pLoadFromStream(IXStream* stream, uint32_t mode, CXError* error) noexcept;
  CImageInterface* LoadFromStreamI(IXStream* stream, uint32_t mode, CXError* error) noexcept;
  // A file read whole and recognised by its extension, then its content; a
  // file that opened but gave no image adds message 4684 with its path to
  // `error`.
  CImage* pLoadFromFile(const char16_t* path, CXError* error) noexcept;
  CImageInterface* LoadFromFileI(const char16_t* path, CXError* error) noexcept;
  // The same through the cache: a path already loaded with the same
  // settings is not read again (the caller gets a copy, or the listed image
  // itself when the settings ask for sharing).
  CImage* pLoadFromFileCached(const char16_t* path, CImageSettings* settings, CXError* error) noexcept;
  CImageInterface* LoadFromFileCachedI(const char16_t* path, CImageSettings* settings, CXError* error) noexcept;
  // The block a named source keeps under (name, second name); none there
  // reports 250004.
  CImage* pLoadFromNamedSource(ITextSourceOwner* source, const char16_t* name, const char16_t* secondName,
                               CXError* error) noexcept;
  CImageInterface* LoadFromNamedSourceI(ITextSourceOwner* source, const char16_t* name, const char16_t* secondName,
                                        CXError* error) noexcept;
  CImageCache& Cache() noexcept { return m_cache; }
  // A picture a provider of another component gives: its error reaches
  // `error`; an empty buffer gives no image; the bytes are named by the
  // second name when given, else the name, and recognised as memory.
  CImage* pLoadFromProvider(CImageDataProvider* provider, const char16_t* name, const char16_t* secondName,
                            CXError* error) noexcept;
  CImageInterface* LoadFromProviderI(CImageDataProvider* provider, const char16_t* name,
                                     const char16_t* secondName, CXError* error) noexcept;
  CImage* pLoadFromProviderCached(CImageDataProvider* provider, const char16_t* name, const char16_t* secondName,
                                  CImageSettings* settings, CXError* error) noexcept;
  CImageInterface* LoadFromProviderCachedI(CImageDataProvider* provider, const char16_t* name,
                                           const char16_t* secondName, CImageSettings* settings,
                                           CXError* error) noexcept;
  // The same through an item provider's request record.
  CImage* pLoadFromItemProvider(CImageItemProvider* provider, const char16_t* name, const char16_t* secondName,
                                CXError* error) noexcept;
  CImageInterface* LoadFromItemProviderI(CImageItemProvider* provider, const char16_t* name,
                                         const char16_t* secondName, CXError* error) noexcept;
  CImage* pLoadFromItemProviderCached(CImageItemProvider* provider, const char16_t* name,
                                      const char16_t* secondName, CImageSettings* settings,
                                      CXError* error) noexcept;
  CImageInterface* LoadFromItemProviderCachedI(CImageItemProvider* provider, const char16_t* name,
                                               const char16_t* secondName, CImageSettings* settings,
                                               CXError* error) noexcept;
  // Cached loads with the settings a key object gives for the request's
  // first three arguments; the match forms hand out a copy of a listed
  // picture whose pixels equal the new one's instead of listing it.
  CImageInterface* LoadFromFileByKeyI(const char16_t* path, CImageKeyObject* key, CXError* error) noexcept;
  CImageInterface* LoadFromFileMatchI(const char16_t* path, CImageKeyObject* key, CXError* error) noexcept;
  CImageInterface* LoadFromProviderByKeyI(CImageDataProvider* provider, const char16_t* name,
                                          const char16_t* secondName, CImageKeyObject* key, CXError* error) noexcept;
  CImageInterface* LoadFromItemProviderByKeyI(CImageItemProvider* provider, const char16_t* name,
                                              const char16_t* secondName, CImageKeyObject* key,
                                              CXError* error) noexcept;
  CImageInterface* LoadFromItemProviderMatchI(CImageItemProvider* provider, const char16_t* name,
                                              const char16_t* secondName, CImageKeyObject* key,
                                              CXError* error) noexcept;
  // The named item of a list provider read as memory; through the cache
  // only when settings are given, keyed by the provider and the name, with
  // the settings as given (I) or as keyed loads take them (I2).
  CImageInterface* LoadFromListProviderI(CImageListProvider* provider, const char16_t* name, CImageSettings* settings,
                                         CXError* error) noexcept;
  CImageInterface* LoadFromListProviderI2(CImageListProvider* provider, const char16_t* name,
                                          CImageSettings* settings, CXError* error) noexcept;
  // The image a record describes: by path (a keyed file load), from its
  // data block, or from its named source, with the key object's settings
  // for (record, key, error). A requested size needs the element
  // operations of the record's source, not offered here: error 250002.
  CImageInterface* LoadFromRecordI(const ImageRecord* record, CImageKeyObject* key, CXError* error) noexcept;

  // Writes a packed bitmap in a save kind (`options` a bare number or a
  // record's address, as the kind takes it). To a file the path is created
  // anew; kind 10 is refused there. A failed open or
  // write reports the stream's error (level 2) and answers false; a kind
  // not written answers false without an error.
  bool SaveDibToStream(const void* dib, IXStream* stream, int32_t kind, uintptr_t options, CXError* error) noexcept;
  bool SaveDibToFile(const void* dib, const char16_t* path, int32_t kind, uintptr_t options, CXError* error) noexcept;
  // The packed bitmap written into a memory stream whose bytes go to `buffer`.
  bool SaveToBuffer(const void* dib, int32_t kind, uintptr_t options, std::vector<uint8_t>& buffer,
                    CXError* error) noexcept;
  // A GDI bitmap (not selected into a device context) packed, written in
  // the save kind into memory and read back; the image shares the settings.
  CImageInterface* CreateImageFromBitmap(platform::gdi::Hgdi bitmap, CImageSettings* settings, int32_t kind,
                                         uintptr_t options) noexcept;
  // A packed bitmap written in the save kind into memory and read back, as
  // CreateImageFromBitmap does.
  CImageInterface* pImageFromDib(const std::vector<uint8_t>& packed, CImageSettings* settings, int32_t kind,
                                 uintptr_t options) noexcept;
  // The image drawn over `colour` (a plain colour; other codes are not
  // filled) into a 24-bit bitmap of `size` (width, height), read back as a
  // BMP with settings of its own and that size as its destination; the
  // image's rectangles are put back. Null for an empty or too large size or
  // when the image does not draw.
  CImageInterface* pThumbnail(CImageInterface& image, const int32_t* size, uint32_t colour) noexcept;
  // The image fitted in `size` under the display mode and saved on white
  // into `*stream` (made when null) by its kind (ImageThumbnails.cpp).
  bool MakeThumbnail(CImageInterface* image, int32_t* size, uint32_t mode, int32_t defaultKind, IXStream** stream,
                     CXError* error) noexcept;
  // A packed bitmap of 1, 4, 8 or 24 bits stored as a BMP file under the
  // names of a named source; other depths write nothing and answer false.
  bool SaveDibAsBmp(const void* dib, ITextSourceOwner* source, const char16_t* name, const char16_t* secondName,
                    CXError* error) noexcept;
  // One image of the images' cells drawn one after the other (across, or
  // down when `vertical`) on white (any has alpha) or magenta, written in
  // the first image's kind and read back with the settings; the canvas
  // takes the rectangle's size when given. Null for no images, a zero
  // size, a rectangle too small or a kind that is not written.
  CImageInterface* ComposeImages(CImageSettings* settings, CImageInterface* const* images, int32_t count,
                                 int32_t vertical, const platform::gdi::Rect* rect) noexcept;
  // A GDI bitmap (not selected into a device context) packed and written
  // as SaveDibToFile and SaveDibToStream write a packed bitmap.
  bool SaveBitmapToFile(platform::gdi::Hgdi bitmap, const char16_t* path, int32_t kind, uintptr_t options,
                        CXError* error) noexcept;
  bool SaveBitmapToStream(platform::gdi::Hgdi bitmap, IXStream* stream, int32_t kind, uintptr_t options,
                          CXError* error) noexcept;
  // A GDI bitmap packed and stored as with SaveDibAsBmp.
  bool SaveBitmapAsBmp(platform::gdi::Hgdi bitmap, ITextSourceOwner* source, const char16_t* name,
                       const char16_t* secondName, CXError* error) noexcept;
  // A packed bitmap of 32 bits written with its alpha as a PNG; kind 8
  // only, any other kind false.
  bool SaveDibWithAlpha(const void* dib, IXStream* stream, int32_t kind, uintptr_t options, CXError* error) noexcept;
  // An image's own pixels (24 or 32 bits, alpha kept) as a PNG.
  bool bSaveImagePixels(CImage* image, IXStream* stream, CXError* error) noexcept;
  // An image drawn on a background colour (0x00BBGGRR) into a 24-bit
  // bitmap of its clip rectangle, then written in a save kind as a packed
  // bitmap is; false when the image has no clip rectangle or does not draw.
  // Kind 100 fills with its transparent colour, kind 8 with its background
  // colour when its options give one.
  bool SaveImageToStream(CImageInterface* image, IXStream* stream, int32_t kind, uintptr_t options, CXError* error,
                         uint32_t background) noexcept;
  bool SaveImageToStreamDefault(CImageInterface* image, IXStream* stream, int32_t kind, uintptr_t options,
                                CXError* error) noexcept;
  // The same to a file; a PNG picture saved as PNG is written from its own
  // pixels, alpha kept.
  bool SaveImageToFile(CImageInterface* image, const char16_t* path, int32_t kind, uintptr_t options,
                       CXError* error, uint32_t background) noexcept;
  bool SaveImageToFileOnWhite(CImageInterface* image, const char16_t* path, int32_t kind, uintptr_t options,
                              CXError* error) noexcept;
  // The image written on white into `buffer` (resized to the bytes written).
  bool SaveToBuffer(CImageInterface* image, int32_t kind, uintptr_t options, std::vector<uint8_t>* buffer,
                    CXError* error) noexcept;
  // The bytes of a packed bitmap as its header counts them; 0 when damaged.
  static size_t nPackedDibBytes(const void* dib) noexcept;
  CImageSettings* CreateSettings() noexcept;
  // The texts of open dialogs: the filters, the title (by the second
  // capability flag) and the extension list; each valid until the next
  // call of its operation on this library gives another text.
  const char16_t* GetOpenFilterText() noexcept;
  const char16_t* GetFilterTitle() noexcept;
  const char16_t* GetExtensionList() noexcept;
  // A new image of the kind (BMP, JPEG, GIF, PNG or icon); null for any other kind.
  CImage* pCreateImage(int32_t kind) noexcept;
  int32_t SetOutputWords(int32_t first, int32_t second) noexcept;
  uint32_t nPaletteFlag() const noexcept { return m_paletteFlag; }
  // Keeps the palette flag and device context; the context's 256 colour
  // table entries become the library's palette table; a non-zero flag
  // makes the component's colours palette-relative (0x02000000).
  void SetPaletteSource(uint32_t flag, platform::gdi::Hdc dc) noexcept;
  const platform::gdi::RgbQuad* PaletteTable() const noexcept { return m_paletteTable; }

  // The kind of the bytes for a load mode: for a file or a named memory
  // buffer, the kind of the name's extension when the content confirms it;
  // otherwise (and for modes 2 and 3) recognition by content; other modes 0.
  int32_t nDetectKind(const uint8_t* data, size_t size, uint32_t mode, const char16_t* name = nullptr) const noexcept;
  // Recognition by content: the first of BMP, JPEG, GIF, PNG that confirms; 0 none.
  int32_t nSniffKind(const uint8_t* data, size_t size, uint32_t mode) const noexcept;
  bool bIsKind(const uint8_t* data, size_t size, uint32_t mode, int32_t kind) const noexcept;

  // The bytes of an existing file that is not a folder; on failure the
  // file's error goes to the library's error object and to `error`.
  bool bOpenFile(const char16_t* path, std::vector<uint8_t>& bytes, CXError* error) noexcept;

  // Information texts: the quick-info text of the picture's header when
  // its kind has a size query, else the description of the loaded picture;
  // the text of message 1093 and false when nothing could be read.
  bool GetInfoTextOfMemory(std::u16string& text, const char16_t* name, const void* data, uint32_t size,
                           CXError* error) noexcept;
  bool GetInfoTextOfFile(std::u16string& text, const char16_t* path, CXError* error) noexcept;
  bool GetInfoTextOfNamedSource(std::u16string& text, ITextSourceOwner* source, const char16_t* name,
                                const char16_t* secondName, CXError* error) noexcept;
  bool GetInfoTextOfProvider(std::u16string& text, CImageDataProvider* provider, const char16_t* name,
                             const char16_t* secondName, CXError* error) noexcept;
  bool GetInfoTextOfItemProvider(std::u16string& text, CImageItemProvider* provider, const char16_t* name,
                                 const char16_t* secondName, CXError* error) noexcept;
  bool GetInfoTextOfStream(std::u16string& text, const uint8_t* data, size_t size, uint32_t mode,
                           CXError* error) noexcept;
  // The same texts copied into a string handle of another component (none given: not copied).
  bool GetInfoTextOfMemoryH(CRefString* handle, const char16_t* name, const void* data, uint32_t size,
                            CXError* error) noexcept;
  bool GetInfoTextOfFileH(CRefString* handle, const char16_t* path, CXError* error) noexcept;
  bool GetInfoTextOfNamedSourceH(CRefString* handle, ITextSourceOwner* source, const char16_t* name,
                                 const char16_t* secondName, CXError* error) noexcept;
  bool GetInfoTextOfItemProviderH(CRefString* handle, CImageItemProvider* provider, const char16_t* name,
                                  const char16_t* secondName, CXError* error) noexcept;

  // The size (width, height) and bits per pixel from the header of a BMP,
  // JPEG or GIF picture, without decoding; sets the quick-info text. Other
  // kinds: false.
  bool bReadHeaderSize(const uint8_t* data, size_t size, uint32_t mode, CXError* error, int32_t kind,
                       int32_t* outSize, int32_t* outBits) noexcept;
  // The kind of the picture when its header gives its size (outputs as
  // above, zeroed first); 0 when no kind is recognised or the header fails.
  int32_t nQueryImageSize(const uint8_t* data, size_t size, uint32_t mode, CXError* extra, int32_t* outSize,
                          int32_t* outBits) noexcept;
  // Images read for their size and depth alone (a JPEG gets no pixels).
  CImage* pLoadHeaderFromMemory(const char16_t* name, const void* data, uint32_t size, CXError* error) noexcept;
  CImage* pLoadHeaderFromFile(const char16_t* path, CXError* error) noexcept;
  // The text of the last header read.
  std::u16string QuickInfoText() const;

  // The attach notice of a reduced platform: every capability but icon
  // and PNG files goes.
  void KeepReducedCapabilities() noexcept;
  bool bCapability(size_t index) const noexcept { return m_capabilities[index] != 0; }

 private:
  CImageLibrary() noexcept = default;
  ~CImageLibrary();
  void ReportWriteFailure(IXStream* stream, CXError* error) noexcept;
  // A memory stream opened for writing (a failure reported); its bytes
  // copied into a buffer (false when memory runs out).
  bool bOpenMemory(CMemoryStream& memory, CXError* error) noexcept;
  static bool bCopyOut(CMemoryStream& memory, std::vector<uint8_t>& buffer) noexcept;
  // The factory {table, this library}; none when memory runs out.
  void CreateFactory() noexcept;
  // Detects the kind and reads the picture with the image's full reader
  // or its header reader; 250004 on the library's error and `error` when
  // nothing comes out.
  CImage* pReadImage(const uint8_t* data, size_t size, uint32_t mode, bool headerOnly, CXError* error,
                     const char16_t* name = nullptr) noexcept;
  // The bytes a provider put in `buffer`, read as memory under the second
  // name when given, else the name; a provider's error reaches `error`.
  CImage* pReadProvided(CXError* failure, const std::vector<uint8_t>& buffer, const char16_t* name,
                        const char16_t* secondName, CXError* error) noexcept;
  // The information text of provided bytes; false on a provider's error.
  bool ProvidedInfoText(std::u16string& text, CXError* failure, const std::vector<uint8_t>& buffer,
                        const char16_t* name, CXError* error) noexcept;
  // The image's interface, the library's reference given up.
  static CImageInterface* InterfaceOf(CImage* image) noexcept;
  // A cached load: the listed image for the key, else `load`, listed; when
  // matching, a new picture equal to a listed one is replaced by a copy of
  // that one.
  template <typename Load>
  CImage* pLoadCached(const ImageCacheKey& key, CImageSettings* settings, bool matching, Load load) noexcept;
  // A list provider's item, through the cache in a settings variant when
  // settings are given.
  // The named item of a list provider read as memory; the provider's and
  // the read's errors reach `error`.
  CImage* pLoadFromListProvider(CImageListProvider* provider, const char16_t* name, CXError* error) noexcept;
  CImage* pLoadListed(CImageListProvider* provider, const char16_t* name, CImageSettings* settings, uint32_t variant,
                      CXError* error) noexcept;
  // The keyed file and item-provider loads, matching or not.
  CImage* pLoadFileByKey(const char16_t* path, CImageKeyObject* key, CXError* error, bool matching) noexcept;
  CImage* pLoadItemByKey(CImageItemProvider* provider, const char16_t* name, const char16_t* secondName,
                         CImageKeyObject* key, CXError* error, bool matching) noexcept;
  // The size and description of a BMP, JPEG or GIF header; other kinds
  // and damaged headers: false, the text unchanged.
  bool bDescribeHeader(const uint8_t* data, size_t size, uint32_t mode, CXError* error, int32_t kind,
                       images::HeaderSize& header, std::u16string& text) noexcept;
  // The library's error object takes a call's failure (when given), then
  // error `id` of this component (when not 0), under its lock.
  void KeepError(CXError* failure, uint32_t id = 0) noexcept;
  // The quick-info text becomes `text`, under its lock.
  void KeepQuickInfo(const std::u16string& text) noexcept;
  // `kept` made equal to what `build` gives, under the dialog texts' lock.
  const char16_t* KeepDialogText(std::u16string& kept, std::u16string (*build)()) noexcept;
  // As pReadImage; a picture that gives no image adds message 4684 with
  // its name (when it has one) to `error`.
  CImage* pReadHeaderImage(const char16_t* name, const uint8_t* data, size_t size, uint32_t mode,
                           CXError* error) noexcept;

  std::atomic<int32_t> m_references{1};
  std::mutex m_factoryLock;  // the factory is made and forgotten under it
  std::mutex m_thumbnailLock;  // held by MakeThumbnail
  CImageFactoryObject* m_factory = nullptr;
  CXError* m_error = nullptr;
  std::recursive_mutex m_errorLock;  // the library's error object is shared by every thread
  uint32_t m_paletteFlag = 0;
  platform::gdi::RgbQuad m_paletteTable[256] = {};
  int32_t m_outputWords[2] = {0, 0};
  int32_t m_capabilities[11] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  mutable std::mutex m_quickInfoLock;  // guards the quick-info text, which threads share
  std::u16string m_quickInfo;  // the text of the last header read
  CImageCache m_cache;
  std::mutex m_dialogTextLock;  // guards the two texts of open dialogs
  std::u16string m_filterText;
  std::u16string m_extensionList;
};

// Capability flags by index.
inline constexpr size_t kCapabilityFilterTitle = 1;
inline constexpr size_t kCapabilityIcon = 4;
inline constexpr size_t kCapabilityPng = 6;
