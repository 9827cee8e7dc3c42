#pragma once
// The event codes of controls and objects: three-letter codes and event
// numbers translated into the event keys under which compiled event code
// is stored (table kind in the high 16 bits, event id in the low 16 bits).
#include <cstdint>
#include <span>

class CXError;
class ILanguageTarget;

// Table kinds of event keys.
enum : uint32_t {
  kEventTableControl = 0,
  kEventTableNone = 1,
  kEventTableOwnProperty = 5,
};

enum : uint32_t { kErrUnknownEventCode = 1076 };

struct SEventRow {
  const char16_t* code;  // empty for rows reached by number only
  int32_t number;
  int32_t id;
};

// The event table of an object and its kind.
uint32_t nGetEventTable(ILanguageTarget* pObject, std::span<const SEventRow>* pRows) noexcept;
// The key of an event number: unchanged when its high 16 bits are 1, else
// the first row of that number, else the number itself, in the table's kind.
uint32_t nEventKey(ILanguageTarget* pObject, uint32_t nEvent) noexcept;
// The key of an event code (its first three characters, case and accents
// ignored); false with error 1076 when the text is shorter, the table has
// no rows or no row has the code.
bool bEventKeyOfCode(ILanguageTarget* pObject, const char16_t* pszCode, uint32_t* pnKey, CXError* pError) noexcept;
