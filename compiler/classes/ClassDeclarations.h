#pragma once
// Classes declared in source ("MaClasse est une Classe ... FIN"): the
// declaration builds the class's description from its data members; the
// class is found by its name in the compilation's local name table and,
// once its own element has been compiled, among the project's classes the
// compile service keeps for the compilations after it. A variable of a
// class holds an instance of it, named by the class (type 37), which the
// machine builds from the class element's description.
#include <memory>
#include <string>
#include <vector>

#include "compiler/classes/ProjectClasses.h"
#include "compiler/scopes/NameTable.h"

class CCodeGenerator;
class CCompiledClassDesc;
struct CCompiledType;
struct CLeaf;
struct CNod;
struct CTypeRequest;

// A class or structure the compilation declared, held by the local name
// table.
class CDeclaredClass final : public CCountedItem {
 public:
  explicit CDeclaredClass(std::shared_ptr<CCompiledClassDesc> desc, bool structure = false) noexcept
      : m_desc(std::move(desc)), m_structure(structure) {}
  const std::shared_ptr<CCompiledClassDesc>& Desc() const noexcept { return m_desc; }
  bool bStructure() const noexcept { return m_structure; }

 private:
  std::u16string ComputeNameText() const override;
  std::shared_ptr<CCompiledClassDesc> m_desc;
  bool m_structure;
};

// A class declaration (the request's type node heads a class) compiled
// into a description entered in the local name table. Only the element of
// the class declares it: elsewhere message 1045. Answers 0 (the request is
// handed over: the declaration declares no variable).
int32_t CompileClassDeclaration(CCodeGenerator& generator, CTypeRequest& request) noexcept;
// The class of that name declared by this compilation or kept among the
// project's classes: the type of its instances (37 with the class's name);
// a structure the compilation declared gives 36 with its description;
// false, the type untouched, when none is.
bool FindClassByName(CCodeGenerator& generator, const std::u16string& name, CCompiledType* output) noexcept;
// The class of that name this compilation declared, else the kept class
// of that name; or null.
std::shared_ptr<CCompiledClassDesc> pKnownClass(CCodeGenerator& generator, const std::u16string& name) noexcept;
// The kept class whose method the compiled element is ("Class.Method"), or null.
std::shared_ptr<CCompiledClassDesc> pMethodClass(CCodeGenerator& generator) noexcept;
// An instance of the class of that name is made at the position: an
// abstract class is refused (1083), as one marked not instantiable (1084);
// one whose bases' bases have a constructor, or a global whose bases
// have one, is refused as not generated.
void CheckClassInstantiable(CCodeGenerator& generator, const std::u16string& name, const CLeaf* position) noexcept;
// The base parts (by their place among the direct bases) of the class of
// that name whose class has a constructor.
std::vector<uint32_t> BaseConstructorParts(CCodeGenerator& generator, const std::u16string& name) noexcept;
// Whether the class of that name (declared or kept) has a constructor.
bool bClassHasConstructor(CCodeGenerator& generator, const std::u16string& name) noexcept;
// The class of that name this compilation declared, or null.
std::shared_ptr<CCompiledClassDesc> pDeclaredClass(CCodeGenerator& generator, const std::u16string& name) noexcept;
// The description's stream form, each class named by its own name.
std::vector<uint8_t> ClassDescriptionBytes(CCompiledClassDesc& desc);

// The type of one "name, name est un type" member line, compiled once into
// type with the flags given (request keeps its attributes); an initial
// value written on the line is refused. False when the type is not compiled.
bool bCompileMemberLineType(CCodeGenerator& generator, const CNod* names, const CNod* typePart, uint32_t flags,
                            CTypeRequest& request, CCompiledType& type) noexcept;
