#pragma once
// LOOP (endless, repeated n times, or with its condition at the end),
// WHILE, and the BREAK and CONTINUE statements with their multi-level
// forms and their section markers. Every loop is one loop record on the
// compiling routine's frame; while its body is compiled it is the current
// loop (the previous one comes back afterwards).
#include <cstdint>

class CCodeGenerator;
class CLoopBlock;
struct CNod;

void CompileLoop(CCodeGenerator& generator, const CNod* statement) noexcept;
void CompileCountedLoop(CCodeGenerator& generator, const CNod* statement) noexcept;
void CompileLoopUntil(CCodeGenerator& generator, const CNod* statement) noexcept;
void CompileWhile(CCodeGenerator& generator, const CNod* statement) noexcept;

// The loop's end: the iteration end where no BREAK section wrote it, then
// the exit; answers the exit's answer.
int32_t CloseLoop(CCodeGenerator& generator, CLoopBlock& loop) noexcept;
void CompileBreak(CCodeGenerator& generator, const CNod* statement) noexcept;
void CompileContinue(CCodeGenerator& generator, const CNod* statement) noexcept;

// The body of a loop (list, then the END node) inside the loop record;
// the line of END is recorded after it.
void CompileLoopBody(CCodeGenerator& generator, const CNod* list, const CNod* end, CLoopBlock& loop) noexcept;
// The loop becomes the current loop while it lives.
class CCurrentLoop {
 public:
  CCurrentLoop(CCodeGenerator& generator, CLoopBlock& loop) noexcept;
  ~CCurrentLoop();
  CCurrentLoop(const CCurrentLoop&) = delete;
  CCurrentLoop& operator=(const CCurrentLoop&) = delete;

 private:
  CCodeGenerator& m_generator;
  CLoopBlock* m_previous;
};
