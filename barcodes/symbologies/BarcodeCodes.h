#pragma once
// The numbers a barcode is driven by: its type numbers, its option bits, the
// result codes of its operations and the numbers of the messages it leaves in
// its last error.
#include <cstdint>

enum BarcodeType : int32_t {
  kTypeUpcA = 1,
  kTypeUpcE = 2,
  kTypeEan13 = 3,
  kTypeEan8 = 4,
  kTypeCode128 = 5,
  kTypeCode39 = 6,
  kTypeCode93 = 10,
  kTypeCode11 = 14,
  kTypeInterleaved25 = 15,
  kTypeCodabar = 17,
  kTypeMsi = 19,
  kTypeGs1128 = 20,
  kTypeDataMatrix = 21,
  kTypePdf417 = 22,
  kTypeQrCode = 23,
};

enum BarcodeOption : uint32_t {
  kOptionGs1Text = 0x100,
  kOptionDisplayOnly = 0x400,
  kOptionNoStop = 0x1000,
  kOptionBarsOnly = 0x2000,
  kOptionHasRatio = 0x8000,  // in a mask only
  kOptionOpenEnd = 0x10000,
  kOptionManualCodeSets = 0x20000,
  kOptionEscapes = 0x40000,
  kOptionReversed = 0x80000,
  kOptionVertical = 0x100000,
  kOptionFreeHeight = 0x200000,
  kOptionCentreVertically = 0x400000,
  kOptionAlignBottom = 0x800000,
  kOptionAlignTop = 0x1000000,
  kOptionCentreHorizontally = 0x2000000,
  kOptionAlignLeft = 0x4000000,
  kOptionAlignRight = 0x8000000,
  kOptionHumanReadable = 0x10000000,
  kOptionCheckCharacter = 0x20000000,
  kOptionFullAscii = 0x40000000,
};
inline constexpr uint32_t kHorizontalPlacement = kOptionAlignRight | kOptionAlignLeft | kOptionCentreHorizontally;
inline constexpr uint32_t kVerticalPlacement = kOptionAlignTop | kOptionAlignBottom | kOptionCentreVertically;

enum BarcodeResult : int32_t {
  kBarcodeOk = 0,
  kBarcodeUnknownType = 1,
  kBarcodeInvalidCharacter = 2,
  kBarcodeBadNumberSystem = 5,
  kBarcodeTooShort = 6,  // also: a null table name; a manual text without elements
  kBarcodeBadLength = 7,  // also: a table name too long
  kBarcodeDoesNotFit = 8,
  kBarcodeBadHeightClass = 9,
  kBarcodeNotReady = 10,
  kBarcodeNoMemory = 11,
  kBarcodeBadElement = 12,
  kBarcodeNotCompressible = 15,
  kBarcodeNoSwitch = 16,
  kBarcodeTextTooLong = 17,
  kBarcodeTextRatioTooSmall = 20,
  kBarcodeNoFont = 22,
  kBarcodeNoSuchSize = 24,
  kBarcodeSizeNotFilled = 25,
  kBarcodeTooLongForSize = 26,
  kBarcodeNoReadBack = 29,
  kBarcodeRounding = -1,
};

enum BarcodeMessage : uint32_t {
  kMsgManualSetC = 25000,
  kMsgNoReadBack = 25007,
  kMsgSizeNotFilled = 25001,
  kMsgDataMatrixTooLongForSize = 25002,
  kMsgDataMatrixTooLong = 25032,
  kMsgEanLength = 25041,
  kMsgTextRatio = 25063,
  kMsgDigitFont = 25859,
  kMsgUnknownType = 28261,
  kMsgInvalidCharacter = 28262,
  kMsgNumberSystem = 28265,
  kMsgTooFewDigits = 28266,
  kMsgDoesNotFit = 28269,
  kMsgHeightClass = 28270,
  kMsgNotReady = 28271,
  kMsgBadElement = 28272,
  kMsgNotCompressible = 28275,
  kMsgNoSwitch = 28276,
  kMsgTextTooLong = 28277,
  kMsgNoDrawing = 28278,
  kMsgDataMatrixNoSuchSize = 28998,
};

// Colours are 0x00BBGGRR words.
using BarcodeColour = uint32_t;

// The largest pixel matrix a barcode reads back (64 megapixels).
inline constexpr int64_t kMaximumReadPixels = int64_t(8192) * 8192;
