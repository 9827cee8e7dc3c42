#pragma once
// Keys of the node collections: an integer value is a position from 1, any
// other value a name, converted to UTF-8.
#include <cstdint>
#include <string>

class CTypedValue;
class CXError;
class CXmlNode;
struct _xmlNode;

// Errors of the node collections.
enum : uint32_t {
  kErrXmlNoItemAtIndex = 40025,  // parameter: the index plus 1
  kErrXmlNoItemNamed = 40026,    // parameter: the key as text
  kErrXmlNameNotConverted = 40063,
  kErrXmlKeyNotConverted = 40064,
  kErrXmlUnboundOwner = 40065,
  kErrXmlNoAttributeNamed = 40098,  // parameter: the name
};

// Flags of access by name.
enum : uint32_t {
  kXmlByNameReadOnly = 1,  // a missing name is not created
  kXmlByNameNoError = 2,   // a missing name records no error
};

// Answers of the editing operations.
enum : uint32_t {
  kXmlEditDone = 0,
  kXmlEditFailed = 0x80000001,
};

struct SCollectionKey {
  bool isPosition = false;
  int32_t position = 0;
  std::string text;
  // The key as the error's parameter.
  std::u16string Shown() const;
};

// Value type codes 2 to 9 and 14.
bool bIsIntegerKey(uint16_t code) noexcept;
// Value type codes 16 to 23, 81, 110 and 134: the keys that create on read.
bool bIsStringKey(uint16_t code) noexcept;
// False with error 40064 when the key cannot be converted.
bool bReadCollectionKey(const CTypedValue& key, SCollectionKey* out, CXError* error) noexcept;
// The owner's node when it is an element, else null; error 40065 when the
// owner is bound to no node.
_xmlNode* pOwnerElement(CXmlNode* owner, CXError* error) noexcept;
// A number as an error's parameter.
std::u16string DecimalText(int32_t n);
