#pragma once
// The readable properties of an error that the language's error-information
// function returns: code, message and its lines, the file of the module
// that raised it, source, information items,
// system error, detail lines, complete text and the nested errors.
#include <cstdint>
#include <string>

class CXError;

struct SErrorPropertyValue {
  enum EKind : uint8_t { kEmpty, kText, kInteger } kind = kEmpty;
  std::u16string text;
  int64_t integer = 0;
};

// Properties by number.
enum : uint32_t {
  kErrorPropertyCode = 0,
  kErrorPropertyMessage = 1,
  kErrorPropertyFirstLine = 2,
  kErrorPropertyOtherLines = 3,
  kErrorPropertyFile = 4,
  kErrorPropertySourceDetail = 5,
  kErrorPropertySource = 6,
  kErrorPropertyLine = 7,
  kErrorPropertySystemCode = 16,
  kErrorPropertySystemMessage = 17,
  kErrorPropertyDetails = 18,
  kErrorPropertyFullText = 19,
  kErrorPropertyNestedCount = 24,
};

// Message that introduces the system message in property 1.
inline constexpr uint32_t kSystemMessageHeading = 3779;

// The property of the error (index 0, or 1 when there are no nested
// errors) or of its nested error of that 1-based index; an empty value for
// any other index or any missing part.
SErrorPropertyValue ErrorProperty(const CXError& error, uint32_t property, int32_t errorIndex);
