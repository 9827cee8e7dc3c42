#pragma once
// The automation support of the machine: the process's automation gate,
// taken from the automation component on first use, and the calls of
// automation objects by member number or by name with the stack effects
// the automation instructions rely on. Every call hands the object a call
// error record; a failure leaves the reason in the context's error, with
// the component's own numbers renumbered as the machine's.
#include <cstdint>

class CExecContext;
class CXError;
struct CStackEntry;
class IAutomationGate;
class IAutomationObject;

// The automation component, its gate class and the gate's name.
inline constexpr uint32_t kAutomationComponent = 13;
inline constexpr uint32_t kAutomationGateClass = 111;
inline constexpr const char16_t* kAutomationGateName = u"Autom";
// The member that gives an automation object's own value.
inline constexpr int32_t kAutomationValueMember = 0;
// A value that is no automation object, reached by member number (with the
// number as parameter).
inline constexpr uint32_t kErrNoAutomationById = 2206;

// The object of a slot of code 32 (or 288) as it is (the slot keeps
// owning it). A language object (0xfe00) that gives an automation
// interface, or a handle (72, 4168) of an automation object, is given back
// and its slot holds that interface from then on; null for any other slot,
// a language object without one or another owner's handle included.
IAutomationObject* pGetAutomationObject(CExecContext* pContext, CStackEntry* pSlot) noexcept;
// True when the context holds the gate, taking the machine's (or, the
// first time, the component's) when it has none; false with the error.
bool bEnsureAutomationGate(CExecContext* pContext, CXError* pError) noexcept;
// The gate the machine keeps (made once); SetMachineAutomationGate gives
// it one, which is also the support of automation VARIANTs from then on.
IAutomationGate* pMachineAutomationGate() noexcept;
void SetMachineAutomationGate(IAutomationGate* pGate) noexcept;

// The object on top, the count below it, the arguments below: a method by
// member number; then n + 2 slots are popped (nothing when n + 2 is 0 or
// less) and the object released.
bool bAutomationCallByNumber(CExecContext* pContext, IAutomationObject* pObject, int32_t nMember,
                             int32_t nArgs) noexcept;
// A property by member number (flag 1 reads it, 0 writes it) with the n
// arguments on top; then they are popped and the object released.
bool bAutomationAccessByNumber(CExecContext* pContext, IAutomationObject* pObject, int32_t nMember, int32_t nArgs,
                               int32_t nResultFlag) noexcept;
// The object from the top slot (2206 with the member number when none),
// the count from the slot below it; both are taken off, the property is
// accessed and, unless the result is kept, one more slot is popped.
bool bAutomationPropertyByNumber(CExecContext* pContext, int32_t nMember, bool bKeepResult) noexcept;
// The name on top, n argument slots, the object: a method by name; then
// the name, the n slots and the object are taken off and the object
// released.
bool bAutomationAccessByName(CExecContext* pContext, IAutomationObject* pObject, const char16_t* pszName,
                             int32_t nArgs, const int32_t* pnArguments) noexcept;
// The same layout: a property by name, its result given to the object's
// slot; then the name and the n slots are taken off, and the object's slot
// too when the access failed; the object is released.
bool bAutomationAssignByName(CExecContext* pContext, IAutomationObject* pObject, const char16_t* pszName,
                             int32_t nArgs, const int32_t* pnArguments) noexcept;
// A method by name with the n arguments on top, laid out as the call by
// name wants them (the object's slot under them, the name above); the
// object's reference is taken over and the n slots are popped in every
// case. 1001 when fewer than n slots are there.
bool bAutomationMethodOnArguments(CExecContext* pContext, IAutomationObject* pObject, const char16_t* pszName,
                                  uint32_t nArgs) noexcept;
// The argument word of the slot nDepth places below the top: its integer
// reading, 0 when it has none (the context's error left clean).
int32_t nAutomationArgumentWord(CExecContext* pContext, uint32_t nDepth) noexcept;
// The automation object a handle (72, 4168) stands for, with a reference
// of its own; null for a handle of another owner.
IAutomationObject* pAutomationObjectOfHandle(void* pHandle) noexcept;
// A new object of the class whose identifier text is given (one
// reference), or null with the error set: 1166 (1024) without the
// automation support, 1167 with the text when it is no identifier, 1168
// with the system's code when the creation is refused.
IAutomationObject* pCreateAutomationObjectOfClass(CExecContext* pContext, const char16_t* pszClassId,
                                                  CXError* pError) noexcept;
// The object's own value (its member 0 read, no arguments) into the result
// slot, the object staying with its owner; false with the error set.
bool bAutomationObjectValue(CExecContext* pContext, IAutomationObject* pObject, CStackEntry* pResult,
                            CXError* pError) noexcept;
// The component's numbers 130001-130004 become 2205, 2204, 2209, 2208.
void MapAutomationError(CXError* pError) noexcept;
// Releases an object (null is ignored).
void ReleaseAutomationObject(IAutomationObject* pObject) noexcept;
