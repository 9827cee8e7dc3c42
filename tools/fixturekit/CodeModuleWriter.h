#pragma once
// Writer of compiled code blocks (magic 0x0CB1) for tests and example files,
// written from the documented block layout alone: both header layouts (4-byte
// string slots below version 400, 8-byte slots from 400), the three string
// record forms (8-bit below 510, UTF-16 with 16-bit lengths for 510 and 511,
// 32-bit record headers from 512), string chains, variable tables, the line
// and names section, the tables read by index and nested blocks.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fixture {

using CodeBytes = std::vector<uint8_t>;

struct CodeVariable {
    std::u16string name;
    // Second name slot (from version 521); empty: the name with its ASCII
    // letters upper-cased.
    std::u16string folded;
    uint16_t parameter = 0xFFFF;
    uint8_t declarationFlags = 0;
    // A value type in its stream form (u16 code, then its parameters).
    CodeBytes valueType = {8, 0};
};

struct CodeModuleSpec {
    uint16_t version = 600;
    CodeBytes byteCode = {0x01, 0x02, 0x03, 0x04};
    // Text operands of the byte code: (byte-code offset of a slot-wide
    // operand, its text). Each joins its text's string chain, so loading
    // makes the operand the text's address.
    std::vector<std::pair<uint32_t, std::u16string>> codeTexts;
    // The same with 8-bit records (code page 1252, bit 28) from version 512,
    // whatever ansiTexts says.
    std::vector<std::pair<uint32_t, std::u16string>> ansiCodeTexts;
    uint8_t mandatory = 0;
    uint8_t declared = 0;
    uint8_t flags = 0;  // bit 0 set automatically when there are globals
    std::vector<CodeVariable> locals;
    std::vector<CodeVariable> globals;
    // Stored global count; -1 the number of globals. When it is larger, the
    // table ends with 0xAFAF.
    int32_t globalCount = -1;

    std::u16string headerName;
    bool withNames = true;
    std::vector<std::pair<uint32_t, uint32_t>> lines;  // (line, byte-code offset)
    uint64_t objectId = 0x1122334455667788ull;
    uint32_t codeId = 0x000B0001;
    uint32_t elementKind = 2;
    std::u16string elementName = u"FEN_Main";
    std::u16string fullName = u"FEN_Main.PROCEDURE.Go";
    // From version 512: write texts as 8-bit code page 1252 (bit 28).
    bool ansiTexts = false;

    uint64_t headerValue = ~0ull;
    uint32_t exitOffset = 0;
    uint32_t interpreterWords[2] = {0, 0};
    uint32_t valueListSlots = 0;
    int32_t elementRefs = 0;   // entries written (zero-filled); -1 no section
    int32_t callTargets = 0;   // entries written (zero-filled); -1 no section
    CodeBytes callTargetData;  // the entries' first bytes (the rest zero-filled)
    bool opaque = true;
    // Return type section (from version 300) holding this value type: a
    // plain value type below format 2, the list form from format 2 on.
    CodeBytes returnType;
    uint32_t returnTypeFormat = 0;
    std::vector<CodeBytes> nested;  // complete blocks (version 600)
    bool nestedTopBit = false;      // count written with its top bit set
};

// The whole block.
CodeBytes WriteCodeModule(const CodeModuleSpec& spec);

// Header positions of the block written for a version.
struct CodeHeaderLayout {
    uint32_t slot;       // string slot width
    uint32_t headerValue;
    uint32_t callTargets;
    uint32_t exitOffset;
    uint32_t returnType;
    uint32_t nested;
    uint32_t valueListSlots;
    uint32_t size;
};
CodeHeaderLayout CodeHeaderFor(uint16_t version);

} // namespace fixture
