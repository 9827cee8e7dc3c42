// The launcher's readers of its program file on arbitrary bytes: the
// resource trailer and directory at the end of the file, and the application
// record at the start of the input, and the library list block. Every entry found lies inside the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "launcher/resources/InfoExeRecord.h"
#include "launcher/resources/LibraryListBlock.h"
#include "launcher/resources/ResourceDirectory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  launcher::InfoExeRecord record;
  launcher::bReadInfoExeRecord(data, size, &record);
  std::vector<launcher::LibraryListEntry> libraries;
  launcher::bReadLibraryListEntries(data, size, &libraries);
  launcher::ResourceTrailer trailer;
  if (!launcher::bReadResourceTrailer(data, size, size, &trailer)) return 0;
  const size_t start = size_t(trailer.directoryOffset);
  std::vector<launcher::ResourceEntry> entries;
  if (!launcher::bReadResourceDirectory(data + start, size - start, size, &entries)) return 0;
  for (const launcher::ResourceEntry& entry : entries) {
    if (entry.offset + entry.size > start) abort();
    launcher::FindResourceEntry(entries, entry.type, entry.name);
  }
  return 0;
}
