#pragma once
// Text between libxml2 (UTF-8) and the language (wide strings, 8-bit strings
// in a code page, typed values), and the rules for splitting and comparing
// qualified names. Plain functions without state.
#include <cstdint>

class CRefString;
class CTypedValue;
struct _xmlNs;

// The string holds the UTF-8 text converted to wide text; null gives empty.
void AssignXmlText(CRefString* string, const char* utf8) noexcept;

// UTF-8 copy of a wide text in libxml2's allocator (free with xmlFree); null
// for a null or empty text (or when memory runs out).
char* pszWideToUtf8(const char16_t* text) noexcept;
// The same in the C runtime's allocator (free with free); null for null.
char* pszWideToUtf8Dup(const char16_t* text) noexcept;
// The wide text of a string (empty for an empty string), through pszWideToUtf8.
char* pszStringToUtf8(const CRefString& string) noexcept;

// Code page of 8-bit string values.
enum XmlAnsiChoice : int32_t { kXmlAnsiCurrentCodePage = 0, kXmlAnsi1252 = 1 };
// UTF-8 text of a string value (libxml2's allocator): wide string types
// directly, 8-bit ones decoded first; null for any other type or an empty text.
char* pszValueToUtf8(const CTypedValue& value, XmlAnsiChoice choice) noexcept;
// The same for any value: other types are converted to a wide string first.
char* pszAnyValueToUtf8(const CTypedValue& value) noexcept;

// Splits at the first colon. With one, *hadColon is 1 and *prefix a fresh
// copy (free with xmlFree) of what precedes it, null when the colon is first.
void SplitQualifiedName(const char* name, const char** local, char** prefix, int32_t* hadColon) noexcept;
// Whether an item (name, namespace) matches a split name.
bool bNameMatches(const char* local, const char* prefix, const char* itemName, const _xmlNs* itemNs,
                  int32_t hadColon) noexcept;
// Same name, and the same declaration or equal URIs (two null URIs are equal).
bool bSameQualifiedName(const char* nameA, const _xmlNs* nsA, const char* nameB, const _xmlNs* nsB) noexcept;
