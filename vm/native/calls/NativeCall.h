#pragma once
// CNativeCall: one call of a native function, made from a description (its
// library and name, ordinal or address, its result and parameter types),
// the language call's arguments on the evaluation stack and, for a method,
// an interface pointer. It resolves the function, lays the arguments out
// (refusing a call that does not match its declaration before the native
// function is reached), calls it and turns its result into a typed value.
#include <cstdint>

#include "common/values/CTypedValue.h"
#include "vm/native/calls/ArgumentLayout.h"

class CApiDescription;
class CComObjectInstance;
class CExecContext;
class CLibraryHandle;
class CXError;

// Kinds of description: how an object given with the call is used.
enum : uint32_t {
  kNativeCallOrdinary = 0,
  kNativeCallMethodNoThis = 3,  // a method whose object is not passed
  kNativeCallLibraryOnly = 4,   // a library function even with an object
};

// Bits of the native-call options.
enum : uint32_t {
  kOptionHandOverThreads = 0x1,
  kOptionReported = 0x2,
  kOptionFreeLibraryAfterCall = 0x4,
};

// What a built-in function hands over: its context, the language call's
// argument window and the error object it reports into.
struct SNativeCallHost {
  CExecContext* pContext = nullptr;
  CStackEntry* pArguments = nullptr;  // argument 1; the others above it
  int32_t nArguments = 0;
  CXError* pError = nullptr;
};

class CNativeCall {
 public:
  CNativeCall(const CApiDescription* pDescription, void* pObject, const SNativeCallHost& host,
              int32_t nFirstPosition, uint32_t nKind = kNativeCallOrdinary) noexcept;

  // True when the function was called and its result converted; false
  // with the error object filled.
  bool bExecute(bool bHandOverThreads) noexcept;

  CTypedValue& Result() noexcept { return m_result; }
  void* pFunction() const noexcept { return m_pFunction; }

 private:
  bool bResolve(CLibraryHandle& library) noexcept;
  void* pResolveFunction(CLibraryHandle& library) noexcept;
  bool bInvoke(const CArgumentLayout& layout) noexcept;
  void ReportLastSystemError(uint32_t nCode) noexcept;
  void ConvertResult() noexcept;

  const CApiDescription* m_pDescription;
  void* m_pObject;
  uint32_t m_nKind;
  void* m_pFunction = nullptr;
  uint32_t m_nLow = 0;
  uint32_t m_nHigh = 0;
  uint8_t m_abResultSlot[8] = {};
  CTypedValue m_result;
  SNativeArguments m_arguments;
  CExecContext* m_pContext;
  CXError* m_pError;
};

// The entry operations of the built-in functions: each reads its fixed
// arguments, calls, and copies the result into *pOut (a 32-bit 0 after a
// failure that came before the result). False with the host's error set.
bool CallLibraryFunctionByName(const SNativeCallHost& host, CTypedValue* pOut) noexcept;
bool CallLibraryFunctionByOrdinal(const SNativeCallHost& host, CTypedValue* pOut) noexcept;
bool CallFunctionAtAddress(const SNativeCallHost& host, CTypedValue* pOut) noexcept;
bool CallInterfaceMethod(const SNativeCallHost& host, CTypedValue* pOut) noexcept;
// Argument 1 the object, argument 2 the description (held by the caller).
bool CallProcedureOnObject(const SNativeCallHost& host, void* pObject, const CApiDescription* pDescription,
                           CTypedValue* pOut) noexcept;
// The same two on the interface a "COMObjet" holds: error 1166 and the
// integer 0 when it holds none.
bool CallComObjectMethod(const SNativeCallHost& host, const CComObjectInstance* pObject, CTypedValue* pOut) noexcept;
bool CallComObjectProcedure(const SNativeCallHost& host, const CComObjectInstance* pObject,
                            const CApiDescription* pDescription, CTypedValue* pOut) noexcept;
// A described procedure called by a built-in function (argument 1 the
// description) or through the description's own call element (no fixed
// argument, no thread hand-over).
bool CallDescribedProcedure(const SNativeCallHost& host, const CApiDescription* pDescription,
                            CTypedValue* pOut) noexcept;
bool CallDescriptionElement(const SNativeCallHost& host, const CApiDescription* pDescription,
                            CTypedValue* pOut) noexcept;

// The two typed-value setters: an 8-bit string (type 19) copied from a
// terminated text (null gives the empty string), and an object reference
// (type 108) that takes a reference on the object.
void SetAnsiString(CTypedValue* pValue, const char* pszText) noexcept;
void SetObjectRef(CTypedValue* pValue, void* pCountedObject) noexcept;
