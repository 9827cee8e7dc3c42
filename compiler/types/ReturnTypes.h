#pragma once
// The return clause of a procedure header: the type, or the list of types,
// that the procedure gives back, checked against the types a procedure may
// return (messages 220 and 221).
class CCodeGenerator;
struct CCompiledType;
struct CNod;

// The clause (attribute clauses, type or list of types, attribute clauses
// of the type) into the scope's return type; nothing without a clause or
// without its type. A list of several types gives the type of a value list.
// The attribute clauses before the type are the procedure's: each is
// checked as an attribute of a procedure.
void CompileReturnTypes(CCodeGenerator& generator, const CNod* clause, const CNod* procedureName) noexcept;
// One type node into output (the error type 50 without a node).
void CompileReturnType(CCodeGenerator& generator, CCompiledType& output, const CNod* typeNode, const CNod* attributes,
                       const CNod* procedureName) noexcept;
