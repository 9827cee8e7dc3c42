/*
 * Converts a value from one type code to another and cleans up the result. A conversion gives the
 * destination its start value, checks the pair of codes against a table built on first use, and
 * then hands over to a number, date, buffer or text converter chosen by the target code. The
 * release routine has to be called with the same target code, since that code alone tells how the
 * result is held. Two text helpers at the end stand apart from this path and share no state with
 * it.
 */
#include "vm/types/values/Conversion.h"

#include <array>
#include <bitset>
#include <cstdlib>
#include <initializer_list>

#include "common/text/TextService.h"
#include "common/values/TypeCodes.h"
#include "vm/types/numeric/DecimalFactory.h"
#include "vm/types/values/ConversionSupport.h"

namespace {

// Source types accepted per target type: single codes and ranges {from, to}.
struct SAccepted {
  // One row per target. In sources both ends of a range count, and a single code is written as a
  // range from itself to itself.
  uint8_t nTarget;
  std::initializer_list<std::pair<uint8_t, uint8_t>> sources;
};

using SourceSet = std::bitset<256>;

// Builds one bit set per target code, with the source code as bit number. A target without a row
// keeps an empty set and so accepts nothing.
std::array<SourceSet, 256> BuildAcceptedPairs() {
  const std::pair<uint8_t, uint8_t> kSmallInteger[] = {{1, 14}, {16, 19}, {24, 25}, {27, 28}, {81, 81}, {110, 110}, {128, 129}};
  const SAccepted kTable[] = {
      {1, {{1, 14}, {16, 19}, {28, 28}, {81, 81}, {110, 110}}},
      {10, {{1, 14}, {16, 19}, {28, 28}, {81, 81}, {110, 110}}},
      {11, {{1, 14}, {16, 19}, {27, 28}, {81, 81}, {110, 110}}},
      {12, {{1, 14}, {16, 19}, {27, 28}, {81, 81}, {110, 110}}},
      {13, {{1, 14}, {16, 19}, {81, 81}, {110, 110}}},
      {15, {{5, 5}, {8, 9}, {14, 15}}},
      {16, {{1, 20}, {24, 28}, {30, 30}, {69, 70}, {81, 81}, {110, 110}, {128, 129}, {134, 136}}},
      {17, {{1, 14}, {16, 20}, {24, 25}, {28, 28}, {81, 81}, {110, 110}, {128, 129}, {134, 134}}},
      {18, {{1, 19}, {24, 28}, {30, 30}, {69, 70}, {81, 81}, {110, 110}, {128, 129}, {135, 136}}},
      {19, {{1, 20}, {24, 28}, {30, 30}, {69, 70}, {81, 81}, {110, 110}, {128, 129}, {134, 136}}},
      {20, {{16, 16}, {19, 20}, {134, 134}}},
      {134, {{16, 16}, {19, 20}, {134, 134}}},
      {24, {{8, 8}, {16, 16}, {18, 19}, {24, 24}, {26, 26}, {28, 28}, {110, 110}, {128, 128}}},
      {128, {{8, 8}, {16, 16}, {18, 19}, {24, 24}, {26, 26}, {28, 28}, {110, 110}, {128, 128}}},
      {25, {{8, 8}, {16, 16}, {18, 19}, {25, 26}, {28, 28}, {110, 110}, {129, 129}}},
      {129, {{8, 8}, {16, 16}, {18, 19}, {25, 26}, {28, 28}, {110, 110}, {129, 129}}},
      {26, {{8, 8}, {16, 16}, {18, 19}, {24, 26}, {28, 28}, {110, 110}, {128, 129}}},
      {27, {{4, 5}, {8, 9}, {11, 12}, {14, 14}, {16, 16}, {18, 19}, {27, 28}, {110, 110}}},
      {28, {{1, 12}, {14, 14}, {16, 19}, {24, 28}, {30, 30}, {81, 81}, {83, 83}, {110, 110}, {128, 129}}},
      {30, {{30, 30}}},
      {81, {{1, 14}, {16, 20}, {24, 25}, {28, 28}, {81, 81}, {110, 110}, {134, 134}}},
      {110, {{1, 19}, {24, 28}, {30, 30}, {69, 70}, {81, 81}, {110, 110}, {128, 129}, {135, 136}}},
      {148, {{135, 135}}},
      {149, {{136, 136}}},
  };
  std::array<SourceSet, 256> accepted{};
  auto add = [&](uint8_t target, std::pair<uint8_t, uint8_t> range) {
    // The counter is an int because a uint8_t could never pass an upper end of 255. Example: {16,
    // 19} sets bits 16, 17, 18 and 19.
    for (int t = range.first; t <= range.second; ++t) accepted[target].set(size_t(t));
  };
  for (const SAccepted& row : kTable)
    for (auto range : row.sources) add(row.nTarget, range);
  // These nine targets share one source list. Five of them also take source 15, and this is not
  // symmetric: 15 converts to 4, but the row for 15 does not list 4.
  for (uint8_t target : {2, 3, 6, 7, 4, 5, 8, 9, 14}) {
    for (auto range : kSmallInteger) add(target, range);
    if (target == 4 || target == 5 || target == 8 || target == 9 || target == 14) add(target, {15, 15});
  }
  return accepted;
}

// Both codes are range-checked before they index the table, so 264 (256 + 8) is refused and not
// mistaken for 8.
bool bAccepted(uint32_t nSource, uint32_t nTarget) {
  static const std::array<SourceSet, 256> kAccepted = BuildAcceptedPairs();
  return nSource < 256 && nTarget < 256 && kAccepted[nTarget].test(nSource);
}

// String and buffer destinations start empty, numeric ones with a new numeric.
int nPrepareDestination(void* pDestination, uint32_t nType) {
  // The old content is overwritten, not released, so the caller must release an owned value before
  // reusing the destination.
  switch (nType) {
    case kTypeString: case kTypeAnsiString: case kTypeBuffer: case 20: case 134: case kTypeEnumName:
    case kTypeCombinationNames:
      StoreValue<void*>(pDestination, nullptr);
      return 0;
    case kTypeNumeric: {
      CDecimal* pNumeric = pDecimalFactory()->pCreate(nullptr);
      // Stored even when creation failed, so the destination then holds null and not stale bytes.
      StoreValue(pDestination, pNumeric);
      return pNumeric ? 0 : kResultNoMemory;
    }
    default:
      return 0;
  }
}

// Expects a pair that has passed bAccepted. The default branch therefore sees just the remaining
// targets that have a row, such as 16 to 20, 81 or 110.
int nDispatch(const void* pSource, uint32_t nSource, void* pDestination, uint32_t nTarget,
              const SConversionContext& context) {
  switch (nTarget) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9:
    case 10: case 11: case 12: case 13: case 14: case 15:
      return nConvertToNumber(pSource, nSource, pDestination, nTarget, context);
    case 24: case 25: case 26: case 27: case 128: case 129:
      return nConvertToDateOrTime(pSource, nSource, pDestination, nTarget, context);
    case 28: case 30:
      return nConvertToBuffer(pSource, nSource, pDestination, nTarget, context);
    default:
      return nConvertToText(pSource, nSource, pDestination, nTarget, context);
  }
}

}  // namespace

