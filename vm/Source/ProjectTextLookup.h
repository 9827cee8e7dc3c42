#pragma once
// The lookup through which a context asks the running project for a text
// by number (operation 174 of the context's table). The start-up code
// installs the project's lookup when the library is loaded; until then no
// project answers and every text is refused.
#include <cstdint>
#include <string>

class CExecContext;
class CXError;

// Fills text with the project's text of that number; false when the
// project refuses it (the reason in pError).
using ProjectTextLookup = bool (*)(CExecContext* pContext, std::u16string& text, uint32_t nNumber, CXError* pError);

// Installs the lookup (null: none); answers the one it replaces.
ProjectTextLookup SetProjectTextLookup(ProjectTextLookup pfnLookup) noexcept;
