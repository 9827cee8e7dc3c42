// Conversions to date texts, time texts, date-times and durations (targets
// 24-27, 128, 129) and to byte buffers and shared data references (28, 30).
#include <cmath>

#include "common/datetime/DateText.h"
#include "common/text/CodePages.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "platform/Clock.h"
#include "vm/types/values/Conversion.h"
#include "vm/types/values/ConversionSupport.h"

namespace {

// Decides the storage width in StoreDigitText: these two targets take 16-bit characters, all
// others 8-bit.
bool bIsWideTarget(uint32_t t) { return t == kTypeDateText || t == kTypeTimeText; }

// Writes up to n characters of a digit text and its terminator.
void StoreDigitText(void* pDestination, uint32_t nTarget, const std::u16string& text, size_t n) {
  // A shorter text is kept as it is and an empty one leaves just the terminator. The destination
  // needs room for n characters plus that terminator, in the width of its type.
  const std::u16string cut = text.substr(0, n);
  if (bIsWideTarget(nTarget)) {
    std::memcpy(pDestination, cut.c_str(), (cut.size() + 1) * sizeof(char16_t));
  } else {
    const std::string ansi = NarrowText(cut.data(), cut.size(), kCodePage1252);
    std::memcpy(pDestination, ansi.c_str(), ansi.size() + 1);
  }
}

// The text of a text or buffer source (buffers as 8-bit text, wide with flag 0x10).
bool bSourceText(const void* p, uint32_t nSource, const SConversionContext& context, std::u16string* pOut) {
  if (nSource == kTypeBuffer) {
    // pszGet with nWideLength counts 16-bit characters, pszGetA with nByteLength counts bytes. The
    // two pairs must not be mixed, or the length runs past the data.
    const CRefString& buffer = HandleAt(p);
    if (context.nFlags & kConvWideBuffer) pOut->assign(buffer.pszGet(), buffer.nWideLength());
    else *pOut = WidenText(buffer.pszGetA(), buffer.nByteLength(), kCodePage1252);
    return true;
  }
  // Dates, times and durations are read from text through code page 1252.
  SConversionContext as1252 = context;
  // Set on a copy, because the context belongs to the caller and its flags still have to reach
  // bWideTextOf.
  as1252.nCodePage = kCodePage1252;
  return bWideTextOf(p, nSource, as1252, pOut);
}

// An integer is taken as a day number, a date-time gives the first kDateTextLength of its digits,
// and any other source is copied as text without checking that it is a date. StoreDigitText does
// the cutting for all three.
int nToDateText(const void* p, uint32_t nSource, void* pDestination, uint32_t nTarget,
                const SConversionContext& context) {
  char16_t digits[kDateTimeTextLength + 1];
  std::u16string text;
  if (nSource == kTypeInt32) {
    int32_t nDay, nMonth, nYear;
    const int32_t nNumber = LoadValue<int32_t>(p);
    // Zero and negative day numbers are refused before the calendar routine is asked. The
    // destination is still untouched at this return.
    if (nNumber < 1 || !bDayNumberToDate(nNumber, &nDay, &nMonth, &nYear)) return kResultInvalidDate;
    FormatDateDigits(digits, nYear, nMonth, nDay, kDateTextLength);
    text = digits;
  } else if (nSource == kTypeDateTime) {
    FormatDateTimeDigits(LoadValue<SDateTime>(p), digits);
    text = digits;
  } else {
    bSourceText(p, nSource, context, &text);
  }
  StoreDigitText(pDestination, nTarget, text, kDateTextLength);
  return 0;
}

// Mirrors nToDateText for the time half: an integer counts hundredths of a second since midnight,
// and other sources are copied as text.
int nToTimeText(const void* p, uint32_t nSource, void* pDestination, uint32_t nTarget,
                const SConversionContext& context) {
  char16_t digits[kDateTimeTextLength + 1];
  std::u16string text;
  if (nSource == kTypeInt32) {
    const int32_t nHundredths = LoadValue<int32_t>(p);
    if (nHundredths < 0) return kResultNegativeTime;
    // One hour is 360000 hundredths and one minute 6000. For 4530075 this gives 12 hours, 35
    // minutes, 0 seconds and 75 hundredths, passed on as 750 thousandths. The hour wraps at 24, so
    // 8640000 comes out as midnight.
    FormatTimeTextW(digits, (nHundredths / 360000) % 24, nHundredths / 6000 % 60, nHundredths / 100 % 60,
                    nHundredths % 100 * 10);
    text = digits;
  } else if (nSource == kTypeDateTime) {
    FormatDateTimeDigits(LoadValue<SDateTime>(p), digits);
    // The date digits come first in the formatted text, so skipping kDateTextLength characters
    // leaves the time digits.
    text = digits + kDateTextLength;
  } else {
    bSourceText(p, nSource, context, &text);
  }
  StoreDigitText(pDestination, nTarget, text, kTimeTextLength);
  return 0;
}

// Supplies the half that a date text or time text doesn't carry, see nToDateTime.
SDateTime LocalNow() {
  const platform::SystemTime now = platform::CurrentLocalTime();
  SDateTime value{};
  value.date = {uint8_t(now.day), uint8_t(now.month), now.year};
  // Milliseconds since midnight: 01:02:03.004 becomes ((1 * 60 + 2) * 60 + 3) * 1000 + 4 =
  // 3723004.
  value.nTimeMs = ((now.hour * 60u + now.minute) * 60u + now.second) * 1000u + now.milliseconds;
  return value;
}

int nToDateTime(const void* p, uint32_t nSource, void* pDestination, const SConversionContext& context) {
  // The old destination value is the starting point, since a date or time text may replace just a
  // part of it. The destination must therefore be readable as an SDateTime before the call.
  SDateTime value = LoadValue<SDateTime>(pDestination);
  std::u16string text;
  switch (nSource) {
    case kTypeDateTime: value = LoadValue<SDateTime>(p); break;
    case kTypeInt32:
      // Zero is the one integer accepted, and it is handled like an empty text.
      if (LoadValue<int32_t>(p) != 0) return kResultNotConvertible;
      TextToDateTime(&value, u"");
      break;
    case kTypeBuffer: {
      const int nResult = nRefStringToDateTime(&value, HandleAt(p), context.nFlags & kConvWideBuffer);
      if (nResult) return nResult;
      break;
    }
    case kTypeDateText: case kTypeAnsiDateText: case kTypeTimeText: case kTypeAnsiTimeText: {
      // Without the keep flag a date text is combined with the current time of day, and a time
      // text with today's date. With the flag the other half stays as the destination had it. This
      // has to precede the parsing, which overwrites its own part.
      if (!(context.nFlags & kConvKeepDateTime)) value = LocalNow();
      bSourceText(p, nSource, context, &text);
      if (nSource == kTypeDateText || nSource == kTypeAnsiDateText) TextToDate(&value.date, text.c_str());
      else TextToTime(&value, text.c_str());
      break;
    }
    default:
      bSourceText(p, nSource, context, &text);
      TextToDateTime(&value, text.c_str());
      break;
  }
  // The only write to the destination, so the error returns above leave it unchanged.
  StoreValue(pDestination, value);
  return 0;
}

// Durations are 64-bit millisecond counts, and numeric sources are taken as milliseconds directly.
int nToDuration(const void* p, uint32_t nSource, void* pDestination, const SConversionContext& context) {
  int64_t nMs = 0;
  std::u16string text;
  switch (nSource) {
    // Loaded without a sign, so 4294967295 stays positive; the signed 32-bit types below are
    // sign-extended instead.
    case kTypeUInt32: nMs = LoadValue<uint32_t>(p); break;
    case kTypeInt32: case kTypeInt32Wide: nMs = LoadValue<int32_t>(p); break;
    case kTypeUInt64: case kTypeInt64: case kTypeDuration: nMs = LoadValue<int64_t>(p); break;
    // Fractions are dropped toward zero: 1.9 gives 1 and -1.9 gives -1.
    case kTypeReal32: nMs = TruncateToInt64(double(LoadValue<float>(p))); break;
    case kTypeReal64: nMs = TruncateToInt64(LoadValue<double>(p)); break;
    case kTypeBuffer: {
      const int nResult = nRefStringToDuration(&nMs, HandleAt(p), context.nFlags & kConvWideBuffer);
      if (nResult) return nResult;
      break;
    }
    default: {
      bSourceText(p, nSource, context, &text);
      // A text that fails to parse returns here, before the store.
      const int nResult = ParseDurationText(&nMs, text.c_str());
      if (nResult) return nResult;
      break;
    }
  }
  StoreValue(pDestination, nMs);
  return 0;
}

// Bytes of a fixed-size value given to a buffer.
uint32_t nFixedSize(uint32_t t) {
  // A result of 0 means the type has no fixed size here, and nConvertToBuffer then handles it by
  // its own case.
  switch (t) {
    case 1: case 4: case 8: case 11: case 14: return 4;
    case 2: case 6: case 17: return 1;
    case 3: case 7: case 81: return 2;
    case 5: case 9: case 12: return 8;
    case 10: return 10;
    default: return 0;
  }
}

}  // namespace

