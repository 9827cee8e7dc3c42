/*
 * Moves text between UTF-8 and the wide or 8-bit strings of the language, and splits and compares
 * qualified names. The conversions to UTF-8 end in pszEncode, whose allocator argument decides how
 * the caller must free the block. Typed values are first brought to wide text, through a code page
 * when they hold 8-bit characters. The name functions work on UTF-8 as it stands in the tree.
 */
#include "xml/text/XmlText.h"

#include <libxml/tree.h>
#include <libxml/xmlmemory.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/strings/CRefString.h"
#include "common/strings/StringCodePages.h"
#include "common/text/CodePages.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"

namespace {

size_t WideLength(const char16_t* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

// UTF-8 of n characters into a block from allocate(), terminated.
template <typename Allocate>
char* pszEncode(const char16_t* text, size_t n, Allocate allocate) {
  // The first call, without a buffer, measures; the second fills. The count leaves out the
  // terminator: the single unit U+00E9 takes 2 bytes, so 3 are allocated and out[2] is set to 0.
  const int32_t bytes = nUtf16ToUtf8(text, int32_t(n), nullptr, 0);
  char* out = static_cast<char*>(allocate(size_t(bytes) + 1));
  if (!out) return nullptr;
  nUtf16ToUtf8(text, int32_t(n), out, bytes);
  out[bytes] = 0;
  return out;
}

char* pszXmlAlloc(const char16_t* text, size_t n) {
  if (!text || n == 0) return nullptr;
  return pszEncode(text, n, [](size_t size) { return xmlMalloc(size); });
}

bool bIsWideStringType(uint8_t code) { return code == 16 || code == 20 || code == 81 || code == 110; }

bool bIsAnsiStringType(uint8_t code) { return (code >= 17 && code <= 19) || (code >= 21 && code <= 23) || code == 134; }

bool bEqualText(const xmlChar* a, const xmlChar* b) {
  // With a null on either side the pointers themselves are compared, so two nulls are equal but
  // null and "" are not.
  if (!a || !b) return a == b;
  return std::strcmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b)) == 0;
}

}  // namespace

void AssignXmlText(CRefString* string, const char* utf8) noexcept {
  if (!utf8 || !*utf8) {
    // Null and empty text both leave the string released instead of assigning zero units.
    string->Release();
    return;
  }
  const std::u16string wide = Utf8ToUtf16(utf8);
  string->nAssignWide(wide.data(), int32_t(wide.size()));
}

char* pszWideToUtf8(const char16_t* text) noexcept { return text ? pszXmlAlloc(text, WideLength(text)) : nullptr; }

char* pszWideToUtf8Dup(const char16_t* text) noexcept {
  if (!text) return nullptr;
  // Calls pszEncode directly, skipping pszXmlAlloc's test for length 0, so an empty text gives a
  // block with just the terminator, not null.
  return pszEncode(text, WideLength(text), [](size_t size) { return std::malloc(size); });
}

char* pszStringToUtf8(const CRefString& string) noexcept {
  return pszXmlAlloc(string.pszGet(), string.nWideLength());
}

char* pszValueToUtf8(const CTypedValue& value, XmlAnsiChoice choice) noexcept {
  // The text pointers fetched below come from this local copy, so they are used up before it goes
  // out of scope; the result is a separate block.
  CTypedValue copy(value);
  const uint8_t code = copy.nLowType();
  if (bIsWideStringType(code)) {
    const char16_t* text = nullptr;
    if (copy.nGetTextW(&text) != 0 || !text) return nullptr;
    return pszWideToUtf8(text);
  }
  if (!bIsAnsiStringType(code)) return nullptr;
  const char* text = nullptr;
  if (copy.nGetTextA(&text) != 0 || !text || !*text) return nullptr;
  const uint32_t codePage = choice == kXmlAnsi1252 ? uint32_t(kCodePage1252) : nTextServiceCodePage();
  const int32_t length = int32_t(std::strlen(text));
  // Measures first, as pszEncode does. A count of zero or less, which includes a failed
  // conversion, ends with null before the buffer is made.
  const int32_t units = nMultiByteToWide(codePage, text, length, nullptr, 0);
  if (units <= 0) return nullptr;
  std::u16string wide(size_t(units), u'\0');
  nMultiByteToWide(codePage, text, length, wide.data(), units);
  return pszXmlAlloc(wide.data(), wide.size());
}

char* pszAnyValueToUtf8(const CTypedValue& value) noexcept {
  const uint8_t code = value.nLowType();
  // Values that already hold text skip nConvert, so 8-bit strings are decoded with the current
  // code page by pszValueToUtf8.
  if (bIsWideStringType(code) || bIsAnsiStringType(code)) return pszValueToUtf8(value, kXmlAnsiCurrentCodePage);
  CTypedValue text(value);
  if (text.nConvert(kTypeString, 0, nullptr) != 0) return nullptr;
  return pszValueToUtf8(text, kXmlAnsiCurrentCodePage);
}

void SplitQualifiedName(const char* name, const char** local, char** prefix, int32_t* hadColon) noexcept {
  // "a:b" gives prefix "a" and local "b"; ":b" gives a null prefix but still *hadColon 1; "a:b:c"
  // gives local "b:c". *local points into name and lives no longer than it does; a null name gives
  // a null *local.
  const char* colon = name ? std::strchr(name, ':') : nullptr;
  *prefix = nullptr;
  if (!colon) {
    *local = name;
    *hadColon = 0;
    return;
  }
  *hadColon = 1;
  *local = colon + 1;
  if (colon != name)
    *prefix = reinterpret_cast<char*>(xmlStrndup(reinterpret_cast<const xmlChar*>(name), int(colon - name)));
}

bool bNameMatches(const char* local, const char* prefix, const char* itemName, const _xmlNs* itemNs,
                  int32_t hadColon) noexcept {
  if (!bEqualText(reinterpret_cast<const xmlChar*>(local), reinterpret_cast<const xmlChar*>(itemName)))
    return false;
  // A name written without a colon matches on the local name alone, whatever namespace the item
  // has.
  if (!hadColon) return true;
  const xmlChar* itemPrefix = itemNs ? itemNs->prefix : nullptr;
  // A colon with nothing before it asks for an item without a prefix. An item in a default
  // namespace qualifies too, since its declaration has a null prefix.
  if (!prefix || !*prefix) return !itemPrefix;
  return bEqualText(itemPrefix, reinterpret_cast<const xmlChar*>(prefix));
}

bool bSameQualifiedName(const char* nameA, const _xmlNs* nsA, const char* nameB, const _xmlNs* nsB) noexcept {
  if (!bEqualText(reinterpret_cast<const xmlChar*>(nameA), reinterpret_cast<const xmlChar*>(nameB))) return false;
  if (nsA == nsB) return true;
  // Compares URIs, where bNameMatches compares prefixes: p:a and q:a are the same name when both
  // prefixes are bound to one URI. No namespace equals a declaration with a null URI.
  return bEqualText(nsA ? nsA->href : nullptr, nsB ? nsB->href : nullptr);
}
