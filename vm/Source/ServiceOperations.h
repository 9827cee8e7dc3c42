#pragma once
// The operations of the service instruction (opcode 7) that live in files
// of their own: named values of the running code and named arguments.
class CExecContext;

// 87: an argument record from the n top slots with room for m named ones.
void MakeArgumentRecord(CExecContext* p) noexcept;
// 88: a named entry of the record below the top takes the top.
void NameArgument(CExecContext* p) noexcept;
// 89: an argument record from the positional arguments and a named-value list.
void ArgumentRecordFromList(CExecContext* p) noexcept;
// 90, 91, 92: store, read and reference a named value.
void StoreNamedValue(CExecContext* p) noexcept;
void ReadNamedValue(CExecContext* p) noexcept;
void PushNamedValueRef(CExecContext* p) noexcept;
