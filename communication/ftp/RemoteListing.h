#pragma once
// A machine-readable folder listing (MLSD): one entry a line, its facts
// ("type=file;size=120;") then a blank and its name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ftp {

struct ListedEntry {
  std::string name;
  bool folder = false;
  uint64_t size = 0;  // a file's size
};

enum class ListingFault {
  kNone,
  kMalformed,   // a line without facts or a type, or a file without a size
  kUnsafeName,  // a name that could leave the local folder (see bIsSafeEntryName)
};

struct ParsedListing {
  std::vector<ListedEntry> entries;  // files and folders, in listing order
  ListingFault fault = ListingFault::kNone;
  std::string faulty;  // the unsafe name, or the malformed line
};

// Whether a listed name names one entry inside its folder: not empty, not
// "." or "..", and holding no "/", "\", CR, LF or NUL.
bool bIsSafeEntryName(std::string_view name);

// Reads a listing. The folder's own and its parent's entries, and entries
// of other kinds (links, devices), are left out. The first fault ends it.
ParsedListing ParseMachineListing(std::string_view text);

}  // namespace ftp
