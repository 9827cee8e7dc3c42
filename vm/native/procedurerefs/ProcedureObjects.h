#pragma once
// Procedures as values of the code: a procedure found by name put into a
// stack slot as a procedure value (type 61), and the call through the
// procedure value on top of the stack. Both go through the procedure
// services the interpreter installs for procedure values.
#include <cstdint>

class CExecContext;
class CXError;

// Kinds of CreateProcedureReference: 8 asks for a class-level procedure
// ("::Name"), 9 for a method of the current object (":Name"), any other
// kind for the procedure of the name as it is written.
enum : int32_t {
  kProcedureRefClassLevel = 8,
  kProcedureRefMethod = 9,
};

// Puts the named procedure into the slot nSlotOffset places below the top
// (0: the top slot) as a procedure value holding it alone; with bKeep a
// procedure value already in the slot keeps its procedures and gains this
// one. False with the error in pError (the context's error object when
// null) and the slot as it was: 1177 when the slot is not on the stack or
// no procedure services are installed, the resolver's error for a name it
// does not know.
bool CreateProcedureReference(CExecContext* pContext, const char16_t* pszName, int32_t nKind, uint32_t nSlotOffset,
                              bool bKeep, CXError* pError) noexcept;

// Flag of CallProcedureObject: the caller wants the result slot kept.
constexpr uint32_t kProcedureCallKeepsResult = 0x2;

// Calls the procedure value in the top slot (type 61, or a language object
// whose value is one) with the frame under it: a result slot, the
// arguments and their count. Then pops the value, the arguments and the
// count, and the result slot when the result is not wanted. 1177 (nothing
// popped) when the top slot holds no procedure value or no frame is under
// it; 1005 when a result was wanted and the procedures left none. False on
// failure, with the error in the context's error object.
bool CallProcedureObject(CExecContext* pContext, uint32_t nFlags) noexcept;
