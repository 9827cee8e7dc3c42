#pragma once
// The call-reference table of a module: one entry per procedure its calls
// name, found by the interpreter by the entry's index. An entry holds a
// kind word (how the procedure is found and whether the call's result is
// read), three numbers (code, component, element: -1 when the procedure is
// found by name), its name and a second name (the qualifying one).
#include <cstdint>
#include <string>
#include <vector>

class CCodeGenerator;

struct CCallRef {
  uint32_t kind = 0;
  uint32_t code = 0;
  uint32_t component = 0;
  uint32_t element = 0;
  std::u16string name;
  std::u16string second;
};

using CallRefTable = std::vector<CCallRef>;

// The entry of the kind word whose name is the text, compared without
// regard to case; a new one {kind, -1, -1, -1, text} when there is none.
// The index, -1 when the table is full or memory is short.
int32_t nFindOrAddNamedRef(CCodeGenerator& generator, uint32_t kind, const char16_t* text) noexcept;
