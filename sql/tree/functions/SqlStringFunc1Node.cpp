/*
 * Computes the one-argument string functions by rewriting the argument's value in place. Evaluate
 * lets the argument write into the caller's value, and FoldConstant stores the argument's folded
 * value as this node's cached one; both then run Transform on it. Transform picks the calculation
 * by m_op and gives a null of the function's own type when the input is null, empty or mostly when
 * it cannot be converted. GetItemType supplies that type, so the two must agree for each kind.
 */
#include "sql/tree/functions/SqlStringFunc1Node.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "common/strings/RefStringBlock.h"
#include "common/text/CodePages.h"
#include "common/values/TypeCodes.h"
#include "sql/library/SqlTextHelpers.h"

namespace sql {
namespace {

enum : int32_t {
  kAscii = 90,
  kBin = 91,
  kHex = 92,
  kOct = 93,
  kUnicode = 108,
  kSpace = 121,
  kChar = 150,
  kChr = 151,
};

constexpr uint16_t kTypeUInt16 = 3;
constexpr uint16_t kTypeUInt32 = 4;
constexpr uint16_t kTypeUInt64 = 5;
constexpr uint16_t kTypeInt32Value = 8;

bool bRunsInUtf8() { return nRunCodePage() == kCodePageUtf8; }

void SetNullOf(CTypedValue& value, int32_t valueType) noexcept {
  // Assigning a fresh value first drops the old content and markers, so that only the type and the
  // null bit remain.
  value = CTypedValue();
  value.SetType(static_cast<uint16_t>(valueType));
  value.SetMarkerBits(kTypeNullBit);
}

void SetAnsi(CTypedValue& value, const std::string& text) noexcept {
  value.SetType(kTypeAnsiString);
  value.nSetTextA(text.data(), static_cast<uint32_t>(text.size()));
}

// The value converted to a number type, copied into number; false when it cannot be.
template <typename T>
bool bReadAs(CTypedValue& value, uint16_t type, T& number) noexcept {
  // The conversion changes value itself, so callers must be done with the argument's original
  // form. T must have the size of the data that type stores, since the copy takes sizeof number
  // bytes.
  if (IsFailure(value.nConvert(type, 0, nullptr))) return false;
  std::memcpy(&number, value.pData(), sizeof number);
  return true;
}

// The first 8-bit character of the value's text, 0 for an empty text.
bool bFirstByte(CTypedValue& value, uint8_t& first) noexcept {
  const char* text = nullptr;
  // Text that can be read directly is used as it is; a conversion is tried only after the first
  // read fails.
  if (IsFailure(value.nGetTextA(&text)) &&
      (IsFailure(value.nConvert(kTypeAnsiString, 0, nullptr)) || IsFailure(value.nGetTextA(&text))))
    return false;
  first = text ? static_cast<uint8_t>(text[0]) : 0;
  return true;
}

// The wide counterpart of bFirstByte. It gives one UTF-16 unit, so a character outside the basic
// plane yields its high surrogate: U+1F600 gives 0xD83D.
bool bFirstUnit(CTypedValue& value, char16_t& first) noexcept {
  const char16_t* text = nullptr;
  if (IsFailure(value.nGetTextW(&text)) &&
      (IsFailure(value.nConvert(kTypeString, 0, nullptr)) || IsFailure(value.nGetTextW(&text))))
    return false;
  first = text ? text[0] : 0;
  return true;
}

// The number in base 2, 8 or 16, upper-case digits, no leading zeros.
std::string Digits(uint64_t number, uint32_t base) {
  std::string digits;
  // The loop body runs at least once, so 0 gives "0". For 10 in base 2 the remainders 0, 1, 0, 1
  // are put in front one by one, which gives "1010".
  do {
    digits.insert(digits.begin(), "0123456789ABCDEF"[number % base]);
    number /= base;
  } while (number != 0);
  return digits;
}

uint32_t BaseOf(int32_t kind) noexcept { return kind == kBin ? 2 : kind == kOct ? 8 : 16; }

}  // namespace

// Keep this list in step with the cases of Transform, where a kind without a case gives null.
bool bIsStringFunc1Kind(int32_t kind) noexcept {
  switch (kind) {
    case kAscii: case kBin: case kHex: case kOct: case kUnicode: case kSpace: case kChar: case kChr:
      return true;
    default:
      return false;
  }
}

int32_t CSqlStringFunc1Node::GetItemType() {
  // 0 means not worked out yet. The first answer is kept, so for SPACE and CHR later changes to
  // the argument or the code page do not alter it.
  if (m_itemType != 0) return m_itemType;
  switch (m_op) {
    case kAscii: m_itemType = 9; break;
    case kUnicode: m_itemType = 26; break;
    case kChar: m_itemType = 12; break;
    case kSpace: m_itemType = pArgument() && pArgument()->IsConstant() ? 2 : 29; break;
    case kChr: m_itemType = bRunsInUtf8() ? 2 : 12; break;
    default: m_itemType = 29; break;
  }
  return m_itemType;
}

int32_t CSqlStringFunc1Node::GetDisplaySize(bool withSign) {
  switch (m_op) {
    case kUnicode: return 4;
    case kAscii: return 2;
    case kChar: return 1;
    case kChr: return bRunsInUtf8() ? (withSign ? 7 : 6) : 1;
    case kSpace: {
      if (!pArgument() || !pArgument()->IsConstant()) return 8;
      pArgument()->Evaluate(Scratch, 0);
      int32_t count = 0;
      // A null, a value that is no number and a count of zero or less all get the minimum size of
      // 2.
      if (Scratch.bIsNull() || !bReadAs(Scratch, kTypeInt32Value, count) || count <= 0) return 2;
      // The product is formed in 64 bits and then capped: a count of 5 gives 10, or 12 with sign,
      // while 2000000000 would overflow 32 bits.
      const int64_t size = 2 * int64_t{count} + (withSign ? 2 : 0);
      return size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
    }
    default: return 8;
  }
}

CSqlQueryNode* CSqlStringFunc1Node::Clone(uintptr_t a, uintptr_t b) {
  auto* copy = new CSqlStringFunc1Node(m_op, pArgument() ? pArgument()->Clone(a, b) : nullptr);
  CopyStateTo(*copy);
  return copy;
}

CSqlQueryNode* CSqlStringFunc1Node::Duplicate(CSqlCopyMap& map) const {
  return DuplicateInto(new (std::nothrow) CSqlStringFunc1Node(), map);
}

void CSqlStringFunc1Node::Evaluate(CTypedValue& out, int32_t mode) {
  // Without an argument, out keeps whatever the caller had in it.
  if (!pArgument()) return;
  pArgument()->Evaluate(out, mode);
  Transform(out);
}

bool CSqlStringFunc1Node::FoldConstant(uintptr_t a, uintptr_t b) {
  // Returning early also keeps Transform from being applied a second time to its own result.
  if (m_cached) return true;
  if (!pArgument() || !pArgument()->FoldConstant(a, b) || !pArgument()->GetValue()) return false;
  SetCachedValue(*pArgument()->GetValue());
  Transform(*m_cached);
  return true;
}

void CSqlStringFunc1Node::Transform(CTypedValue& value) {
  const int32_t nullType = nValueTypeOfItemType(GetItemType());
  if (value.bIsNull() || value.bIsEmpty()) return SetNullOf(value, nullType);
  switch (m_op) {
    case kAscii: {
      uint8_t first = 0;
      if (!bFirstByte(value, first)) return SetNullOf(value, nullType);
      // Widened to 16 bits because the result type stores two bytes; 'A' gives 65. The character
      // is read before SetType, since value holds both the argument and the result.
      const uint16_t code = first;
      value.SetType(kTypeUInt16);
      std::memcpy(value.pData(), &code, sizeof code);
      break;
    }
    case kUnicode: {
      char16_t first = 0;
      if (!bFirstUnit(value, first)) return SetNullOf(value, nullType);
      const uint32_t code = first;
      value.SetType(kTypeUInt32);
      std::memcpy(value.pData(), &code, sizeof code);
      break;
    }
    case kBin:
    case kOct:
    case kHex: {
      uint64_t number = 0;
      if (!bReadAs(value, kTypeUInt64, number)) {
        value = CTypedValue();
        value.SetType(kTypeString);  // no number: the empty text
        return;
      }
      SetAnsi(value, Digits(number, BaseOf(m_op)));
      break;
    }
    case kSpace: {
      // Zero and negative counts give an empty text. Testing count > 0 before the cast keeps a
      // negative count from turning into a huge unsigned one.
      int32_t count = 0;
      // A text longer than a value holds, or than the memory can give, is null.
      if (!bReadAs(value, kTypeInt32Value, count) || (count > 0 && uint32_t(count) > kRefStringMaxLength))
        return SetNullOf(value, nullType);
      try {
        SetAnsi(value, std::string(count > 0 ? static_cast<size_t>(count) : 0, ' '));
      } catch (const std::bad_alloc&) {
        return SetNullOf(value, nullType);
      }
      break;
    }
    case kChar: {
      int32_t code = 0;
      // Codes outside 0 to 255 give null here, unlike CHR below.
      if (!bReadAs(value, kTypeInt32Value, code) || code < 0 || code > 255) return SetNullOf(value, kTypeChar);
      value.SetType(kTypeChar);
      value.pData()[0] = static_cast<uint8_t>(code);
      break;
    }
    case kChr: {
      uint32_t code = 0;
      if (!bReadAs(value, kTypeUInt32, code)) return SetNullOf(value, nullType);
      if (bRunsInUtf8()) {
        char bytes[5];
        EncodeUtf8(code, bytes);
        SetAnsi(value, bytes);
      } else {
        value.SetType(kTypeChar);
        // Only the low eight bits are kept, so code 321 gives the character 65.
        value.pData()[0] = static_cast<uint8_t>(code);
      }
      break;
    }
    default:
      return SetNullOf(value, nullType);
  }
  // Reached only by the cases that break with a result; the null paths return earlier and so keep
  // their null bit.
  value.ClearMarkerBits();
}

}  // namespace sql