int nConvertBetweenTypes(const void* pSource, uint32_t nSourceType, void* pDestination, uint32_t nDestinationType,
                         uint32_t nFlags, const uint32_t* pCodePage) noexcept {
  // The function is noexcept, so an exception leaving it would end the process. Whatever is thrown
  // below comes back as the no-memory result.
  try {
    SConversionContext context{nFlags, pCodePage ? *pCodePage : uint32_t(pTextService()->nCodePage())};
    // Done before the pair is checked: even a refused conversion leaves a string, buffer or
    // numeric destination in a state ReleaseConverted can handle.
    int nResult = nPrepareDestination(pDestination, nDestinationType);
    if (nResult) return nResult;
    if (!bAccepted(nSourceType, nDestinationType)) return kResultNotConvertible;
    return nDispatch(pSource, nSourceType, pDestination, nDestinationType, context);
  } catch (...) {
    return kResultNoMemory;
  }
}

void ReleaseConverted(void* pDestination, uint32_t nDestinationType) noexcept {
  switch (nDestinationType) {
    case kTypeNumeric:
      pDecimalFactory()->Release(LoadValue<CDecimal*>(pDestination));
      // Clearing the pointer keeps the destination from referring to a numeric that was given
      // back.
      StoreValue<void*>(pDestination, nullptr);
      break;
    // 20 and 134 hold strings as well; releasing them keeps them from leaking.
    case kTypeString: case kTypeAnsiString: case kTypeBuffer: case kTypeEnumName: case kTypeCombinationNames:
    case 20: case 134:
      HandleAt(pDestination).Release();
      break;
    case kTypeOwnAnsiText: case kTypeOwnWideText:
      // The text must come from the malloc family. Since the pointer is nulled afterwards, a
      // second release frees null, which does nothing.
      std::free(LoadValue<void*>(pDestination));
      StoreValue<void*>(pDestination, nullptr);
      break;
    default:
      break;
  }
}

void FormatInt64SignedWide(int64_t nValue, char16_t* pBuffer) noexcept {
  // Negating in unsigned arithmetic also covers INT64_MIN, whose magnitude 9223372036854775808
  // does not fit an int64_t.
  uint64_t magnitude = nValue < 0 ? 0 - uint64_t(nValue) : uint64_t(nValue);
  char16_t digits[20];
  int n = 0;
  // Digits come out lowest first and are copied back in reverse: -205 collects 5, 0, 2 and is
  // written as "-205". Testing at the end of the loop makes zero yield "0".
  do {
    digits[n++] = char16_t(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (nValue < 0) *pBuffer++ = u'-';
  while (n) *pBuffer++ = digits[--n];
  *pBuffer = 0;
}

int32_t bIsValidTimeText(const char16_t* pText) noexcept {
  if (!pText) return 0;
  size_t n = 0;
  while (pText[n]) {
    // The length test stops the scan at a tenth character, however long the text is.
    if (pText[n] < u'0' || pText[n] > u'9' || n >= 9) return 0;
    ++n;
  }
  if (n == 0) return 1;
  if (n != 4 && (n < 6 || n > 9)) return 0;
  auto two = [&](size_t i) { return (pText[i] - u'0') * 10 + (pText[i + 1] - u'0'); };
  // Seconds are checked when present; digits after the sixth are a fraction and may have any
  // value. "2359" passes, while "240000" and "235960" fail.
  return two(0) <= 23 && two(2) <= 59 && (n == 4 || two(4) <= 59);
}
