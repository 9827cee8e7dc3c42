#pragma once
// Writers of code directories (marker 0xDEC0) and of the declarations block
// they carry, written from the documented layouts alone.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fixturekit/StoredFormats.h"

namespace fixture {

struct DirectoryEntry {
    uint64_t objectId = 0x1122334455667788ull;
    uint32_t codeId = 0x000B0001;
    std::u16string name;
    std::u16string secondName;
    uint32_t codeOffset = 0;
    uint32_t codeSize = 0;
    uint32_t settings[5] = {0, 100, 100, 1, 0};  // words 2 to 6
    uint32_t flags = 0;
    Bytes blob;
    uint16_t entryWord = 0;
    uint64_t baseObjectId = 0;
    uint32_t entryWord2 = 0;
};

struct CodeDirectorySpec {
    uint16_t version = 11;
    uint16_t entryVersion = 18;  // written from version 11 on
    uint32_t libraryWord = 0;
    std::vector<DirectoryEntry> entries;
    Bytes extra;     // the part behind the entries (version 9 on)
    Bytes codeData;  // the blocks the entries point into
};

Bytes WriteCodeDirectory(const CodeDirectorySpec& spec);

struct Declaration {
    std::u16string name;
    uint16_t tag = 36;
    Bytes body;
};

struct DeclarationsSpec {
    uint32_t version = 3;
    uint32_t kindWord = 0;  // the chunk header's oldest reader
    std::u16string sourceName = u"COL_Util";
    uint32_t sourceKind = 7;
    std::vector<Declaration> declarations;
    uint32_t characterMode = 3;
    uint32_t attributeWord = 0;
};

Bytes WriteDeclarationsBlock(const DeclarationsSpec& spec);

} // namespace fixture
