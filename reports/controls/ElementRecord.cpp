// The element part of every record of the description, and the stream
// helpers the records share.
#include <bit>
#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "common/component/ReportPageItems.h"
#include "common/heapstrings/HeapString.h"
#include "reports/controls/ReportDefinition.h"
#include "reports/controls/ReportElements.h"

namespace reports {

namespace {

// From this description version on, an element record carries corner sizes and an extension word
// after the crop rectangle. Older records end at the crop rectangle.
constexpr uint16_t kVersionWithCorners = 60;
constexpr int32_t kExtensionVersion = 3;
constexpr uint32_t kAppearanceRecordVersion = 1;
constexpr uint32_t kImageFrameRecordVersion = 1;
constexpr uint32_t kCodePage1252 = 1252;
constexpr uint32_t kColourDefault = 0xFF000000u;
// Only the first 16 of the 22 image-frame words travel in the stream. The colour, the -1 and the
// two scale factors keep their defaults after a load.
constexpr size_t kStoredFrameWords = 16;

// The default image-frame record: corner sizes, switches, colour, a word,
// two scale factors (as pairs of words).
std::array<int32_t, 22> DefaultImageFrame() {
  std::array<int32_t, 22> frame{30, 30, 20, 50, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, int32_t(kColourDefault), -1};
  const uint64_t one = std::bit_cast<uint64_t>(1.0);
  // The low word comes first. 1.0 has the bits 0x3FF0000000000000, so words 18 and 20 become 0 and
  // words 19 and 21 become 0x3FF00000.
  frame[18] = frame[20] = int32_t(uint32_t(one));
  frame[19] = frame[21] = int32_t(uint32_t(one >> 32));
  return frame;
}

// Side records 1 to 4 show the border's sides bits 0, 2, 1 and 3.
constexpr uint32_t kSideBit[4] = {1u << 0, 1u << 2, 1u << 1, 1u << 3};

// The element holds one style, width and colour for the whole border, so these are repeated for
// each of the four sides. Only the shown switch differs from side to side.
void WriteAppearanceRecord(CBinaryStream& stream, const CReportElement& element) {
  const uint32_t start = stream.nBeginSizedBlock();
  stream.WriteInt32(kAppearanceRecordVersion);
  stream.WriteInt32(element.backgroundColour);
  for (uint32_t bit : kSideBit) {
    // The kind is stored, not the style, so a style of 9 is written as 4 and comes back as 4.
    stream.WriteInt32(nLineKindOfStyle(element.border.lineStyle));
    WriteReal(stream, element.border.lineWidth);
    stream.WriteInt32(element.border.lineColour);
    stream.WriteInt32((element.border.sides & bit) ? 1 : 0);
  }
  const bool rounded = element.border.cornerFirst > 0.0 || element.border.cornerSecond > 0.0;
  stream.WriteInt32(rounded ? 1 : 0);
  WriteReal(stream, element.border.cornerSecond);
  WriteReal(stream, element.border.cornerFirst);
  stream.nEndSizedBlock(start);
}

// The appearance's record, and the border read back from it.
void ReadAppearanceRecord(CBinaryStream& stream, CReportElement* element) {
  uint32_t size = 0;
  const int64_t end = stream.nReadInt32Checked(&size);
  // A negative end leaves the element as it is, including the border already read from the plain
  // fields of the record.
  if (end < 0) return;
  stream.ReadInt32();
  element->backgroundColour = stream.ReadInt32();
  SBorder border;
  border.sides = 0;
  for (int i = 0; i < 4; ++i) {
    const int32_t style = int32_t(stream.ReadInt32());
    const double width = ReadReal(stream);
    const uint32_t colour = stream.ReadInt32();
    if (stream.ReadInt32()) border.sides |= kSideBit[i];
    // All four sides have to be read to keep the position right, but the first one supplies the
    // style, width and colour of the whole border.
    if (i == 0) border.lineStyle = style, border.lineWidth = width, border.lineColour = colour;
  }
  // The rounded switch is read past because it follows from the two corner sizes after it.
  stream.ReadInt32();
  border.cornerSecond = ReadReal(stream);
  border.cornerFirst = ReadReal(stream);
  // The border is replaced as a whole, so the values read earlier from the plain border fields no
  // longer count.
  element->border = border;
  // Moving to the block's recorded end puts the next reader in the right place, however many
  // fields this block held.
  bSkipTo(stream, uint64_t(end));
}

void ReadFrameSubBlock(CBinaryStream& stream, CReportElement* element) {
  const int64_t end = stream.nReadInt32Checked(nullptr);
  if (end < 0) return;
  stream.ReadInt32();
  // A shorter block fills only the words it has: with ten words after the version, entries 0 to 9
  // are replaced and the others keep their defaults. The test on the end keeps the loop from
  // taking words of the next field.
  for (size_t i = 0; i < kStoredFrameWords && stream.nPosition() + 4 <= uint64_t(end); ++i)
    element->imageFrame[i] = int32_t(stream.ReadInt32());
  bSkipTo(stream, uint64_t(end));
}

// The versions build on each other: 1 holds the appearance, 2 adds keepSwitch, 3 adds the image
// parameters and the frame. For a higher number the known parts are read and the rest is skipped
// through the block's end.
void ReadExtension(CBinaryStream& stream, int32_t version, CReportElement* element) {
  const int64_t end = stream.nReadInt32Checked(nullptr);
  if (end < 0) return;
  if (version >= 1) ReadAppearanceRecord(stream, element);
  if (version >= 2) element->keepSwitch = int32_t(stream.ReadInt32());
  if (version >= 3) {
    element->ownImageParameters = int32_t(stream.ReadInt32());
    ReadFrameSubBlock(stream, element);
  }
  bSkipTo(stream, uint64_t(end));
}

}  // namespace

// The text is assigned in any case and becomes empty when no string was delivered. The holder is
// freed only after its characters have been copied.
bool bReadText(CBinaryStream& stream, std::u16string* text, uint32_t codePage) noexcept {
  char16_t* holder = nullptr;
  const bool read = stream.bReadHStr(&holder, kStringRecordOrAnsi, codePage);
  text->assign(holder ? holder : u"");
  HStrFree(&holder);
  return read;
}

bool WriteText(CBinaryStream& stream, const std::u16string& text) noexcept { return stream.WriteStringRecord(text); }

// The bits of the double pass unchanged through a 64-bit integer, so a value written and read
// again is exactly the same.
double ReadReal(CBinaryStream& stream) noexcept { return std::bit_cast<double>(uint64_t(stream.ReadInt64())); }
void WriteReal(CBinaryStream& stream, double value) noexcept { stream.WriteInt64(std::bit_cast<uint64_t>(value)); }

// The order is top, bottom, left, right, and WriteRect has to keep to it.
void ReadRect(CBinaryStream& stream, SReportRect* rect) noexcept {
  rect->top = ReadReal(stream);
  rect->bottom = ReadReal(stream);
  rect->left = ReadReal(stream);
  rect->right = ReadReal(stream);
}

void WriteRect(CBinaryStream& stream, const SReportRect& rect) noexcept {
  WriteReal(stream, rect.top);
  WriteReal(stream, rect.bottom);
  WriteReal(stream, rect.left);
  WriteReal(stream, rect.right);
}

// The font is collected in a zeroed local and copied over at the end, so nothing of the previous
// font remains, not even the tail of a longer face name.
void ReadLogFont(CBinaryStream& stream, platform::gdi::LogFont* font) noexcept {
  platform::gdi::LogFont read{};
  read.height = int32_t(stream.ReadInt32());
  read.width = int32_t(stream.ReadInt32());
  read.escapement = int32_t(stream.ReadInt32());
  read.orientation = int32_t(stream.ReadInt32());
  read.weight = int32_t(stream.ReadInt32());
  uint8_t bytes[8] = {};
  stream.ReadBytes(bytes, 8);
  read.italic = bytes[0], read.underline = bytes[1], read.strikeOut = bytes[2], read.charSet = bytes[3];
  read.outPrecision = bytes[4], read.clipPrecision = bytes[5], read.quality = bytes[6], read.pitchAndFamily = bytes[7];
  std::u16string face;
  const char* utf8 = nullptr;
  uint32_t length = 0;
  // The face name occurs in two forms, as a string record or as a fixed field of 32 bytes. The
  // check decides which one follows; WriteLogFont writes the string record.
  if (stream.bCheckStringRecord(&utf8, &length, true)) {
    bReadText(stream, &face, kCodePage1252);
  } else {
    char ansi[33] = {};
    stream.ReadBytes(ansi, 32);
    for (size_t i = 0; i < 32 && ansi[i]; ++i) face.push_back(char16_t(uint8_t(ansi[i])));
  }
  // At most 31 characters are taken, so the zero from the initialisation still ends the name.
  for (size_t i = 0; i < 31 && i < face.size(); ++i) read.faceName[i] = face[i];
  *font = read;
}

void WriteLogFont(CBinaryStream& stream, const platform::gdi::LogFont& font) noexcept {
  stream.WriteInt32(font.height);
  stream.WriteInt32(font.width);
  stream.WriteInt32(font.escapement);
  stream.WriteInt32(font.orientation);
  stream.WriteInt32(font.weight);
  const uint8_t bytes[8] = {font.italic,       font.underline,     font.strikeOut, font.charSet,
                            font.outPrecision, font.clipPrecision, font.quality,   font.pitchAndFamily};
  stream.WriteBytes(bytes, 8);
  std::u16string face;
  for (size_t i = 0; i < 32 && font.faceName[i]; ++i) face.push_back(font.faceName[i]);
  WriteText(stream, face);
}

// Moves forwards or backwards to the given position. An end beyond the stream leaves the position
// at the stream's end and gives false.
bool bSkipTo(CBinaryStream& stream, uint64_t end) noexcept {
  if (end > stream.nSize()) {
    stream.bSetPosition(stream.nSize());
    return false;
  }
  return stream.bSetPosition(uint32_t(end));
}

void SBorder::ApplyToAppearance(IItemAppearance* appearance) const noexcept {
  if (!appearance) return;
  constexpr uint32_t kSideBit[4] = {1u << 0, 1u << 2, 1u << 1, 1u << 3};
  appearance->SetCorners(cornerSecond > 0.0 || cornerFirst > 0.0 ? 1 : 0, cornerFirst, cornerSecond);
  // Clearing comes first, so that the sides, width and colour set below are applied after it.
  if (lineStyle == 0) appearance->Clear(0);
  const uint32_t kind = nLineKindOfStyle(lineStyle);
  for (uint32_t i = 0; i < 4; ++i) {
    SSideRecord side;
    // The side's record is fetched before it is changed, so fields other than shown and style go
    // back as they were.
    appearance->GetSide(i + 1, &side);
    side.shown = (sides & kSideBit[i]) ? 1 : 0;
    side.style = kind;
    appearance->SetSide(i + 1, side);
  }
  appearance->SetLineWidth(lineWidth);
  appearance->SetLineColour(lineColour);
}

// Styles 1 to 4 are their own kind, 8 to 10 become 4, 11 becomes 3 and 12 becomes 2. Anything
// else, 0 and negative values included, counts as kind 1.
uint32_t nLineKindOfStyle(int32_t style) noexcept {
  if (style >= 1 && style <= 4) return uint32_t(style);
  if (style >= 8 && style <= 10) return 4;
  if (style == 11) return 3;
  if (style == 12) return 2;
  return 1;
}

// Several types share a number, for example 18 and 23 both give 4, so the type cannot be recovered
// from the result. Types without a case give 21.
uint32_t nKindNumberOfType(uint16_t type) noexcept {
  switch (type) {
    case 14: return 2;
    case 15: return 8;
    case 16: return 3;
    case 17: return 11;
    case 18: case 23: return 4;
    case 19: return 6;
    case 20: return 9;
    case 21: return 7;
    case 24: return 5;
    case 25: return 12;
    case 26: return 13;
    case 27: return 14;
    case 28: return 15;
    case 29: return 16;
    case 30: return 17;
    case 31: return 18;
    case 33: return 19;
    case 34: return 20;
    case 1: case 2: case 4: case 5: case 6: case 7: case 8: case 10: case 11: case 12: case 268: return 1;
    default: return 21;
  }
}

CReportElement::CReportElement(CReportDefinition* definition) noexcept
    : imageFrame(DefaultImageFrame()), m_definition(definition) {}

// During a load the definition still holds the version of the stream, which decides how far a
// record reaches. An element without a definition assumes the current version.
uint16_t CReportElement::nVersion() const noexcept {
  return m_definition ? m_definition->version : kDescriptionVersion;
}

// Running past the end of the stream is not reported here; bLoadBody tests for it after the blocks
// have been read.
bool CReportElement::bReadDescription(CBinaryStream& stream, int32_t codePage) noexcept {
  SetCodePage(codePage);
  std::u16string name;
  bReadText(stream, &name, kCodePage1252);
  SetName(std::move(name));
  SetIdentifier(stream.ReadInt64());
  ReadRect(stream, &rect);
  // The rectangle as described is kept apart from the working one: Reset returns to it, and
  // WriteDescription writes it.
  describedRect = rect;
  m_type = stream.ReadInt16();
  bReadText(stream, &link, kCodePage1252);
  printState = int32_t(stream.ReadInt32());
  visible = describedVisible = int32_t(stream.ReadInt32());
  canGrow = int32_t(stream.ReadInt32());
  border.lineWidth = ReadReal(stream);
  border.sides = stream.ReadInt16();
  const uint32_t lineColour = stream.ReadInt32();
  border.lineColour = lineColour == 0xFFFFFFFFu ? 0 : lineColour;
  border.lineStyle = int32_t(stream.ReadInt32());
  colourIsDefault = int32_t(stream.ReadInt32());
  backgroundColour = kColourDefault;
  // The colour is read even when the default applies, because it occupies its place in the record
  // and is written back later.
  describedColour = stream.ReadInt32();
  if (!colourIsDefault) backgroundColour = describedColour;
  bReadText(stream, &imageFile, kCodePage1252);
  imageSubMode = stream.ReadInt16();
  imageMode = stream.ReadInt16();
  ReadRect(stream, &imageExtent);
  ReadRect(stream, &imageCrop);
  if (nVersion() < kVersionWithCorners) return true;
  const double cornerWidth = ReadReal(stream);
  const double cornerHeight = ReadReal(stream);
  // This word is both switch and version. 0 means that the plain corner sizes count and four more
  // words follow; any other value announces the extension block, whose appearance record brings
  // its own corners.
  const int32_t extension = int32_t(stream.ReadInt32());
  if (extension != 0) {
    ReadExtension(stream, extension, this);
  } else {
    // The stored corner sizes are full widths and heights, while the border keeps halves: a width
    // of 30 gives 15.
    border.cornerFirst = cornerWidth / 2;
    border.cornerSecond = cornerHeight / 2;
    for (int i = 0; i < 4; ++i) stream.ReadInt32();
  }
  return true;
}

// Writes the newest form of the record. The plain border and corner fields are filled with zeros
// to hold their places, and the real border goes into the appearance record of the extension.
bool CReportElement::WriteDescription(CBinaryStream& stream) noexcept {
  WriteText(stream, Name());
  stream.WriteInt64(nIdentifier());
  WriteRect(stream, describedRect);
  stream.WriteInt16(m_type);
  WriteText(stream, link);
  stream.WriteInt32(uint32_t(printState));
  stream.WriteInt32(uint32_t(describedVisible));
  stream.WriteInt32(uint32_t(canGrow));
  WriteReal(stream, 0.0);
  stream.WriteInt16(0);
  stream.WriteInt32(0);
  stream.WriteInt32(0);
  // The default flag is worked out from the current background colour and not taken from
  // colourIsDefault.
  stream.WriteInt32(backgroundColour == kColourDefault || backgroundColour == 0xFFFFFFFFu ? 1 : 0);
  stream.WriteInt32(describedColour);
  WriteText(stream, imageFile);
  stream.WriteInt16(imageSubMode);
  stream.WriteInt16(imageMode);
  WriteRect(stream, imageExtent);
  WriteRect(stream, imageCrop);
  WriteReal(stream, 0.0);
  WriteReal(stream, 0.0);
  stream.WriteInt32(kExtensionVersion);
  const uint32_t start = stream.nBeginSizedBlock();
  WriteAppearanceRecord(stream, *this);
  stream.WriteInt32(uint32_t(keepSwitch));
  stream.WriteInt32(uint32_t(ownImageParameters));
  const uint32_t frame = stream.nBeginSizedBlock();
  stream.WriteInt32(kImageFrameRecordVersion);
  for (size_t i = 0; i < kStoredFrameWords; ++i) stream.WriteInt32(uint32_t(imageFrame[i]));
  stream.nEndSizedBlock(frame);
  return stream.nEndSizedBlock(start) != 0;
}

// Only the rectangle and the visibility return to their described values; other fields keep what
// was changed.
void CReportElement::Reset() noexcept {
  rect = describedRect;
  visible = describedVisible;
}

std::u16string CReportElement::GetQualifiedName() const {
  std::u16string path = m_definition ? m_definition->filePath : std::u16string();
  return path + u"." + Name();
}

}  // namespace reports
