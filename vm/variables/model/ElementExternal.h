#pragma once
// The external element interface: the object through which a component
// sees an element that a language function received by reference. It reads
// and writes the element as typed values, answers its kind, value type and
// array shape, gives its name and hands on the element's serialisation; its
// operations keep their positions in the table.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "common/strings/CRefString.h"

class CArray;
class CExecContext;
class CMemberScope;
class CTypedValue;
class CValueType;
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
  // While the interface holds element references, each release gives one back.
  virtual int32_t Release() noexcept;                                                    // 1
  virtual bool bHasElement() noexcept { return m_pElement != nullptr; }                  // 2
  virtual uint16_t nGetValueType() noexcept;                                             // 3
  virtual bool bAssignTypedValue(const CTypedValue& value, CXError* pError) noexcept;   // 4
  virtual int32_t nGetKind() noexcept;                                                   // 5
  virtual bool bReadTypedValue(CTypedValue* pOut, CXError* pError) noexcept;            // 6
  // 7-11: the shape of a fixed or dynamic array and the words of its
  // description: its first and second dimensions, the address of its
  // dimensions and its element type code; 0 without a description.
  virtual uint32_t nGetShape() noexcept;                                                 // 7
  virtual uint32_t nDescriptionWord5() noexcept;                                         // 8
  virtual uint32_t nDescriptionWord6() noexcept;                                         // 9
  virtual const void* pDescriptionFields() noexcept;                                     // 10
  virtual uint16_t nDescriptionType() noexcept;                                          // 11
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
  // 23-27: change the shape of the element's dynamic array; errors go to
  // the interface's context. 23 empties it, 25 too but a two-dimensional
  // array keeps its second dimension; 24, 26 and 27 give it the sizes (a),
  // (a, b) or (a, its second dimension), keeping the elements that still
  // fit: the dimension count stays (else 2307) and a negative size fails
  // with 2329. A fixed array keeps its shape (2326).
  virtual bool bEmptyArray() noexcept { return bResetArray(false); }                    // 23
  virtual bool bResizeToOne(int32_t nA) noexcept { return bResizeArray(1, &nA); }       // 24
  virtual bool bEmptyArrayKeepingColumns() noexcept { return bResetArray(true); }      // 25
  virtual bool bResizeToTwo(int32_t nA, int32_t nB) noexcept;                           // 26
  virtual bool bResizeRows(int32_t nA) noexcept;                                        // 27
  virtual const char16_t* pszGetName() noexcept;                                        // 28
  // 29: the number of members of the element's structure or class, or of
  // the elements of its dynamic array (static members left out), -1
  // without a description; 30: the name of a
  // member by index, null outside 0 .. count - 1.
  virtual int32_t nMemberCount() noexcept;                                              // 29
  virtual const char16_t* pszMemberName(int32_t nIndex) noexcept;                       // 30
  // 31: the element's full name after its first dot, or the whole name.
  virtual const char16_t* pszGetText() noexcept;
  // 32-35: the element's owner operations and its serialisation into and
  // from a byte buffer, with the interface's context.
  virtual intptr_t nOwnerOperationA(void* pA, void* pB) noexcept;                       // 32
  virtual intptr_t nOwnerOperationB(void* pA, void* pB) noexcept;                       // 33
  virtual bool bWriteValue(CRefString* pBuffer, uint32_t nFlags, CXError* pError, int32_t* pnForm) noexcept;  // 34
  virtual bool bReadValue(const CRefString& buffer, uint32_t nFlags, CXError* pError, int32_t* pnForm) noexcept;  // 35

  // Hands the caller one more reference on the interface, which holds one
  // more reference on the element until the caller drops it.
  void HandOut() noexcept;
  // The element goes: the interface stops holding it and forgets it.
  void Detach() noexcept;
  IVariable* pElement() const noexcept { return m_pElement; }

 protected:
  IElementExternal(IVariable* pElement, CExecContext* pContext) noexcept : m_pElement(pElement), m_pContext(pContext) {}
  virtual ~IElementExternal() = default;

 private:
  // The dimensions and element type of a plain variable's array: a fixed
  // array's description or a dynamic array's object.
  struct SArrayView;
  bool bIsArray() noexcept;
  bool bArrayView(SArrayView* pOut) noexcept;
  // The element's dynamic array, or null with the error in *pError.
  CArray* pResizableArray(CXError* pError) noexcept;
  bool bResetArray(bool bKeepSecondDimension) noexcept;
  bool bResizeArray(uint32_t nCount, const int32_t* pSizes) noexcept;
  // The structure or class the element's value is (its type, which holds
  // it, goes into *pType), or null.
  CMemberScope* pMemberScope(CValueType* pType) noexcept;

  std::atomic<int32_t> m_nRefs{1};
  std::atomic<int32_t> m_nElementRefs{0};  // element references the interface holds
  IVariable* m_pElement;
  CExecContext* m_pContext;
  bool m_bTextMade = false;
  CRefString m_text;
  bool m_bNamesMade = false;
  std::vector<std::u16string> m_memberNames;
};

// Where an element keeps its cached external interface (slot 91). The slot
// holds one reference on the interface; the element's end detaches it.
class CExternalSlot {
 public:
  CExternalSlot() noexcept = default;
  CExternalSlot(const CExternalSlot&) = delete;
  CExternalSlot& operator=(const CExternalSlot&) = delete;
  ~CExternalSlot();

  // The cached interface, made on first use with the given context, handed
  // out (HandOut) to the caller; null when memory is short.
  IElementExternal* pGet(IVariable* pElement, CExecContext* pContext) noexcept;

 private:
  std::atomic<IElementExternal*> m_pExternal{nullptr};
};
