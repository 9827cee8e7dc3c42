#pragma once
// GOTO and labels: a GOTO writes its jump with room for the levels it
// leaves; the jumps are resolved against the labels once the routine's body
// is compiled.
#include <cstdint>
#include <string>
#include <vector>

#include "compiler/syntax/SyntaxRecords.h"

class CCodeGenerator;

// A label of the routine: where it stands in the code and in the run-time
// levels.
struct CLabelSymbol {
  std::u16string name;  // folded
  bool used = false;
  int32_t runtimeLevels = 0;
  int32_t withDepth = 0;
  std::vector<int32_t> path;  // the scope counters from depth 0 to the label's
  uint32_t offset = 0;
  std::vector<int32_t> withPath;  // the WITH subjects pushed at the label
};

// A GOTO waiting for its label.
struct CGotoFixup {
  std::u16string name;     // folded
  std::u16string display;  // as written
  CSourceSpan span;
  uint32_t operandAt = 0;  // the GOTO's first operand
  int32_t runtimeLevels = 0;
  int32_t withDepth = 0;
  std::vector<int32_t> path;
  std::vector<int32_t> withPath;
};

struct LabelState {
  std::vector<CLabelSymbol> labels;
  std::vector<CGotoFixup> fixups;
  int32_t withDepth = 0;
  // The serial numbers of the WITH blocks whose subject is pushed, from the
  // outermost: a GOTO may leave such blocks, never enter one.
  std::vector<int32_t> withPath;
  int32_t withSerial = 0;
};

// The WITH block whose subject the code pushes counts while it lives.
class CPushedWithSubject {
 public:
  explicit CPushedWithSubject(LabelState& labels) noexcept;
  ~CPushedWithSubject();
  CPushedWithSubject(const CPushedWithSubject&) = delete;
  CPushedWithSubject& operator=(const CPushedWithSubject&) = delete;

 private:
  LabelState& m_labels;
  bool m_counted = false;
};

void CompileGoto(CCodeGenerator& generator, const CNod* name) noexcept;
void CompileLabel(CCodeGenerator& generator, const CNod* name, const CNod* statements) noexcept;
// The label of that folded name, or null.
CLabelSymbol* pFindLabel(CCodeGenerator& generator, const std::u16string& name) noexcept;
// Patches every GOTO of the routine with its label's displacement.
void ResolveGotos(CCodeGenerator& generator) noexcept;
