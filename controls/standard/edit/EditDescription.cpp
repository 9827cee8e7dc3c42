// The edit field's own record after the common part of its description.
// Items came in version by version; from version 611 an extension size
// lets an older reader skip what a newer writer added. The calendar of a
// date field (its record read through a calendar) and the colour table are
// kept as they were read.
#include <algorithm>
#include <new>

#include "common/binarystream/BinaryStream.h"
#include "common/values/TypeCodes.h"
#include "controls/currency/CurrencyOptions.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/standard/edit/Edit.h"

namespace {

constexpr uint16_t kOldTextType = 18;
// Bits of the packed option word.
constexpr uint32_t kPackedSelectAll = 0x1, kPackedKept = 0x2, kPackedTyping = 0x4;
// OptionWords slots: items 16, 17, 23, 33, 35, 36, 37 and 42.
enum { kWord16, kWord17, kWord23, kWord33, kWord35, kWord36, kWord37, kWord42 };

bool bIntegerMask(const CTypedValue& mask) {
  return mask.nLowType() >= kTypeUInt8 && mask.nLowType() <= kTypeInt32Alias;
}

bool bHasStorageFormat(int32_t kind) {
  return kind == CEdit::kDate || kind == CEdit::kTime || kind == CEdit::kDuration;
}

void ReadCurrency(CBinaryStream& stream, std::unique_ptr<CCurrencyOptions>& options) {
  options.reset(new (std::nothrow) CCurrencyOptions);
  if (options) options->ReadDescription(stream);
}

std::u16string BoundText(const CTypedValue& bound) {
  CTypedValue copy(bound);
  const char16_t* text = nullptr;
  return !bound.bIsEmpty() && copy.nGetTextW(&text) == 0 && text ? text : u"";
}

void ReadBound(CBinaryStream& stream, CTypedValue& bound) {
  std::u16string text;
  bReadDescText(stream, text);
  if (!text.empty()) bound.SetString(text.c_str());
}

// Older numeric masks wrote "$", "%" and "-" once where the mask code now
// reads them doubled.
void DoubleMaskSigns(CTypedValue& mask) {
  CTypedValue copy(mask);
  const char16_t* text = nullptr;
  if (copy.nGetTextW(&text) != 0 || !text) return;
  std::u16string doubled;
  for (const char16_t* c = text; *c; ++c) {
    doubled += *c;
    if (*c == u'$' || *c == u'%' || *c == u'-') doubled += *c;
  }
  mask.SetString(doubled.c_str());
}

}  // namespace

void CEdit::ReadDescription(CBinaryStream& stream) noexcept {
  ReadCommonPart(stream);
  if (bHasPendingError()) return;
  int32_t version = 0;
  if (!bReadVersion(stream, kOldestVersion, kNewestVersion, &version)) return;
  ReadItems(stream, version);
  ForgetNativeKinds();
  if (bHasPendingError()) return;
  if (version < 615 && nInputKind == kNumeric && !bCurrencyConversion && !bIntegerMask(MaskValue))
    DoubleMaskSigns(MaskValue);
  BuildMask(version < 626 ? kMaskAtCreation | kMaskRetypesSecondNumeric : kMaskAtCreation);
}

