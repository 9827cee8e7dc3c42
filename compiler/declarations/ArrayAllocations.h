#pragma once
// The allocation of an array ("allouer un tableau de n entiers"): its
// dimension values, then the allocation with their count and the element
// type the machine makes the array of.
class CCodeGenerator;
struct CNod;

// The operand: a dynamic array head with its shape (dimensions, element
// type) in child 1 and its own attribute clauses in child 2.
void CompileArrayAllocation(CCodeGenerator& generator, const CNod* operand) noexcept;
