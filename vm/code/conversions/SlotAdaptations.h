#pragma once
// Adaptations of a slot to declared parameter codes that take it in a form
// of their own: string objects (30), present arrays and usable instances
// (93), value objects of texts (94), containers of indexed values (58, 64,
// 82), the object a procedure value designates (141), holders of named
// arguments (146), class parameters (111) and held objects (138). Answers
// as the other adaptations: kPrepareGoOn, kPrepareReady, kPrepareFailed.
#include <cstdint>
#include <vector>

class CExecContext;
class CValueType;
class CXError;
struct CStackEntry;

// Whether a variable reference slot's holder is valid.
bool bHolderValid(const CStackEntry& slot) noexcept;
// Text kinds that the declared codes 47-49, 105, 106 (and 132) take as they are.
bool bIsTextCode(uint16_t nCode) noexcept;
// 30: a text becomes a new string object holding a copy.
int nToStringObject(CExecContext* pContext, CStackEntry* pSlot, CXError* pError) noexcept;
// 93: fixed arrays, present arrays, usable instances and structures pass.
int nCheckPresent(CStackEntry* pSlot, CXError* pError) noexcept;
// 94: an 8-bit text or bytes become a value object holding a copy, which
// the context keeps until it releases its temporaries.
int nToTextObject(CExecContext* pContext, CStackEntry* pSlot, CXError* pError) noexcept;
// Whether the slot holds several values: an argument list, an array object
// (34) or an array (4130).
bool bIsValueCollection(const CStackEntry& slot) noexcept;
// Copies of those values; false (error set, nothing kept) when the array is
// missing or a value cannot be read.
bool bCollectionValues(CExecContext* pContext, const CStackEntry& slot, std::vector<CStackEntry>* pValues,
                       CXError* pError) noexcept;
// Clears each entry.
void ClearValues(CExecContext* pContext, std::vector<CStackEntry>& values) noexcept;
// 58, 64, 82: those values become a new container of texts, integers or
// typed values.
int nToPresenceArray(CExecContext* pContext, CStackEntry* pSlot, uint16_t nDeclared, CXError* pError) noexcept;
// 141: a procedure value keeps the object it designates in its second word
// (error 1177 when there is none).
int nToDesignatedObject(CStackEntry* pSlot, CXError* pError) noexcept;
// 112: a list becomes a new array (4130) of variants holding copies of
// its values.
int nListToArray(CExecContext* pContext, CStackEntry* pSlot, CXError* pError) noexcept;
// 146: any value other than a list becomes a holder of that one value.
int nToNamedArguments(CStackEntry* pSlot, CXError* pError) noexcept;
// 111: an instance of an equal type, or an object offering that interface.
int nPrepareClassParameter(CExecContext* pContext, CStackEntry* pSlot, const CValueType& declared,
                           CXError* pError) noexcept;
// 138: the object of the slot's holder, as the element itself (57).
int nPrepareHeldObject(CExecContext* pContext, CStackEntry* pSlot, CXError* pError) noexcept;
