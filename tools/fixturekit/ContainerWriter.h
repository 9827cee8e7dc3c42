#pragma once
// Writer of library containers (the KVL kind) for tests and example files,
// from the documented layout: the versioned header of type 0xD0001, the
// format version and flags, the information block, the directory and the
// data area. Every field that the chosen version carries is written; the
// 14-byte gap of versions below 302 is left before the data area.
//
// The information block (always) and the directory (versions above 6) are
// stored packed and enciphered with the container password; so are the
// main parts of elements flagged 0x80 (packed) and 0x40 (enciphered), and,
// below version 5, every main part when the container flag 0x1 is set. The
// packing and the cipher are the common library's.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fixturekit/StoredFormats.h"

namespace fixture {

struct KvlPart {
  uint32_t language = 0;
  Bytes data;  // as read back; stored encoded when the element asks for it
};

struct KvlExtra {
  std::u16string text1;
  uint32_t number1 = 0;
  std::u16string text2;
  uint32_t number2 = 0;
  uint32_t number3 = 0;
};

struct KvlElement {
  std::u16string name;
  std::u16string path;
  uint32_t kind = 0;
  uint32_t flags = 0;
  std::vector<KvlPart> mainParts;
  uint64_t identifier = ~0ull;
  std::vector<KvlPart> secondParts;
  Bytes blockA, blockB, blockC;
  uint32_t number = 0;
  std::u16string qualifier;
  bool hasExtra = false;  // an empty extra record (length 4) otherwise
  KvlExtra extra;
  // Bytes appended to the entry (versions from 30), as a later format would.
  Bytes entryTail;
};

struct KvlContainer {
  uint32_t version = 704;
  uint32_t flags = 0;
  bool withInfo = true;  // false: L1 = 0
  std::u16string texts[16];  // info texts 1 to 15
  Bytes data1, libraryList, data3, data2;  // data2 lives in the data area
  uint32_t requiredRuntime = 2000;
  uint32_t numberA = 0, numberB = 0, numberC = 0, numberD = 0, numberE = 0, numberF = 0, numberH = 0,
           numberI = 0;
  uint64_t stamp = 0;
  std::u16string shortText;
  std::u16string identity = u"00000000000000000000000000000000";  // 32 hexadecimal digits
  uint32_t options = 0;
  uint16_t smallNumbers[3] = {};
  uint64_t valueG = 0;
  std::vector<uint32_t> numberList;
  uint32_t characterMode = 2, attributeWord = 16;
  uint64_t auxiliaryOffset = 0;
  Bytes trailer;  // the L3 bytes the reader skips
  std::vector<KvlElement> elements;
};

// The container's bytes; they do not depend on where the container is put
// (offsets count from its own data area).
Bytes WriteContainer(const KvlContainer& container);

// The plain bytes of the information block and of the directory, before
// encoding (for golden vectors).
Bytes ContainerInfoBytes(const KvlContainer& container);
Bytes ContainerDirectoryBytes(const KvlContainer& container);

// Encoding of the stored blocks: packed and/or enciphered with the
// container password.
Bytes EncodeContainerBlock(const Bytes& plain, bool pack, bool cipher);

// A project element file as a storage-kind-5 element holds it: the
// versioned header of the file type, format word 1 and one saved version
// (header version 1.0) with the parts, each of the given kind.
struct ElementFilePart {
  uint8_t kind = 0;
  Bytes data;
};
Bytes WriteElementFile(uint32_t fileType, const std::vector<ElementFilePart>& parts);

} // namespace fixture
