#pragma once
// The names of the component's 231 language elements, numbered by element
// number plus one (functions 1-55, constants 56-114, then each type
// followed by its properties and its members), and their names block in
// the sealed form the virtual machine opens.
#include <cstdint>
#include <span>

inline constexpr uint32_t kXmlNameCount = 231;

// The name of an element by its number plus one; empty when it has none.
const char16_t* pszXmlElementName(uint32_t number) noexcept;

// Built once; empty when it could not be built.
std::span<const uint8_t> XmlNamesBlock() noexcept;
