#pragma once
// The object an access node stands for (a window, a control, an object of
// another component) as the machine sees it: reference counted, named,
// with a family, a control type, children, an identity for the control
// library's property gate, and its own property operations. The control
// library's objects are presented through this interface; access nodes
// never reach a property any other way.
#include <cstdint>

class CExecContext;
class CSlotAccessor;
class CTypedValue;
class CXError;
class IElement;
class IValueInterface;
class IVariable;
class ISeriesTarget;
class IRowEnumerator;
struct CStackEntry;

// What a target answers for its family.
enum : int32_t {
  kTargetFamilyControl = 0,
  kTargetFamilyOwnProperties = 2,
  kTargetFamilyChartSeries = 3,
};

// How a target is indexed.
enum : int32_t {
  kIndexByPosition = 1,
  kIndexBySecondInterface = 2,
  kIndexByValue = 3,
};

// Flags of the child look-up by name.
enum : uint32_t { kChildByNameExact = 0, kChildByNameSecond = 2, kChildByNameWide = 4 };

class ILanguageTarget;

// A child an enumeration hands out: the object it names (no reference is
// handed over; null when it names none), its own identity and the
// identity of that object.
struct SEnumeratedChild {
  ILanguageTarget* pObject;
  uint64_t nIdentity;
  uint64_t nObjectIdentity;
};

// What an enumeration of children calls back, through one of two entries.
class IChildVisitor {
 public:
  virtual void OnChild(const SEnumeratedChild& child) noexcept = 0;
  virtual void OnOtherChild(const SEnumeratedChild& child) noexcept = 0;

 protected:
  ~IChildVisitor() = default;
};

class ILanguageTarget {
 public:
  virtual void AddRef() noexcept = 0;
  virtual void Release() noexcept = 0;
  // Never null.
  virtual const char16_t* pszGetName() noexcept = 0;
  // The family, and the argument a node is made with.
  virtual int32_t nGetFamily(int32_t* pnArgument) noexcept = 0;
  virtual uint32_t nGetControlType() noexcept = 0;
  // Children, each with a reference for the caller; null when none.
  virtual ILanguageTarget* pChildAt(int32_t nPosition) noexcept = 0;
  // The child at a position, an object with errors of its own putting the
  // reason there is none into pError.
  virtual ILanguageTarget* pElementAt(int32_t nPosition, CXError*) noexcept { return pChildAt(nPosition); }
  virtual ILanguageTarget* pChildNamed(const char16_t* pszName, uint32_t nFlags) noexcept = 0;
  virtual ILanguageTarget* pChildByValue(const CTypedValue& value) noexcept = 0;
  virtual int32_t nGetIndexKind() noexcept = 0;
  // The child at a position through the object's second child interface
  // (index kind 2), with one reference, wrapped after its own family; or,
  // in *ppElement with one reference, an element that interface gives
  // directly. Null (and no element) when there is none; none by default.
  virtual ILanguageTarget* pSecondChildAt(int32_t, IVariable** ppElement) noexcept {
    *ppElement = nullptr;
    return nullptr;
  }
  // What the control library's property gate knows the object by.
  virtual void* pGetIdentity() noexcept = 0;
  virtual CExecContext* pGetExecContext() noexcept = 0;
  // Own properties, by id, into or from a typed value.
  virtual bool bReadOwnProperty(int32_t nId, CTypedValue* pOut, CXError* pError) noexcept = 0;
  virtual bool bWriteOwnProperty(int32_t nId, const CTypedValue& value, CXError* pError) noexcept = 0;
  // A property read straight into a stack entry.
  virtual bool bReadPropertyInto(int32_t nId, CStackEntry* pSink, CXError* pError) noexcept = 0;
  // The type a value of type 140 takes when assigned to the property.
  virtual uint32_t nGetAssignType(int32_t nId) noexcept = 0;
  // The chart series of an object of family 3, with one reference.
  virtual ISeriesTarget* pGetSeries() noexcept { return nullptr; }
  // The automation object of a control of type 17 with one reference for
  // the caller (null when it has none).
  virtual IValueInterface* pGetAutomationObject() noexcept { return nullptr; }
  // The description of the object's value, null when it has none.
  virtual IElement* pGetDescription() noexcept { return nullptr; }
  // Hands each child to the visitor; none by default.
  virtual void EnumerateChildren(IChildVisitor&) noexcept {}
  // Calls the object's own method of that number on the arguments the
  // accessor reaches; false when it has no such method (none by default)
  // or the call failed (the error in pError).
  virtual bool bCallOwnMethod(int32_t, CSlotAccessor*, CXError*) noexcept { return false; }
  // A new walk over the rows of a list-like object (only its selected
  // rows with bSelected), owned by the caller; null when the object shows
  // no rows (the default).
  virtual IRowEnumerator* pNewRowEnumerator(bool) noexcept { return nullptr; }

 protected:
  ~ILanguageTarget() = default;
};

// A series of a chart (an object of family 3) as its node uses it.
class ISeriesTarget {
 public:
  virtual void AddRef() noexcept = 0;
  virtual void Release() noexcept = 0;
  virtual bool bReadProperty(int32_t nId, CStackEntry* pSink, CXError* pError) noexcept = 0;
  virtual bool bWriteProperty(int32_t nId, const CStackEntry& source, CXError* pError) noexcept = 0;
  virtual bool bReadPoint(int32_t nPoint, double* pOut, CXError* pError) noexcept = 0;
  virtual bool bWritePoint(int32_t nPoint, double value, CXError* pError) noexcept = 0;

 protected:
  ~ISeriesTarget() = default;
};

// The record of an open window from which the running code's window node
// is made: it carries the window's target.
class IWindowRecord {
 public:
  virtual ILanguageTarget* pWindowTarget() noexcept = 0;
  // Hands each child of the window to the visitor; none by default.
  virtual void EnumerateWindowChildren(IChildVisitor&) noexcept {}

 protected:
  ~IWindowRecord() = default;
};
