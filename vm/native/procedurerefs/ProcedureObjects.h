#pragma once
// Procedures as values of the code: a reference to a procedure found by
// name, kept in a stack slot of type 61, and the call through such a slot.
#include <cstdint>

class CExecContext;
class CXError;

// Type of a slot that holds the address of a procedure reference the
// context keeps.
constexpr uint16_t kSlotProcedureReference = 61;

// Kinds of CreateProcedureReference: 8 asks for a class-level procedure,
// 9 for a method of the current object, any other kind for a procedure.
enum : int32_t {
  kProcedureRefClassLevel = 8,
  kProcedureRefMethod = 9,
};

// Makes a reference to the named procedure and stores it as type 61 in the
// slot nSlotOffset places below the top (0: the top slot), over what that
// slot held. With bKeep the context shares one reference per procedure,
// otherwise it keeps a new one; either way the context frees it when it
// ends. False with the error in pError (the context's error object when
// null) when the procedure is not found or the slot is not on the stack.
bool CreateProcedureReference(CExecContext* pContext, const char16_t* pszName, int32_t nKind, uint32_t nSlotOffset,
                              bool bKeep, CXError* pError) noexcept;

// Flag of CallProcedureObject: the caller wants the result slot kept.
constexpr uint32_t kProcedureCallKeepsResult = 0x2;

// Calls the procedure of the reference in the top slot (type 61) with the
// frame under it: a result slot, the arguments and their count. Then pops
// the reference, the arguments and the count, and the result slot when the
// result is not wanted. 1177 when the top slot holds no reference; 1005
// when a result was wanted and the procedure left none. False on failure,
// with the error in the context's error object.
bool CallProcedureObject(CExecContext* pContext, uint32_t nFlags) noexcept;
