/*
 * Turns picture bytes into images, or into just a size or a descriptive text. The loaders gather
 * the bytes of a memory block, stream, file, named source or provider and pass them to pReadImage,
 * which detects the kind, makes an image of that kind and lets it read the data. The info text
 * calls try the header alone first where they can and fall back on a full read. A failure is noted
 * both in the library's error object, which threads share under a lock, and in the caller's.
 * Separate locks guard the factory, the quick-info text and the dialog texts.
 */
#include "images/library/ImageLibrary.h"

#include <iterator>
#include <new>

#include "common/component/ImageInterfaces.h"
#include "common/errors/CXError.h"
#include "common/files/FileHelpers.h"
#include "common/streams/FileStream.h"
#include "common/streams/TextSourceOwner.h"
#include "common/strings/CRefString.h"
#include "images/component/ImageModule.h"
#include "images/component/ImageMessages.h"
#include "images/image/IconImage.h"
#include "images/image/ImageKinds.h"
#include "images/image/ImageSettings.h"
#include "images/library/ImageExtensions.h"
#include "images/library/ImageFactory.h"
#include "images/readers/BmpReader.h"
#include "images/readers/GifReader.h"
#include "images/readers/IconReader.h"
#include "images/readers/JpegReader.h"
#include "images/readers/PixelBuffer.h"
#include "images/readers/PngReader.h"
#include "platform/gdi/Bitmaps.h"

namespace {

// The bounds of the search in nSniffKind, which tries 1 to 17 in order and then 102 by itself.
constexpr int32_t kLastNumberedKind = 17;
constexpr int32_t kLastKind = 102;

// Hands a text to a string handle of the caller; answers `read`.
bool bCopyToHandle(const std::u16string& text, CRefString* handle, bool read) noexcept {
  // A null handle is allowed: the text is dropped and the caller still gets its result.
  if (handle) handle->nAssignWide(text.data(), int32_t(text.size()));
  return read;
}

}  // namespace

// Lets the ...I loaders wrap a plain loader in one line: a null image passes through as null. The
// interface is fetched before Release, since the image must not be touched once that reference is
// given up.
CImageInterface* CImageLibrary::InterfaceOf(CImage* image) noexcept {
  if (!image) return nullptr;
  CImageInterface* face = image->pInterface();
  image->Release();
  return face;
}

// The new library starts with a count of 1, which belongs to the caller. If the error object can't
// be made, the half-built library is deleted directly; the destructor copes with the null m_error.
CImageLibrary* CImageLibrary::pCreate() noexcept {
  auto* library = new (std::nothrow) CImageLibrary;
  if (!library) return nullptr;
  library->m_error = new (std::nothrow) CXError(ImageModuleInfo());
  if (!library->m_error) {
    delete library;
    return nullptr;
  }
  return library;
}

// The error object is counted and so released, while the factory is owned outright and deleted.
// After ForgetFactory the pointer is null and the delete does nothing.
CImageLibrary::~CImageLibrary() {
  if (m_error) m_error->Release();
  delete m_factory;
}

int32_t CImageLibrary::AddRef() noexcept { return ++m_references; }

int32_t CImageLibrary::Release() noexcept {
  // The result of the atomic decrement is kept in a local. Reading m_references again could see
  // another thread's change, and two threads might then both delete, or touch a library already
  // gone.
  const int32_t count = --m_references;
  if (count > 0) return count;
  delete this;
  return 0;
}

// Each successful call adds a library reference, not just the one that makes the factory, so three
// calls need three releases. A null answer adds none, and the next call tries to make the factory
// again.
CImageFactory* CImageLibrary::pGetFactory() noexcept {
  const std::lock_guard<std::mutex> hold(m_factoryLock);
  if (!m_factory) CreateFactory();
  if (!m_factory) return nullptr;
  AddRef();
  return m_factory;
}

void CImageLibrary::ForgetFactory() noexcept {
  // Without the lock, pGetFactory on another thread could test the pointer and then return it
  // after it was cleared.
  const std::lock_guard<std::mutex> hold(m_factoryLock);
  m_factory = nullptr;
}

