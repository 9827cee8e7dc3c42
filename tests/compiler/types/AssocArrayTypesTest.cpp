// The descriptor of an associative array: the form written into a module
// for the machine's reader, and the walks that give the type an access
// with n indexes reaches through arrays held in arrays.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/types/AssocArrayTypes.h"
#include "compiler/types/TypeDescriptors.h"

namespace {

std::vector<uint8_t> Written(const CCompiledType& type) {
  CBinaryStream stream;
  WriteDescribedType(stream, type);
  return std::vector<uint8_t>(stream.pData(), stream.pData() + stream.nSize());
}

// Gives the value's own written form, so the layout test can splice it in and fix only its place
// in the descriptor.
std::vector<uint8_t> DefaultBytes(const CTypedValue& value) {
  CBinaryStream stream;
  value.WriteToStream(stream);
  return std::vector<uint8_t>(stream.pData(), stream.pData() + stream.nSize());
}

// Sets only the element type and the options; key type and default value keep what a fresh
// descriptor starts with.
CCompiledType Associative(const CCompiledType& element, uint32_t options = 0) {
  CCompiledType type;
  type.Set(kTypeCodeAssociative);
  type.associative = std::make_shared<CAssocArrayTypeDesc>();
  type.associative->elementType = element;
  type.associative->options = options;
  return type;
}

CCompiledType Scalar(uint16_t code) {
  CCompiledType type;
  type.Set(code);
  return type;
}

// Each dimension asks for one index in a walk, so two dimensions need two indexes to reach the
// element.
CCompiledType FixedArray(const CCompiledType& element, uint32_t dimensions) {
  CCompiledType type;
  type.Set(kTypeCodeFixedArray);
  type.array = std::make_shared<CArrayTypeDesc>();
  type.array->SetElementType(element);
  for (uint32_t i = 0; i < dimensions; ++i) type.array->bAddDimension(2);
  return type;
}

TEST(AssocArrayTypes, TheWrittenFormIsTheOneTheMachineReads) {
  CCompiledType type = Associative(Scalar(kTypeCodeInteger), 5);
  type.associative->keyType = 8;
  type.associative->defaultValue.SetInt32(7);
  std::vector<uint8_t> expected = {62, 0, 12, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 8, 0, 8, 0, 0, 0};
  const std::vector<uint8_t> value = DefaultBytes(type.associative->defaultValue);
  expected.insert(expected.end(), value.begin(), value.end());
  // The options follow the default value, low byte first: 5 is written as 5, 0, 0, 0.
  expected.insert(expected.end(), {5, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(Written(type), expected);
  // A fresh descriptor: text keys and the empty text for an absent key.
  const CAssocArrayTypeDesc fresh;
  EXPECT_EQ(fresh.keyType, kTypeCodeWideText);
  EXPECT_EQ(fresh.defaultValue.nLowType(), kTypeCodeWideText);
  EXPECT_EQ(fresh.options, 0u);
  EXPECT_EQ(fresh.keySize, 0u);
}

TEST(AssocArrayTypes, TheKeysAndIndexesWalkToTheTypeTheyReach) {
  const CCompiledType integer = Scalar(kTypeCodeInteger);
  const CCompiledType ofIntegers = Associative(integer);
  const CCompiledType ofArrays = Associative(FixedArray(integer, 2));
  const CCompiledType twoKeysOfAssociatives = Associative(ofIntegers, kAssocTwoKeys);
  // Scalar sets a type code and nothing more, so this element claims to be an associative array
  // but has no descriptor to walk into.
  CCompiledType undescribed = Associative(Scalar(kTypeCodeAssociative));
  struct Row {
    const CCompiledType* type;
    int32_t count;
    uint16_t reached;  // 0: none
    int32_t outcome;
    const char* why;
  };
  // Each associative array uses up one key, or two with kAssocTwoKeys, before the walk enters its
  // element. For twoKeysOfAssociatives and a count of 3, two keys reach the inner array and the
  // third reaches its integer. An element that is no array ends the walk early, so ofIntegers
  // gives the same result for 1 and 3.
  const Row rows[] = {
      {&ofIntegers, 1, kTypeCodeInteger, 181, "one key reaches the element"},
      {&ofIntegers, 3, kTypeCodeInteger, 181, "an element that holds no array stops the walk"},
      {&ofArrays, 1, kTypeCodeFixedArray, 181, "the key alone reaches the inner array"},
      {&ofArrays, 3, kTypeCodeInteger, 0, "a key and both indexes reach the inner element"},
      {&ofArrays, 2, 0, 54, "a key and one index of two"},
      {&twoKeysOfAssociatives, 1, kTypeCodeAssociative, 181, "one key of two reaches the element"},
      {&twoKeysOfAssociatives, 2, kTypeCodeAssociative, 181, "two keys reach the element"},
      {&twoKeysOfAssociatives, 3, kTypeCodeInteger, 181, "then one key of the inner array"},
      {&undescribed, 2, 0, 0, "an inner array without descriptor leaves it to the run time"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    int32_t outcome = 0;
    const CCompiledType* reached = pWalkAssociativeIndexes(*row.type->associative, row.count, &outcome);
    // The type and the outcome have to be read together. Outcome 0 comes with a null type when the
    // run time must decide, but also with the integer reached through ofArrays. A null type with
    // 54 means too few indexes.
    EXPECT_EQ(reached ? reached->code : 0, row.reached);
    EXPECT_EQ(outcome, row.outcome);
  }
  // Options given by an expression: the run time knows how many keys.
  CCompiledType later = Associative(FixedArray(integer, 1));
  const CNod expression{};
  // Setting the pointer is enough, the node itself is empty. While the options are unknown, the
  // second of the two indexes could be another key or the index of the inner array, so the walk
  // gives no type.
  later.associative->optionsExpression = &expression;
  int32_t outcome = 0;
  EXPECT_EQ(pWalkAssociativeIndexes(*later.associative, 2, &outcome), nullptr);
  EXPECT_EQ(outcome, 0);
  // A fixed array of associative arrays: its indexes, then a key.
  const CCompiledType arrayOfAssociatives = FixedArray(ofIntegers, 2);
  // The walk can also start from a plain array: two indexes use up its dimensions, and the third
  // serves as the key of the associative element, which gives the integer.
  const CCompiledType* reached = pWalkArrayIndexes(*arrayOfAssociatives.array, 3, &outcome);
  ASSERT_NE(reached, nullptr);
  EXPECT_EQ(reached->code, kTypeCodeInteger);
  EXPECT_EQ(outcome, 181);
}

}  // namespace
