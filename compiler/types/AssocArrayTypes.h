#pragma once
// The descriptor of an associative array type (code 62): its element type,
// the type and size of its keys, the value an absent key reads and its
// options, each of which may instead be an expression the run time
// evaluates.
#include <cstdint>
#include <memory>
#include <vector>

#include "common/values/CTypedValue.h"
#include "compiler/attributes/AttributeValue.h"
#include "compiler/types/CompiledType.h"

class CBinaryStream;
struct CNod;

// An access to an element of the array takes two keys.
inline constexpr uint32_t kAssocTwoKeys = 0x40000000;

struct CAssocArrayTypeDesc {
  CAssocArrayTypeDesc() noexcept { defaultValue.SetString(u""); }

  CCompiledType elementType;
  // The attribute values of the elements.
  std::unique_ptr<std::vector<std::unique_ptr<CAttributeValue>>> attributeValues;
  int32_t keyType = kTypeCodeWideText;
  CTypedValue defaultValue;
  uint32_t options = 0;
  uint32_t keySize = 0;
  // The parameters given by expressions that are evaluated when the code
  // runs; null when constant.
  const CNod* optionsExpression = nullptr;
  const CNod* defaultExpression = nullptr;
  const CNod* keySizeExpression = nullptr;
  const CNod* keyTypeExpression = nullptr;

  bool bHasExpression() const noexcept {
    return optionsExpression || defaultExpression || keySizeExpression || keyTypeExpression;
  }
};

// The type that n keys reach in the array, walking into arrays held as its
// elements: its element type (*outcome 181) when the keys stop at its
// element; null, without outcome, when the run time decides (options given
// by an expression, or an element without descriptor); null with outcome
// 54 when an inner array is given too few indexes.
const CCompiledType* pWalkAssociativeIndexes(const CAssocArrayTypeDesc& array, int32_t count,
                                             int32_t* outcome) noexcept;

// The description in the form the machine reads back: a chunk header, the
// element type, the key type, the default value, the options and an empty
// list of further descriptions.
void WriteAssocArrayDescription(CBinaryStream& stream, const CAssocArrayTypeDesc& array) noexcept;