// Runs with m_factoryLock already held by pGetFactory. That mutex is not recursive, so locking it
// here would deadlock.
void CImageLibrary::CreateFactory() noexcept { m_factory = new (std::nothrow) CImageFactoryObject(this); }

CImage* CImageLibrary::pLoadFromMemory(const char16_t* name, const void* data, uint32_t size,
                                       CXError* error) noexcept {
  // Null data gives no image and leaves `error` untouched, unlike bytes that can't be read, which
  // report kErrorNoImage.
  if (!data) return nullptr;
  return pReadImage(static_cast<const uint8_t*>(data), size, kLoadModeMemory, false, error, name);
}

CImage* CImageLibrary::pLoadFromStream(IXStream* stream, uint32_t mode, CXError* error) noexcept {
  if (!stream) return nullptr;
  const int64_t length = stream->nGetLength();
  std::vector<uint8_t> bytes;
  uint32_t got = 0;
  // The read count is 32 bits wide, so a stream of 5,000,000,000 bytes is refused before any
  // memory is taken. An empty stream skips the read and goes on to detection. Fewer bytes than the
  // length count as a failure.
  if (length < 0 || uint64_t(length) > UINT32_MAX || !images::bResize(bytes, size_t(length)) ||
      (length > 0 && (!stream->bReadAt(0, bytes.data(), uint32_t(length), &got) || got != length))) {
    // The stream's own error goes to the library's error object only; the caller's gets
    // kErrorNoImage.
    if (stream->pGetError() && stream->pGetError()->bIsError()) KeepError(stream->pGetError());
    RecordImageError(error, kErrorNoImage);
    return nullptr;
  }
  return pReadImage(bytes.data(), bytes.size(), mode, false, error, stream->pszPath());
}

CImageInterface* CImageLibrary::LoadFromStreamI(IXStream* stream, uint32_t mode, CXError* error) noexcept {
  return InterfaceOf(pLoadFromStream(stream, mode, error));
}

CImage* CImageLibrary::pLoadFromFile(const char16_t* path, CXError* error) noexcept {
  std::vector<uint8_t> bytes;
  // A file that can't be opened or read ends here, with `error` already filled by bOpenFile. The
  // message below is thus added only for a file whose bytes were read but gave no image.
  if (!bOpenFile(path, bytes, error)) return nullptr;
  CImage* image = pReadImage(bytes.data(), bytes.size(), kLoadModeFile, false, error, path);
  if (!image && error) error->AppendMessage(FormatImageMessage(kMessageFileGaveNoImage, path).c_str());
  return image;
}

CImageInterface* CImageLibrary::LoadFromFileI(const char16_t* path, CXError* error) noexcept {
  return InterfaceOf(pLoadFromFile(path, error));
}

CImage* CImageLibrary::pReadProvided(CXError* failure, const std::vector<uint8_t>& buffer, const char16_t* name,
                                     const char16_t* secondName, CXError* error) noexcept {
  // The failure is tested before the buffer, so bytes left by a provider that failed halfway are
  // not read.
  if (failure) {
    // The provider may hand back the caller's own error object, which then needs no copy.
    if (error && error != failure) error->Assign(failure);
    return nullptr;
  }
  // A provider that gives neither an error nor bytes yields null with nothing reported.
  if (buffer.empty()) return nullptr;
  return pReadImage(buffer.data(), buffer.size(), kLoadModeMemory, false, error, secondName ? secondName : name);
}

CImage* CImageLibrary::pLoadFromProvider(CImageDataProvider* provider, const char16_t* name,
                                         const char16_t* secondName, CXError* error) noexcept {
  if (!provider) return nullptr;
  std::vector<uint8_t> buffer;
  // The buffer is passed by reference, so it doesn't matter in which order the arguments are
  // evaluated: the provider has filled it by the time pReadProvided looks inside.
  return pReadProvided(provider->pFillBuffer(name, secondName, buffer), buffer, name, secondName, error);
}

