// The common part of a field's description: the part every kind's record
// starts with, after its kind code (the appearance part, the language
// object's base part, geometry, texts, value, binding, tab order, anchoring
// and planes, each from the version that stores it).
#include <algorithm>
#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/objectmodel/fields/Field.h"

namespace {

// Records are written as 617, while reading accepts 602 to 700: a version above 617 gives the
// items known here, and the record's size then leads past the rest.
constexpr int32_t kCommonVersion = 617, kOldestCommon = 602, kNewestCommon = 700;
constexpr int32_t kBaseVersion = 607;
constexpr int32_t kFormulaVersion = 900;
constexpr uint16_t kAnchorBitsKept = 0x0FFF;
constexpr char16_t kFormulaMark[] = u"#FORMULE#=";
// The size of a block counts its own 32-bit word, so 4 means a block that holds nothing more.
constexpr uint32_t kEmptyBlockSize = 4;
constexpr uint32_t kAnchorRatesBytes = 16;

// Common-part versions that add items.
enum : int32_t {
  kWithNote = 603,
  kWithOrder = 604,
  kWithTabFlag2 = 605,
  kWithReserved = 606,
  kWithRates = 607,
  kWithRemember = 609,
  kWithReservedWord = 610,
  kWithExtraText = 611,
  kWithAlias = 612,
  kWithExtraValue = 613,
  kWithExtension = 614,
  kWithPlanes = 616,
  kWithReservedList = 617,
};

// A count of 32-bit words, refused when the words are not all there.
bool bReadWordCount(CBinaryStream& stream, uint32_t* count) {
  *count = stream.ReadInt32();
  // Dividing the remaining bytes keeps the test free of overflow: a count of 0x40000001 times 4
  // would wrap to 4 and pass. With 10 bytes left, at most 2 words are accepted.
  return !stream.bReadPastEnd() && *count <= stream.nRemaining() / 4;
}

// A plain binding is its text alone. A formula puts the mark before its text and a version, a
// value and an empty block after it.
bool bWriteBinding(CBinaryStream& stream, const CFieldBinding& binding) {
  if (!binding.formula) return bWriteDescText(stream, binding.text);
  return bWriteDescText(stream, kFormulaMark) && bWriteDescText(stream, binding.text) &&
         bWriteInts(stream, {kFormulaVersion, binding.formulaValue, int32_t(kEmptyBlockSize)});
}

// The value as its Unicode text (empty without a type).
std::u16string ValueText(const CTypedValue& value) {
  if (value.bIsEmpty()) return {};
  // Works on a copy, so that writing a description never changes the type of the field's own
  // value. A failed conversion gives an empty text, which ReadCommonPart takes as no initial
  // value.
  CTypedValue copy(value);
  if (copy.nLowType() != kTypeOwnWideText && copy.nLowType() != kTypeString &&
      copy.nConvert(kTypeOwnWideText, 0, nullptr) != 0)
    return {};
  const char16_t* text = nullptr;
  return copy.nGetTextW(&text) == 0 && text ? std::u16string(text) : std::u16string();
}

}  // namespace

