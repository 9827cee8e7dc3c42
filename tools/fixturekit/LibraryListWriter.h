#pragma once
// Writers of the library list block of a container's information block and
// of the library list the launcher hands over, from the documented layouts.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fixturekit/StoredFormats.h"

namespace fixture {

struct LibraryListRecord {
  std::u16string name;
  std::u16string path;
  std::u16string third;  // the declared version
  uint32_t number = 0;   // the on-demand marker
  uint32_t flags = 0;    // written from version 2
  std::u16string identity = u"00000000000000000000000000000000";  // written from version 3
  Bytes tail;            // fields a later version appends
};

// version u32, count u32, then each record behind its own size word.
Bytes WriteLibraryList(uint32_t version, const std::vector<LibraryListRecord>& records);

// The launcher's list of library container names: u32, u32 count, then per
// name u32 and the text, packed and enciphered with the container password.
Bytes WriteLauncherLibraryList(const std::vector<std::u16string>& names);

} // namespace fixture
