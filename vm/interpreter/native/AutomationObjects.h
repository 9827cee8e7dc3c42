#pragma once
// Automation objects on the evaluation stack and what the automation
// instructions ask of the automation support around the interpreter.
//
// An automation object sits in a slot of code 32 (or 288, the same with
// the Null bit) whose value is its interface; with flags 1 the slot owns
// it. The automation component is outside the machine: its gate makes
// objects by class name, and each object takes calls by member number or
// by name together with a call error record through which the component
// reports back. The support that drives them lives above the interpreter
// and installs itself at library start.
#include <cstdint>

#include "common/encoding/Guid.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/native/AutomationVariant.h"

class CExecContext;
class CXError;
struct CStackEntry;
class IAutomationGate;

inline constexpr uint16_t kAutomationObjectSlot = 32;

// Handed with every call: its size, the context's callback interface, the
// error object the component fills, the gate.
struct SAutomationCallError {
  uint32_t nSize;
  void* pCallback;
  CXError* pError;
  IAutomationGate* pGate;
};
static_assert(sizeof(SAutomationCallError) == 4 * sizeof(void*));

// The interface of an automation object: counted like every interface of a
// code-32 slot, then its four call forms. Each answers non-zero on success;
// on failure the record's error object holds the reason. pTop is the
// stack top (one past the top slot) the component reads the arguments
// below; how it reads them is its own.
class IAutomationObject : public IValueInterface {
 public:
  // A: a method by member number.
  virtual int32_t nCallByNumber(int32_t nMember, CStackEntry* pTop, int32_t nArgs,
                                SAutomationCallError* pRecord) noexcept = 0;
  // B: a property by member number; flag 1 reads it, 0 writes it.
  virtual int32_t nPropertyByNumber(int32_t nMember, CStackEntry* pTop, int32_t nArgs, int32_t nResultFlag,
                                    SAutomationCallError* pRecord) noexcept = 0;
  // C: a method by name; pnArguments holds the n argument slots read as
  // 32-bit integers.
  virtual int32_t nCallByName(const char16_t* pszName, CStackEntry* pTop, int32_t nArgs, const int32_t* pnArguments,
                              SAutomationCallError* pRecord) noexcept = 0;
  // D: a property by name; the slot that holds the object receives the
  // result.
  virtual int32_t nPropertyByName(const char16_t* pszName, CStackEntry* pObjectSlot, int32_t nArgs,
                                  const int32_t* pnArguments, SAutomationCallError* pRecord) noexcept = 0;

 protected:
  ~IAutomationObject() = default;
};

// The automation component's gate (one per process): the VARIANT support
// and the objects it makes by class name (one reference; null with the
// record's error set) or by class identifier (the object system's answer,
// negative when refused; on success *ppObject holds one reference).
class IAutomationGate : public IAutomationSupport {
 public:
  virtual IAutomationObject* pCreateObject(const char16_t* pszClass, SAutomationCallError* pRecord) noexcept = 0;
  virtual int32_t nCreateObjectOfClass(const KGuid& classId, IAutomationObject** ppObject,
                                       SAutomationCallError* pRecord) noexcept = 0;

 protected:
  ~IAutomationGate() = default;
};

// The automation support the instructions call. Every call answers false
// with the context's error set; the stack effects are those of the
// instructions' protocol (see InstructionsAutomation.cpp).
class IAutomationRoutines {
 public:
  // The context's gate, taken from the machine or the component manager on
  // first use.
  virtual bool bEnsureGate(CExecContext* pContext, CXError* pError) noexcept = 0;
  // The automation object of a slot (borrowed: the slot keeps owning it),
  // or null when the slot holds none.
  virtual IAutomationObject* pObjectOf(CExecContext* pContext, CStackEntry* pSlot) noexcept = 0;
  // A new object of a class made by the gate (one reference).
  virtual IAutomationObject* pCreateObject(CExecContext* pContext, const char16_t* pszClass) noexcept = 0;
  // The automation object of the window's control of that name.
  virtual IAutomationObject* pControlObject(CExecContext* pContext, const char16_t* pszName) noexcept = 0;
  // Object on top, the count below it, then the n arguments.
  virtual bool bCallByNumber(CExecContext* pContext, IAutomationObject* pObject, int32_t nMember,
                             int32_t nArgs) noexcept = 0;
  virtual bool bPropertyByNumber(CExecContext* pContext, int32_t nMember, bool bKeepResult) noexcept = 0;
  // Name on top, the n argument slots, then the object.
  virtual bool bCallByName(CExecContext* pContext, IAutomationObject* pObject, const char16_t* pszName,
                           int32_t nArgs, const int32_t* pnArguments) noexcept = 0;
  virtual bool bPropertyByName(CExecContext* pContext, IAutomationObject* pObject, const char16_t* pszName,
                               int32_t nArgs, const int32_t* pnArguments) noexcept = 0;

 protected:
  ~IAutomationRoutines() = default;
};

// Puts an object into a slot (cleared first when it owns something), which
// then owns the object's reference.
void PutAutomationObject(CExecContext* pContext, CStackEntry& slot, IAutomationObject* pObject) noexcept;

// Installs (or, with null, removes) the routines.
void InstallAutomationRoutines(IAutomationRoutines* pRoutines) noexcept;
// The installed routines; null when none.
IAutomationRoutines* pAutomationRoutines() noexcept;
