#pragma once
// The statement compiler's frame: a statement list compiles inside a new
// block, each statement records its line and is dispatched on its kind to
// its family; the families this compiler does not build yet are reported
// where the statement starts.
#include <cstdint>

class CCodeGenerator;
class CStatementBlock;
struct CNod;

// Compiles the statement of the cell; answers the next cell.
const CNod* CompileStatement(CCodeGenerator& generator, const CNod* cell) noexcept;
// Compiles the list of cells inside the block (endLine: the block's last
// source line, -1 when none).
void CompileStatementList(CCodeGenerator& generator, const CNod* first, CStatementBlock& block,
                          int32_t endLine) noexcept;
