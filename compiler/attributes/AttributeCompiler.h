#pragma once
// The attribute clauses of a declaration compiled into its attribute list:
// each clause's name is looked up in the attribute table, the attribute of
// the first row it names is made and given the value(s) written.
#include <cstdint>
#include <memory>
#include <string>

class CAttributeList;
class CCodeGenerator;
struct CAny;
struct CLeaf;
struct CNod;

// The clauses of a declaration, a list of clauses (each a pair of the first
// word and the further words, then the value). The list is made in the
// holder at the first clause; the first clause's column goes to
// firstColumn (when given) while it is -1. True when every attribute was
// accepted; every clause is compiled even after a refusal.
bool CompileAttributeList(CCodeGenerator& generator, std::unique_ptr<CAttributeList>& holder, int32_t* firstColumn,
                          const CNod* list) noexcept;

// One clause: the name (first word, chain of further words), the value
// (null, one element, or a list of elements) and the clause's position.
// With no generator nothing is reported.
bool CompileAttributeClause(CCodeGenerator* generator, const CNod* first, const CNod* following, const CNod* value,
                            CAttributeList& list, const CLeaf* position) noexcept;

// The source's values moved after those of the holder's list (made when
// needed); the result word when the source has no values, else whether
// the move succeeded.
int32_t MergeAttributeList(int32_t result, std::unique_ptr<CAttributeList>& holder, CAttributeList* source) noexcept;

// The attribute of the first row of the identifier that makes one, under
// the row's name in the run's language, added to the holder's list (made
// when needed) and given the text as its value; false when no row makes
// one.
bool AddAttributeById(std::unique_ptr<CAttributeList>& holder, uint32_t id, const char16_t* text,
                      const CLeaf* position) noexcept;

// A value element: its constant, or null with the name it is written as
// (its words joined by ".") in text.
const CAny* AttributeValueText(std::u16string& text, const CNod* element) noexcept;
