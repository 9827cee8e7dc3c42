#pragma once
// The external element interface: the object through which a component
// sees an element that a language function received by reference. It reads
// and writes the element as typed values, answers its kind and value type
// and gives its name; its operations keep their positions in the table.
#include <atomic>
#include <cstdint>

#include "common/strings/CRefString.h"

class CExecContext;
class CTypedValue;
class CXError;
class IVariable;

// Shapes of an element (slot 7).
enum : uint32_t {
  kShapeNone = 0,
  kShapeStructure = 258,
  kShapeArray = 257,
  kShapeTwoLevelArray = 513,
  kShapeUnknown = 0x80000000,
};
// Answers of the index check (slot 14) and of the member type (slot 20).
enum : int32_t { kCheckDone = 0, kCheckNotApplicable = 1, kCheckNotFound = 2, kCheckOutOfRange = 3 };

class IElementExternal {
 public:
  // A new interface (count 1) on the element; an owning one holds a
  // reference on the element until its first release.
  static IElementExternal* pCreate(IVariable* pElement, CExecContext* pContext, bool bOwning) noexcept;

  virtual int32_t AddRef() noexcept;                                                     // 0
  virtual int32_t Release() noexcept;                                                    // 1
  virtual bool bHasElement() noexcept { return m_pElement != nullptr; }                  // 2
  virtual uint16_t nGetValueType() noexcept;                                             // 3
  virtual bool bAssignTypedValue(const CTypedValue& value, CXError* pError) noexcept;   // 4
  virtual int32_t nGetKind() noexcept;                                                   // 5
  virtual bool bReadTypedValue(CTypedValue* pOut, CXError* pError) noexcept;            // 6
  // 7: elements with array or structure descriptions are described by the
  // variable layer; others have no shape.
  virtual uint32_t nGetShape() noexcept;
  virtual uint32_t nDescriptionWord5() noexcept { return 0; }                           // 8
  virtual uint32_t nDescriptionWord6() noexcept { return 0; }                           // 9
  virtual const void* pDescriptionFields() noexcept { return nullptr; }                 // 10
  virtual uint16_t nDescriptionType() noexcept { return 0; }                            // 11
  virtual bool bIsNotPlainArray() noexcept { return nGetShape() != kShapeArray; }       // 12
  virtual int32_t nMemberTypeOf(const char16_t* pszMember, uint16_t* pnType) noexcept {  // 13
    return nMemberType(pszMember, pnType);
  }
  virtual int32_t nCheckIndex(int32_t nIndex) noexcept;                                 // 14
  virtual bool bReadDouble(double* pOut) noexcept;                                      // 15
  virtual bool bReadAs(uint16_t nType, CTypedValue* pOut, CXError* pError) noexcept;    // 16
  virtual bool bReadString(CRefString* pOut) noexcept;                                  // 17
  virtual int32_t nConstant18() noexcept { return 0; }                                  // 18
  virtual int32_t nConstant19() noexcept { return 0; }                                  // 19
  virtual int32_t nMemberType(const char16_t* pszMember, uint16_t* pnType) noexcept;    // 20
  virtual bool bReadTypedValueBare(CTypedValue* pOut, CXError* pError) noexcept;        // 21
  virtual bool bAssignTypedValueBare(const CTypedValue& value) noexcept;                // 22
  // 23-27: array operations, 29-30: member names; they need the element's
  // array or structure description.
  virtual bool bArrayOperation23() noexcept { return false; }
  virtual bool bArrayOperation24() noexcept { return false; }
  virtual bool bArrayOperation25() noexcept { return false; }
  virtual bool bArrayOperation26() noexcept { return false; }
  virtual bool bArrayOperation27() noexcept { return false; }
  virtual const char16_t* pszGetName() noexcept;                                        // 28
  virtual int32_t nMemberCount() noexcept { return -1; }                                // 29
  virtual const char16_t* pszMemberName(int32_t) noexcept { return nullptr; }           // 30
  // 31: the element's full name after its first dot, or the whole name.
  virtual const char16_t* pszGetText() noexcept;

  // The element goes: the interface stops owning and forgets it.
  void Detach() noexcept;
  IVariable* pElement() const noexcept { return m_pElement; }

 protected:
  IElementExternal(IVariable* pElement, CExecContext* pContext, bool bOwning) noexcept
      : m_pElement(pElement), m_pContext(pContext), m_bOwning(bOwning) {}
  virtual ~IElementExternal() = default;

 private:
  std::atomic<int32_t> m_nRefs{1};
  IVariable* m_pElement;
  CExecContext* m_pContext;
  bool m_bOwning;
  bool m_bTextMade = false;
  CRefString m_text;
};
