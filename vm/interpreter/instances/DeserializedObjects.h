#pragma once
// Structures the code describes in place: a u32 length at the instruction
// pointer, then that many bytes of the structure's compiled description.
class CExecContext;

// Reads the description (the pointer moves past it), makes a new structure
// of it and pushes it held by pointer (type 4132, owned). A description
// that cannot be read, or a structure that cannot be made, is raised; when
// error handling goes on past a structure not made, the pushed slot holds
// none.
void PushDeserializedObject(CExecContext* pContext) noexcept;
