#pragma once
// The service operations on the class instances of the running code: the
// assignment of an instance to the current object, references to members
// of the current object and the set-up of the code's local variables.
#include <cstdint>

class CExecContext;
class CInstance;
class CMemberTable;
class CVariable;
class CXError;
struct CNameKey;
struct SObjectHolder;

// The class instance a holder holds (a class instance or a reference to
// one); null for any other holder.
CInstance* pHeldInstance(const SObjectHolder& holder) noexcept;
// The class part a holder designates: its view, else its instance's whole
// class; null without an instance.
CMemberTable* pHeldClassView(const SObjectHolder& holder) noexcept;

// Errors of the class operations.
enum : uint32_t {
  kErrIncompatibleClasses = 2406,  // (source class, target class)
  kErrNoInstanceOnTop = 1149,
};

// Answers of nAssignClassInstance.
enum : int32_t {
  kAssignDone = 0,
  kAssignFailed = 2,
};

// Copies the members of the source instance into the target when their
// classes agree (by name and identity, through the base classes); 2406
// with the two class names otherwise. The links name the class parts
// assigned (null: the whole instances).
int32_t nAssignClassInstance(CInstance* pTarget, CMemberTable* pTargetLink, uint32_t nReserved, CInstance* pSource,
                             CMemberTable* pSourceLink, CExecContext* pContext, CXError* pError,
                             uint32_t nReserved2) noexcept;


// A variable bound to the member variable of that name of the held class
// instance (statics and members reached through composed members
// included), one reference for the caller; null with the error set (2405
// when there is no such member).
CVariable* pNewMemberReference(const SObjectHolder& holder, const CNameKey& key, CXError* pError) noexcept;

// 56 and 73 (with a qualifier naming the class part first): a reference to
// a member of the current object, which is taken out of the context and
// released.
void PushCurrentMemberReference(CExecContext* p, bool bQualified) noexcept;

// 24: the class instance on top (not popped) is assigned to the current
// object, which is taken out of the context and released.
void AssignInstanceToCurrentObject(CExecContext* p) noexcept;
// 10: while the code's directives run, its local variables are set up,
// then the jump is taken.
void InitLocalsAndJump(CExecContext* p) noexcept;
