#pragma once
// The attribute names the language accepts, in the French, English and
// Chinese columns, each row with the factory of its attribute; and the rule
// that recognises a name written in a declaration.
#include <cstdint>
#include <memory>
#include <vector>

#include "compiler/attributes/Attribute.h"

struct CLeaf;

// What a factory is given: the row's identifier, the name it was found
// under, the positions of the attribute and of its value (null: none).
struct AttributeRequest {
  uint32_t id;
  const char16_t* name;
  const CLeaf* position;
  const CLeaf* valuePosition;
};

// The attribute and its value object, or nulls when memory is short.
struct MadeAttribute {
  std::unique_ptr<CAttributeValue> value;
  std::unique_ptr<CAttribute> attribute;
};
using AttributeFactory = MadeAttribute (*)(const AttributeRequest& request);

enum : int32_t {
  kColumnFrench = 0,
  kColumnEnglish = 1,
  kColumnChinese = 2,
  kColumnCount = 3,
};

struct CAttributeDef {
  uint32_t id;
  const char16_t* displayNames[kColumnCount];
  // The names as the matcher compares them: words separated by one blank,
  // a keyword as its token number in angle brackets.
  const char16_t* patterns[kColumnCount];
  AttributeFactory factory;
};

extern const CAttributeDef gAttributeDefs[];
extern const uint32_t gAttributeDefCount;

// Whether the words (the first one, then the others in order) name the
// row: in one of its columns, the first word equals the pattern's first
// word and every further word equals a further pattern word, in order
// (pattern words may be left out, written words may not). The display name
// of the column matched goes to name.
bool bMatchAttributeName(const char16_t* first, const std::vector<const char16_t*>& following,
                         const CAttributeDef& row, const char16_t** name) noexcept;
