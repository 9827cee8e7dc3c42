/*
 * Keeps the component's message texts in one array and serves them in two ways.
 * FormatBarcodeMessage finds a text through BarcodeMessageText and fills in its inserts, for
 * callers that want a finished string. BarcodeMessageTable packs the same array into the binary
 * form that bLookUpBarcodeMessage searches. A message added to the array therefore reaches both,
 * provided it stands at its place in number order.
 */
#include "barcodes/component/BarcodeMessages.h"

#include <vector>

#include "barcodes/symbologies/BarcodeCodes.h"
#include "barcodes/symbologies/BarcodeSymbology.h"
#include "common/component/WideMessageTable.h"

namespace {

// In ascending number order, as the table's search needs.
constexpr WideMessageText kTexts[] = {
    {kMsgNotAvailable, u"The function %1 is not available in this version."},
    {33, u"The barcode's content cannot be written as text."},
    {34, u"The QR Code could not be read: the image could not be read."},
    {35, u"The QR Code could not be read: the image is not supported."},
    {36, u"The QR Code could not be read: the symbol's size is impossible."},
    {37, u"The QR Code could not be read: the image is too large."},
    {38, u"The QR Code could not be read: out of memory."},
    {39, u"The QR Code could not be read: the image has no pixels."},
    {40, u"The QR Code could not be read: the image's pixels could not be read."},
    {41, u"The QR Code could not be read: the image could not be converted."},
    {42, u"The QR Code could not be read: the image's format is not supported."},
    {43, u"The QR Code could not be read: the image's data is damaged."},
    {44, u"The QR Code could not be read."},
    {45, u"The QR Code could not be read: the image could not be binarized."},
    {46, u"No QR Code was found: the image has no contrast."},
    {47, u"No QR Code was found in the image."},
    {48, u"The QR Code is not valid: its format could not be read."},
    {49, u"The QR Code has too many errors to be corrected."},
    {kMsgCheckDigitRefused, u"The check digit could not be computed."},
    {kMsgNoCheckDigit, u"Barcodes of type %1 have no check digit."},
    {kMsgManualSetC, u"The characters <%1> cannot be written in code set %2: set C takes pairs of digits."},
    {kMsgSizeNotFilled, u"%1 codewords do not fill a %3 x %4 symbol, which holds %2."},
    {kMsgDataMatrixTooLongForSize, u"%1 data codewords do not fit a %3 x %4 symbol, which holds %2."},
    {kMsgNoReadBack,
     u"Barcodes of type %1 cannot be read back (image %2 x %3, bars in rows %4-%5 and columns %6-%7)."},
    {kMsgDataMatrixTooLong, u"The text is too long for a DataMatrix symbol: at most %1 data codewords, %2 needed."},
    {kMsgEanLength, u"The text must hold %1 digits, optionally followed by + and 2 or 5 digits (%2 characters given)."},
    {kMsgTextRatio, u"The text ratio must be at least 1."},
    {kMsgDigitFont, u"The font of the barcode's digits could not be created."},
    {kMsgUnknownType, u"Unknown barcode type."},
    {kMsgInvalidCharacter, u"The character or name <%1> cannot be encoded in this barcode."},
    {kMsgNumberSystem, u"The number system of a UPC-E barcode must be 0 or 1, not %1."},
    {kMsgTooFewDigits, u"The text must hold at least %1 digits (%2 given)."},
    {kMsgDoesNotFit, u"The barcode does not fit in its rectangle."},
    {kMsgHeightClass, u"Unknown bar height."},
    {kMsgNotReady, u"The barcode has no valid text or type. %1"},
    {kMsgBadElement, u"Unknown bar element."},
    {kMsgNotCompressible, u"This UPC-A number cannot be written as a UPC-E barcode."},
    {kMsgNoSwitch, u"The code set cannot be changed here."},
    {kMsgTextTooLong, u"The text is too long for this barcode: %1 characters, at most %2."},
    {kMsgNoDrawing, u"The drawing component is not available: %1"},
    {kMsgDataMatrixNoSuchSize, u"A DataMatrix symbol of %1 rows and %2 columns does not exist; the sizes are %3"},
};

}  // namespace

// The view points at a string literal, so it stays valid for the whole run and needs no copy. An
// empty optional means an unknown number, which FormatBarcodeMessage treats differently from an
// empty text.
std::optional<std::u16string_view> BarcodeMessageText(uint32_t number) noexcept {
  for (const WideMessageText& message : kTexts)
    if (message.number == number) return message.text;
  return std::nullopt;
}

// Inserts are chosen by their number, not by their place in the text. For kMsgSizeNotFilled the
// inserts 5, 8, 10 and 12 give "5 codewords do not fill a 10 x 12 symbol, which holds 8."
std::u16string FormatBarcodeMessage(uint32_t number, std::initializer_list<std::u16string_view> inserts) {
  const std::optional<std::u16string_view> text = BarcodeMessageText(number);
  if (!text) return u"Impossible de charger la ressource " + DecimalText(number);
  if (text->empty()) return u"La ressource chargee d'identifiant " + DecimalText(number) + u" est vide !";
  std::u16string out;
  for (size_t i = 0; i < text->size(); ++i) {
    const char16_t c = (*text)[i];
    // Just one digit from 1 to 9 is read after the percent sign, so %10 would be insert 1 followed
    // by a 0. Any other percent sign is copied as it stands.
    if (c == u'%' && i + 1 < text->size() && (*text)[i + 1] >= u'1' && (*text)[i + 1] <= u'9') {
      const size_t index = size_t((*text)[i + 1] - u'1');
      // The insert goes to the output and is not scanned again, so a %2 inside a caller's text
      // stays literal. A place without an insert vanishes: kMsgNotReady without one ends at
      // "type." after the blanks are trimmed.
      if (index < inserts.size()) out += inserts.begin()[index];
      ++i;
      continue;
    }
    out += c;
  }
  // An unused trailing insert place leaves no stray blank.
  while (!out.empty() && out.back() == u' ') out.pop_back();
  return out;
}

// Both statics are built once, on the first call, and C++ makes that initialization thread-safe.
// bytes comes first because table is constructed from it, and this order also destroys table
// before bytes.
const CMessageTable& BarcodeMessageTable() noexcept {
  static const std::vector<uint8_t> bytes = BuildWideMessageTable(kTexts);
  static const CMessageTable table(bytes);
  return table;
}

bool bLookUpBarcodeMessage(MessageLookup* request) noexcept { return BarcodeMessageTable().Search(request); }
