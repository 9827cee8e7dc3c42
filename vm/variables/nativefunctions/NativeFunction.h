#pragma once
// Descriptions of functions of native libraries, as instances of the
// virtual machine's language types "API" (CApiDescription: function name,
// module name, address, ordinal, call kind, calling options, result type,
// parameters) and "APIParamètre"
// (CApiParameter: the type of one parameter), the parameter list with its
// array and collection operations, the list as an object the language
// holds, and the conversions between the stored
// value types and the type constants the language sees.
#include <atomic>
#include <cstdint>
#include <vector>

#include "common/strings/CRefString.h"
#include "vm/variables/nativefunctions/ApiParameterTables.h"
#include "vm/variables/signals/VmTypeInstance.h"
#include "vm/types/valuetypes/ValueType.h"

class CTypedValue;
class CXError;
class IValueTypeContext;

extern const SVmTypeInfo kApiDescriptionType;  // "API"
extern const SVmTypeInfo kApiParameterType;    // "APIParamètre"
// The parameter list held as an object (a collection of "APIParamètre").
extern const SVmTypeInfo kApiParameterListType;

constexpr uint32_t kErrApiType = 2808;

// Answers of the parameter list's operations.
enum : uint32_t {
  kApiDone = 0,
  kApiFailed = 0x80000001u,
  kApiNotSupported = 0x80000003u,
  kApiNoObject = 0x80000004u,
  kApiOutOfRange = 0x80000006u,
};

class CApiParameter final : public CVmTypeInstance {
 public:
  // A new parameter (count 1, empty type); null when no memory is left.
  static CApiParameter* pCreate() noexcept;
  // The parameter an element designates, or null.
  static CApiParameter* pFromElement(IElement* pElement) noexcept;
  static CApiParameter* pFromObject(IObjectBase* pObject) noexcept;

  CValueType& Type() noexcept { return m_type; }
  // Copies the type of another parameter (false for another kind of object).
  bool bCopyContent(IObjectBase* pOther) noexcept override;
  // Releases the type: the parameter's is that of a new one.
  bool bReset() noexcept override;

 private:
  CApiParameter() noexcept : CVmTypeInstance(kApiParameterType) {}
  ~CApiParameter() override;
  CValueType m_type;
};

// The parameters of a description; holds one reference on each. Positions
// are 0-based. Its own count starts at 1, held by the description it lives
// in; references handed out through its tables do not outlive that.
class CApiParameterList final : public IApiParameterArray, public IApiParameterCollection {
 public:
  CApiParameterList() = default;
  ~CApiParameterList() { DeleteAll(); }
  CApiParameterList(const CApiParameterList&) = delete;
  CApiParameterList& operator=(const CApiParameterList&) = delete;

  // Array operations: appending or inserting an element that is not a
  // parameter answers kApiFailed; a new one that cannot be made kApiNoObject;
  // positions out of range kApiOutOfRange.
  uint32_t nAppend(IElement* pElement, int32_t* pnIndex) noexcept override;
  uint32_t nAppendNew(int32_t* pnIndex) noexcept override;
  uint32_t nInsert(int32_t nPosition, IElement* pElement) noexcept override;
  uint32_t nInsertNew(int32_t nPosition) noexcept override;
  uint32_t nDelete(int32_t nPosition) noexcept override;
  uint32_t nDeleteAll() noexcept override;
  void DeleteAll() noexcept;
  uint32_t nSwap(int32_t nFirst, int32_t nSecond) noexcept override;
  uint32_t nMove(int32_t nFrom, int32_t nTo) noexcept override;

  // Collection operations.
  void AddRef() noexcept override { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  int32_t Release() noexcept override;
  int32_t nRefCount() const noexcept { return m_nRefs.load(std::memory_order_relaxed); }
  int32_t nCount() const noexcept override { return int32_t(m_parameters.size()); }
  // The parameter at a position with a reference; a position at or past the
  // end first grows the list with new parameters; null for a negative one
  // or when the list cannot grow.
  IElement* pElementAt(int32_t nPosition) noexcept override;
  IApiParameterArray* pArrayFunctions() noexcept override;
  IApiParameterCollection* pCollection() noexcept { return this; }
  CApiParameter* pAt(int32_t nPosition) const noexcept { return m_parameters[size_t(nPosition)]; }

 private:
  uint32_t nInsertParameter(int32_t nPosition, CApiParameter* pParameter) noexcept;
  bool bInRange(int32_t nPosition) const noexcept { return nPosition >= 0 && nPosition < nCount(); }

  std::vector<CApiParameter*> m_parameters;
  std::atomic<int32_t> m_nRefs{1};
};

class CApiDescription;

// The parameter list of a description as an object of the language: it
// lives in the description and shares its count, so whoever holds it keeps
// the description alive. Its members are the list's operations.
class CApiParameterListObject final : public CVmTypeInstance {
 public:
  // The list object an element is, or null.
  static CApiParameterListObject* pFromElement(IElement* pElement) noexcept;

