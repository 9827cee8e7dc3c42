#pragma once
// Writer of class blocks of compiled code, versions 81 to 95, from the
// documented layout: tagged sub-blocks for the header, bases, member
// variables, methods, constants and properties, with sizes and offsets for
// the memory layout variants 0, 1, 3, 6 and 7.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fixturekit/StoredFormats.h"

namespace fixture {

// One value per layout variant 0-7 (2, 4 and 5 are not stored).
using ClassLayout = std::array<uint32_t, 8>;
// The same value for every variant.
ClassLayout SameLayout(uint32_t value);

// Raw parts that the block embeds as they are: a value type (u16 code and
// its parameters), a tagged typed value, an attribute chunk (u32 size, then
// the u32 count and the records). An empty attribute part is written as the
// empty chunk.
struct ClassBlockBase {
    std::u16string name;
    uint8_t access = 2;
};

struct ClassBlockVariable {
    std::u16string name;
    uint8_t flags = 2;
    Bytes valueType = {8, 0};
    ClassLayout offsets{};
    Bytes attributes;
};

struct ClassBlockOverload {
    uint64_t codeId = 0;
    uint32_t kindWord = 0;
};

struct ClassBlockMethod {
    std::u16string name;
    uint64_t codeId = 0;
    uint32_t kindWord = 0;
    uint8_t flags = 2;
    Bytes attributes;
    std::vector<ClassBlockOverload> overloads;  // written from version 92
};

struct ClassBlockConstant {
    std::u16string name;
    uint8_t flags = 2;
    Bytes value;  // tagged typed value
};

struct ClassBlockProperty {
    std::u16string name;
    uint64_t codeId = 0;
    Bytes valueType = {8, 0};
    uint8_t getterAccess = 2;
    uint8_t setterAccess = 2;
    uint32_t extra = 0;
    Bytes attributes;
};

struct ClassBlock {
    uint16_t version = 95;
    uint16_t requiredReader = 81;  // written from version 82
    std::u16string name;
    uint64_t codeId = 0;
    ClassLayout instanceSizes{};  // written from version 85
    ClassLayout baseSizes{};
    Bytes attributes;             // written from version 90
    std::vector<ClassBlockBase> bases;
    std::vector<ClassBlockVariable> variables;
    std::vector<ClassBlockMethod> methods;
    std::vector<ClassBlockConstant> constants;
    std::vector<ClassBlockProperty> properties;  // written from version 87
    // Bytes a newer compiler added: written before every end offset points.
    uint32_t paddingBeforeEnds = 0;
};

// The block, as it stands at the start of its stream (end offsets count
// from the first byte of the result).
Bytes ClassBlockBytes(const ClassBlock& block);

// Tagged typed value of a signed 32-bit integer.
Bytes TypedValueInt32(int32_t value);
// The empty attribute chunk.
Bytes EmptyAttributes();

} // namespace fixture