void CEdit::ReadItems(CBinaryStream& stream, int32_t v) noexcept {
  nMaxLength = ReadInt(stream);
  bRichInk = stream.ReadInt32();
  bMultiline = stream.ReadInt32();
  const int32_t kind = ReadInt(stream);
  if (kind < kText || kind > kDuration) {
    SetPendingError(kErrBadInputKind, pszGetName(), kind);
    return;
  }
  nInputKind = kind;
  nValueType = stream.ReadInt16();
  if (v < 636 && nValueType == kOldTextType) nValueType = kTextValueType;
  uint32_t packed = 0, oldVertical = 0, oldHorizontal = 0;
  if (v < 604) {
    nAlignment = ReadInt(stream);
    bZeroIsEmpty = stream.ReadInt32();
    packed = stream.ReadInt32();
    if (v > 601) bPassword = stream.ReadInt32();
    if (v > 602) {
      bAutoVScroll = stream.ReadInt32();
      bAutoHScroll = stream.ReadInt32();
      oldVertical = stream.ReadInt32();
      oldHorizontal = stream.ReadInt32();
    }
  } else {
    nAlignment = ReadInt(stream);
    bZeroIsEmpty = stream.ReadInt32();
    packed = stream.ReadInt32();
    bPassword = stream.ReadInt32();
    bAutoVScroll = stream.ReadInt32();
    bAutoHScroll = stream.ReadInt32();
    oldVertical = stream.ReadInt32();
    oldHorizontal = stream.ReadInt32();
    bAutoAdvance = stream.ReadInt32();
    bMandatory = stream.ReadInt32();
  }
  if (v >= 610) {
    bSelectAllOnFocus = (packed & kPackedSelectAll) ? 1 : 0;
    bKeptOption = (packed & kPackedKept) ? 1 : 0;
    bTypingOption = (packed & kPackedTyping) ? 1 : 0;
  } else {
    bSelectAllOnFocus = packed;
  }
  if (stream.ReadInt32() == 1) {
    MaskValue.SetInt32(ReadInt(stream));
  } else {
    std::u16string mask;
    bReadDescText(stream, mask);
    MaskValue.SetString(mask.c_str());
  }
  if (v > 604 && bHasStorageFormat(nInputKind)) bReadDescText(stream, StorageFormat);
  if (v > 606) {
    bCurrencyConversion = stream.ReadInt32() == 1 ? 1 : 0;
    if (bCurrencyConversion) ReadCurrency(stream, pCurrency);
  }
  if (v > 607) bNumericEmptyIsNull = stream.ReadInt32();
  if (v > 608) {
    ReadBound(stream, Minimum);
    ReadBound(stream, Maximum);
  }
  const uint32_t extensionAt = stream.nPosition();
  const uint32_t extension = v >= 611 ? stream.ReadInt32() : 0;
  if (v > 611) stream.ReadInt32();
  if (v > 612) OptionWords[kWord16] = ReadInt(stream);
  if (v > 613) OptionWords[kWord17] = ReadInt(stream);
  if (v > 614 && stream.ReadInt32() == 1) {
    std::u16string alternative;
    bReadDescText(stream, alternative);
    MaskValue.SetString(alternative.c_str());
  }
  if (v > 615) bRememberHistory = stream.ReadInt32();
  bFullScreen = v >= 617 ? stream.ReadInt32() : 0;
  if (v > 617) stream.ReadInt32();
  OptionWords[kWord23] = v >= 619 ? ReadInt(stream) : 0;
  if (v >= 620) {
    nVScroll = ReadInt(stream);
    nHScroll = ReadInt(stream);
  } else {
    nVScroll = oldVertical ? 0 : 2;
    nHScroll = oldHorizontal ? 0 : 2;
  }
  if (v > 620) bReadDescText(stream, HintText);
  if (v > 621) stream.ReadInt32();
  if (v > 622) stream.ReadInt32();
  if (v > 623) nInkView = stream.ReadInt32();
  if (v > 624) stream.ReadInt32();
  if (v > 626) bCalendarButton = stream.ReadInt32();
  const uint32_t end = extension ? uint32_t(std::min<uint64_t>(uint64_t(extensionAt) + extension, stream.nSize()))
                                 : stream.nSize();
  CalendarRecord.clear();
  KeptTail.clear();
  if (v > 627 && bCalendarButton && !bReadCalendarRecord(stream)) {
    if (!bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nSize(), end);
    return;
  }
  OptionWords[kWord33] = v >= 629 ? ReadInt(stream) : 0;
  if (v > 629) bRangeHint = stream.ReadInt32();
  if (v > 630) OptionWords[kWord35] = ReadInt(stream);
  OptionWords[kWord36] = v >= 632 ? ReadInt(stream) : 0;
  if (v > 632) OptionWords[kWord37] = ReadInt(stream);
  if (v > 634) stream.ReadInt32();
  if (v > 633) stream.ReadInt32();
  std::u16string reserved;
  if (v > 636) bReadDescText(stream, reserved);
  if (v > 637) stream.ReadInt32();
  if (v > 638) OptionWords[kWord42] = ReadInt(stream);
  if (v > 639) bReadDescText(stream, TextOption);
  if (v > 640) {
    const uint32_t at = stream.nPosition();
    if (at < end) {
      KeptTail.resize(end - at);
      stream.ReadBytes(KeptTail.data(), uint32_t(KeptTail.size()));
    }
  }
  if (stream.bReadPastEnd() && !bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nSize(), end);
  if (extension && !bHasPendingError()) EndRecord(stream, extensionAt, extension);
}

