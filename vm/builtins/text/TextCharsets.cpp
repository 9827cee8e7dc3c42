/*
 * Converts between 16-bit text, 8-bit text of a code page and UTF-8. nResolveCharset turns a
 * character-set argument into the kind of number that the codePage parameters take. Between 8-bit
 * text and UTF-8 the way leads through a local 16-bit string, and an error in that first step
 * returns before out is changed.
 */
#include "vm/builtins/text/TextCharsets.h"

#include "common/charsets/CharacterSets.h"
#include "common/strings/CRefString.h"
#include "common/text/CodePages.h"
#include "common/values/TypeCodes.h"

namespace {

// Character-set numbers that stand for another.
constexpr uint32_t kSymbolCharset = 3;
constexpr uint32_t kDefaultCharset = 255;
constexpr uint32_t kOemCharset127 = 127;
constexpr uint32_t kAnsiCharset = 0;
// The platform's replacement for characters a code page lacks.
constexpr char kPlatformDefaultChar = '?';
constexpr uint8_t kAnsiEndMarker = 0xFF;
constexpr char16_t kWideEndMarker = 0xFFFF;

// Whether the bytes are well-formed UTF-8 (no overlong form, surrogate or
// code past U+10FFFF): malformed input is refused rather than guessed at.
bool bIsWellFormedUtf8(const uint8_t* bytes, uint32_t length) noexcept {
  for (uint32_t at = 0; at < length;) {
    const uint8_t lead = bytes[at];
    uint32_t count = 0;
    uint32_t code = 0, minimum = 0;
    if (lead < 0x80) count = 0, code = lead;
    else if ((lead & 0xE0) == 0xC0) count = 1, code = lead & 0x1F, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0) count = 2, code = lead & 0x0F, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0) count = 3, code = lead & 0x07, minimum = 0x10000;
    else return false;
    // at is below length here, so the subtraction cannot wrap; a sequence cut off by the end of
    // the bytes is refused before its missing bytes are read.
    if (count > length - at - 1) return false;
    for (uint32_t i = 1; i <= count; ++i) {
      if ((bytes[at + i] & 0xC0) != 0x80) return false;
      code = code << 6 | (bytes[at + i] & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80. E2 82 AC gives 2, then
    // 0x82, then 0x20AC, which passes the minimum of 0x800.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return false;
    at += count + 1;
  }
  return true;
}

}  // namespace

// The order matters: the project's set may itself be 127, 3 or 255, so those are tested after the
// replacement and end as 0. A number without a code page is returned unchanged and serves as the
// code page.
uint32_t nResolveCharset(uint32_t charset, uint32_t projectCharset) noexcept {
  if (charset == kSymbolCharset || charset == kDefaultCharset) charset = projectCharset;
  if (charset == kOemCharset127) charset = kAnsiCharset;
  if (charset == kSymbolCharset || charset == kDefaultCharset) charset = kAnsiCharset;
  const uint32_t codePage = nCharsetToCodePage(charset);
  return codePage ? codePage : charset;
}

int TextAnsiToWide(const CRefString& bytes, uint32_t codePage, uint32_t, CRefString* out) noexcept {
  return nWideFromAnsiString(bytes, codePage, out);
}

int TextWideToAnsi(const CRefString& text, uint32_t codePage, char defaultChar, uint32_t, CRefString* out) noexcept {
  const uint32_t n = text.nWideLength();
  // The marker is kept out of the conversion, which would treat it as a character, and is put back
  // as one byte. "ab" plus 0xFFFF has n = 3: two units are converted, then 0xFF is appended and
  // the flag set. For UTF-8 all n units are converted.
  const bool bMarker = (text.nFlags() & kRefStringEndsWithMarker) && n > 0 &&
                       text.pszGet()[n - 1] == kWideEndMarker && codePage != kCodePageUtf8;
  CRefString result;
  if (const int r = result.nAssignConverted(text.pszGet(), int32_t(bMarker ? n - 1 : n), 0, codePage, 0,
                                            defaultChar ? defaultChar : kPlatformDefaultChar))
    return r;
  if (bMarker) {
    const char marker = char(kAnsiEndMarker);
    if (const int r = result.nAppendAnsi(&marker, 1)) return r;
    result.SetFlags(kRefStringEndsWithMarker);
  }
  *out = result;
  return 0;
}

int TextToUtf8(const CRefString& text, bool wide, uint32_t codePage, CRefString* out) noexcept {
  if (wide) return out->nAssignUtf8(text.pszGet(), int32_t(text.nWideLength()));
  if (text.nByteLength() == 0) return out->Release(), 0;
  CRefString widened;
  if (const int r = widened.nAssignMultiByte(text.pszGetA(), int32_t(text.nByteLength()), codePage, 0)) return r;
  return out->nAssignUtf8(widened.pszGet(), int32_t(widened.nWideLength()));
}

int TextUtf8ToAnsi(const CRefString& bytes, uint32_t codePage, CRefString* out) noexcept {
  CRefString widened;
  if (const int r = TextUtf8ToWide(bytes, &widened)) return r;
  return TextWideToAnsi(widened, codePage, 0, 0, out);
}

int TextUtf8ToWide(const CRefString& bytes, CRefString* out) noexcept {
  return out->nAssignMultiByte(bytes.pszGetA(), int32_t(bytes.nByteLength()), kCodePageUtf8, 0);
}

int TextCheckedUtf8ToWide(const CRefString& bytes, CRefString* out) noexcept {
  // The whole input is checked first, so refused bytes leave out unchanged.
  if (!bIsWellFormedUtf8(bytes.pBytes(), bytes.nByteLength())) return kResultNotSupported;
  return TextUtf8ToWide(bytes, out);
}
