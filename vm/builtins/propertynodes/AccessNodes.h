#pragma once
// Access nodes: the elements that stand for a whole object of the user
// interface (a window, a control, an object of another component) or for
// one property of it. Reading, assigning, incrementing and decrementing a
// node packs the request into a property command for the end of the
// interception chain; the node never calls property code itself. Nodes are
// reference counted and their blocks come from per-thread pools.
#include <cstdint>

#include "vm/builtins/propertynodes/PropertyCommands.h"
#include "vm/builtins/propertynodes/PropertyFamilies.h"
#include "vm/variables/model/ElementExternal.h"
#include "vm/types/variablemodel/VariableObject.h"

class CBinaryStream;
class IElement;
class ILanguageTarget;
class IPathNode;
class IWindowRecord;

// Kinds (slot 0) of access nodes.
enum : int32_t {
  kNodeKindGate = 2,
  kNodeKindOwnProperty = 3,
  kElementKindObjectRef = 36,
};

// Errors of access nodes.
enum : uint32_t {
  kErrPropertyDecrement = 1013,
  kErrPropertyIncrement = 1014,
  kErrSubscriptNotValue = 1053,
  kErrChildNotFound = 1069,
  kErrNodeHasProperty = 1096,
  kErrIndexKindUnknown = 1151,
};

// Flags of bRead that ask for the node itself instead of a value.
inline constexpr uint32_t kReadNodeItself = 0x02 | 0x10;
// The type a node gives its default property of type-5 objects and property
// 1 of controls of type 26 and 92.
inline constexpr uint16_t kTypeObjectAssign = 73;
// Control types whose node answers no target field.
bool bControlTypeWithoutField(uint32_t nControlType) noexcept;

class CAccessNode : public CVariableObject {
 public:
  // Whether a variable is an access node (and which).
  static CAccessNode* pFrom(IVariable* pVariable) noexcept;