bool CEdit::bWriteDescription(CBinaryStream& stream) noexcept {
  if (!bWriteCommonPart(stream)) return false;
  const uint32_t packed = (bSelectAllOnFocus ? kPackedSelectAll : 0) | (bKeptOption ? kPackedKept : 0) |
                          (bTypingOption ? kPackedTyping : 0);
  bool ok = bWriteInts(stream, {kWrittenVersion, nMaxLength, int32_t(bRichInk), int32_t(bMultiline), nInputKind});
  ok = stream.WriteInt16(nValueType) && ok;
  ok = bWriteInts(stream, {nAlignment, int32_t(bZeroIsEmpty), int32_t(packed), int32_t(bPassword),
                           int32_t(bAutoVScroll), int32_t(bAutoHScroll), nVScroll != 2 ? 1 : 0, nHScroll != 2 ? 1 : 0,
                           int32_t(bAutoAdvance), int32_t(bMandatory)}) && ok;
  if (bIntegerMask(MaskValue)) {
    int32_t number = 0;
    MaskValue.nGetInt32(&number);
    ok = bWriteInts(stream, {1, number}) && ok;
  } else {
    ok = stream.WriteInt32(0) && bWriteDescText(stream, BoundText(MaskValue)) && ok;
  }
  if (bHasStorageFormat(nInputKind)) ok = bWriteDescText(stream, StorageFormat) && ok;
  ok = stream.WriteInt32(bCurrencyConversion) && ok;
  if (bCurrencyConversion) {
    ok = (pCurrency ? pCurrency->bWriteDescription(stream) : CCurrencyOptions().bWriteDescription(stream)) && ok;
  }
  ok = stream.WriteInt32(bNumericEmptyIsNull) && ok;
  ok = bWriteDescText(stream, BoundText(Minimum)) && bWriteDescText(stream, BoundText(Maximum)) && ok;
  const uint32_t extensionAt = stream.nPosition();
  ok = bWriteInts(stream, {0, 0, OptionWords[kWord16], OptionWords[kWord17], 0, int32_t(bRememberHistory),
                           int32_t(bFullScreen), 0, OptionWords[kWord23], nVScroll, nHScroll}) && ok;
  ok = bWriteDescText(stream, HintText) && ok;
  ok = bWriteInts(stream, {0, 0, int32_t(nInkView), 0, int32_t(bCalendarButton)}) && ok;
  if (bCalendarButton) {
    if (CalendarRecord.empty()) CalendarRecord = PlainCalendarRecord();
    ok = !CalendarRecord.empty() && stream.WriteBytes(CalendarRecord.data(), uint32_t(CalendarRecord.size())) && ok;
  }
  ok = bWriteInts(stream, {OptionWords[kWord33], int32_t(bRangeHint), OptionWords[kWord35], OptionWords[kWord36],
                           OptionWords[kWord37], 0, 0}) && ok;
  ok = bWriteDescText(stream, u"") && bWriteInts(stream, {0, OptionWords[kWord42]}) &&
       bWriteDescText(stream, TextOption) && ok;
  // An empty colour table: its count alone.
  const uint8_t noColours = 0;
  if (KeptTail.empty()) ok = stream.WriteBytes(&noColours, 1) && ok;
  else ok = stream.WriteBytes(KeptTail.data(), uint32_t(KeptTail.size())) && ok;
  const uint32_t end = stream.nPosition();
  return ok && stream.bSetPosition(extensionAt) && stream.WriteInt32(end - extensionAt) && stream.bSetPosition(end);
}
