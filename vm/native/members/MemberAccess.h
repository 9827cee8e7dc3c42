#pragma once
// Members of the objects the compiled code names: what is done with a
// member found by name depends on the byte that follows in the code ("$"
// reads it, "%" assigns it, byte 222 asks its type, any other byte takes
// the member itself). The routines set the context's error and answer false
// when they fail; the interpreter decides what the failure does.
#include <cstdint>

class CExecContext;
class IVariable;

// An object as the code names it: its kind word and the object (kinds 1 to
// 30 an element of the project, 31 the object of a class, both variable
// objects; 41 an object held by handle, managed or automation, whose handle
// the pointer holds).
struct SCodeObjectRef {
  uint32_t nKind;
  void* pObject;
};
enum : uint32_t {
  kCodeObjectFirstElement = 1,
  kCodeObjectLastElement = 30,
  kCodeObjectClassObject = 31,
  kCodeObjectManaged = 41,
};

// Bytes of the code after a member access.
enum : uint8_t {
  kMemberRead = '$',
  kMemberAssign = '%',
  kMemberType = 222,
};

// Errors of the member routines.
enum : uint32_t {
  kErrMemberOfElement = 2405,      // (member name, element name)
  kErrManagedMemberUse = 2450,     // (2304)
  kManagedMemberUseParameter = 2304,
  kPlaceMemberUse = 33,            // internal error: a member type or operation the code cannot take
};

// Acts on a found member by the next byte of the code: "$" pushes its value,
// "%" assigns it the top slot and pops it, 222 accepts a member of type 32
// (pushed) or 4130; these advance the code by one byte unless bKeepPosition
// is set. The bytes "&", "'" and ":" ask for operations this machine's
// members do not have: internal error 33, as for a member of another type.
// Any other byte pushes the member as a language object (one
// reference taken) and leaves the code where it is. Without running code
// the member is pushed.
bool UseFoundMember(CExecContext* pContext, IVariable* pMember, bool bKeepPosition) noexcept;

// The member of the name of the object: kinds 1 to 31 find it among the
// object's members (2405 for an element without it) and use it as
// UseFoundMember does (ReadMember always pushes its value); kind 41 reads
// ("$") into a new top slot or assigns ("%") the top slot, then popped,
// through the managed bridge (2450 for any other byte, and ReadMember
// always reads). Other kinds: 2403.
bool AccessMember(CExecContext* pContext, const SCodeObjectRef& object, const char16_t* pszMember) noexcept;
bool ReadMember(CExecContext* pContext, const SCodeObjectRef& object, const char16_t* pszMember) noexcept;

// Pops an object and pushes the sub-object it gives for the selector; 2403
// when the top slot holds no object.
bool PushSubObject(CExecContext* pContext, int32_t nSelector) noexcept;
