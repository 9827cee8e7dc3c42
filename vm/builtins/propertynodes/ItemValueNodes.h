#pragma once
// Item nodes: the objects that stand for an item of a data file (written
// file.item) while code reads or assigns it. A node holds the engine's
// binding of the item and works through it on the item's value in the
// file's current record, on one element of an array item, on a date or
// time part of the value (properties 73 to 81, ItemParts.h) or on another
// property of the item by its number. A binding that is no longer
// available is resolved again from the file and item names. The engine's
// errors come from the database context the binding belongs to.
#include <cstdint>

#include "common/strings/CRefString.h"
#include "vm/types/variablemodel/VariableObject.h"

struct IDatabaseContextFace;
struct IDatabaseItemFace;
class CTypedValue;

enum : int32_t { kNodeKindItem = 4 };

enum : uint32_t {
  kErrItemLost = 1022,
  kErrItemIndexCount = 1043,
};

class CItemValueNode final : public CVariableObject {
 public:
  int32_t nGetKind() noexcept override { return kNodeKindItem; }
  uint16_t nGetTypeCode(CExecContext* pContext) noexcept override;
  int32_t nGetSize(CExecContext*) noexcept override { return 0; }
  bool bIsProperty() noexcept override { return m_nProperty != kWholeItem; }
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  bool bIncrement(CExecContext* pContext, CXError* pError) noexcept override;
  bool bDecrement(CExecContext* pContext, CXError* pError) noexcept override;
  bool bAddAssign(const CStackEntry& operand, CExecContext* pContext, CXError* pError) noexcept override;
  bool bSubtractAssign(const CStackEntry& operand, CExecContext* pContext, CXError* pError) noexcept override;
  bool bBindProperty(int32_t nProperty, CXError* pError) noexcept override;
  IVariable* pGetMemberByDescriptor(const void* pDescriptor, CExecContext* pContext, CXError* pError) noexcept override;
  IVariable* pGetSubElement(const CStackEntry& member, CExecContext* pContext, CXError* pError) noexcept override;
  bool bGetMember(CStackEntry* pOut, const CStackEntry& member, CExecContext* pContext,
                  CXError* pError) noexcept override;
  bool bSetMember(const CStackEntry& value, const CStackEntry& member, CExecContext* pContext,
                  CXError* pError) noexcept override;
  IVariable* pDuplicate() noexcept override;
  void DeleteThis(bool bFree) noexcept override;

  // Takes one reference of the binding; the names (null: none) are those
  // the binding is resolved again from.
  CItemValueNode(IDatabaseItemFace* pBinding, IDatabaseContextFace* pContext, const char16_t* pszFile,
                 const char16_t* pszItem) noexcept;
  IDatabaseItemFace* const* ppBinding() const noexcept { return &m_pBinding; }

 private:
  static constexpr int32_t kWholeItem = -1;

  ~CItemValueNode();
  CItemValueNode* pCopy(int32_t nElement) noexcept;
  CItemValueNode* pIndexed(const CStackEntry& indexes, CExecContext* pContext, CXError* pError) noexcept;
  bool bAvailable(CXError* pError) noexcept;
  bool bRead(CTypedValue* pOut, CXError* pError) noexcept;
  bool bWrite(const CTypedValue& value, CXError* pError) noexcept;
  bool bReadEntry(CStackEntry* pOut, CXError* pError) noexcept;
  bool bReadPartForm(CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept;
  bool bWriteEntry(CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept;
  bool bReadProperty(CTypedValue* pOut, CXError* pError) noexcept;
  bool bWriteProperty(const CTypedValue& value, CXError* pError) noexcept;
  bool bChangeByOne(bool bUp, CExecContext* pContext, CXError* pError) noexcept;
  bool bMovePart(const CTypedValue* pAmount, int64_t nFactor, bool bUp, CExecContext* pContext,
                 CXError* pError) noexcept;
  bool bCombinePart(const CStackEntry& operand, bool bUp, CExecContext* pContext, CXError* pError) noexcept;
  bool bFailArithmetic(bool bUp, CXError* pError) noexcept;

  IDatabaseItemFace* m_pBinding;
  IDatabaseContextFace* m_pContext;  // not counted: the project's context outlives the running code
  int32_t m_nProperty = kWholeItem;
  int32_t m_nElement = kWholeItem;
  CRefString m_file;
  CRefString m_item;
};

// The word holding the binding when the variable is an item node; else
// null.
IDatabaseItemFace* const* ppItemNodeBinding(IVariable* pVariable) noexcept;

// A node of the item's value (count 1) taking one reference of the
// binding; null when memory is short (the binding is then given back).
// The first form has no names to resolve the binding again from.
IVariable* pNewItemValueNode(IDatabaseItemFace* pBinding, IDatabaseContextFace* pContext) noexcept;
IVariable* pNewNamedItemValueNode(IDatabaseItemFace* pBinding, IDatabaseContextFace* pContext,
                                  const char16_t* pszFile, const char16_t* pszItem) noexcept;
