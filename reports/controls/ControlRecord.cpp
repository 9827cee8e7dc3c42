// The control part of a control's record: what every control stores after
// its element part, its kind's part and the sized extension.
#include <algorithm>

#include "common/binarystream/BinaryStream.h"
#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "reports/controls/ReportDefinition.h"
#include "reports/controls/ReportElements.h"

namespace reports {

namespace {

// The record version from which each field is present. bReadDescription tests these before
// reading, since a field read from an older record would shift everything after it.
constexpr uint16_t kVersionOptionFlags = 57;
constexpr uint16_t kVersionLabelColumns = 61;
constexpr uint16_t kVersionOutline = 63;
constexpr uint16_t kVersionCharacterSet = 64;
constexpr uint16_t kVersionExtensionLength = 65;
constexpr uint16_t kVersionExtension = 73;
// The layout number that WriteExtension stores. It must be raised together with any new field
// there, and ReadExtension must read that field only from the new number on.
constexpr int32_t kWrittenExtensionVersion = 11;
constexpr int32_t kChunkLength = 255;
constexpr int32_t kEndOfChunks = -1;

// The rich text as chunks of 255 bytes and a last one, ended by -1, built in
// a buffer of its own and stored with its length.
void WriteRichText(CBinaryStream& stream, const std::string& text) {
  CBinaryStream chunks(CBinaryStream::kSmallGrowthStep);
  size_t at = 0;
  // The loop body runs once even for an empty text, which gives a chunk of length 0 before the end
  // mark. 300 bytes become chunks of 255 and 45, and 255 bytes become a single chunk.
  do {
    const size_t n = std::min<size_t>(kChunkLength, text.size() - at);
    chunks.WriteInt32(uint32_t(n));
    chunks.WriteBytes(text.data() + at, uint32_t(n));
    at += n;
  } while (at < text.size());
  chunks.WriteInt32(uint32_t(kEndOfChunks));
  stream.WriteInt32(chunks.nSize());
  stream.WriteBytes(chunks.pData(), chunks.nSize());
}

// Joins the chunks again and stays within the stored length. The end is computed in 64 bits so
// that a large length cannot wrap around.
std::string ReadRichText(CBinaryStream& stream) {
  const uint32_t length = stream.ReadInt32();
  const uint64_t end = uint64_t(stream.nPosition()) + length;
  std::string text;
  while (uint64_t(stream.nPosition()) + 4 <= end) {
    const int32_t n = int32_t(stream.ReadInt32());
    // The end mark -1 stops the loop, and so does a chunk that would reach past the end. Such a
    // chunk is dropped as a whole.
    if (n < 0 || uint64_t(stream.nPosition()) + uint32_t(n) > end) break;
    const size_t old = text.size();
    text.resize(old + size_t(n));
    stream.ReadBytes(text.data() + old, uint32_t(n));
  }
  // Moves to the end given by the length, wherever the loop stopped, so that the next field is
  // read from its own place.
  bSkipTo(stream, end);
  return text;
}

// Decides in WriteDescription whether the mask is stored as a text or as a number.
bool bIsStringType(uint8_t type) { return type == 16 || type == 20 || type == 81 || type == 110; }

}  // namespace

CReportControl::CReportControl(CReportDefinition* definition, CReportBlockElement* container) noexcept
    : CReportElement(definition), m_container(container) {
  // The mask starts as an integer, so a control without a mask of its own is written in the number
  // form.
  mask.SetInt32(0);
  border.lineStyle = 1;
}

// Reads the fields only some kinds have. Other kinds store nothing here, so nType() must be set
// before. The order must match WriteKindPart.
void CReportControl::ReadKindPart(CBinaryStream& stream) noexcept {
  switch (nType()) {
    case kControlItem:
    case kControlSpecial:
      subtype = stream.ReadInt16();
      break;
    case kControlBarcode:
      barcodeWords[0] = int32_t(stream.ReadInt32());
      barcodeWords[1] = int32_t(stream.ReadInt32());
      break;
    case kControlDualText:
      bReadText(stream, &text1, 1252);
      bReadText(stream, &text2, 1252);
      break;
    case kControlFormattedText: {
      const int64_t end = stream.nReadInt32Checked(nullptr);
      if (end < 0) break;
      formatted.maskKind = int32_t(stream.ReadInt32());
      bReadText(stream, &formatted.text, 1252);
      ReadLogFont(stream, &formatted.font);
      // The two kept words are not used here. They are held only so that WriteKindPart can store
      // them again at the same places.
      formatted.keptWord1 = int32_t(stream.ReadInt32());
      formatted.fillColour = stream.ReadInt32();
      formatted.textColour = stream.ReadInt32();
      for (int32_t& inset : formatted.insets) inset = int32_t(stream.ReadInt32());
      formatted.keptWord2 = int32_t(stream.ReadInt32());
      formatted.textFormat = int32_t(stream.ReadInt32());
      bSkipTo(stream, uint64_t(end));
      break;
    }
    default:
      break;
  }
}

void CReportControl::WriteKindPart(CBinaryStream& stream) noexcept {
  switch (nType()) {
    case kControlItem:
    case kControlSpecial:
      stream.WriteInt16(subtype);
      break;
    case kControlBarcode:
      stream.WriteInt32(uint32_t(barcodeWords[0]));
      stream.WriteInt32(uint32_t(barcodeWords[1]));
      break;
    case kControlDualText:
      WriteText(stream, text1);
      WriteText(stream, text2);
      break;
    case kControlFormattedText: {
      // The block gets its length when nEndSizedBlock closes it, so everything of this kind has to
      // be written between the two calls.
      const uint32_t start = stream.nBeginSizedBlock();
      stream.WriteInt32(uint32_t(formatted.maskKind));
      WriteText(stream, formatted.text);
      WriteLogFont(stream, formatted.font);
      stream.WriteInt32(uint32_t(formatted.keptWord1));
      stream.WriteInt32(formatted.fillColour);
      stream.WriteInt32(formatted.textColour);
      for (int32_t inset : formatted.insets) stream.WriteInt32(uint32_t(inset));
      stream.WriteInt32(uint32_t(formatted.keptWord2));
      stream.WriteInt32(uint32_t(formatted.textFormat));
      stream.nEndSizedBlock(start);
      break;
    }
    default:
      break;
  }
}

// Each version added fields at the end of the one before, so the tests run upwards and read only
// what the stored version contains. Fields a version lacks keep the values they had.
void CReportControl::ReadExtension(CBinaryStream& stream, int32_t version) noexcept {
  if (version != 0 && nType() == kControlBarcode) barcodeParameters.ReadDescription(stream);
  // Versions 3 to 8 held one block number at this place. From 9 on it is gone, and a counted list
  // follows further down instead.
  if (version >= 3 && version <= 8) blockNumbers.assign(1, int32_t(stream.ReadInt32()));
  if (version >= 4) {
    ownMargins = int32_t(stream.ReadInt32());
    horizontalMargin = ReadReal(stream);
    verticalMargin = ReadReal(stream);
  }
  if (version >= 5) treeMode = int32_t(stream.ReadInt32());
  if (version >= 6) {
    anchoringFlags = int32_t(stream.ReadInt32());
    anchoringRates[0] = int32_t(stream.ReadInt32());
    anchoringRates[1] = int32_t(stream.ReadInt32());
  }
  if (version >= 7) bReadText(stream, &anchorName, 1252);
  if (version >= 9) {
    const uint32_t count = stream.ReadInt32();
    blockNumbers.clear();
    // The count comes from the stream, so the loop also ends when fewer than four bytes remain and
    // a false count cannot keep it running.
    for (uint32_t i = 0; i < count && stream.nRemaining() >= 4; ++i) blockNumbers.push_back(int32_t(stream.ReadInt32()));
  }
  if (version >= 10) {
    // The last two rates came later than the first two and are therefore stored apart from them,
    // after the block numbers.
    anchoringRates[2] = int32_t(stream.ReadInt32());
    anchoringRates[3] = int32_t(stream.ReadInt32());
  }
}

// Writes the layout of the current version only, in the order ReadExtension expects. The single
// block number of versions 3 to 8 is left out.
void CReportControl::WriteExtension(CBinaryStream& stream) noexcept {
  stream.WriteInt32(kWrittenExtensionVersion);
  if (nType() == kControlBarcode) barcodeParameters.WriteDescription(stream);
  stream.WriteInt32(uint32_t(ownMargins));
  WriteReal(stream, horizontalMargin);
  WriteReal(stream, verticalMargin);
  stream.WriteInt32(uint32_t(treeMode));
  stream.WriteInt32(uint32_t(anchoringFlags));
  stream.WriteInt32(uint32_t(anchoringRates[0]));
  stream.WriteInt32(uint32_t(anchoringRates[1]));
  WriteText(stream, anchorName);
  stream.WriteInt32(uint32_t(blockNumbers.size()));
  for (int32_t number : blockNumbers) stream.WriteInt32(uint32_t(number));
  stream.WriteInt32(uint32_t(anchoringRates[2]));
  stream.WriteInt32(uint32_t(anchoringRates[3]));
}

// Reads the fields in the exact order in which WriteDescription stores them. Colours go into a
// current and a described field, so that bSetPair can return to the described one later.
bool CReportControl::bReadDescription(CBinaryStream& stream, int32_t codePage) noexcept {
  CReportElement::bReadDescription(stream, codePage);
  const uint16_t version = nVersion();
  // Caption and mask texts use the code page of the caller, or 1252 when none is given. Group
  // names and copyToName are read with 1252 in either case.
  const uint32_t textCodePage = codePage > 0 ? uint32_t(codePage) : 1252;
  controlColour = describedControlColour = stream.ReadInt32();
  controlColourIsDefault = describedControlColourIsDefault = int32_t(stream.ReadInt32());
  richText = ReadRichText(stream);
  firstOption = int32_t(stream.ReadInt32());
  bReadText(stream, &groupNames, 1252);
  if (version >= kVersionOptionFlags) {
    const uint32_t flags = stream.ReadInt32();
    // A bit can only switch an option on. A bit that is 0 leaves the member as it was before
    // reading.
    if (flags & 1) hideRepeated = 1;
    if (flags & 2) resetAfterPrinting = 1;
    if (flags & 4) groupHideRepeated = 1;
  }
  ReadKindPart(stream);
  wordWrap = int32_t(stream.ReadInt32());
  hideEmptyOrZero = int32_t(stream.ReadInt32());
  horizontalAlignment = int32_t(stream.ReadInt32());
  verticalAlignment = int32_t(stream.ReadInt32());
  ReadLogFont(stream, &font);
  textColour = describedTextColour = stream.ReadInt32();
  bReadText(stream, &caption, textCodePage);
  if (nType() == kControlText) value.SetUnicodeString(caption.c_str());
  sortKey = int32_t(stream.ReadInt32());
  // A mark tells the form of the mask: 1 is followed by a text, anything else by a 32-bit number.
  if (stream.ReadInt32() == 1) {
    std::u16string text;
    bReadText(stream, &text, textCodePage);
    mask.SetString(text.c_str());
  } else {
    mask.SetInt32(int32_t(stream.ReadInt32()));
  }
  maskType = int32_t(stream.ReadInt32());
  bReadText(stream, &maskText, textCodePage);
  maskOption = int32_t(stream.ReadInt32());
  if (version >= kVersionLabelColumns) labelColumns = int32_t(stream.ReadInt32());
  // A chart data description belongs to the chart control, which reads it.
  if (stream.ReadInt32() != 0) return false;
  maximumLength = int32_t(stream.ReadInt32());
  currencyFlag = int32_t(stream.ReadInt32());
  sourceCurrency = int16_t(stream.ReadInt16());
  targetCurrency = int16_t(stream.ReadInt16());
  decimalCount = int32_t(stream.ReadInt32());
  bReadText(stream, &copyToName, 1252);
  if (version >= kVersionOutline) outlineSwitch = int32_t(stream.ReadInt32());
  if (version >= kVersionCharacterSet) characterSetMark = int32_t(stream.ReadInt32());
  // The position is taken before the length is read because the length counts from its own field.
  // With the field at 200 and a length of 60, the record ends at 260.
  const uint32_t lengthField = stream.nPosition();
  const uint32_t length = version >= kVersionExtensionLength ? stream.ReadInt32() : 0;
  // Versions 65 to 72 have the length but no extension that is read here; the skip below passes
  // over whatever it covers.
  if (stream.nRemaining() > 0 && version >= kVersionExtension) ReadExtension(stream, int32_t(stream.ReadInt32()));
  if (nType() == kControlImage) value.SetUnicodeString(imageFile.c_str());
  // Skipping by the length also passes over fields that ReadExtension does not know. Without a
  // length, success means only that nothing was read past the end.
  if (length != 0) return bSkipTo(stream, uint64_t(lengthField) + length);
  return !stream.bReadPastEnd();
}

// Writes the fields tied to a version without testing it, so the result can be read back only
// under version 73 or later.
bool CReportControl::WriteDescription(CBinaryStream& stream) noexcept {
  CReportElement::WriteDescription(stream);
  // The described colours are stored, not the current ones, so a colour changed through bSetPair
  // does not reach the record. The text colour is treated alike.
  stream.WriteInt32(describedControlColour);
  stream.WriteInt32(uint32_t(describedControlColourIsDefault));
  WriteRichText(stream, richText);
  stream.WriteInt32(uint32_t(firstOption));
  WriteText(stream, groupNames);
  stream.WriteInt32((hideRepeated ? 1u : 0u) | (resetAfterPrinting ? 2u : 0u) | (groupHideRepeated ? 4u : 0u));
  WriteKindPart(stream);
  stream.WriteInt32(uint32_t(wordWrap));
  stream.WriteInt32(uint32_t(hideEmptyOrZero));
  stream.WriteInt32(uint32_t(horizontalAlignment));
  stream.WriteInt32(uint32_t(verticalAlignment));
  WriteLogFont(stream, font);
  stream.WriteInt32(describedTextColour);
  WriteText(stream, caption);
  stream.WriteInt32(uint32_t(sortKey));
  if (bIsStringType(mask.nLowType())) {
    CRefString text;
    mask.nGetRefString(&text);
    stream.WriteInt32(1);
    // A null pointer has to be caught because a std::u16string must not be built from one. It is
    // stored as an empty text.
    WriteText(stream, text.pszGet() ? std::u16string(text.pszGet()) : std::u16string());
  } else {
    int32_t number = 0;
    // A mask that gives no integer is stored as 0.
    if (mask.nGetInt32(&number) != 0) number = 0;
    stream.WriteInt32(0);
    stream.WriteInt32(uint32_t(number));
  }
  // Values outside -1 to 5 are stored as -1, so 7 becomes -1. The member itself is not changed.
  stream.WriteInt32(uint32_t(maskType >= -1 && maskType <= 5 ? maskType : -1));
  WriteText(stream, maskText);
  stream.WriteInt32(uint32_t(maskOption));
  stream.WriteInt32(uint32_t(labelColumns));
  // Marks that no chart data follows. With another number bReadDescription would stop here and
  // return false.
  stream.WriteInt32(0);
  stream.WriteInt32(uint32_t(maximumLength));
  stream.WriteInt32(uint32_t(currencyFlag));
  stream.WriteInt16(uint16_t(sourceCurrency));
  stream.WriteInt16(uint16_t(targetCurrency));
  stream.WriteInt32(uint32_t(decimalCount));
  WriteText(stream, copyToName);
  stream.WriteInt32(uint32_t(outlineSwitch));
  stream.WriteInt32(uint32_t(characterSetMark));
  // The block starts at the length field that bReadDescription uses to find the end of the record,
  // so nothing of the control may be written after it is closed.
  const uint32_t start = stream.nBeginSizedBlock();
  WriteExtension(stream);
  return stream.nEndSizedBlock(start) != 0;
}

}  // namespace reports
