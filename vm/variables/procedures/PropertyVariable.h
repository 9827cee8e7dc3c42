#pragma once
// Property variables: a property of the language (a name that reads and
// writes like a variable) is served by a getter and a setter procedure. Its
// variable's read calls the getter and its write calls the setter; one class
// serves properties of project elements, one properties of class instances
// (whose procedures run with the instance as their object).
#include <cstdint>

#include "vm/variables/procedures/ProcedureCalls.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/VariableObject.h"

class CInstance;

constexpr int32_t kVariableKindProperty = 25;

// Procedure kinds in the lookup of property procedures.
constexpr uint32_t kPropertyGetter = 0x1E0000;
constexpr uint32_t kPropertySetter = 0x1F0000;

// A property as the compiled code describes it.
struct SPropertyDescriptor {
  const char16_t* pszName = u"";
  CValueType type;
  uint32_t anIdentifiers[2] = {0, 0};  // element properties: where the procedures are registered
};

// The procedure index of compiled code (of an element or of a class).
class IPropertyProcedureIndex {
 public:
  virtual SProcedureRef* pFindProcedure(const uint32_t anIdentifiers[2], uint32_t nKind) noexcept = 0;

 protected:
  ~IPropertyProcedureIndex() = default;
};

// The property procedure call: runs the procedure with nArguments values
// from the top of the context's evaluation stack (popped), leaves nResults
// values there, and reports 2423 (property name) or 1185 on failure.
class IPropertyCalls {
 public:
  virtual bool bCallProperty(SProcedureRef* pProcedure, CInstance* pObject, uint32_t nArguments,
                             uint32_t nResults, const char16_t* pszPropertyName, CExecContext* pContext,
                             CXError* pError) noexcept = 0;

 protected:
  ~IPropertyCalls() = default;
};
void SetPropertyCalls(IPropertyCalls* pCalls) noexcept;

// What both classes share: the procedures' lookup and the two calls.
class CPropertyVariableBase : public CVariableObject {
 public:
  int32_t nGetKind() noexcept override { return kVariableKindProperty; }
  const CValueType* pGetValueTypeRecord() noexcept override { return &m_pDescriptor->type; }
  void GetValueType(CValueType* pOut, CExecContext* pContext) noexcept override;
  uint16_t nGetTypeCode(CExecContext*) noexcept override { return m_pDescriptor->type.nCode() & 0xFEFF; }
  bool bIsProperty() noexcept override { return true; }
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nFlags) noexcept override;
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  // A member of the property's value (CPropertyMemberVariable), the member
  // looked up in the property's value type; null with the error set.
  IVariable* pGetMemberByDescriptor(const void* pDescriptor, CExecContext* pContext, CXError* pError) noexcept override;

 protected:
  CPropertyVariableBase(const SPropertyDescriptor& descriptor, IPropertyProcedureIndex* pIndex,
                        bool bInstance) noexcept
      : m_pDescriptor(&descriptor), m_pIndex(pIndex), m_bInstance(bInstance) {}
  ~CPropertyVariableBase() = default;

  // The procedure of a direction, from the cache or looked up (a missing
  // one is asked for again next time).
  SProcedureRef* pProcedure(SProcedureRef*& pCached, uint32_t nKind) noexcept;
  virtual SProcedureRef* pGetter() noexcept = 0;
  virtual SProcedureRef* pSetter() noexcept = 0;
  virtual CInstance* pCallObject() noexcept { return nullptr; }

 private:
  bool bCall(SProcedureRef* pProcedure, uint32_t nArguments, uint32_t nResults, CExecContext* pContext,
             CXError* pError) noexcept;

  const SPropertyDescriptor* m_pDescriptor;
  IPropertyProcedureIndex* m_pIndex;
  bool m_bInstance;
};

// A property of a project element (a window, a code collection).
class CElementPropertyVariable final : public CPropertyVariableBase {
 public:
  // Count 1; null when no memory is left.
  static CElementPropertyVariable* pCreate(const SPropertyDescriptor& descriptor,
                                           IPropertyProcedureIndex* pElementIndex) noexcept;
  void DeleteThis(bool bFree) noexcept override;

 private:
  using CPropertyVariableBase::CPropertyVariableBase;
  SProcedureRef* pGetter() noexcept override { return pProcedure(m_pGetter, kPropertyGetter); }
  SProcedureRef* pSetter() noexcept override { return pProcedure(m_pSetter, kPropertySetter); }

  SProcedureRef* m_pGetter = nullptr;
  SProcedureRef* m_pSetter = nullptr;
};

// The property record of a class: its descriptor and the class's cache of
// the getter and setter, shared by every variable of that property.
struct SClassPropertyRecord {
  SPropertyDescriptor descriptor;
  IPropertyProcedureIndex* pClassIndex = nullptr;
  uint32_t nFlags = 0;
  SProcedureRef* apCache[2] = {nullptr, nullptr};  // getter, setter
};

// A property of a class instance: holds one reference to the instance.
class CInstancePropertyVariable final : public CPropertyVariableBase {
 public:
  static CInstancePropertyVariable* pCreate(SClassPropertyRecord& record, CInstance* pInstance) noexcept;
  void DeleteThis(bool bFree) noexcept override;
  uint32_t nGetFlags() noexcept override { return m_nFlags; }
  CInstance* pGetObject() noexcept override { return m_pInstance; }

 private:
  CInstancePropertyVariable(SClassPropertyRecord& record, CInstance* pInstance) noexcept;
  ~CInstancePropertyVariable();
  SProcedureRef* pGetter() noexcept override { return pProcedure(m_pRecord->apCache[0], kPropertyGetter); }
  SProcedureRef* pSetter() noexcept override { return pProcedure(m_pRecord->apCache[1], kPropertySetter); }
  CInstance* pCallObject() noexcept override { return m_pInstance; }

  SClassPropertyRecord* m_pRecord;
  CInstance* m_pInstance;
  uint32_t m_nFlags;
};