namespace {

// Asks an item provider for the bytes of (name, second name); its error, or null.
CXError* pFillFromItem(CImageItemProvider* provider, const char16_t* name, const char16_t* secondName,
                       std::vector<uint8_t>& buffer) noexcept {
  ImageItemRequest request;
  request.name = name;
  request.secondName = secondName;
  // The provider writes straight into the caller's buffer, which must therefore live until
  // pFillItem returns.
  request.buffer = &buffer;
  request.handle = provider->nItemHandle(0, 0);
  return provider->pFillItem(request);
}

}  // namespace

CImage* CImageLibrary::pLoadFromItemProvider(CImageItemProvider* provider, const char16_t* name,
                                             const char16_t* secondName, CXError* error) noexcept {
  if (!provider) return nullptr;
  std::vector<uint8_t> buffer;
  return pReadProvided(pFillFromItem(provider, name, secondName, buffer), buffer, name, secondName, error);
}

CImage* CImageLibrary::pLoadFromNamedSource(ITextSourceOwner* source, const char16_t* name,
                                            const char16_t* secondName, CXError* error) noexcept {
  const uint8_t* block = nullptr;
  uint32_t size = 0;
  // The tests run left to right, so the source is not called when null. A source that answers true
  // but leaves the block null is treated like one that has no such block.
  if (!source || !source->bGetNamedBlock(name, secondName, &block, &size) || !block) {
    KeepError(nullptr, kErrorNoImage);
    RecordImageError(error, kErrorNoImage);
    return nullptr;
  }
  // The name plays no part in detection here, because nDetectKind looks at names only in the file
  // and memory modes.
  return pReadImage(block, size, kLoadModeNamedSource, false, error, name);
}

CImageInterface* CImageLibrary::LoadFromNamedSourceI(ITextSourceOwner* source, const char16_t* name,
                                                     const char16_t* secondName, CXError* error) noexcept {
  return InterfaceOf(pLoadFromNamedSource(source, name, secondName, error));
}

CImageInterface* CImageLibrary::LoadFromProviderI(CImageDataProvider* provider, const char16_t* name,
                                                  const char16_t* secondName, CXError* error) noexcept {
  return InterfaceOf(pLoadFromProvider(provider, name, secondName, error));
}

CImageInterface* CImageLibrary::LoadFromItemProviderI(CImageItemProvider* provider, const char16_t* name,
                                                      const char16_t* secondName, CXError* error) noexcept {
  return InterfaceOf(pLoadFromItemProvider(provider, name, secondName, error));
}


// All loading ends here, and the returned image carries one reference for the caller. `mode`
// steers detection as well as the image's reader; `headerOnly` picks bReadHeader instead of bRead.
CImage* CImageLibrary::pReadImage(const uint8_t* data, size_t size, uint32_t mode, bool headerOnly, CXError* error,
                                  const char16_t* name) noexcept {
  // An unrecognised picture has kind 0, for which pCreateImage gives null, so it takes the same
  // failure path as a picture that can't be read.
  CImage* image = pCreateImage(nDetectKind(data, size, mode, name));
  // The reader reports into this local object, so the shared error object needs no lock while a
  // picture is decoded.
  CXError reading(ImageModuleInfo());
  if (image && (headerOnly ? image->bReadHeader(data, size, mode, &reading) : image->bRead(data, size, mode, &reading)))
    return image;
  if (image) image->Release();
  // The reader's details go to the library's error object; the caller's object gets only
  // kErrorNoImage.
  KeepError(&reading, kErrorNoImage);
  RecordImageError(error, kErrorNoImage);
  return nullptr;
}

CImageInterface* CImageLibrary::LoadFromMemoryI(const char16_t* name, const void* data, uint32_t size,
                                                CXError* error) noexcept {
  return InterfaceOf(pLoadFromMemory(name, data, size, error));
}

CImageSettings* CImageLibrary::CreateSettings() noexcept { return CImageSettingsObject::pCreate(); }

// The text is replaced only when it comes out otherwise, so that what
// another thread was handed stays whole; on a shortage the old one stays.
const char16_t* CImageLibrary::KeepDialogText(std::u16string& kept, std::u16string (*build)()) noexcept {
  const std::lock_guard<std::mutex> hold(m_dialogTextLock);
  // The method is noexcept, so a bad_alloc let out of here would end the program. `build` finishes
  // before `kept` is touched, and the move then takes over the new text's memory.
  try {
    std::u16string built = build();
    if (built != kept) kept = std::move(built);
  } catch (const std::bad_alloc&) {
  }
  return kept.c_str();
}

