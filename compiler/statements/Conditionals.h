#pragma once
// The statements that choose between code paths: IF with its ELSE and
// ELSE IF forms, SWITCH with its CASE and OTHER CASE branches and the
// statement that leaves a CASE branch, #IF branches of configurations and
// the plain <BLOCK>.
#include <cstdint>
#include <vector>

#include "compiler/codegen/ExpressionCode.h"
#include "compiler/codegen/ExpressionTyping.h"
#include "compiler/syntax/SyntaxRecords.h"

class CCodeGenerator;

// Shared by the statements that test a condition: the condition's type
// must be one a test accepts (message 523); then the test that jumps into
// the list when the condition is false.
int32_t nMaskedType(const ExpressionType& type) noexcept;
bool bAcceptedCondition(const ExpressionType& type) noexcept;
void TypeCondition(CCodeGenerator& generator, const CNod* condition, ExpressionType* type) noexcept;
void EmitConditionalJump(CCodeGenerator& generator, const CNod* condition, const ExpressionType& type,
                         uint32_t flags, JumpList& whenFalse) noexcept;
// The first line of the node's leaf, or the fallback without leaf.
int32_t nFirstLine(const CNod* node, int32_t fallback) noexcept;

// IF: the THEN part, the ELSE part after it (cell: the current list cell,
// advanced past an ELSE written as the next statement).
void CompileIf(CCodeGenerator& generator, const CNod* statement, const CNod** cell, int32_t line) noexcept;
void CompileThenPart(CCodeGenerator& generator, const CNod* then, const CNod** cell, JumpList& whenFalse,
                     int32_t line, int32_t* endLine) noexcept;
void CompileElsePart(CCodeGenerator& generator, const CNod* otherwise, const CNod** cell, int32_t line,
                     int32_t* endLine) noexcept;

// One CASE branch and one value that selects it.
struct CCaseBranch {
  const CNod* statements = nullptr;
  JumpList selectionJumps;
  CSourceSpan span;
};
struct CCaseValue {
  const CNod* value = nullptr;   // the value, or the lower bound
  const CNod* second = nullptr;  // the upper bound of a range
  int32_t comparison = 0;
  CCaseBranch* branch = nullptr;
  const CAny* constant = nullptr;
};
using CaseValues = std::vector<CCaseValue*>;
using CaseBranches = std::vector<CCaseBranch*>;

void CompileSwitch(CCodeGenerator& generator, const CNod* statement) noexcept;
// Answers whether the SWITCH has an OTHER CASE branch.
bool CollectCaseBranches(CCodeGenerator& generator, int32_t selectorType, const CAny* selectorConstant,
                         const CNod* cell, CaseValues& values, CaseBranches& branches, int32_t* special) noexcept;
void CollectCaseValues(CCodeGenerator& generator, int32_t selectorType, const CAny* selectorConstant,
                       const CNod* cell, const CNod* statements, CaseValues& values, CaseBranches& branches,
                       int32_t* special, const CSourceSpan& span) noexcept;
// Answers the index of the new value, -1 when memory is short.
int32_t nAddCaseValue(CCodeGenerator& generator, const CAny* constant, const CNod* value, const CNod* second,
                      const CNod* statements, int32_t comparison, CaseValues& values, CaseBranches& branches,
                      const CSourceSpan& span) noexcept;
void EmitSwitchDispatch(CCodeGenerator& generator, CaseValues& values, CaseBranches& branches,
                        int32_t lastEndLine) noexcept;
void CompileLeaveCase(CCodeGenerator& generator, const CNod* statement) noexcept;

void CompileConditionalCompilation(CCodeGenerator& generator, const CNod* statement) noexcept;
void CompilePlainBlock(CCodeGenerator& generator, const CNod* statement) noexcept;
