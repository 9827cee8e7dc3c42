#pragma once
// Members of a native class instance reached through the context's current
// object (a holder of kind 31 that an earlier instruction filled): the value
// of a member, an assignment to it, a reference to it, the object of an
// interface member, and the elements of an interface member read and written
// at two indexes. Each operation takes the holder (which is then empty) and
// releases what it took, whatever the outcome; failures are raised and the
// answer of the raise is returned.
#include <cstdint>

class CExecContext;
class CTwoIndexMember;

// Reasons of the too-recent report for member numbers the class lacks.
enum : uint32_t {
  kReasonMemberValue = 48,
  kReasonAssignMember = 49,
  kReasonMemberReference = 50,
};
// The answer of nPushInterfaceMember when it pushed the member's object.
constexpr int kPushedValueObject = 0xfe00;

// Pushes the value of member nIndex.
int nPushMemberValue(CExecContext* pContext, uint32_t nIndex) noexcept;
// Assigns the top slot to member nIndex and pops it.
int nAssignMember(CExecContext* pContext, uint32_t nIndex) noexcept;
// Pushes a member reference (a value object holding the instance and the
// member's object).
int nPushMemberReference(CExecContext* pContext, uint32_t nIndex) noexcept;
// Pushes the object of interface member nIndex as a value object; answers
// kPushedValueObject.
int nPushInterfaceMember(CExecContext* pContext, uint32_t nIndex) noexcept;

// Pops the second index, then the first, and gives the object of interface
// member nIndex of the current object (bFromCurrentObject) or of the
// instance the top slot then holds (popped after use); a previous object in
// *ppMember is released first. False when no object came (error in
// m_clError, not raised).
bool bTakeIndexedInterface(CExecContext* pContext, uint32_t nIndex, CTwoIndexMember** ppMember, int32_t* pnSecond,
                           int32_t* pnFirst, bool bFromCurrentObject) noexcept;
// Pushes element (i, j) of interface member nIndex (the indexes popped).
int nGetIndexed2(CExecContext* pContext, uint32_t nIndex, uint32_t nOption, bool bFromCurrentObject) noexcept;
// Assigns the top slot, converted to the value type when it differs, to
// element (i, j) of interface member nIndex; the value is popped.
int nSetIndexed2(CExecContext* pContext, uint32_t nIndex, uint32_t nOption, uint16_t nValueType,
                 bool bFromCurrentObject) noexcept;
