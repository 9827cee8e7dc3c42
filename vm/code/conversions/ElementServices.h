#pragma once
// What the operand and parameter conversions need of the running
// application's elements (windows, their controls and value objects) and of
// the objects that value-object slots (0xfe00) hold. Elements and objects
// are opaque counted handles that only these services interpret. The
// windowing layer installs its own services; until then no element is
// found, handles are the machine's variables (IVariable), and objects have
// no default member and convert through their variable's value.
#include <cstdint>
#include <string_view>

class CExecContext;
class CInstance;
class CNamedItemEntry;
class CRefString;
class CValueType;
class CXError;
struct CStackEntry;

class IElementServices {
 public:
  // Counting of element handles (by default the machine's variables).
  virtual void AddRef(void* pElement) noexcept;
  virtual void Release(void* pElement) noexcept;
  // Counting of the objects that value-object slots (0xfe00, 43, 44, 89)
  // hold, and of the members that member slots (124) hold; both counted as
  // elements by default.
  virtual void AddRefObject(void* pObject) noexcept;
  virtual void ReleaseObject(void* pObject) noexcept;
  virtual void AddRefMember(void* pMember) noexcept;
  virtual void ReleaseMember(void* pMember) noexcept;

  // --- Names. Every element answered carries one reference.
  virtual void* pFindChild(void* pRoot, std::u16string_view name) noexcept;
  virtual bool bIsSubElement(void* pElement) noexcept;
  virtual int32_t nElementKind(void* pElement) noexcept;
  virtual void* pFindOpenWindow(CExecContext* pContext, std::u16string_view name) noexcept;
  // The name as the code of a window sees it (its controls, then beyond).
  virtual void* pFindFromWindow(CExecContext* pContext, void* pWindow, std::u16string_view name) noexcept;
  // The context's cache of resolved names.
  virtual void* pCachedElement(CExecContext* pContext, std::u16string_view name) noexcept;
  virtual void CacheElement(CExecContext* pContext, std::u16string_view name, void* pElement) noexcept;
  // The element a value holding an object reference designates, or null.
  virtual void* pElementOfValue(const CStackEntry& value) noexcept;

  // --- What an element gives (one reference on handles).
  virtual void* pValueObject(void* pElement) noexcept;
  virtual void* pFirstValueObject(void* pElement) noexcept;
  virtual bool bElementText(void* pElement, CRefString* pOut) noexcept;
  // Its value of type 66, null when it has none.
  virtual void* pElementValue66(void* pElement) noexcept;
  // Never null.
  virtual const char16_t* pszElementName(void* pElement) noexcept;
  // The member of a number (the upper half of a declared kind word).
  virtual void* pElementMember(void* pElement, uint32_t nMember) noexcept;
  // The element of an identity number (the virtual machine's object service).
  virtual void* pElementOfNumber(CExecContext* pContext, int32_t nNumber) noexcept;
  // The answer of the element's value operation; 0 by default (the
  // machine's variables have none).
  virtual uintptr_t nValueOperation(void* pElement) noexcept;

  // --- Objects of value-object slots.
  // The default member, *pbIndexed telling whether it is an indexed one.
  virtual void* pDefaultMember(void* pObject, bool* pbIndexed) noexcept;
  virtual int32_t nObjectKind(void* pObject) noexcept;
  // The object's value asked for a kind (34 its own value or identity,
  // 0xfe00 its plain value) into pOut (dead on entry).
  virtual bool bObjectValue(void* pObject, uint16_t nKind, CStackEntry* pOut, CExecContext* pContext,
                            CXError* pError) noexcept;
  // A new value of type 89 made by the object with its owner (one reference).
  virtual void* pNewOwnedValue(void* pObject) noexcept;
  // The object's general conversion to a type code into pOut (dead on entry).
  virtual bool bConvertObject(void* pObject, uint16_t nType, CStackEntry* pOut, CExecContext* pContext,
                              CXError* pError) noexcept;
  // The slot (dead on entry) becomes a reference to the object's interface
  // of a declared class type (111); false when it has none.
  virtual bool bObjectInterface(void* pObject, const CValueType& declared, CStackEntry* pOut) noexcept;
  // A new object (one reference) holding a copy of a text of code 19 or 28;
  // null when no memory is left. By default a variable object that reads
  // as that text.
  virtual void* pNewTextObject(const CRefString& text, uint16_t nCode) noexcept;
  // The member (one reference) that a named item of an instance's class
  // stands for; null when there is none (always, by default).
  virtual void* pInstanceMember(CInstance* pInstance, CNamedItemEntry* pItem) noexcept;

  // --- Automation objects (slots of code 72), through the machine's value
  // service: the object converted straight to an integer (false when the
  // service does not), and the object resolved into its value (pOut dead
  // on entry; false when it cannot be followed, the default).
  virtual bool bAutomationToInteger(const CStackEntry& object, int32_t* pOut) noexcept;
  virtual bool bResolveAutomation(const CStackEntry& object, CStackEntry* pOut, CExecContext* pContext,
                                  CXError* pError) noexcept;

  // --- Holders (slots of code 138) and procedure values (61).
  // False when the holder is not valid; else its object (no reference
  // taken: it lives while the holder does). By default a variable
  // reference slot (138) that holds a variable is valid, and its object is
  // the variable.
  virtual bool bHolderObject(const CStackEntry& holder, void** ppObject) noexcept;
  virtual void* pHolderMember(const CStackEntry& holder, uint32_t nMember) noexcept;
  // The live, still valid object a procedure value designates (no
  // reference taken), or null.
  virtual void* pProcedureObject(const CStackEntry& procedure) noexcept;

 protected:
  ~IElementServices() = default;
};

// Installs the services (null: back to the defaults above).
void SetElementServices(IElementServices* pServices) noexcept;
IElementServices& ElementServices() noexcept;

// Slot codes that hold one reference to an element handle.
enum : uint16_t {
  kSlotValueObjectOf = 43,     // the first value object of an element
  kSlotValueObjectOfToo = 44,
  kSlotElement = 57,           // the element itself
  kSlotElementValue = 66,
  kSlotOwnedValue = 89,
  kSlotElementMember = 124,
};
// Makes the slot (over what it held) hold the handle with its reference.
void SetElementSlot(CStackEntry* pSlot, uint16_t nCode, void* pElement) noexcept;
