#pragma once
// Accessors of the members of a class named by the code, made for callers
// that keep them.
class CExecContext;
class CMemberAccessor;
struct SNamedMemberRecord;

// A new accessor (count 1, the caller's) of the member of the record's
// name (its key prepared on first use) in the project class of that name:
// a variable, else a property, else a method, as the class and its bases
// resolve it. Null with the error in the context's error object: 2411
// (class name) when no class has the name, 2405 (member name, class name)
// when the class has no such member, 1063 when no memory is left.
CMemberAccessor* pNewMemberAccessor(CExecContext* pContext, const char16_t* pszClass, SNamedMemberRecord& record) noexcept;
