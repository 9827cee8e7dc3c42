#pragma once
// The lookup through which a context asks the running project for a text
// by number (operation 174 of the context's table). The start-up code
// installs the project's lookup when the library is loaded; until then no
// project answers and every text is refused.
#include <cstdint>
#include <string>

class CExecContext;
class CXError;
struct SCodeBlock;

// Fills text with the project's text of that number; false when the
// project refuses it (the reason in pError).
using ProjectTextLookup = bool (*)(CExecContext* pContext, std::u16string& text, uint32_t nNumber, CXError* pError);

// Installs the lookup (null: none); answers the one it replaces.
ProjectTextLookup SetProjectTextLookup(ProjectTextLookup pfnLookup) noexcept;

// Fills text with the text of that number of an element's text table in the
// project's current language (an element without a table gives an empty
// text); false when refused (the reason in pError). The element is one of
// the project of the code block pCode (the code's element, which may be a
// component project's), or of the running project when pCode is null.
using ElementTextLookup = bool (*)(const SCodeBlock* pCode, const std::u16string& element, uint32_t nNumber,
                                   std::u16string& text, CXError* pError);

// Installs the element lookup (null: none); answers the one it replaces.
ElementTextLookup SetElementTextLookup(ElementTextLookup pfnLookup) noexcept;
// The text through the installed lookup; without one no project runs and
// no element has a table, so the text is empty.
bool bElementText(const SCodeBlock* pCode, const std::u16string& element, uint32_t nNumber, std::u16string& text,
                  CXError* pError) noexcept;
