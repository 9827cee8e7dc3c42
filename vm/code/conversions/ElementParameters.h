#pragma once
// Parameters of element kinds: the slot (a holder, or a text naming an
// element or a variable) is resolved to an element and replaced by the
// element's form for the declared code (15, 41-46, 57, 66, 4153); 123 also
// takes an element by number or the null element; 124 takes a member of an
// element, of a holder or of a class instance. Answers as the adaptations:
// kPrepareGoOn, kPrepareReady, kPrepareFailed.
#include <cstdint>

class CExecContext;
class CXError;
struct CStackEntry;

// Whether the declared code is one of those above.
bool bIsElementParameter(uint16_t nDeclared) noexcept;
int nAdaptToElementParameter(CExecContext* pContext, CStackEntry* pSlot, uint16_t nDeclared, uint32_t nKindWord,
                             CXError* pError) noexcept;

// Conversion failure kinds of member parameters.
enum : uint32_t {
  kFailureNoInstanceMember = 128,
  kFailureNoElementMember = 129,
  kFailureNoHolderMember = 139,
};
