#pragma once
// Conversions of a one-dimension array into other containers: a list of
// {value, value type} records closed by an empty record, a list of
// reference-counted texts, a list of typed values of the element's own
// type, and a list of values converted to a given type code. Arrays of
// another dimension count give no result (false, no error).
#include <cstdint>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"

class CArray;
class CExecContext;
class CXError;

// The reason named when an element cannot be held by a typed value.
constexpr int32_t kUelElementToTypedValue = 92;

bool bArrayToTexts(CArray& array, std::vector<CRefString>* pOut, CExecContext* pContext,
                   CXError* pError) noexcept;
// A type that a typed value cannot hold is a conversion failure (92).
bool bArrayToTypedValues(CArray& array, std::vector<CTypedValue>* pOut, CExecContext* pContext,
                         CXError* pError) noexcept;
bool bArrayToValuesOfType(CArray& array, uint16_t nType, std::vector<CTypedValue>* pOut,
                          CExecContext* pContext, CXError* pError) noexcept;
// Records of each element closed by one of type 0: text elements (16, 19)
// as they are, sharing the text; the others converted to nType.
bool bArrayToValueRecords(CArray& array, uint16_t nType, std::vector<CTypedValue>* pOut, CExecContext* pContext,
                          CXError* pError) noexcept;