// The order of items here must match ReadCommonPart and bReadLanguagePart, since nothing in the
// stream names them. Each statement writes first and tests ok last, so a failure in one statement
// doesn't stop the following ones, but the result stays false.
bool CField::bWriteCommonPart(CBinaryStream& stream) noexcept {
  bool ok = stream.WriteInt32(nDescriptionKind()) && stream.WriteInt32(kCommonVersion);
  const uint32_t sizeAt = stream.nPosition();
  // Holds the place of the record's size, which is known only after the last item.
  ok = stream.WriteInt32(0) && ok;
  // No word tells whether an appearance part follows: the field that reads the record must have an
  // appearance object exactly when this one does.
  if (pAppearance) ok = pAppearance->bWrite(stream) && ok;
  // The language object's base part.
  ok = stream.WriteInt32(kBaseVersion) && bWriteDescText(stream, pszGetName()) && ok;
  ok = stream.WriteInt64(qwUniqueId()) && ok;
  ok = bWriteInts(stream, {nDescX, nDescY, nDescWidth, nDescHeight, nMinWidth, nMinHeight, nMaxWidth, nMaxHeight,
                           int32_t(nDescWord)}) && ok;
  for (const std::u16string* text : {&pszBaseText5, &pszBaseText6, &pszBaseText9})
    ok = bWriteDescText(stream, *text) && ok;
  ok = stream.WriteInt32(uint32_t(nBaseInt1)) && ok;
  ok = bWriteDescText(stream, pszToolTipDesc) && bWriteDescText(stream, pszBaseText7) &&
       bWriteDescText(stream, pszBaseText8) && ok;
  ok = bWriteDescText(stream, pszBaseText2) && bWriteDescText(stream, pszBaseText3) &&
       stream.WriteInt32(uint32_t(nBaseInt2)) && bWriteDescText(stream, pszBaseText4) && ok;
  ok = stream.WriteInt32(kEmptyBlockSize) && ok;  // the base extension block
  // The field's own items.
  ok = bWriteInts(stream, {nX, nY}) && bWriteDescText(stream, pszCaption) && stream.WriteInt32(uint32_t(nPlane)) &&
       bWriteDescText(stream, ValueText(Value)) && stream.WriteInt16(wAnchorFlags) && bWriteBinding(stream, Binding) &&
       ok;
  ok = bWriteInts(stream, {int32_t(bTabStop), int32_t(bTabFlag2), int32_t(nShortcut), int32_t(bFollowContainer),
                           nTabIndex}) && ok;
  // The two zeros are the eight reserved bytes that the reader skips as one 64-bit word.
  ok = bWriteDescText(stream, pszNote) && stream.WriteInt32(uint32_t(nOrder)) && bWriteInts(stream, {0, 0}) && ok;
  ok = bWriteInts(stream, {nAnchorRateX, nAnchorRateWidth, nAnchorRateY, nAnchorRateHeight}) && ok;
  // The 0 after the remember mode is the reserved word; the last 0 says that no extension block
  // follows.
  ok = bWriteInts(stream, {int32_t(nRememberMode), 0}) && bWriteDescText(stream, pszExtraText) &&
       bWriteDescText(stream, pszAlias) && stream.WriteBytes(ExtraValue, 8) && stream.WriteInt32(0) && ok;
  // The reader tests the plane it has just read in the same way, so plane 0 must store no count at
  // all.
  if (nPlane != 0) {
    ok = stream.WriteInt32(uint32_t(pExtraPlanes.size())) && ok;
    for (int32_t plane : pExtraPlanes) ok = stream.WriteInt32(uint32_t(plane)) && ok;
  }
  ok = stream.WriteInt32(0) && ok;  // the reserved list
  const uint32_t end = stream.nPosition();
  // Goes back to fill in the size, then returns to the end so that the kind's own part follows the
  // record. The size counts from its own word: with sizeAt 8 and end 108, it is 100.
  stream.bSetPosition(sizeAt);
  ok = stream.WriteInt32(end - sizeAt) && ok;
  stream.bSetPosition(end);
  return ok;
}