// Every target not named here is treated as a duration, so the caller must have checked the type
// pair beforehand.
int nConvertToDateOrTime(const void* pSource, uint32_t nSourceType, void* pDestination,
                         uint32_t nDestinationType, const SConversionContext& context) {
  switch (nDestinationType) {
    case kTypeDateText: case kTypeAnsiDateText:
      return nToDateText(pSource, nSourceType, pDestination, nDestinationType, context);
    case kTypeTimeText: case kTypeAnsiTimeText:
      return nToTimeText(pSource, nSourceType, pDestination, nDestinationType, context);
    case kTypeDateTime: return nToDateTime(pSource, nSourceType, pDestination, context);
    default: return nToDuration(pSource, nSourceType, pDestination, context);
  }
}

int nConvertToBuffer(const void* p, uint32_t nSource, void* pDestination, uint32_t nTarget,
                     const SConversionContext& context) {
  if (nTarget == kTypeSharedData) {
    ICountedObject* pObject = LoadValue<ICountedObject*>(p);
    // Source and destination will both hold the pointer, so the object needs one more reference.
    // Null is passed on as null.
    if (pObject) pObject->AddRef();
    StoreValue(pDestination, pObject);
    return 0;
  }
  CRefString& out = HandleAt(pDestination);
  // nConvertSharedData comes back to this function with the content as a string or buffer, never
  // as shared data, so the recursion ends after one round.
  if (nSource == kTypeSharedData) return nConvertSharedData(p, pDestination, kTypeBuffer, context);
  // The value's bytes are taken as they lie in memory, not as digits: the 32-bit integer 5 gives
  // four bytes, not the character '5'.
  if (const uint32_t n = nFixedSize(nSource)) return out.nAssignBytes(p, int32_t(n));
  std::u16string wide;
  switch (nSource) {
    case kTypeString: case kTypeAnsiString: case kTypeBuffer: out = HandleAt(p); return 0;
    case kTypeOwnAnsiText: {
      const char* pText = AnsiHeapText(p);
      return out.nAssignBytes(pText, int32_t(std::char_traits<char>::length(pText)));
    }
    case kTypeOwnWideText: case kTypeDateText: case kTypeTimeText:
      bWideTextOf(p, nSource, context, &wide);
      // The length is in bytes, two per character, and leaves out the terminator.
      return out.nAssignBytes(wide.data(), int32_t(wide.size() * 2));
    case kTypeAnsiDateText: case kTypeAnsiTimeText: {
      char buffer[10] = {};
      // Nine bytes are read whatever the text's length, so the source must have that many. The
      // tenth stays zero and stops the length count even when all nine are used.
      std::memcpy(buffer, p, 9);
      return out.nAssignBytes(buffer, int32_t(std::char_traits<char>::length(buffer)));
    }
    case kTypeDateTime:
      return nDateTimeToRefString(LoadValue<SDateTime>(p), &out, context.nFlags & kConvWideBuffer);
    case kTypeDuration:
      return nDurationToRefString(LoadValue<int64_t>(p), &out, context.nFlags & kConvWideBuffer);
    case kTypeValueArray: {
      const CValueArray array = LoadValue<CValueArray>(p);
      return nRefStringFromByteValues(&out, array.pElements, array.nCount);
    }
    default:
      return kResultNotConvertible;
  }
}
