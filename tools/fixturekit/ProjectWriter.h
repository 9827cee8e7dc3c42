#pragma once
// Writers of what a project element carries: the compiled project
// description (current layout, enciphered and packed with the description
// pass phrase behind the 2-byte outer version) and element code blocks
// enciphered and packed with the element code password.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fixturekit/StoredFormats.h"

namespace fixture {

struct DescriptionElementSpec {
  std::u16string name;
  std::u16string path;
  uint32_t kind = 0;
  uint32_t wordA = 0;
  uint64_t identifier = 0;
  uint16_t recordVersion = 2;  // 1: word C; 2: the name again
  uint32_t wordC = 1;
};

struct DescriptionComponentSpec {
  std::u16string name;
  uint32_t word = 0;
  std::vector<DescriptionElementSpec> elements;
};

// An entry of the file list: an external component the project uses.
struct DescriptionFileSpec {
  std::u16string path;
  std::u16string name;
  std::u16string path2;
  uint32_t word6 = 0;
  std::u16string path3;
  uint32_t includeWord = 1;
  std::u16string text;
  std::u16string guidText;
};

struct ProjectDescriptionSpec {
  uint16_t outerVersion = 378;
  uint16_t version = 378;
  std::vector<DescriptionElementSpec> elements;
  std::u16string folder;
  uint32_t catalogWord = 0;
  std::u16string analysisPath;
  std::vector<DescriptionComponentSpec> components;  // from version 339
  std::u16string firstWindow;
  std::u16string name;
  std::vector<DescriptionFileSpec> files;
};

// The bytes after the outer version, before encoding: the catalogue, the
// module part and the project fields up to the file list.
Bytes ProjectDescriptionContent(const ProjectDescriptionSpec& spec);
// The stored description: outer version, then the encoded content.
Bytes WriteProjectDescription(const ProjectDescriptionSpec& spec);

// A code block as library elements store it (block A).
Bytes EncodeElementCode(const Bytes& plain);

// A language part of a compiled element file: u16 layout, then the data,
// packed and enciphered with the execution-part password from layout 4 on.
Bytes WriteLanguagePart(uint16_t version, const Bytes& data);

// The stored type records of a library's code: u32 version, u32 count,
// then per record u32 kind, two texts and u32 position, enciphered and
// packed with the element code password.
struct TypeRecordSpec {
  uint32_t kind = 1;
  std::u16string first;
  std::u16string second;
  uint32_t position = 0;
};
Bytes WriteTypeRecords(uint32_t version, const std::vector<TypeRecordSpec>& records);

// The execution-part file of a compiled class (file type 0xC0002): header,
// u32 cipher mode, u32 pack mode, u32 length, the part's stored form
// (enciphered and packed with the stream pass phrase when encoded).
Bytes WriteExecutionPartFile(const Bytes& part, bool encoded);
// The code file of a compiled class (file type 0xC0001): header, then the
// code directory as it stands.
Bytes WriteClassCodeFile(const Bytes& directory);

} // namespace fixture