const char16_t* CImageLibrary::GetOpenFilterText() noexcept {
  return KeepDialogText(m_filterText, images::OpenFilterText);
}

const char16_t* CImageLibrary::GetFilterTitle() noexcept {
  // KeepReducedCapabilities clears this flag, after which the reduced title is given.
  return ImageMessageText(bCapability(kCapabilityFilterTitle) ? kMessageFilterTitle : kMessageReducedFilterTitle);
}

const char16_t* CImageLibrary::GetExtensionList() noexcept {
  return KeepDialogText(m_extensionList, images::ExtensionListText);
}

int32_t CImageLibrary::SetOutputWords(int32_t first, int32_t second) noexcept {
  m_outputWords[0] = first;
  m_outputWords[1] = second;
  return 1;
}

// One flag serves every library of the component, so the latest SetPaletteSource on any of them
// decides. The local static is initialised once, even when threads make the first call together.
std::atomic<uint32_t>& PaletteColourFlag() noexcept {
  static std::atomic<uint32_t> flag{0};
  return flag;
}

// The device context is used during this call only and is not stored. A null one leaves the
// palette table as it was, while the flag still changes.
void CImageLibrary::SetPaletteSource(uint32_t flag, platform::gdi::Hdc dc) noexcept {
  m_paletteFlag = flag;
  if (dc) platform::gdi::DibColourTable(dc, 0, 256, m_paletteTable);
  // Any non-zero flag, say 5, is stored here as 0x02000000, whereas m_paletteFlag keeps the 5.
  PaletteColourFlag().store(flag ? kPaletteRelativeColour : 0);
}

namespace {

CImage* pNewImageOfKind(int32_t kind) noexcept {
  switch (kind) {
    case kKindBmp:
      return CBmpImage::pCreate();
    case kKindJpeg:
      return CJpegImage::pCreate();
    case kKindGif:
      return CGifImage::pCreate();
    case kKindPng:
      return CPngImage::pCreate();
    case kKindIcon:
      return CIconImage::pCreate();
    // Covers 0, the answer of nDetectKind for unknown bytes.
    default:
      return nullptr;
  }
}

}  // namespace

CImage* CImageLibrary::pCreateImage(int32_t kind) noexcept {
  CImage* image = pNewImageOfKind(kind);
  // The image is tied to its library before any caller sees it, and so before it reads data.
  if (image) image->SetLibrary(this);
  return image;
}

// The extension only chooses which kind is tested first; the bytes must confirm it. A JPEG named
// "photo.png" fails the PNG test and is then found by nSniffKind.
int32_t CImageLibrary::nDetectKind(const uint8_t* data, size_t size, uint32_t mode,
                                   const char16_t* name) const noexcept {
  // Modes outside 1 to 4 are refused before the bytes are looked at.
  if (mode < kLoadModeFile || mode > kLoadModeMemory) return 0;
  if ((mode == kLoadModeFile || mode == kLoadModeMemory) && name) {
    const std::u16string_view extension = images::ExtensionOf(name);
    const int32_t kind = extension.empty() ? 0 : images::nKindFromExtension(extension);
    if (kind != 0 && bIsKind(data, size, mode, kind)) return kind;
  }
  return nSniffKind(data, size, mode);
}

int32_t CImageLibrary::nSniffKind(const uint8_t* data, size_t size, uint32_t mode) const noexcept {
  // Numbers without a case in bIsKind simply answer false. When several kinds would accept the
  // same bytes, the lowest number wins.
  for (int32_t kind = 1; kind <= kLastNumberedKind; ++kind)
    if (bIsKind(data, size, mode, kind)) return kind;
  return bIsKind(data, size, mode, kLastKind) ? kLastKind : 0;
}

