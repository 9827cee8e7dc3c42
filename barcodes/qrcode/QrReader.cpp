/*
 * Reads a QR Code from a picture held in a value. LoadLuminance has the drawing component load the
 * picture, locks its pixels and turns them into luminance, which ReadQRCode passes to the decoder
 * before filling a barcode value with the text. Failures do not throw: they show as an unfilled
 * value, and a decoding failure also sets a message. Pictures and locks are released here by hand,
 * on every path.
 */
#include "barcodes/qrcode/QrReader.h"

#include <iterator>
#include <new>
#include <string>

#include "barcodes/component/BarcodeModule.h"
#include "barcodes/qrcode/QrImageReader.h"
#include "barcodes/values/BarcodeValue.h"
#include "common/component/ComponentGlue.h"
#include "common/component/ComponentManager.h"
#include "common/component/DrawingInterfaces.h"
#include "common/errors/CXError.h"
#include "drawing/pictures/PictureInterface.h"

namespace {

// The pixel formats asked of a picture, in order of preference.
constexpr int32_t kPixelFormats[] = {1, 2, 0, 3};

IDrawingObjectFactory* pDrawingGate() noexcept {
  auto* manager = static_cast<IComponentManager*>(component::Services().manager);
  if (!manager) return nullptr;
  // A failure to create the factory is kept in this local error and does not reach the caller, who
  // sees only the null.
  CXError error;
  return static_cast<IDrawingObjectFactory*>(
      manager->pclCreateObject(kDrawingFactoryClass, kDrawingComponentNumber, kDrawingFactoryName, &error));
}

// The picture loaded from the value's text as a path, else from its data.
bool bLoadPicture(IPicture* picture, CTypedValue image, CXError* error) noexcept {
  const char16_t* path = nullptr;
  const uint8_t type = image.nLowType();
  // A text that is empty or does not load as a file falls through and is tried as picture data.
  if ((type == kTypeString || type == kTypeOwnWideText) && !IsFailure(image.nGetTextW(&path)) && path && *path &&
      picture->bLoadFromFile(path, 0, error))
    return true;
  const void* bytes = nullptr;
  uint32_t size = 0;
  if (type == kTypeEmpty || IsFailure(image.nGetContentPtr(&bytes)) || IsFailure(image.nGetContentSize(&size)) ||
      !bytes || size == 0)
    return false;
  const PictureMemory memory{0, bytes, size};
  return picture->bLoadFromMemory(&memory, 0, error);
}

// A pixel lock in one of the formats; a picture that offers none (grey,
// palette and one-bit pictures) is read through a 24-bit copy of itself,
// which `copy` then holds.
IPictureLock* pLockPixels(IPicture* picture, IPicture** copy) noexcept {
  // When the picture gives a lock itself, copy stays as the caller set it, so it must be null on
  // entry.
  if (IPictureLock* lock = picture->LockPixels(kPixelFormats, int32_t(std::size(kPixelFormats)))) return lock;
  const PictureSize size{picture->nCellWidth(), picture->nCellHeight()};
  *copy = picture->ConvertForIcon(nullptr, &size, 1);
  return *copy ? (*copy)->LockPixels(kPixelFormats, int32_t(std::size(kPixelFormats))) : nullptr;
}

bool bReadPixels(IPicture* picture, IPictureLock* lock, QrLuminance* luminance) noexcept {
  const int32_t width = picture->nCellWidth(), height = picture->nCellHeight();
  // The size is checked before the lock is taken, so no return leaves the pixels locked. The
  // product is formed in 64 bits because it could overflow 32.
  if (width <= 0 || height <= 0 || int64_t(width) * height > kQrMaxImagePixels || !lock->bLock()) return false;
  bool read = true;
  try {
    luminance->width = width;
    luminance->height = height;
    luminance->pixels.assign(size_t(width) * size_t(height), 0);
    for (int32_t x = 0; x < width && read; ++x)
      for (int32_t y = 0; y < height && read; ++y) {
        uint8_t pixel[4];
        read = lock->bGetLockedPixel({x, y}, pixel);
        // The bytes of a pixel come blue first, hence the reversed indices.
        luminance->pixels[size_t(y) * size_t(width) + size_t(x)] = QrLuminanceOf(pixel[2], pixel[1], pixel[0]);
      }
  } catch (const std::bad_alloc&) {
    // Caught here so that the unlock below is still reached.
    read = false;
  }
  lock->Unlock();
  return read;
}

}  // namespace

bool LoadLuminance(const CTypedValue& image, CXError* error, QrLuminance* luminance) noexcept {
  IDrawingObjectFactory* gate = pDrawingGate();
  if (!gate) return false;
  IPicture* picture = gate->pCreatePicture();
  gate->Destroy();
  if (!picture) return false;
  bool loaded = bLoadPicture(picture, image, error);
  IPicture* copy = nullptr;
  IPictureLock* lock = loaded ? pLockPixels(picture, &copy) : nullptr;
  // A lock from the copy must be read with the copy's dimensions.
  loaded = lock && bReadPixels(copy ? copy : picture, lock, luminance);
  // The lock goes before the pictures it may belong to. A copy can exist without a lock and is
  // released all the same.
  if (lock) lock->Release();
  if (copy) copy->Release();
  picture->Release();
  return loaded;
}

uint32_t nQrReaderMessage(int32_t code) noexcept {
  if (code == kQrOk) return 0;
  // Codes -1 to -10 become messages 34 to 43, and -30 to -34 become 45 to 49; 44 serves for the
  // rest.
  if (code <= -1 && code >= -10) return uint32_t(33 - code);
  if (code <= -30 && code >= -34) return uint32_t(15 - code);
  return 44;
}

CBarcodeValue* ReadQRCode(const CTypedValue& image, CXError* error) noexcept {
  CBarcodeValue* value = CBarcodeValue::pCreate();
  if (!value) return nullptr;
  QrLuminance luminance;
  // Null is returned only when no value could be created. Here the caller gets an unfilled value,
  // and no message is set by this function.
  if (!LoadLuminance(image, error, &luminance)) return value;
  QrResult result;
  const int32_t code = ReadQRCodeFromLuminance(luminance, &result);
  if (code != kQrOk) {
    if (error) error->SetError(BarcodeModuleInfo(), nQrReaderMessage(code));
    return value;
  }
  value->FillFromText(result.text, result.level, kBarcodeTypeQrCode);
  return value;
}
