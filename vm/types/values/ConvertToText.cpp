// Conversions to the texts: wide and 8-bit strings, heap texts and
// characters (targets 16-20, 81, 110, 134, 148, 149).
#include <algorithm>
#include <cstdlib>

#include "common/strings/RefStringOperations.h"
#include "common/text/CodePages.h"
#include "common/text/TextService.h"
#include "common/values/TypeCodes.h"
#include "vm/types/values/ConversionSupport.h"
#include "vm/types/values/Conversion.h"
#include "vm/types/values/ObjectText.h"

namespace {

// Handed to nWideTextFor by nToHeapText in place of the context's code page.
constexpr uint32_t kCodePageOfSystem = 0;

bool bIsObjectWithText(uint32_t t) { return t == 69 || t == 70 || t == kTypeEnumeration || t == kTypeCombination; }

// The text an object gives through the reader its owner installed.
int nObjectTextOf(const void* p, uint32_t nSource, std::u16string* pOut) {
  // The operand holds a pointer to the object, and the reader takes the type code in 16 bits.
  return nObjectText(uint16_t(nSource), LoadValue<const void*>(p), pOut);
}

// The bytes of a buffer as 16-bit characters; 5 when a last odd byte is dropped.
int nBufferAsWide(const CRefString& buffer, std::u16string* pOut) {
  const uint32_t n = buffer.nByteLength();
  pOut->assign(n / 2, u'\0');
  // The mask keeps the copy inside the string: of 5 bytes, 4 are copied into 2 characters. The
  // result for the dropped byte is a notice, and the text is still usable.
  std::memcpy(pOut->data(), buffer.pBytes(), n & ~1u);
  return (n & 1) ? kResultOddByteCount : 0;
}

// The wide text a source gives.
int nWideTextFor(const void* p, uint32_t nSource, const SConversionContext& context, uint32_t nAnsiCodePage,
                 std::u16string* pOut) {
  std::string number;
  // Numbers are tried first. bNumberText returns false for all other types, which then fall
  // through to buffers, objects and finally texts.
  if (bNumberText(p, nSource, &number)) {
    *pOut = WidenAscii(number);
    return 0;
  }
  if (nSource == kTypeBuffer) {
    const CRefString& buffer = HandleAt(p);
    // The flag decides whether the bytes are 8-bit text to be widened or already 16-bit
    // characters.
    if (context.nFlags & kConvBufferAsAnsi) {
      *pOut = WidenText(buffer.pszGetA(), buffer.nByteLength(), context.nCodePage);
      return 0;
    }
    return nBufferAsWide(buffer, pOut);
  }
  if (bIsObjectWithText(nSource)) return nObjectTextOf(p, nSource, pOut);
  SConversionContext forAnsi = context;
  // nAnsiCodePage applies to the 8-bit date and time texts alone; other 8-bit sources keep the
  // context's code page.
  if (nSource == kTypeAnsiDateText || nSource == kTypeAnsiTimeText) forAnsi.nCodePage = nAnsiCodePage;
  return bWideTextOf(p, nSource, forAnsi, pOut) ? 0 : kResultNotConvertible;
}

// The 8-bit text a source gives.
int nAnsiTextFor(const void* p, uint32_t nSource, const SConversionContext& context, std::string* pOut) {
  if (bNumberText(p, nSource, pOut)) return 0;
  // This only names the operand as a handle. It may be used just in the cases below whose source
  // really is a string or buffer.
  const CRefString& handle = HandleAt(p);
  switch (nSource) {
    // Copied by length, so zero bytes inside the text are kept.
    case kTypeAnsiString: case 134: case kTypeBuffer: pOut->assign(handle.pszGetA(), handle.nByteLength()); return 0;
    case kTypeOwnAnsiText: *pOut = AnsiHeapText(p); return 0;
    // A zero character gives an empty text, not a text of one zero.
    case kTypeChar: pOut->assign(static_cast<const char*>(p), *static_cast<const char*>(p) ? 1 : 0); return 0;
    case kTypeAnsiDateText: case kTypeAnsiTimeText: {
      char buffer[10] = {};
      // Nine bytes are read in any case, and the tenth stays zero as the terminator.
      std::memcpy(buffer, p, 9);
      *pOut = buffer;
      return 0;
    }
    case 69: case 70: case kTypeEnumeration: case kTypeCombination: {
      std::u16string wide;
      const int nResult = nObjectTextOf(p, nSource, &wide);
      if (nResult) return nResult;
      *pOut = NarrowText(wide.data(), wide.size(), context.nCodePage);
      return 0;
    }
    default:
      break;
  }
  std::u16string wide;
  SConversionContext asWide = context;
  if (!bWideTextOf(p, nSource, asWide, &wide)) return kResultNotConvertible;
  uint32_t nCodePage = context.nCodePage;
  // The code page depends on the source: type 20 is tied to 1252, wide date and time texts use the
  // text service's page, and the rest use the caller's.
  if (nSource == 20) nCodePage = kCodePage1252;
  if (nSource == kTypeDateText || nSource == kTypeTimeText) nCodePage = uint32_t(pTextService()->nCodePage());
  *pOut = NarrowText(wide.data(), wide.size(), nCodePage);
  return 0;
}

// Moves an unshared buffer into the destination string (flag 1).
bool bMoveBuffer(const void* pSource, void* pDestination) {
  CRefString& source = const_cast<CRefString&>(HandleAt(pSource));
  // A null buffer has nothing to move, and a shared one must stay intact for its other holders. On
  // false the caller converts by copying.
  if (source.bIsNull() || source.nRefCount() >= 2) return false;
  StoreValue(pDestination, source.pText());
  // The reference changes hands without being counted, so the source must be cleared or both would
  // release the same text. This modifies an operand passed as const.
  StoreValue<void*>(const_cast<void*>(pSource), nullptr);
  return true;
}

int nToWideString(const void* p, uint32_t nSource, void* pDestination, const SConversionContext& context) {
  CRefString& out = HandleAt(pDestination);
  if (nSource == kTypeString || nSource == 20) {
    out = HandleAt(p);
    return 0;
  }
  // bMoveBuffer has to be the last condition, since it changes both operands as soon as it
  // succeeds. Buffers to be read as 8-bit text can't be moved, because their bytes must be widened
  // first.
  if (nSource == kTypeBuffer && !(context.nFlags & kConvBufferAsAnsi) && (context.nFlags & kConvConsumeBuffer) &&
      bMoveBuffer(p, pDestination)) {
    const uint32_t n = out.nByteLength();
    if (!(n & 1)) return 0;
    // A wide string needs whole 16-bit units, so a moved buffer of 7 bytes is cut to 6, matching
    // what nBufferAsWide does on a copy.
    nTruncateAnsi(out, int32_t(n - 1));
    return kResultOddByteCount;
  }
  char digits[kIntegerTextSize];
  // Integers are written straight into a stack buffer. A count of 0 means another type, which goes
  // on to the general route. The digits are plain ASCII, so copying them one by one widens them
  // correctly.
  if (const size_t n = nIntegerText(p, nSource, digits)) {
    char16_t wide[kIntegerTextSize];
    std::copy(digits, digits + n, wide);
    return out.nAssignWide(wide, int32_t(n));
  }
  std::u16string text;
  const int nResult = nWideTextFor(p, nSource, context, context.nCodePage, &text);
  // Results up to 99 come with a usable text, such as the one for an odd byte count. The text is
  // assigned and the result returned afterwards, unless the assignment itself fails.
  if (nResult > 99) return nResult;
  const int nAssign = out.nAssignWide(text.data(), int32_t(text.size()));
  return nAssign ? nAssign : nResult;
}

int nToAnsiString(const void* p, uint32_t nSource, void* pDestination, const SConversionContext& context) {
  CRefString& out = HandleAt(pDestination);
  if (nSource == kTypeAnsiString || nSource == 134) {
    out = HandleAt(p);
    return 0;
  }
  // The bytes already are the 8-bit text, so no length check follows the move. If the buffer is
  // shared, the copy below gives the same content.
  if (nSource == kTypeBuffer && (context.nFlags & kConvConsumeBuffer) && bMoveBuffer(p, pDestination)) return 0;
  std::string text;
  const int nResult = nAnsiTextFor(p, nSource, context, &text);
  if (nResult) return nResult;
  return out.nAssignAnsi(text.data(), int32_t(text.size()));
}

// The destination receives a zero-terminated block from malloc, which its owner must release with
// free. On an error it keeps its old value.
int nToHeapText(const void* p, uint32_t nSource, void* pDestination, uint32_t nTarget,
                const SConversionContext& context) {
  if (nTarget == kTypeOwnWideText) {
    std::u16string text;
    const int nResult = nWideTextFor(p, nSource, context, kCodePageOfSystem, &text);
    if (nResult > 99) return nResult;
    auto* pText = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
    if (!pText) return kResultNoMemory;
    // The extra character copied is the terminator that c_str guarantees.
    std::memcpy(pText, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    StoreValue(pDestination, pText);
    // May be the odd-byte notice; the pointer has been stored all the same.
    return nResult;
  }
  std::string text;
  const int nResult = nAnsiTextFor(p, nSource, context, &text);
  if (nResult) return nResult;
  char* pText = static_cast<char*>(std::malloc(text.size() + 1));
  if (!pText) return kResultNoMemory;
  std::memcpy(pText, text.c_str(), text.size() + 1);
  StoreValue(pDestination, pText);
  return 0;
}

// Takes the first character of the source's text, or zero if the text is empty. Buffers are read
// directly, without converting all of their content.
int nToCharacter(const void* p, uint32_t nSource, void* pDestination, uint32_t nTarget,
                 const SConversionContext& context) {
  if (nTarget == kTypeChar) {
    char c[2] = {0, 0};
    if (nSource == kTypeBuffer) {
      if (HandleAt(p).nByteLength()) c[0] = HandleAt(p).pszGetA()[0];
    } else {
      std::string text;
      const int nResult = nAnsiTextFor(p, nSource, context, &text);
      if (nResult) return nResult;
      if (!text.empty()) c[0] = text[0];
    }
    // Both elements are written, the character and a zero after it, so the destination needs two
    // bytes here and four for a wide character.
    std::memcpy(pDestination, c, sizeof c);
    return 0;
  }
  char16_t c[2] = {0, 0};
  if (nSource == kTypeBuffer) {
    // A buffer of a single byte holds no complete wide character and gives zero with result 0.
    if (HandleAt(p).nByteLength() >= 2) std::memcpy(c, HandleAt(p).pBytes(), 2);
  } else {
    std::u16string text;
    const int nResult = nWideTextFor(p, nSource, context, context.nCodePage, &text);
    if (nResult) return nResult;
    if (!text.empty()) c[0] = text[0];
  }
  std::memcpy(pDestination, c, sizeof c);
  return 0;
}

// Strings tied to code page 1252 (20 wide, 134 8-bit).
int nTo1252String(const void* p, uint32_t nSource, void* pDestination, uint32_t nTarget) {
  // The operand is read as a string handle whatever nSource says, so only string types may reach
  // this function.
  CRefString& out = HandleAt(pDestination);
  const CRefString& source = HandleAt(p);
  const bool bSourceWide = nSource == kTypeString || nSource == 20;
  // Equal widths on both sides need no conversion, and the handle is assigned as it is.
  if (bSourceWide == (nTarget == 20)) {
    out = source;
    return 0;
  }
  if (bSourceWide) {
    const std::string text = NarrowText(source.pszGet(), source.nWideLength(), kCodePage1252);
    return out.nAssignAnsi(text.data(), int32_t(text.size()));
  }
  const std::u16string text = WidenText(source.pszGetA(), source.nByteLength(), kCodePage1252);
  return out.nAssignWide(text.data(), int32_t(text.size()));
}

}  // namespace

// Reads the content into a local handle and passes that through the ordinary conversions as if it
// were the operand.
int nConvertSharedData(const void* pSource, void* pDestination, uint32_t nDestinationType,
                       const SConversionContext& context) {
  const void* pObject = LoadValue<const void*>(pSource);
  if (!pObject) return kResultNotConvertible;
  CRefString content;
  bool bText = false;
  if (const int nRead = nSharedDataContent(pObject, &content, &bText)) return nRead;
  // Text content is presented as a wide string, everything else as a buffer, so the buffer flags
  // of the context apply to it.
  const uint32_t nContentType = bText ? kTypeString : kTypeBuffer;
  if (nDestinationType == kTypeBuffer) return nConvertToBuffer(&content, nContentType, pDestination, kTypeBuffer, context);
  // With the consume flag the local buffer may be moved into the destination. The handle is then
  // null when it goes out of scope and releases nothing.
  return nConvertToText(&content, nContentType, pDestination, nDestinationType, context);
}

int nConvertToText(const void* pSource, uint32_t nSourceType, void* pDestination, uint32_t nDestinationType,
                   const SConversionContext& context) {
  // Comes before the choice by target, since the helpers below don't read shared data. The call
  // returns here with a string or buffer type and so isn't repeated.
  if (nSourceType == kTypeSharedData) return nConvertSharedData(pSource, pDestination, nDestinationType, context);
  switch (nDestinationType) {
    case kTypeString: return nToWideString(pSource, nSourceType, pDestination, context);
    case kTypeAnsiString: return nToAnsiString(pSource, nSourceType, pDestination, context);
    case kTypeOwnAnsiText: case kTypeOwnWideText:
      return nToHeapText(pSource, nSourceType, pDestination, nDestinationType, context);
    case kTypeChar: case kTypeWideChar:
      return nToCharacter(pSource, nSourceType, pDestination, nDestinationType, context);
    case 20: case 134: return nTo1252String(pSource, nSourceType, pDestination, nDestinationType);
    default: return nToWideString(pSource, nSourceType, pDestination, context);  // 148, 149: names of objects
  }
}
