#pragma once
// The translated texts an embedding host asks for, in the project's current
// language: numbers 1 to 500 are the project's own texts; other numbers come
// from the element of the running code, then from its parents. With a
// library name, that library's texts ("." the main library; an empty name
// as without library).
#include <cstdint>
#include <string>

class CExecContext;
class CXError;

bool bGetProjectText(CExecContext* context, std::u16string& text, uint32_t number, CXError* error);
bool bGetLibraryText(CExecContext* context, std::u16string& text, const char16_t* library, uint32_t number,
                     CXError* error);
// Selects the running project's current language (no project: nothing).
void SetProjectLanguage(int32_t language) noexcept;
