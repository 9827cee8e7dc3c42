// The index file header reader on any bytes: the first byte chooses whether
// the rest is a whole file or changes (a 16-bit offset and a byte, three
// bytes each) to a sound file with two keys. What opens is taken through a
// read and a modification bracket.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/IndexFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "fuzz/support/FuzzDeviceRoot.h"

namespace {

const std::u16string kPath = u"\\fuzz.ndx";

std::vector<uint8_t> SoundFile() {
  static const std::vector<uint8_t> bytes = [] {
    auto* description = new CFileDescription();
    for (const char16_t* name : {u"A", u"B"}) {
      auto* item = new CItemDescription(name, 5, 4, 1, kKeyWithDuplicates);
      description->AddItem(item);
      item->Release();
    }
    description->FinishLayout();
    {
      CDataFile data(description);
      CIndexFile index;
      index.CreateIndexFile(kPath, *description, data);
      index.SetKeyRoot(1, 200);
      index.EndBuild();
    }
    description->Release();
    return ReadFuzzFile("fuzz.ndx");
  }();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FuzzDeviceRoot();
  std::vector<uint8_t> bytes(data + 1, data + size);
  if (data[0] % 2 == 1) {
    std::vector<uint8_t> sound = SoundFile();
    for (size_t i = 0; i + 3 <= bytes.size(); i += 3) {
      const size_t at = size_t(bytes[i] | bytes[i + 1] << 8);
      if (at < sound.size()) sound[at] = bytes[i + 2];
    }
    bytes = sound;
  }
  WriteFuzzFile("fuzz.ndx", bytes);
  CIndexFile index;
  try {
    index.Open(kPath, false);
    index.BeginAccess(kAccessModeRead, kAccessFewRetries);
    index.EndRead();
    index.BeginAccess(kAccessModeModify, kAccessFewRetries);
    for (uint32_t k = 0; k < index.nKeyCount(); ++k) (void)index.nKeyRoot(k);
    index.MarkChanged();
    index.WriteKeyRoots();
    index.EndModification();
  } catch (const _CXErrorModule7&) {
  }
  return 0;
}
