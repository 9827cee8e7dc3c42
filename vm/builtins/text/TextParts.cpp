/*
 * Cuts a part out of a 16-bit text, an 8-bit text or a buffer and returns it with the type of its
 * argument. TextLeft and TextMiddle settle lengths and positions, then choose the function of the
 * type, and all of these end in nTextPart.
 */
#include "vm/builtins/text/TextParts.h"

#include "common/strings/RefStringOperations.h"
#include "vm/startup/library/VmInterfaces.h"

namespace {

void ReturnPart(STextCall& call, const STextArg& arg, int32_t start, int32_t length, uint16_t nType) noexcept {
  CRefString part;
  nTextPart(arg.text, nType == kTextWide, start, length, &part);
  ReturnText(call, part, nType);
}

void MiddleByType(STextCall& call, const STextArg& arg, int32_t start, int32_t length) noexcept {
  switch (arg.nType) {
    case kTextWide: TextMiddleWide(call, arg, start, length); return;
    case kTextAnsi: TextMiddleAnsi(call, arg, start, length); return;
    case kTextBuffer: TextMiddleBuffer(call, arg, start, length); return;
    default: ReturnEmpty(call, kTextWide);
  }
}

}  // namespace

int nTextPart(const CRefString& text, bool bWide, int32_t start, int32_t length, CRefString* out) noexcept {
  out->Release();
  // A length of 0 or below -1, or a negative start, leaves out empty and still counts as success.
  if (start < 0 || !(length == -1 || length > 0)) return 0;
  return bWide ? nMidWideInto(text, out, start, length) : nMidAnsiInto(text, out, start, length);
}

void TextMiddleWide(STextCall& call, const STextArg& arg, int32_t start, int32_t length) noexcept {
  ReturnPart(call, arg, start, length, kTextWide);
}

void TextMiddleAnsi(STextCall& call, const STextArg& arg, int32_t start, int32_t length) noexcept {
  ReturnPart(call, arg, start, length, kTextAnsi);
}

void TextMiddleBuffer(STextCall& call, const STextArg& arg, int32_t start, int32_t length) noexcept {
  // Buffers are cut by bytes like 8-bit texts; only the returned type differs.
  ReturnPart(call, arg, start, length, kTextBuffer);
}

void TextLeft(STextCall& call, const STextArg& arg, int32_t n) noexcept {
  if (n <= 0) {
    ReturnForShortLength(call, n, arg.nType);
    return;
  }
  MiddleByType(call, arg, 0, n);
}

void TextMiddle(STextCall& call, const STextArg& arg, int32_t position, int32_t length) noexcept {
  if (length < 0) {
    if (!(nVmOptionBits() & kAcceptNegativeNumbers)) {
      ReportTextError(call, kErrNegativeLength, kErrorParameter1024);
      ReturnEotFor(call, arg.nType);
      return;
    }
    // With the option set, a negative length means the rest of the text.
    length = -1;
  }
  // Position 3 with length 2 in "abcdef" becomes index 2 and gives "cd". A negative index ends the
  // call without a part.
  const int32_t start = nPositionToIndex(call, position, arg);
  if (start < 0) return;
  // The handlers' mark for an omitted length is turned into -1, the form nTextPart knows.
  if (length == kLengthToEnd) length = -1;
  MiddleByType(call, arg, start, length);
}
