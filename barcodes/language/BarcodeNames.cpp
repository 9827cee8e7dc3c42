#include "barcodes/language/BarcodeNames.h"

#include <vector>

#include "common/component/NamesBlockWriter.h"

namespace barcodes {

namespace {

// In the order of the element tables: the constants follow the constant
// table row by row.
constexpr CNumberedName kNames[] = {
    {1, u"cbCreate"}, {2, u"cbReadQRCode"}, {3, u"cbCheckDigit"},
    // Barcode types.
    {4, u"cbUPCA"}, {5, u"cbUPCE"}, {6, u"cbEAN13"}, {7, u"cbEAN8"}, {8, u"cbCode128"}, {9, u"cbCode39"},
    {10, u"cbCode93"}, {11, u"cbCode11"}, {12, u"cbInterleaved25"}, {13, u"cbCodabar"}, {14, u"cbMSI"},
    {15, u"cbGS1128"}, {16, u"cbDataMatrix"}, {17, u"cbPDF417"},
    // Option bits.
    {18, u"cbOpenEnd"}, {19, u"cbNoCheckDigit"}, {20, u"cbManualCodeSets"}, {21, u"cbEscapes"},
    {22, u"cbReversed"}, {23, u"cbReversedVertical"}, {24, u"cbVertical"}, {25, u"cbVerticalBars"},
    {26, u"cbFreeHeight"}, {27, u"cbProportionalHeight"}, {28, u"cbCentreVertically"},
    {29, u"cbAlignBottom"}, {30, u"cbAlignTop"}, {31, u"cbCentreHorizontally"}, {32, u"cbAlignLeft"},
    {33, u"cbAlignRight"}, {34, u"cbHumanReadable"}, {35, u"cbCheckCharacter"}, {36, u"cbFullASCII"},
    {37, u"cbBarsOnly"}, {38, u"cbDisplayOnlyCharacters"},
    // The QR Code type and the content kinds of a read result.
    {39, u"cbQRCode"}, {40, u"cbContentText"}, {41, u"cbContentMail"}, {42, u"cbContentPhone"},
    {43, u"cbContentMarket"}, {44, u"cbContentContact"}, {45, u"cbContentPosition"}, {46, u"cbContentSMS"},
    {47, u"cbContentLink"}, {48, u"cbContentWifi"},
    // A scale of four, and the others.
    {49, u"cbScale0"}, {50, u"cbScale1"}, {51, u"cbScale2"}, {52, u"cbScale3"},
    {53, u"cbMaximumType"}, {54, u"cbGS1Text"}, {55, u"cbNone"},
    // The type and its properties.
    {56, u"CodeBarres"}, {57, u"ContentKind"}, {58, u"Type"}, {59, u"Content"}, {60, u"Text"},
    {61, u"ErrorCorrectionLevel"}, {62, u"Options"},
};

}  // namespace

const char16_t* pszBarcodeElementName(uint32_t number) noexcept {
  for (const CNumberedName& name : kNames)
    if (name.number == number) return name.name.data();  // a literal: terminated
  return u"";
}

std::span<const uint8_t> BarcodeNamesBlock() noexcept {
  static const std::vector<uint8_t> sealed = CNamesBlockWriter::SealSameInEveryColumn(kBarcodeNameCount, kNames);
  return sealed;
}

}  // namespace barcodes
