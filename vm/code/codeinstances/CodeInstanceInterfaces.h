#pragma once
// The two operation tables a code instance hands out: its identity (what
// the debugger link and the built-in functions ask of running code) and its
// handler interface (what the execution context's current-code tracker
// holds while a handler runs). The slots are in the fixed order callers
// bind to.
#include <cstdint>

class CCodeHandler;
class CCodeInstance;
class IValueTypeContext;
struct CGlobalsOwner;

class ICodeIdentity {
 public:
  virtual void Delete() noexcept = 0;
  virtual ICodeIdentity* pSelf() noexcept = 0;
  virtual IValueTypeContext* pTypeContext() noexcept = 0;
  virtual uint64_t nObjectId() noexcept = 0;
  virtual const uint64_t* pObjectId() noexcept = 0;
  virtual const char16_t* pszElementName() noexcept = 0;
  virtual const char16_t* pszFullName() noexcept = 0;
  virtual uint32_t nElementKind() noexcept = 0;
  // The owner object of the code, or null (with an error when bReport).
  virtual CGlobalsOwner* pOwner(bool bReport) noexcept = 0;
  virtual const char16_t* pszOwnerName() noexcept = 0;
  virtual uint32_t nCodeId() noexcept = 0;
  virtual void LoadNames() noexcept = 0;
  // The common operation of variable objects that answers the object.
  virtual void* pObject() noexcept = 0;
  // Line of the position (one past the instruction with bPastInstruction);
  // 0xFFFF when none.
  virtual uint32_t nCurrentLine(bool bPastInstruction) noexcept = 0;

 protected:
  ~ICodeIdentity() = default;
};

class ICodeHandlerSite {
 public:
  virtual uint32_t nAnswerOne() noexcept = 0;
  // The first handler, handed over with its reference, when it matches the
  // error; null otherwise.
  virtual CCodeHandler* pTakeHandlerFor(uint8_t nFamily, uint16_t nNumber) noexcept = 0;
  // The first handler, handed over with its reference; null when none.
  virtual CCodeHandler* pPopHandler() noexcept = 0;
  virtual CCodeInstance* pInstance() noexcept = 0;

 protected:
  ~ICodeHandlerSite() = default;
};

// An object the code remembers among its recent ones: its kind is its first
// operation; the list holds one reference.
class IRecentObject {
 public:
  virtual uint32_t nKind() noexcept = 0;
  virtual void AddRef() noexcept = 0;
  virtual void Release() noexcept = 0;

 protected:
  ~IRecentObject() = default;
};
