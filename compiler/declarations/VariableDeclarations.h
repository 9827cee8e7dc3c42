#pragma once
// Declaration statements: one or more names of one type, with initial
// values, each name a local variable of the routine (entered in its local
// name table) or, in a global section, a global variable of the element;
// the declaration's byte code prepares the variable, and an initial value
// is then assigned to the last name. External names are declared here too.
#include <cstdint>

class CCodeGenerator;
struct CCompiledType;
struct CLeaf;
struct CNameKey;
struct CNod;
struct CTypeRequest;
struct CVariableRecord;

// Declaration flags.
enum : uint32_t {
  kDeclareConstruct = 0x2,  // construct the object now
  kDeclareTypeFailed = 0x4,
};

// A declaration statement: the chain of name cells (name in child 1, next
// cell in child 2) and the type part (type, initial value, -, attributes).
void DeclareVariables(CCodeGenerator& generator, const CNod* names, const CNod* typePart) noexcept;
// One name: 1 when the type is one of the object kinds.
int32_t DeclareVariable(CCodeGenerator& generator, const CLeaf* name, const CCompiledType& type,
                        const CTypeRequest& request, const CNod* typePart, uint32_t flags) noexcept;
// The new variable's record, or null (a refused or empty name).
CVariableRecord* CreateLocalVariable(CCodeGenerator& generator, const CLeaf* name, const CCompiledType& type,
                                     uint32_t attributeFlags, int32_t attributeColumn) noexcept;
CVariableRecord* CreateGlobalVariable(CCodeGenerator& generator, const CLeaf* name, const CCompiledType& type) noexcept;
void EmitVariableDeclaration(CCodeGenerator& generator, const CVariableRecord& variable, const CNod* brackets,
                             uint32_t flags, const CLeaf* position) noexcept;
// An external name (statement kind 394).
void DeclareExternalName(CCodeGenerator& generator, const CNod* declaration) noexcept;
// Whether the name may be declared with the kind (column 0: a variable or
// an external name); message 126 when it may not.
bool bCheckNameConflict(CCodeGenerator& generator, CNameKey& key, int32_t column, int32_t kind,
                        const CLeaf* position) noexcept;
// Whether the name may be declared with that type (a class instance named
// like its class may not).
bool bCheckTypeSelfName(CCodeGenerator& generator, const char16_t* name, const CCompiledType& type,
                        const CLeaf* position) noexcept;
// A GLOBAL section (local false) or a LOCAL one: where the following
// declarations go. Global variables belong to a whole element.
void SetDeclarationSection(CCodeGenerator& generator, bool local, const CLeaf* position) noexcept;
