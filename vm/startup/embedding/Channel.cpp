#include "vm/startup/embedding/Channel.h"

#include <algorithm>
#include <new>

#include "common/errors/CXError.h"
#include "common/values/TypeCodes.h"
#include "vm/types/state/StackEntry.h"

namespace embedding {

static_assert(sizeof(void*) == 4, "host blocks hold 32-bit pointers");

namespace {

constexpr uint16_t kNullBit = 0x0100;
constexpr uint16_t kTypeNoValue = 138;
constexpr uint16_t kTypeEntryRef = 0xfe00;
constexpr uint32_t kCodePage1252 = 1252;

const CRefString& StringIn(const CStackEntry& value) noexcept {
  return *reinterpret_cast<const CRefString*>(value.pValue());
}

void SetWide(SResultRecord* record, const CRefString& text) noexcept {
  record->wide = text;
  Write(record->bytes, kRecordKind, kKindWideText);
  Write(record->bytes, kRecordValue32, text.nWideLength());
  WritePointer(record->bytes, kRecordWideText, text.pszGet());
}

void SetAnsi(SResultRecord* record, const CRefString& text) noexcept {
  record->ansi = text;
  Write(record->bytes, kRecordKind, kKindAnsiText);
  Write(record->bytes, kRecordValue32, text.nByteLength());
  WritePointer(record->bytes, kRecordAnsiText, text.pszGetA());
}

void SetDouble(SResultRecord* record, double value) noexcept {
  Write(record->bytes, kRecordKind, kKindDouble);
  Write(record->bytes, kRecordDouble, value);
}

void SetInt64(SResultRecord* record, int64_t value) noexcept {
  Write(record->bytes, kRecordKind, kKindInt64);
  Write(record->bytes, kRecordValue64, value);
}

// Values given as a wide text through the entry's text conversion.
bool bSetConvertedWide(const CStackEntry& value, SResultRecord* record, bool ansi) noexcept {
  CRefString text;
  if (value.nToRefString(&text, 0) != 0) return false;
  if (!ansi) {
    SetWide(record, text);
    return true;
  }
  CRefString narrow;
  if (narrow.nAssignConverted(text.pszGet(), int32_t(text.nWideLength()), 0, kCodePage1252, 0, '?') != 0) return false;
  SetAnsi(record, narrow);
  return true;
}

}  // namespace

void SResultRecord::Clear() noexcept {
  std::fill(bytes, bytes + kRecordWrittenSize, uint8_t(0));
  ansi.Release();
  wide.Release();
  buffer.Release();
}

void SResultRecord::SetWideText(const CRefString& text) noexcept { SetWide(this, text); }

void SResultRecord::SetInt32(uint16_t kind, int32_t value) noexcept {
  Write(bytes, kRecordKind, kind);
  Write(bytes, kRecordValue32, value);
  Write(bytes, kRecordValue64, int64_t(value));
}

bool bRecordFromEntry(const CStackEntry& value, SResultRecord* record) noexcept {
  record->Clear();
  const uint16_t code = value.nCode();
  Write(record->bytes, kRecordNullFlag, uint32_t((code & kNullBit) ? 1 : 0));
  switch (code == kTypeEntryRef ? code : uint16_t(code & ~kNullBit)) {
    case kTypeBoolean:
      record->SetInt32(kKindBoolean, value.Get<int32_t>() ? 1 : 0);
      return true;
    case kTypeInt32:
    case kTypeInt32Wide:
    case kTypeInt32Alias:
      record->SetInt32(kKindInt32, value.Get<int32_t>());
      return true;
    case kTypeUInt32:
      SetInt64(record, int64_t(value.Get<uint32_t>()));
      return true;
    case kTypeUInt64:
    case kTypeInt64:
      SetInt64(record, value.Get<int64_t>());
      return true;
    case kTypeReal32:
      SetDouble(record, double(value.Get<float>()));
      return true;
    case kTypeReal64:
      SetDouble(record, value.Get<double>());
      return true;
    case kTypeString:
      SetWide(record, StringIn(value));
      return true;
    case kTypeAnsiString:
      SetAnsi(record, StringIn(value));
      return true;
    case kTypeBuffer:
      record->buffer = StringIn(value);
      Write(record->bytes, kRecordKind, kKindBuffer);
      Write(record->bytes, kRecordValue32, record->buffer.nByteLength());
      WritePointer(record->bytes, kRecordBuffer, record->buffer.pBytes());
      return true;
    case kTypeChar:
    case kTypeAnsiDateText:
    case kTypeAnsiTimeText:
      return bSetConvertedWide(value, record, true);
    case kTypeDateText:
    case kTypeTimeText:
    case kTypeWideChar:
      return bSetConvertedWide(value, record, false);
    case kTypeNoValue:
    case kTypeEntryRef:
      return true;
    default:
      return false;
  }
}

void SChannel::ClearResults() noexcept {
  first.Clear();
  extra.clear();
}

bool SChannel::bSetResult(const CStackEntry& value) noexcept {
  ClearResults();
  if (value.nKind() == kSlotNamedArguments) return false;
  if (value.nKind() != kSlotList) return bRecordFromEntry(value, &first);
  // A list of values: the first fills record 0, the others the extra records.
  const auto* slots = value.Get<const CStackEntry*>(0);
  const uint32_t n = value.Get<uint32_t>(sizeof slots);
  if (n == 0) return true;
  try {
    extra.resize(n - 1);
  } catch (...) {
    return false;
  }
  if (!bRecordFromEntry(slots[0], &first)) return false;
  for (uint32_t i = 1; i < n; ++i)
    if (!bRecordFromEntry(slots[i], &extra[i - 1])) return false;
  return true;
}

bool SChannel::bCopyToHost() noexcept {
  uint8_t* array = static_cast<uint8_t*>(pReadPointer(handle, kHandleResults));
  const bool withCapacity = nReadU16(handle, kHandleVersion) > kVersionWithoutCapacity;
  const uint32_t capacity = !array ? 0 : withCapacity ? nReadU32(handle, kHandleCapacity) : 1;
  const uint32_t produced = 1 + uint32_t(extra.size());
  const uint32_t count = std::min(capacity, produced);
  Write(handle, kHandleResultCount, count);
  for (uint32_t i = 0; i < capacity; ++i) {
    uint8_t* target = array + size_t(i) * kResultRecordSize;
    if (i < count) {
      std::copy_n(i == 0 ? first.bytes : extra[i - 1].bytes, kResultRecordSize, target);
    } else {
      std::fill(target, target + kRecordWrittenSize, uint8_t(0));
    }
  }
  // A handle of the first layout takes one record by contract; any other
  // host whose array is too small is told so.
  return count == produced || (!withCapacity && array);
}

void SChannel::ClearHostResults() noexcept {
  ClearResults();
  bCopyToHost();
  Write(handle, kHandleResultCount, uint32_t(0));
}

SChannel* pChannelOf(void* handle) noexcept {
  return handle ? static_cast<SChannel*>(pReadPointer(handle, kHandleChannel)) : nullptr;
}

void* pErrorBlockOf(void* handle) noexcept { return handle ? pReadPointer(handle, kHandleErrorBlock) : nullptr; }

bool bErrorPending(void* handle) noexcept {
  const void* block = pErrorBlockOf(handle);
  return block && int32_t(nReadU32(block, kErrorCode)) > 0;
}

void ResetErrorBlock(void* handle) noexcept {
  void* block = pErrorBlockOf(handle);
  if (!block) return;
  delete[] static_cast<char16_t*>(pReadPointer(block, kErrorMessage));
  delete[] static_cast<char*>(pReadPointer(block, kErrorMessageAnsi));
  Write(block, kErrorCode, uint32_t(0));
  WritePointer(block, kErrorMessage, nullptr);
  WritePointer(block, kErrorMessageAnsi, nullptr);
}

void ClearNewErrorBlock(void* handle) noexcept {
  void* block = pErrorBlockOf(handle);
  if (!block) return;
  Write(block, kErrorCode, uint32_t(0));
  WritePointer(block, kErrorMessage, nullptr);
  WritePointer(block, kErrorMessageAnsi, nullptr);
}

void SetErrorBlock(void* handle, int32_t code, const char16_t* message) noexcept {
  ResetErrorBlock(handle);
  void* block = pErrorBlockOf(handle);
  if (!block) return;
  const std::u16string_view text(message ? message : u"");
  char16_t* copy = new (std::nothrow) char16_t[text.size() + 1];
  if (copy) *std::copy(text.begin(), text.end(), copy) = 0;
  Write(block, kErrorCode, code);
  WritePointer(block, kErrorMessage, copy);
}

void SetErrorBlock(void* handle, const CXError& error) noexcept { SetErrorBlock(handle, error.nCode, error.pszMessage); }

bool bMakeAnsiMessage(void* handle) noexcept {
  void* block = pErrorBlockOf(handle);
  if (!block || pReadPointer(block, kErrorMessageAnsi)) return true;
  const auto* wide = static_cast<const char16_t*>(pReadPointer(block, kErrorMessage));
  CRefString narrow;
  if (wide && narrow.nAssignConverted(wide, -1, 0, kCodePage1252, 0, '?') != 0) return false;
  const uint32_t n = narrow.nByteLength();
  char* copy = new (std::nothrow) char[n + 1];
  if (!copy) return false;
  std::copy_n(narrow.pszGetA(), n, copy);
  copy[n] = 0;
  WritePointer(block, kErrorMessageAnsi, copy);
  return true;
}

bool bMakeWideMessage(void* handle) noexcept {
  void* block = pErrorBlockOf(handle);
  if (!block || pReadPointer(block, kErrorMessage)) return true;
  const auto* narrow = static_cast<const char*>(pReadPointer(block, kErrorMessageAnsi));
  CRefString wide;
  if (narrow && wide.nAssignMultiByte(narrow, -1, kCodePage1252, 0) != 0) return false;
  const uint32_t n = wide.nWideLength();
  char16_t* copy = new (std::nothrow) char16_t[n + 1];
  if (!copy) return false;
  std::copy_n(wide.pszGet(), n, copy);
  copy[n] = 0;
  WritePointer(block, kErrorMessage, copy);
  return true;
}

}  // namespace embedding
