#pragma once
// Assignment of a value of another kind (a class instance, a record, ...) to
// a structure block: the value's type visitor offers the value to the
// structure's binding visitor; a value that answers its members by name is
// linked to the structure's members through the member links of the thread
// (built once per pair of types) and copied member by member.
#include <cstdint>

#include "vm/variables/instancevalues/MemberLinks.h"

class CExecContext;
class CMemberScope;
class CXError;
struct CStackEntry;

// What a structure receiving a value of another kind offers the value.
class IValueBindingVisitor {
 public:
  // The value answers its members through the source, which stays valid
  // while the value lives. Answers 1: link the members by name.
  virtual int32_t nVisitLinkSource(ILinkSource& source) noexcept = 0;

 protected:
  ~IValueBindingVisitor() = default;
};

// The value's type visitor, installed by the interpreter: hands the value to
// the visitor by its type and answers 3 (the value was bound whole), 1 (a
// link source was handed over) or 0 (the value cannot be bound).
using PFN_ValueBindingVisit = int32_t (*)(const CStackEntry& value, IValueBindingVisitor& visitor,
                                          CExecContext* pContext, CXError* pError) noexcept;
void SetValueBindingVisit(PFN_ValueBindingVisit pfnVisit) noexcept;

// Binds the value to the block: true when the visit answers 3, or when it
// hands over a source whose links are found or built and every linked member
// is copied. Otherwise false with error 1047, unless a member copy set its own.
bool bBindValueToStructure(CMemberScope* pDescription, uint8_t* pData, const CStackEntry& value,
                           CExecContext* pContext, CXError* pError) noexcept;
