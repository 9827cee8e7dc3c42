#pragma once
// The fixed facts of every property of the control library's objects, by
// property id 0..294: its descriptor (name number, flags, value type,
// element id) and its availability per control type code 0..116 in two
// access classes. The virtual machine reads both tables through
// InfoComposante; the property dispatch checks them.
#include <cstdint>
#include <string>

inline constexpr uint32_t kPropertyCount = 295;
inline constexpr uint32_t kControlTypeCount = 117;
inline constexpr uint32_t kFirstPropertyNameNumber = 1495;

struct CPropertyDescriptor {
  uint32_t nameNumber;  // names-block number of the property's names
  uint32_t reserved4, reserved8, reserved12;
  uint32_t flags;
  uint32_t reserved20;
  uint32_t valueType;  // low 16 bits: the value's type code
  uint32_t elementId;  // component 1 << 16 | the id the machine registers
};
static_assert(sizeof(CPropertyDescriptor) == 32);

// Descriptor flags the library acts on.
enum PropertyFlag : uint32_t {
  kPropertySwitchedOff = 0x1,
  kPropertyRestricted = 0x200,
};
// The one id that stays readable in the second class although switched off.
inline constexpr uint32_t kPropertySwitchedOffException = 183;

// Bits of an availability byte.
enum PropertyAccess : uint8_t {
  kAccessSecondRead = 1,
  kAccessSecondWrite = 2,
  kAccessLanguageRead = 4,
  kAccessLanguageWrite = 8,
};

const CPropertyDescriptor* PropertyTable() noexcept;
// 295 rows of 117 bytes, row-major.
const uint8_t* AvailabilityMatrix() noexcept;

// Whether the property may be read (read true) or written on the control
// type, in the second class (secondClass true) or the language class; a
// restricted caller is refused the properties flagged for it.
bool bIsPropertyAvailable(uint32_t type, uint32_t id, bool read, bool secondClass, bool restricted) noexcept;

// Language codes of the run and the name columns they read.
enum LanguageCode : uint32_t {
  kLanguageChinese = 4,
  kLanguageEnglish = 9,
  kLanguageFrench = 12,
};
// The property's name in that language; empty when out of range or unnamed.
std::u16string pszPropertyName(uint32_t id, uint32_t languageCode);