  int32_t nGetKind() noexcept override { return bIsGate() ? kNodeKindGate : kNodeKindOwnProperty; }
  uint16_t nGetTypeCode(CExecContext* pContext) noexcept override { return nGetValueType(pContext, 0); }
  int32_t nGetSize(CExecContext*) noexcept override { return nGetStorageSize(); }
  bool bIsProperty() noexcept override { return bHasPropertyId(); }
  IElementExternal* pGetExternal(CExecContext* pContext) noexcept override { return m_external.pGet(this, pContext); }
  // One subscript: the child it selects.
  IVariable* pGetSubElement(const CStackEntry& member, CExecContext* pContext, CXError* pError) noexcept override;
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override {
    return bRead(pOut, pContext, pError, nFlags);
  }
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError, uint32_t) noexcept override {
    return bAssign(source, pContext, pError);
  }
  bool bIncrement(CExecContext* pContext, CXError* pError) noexcept override;
  bool bDecrement(CExecContext* pContext, CXError* pError) noexcept override;
  // A new node of the same class for the property.
  IVariable* pGetProperty(int32_t nProperty, CXError* pError) noexcept override;
  // Gives an id-less node its property; error 1096 when it has one.
  bool bBindProperty(int32_t nProperty, CXError* pError) noexcept override;
  IVariable* UnbindProperty() noexcept override { return pClearPropertyId(); }
  IVariable* pFindMember(const char16_t* pszName, CExecContext* pContext, CXError* pError) noexcept override {
    return pMember(pszName, pContext, pError);
  }
  // The property compiled code names (DescribedProperties).
  IVariable* pGetMemberByDescriptor(const void* pDescriptor, CExecContext* pContext, CXError* pError) noexcept override;
  IVariable* pDuplicate() noexcept override { return pClone(); }
  const char16_t* pszGetName() noexcept override;
  bool bIsNull(bool* pOut, CExecContext* pContext, CXError* pError) noexcept override;
  CExecContext* pGetExecutionContextOf() noexcept override;
  void DeleteThis(bool bFree) noexcept override;
  IElement* pGetElement() noexcept override { return pGetDescription(); }

  // The low byte of the property's value type, 0 when it cannot be read;
  // never reports.
  uint16_t nGetValueType(CExecContext* pContext, uint32_t nFlags) noexcept;
  int32_t nGetStorageSize() const noexcept { return 4; }
  ILanguageTarget* pGetTargetField() noexcept;
  int32_t nGetFamily() const noexcept { return m_nFamily; }
  CAccessNode* pClearPropertyId() noexcept {
    m_nPropertyId = kNoProperty;
    return this;
  }
  // The node itself (one more reference) when it has no property id.
  bool bGetSelfRef(IVariable** ppOut) noexcept;
  int32_t nGetReferenceKind() const noexcept { return bHasPropertyId() ? 0 : 2; }
  ILanguageTarget* pGetTargetIfWhole() const noexcept { return bHasPropertyId() ? nullptr : m_pTarget; }
  bool bGetTarget(ILanguageTarget** ppOut) const noexcept;
  bool bHasPropertyId() const noexcept { return m_nPropertyId != kNoProperty; }
  bool bIsWholeObjectAccess() const noexcept;
  uint32_t nGetTargetType() noexcept;
  // The target's description, as the target gives it.
  IElement* pGetDescription() noexcept;
  // The reference (one count) to the property of the name in the node's
  // family; null with error 1180 when the family has none.
  IPathNode* pPropertyRefByName(const char16_t* pszName, CXError* pError) noexcept;
  int32_t nPropertyId() const noexcept { return m_nPropertyId; }
  ILanguageTarget* pTarget() const noexcept { return m_pTarget; }

  bool bRead(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept;
  bool bAssign(const CStackEntry& entry, CExecContext* pContext, CXError* pError) noexcept;
  // Writes the node's state: a leading tag (windows and context objects
  // only), then a sized block of the target's name and the contents (the
  // readable properties, or the children); 0 done, 1 when the stream could
  // not take it.
  int32_t nSaveState(CBinaryStream& stream) noexcept;
  virtual bool bReadProperty(int32_t nId, CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept;
  // The type an entry of the incoming type is converted to before it is
  // written to the property.
  virtual uint16_t nGetAssignType(const SNodePropertyDescriptor& descriptor, int32_t nId, uint16_t nIncoming) noexcept;
  // The child the subscripts select, wrapped as a node (for a node with a
  // property id: the element of the property's value they select); null
  // with the error set.
  virtual IVariable* pIndex(CStackEntry* pSubscripts, uint32_t nCount, CExecContext* pContext,
                            CXError* pError) noexcept;
  IVariable* pMember(const char16_t* pszName, CExecContext* pContext, CXError* pError) noexcept;
  // Whether the target's text (property 46) is empty or absent.
  bool bIsEmptyText(CExecContext* pContext) noexcept;
  virtual CAccessNode* pClone() noexcept = 0;

 protected:
  CAccessNode(ILanguageTarget* pTarget, int32_t nAccessMode, int32_t nFamily) noexcept;
  virtual ~CAccessNode();
  bool bIsGate() const noexcept { return m_nAccessMode == kAccessThroughGate; }
  virtual uint32_t nPool() const noexcept = 0;
  // The leading tag of the saved state (0: none) and its contents.
  virtual uint32_t nStateTag() const noexcept { return 0; }
  virtual bool bWriteStateContents(CBinaryStream& stream) noexcept;
  // The property block of the saved state.
  bool bWriteProperties(CBinaryStream& stream) noexcept;
  // The property id, the family's default when the node has none.
  int32_t nResolvedId() const noexcept;
  // Sends one command along the chain of the given context, or of the
  // target's context when none is given (straight to its end with
  // bPassOverFilters); true when it answered done.
  bool bSend(EPropertyOperation operation, CExecContext* pContext, int32_t nId, const SNodePropertyDescriptor* pDescriptor,
             CTypedValue* pValue, CStackEntry* pSink, CXError* pError, bool bPassOverFilters = false) noexcept;
  bool bChangeByOne(bool bUp, CExecContext* pContext, CXError* pError) noexcept;
  IVariable* pIndexByKind(CStackEntry* pSubscripts, uint32_t nCount, CExecContext* pContext, CXError* pError) noexcept;
  IVariable* pIndexPropertyValue(CStackEntry* pSubscripts, uint32_t nCount, CExecContext* pContext,
                                 CXError* pError) noexcept;
  IVariable* pIndexByPositions(CStackEntry* pSubscripts, uint32_t nCount, CXError* pError) noexcept;
  // The rest of the subscripts applied to a child node (taken over).
  static IVariable* pIndexRest(IVariable* pChild, CStackEntry* pSubscripts, uint32_t nCount, CExecContext* pContext,
                        CXError* pError) noexcept;

  CExternalSlot m_external;
  int32_t m_nPropertyId = kNoProperty;
  ILanguageTarget* m_pTarget;
  int32_t m_nAccessMode;
  int32_t m_nFamily;
};

// Kinds of pFindChildByName.
enum : int32_t { kFindChildExactThenWide = 1, kFindChildSecond = 2 };
// The child of the name with one reference, or null: kind 1 asks with flag
// 0 and then with flag 4, kind 2 with flag 2, any other kind finds none.
ILanguageTarget* pFindChildByName(ILanguageTarget* pObject, const char16_t* pszName, int32_t nKind) noexcept;

// The node of a target by its family, taking over the caller's reference
// (released when no node can be made); null with the error set.
IVariable* pWrapByFamily(ILanguageTarget* pTarget, CXError* pError) noexcept;

// Nodes of objects that read and write their own properties.
class CObjectNode : public CAccessNode {
 public:
  CAccessNode* pClone() noexcept override;
  explicit CObjectNode(ILanguageTarget* pTarget) noexcept : CAccessNode(pTarget, kAccessOwnProperties, kFamilyOwnProperty) {}

 protected:
  uint32_t nPool() const noexcept override;
};

class CObjectNode5 final : public CObjectNode {
 public:
  CAccessNode* pClone() noexcept override;
  uint16_t nGetAssignType(const SNodePropertyDescriptor& descriptor, int32_t nId, uint16_t nIncoming) noexcept override;

  using CObjectNode::CObjectNode;
};

class CContextObjectNode final : public CObjectNode {
 public:
  CAccessNode* pClone() noexcept override;

  using CObjectNode::CObjectNode;

 private:
  uint32_t nStateTag() const noexcept override;
  bool bWriteStateContents(CBinaryStream& stream) noexcept override;
};

// Nodes of controls and windows, whose properties go through the gate.
class CControlNode : public CAccessNode {
 public:
  CAccessNode* pClone() noexcept override;

  explicit CControlNode(ILanguageTarget* pTarget) noexcept : CAccessNode(pTarget, kAccessThroughGate, kFamilyGate) {}

 protected:
  uint32_t nPool() const noexcept override;
};

class CControlNode17 final : public CControlNode {
 public:
  CAccessNode* pClone() noexcept override;
  bool bReadProperty(int32_t nId, CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept override;
  bool bIsNull(bool* pOut, CExecContext* pContext, CXError* pError) noexcept override;
  int32_t nReserved4() noexcept override { return 1; }

  using CControlNode::CControlNode;
};

class CControlNode19 final : public CControlNode {
 public:
  CAccessNode* pClone() noexcept override;
  IVariable* pIndex(CStackEntry* pSubscripts, uint32_t nCount, CExecContext* pContext, CXError* pError) noexcept override;

  using CControlNode::CControlNode;
};

class CControlNode26 final : public CControlNode {
 public:
  CAccessNode* pClone() noexcept override;
  uint16_t nGetAssignType(const SNodePropertyDescriptor& descriptor, int32_t nId, uint16_t nIncoming) noexcept override;

  using CControlNode::CControlNode;
};

class CControlNode56 final : public CControlNode {
 public:
  CAccessNode* pClone() noexcept override;
  IVariable* pIndex(CStackEntry* pSubscripts, uint32_t nCount, CExecContext* pContext, CXError* pError) noexcept override;

  using CControlNode::CControlNode;
};

class CWindowNode final : public CControlNode {
 public:
  CAccessNode* pClone() noexcept override;
  IWindowRecord* pWindowRecord() const noexcept { return m_pWindowRecord; }

  CWindowNode(ILanguageTarget* pTarget, IWindowRecord* pRecord) noexcept : CControlNode(pTarget), m_pWindowRecord(pRecord) {}

 private:
  uint32_t nPool() const noexcept override;
  uint32_t nStateTag() const noexcept override;
  bool bWriteStateContents(CBinaryStream& stream) noexcept override;

  IWindowRecord* m_pWindowRecord;
};

// Creation; each answers a node with count 1 or null when no block can be
// had. The object and control forms take over the caller's reference on
// the target (released on failure); the context and window forms add one.
CAccessNode* pNewObjectNode(ILanguageTarget* pTarget, int32_t nArgument) noexcept;
CAccessNode* pNewContextObjectNode(ILanguageTarget* pTarget) noexcept;
CAccessNode* pNewControlNode(ILanguageTarget* pTarget, int32_t nArgument) noexcept;
CAccessNode* pNewWindowNode(IWindowRecord* pRecord) noexcept;

// The element handed out instead of a value when code reads the property
// that stands for the object itself: one reference on the object.
class CObjectRefElement final : public CVariableObject {
 public:
  static CObjectRefElement* pCreate(ILanguageTarget* pTarget) noexcept;
  int32_t nGetKind() noexcept override { return kElementKindObjectRef; }
  ILanguageTarget* pTarget() const noexcept { return m_pTarget; }
  void DeleteThis(bool bFree) noexcept override;

 private:
  explicit CObjectRefElement(ILanguageTarget* pTarget) noexcept;
  ~CObjectRefElement();
  ILanguageTarget* m_pTarget;
};
