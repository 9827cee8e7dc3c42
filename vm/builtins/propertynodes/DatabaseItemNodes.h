#pragma once
// Database-element nodes: the elements that stand for a named element of
// the database engine (a data file, an item, a link, another element of
// the analysis, told apart by the engine's kind number) or for one of its
// properties. They read and write the properties through the engine's
// element-property operations with the element's name.
#include <cstdint>

#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "vm/variables/model/ElementExternal.h"
#include "vm/types/variablemodel/VariableObject.h"

class CTypedValue;

// The engine's element interface as the nodes use it.
class IDatabaseElements {
 public:
  virtual bool bReadElementProperty(const char16_t* pszElement, int32_t nId, CTypedValue* pOut, CExecContext* pContext,
                                    CXError* pError) noexcept = 0;
  virtual bool bWriteElementProperty(const char16_t* pszElement, int32_t nId, const CTypedValue& value,
                                     CExecContext* pContext, CXError* pError) noexcept = 0;
  // The member of a record-holding element: kMemberFound with the member's
  // element (one reference), kMemberReported when the engine already set
  // the error, any other answer when it knows no such member.
  virtual int32_t nFindMember(const char16_t* pszElement, const char16_t* pszMember, IVariable** ppOut,
                              CExecContext* pContext, CXError* pError) noexcept = 0;

 protected:
  ~IDatabaseElements() = default;
};

enum : int32_t { kMemberFound = 0, kMemberReported = 2 };

// The engine's kinds of elements that matter here.
enum : int32_t {
  kDatabaseElementFile = 0,
  kDatabaseElementLink = 2,
  kDatabaseElementView = 8,
  kDatabaseElementQuery = 9,
};
enum : int32_t { kNodeKindDatabase = 5 };

enum : uint32_t {
  kErrMemberOfElement = 1022,
  kErrElementProperty = 1066,
  kErrMemberOfLink = 1070,
  kErrIndexOfFile = 1089,
  kErrIndexOfLink = 1090,
  kErrIndexOfElement = 1091,
  kErrWholeElementAssign = 1149,
};

class CItemNode : public CVariableObject {
 public:
  int32_t nGetKind() noexcept override { return kNodeKindDatabase; }
  uint16_t nGetTypeCode(CExecContext* pContext) noexcept override { return nGetValueType(pContext); }
  int32_t nGetSize(CExecContext*) noexcept override { return 0; }
  bool bIsProperty() noexcept override { return bHasPropertyId(); }
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  bool bIncrement(CExecContext* pContext, CXError* pError) noexcept override;
  bool bDecrement(CExecContext* pContext, CXError* pError) noexcept override;
  IVariable* pGetProperty(int32_t nProperty, CXError* pError) noexcept override;
  bool bBindProperty(int32_t nProperty, CXError* pError) noexcept override;
  IVariable* UnbindProperty() noexcept override;
  IVariable* pGetSubElement(const CStackEntry& member, CExecContext* pContext, CXError* pError) noexcept override;
  IVariable* pFindMember(const char16_t* pszName, CExecContext* pContext, CXError* pError) noexcept override;
  IVariable* pDuplicate() noexcept override { return pClone(); }
  IElementExternal* pGetExternal(CExecContext* pContext) noexcept override { return m_external.pGet(this, pContext); }
  const char16_t* pszGetName() noexcept override { return pszElementName(); }
  void DeleteThis(bool bFree) noexcept override;

  uint16_t nGetValueType(CExecContext* pContext) noexcept;
  bool bHasPropertyId() const noexcept { return m_nPropertyId != -1; }
  int32_t nElementKind() const noexcept { return m_nKind; }
  const char16_t* pszElementName() const noexcept { return pszOrEmpty(m_name.pszGet()); }
  virtual CItemNode* pClone() noexcept;

  CItemNode() noexcept = default;
  friend void InitItemNode(CItemNode& node, const char16_t* pszName, int32_t nKind, IDatabaseElements* pEngine) noexcept;

 protected:
  virtual ~CItemNode() = default;
  virtual uint32_t nPool() const noexcept;
  bool bReadValue(CTypedValue* pOut, CExecContext* pContext, CXError* pError) noexcept;
  bool bWriteValue(const CTypedValue& value, CExecContext* pContext, CXError* pError) noexcept;
  bool bChangeByOne(bool bUp, CExecContext* pContext, CXError* pError) noexcept;
  bool bIsRecordHolding() const noexcept;

  CExternalSlot m_external;
  int32_t m_nPropertyId = -1;
  IDatabaseElements* m_pEngine = nullptr;  // not counted
  CRefString m_name;
  int32_t m_nKind = 0;
};

// A node for a name the engine knows as one of its files: its property 0
// (and the whole node) reads as the file's name.
class CFileItemNode final : public CItemNode {
 public:
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  CItemNode* pClone() noexcept override;

 private:
  uint32_t nPool() const noexcept override;
};

// Sets a node's id to -1 and copies the name.
void InitItemNode(CItemNode& node, const char16_t* pszName, int32_t nKind, IDatabaseElements* pEngine) noexcept;
// New nodes (count 1), or null when memory is short.
CItemNode* pNewItemNode(const char16_t* pszName, int32_t nKind, IDatabaseElements* pEngine) noexcept;
CItemNode* pNewFileItemNode(const char16_t* pszName, int32_t nKind, IDatabaseElements* pEngine) noexcept;