// The capability flags and the load mode can veto a kind whatever the bytes say. In resource mode
// BMP and icon are refused, which leaves JPEG, GIF and PNG.
bool CImageLibrary::bIsKind(const uint8_t* data, size_t size, uint32_t mode, int32_t kind) const noexcept {
  switch (kind) {
    case kKindBmp:
      return mode != kLoadModeResource && images::bLooksLikeBmp(data, size);
    case kKindJpeg:
      return images::bLooksLikeJpeg(data, size);
    case kKindGif:
      return images::bLooksLikeGif(data, size);
    case kKindPng:
      return bCapability(kCapabilityPng) && images::bLooksLikePng(data, size);
    case kKindIcon:
      return bCapability(kCapabilityIcon) && mode != kLoadModeResource && images::bLooksLikeIcon(data, size);
    default:
      return false;
  }
}

void CImageLibrary::KeepReducedCapabilities() noexcept {
  // Flags are only cleared, never set: from all ones, the eleven become 0 0 0 0 1 0 1 0 0 0 0. PNG
  // and icon pictures thus stay recognisable in bIsKind.
  for (size_t i = 0; i < std::size(m_capabilities); ++i)
    if (i != kCapabilityIcon && i != kCapabilityPng) m_capabilities[i] = 0;
}

bool CImageLibrary::bOpenFile(const char16_t* path, std::vector<uint8_t>& bytes, CXError* error) noexcept {
  CFileStream file;
  // Opening fails for a missing path and for a folder.
  bool read = path && file.bOpen(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                                 FILE_FLAG_RANDOM_ACCESS, nullptr);
  // A failed open becomes length -1, which the next test turns down without touching the file
  // again.
  const int64_t length = read ? file.nGetLength() : -1;
  uint32_t got = 0;
  // Files above UINT32_MAX bytes are refused, and an empty file succeeds with no read. Sharing
  // lets others write to the file meanwhile, so one that shrinks after its length was taken shows
  // up as a short read and fails.
  read = length >= 0 && uint64_t(length) <= UINT32_MAX && images::bResize(bytes, size_t(length)) &&
         (length == 0 || (file.bRead(bytes.data(), uint32_t(length), &got) && got == length));
  if (read) return true;
  // Held until the return, so that the error copied to the caller below is this call's and not one
  // another thread put in between.
  const std::lock_guard<std::recursive_mutex> hold(m_errorLock);
  if (file.pGetError()->bIsError())
    m_error->Assign(file.pGetError());
  else
    bBeginSystemError(false, m_error);  // no path, a short read or no memory
  if (error && error != m_error) error->Assign(m_error);
  return false;
}

// The failure is assigned first and the id recorded after it, so the id is not overwritten. The
// lock is recursive, so a thread that already holds it may call this.
void CImageLibrary::KeepError(CXError* failure, uint32_t id) noexcept {
  const std::lock_guard<std::recursive_mutex> hold(m_errorLock);
  if (failure) m_error->Assign(failure);
  if (id) RecordImageError(m_error, id);
}

// The name is ignored: the kind comes from the content alone. Null data gives the "no info" text
// and false, with no error reported.
bool CImageLibrary::GetInfoTextOfMemory(std::u16string& text, const char16_t*, const void* data, uint32_t size,
                                        CXError* error) noexcept {
  if (data) return GetInfoTextOfStream(text, static_cast<const uint8_t*>(data), size, kLoadModeMemory, error);
  text = ImageMessageText(kMessageNoInfo);
  return false;
}

bool CImageLibrary::GetInfoTextOfFile(std::u16string& text, const char16_t* path, CXError* error) noexcept {
  std::vector<uint8_t> bytes;
  // Set before the file is opened, so that a failed open still leaves the caller a text to show.
  text = ImageMessageText(kMessageNoInfo);
  return bOpenFile(path, bytes, error) && GetInfoTextOfStream(text, bytes.data(), bytes.size(), kLoadModeFile, error);
}

bool CImageLibrary::ProvidedInfoText(std::u16string& text, CXError* failure, const std::vector<uint8_t>& buffer,
                                     const char16_t* name, CXError* error) noexcept {
  text = ImageMessageText(kMessageNoInfo);
  if (failure) {
    if (error && error != failure) error->Assign(failure);
    return false;
  }
  // An empty buffer answers false with the text set above and reports no error.
  return !buffer.empty() && GetInfoTextOfMemory(text, name, buffer.data(), uint32_t(buffer.size()), error);
}

