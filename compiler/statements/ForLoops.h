#pragma once
// FOR: the fast form the machine counts itself (a local integer or real
// variable whose limit and step it can read), or the loop with its
// increment and its test written out.
#include <cstdint>
#include <string>

#include "compiler/designators/InstrList.h"

class CCodeGenerator;
class CInstrList;
class CLoopBlock;
struct CDeclaredName;
struct CAny;
struct CLeaf;
struct CNod;

// What the fast header writes after 89: the variable's, the limit's and
// the step's forms.
struct CFastForHeader {
  int32_t variableForm = 3;  // 2: the loop's own, named; 3: a local 32-bit integer; 4: a local real
  int32_t limitForm = 1;     // 1: pushed as a value; 2: an enclosing loop's own variable; 3: a local of
                             // the variable's type, by reference
  int32_t stepForm = 1;
  int32_t variableType = 8;
  CLoopBlock* loop = nullptr;
  int32_t slot = -1;
  std::u16string name;  // form 2: the variable's name
  const CDeclaredName* declaration = nullptr;  // form 2: the variable's declaration
};

// The parts of the FOR header as typing saw them.
struct CForPart {
  const CNod* node = nullptr;
  const CAny* constant = nullptr;
  int32_t detail = 0;
  int32_t type = 0;
  bool marked = false;  // written with "_A_" / "_PAS_"
  const CDeclaredName* counter = nullptr;  // a loop's own variable: its declaration
};

void CompileFor(CCodeGenerator& generator, const CNod* statement) noexcept;
void CompileFastFor(CCodeGenerator& generator, CFastForHeader& header, const CNod* forHeader, const CNod* body,
                    const CForPart& limit, const CForPart& step) noexcept;
// The loop's own variable when the machine cannot count it: the start
// value opens the loop, the limit (and the step) are read again at each
// pass.
void CompileForNamedVariable(CCodeGenerator& generator, CFastForHeader& header, const CNod* forHeader,
                             const CNod* body) noexcept;
void CompileForLoop(CCodeGenerator& generator, CInstrList* variable, const CNod* forHeader, const CNod* body,
                    const CForPart& step) noexcept;
// The explicit loop of a numeric variable (type 8: the integer addition,
// 12: the real one) and of any other variable (the generic addition).
void CompileForNumeric(CCodeGenerator& generator, CInstrList* variable, const CNod* forHeader, const CNod* body,
                       const CForPart& step, int32_t type) noexcept;
void CompileForGeneric(CCodeGenerator& generator, CInstrList* variable, const CNod* forHeader, const CNod* body,
                       const CForPart& step) noexcept;
// Answers 0 when the fast form applies, 4 when the limit refuses it, 5 when
// the step does; sets the limit's and the step's forms.
int32_t nCheckFastFor(CFastForHeader& header, const CForPart& limit, const CForPart& step) noexcept;
// Only a header written with "_A_" or "_PAS_" reports why the fast form
// is refused.
void ReportFastForRefused(CCodeGenerator& generator, const CNod* variableRecord, const CNod* forHeader,
                          const CForPart& limit, const CForPart& step, int32_t reason) noexcept;
// The kind of the list's last instruction (0 for an empty list).
int32_t nLastKind(const CInstrList& list) noexcept;
// The local variable of a list whose last instruction is one: its type, its
// slot, and whether it may not be read by reference (flags bit 1 of its
// declaration).
const CDeclaredName* pDeclaredLocal(const CInstrList& list) noexcept;
// The line the node starts on (-1 without one): the lines of a loop.
int32_t nFirstLine(const CNod* node) noexcept;

// What a loop variable that is not declared is declared as: the kind of
// its readings, its type, and the lines of its loop, at whose run-time
// level it lives.
struct CLoopVariableDeclaration {
  int32_t kind = 0;
  CInstrType type;
  int32_t firstLine = -1;
  int32_t lastLine = -1;
  std::u16string typeName;  // an element's structure
};

// The loop variable's instruction list for writing, or null when it cannot
// be a loop variable (message 62 for another loop's variable). With a
// declaration, a plain name that is not declared is declared so, and its
// name goes to *declaredName.
CInstrList* pResolveLoopVariable(CCodeGenerator& generator, const CNod* designator, const CNod* position,
                                 const CLoopVariableDeclaration* declaration = nullptr,
                                 std::u16string* declaredName = nullptr) noexcept;
