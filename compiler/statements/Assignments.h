#pragma once
// The statements that store values into a designator: "=", "<=" and "<-"
// (also into several targets at once), "+=" and "-=", "++" and "--",
// "+= [...]", the exchange "<=>", and the FREE of an object. The value is compiled onto the stack first;
// the target, read for writing, is then written by the final form that
// ends with the store or the operation.
#include <cstdint>

class CCodeGenerator;
class CInstrList;
struct CLeaf;
struct CNod;

// "=" into a target already read for writing (its reference taken over):
// the value with the flags the target's type asks for, then, with
// storeNow, the store (null answered); otherwise the target's list is
// answered with the value left on the stack.
CInstrList* CompileAssignmentTo(CCodeGenerator& generator, CInstrList* target, const CNod* value, bool storeNow,
                                uint32_t storeFlags) noexcept;

// The forms of an initial value: "=", "<-" (shared) and "<=" (copied).
enum : int32_t {
  kInitialPlain = 0,
  kInitialShare = 1,
  kInitialCopy = 2,
};
// The store flag of an initial value given by "=".
inline constexpr uint32_t kStoreInitialValue = 0x200000;
// An initial value stored into a target read for writing (its reference
// taken over), by the form: "=", "<-" or "<=".
void CompileStoreInto(CCodeGenerator& generator, CInstrList* target, const CNod* value, int32_t form,
                      const CLeaf* position) noexcept;

// Compiles the statement (target in child 1, value in child 2, a third
// operand of "+=" in child 3; FREE's expression in child 1).
void CompileAssignmentStatement(CCodeGenerator& generator, const CNod* statement, int32_t kind) noexcept;