bool CImageLibrary::GetInfoTextOfProvider(std::u16string& text, CImageDataProvider* provider, const char16_t* name,
                                          const char16_t* secondName, CXError* error) noexcept {
  std::vector<uint8_t> buffer;
  // A missing provider leaves no failure and an empty buffer, which ProvidedInfoText answers with
  // false and the "no info" text.
  CXError* failure = provider ? provider->pFillBuffer(name, secondName, buffer) : nullptr;
  return ProvidedInfoText(text, failure, buffer, name ? name : secondName, error);
}

bool CImageLibrary::GetInfoTextOfItemProvider(std::u16string& text, CImageItemProvider* provider,
                                              const char16_t* name, const char16_t* secondName,
                                              CXError* error) noexcept {
  std::vector<uint8_t> buffer;
  CXError* failure = provider ? pFillFromItem(provider, name, secondName, buffer) : nullptr;
  return ProvidedInfoText(text, failure, buffer, name, error);
}

bool CImageLibrary::GetInfoTextOfItemProviderH(CRefString* handle, CImageItemProvider* provider,
                                               const char16_t* name, const char16_t* secondName,
                                               CXError* error) noexcept {
  std::u16string text;
  const bool read = GetInfoTextOfItemProvider(text, provider, name, secondName, error);
  // The text is copied on failure too, so the handle then holds the "no info" message.
  return bCopyToHandle(text, handle, read);
}

bool CImageLibrary::GetInfoTextOfNamedSource(std::u16string& text, ITextSourceOwner* source, const char16_t* name,
                                             const char16_t* secondName, CXError* error) noexcept {
  text = ImageMessageText(kMessageNoInfo);
  // Always reads the whole picture, without trying the header first, and so leaves the quick-info
  // text alone.
  CImage* image = pLoadFromNamedSource(source, name, secondName, error);
  if (!image) return false;
  // The description must be taken before the release, which may destroy the image.
  text = image->Description();
  image->Release();
  return true;
}

bool CImageLibrary::GetInfoTextOfNamedSourceH(CRefString* handle, ITextSourceOwner* source, const char16_t* name,
                                              const char16_t* secondName, CXError* error) noexcept {
  std::u16string text;
  const bool read = GetInfoTextOfNamedSource(text, source, name, secondName, error);
  return bCopyToHandle(text, handle, read);
}

bool CImageLibrary::GetInfoTextOfMemoryH(CRefString* handle, const char16_t* name, const void* data, uint32_t size,
                                         CXError* error) noexcept {
  std::u16string text;
  const bool read = GetInfoTextOfMemory(text, name, data, size, error);
  return bCopyToHandle(text, handle, read);
}

bool CImageLibrary::GetInfoTextOfFileH(CRefString* handle, const char16_t* path, CXError* error) noexcept {
  std::u16string text;
  const bool read = GetInfoTextOfFile(text, path, error);
  return bCopyToHandle(text, handle, read);
}

bool CImageLibrary::GetInfoTextOfStream(std::u16string& text, const uint8_t* data, size_t size, uint32_t mode,
                                        CXError* error) noexcept {
  text = ImageMessageText(kMessageNoInfo);
  // The text is this call's own: other threads may be describing theirs.
  images::HeaderSize header;
  CXError reading(ImageModuleInfo());  // a header that fails is read whole below, which reports
  const int32_t kind = nDetectKind(data, size, mode);
  // BMP, JPEG and GIF can be answered from the header without decoding. Only this route updates
  // the quick-info text.
  if (bDescribeHeader(data, size, mode, &reading, kind, header, text)) {
    KeepQuickInfo(text);
    return true;
  }
  // Reached by PNG and icon pictures, which have no header query, and by headers that failed. The
  // kind is detected once more inside, and errors now go to the caller.
  CImage* image = pReadImage(data, size, mode, false, error);
  if (!image) return false;
  text = image->Description();
  image->Release();
  return true;
}

