#pragma once
// The type of what an allocation makes, by the form of its operand.
#include <cstdint>

class CCodeGenerator;
class CInstrList;
struct CCompiledType;
struct CNod;

// Classification codes of an allocation operand.
enum : int32_t {
  kAllocatesArray = 0,
  kAllocatesObject = 46,
  kAllocatesUnknown = 50,
};

// The reading of the name of an allocation written with a name ("allouer
// un x") when the class's name is taken from the variable or other
// designator of that name: the name is no class, has no qualifier and
// reads as a known designator. The caller holds one reference; null
// otherwise.
CInstrList* pAllocatedClassNameList(CCodeGenerator& generator, const CNod* operand) noexcept;

// The allocation's operand node (its child 0 the form's head); the code
// gets the output's code (masked), or 50.
void CompileAllocationOperandType(CCodeGenerator& generator, const CNod* operand, CCompiledType* output,
                                  uint16_t* code, int32_t* classification) noexcept;