namespace {

// The language object's base part; false when reading must stop.
bool bReadLanguagePart(CField& field, CBinaryStream& stream) {
  int32_t version = 0;
  if (!bReadVersion(stream, CField::kOldestBasePart, CField::kNewestBasePart, &version)) return false;
  std::u16string name;
  bReadDescText(stream, name);
  field.SetName(name.c_str());
  const uint64_t identity = stream.ReadInt64();
  field.SetIdentity(uint32_t(identity), uint32_t(identity >> 32));
  // The machine finds the object's event code by the identity's two words.
  field.pCodeOwner = reinterpret_cast<void*>(uintptr_t(uint32_t(identity)));
  // The low word of the identity is the code owner and the high word the code number:
  // 0x0000000500000007 gives owner 7 and number 5. CField::bHasEventCode looks up code with this
  // pair.
  field.nCodeNumber = uint32_t(identity >> 32);
  int32_t* described[] = {&field.nDescX,     &field.nDescY,     &field.nDescWidth, &field.nDescHeight,
                          &field.nMinWidth,  &field.nMinHeight, &field.nMaxWidth,  &field.nMaxHeight};
  for (int32_t* item : described) *item = ReadInt(stream);
  field.nDescWord = stream.ReadInt32();
  // The described geometry becomes both the current position and the base one. In a full
  // description, ReadCommonPart then replaces nX and nY with the field's own items.
  field.nX = field.nBaseX = field.nDescX;
  field.nY = field.nBaseY = field.nDescY;
  field.nBaseWidth = field.nDescWidth;
  field.nBaseHeight = field.nDescHeight;
  for (std::u16string* text : {&field.pszBaseText5, &field.pszBaseText6, &field.pszBaseText9})
    bReadDescText(stream, *text);
  field.nBaseInt1 = ReadInt(stream);
  bReadDescText(stream, field.pszToolTipDesc);
  bReadDescText(stream, field.pszBaseText7);
  bReadDescText(stream, field.pszBaseText8);
  // Version 602 lacks these items, and the fields keep what they held.
  if (version > 602) {
    bReadDescText(stream, field.pszBaseText2);
    bReadDescText(stream, field.pszBaseText3);
    field.nBaseInt2 = ReadInt(stream);
    bReadDescText(stream, field.pszBaseText4);
  }
  if (version > 605) {
    // The start is taken before the size word is read, because the size includes that word.
    const uint32_t start = stream.nPosition();
    EndRecord(stream, start, stream.ReadInt32());
  }
  return !bHasPendingError();
}

void ReadTabBlock(CField& field, CBinaryStream& stream, int32_t version) {
  field.bTabStop = stream.ReadInt32();
  if (version >= kWithTabFlag2) field.bTabFlag2 = stream.ReadInt32();
  field.nShortcut = stream.ReadInt32();
  field.bFollowContainer = stream.ReadInt32();
  field.nTabIndex = ReadInt(stream);
  // Every index below kNoTabIndex becomes kNoTabIndex, so later code has one value to test for no
  // index.
  if (field.nTabIndex < CField::kNoTabIndex) field.nTabIndex = CField::kNoTabIndex;
}

}  // namespace

bool CField::bReadBasePart(CBinaryStream& stream) noexcept { return bReadLanguagePart(*this, stream); }

