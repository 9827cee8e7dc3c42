#pragma once
// Writers of what a project element carries: the compiled project
// description (DescriptionWriter.h) and element code blocks enciphered and
// packed with the element code password.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fixturekit/DescriptionWriter.h"
#include "tools/fixturekit/StoredFormats.h"

namespace fixture {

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
