#pragma once
// FOR EACH: the machine keeps the loop's state. The header (129 and its
// form) pushes what is walked and describes the loop variables; a variable
// that exists is stored at the top of each iteration from what the machine
// pushes there. The walks over the elements of a collection, the
// separated parts of a text and the positions of a text in another are
// compiled here, and so are the walks over the rows of a control; the walk
// over a data file's records is handed to the record loops; the other
// forms are reported as not generated.
#include <cstdint>
#include <string>

class CCodeGenerator;
class CInstrList;
struct CInstrType;
struct CLoopVariableDeclaration;
struct CNod;

void CompileForEach(CCodeGenerator& generator, const CNod* statement) noexcept;
void CompileForEachSubstring(CCodeGenerator& generator, const CNod* header, const CNod* body) noexcept;
// The places where one text starts inside another.
void CompileForEachPosition(CCodeGenerator& generator, const CNod* header, const CNod* body) noexcept;
// The records of a data file: along a key or in record order, under a
// condition or not.
void CompileForEachRecord(CCodeGenerator& generator, const CNod* header, const CNod* body) noexcept;
// The rows, or only the selected rows, of a list-like control: a value
// that cannot be a control is refused (53).
void CompileForEachRow(CCodeGenerator& generator, const CNod* statement) noexcept;
// The element designator, possibly in parentheses, of an element walk.
void CompileForEachElementOf(CCodeGenerator& generator, const CNod* header, const CNod* body) noexcept;
void CompileForEachElement(CCodeGenerator& generator, const CNod* header, const CNod* element, const CNod* body,
                           bool parenthesised) noexcept;
// An element walk's variable for writing (instruction kind and type of
// the declaration when the loop declares it, its name then in
// *declaredName), or null after a message: one that exists must be a
// local of the declaration's type when the walk knows it (56 for another
// type), whose slot goes to *slot (63 for any other variable), or a
// loop's own.
CInstrList* pResolveEachVariable(CCodeGenerator& generator, const CNod* designator, int32_t* slot,
                                 const CLoopVariableDeclaration& declaration, std::u16string* declaredName) noexcept;
// Whether a variable of type a takes the values of type b: the same
// object class, the dynamic object taking any object, else the same type.
bool bSameLinkedType(CInstrType a, CInstrType b) noexcept;