// The kind code that bWriteCommonPart puts first must already have been read: this begins at the
// version.
void CField::ReadCommonPart(CBinaryStream& stream) noexcept {
  int32_t version = 0;
  if (!bReadVersion(stream, kOldestCommon, kNewestCommon, &version)) return;
  const uint32_t sizeAt = stream.nPosition();
  const uint32_t size = stream.ReadInt32();
  if (pAppearance) pAppearance->Read(stream);
  if (bHasPendingError() || !bReadLanguagePart(*this, stream)) return;
  nX = ReadInt(stream);
  nY = ReadInt(stream);
  bReadDescText(stream, pszCaption);
  nPlane = ReadInt(stream);
  std::u16string initial;
  bReadDescText(stream, initial);
  // An empty text leaves Value with the type and content it has, instead of turning it into an
  // empty text value.
  if (!initial.empty()) {
    Value.SetType(kTypeOwnWideText);
    Value.nSetTextWZ(initial.c_str());
  }
  // Keeps the low 12 bits: a stored 0xF123 becomes 0x0123.
  wAnchorFlags = stream.ReadInt16() & kAnchorBitsKept;
  Binding.ReadFromDescription(stream);
  pszBindingText = Binding.text;
  ReadTabBlock(*this, stream, version);
  if (version >= kWithNote) bReadDescText(stream, pszNote);
  nOrder = version >= kWithOrder ? ReadInt(stream) : 0;
  if (version >= kWithReserved) stream.ReadInt64();
  // Version 606 records exist with and without the four rates, so the room left decides. With
  // sizeAt 100 and size 200 the record ends at 300, and the rates are read only from position 284
  // or before. The sums are 64-bit so that a huge size can't wrap.
  const bool ratesFit = size != 0 && sizeAt + uint64_t(size) >= stream.nPosition() + uint64_t(kAnchorRatesBytes);
  if (version >= kWithRates || (version == kWithReserved && ratesFit)) {
    for (int32_t* rate : {&nAnchorRateX, &nAnchorRateWidth, &nAnchorRateY, &nAnchorRateHeight})
      *rate = ReadInt(stream);
  }
  // Static texts up to version 607 may carry a part of their own here; only bytes left in the
  // record show that it is present.
  if (version <= kWithRates && nGetControlType() == control_types::kStaticText && stream.nPosition() < sizeAt + size)
    ReadLegacyStaticPart(stream);
  if (version >= kWithRemember) nRememberMode = stream.ReadInt32();
  if (version >= kWithReservedWord) stream.ReadInt32();
  if (version >= kWithExtraText) bReadDescText(stream, pszExtraText);
  if (version >= kWithAlias) bReadDescText(stream, pszAlias);
  if (version >= kWithExtraValue) stream.ReadBytes(ExtraValue, 8);
  // A word other than 0 announces an extension: one more word, then a block whose size counts
  // itself.
  if (version >= kWithExtension && stream.ReadInt32() != 0) {
    stream.ReadInt32();
    const uint32_t start = stream.nPosition();
    EndRecord(stream, start, stream.ReadInt32());
  }
  // Cleared even when no list follows, or planes from an earlier reading would remain.
  pExtraPlanes.clear();
  uint32_t count = 0;
  if (version >= kWithPlanes && nPlane != 0) {
    if (bReadWordCount(stream, &count))
      for (uint32_t i = 0; i < count; ++i) pExtraPlanes.push_back(ReadInt(stream));
    else SetPendingError(kErrRecordOverrun, stream.nRemaining(), count);
  }
  if (version >= kWithReservedList) {
    // The product can't overflow, as bReadWordCount has limited the count to the words that
    // remain.
    if (bReadWordCount(stream, &count)) stream.bSetPosition(stream.nPosition() + count * 4);
    else SetPendingError(kErrRecordOverrun, stream.nRemaining(), count);
  }
  // After an error the stream still goes to the record's end, but not beyond its own. The 64-bit
  // sum matters: sizeAt 100 with size 0xFFFFFFF0 would wrap to 84 in 32 bits and send the stream
  // backwards.
  if (bHasPendingError()) stream.bSetPosition(std::min<uint64_t>(uint64_t(sizeAt) + size, stream.nSize()));
  else EndRecord(stream, sizeAt, size);
}

bool CField::bWriteDescription(CBinaryStream& stream) noexcept {
  return bWriteCommonPart(stream) && WriteKindDescription(stream);
}

void CField::ReadDescription(CBinaryStream& stream) noexcept {
  ReadCommonPart(stream);
  // After a failed common part the kind's part is not read, as its start can't be relied on.
  if (!bHasPendingError()) ReadKindDescription(stream);
}

// The base kind's own part: an empty block (a 0 word and an empty text).
bool CField::WriteKindDescription(CBinaryStream& stream) noexcept {
  return stream.WriteInt32(0) && bWriteDescText(stream, {});
}

// The base's own part is a version word and a text; a part cut short is an
// overrun, not an empty text.
void CField::ReadKindDescription(CBinaryStream& stream) noexcept {
  const uint32_t start = stream.nPosition();
  stream.ReadInt32();
  std::u16string empty;
  if (!bReadDescText(stream, empty) || stream.bReadPastEnd()) {
    // How much is missing isn't known, so the error asks for one byte more than there was: a part
    // starting at 40 in a stream of 46 bytes reports 6 and 7.
    const uint32_t read = stream.nSize() - start;
    SetPendingError(kErrRecordOverrun, read, read + 1);
  }
}
