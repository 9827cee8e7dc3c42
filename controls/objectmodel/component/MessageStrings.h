#pragma once
// Message texts for the library's own use (error texts, type names, texts
// its windows show): the virtual machine's message callback first when one
// is stored, else the library's message table.
#include <cstdint>
#include <string>

// The text of a message into a heap string; false (the string untouched)
// when the number has no text.
bool bLoadComponentString(uint32_t number, char16_t** text) noexcept;
// The same text as a string, empty when the number has none.
std::u16string ComponentText(uint32_t number);

// The code page 8-bit description texts are read in.
uint32_t nVmDescriptionCodePage() noexcept;

// The language code of the run (12 French, 9 English, 4 Chinese).
uint32_t nRunLanguage() noexcept;
