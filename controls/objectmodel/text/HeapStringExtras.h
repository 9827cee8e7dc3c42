#pragma once
// The control library's heap-string operations beyond the common library's
// (HeapString.h): each takes the holder of a heap wide string first; a null
// string is the empty one.
#include <cstdint>

class CTypedValue;

void HStrAppendChar(char16_t** holder, char16_t character);
void HStrPrependChar(char16_t** holder, char16_t character);
void HStrAppendInt(char16_t** holder, int32_t value);
// count characters from the 0-based start into out (fewer at the end).
void HStrMid(char16_t* const* holder, char16_t** out, int32_t start, int32_t count);
void HStrFrom(char16_t* const* holder, char16_t** out, int32_t start);
void HStrLastChar(char16_t* const* holder, char16_t** out);
int32_t nHStrFindChar(char16_t* const* holder, char16_t character);
int32_t nHStrFindLast(char16_t* const* holder, const char16_t* text);
// Non-overlapping occurrences from the start.
int32_t nHStrCount(char16_t* const* holder, const char16_t* text);
bool bHStrEqual(char16_t* const* holder, const char16_t* text);
void HStrReplaceAll(char16_t** holder, const char16_t* text, const char16_t* replacement);
void HStrReplaceRange(char16_t** holder, int32_t start, int32_t count, const char16_t* text);
// The index-th field (0 first) between separator characters.
bool bHStrFieldByChar(char16_t* const* holder, int32_t index, char16_t separator, char16_t** out);

// The receiver of HStrForEachMatch: operation 0 takes one field and
// answers 0 to stop the walk.
class IFieldReceiver {
 public:
  virtual int32_t TakeField(int32_t index, const char16_t* start, int32_t length) noexcept = 0;

 protected:
  ~IFieldReceiver() = default;
};
// Hands every field before an occurrence of the separator to the receiver,
// then the rest after the last one.
void HStrForEachMatch(char16_t* const* holder, const char16_t* separator, IFieldReceiver& receiver);

// Formats with inserts %1 ... (MessageFormat.h) and assigns the result;
// 0, the string unchanged, when formatting fails.
int32_t HStrFormatMessage(char16_t** holder, const char16_t* format, ...);

// The value's text and length, converting it to a text value in place when
// it gives none directly; the conversion's error, or 0.
int32_t nGetString(CTypedValue& value, const char16_t** text, uint32_t* length);

// White space removed at both ends, in place; null is accepted.
void TrimSpaces(char16_t* text);
// "{\rtf1" or "{\rtf{" at the start, without regard to case.
bool bIsRtf(const char16_t* text);
// The characters between the first start marker and the next end marker.
bool bExtractBetween(const char16_t* text, char16_t** out, const char16_t* start, const char16_t* end);
// The stored value of a list item: the unescaped text between the first
// two "\033K" markers.
bool bGetStoredValueText(const char16_t* text, char16_t** out);
// The same as a text value (type 16).
bool bGetStoredValue(const char16_t* text, CTypedValue* value);
// The name between the first two "\033V" markers, followed by the value
// that the text gives that name further on.
bool bGetNamedValue(const char16_t* text, char16_t** out);
