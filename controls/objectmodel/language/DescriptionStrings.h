#pragma once
// Texts of control descriptions: a string record read in the code page the
// description was written in, and a versioned text item.
#include <cstdint>

class CBinaryStream;
class ILanguageObject;

// A description stream and the format of the description it holds (format
// 1 descriptions hold their 8-bit texts in code page 1252).
struct DescriptionStream {
  CBinaryStream& data;
  uint32_t format;
};

// Reads a string record, or the 8-bit text of older descriptions, into the
// heap string; the 8-bit text is in code page 1252 for format 1, else in the
// object's description code page. False when no text stands at the cursor.
bool ReadDescString(ILanguageObject* object, DescriptionStream& stream, char16_t** text) noexcept;

// A text item of a description, read through its owner when it has one.
struct DescStringItem {
  ILanguageObject* owner = nullptr;
  char16_t* text = nullptr;  // heap string
};

// Reads a version word (1 to 101 accepted), the item's text and a length
// word; a non-zero length (counted from the length word) moves the cursor to
// the end of the item's record. Any other version stores error 10014 (0 or
// less) or 10084 (102 or more) as the pending error when none is pending
// and reads nothing more. False when the item is not read whole.
bool ReadDescStringItem(DescriptionStream& stream, DescStringItem& item) noexcept;