  CApiParameterList& List() noexcept;
  CApiDescription& Description() noexcept { return m_owner; }

  // The description's count.
  void AddRef() noexcept override;
  int32_t Release() noexcept override;
  // The list is reached through its description, never copied as a whole.
  bool bCopyContent(IObjectBase*) noexcept override { return false; }

 private:
  friend class CApiDescription;
  explicit CApiParameterListObject(CApiDescription& owner) noexcept
      : CVmTypeInstance(kApiParameterListType), m_owner(owner) {}
  ~CApiParameterListObject() override = default;

  CApiDescription& m_owner;
};

class CApiDescription final : public CVmTypeInstance {
 public:
  // Empty: no designation, no library, address 0, number -1, options 2.
  static CApiDescription* pCreate() noexcept;
  // With the process-wide default options, a library and an address.
  static CApiDescription* pCreate(uint32_t nOptions, const CRefString& library, uintptr_t nAddress) noexcept;
  static CApiDescription* pFromElement(IElement* pElement) noexcept;
  static CApiDescription* pFromObject(IObjectBase* pObject) noexcept;

  // The last designation given wins: an address over a number over a name.
  void SetDesignation(const char16_t* pszName, int32_t nNumber, uintptr_t nAddress) noexcept;
  // Copies everything; the parameters are copied one by one.
  bool bCopyFrom(const CApiDescription& other) noexcept;
  bool bCopyContent(IObjectBase* pOther) noexcept override;
  // No names, address 0, number -1, call kind 0, the result type of a new
  // description, the process-wide default options and no parameters.
  bool bReset() noexcept override;

  const CRefString& FunctionName() const noexcept { return m_functionName; }
  CRefString& ModuleName() noexcept { return m_moduleName; }
  // A new module name forgets the address.
  void SetModuleName(const CRefString& name) noexcept;
  uintptr_t nAddress() const noexcept { return m_nAddress; }
  int32_t nNumber() const noexcept { return m_nNumber; }
  // With an object, any kind but 4 calls the object's method at the ordinal.
  uint32_t& CallKind() noexcept { return m_nCallKind; }
  CValueType& ResultType() noexcept { return m_resultType; }
  uint32_t& Options() noexcept { return m_nOptions; }
  CApiParameterList& Parameters() noexcept { return m_parameters; }
  // The list as an object, without a count (holding it takes one of the
  // description's).
  CApiParameterListObject& ParametersObject() noexcept { return m_parametersObject; }

 private:
  CApiDescription() noexcept : CVmTypeInstance(kApiDescriptionType) {}
  ~CApiDescription() override;

  CRefString m_functionName;
  CRefString m_moduleName;
  uintptr_t m_nAddress = 0;
  int32_t m_nNumber = -1;
  uint32_t m_nCallKind = 0;
  CValueType m_resultType;
  uint32_t m_nOptions = 2;
  CApiParameterList m_parameters;
  CApiParameterListObject m_parametersObject{*this};
};

// The language's constant for a stored type (answered): a 32-bit integer, or for a
// structure its name as a text (nothing when the type has no description).
int32_t nTypeToConstant(CTypedValue* pOut, const CValueType& type, bool bForDescription) noexcept;
// Sets a type from a language constant: a type code, or the name of a
// structure or class of the project (pProject may be null). Error 2808
// otherwise.
bool bConstantToType(CValueType* pType, const CTypedValue& value, bool bForDescription, IValueTypeContext* pProject,
                     CXError* pError) noexcept;

// The options copied into every description the virtual machine builds.
uint32_t nDefaultOptions() noexcept;
// Sets (true) or clears (false) bits of the default options; a value that
// is not a boolean is a conversion failure (false).
bool SetDefaultOption(uint32_t nBits, const CTypedValue& value, CXError* pError) noexcept;
