#pragma once
// Types written as names: the key read from the type node (the name, its
// qualifier and a bracket list written after it), and its lookup among
// the classes and the built-in and family type names.
#include <cstdint>
#include <memory>
#include <string>

class CAttributeList;
class CCodeGenerator;
struct CCompiledType;
struct CLeaf;
struct CNod;

struct CTypeNameKey {
  std::u16string name;
  std::u16string qualifier;
  const CLeaf* namePosition = nullptr;
  const CLeaf* qualifierPosition = nullptr;
  const CNod* bracketList = nullptr;

  // The name's text and position from the name node's leaf and, when a
  // qualifier node is given, the qualifier's from its leaf; the rest is
  // cleared.
  void InitFromNodes(const CNod* nameNode, const CNod* qualifierNode);
};

// 1 found, 2 not found (reported when report is set; the type is then 50).
// The attribute list the found type brings goes to brought when given:
// none of the classes and families this compiler finds brings one.
int32_t LookupTypeByName(CCodeGenerator& generator, const CTypeNameKey& key, CCompiledType* output, bool report,
                         std::unique_ptr<CAttributeList>* brought = nullptr) noexcept;
// LookupTypeByName without report for the name written in the node (its
// leaf's text and position) and, when one is given, the qualifier node.
int32_t LookupTypeByNode(CCodeGenerator& generator, const CNod* name, const CNod* qualifier,
                         CCompiledType* output) noexcept;
// The key of the type node's designation: 1 read (or no designation, the
// key untouched), 0 after message 1.
int32_t BuildTypeNameKey(CCodeGenerator& generator, const CNod* typeNode, CTypeNameKey& key) noexcept;
// The qualifiers after the name (member dots, a scope colon, a bracket
// list last): 1 read, 0 after message 1.
int32_t AppendTypeNameQualifiers(CCodeGenerator& generator, const CNod* chain, CTypeNameKey& key) noexcept;
// The type two names form together (the family of a source and its data,
// a description and what it describes); 0 when the pair forms none.
int32_t CombineTypeNames(CCodeGenerator& generator, const CCompiledType& first, const CCompiledType& second,
                         CCompiledType* output) noexcept;
// The type written as a family name, "de" and a second part: a data
// source, a description, or a list, stack or queue of the second part's
// type (node: the "de" node, the second part in its child 1 and the
// container's own attribute clauses in its child 2). 1 done, 0 refused.
int32_t CompileDeFormType(CCodeGenerator& generator, struct CTypeRequest& request, const CTypeNameKey& family,
                          const CNod* node) noexcept;
// The ideographic form that writes the element type (the type node's
// child 2) before its container, the container named by the key: an
// array (dimensions from the bracket list after its name), a description,
// or a stack, queue or list. 1 done, 0 refused: the output is then the
// error type when a message was given.
int32_t CompilePostposedContainerType(CCodeGenerator& generator, struct CTypeRequest& request,
                                      const CTypeNameKey& container) noexcept;