// Every failure returns before `text` is assigned, so GetInfoTextOfStream still has its "no info"
// text to fall back on.
bool CImageLibrary::bDescribeHeader(const uint8_t* data, size_t size, uint32_t mode, CXError* error, int32_t kind,
                                    images::HeaderSize& header, std::u16string& text) noexcept {
  uint32_t formatName = 0;
  switch (kind) {
    case kKindBmp:
      // nDetectKind never gives BMP for resource mode, so the flag is true only when a caller of
      // bReadHeaderSize names the kind itself.
      if (!images::bReadBmpSize(data, size, mode == kLoadModeResource, header)) return false;
      formatName = kMessageBmpName;
      break;
    case kKindJpeg:
      if (!images::bReadJpegSize(data, size, header, error)) return false;
      formatName = kMessageJpegName;
      break;
    case kKindGif:
      if (!images::bReadGifSize(data, size, header)) return false;
      formatName = kMessageGifName;
      break;
    default:
      return false;
  }
  text = DescribePicture(formatName, header.width, header.height, header.bits);
  return true;
}

void CImageLibrary::KeepQuickInfo(const std::u16string& text) noexcept {
  const std::lock_guard<std::mutex> hold(m_quickInfoLock);
  try {
    m_quickInfo = text;
  } catch (const std::bad_alloc&) {
    // A failed assignment would leave the previous picture's text in place; an empty text can't be
    // mistaken for this picture's.
    m_quickInfo.clear();
  }
}

std::u16string CImageLibrary::QuickInfoText() const {
  const std::lock_guard<std::mutex> hold(m_quickInfoLock);
  // Returns a copy made under the lock; a reference would let the caller read the text while
  // another thread replaces it.
  return m_quickInfo;
}

// `outSize` needs room for two numbers, and neither output may be null. On failure the outputs are
// not written, which is why nQueryImageSize zeroes them beforehand.
bool CImageLibrary::bReadHeaderSize(const uint8_t* data, size_t size, uint32_t mode, CXError* error, int32_t kind,
                                    int32_t* outSize, int32_t* outBits) noexcept {
  images::HeaderSize header;
  std::u16string text;
  if (!bDescribeHeader(data, size, mode, error, kind, header, text)) return false;
  KeepQuickInfo(text);
  outSize[0] = header.width;
  outSize[1] = header.height;
  *outBits = header.bits;
  return true;
}

int32_t CImageLibrary::nQueryImageSize(const uint8_t* data, size_t size, uint32_t mode, CXError* extra,
                                       int32_t* outSize, int32_t* outBits) noexcept {
  outSize[0] = outSize[1] = *outBits = 0;
  const int32_t kind = nDetectKind(data, size, mode);
  // The && binds tighter than the ?:, so the kind is given only if it was recognised and its
  // header was read. A PNG is recognised but has no header query, so it answers 0 with all outputs
  // 0.
  return kind != 0 && bReadHeaderSize(data, size, mode, extra, kind, outSize, outBits) ? kind : 0;
}

CImage* CImageLibrary::pLoadHeaderFromMemory(const char16_t* name, const void* data, uint32_t size,
                                             CXError* error) noexcept {
  if (!data) return nullptr;
  return pReadHeaderImage(name, static_cast<const uint8_t*>(data), size, kLoadModeMemory, error);
}

CImage* CImageLibrary::pLoadHeaderFromFile(const char16_t* path, CXError* error) noexcept {
  std::vector<uint8_t> bytes;
  // The whole file is read even though only the header is wanted; what is saved is the decoding.
  if (!bOpenFile(path, bytes, error)) return nullptr;
  return pReadHeaderImage(path, bytes.data(), bytes.size(), kLoadModeFile, error);
}

CImage* CImageLibrary::pReadHeaderImage(const char16_t* name, const uint8_t* data, size_t size, uint32_t mode,
                                        CXError* error) noexcept {
  CImage* image = pReadImage(data, size, mode, true, error, name);
  // An unnamed memory picture gets no such message, as there is no name to put in it;
  // kErrorNoImage from pReadImage still stands.
  if (!image && error && name && *name) error->AppendMessage(FormatImageMessage(kMessageFileGaveNoImage, name).c_str());
  return image;
}
