#pragma once
// Creation and copying of class instances for the interpreter and the
// collections: a new instance of a class with its members initialised and
// its constructor run, a clone of an instance, the copy of one instance's
// contents into another and the reset of a native object.
#include <cstdint>

class CClassDescription;
class CExecContext;
class CInstance;
class CVariable;
class CXError;
struct SObjectHolder;

// Errors of instance creation.
enum : uint32_t {
  kErrClassNotInstantiable = 3309,  // the class cannot be instantiated (class name)
  kErrClassWithoutReset = 3308,     // the class has no reset function (class name)
};
// The constructor selector that lets the arguments choose the constructor.
inline constexpr uint32_t kConstructorByArguments = 255;

// Fills a class-instance holder (kind 21) for the instance seen through its
// class's own member table; every word is 0 for an instance without a
// class.
void MakeClassInstanceRecord(SObjectHolder* pRecord, CInstance* pInstance) noexcept;
// A new instance of the class (one reference), its members initialised and
// named after the class; null with the error set (no class: 1081).
CInstance* pNewDefaultInstance(CExecContext* pContext, CClassDescription* pClass, CXError* pError) noexcept;
// A new instance of the class (one reference) made by constructor nIndex
// (kConstructorByArguments: the one that fits) with the n arguments on top
// of the stack. The arguments and the
// slot just below them are popped on success and when the constructor
// failed; null with the error in m_clError (not raised): 3309 for a class
// that cannot be instantiated and 1037 when no constructor fits the
// arguments leave the stack as it was (a constructor named by index that
// does not fit pops them, with 1037).
CInstance* pNewInstance(CExecContext* pContext, CClassDescription* pClass, uint32_t nIndex,
                        uint32_t nArgCount) noexcept;
// pNewInstance of the class registered under the identity, pushed as an
// object (code 111); a failure (an unknown identity among them) is raised.
// Answers 1 when done, else the raise's answer.
int nPushNewInstance(CExecContext* pContext, uint32_t nClassId, uint32_t nIndex, uint32_t nArgCount) noexcept;
// pNewInstance of the class the variable is declared with (an object
// variable: codes 37, 4133, 16421), stored in the variable's object slot,
// which keeps its count. A failure (1081 for a variable of another type)
// is raised; answers 1 when done, else the raise's answer.
int nNewInstanceInto(CExecContext* pContext, CVariable* pVariable, uint32_t nIndex, uint32_t nArgCount) noexcept;
// A new instance of the instance's class holding a copy of its members
// (of the object it holds, for the machine's value-holding classes); null
// with the error set (2401 null, 2402 destroyed, or the error of the
// creation or of the copy, the new instance then released).
CInstance* pCloneInstance(CExecContext* pContext, CInstance* pInstance, CXError* pError) noexcept;
// Copies the source's members into the destination under a lock of both
// (two instances of one value-holding class: the value, as an assignment
// gives it); the same instance twice copies nothing. False with the error
// set when the source is not usable or the classes do not agree (2406).
bool bCopyInstance(CExecContext* pContext, CInstance* pDestination, CInstance* pSource, CXError* pError) noexcept;
// Reinitialises the instance's native object through its class's reset
// function, or the object a machine's value-holding class holds through
// that class. False with the error in pError: 3308 when the class has none
// (1162 for a value-holding class without a reset), the instance's own
// when it is not usable, the function's status.
bool bResetInstance(CExecContext* pContext, CInstance* pInstance, CXError* pError) noexcept;
