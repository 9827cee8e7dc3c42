#include "barcodes/qrcode/QrImageReader.h"

#include "barcodes/qrcode/QrBinarizer.h"
#include "barcodes/qrcode/QrDecoder.h"
#include "barcodes/qrcode/QrDetector.h"

#include <new>

namespace {

// The most confirmed candidates of a full scan whose triples are tried.
constexpr size_t kMaxRetryCandidates = 6;

// When the first three chosen make no symbol: every triple of the best
// candidates of a scan of all rows, each with the nearest dimension and
// the ones a version above and below it, until one decodes.
bool RetryAllTriples(const CBitMatrix& bits, QrResult* result) {
  std::vector<QrFinderPattern> all = FindAllFinderPatterns(bits);
  if (all.size() > kMaxRetryCandidates) all.resize(kMaxRetryCandidates);
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j)
      for (size_t k = j + 1; k < all.size(); ++k) {
        for (int32_t shift : {0, 1, -1}) {
          QrDetection detection;
          if (DetectFromPatterns(bits, {all[i], all[j], all[k]}, shift, &detection) == kQrOk &&
              DecodeQRCode(detection.grid, result) == kQrOk)
            return true;
        }
      }
  return false;
}

int32_t Attempt(const QrLuminance& image, int32_t (*binarize)(const QrLuminance&, CBitMatrix*),
                QrResult* result) {
  CBitMatrix bits;
  if (const int32_t code = binarize(image, &bits)) return code;
  QrDetection detection;
  int32_t code = DetectQRCode(bits, &detection);
  if (code == kQrOk) code = DecodeQRCode(detection.grid, result);
  if (code != kQrOk && RetryAllTriples(bits, result)) return kQrOk;
  return code;
}

}  // namespace

int32_t ReadQRCodeFromLuminance(const QrLuminance& image, QrResult* result) noexcept {
  if (image.width <= 0 || image.height <= 0 || int64_t(image.width) * image.height > kQrMaxImagePixels ||
      image.pixels.size() != size_t(image.width) * size_t(image.height))
    return kQrNotFound;
  try {
    if (Attempt(image, BinarizeLocal, result) == kQrOk) return kQrOk;
    return Attempt(image, BinarizeGlobal, result);
  } catch (const std::bad_alloc&) {
    return kQrNotFound;
  }
}
