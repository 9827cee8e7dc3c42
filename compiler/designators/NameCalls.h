#pragma once
// The argument list in parentheses after a name that is no language
// function: a call of a procedure of the project (or of a name only the
// run time knows), written as a call through the module's call-reference
// table, and a call of a procedure value held by a variable.
#include <cstdint>

class CCandidateSet;
class CCodeGenerator;
struct CNod;

// Instruction kinds of these calls.
enum : int32_t {
  IK_NAME_CALL = 81,        // a name followed by arguments
  IK_SUB_ELEMENT_CALL = 147,
  IK_PROCEDURE_VALUE_CALL = 160,
};

// Types every argument of the chain (at most 255); 0.
int32_t nCompileArguments(CCodeGenerator& generator, const CNod* arguments) noexcept;
// Calls of methods of outside objects: each pending reading whose last
// instruction is a member named after ">>" becomes its call holding the
// arguments.
void AdmitIndirectCalls(CCodeGenerator& generator, CCandidateSet& set, const CNod* arguments) noexcept;
// Calls of methods: each pending reading whose last instruction names a
// method of a known class, or a member of the current object by name (a
// method the run time finds), becomes its call holding the arguments.
void AdmitMethodCalls(CCodeGenerator& generator, CCandidateSet& set, const CNod* arguments) noexcept;
// Calls of names and of sub-elements: each pending reading whose last
// instruction is such a name becomes a call that holds the arguments.
void ResolveCallOnNames(CCodeGenerator& generator, CCandidateSet& set, const CNod* arguments) noexcept;
// Calls of procedure values: a pending reading whose value is a procedure.
void ResolveCallOnValues(CCodeGenerator& generator, CCandidateSet& set, const CNod* arguments) noexcept;
// The whole pass of the argument list (the path element: its child 1 the
// argument chain) for readings that are no language function; false, with
// the set's diagnostic (message 801), when no reading takes it.
bool ResolveNameCallStep(CCodeGenerator& generator, const CNod* element, CCandidateSet& set) noexcept;
