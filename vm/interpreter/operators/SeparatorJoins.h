#pragma once
// The interpreter's string operators with a separator: a separator put in
// front of a value, a value joined to a text with a separator between
// them, a separator put after a text, and the same joins on the text of a
// member. A separator is never doubled: none is written when the text
// already ends with it, the value starts with it or is empty, or (for the
// join and the prefix) the text is empty. Texts are UTF-16 strings (16),
// 8-bit strings (19) or buffers (28); other values are converted first.
#include <cstdint>

class CExecContext;
class IVariable;
struct CStackEntry;

// The separator slot becomes separator + value, of the value's kind.
bool PrefixWithSeparator(CExecContext* pContext, CStackEntry& separator, const CStackEntry& value) noexcept;
// The text slot becomes text + separator + value, of the kind the two
// texts combine to (19 for two 8-bit strings, 28 for byte texts with a
// buffer, else 16).
bool JoinWithSeparator(CExecContext* pContext, CStackEntry& text, const CStackEntry& separator,
                       const CStackEntry& value) noexcept;
// The text slot becomes text + separator, of the text's kind.
bool SuffixWithSeparator(CExecContext* pContext, CStackEntry& text, const CStackEntry& separator) noexcept;
// The member's text becomes text + separator (+ value when given): the
// member's value is read, joined and written back.
bool AppendWithSeparatorToMember(CExecContext* pContext, IVariable* pMember, const CStackEntry& separator,
                                 const CStackEntry* pValue) noexcept;
