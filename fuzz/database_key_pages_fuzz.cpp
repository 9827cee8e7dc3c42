// The index tree's page and header readers on damaged trees: a sound index
// file holding one tree of 400 keys (two levels) and its statistics gets
// the input's changes (a 16-bit offset and a byte, three bytes each), then
// is walked, searched, checked, estimated and changed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/DataFileLayout.h"
#include "database/localfile/IndexFile.h"
#include "database/localfile/IndexTree.h"
#include "database/localfile/LocalFileErrors.h"
#include "fuzz/support/FuzzDeviceRoot.h"

namespace {

const std::u16string kPath = u"\\fuzz.ndx";

CFileDescription* Description() {
  auto* description = new CFileDescription();
  auto* item = new CItemDescription(u"A", 5, 4, 1, kKeyWithDuplicates);
  description->AddItem(item);
  item->Release();
  description->FinishLayout();
  return description;
}

// The file is built on the first call only. Each call returns a copy, so a caller can damage its
// bytes without changing the next input's start.
std::vector<uint8_t> SoundFile() {
  static const std::vector<uint8_t> bytes = [] {
    CFileDescription* description = Description();
    {
      CDataFile data(description);
      CIndexFile index;
      index.CreateIndexFile(kPath, *description, data);
      CPageCache cache(0, 1000);
      CIndexTree tree(cache, nullptr);
      auto loader = CIndexTree::BeginBulkBuild(tree, index, 4, false, false, 0);
      tree.InitKeyStatistics(400, 100);
      // Keys go in ascending, three records to a value: n = 15, 16 and 17 give key 5 to records
      // 16, 17 and 18. The last value, 133, has record 400 alone.
      for (uint32_t n = 0; n < 400; ++n) {
        uint8_t key[4];
        Store32(key, n / 3);
        tree.BulkAddKey(*loader, key, n + 1);
      }
      // The root is known only once the bulk build has ended; the fuzz entry gets it back through
      // nKeyRoot(0).
      index.SetKeyRoot(0, tree.llEndBulkBuild(*loader, 7));
      index.EndBuild();
    }
    description->Release();
    return ReadFuzzFile("fuzz.ndx");
  }();
  return bytes;
}

void Exercise(CIndexFile& index, CIndexTree& tree) {
  index.BeginAccess(kAccessModeRead, kAccessFewRetries);
  // A failed check is dropped here so that the damaged tree is still walked; an error from a later
  // step leaves Exercise and ends the run.
  try {
    tree.CheckIntegrity();
  } catch (const _CXErrorModule7&) {
  }
  CKeyCursor cursor;
  int64_t record = -1;
  if (tree.bReadFirstLast(&record, &cursor, false)) {
    // The step limit exceeds the 400 entries built, and stops a walk that damaged links would keep
    // going round.
    for (int steps = 0; steps < 1000 && tree.nMove(&record, cursor, 1, 1, steps % 2 == 1, nullptr) == 1; ++steps) {
    }
  }
  const uint8_t key[8] = {5, 0, 0, 0, 16, 0, 0, 0};
  tree.nSeek(&record, &cursor, key, true, 0, 4, false, false, kSearchEqual);
  tree.nPositionPerMille(cursor, 1042);
  tree.llGotoPerMille(cursor, 500, 1041);
  int64_t count = 0, repeats = 0, estimate = 0;
  tree.bEstimate(&count, &repeats, &estimate, key, 4, nullptr, 0);
  index.EndRead();
  index.BeginAccess(kAccessModeModify, kAccessFewRetries);
  // Record 1000 is outside the built 1 to 400, so this entry is new, while record 16 under key 5
  // was in the sound tree.
  tree.InsertKey(key, 1000, &cursor);
  tree.DeleteKey(key, 16);
  index.EndModification();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzDeviceRoot();
  std::vector<uint8_t> bytes = SoundFile();
  // The offset is low byte first: 44, 1, 255 sets byte 300 to 255. Offsets past the end and one or
  // two leftover bytes are ignored.
  for (size_t i = 0; i + 3 <= size; i += 3) {
    const size_t at = size_t(data[i] | data[i + 1] << 8);
    if (at < bytes.size()) bytes[at] = data[i + 2];
  }
  WriteFuzzFile("fuzz.ndx", bytes);
  CIndexFile index;
  CPageCache cache(size % 2 ? 100000 : 0, 1000);
  CIndexTree tree(cache, nullptr);
  try {
    index.Open(kPath, false);
    tree.Open(index, index.nKeyRoot(0), false, false);
    Exercise(index, tree);
  } catch (const _CXErrorModule7&) {
  }
  return 0;
}
