#pragma once
// The stored form of an attribute list, as the machine reads it for locals,
// class members and classes: its size, the count of attributes, then each
// one's identifier, the length of its value and the value (an integer in 32
// bits, a text in 16-bit units, nothing for a flag).
#include <memory>
#include <vector>

#include "compiler/attributes/AttributeValue.h"

class CBinaryStream;

using AttributeValues = std::vector<std::unique_ptr<CAttributeValue>>;

void WriteAttributeList(CBinaryStream& stream, const AttributeValues& values) noexcept;
