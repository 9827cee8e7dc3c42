#pragma once
// WITH: the statements of its block name the members of a subject with
// ":Member". A subject known only when the code runs is pushed once (103)
// and dropped when the block is left (110); the members are read from it
// by name.
#include <cstdint>

class CCodeGenerator;
class CInstrList;
struct CNod;

void CompileWith(CCodeGenerator& generator, const CNod* statement) noexcept;
// Inserts after the list's current position an untyped instruction of the
// kind whose number is the target position, makes it current and answers
// its position. The fourth argument is not read.
int32_t AppendSkipInstruction(CInstrList& list, int32_t kind, int32_t target, const void* unused) noexcept;
// Appends the innermost WITH subject (197, whose number skips the
// placeholder name after it) and that placeholder (77, no name): what a
// member of the subject is appended to.
void AppendWithSubject(CInstrList& list) noexcept;
// The list through which the members of the innermost WITH subject are
// read (the subject, then a member to append), or null outside WITH.
const CInstrList* pWithSubjectList(CCodeGenerator& generator) noexcept;
