#pragma once
// The type of what an allocation makes, by the form of its operand.
#include <cstdint>

class CCodeGenerator;
struct CCompiledType;
struct CNod;

// Classification codes of an allocation operand.
enum : int32_t {
  kAllocatesArray = 0,
  kAllocatesObject = 46,
  kAllocatesUnknown = 50,
};

// The allocation's operand node (its child 0 the form's head); the code
// gets the output's code (masked), or 50.
void CompileAllocationOperandType(CCodeGenerator& generator, const CNod* operand, CCompiledType* output,
                                  uint16_t* code, int32_t* classification) noexcept;
