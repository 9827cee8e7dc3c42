#pragma once
// The description block of a variable in the code buffer: its length, then
// the description's word and byte, its value type in described form and
// its attribute list, written through the scratch stream.
struct CompilerWorkBuffers;
struct CVariableRecord;

void WriteDescriptionBlock(CompilerWorkBuffers& buffers, const CVariableRecord& variable) noexcept;
