// The data file reader on any bytes. The first byte chooses the road: the
// rest as a whole data file; the rest as changes (a 16-bit offset and a
// byte, three bytes each) to a sound file with records and a free chain,
// so that the counters, slots and links behind the enciphered header are
// reached; or the rest as a plain description block with a checksum that
// agrees, read at the 1252 and the UTF-8 levels and written again. What
// opens is walked: the free chain, the records and their stamps, a new
// record and a deletion, the header rewritten, a compaction pass.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/DataFileLayout.h"
#include "database/localfile/DescriptionBlock.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/records/RecordBuffer.h"
#include "fuzz/support/FuzzDeviceRoot.h"

namespace {

const std::u16string kPath = u"\\fuzz.fic";

CFileDescription* MakeDescription() {
  auto* file = new CFileDescription();
  file->SetName(u"Fuzz");
  for (const auto& [name, type, size] : {std::tuple{u"Name", 2u, 10u}, std::tuple{u"Id", 24u, 8u}}) {
    auto* item = new CItemDescription(name, type, size);
    file->AddItem(item);
    item->Release();
  }
  return file;
}

// A file of five records, 2 and 4 deleted.
std::vector<uint8_t> SoundFile() {
  static const std::vector<uint8_t> bytes = [] {
    CFileDescription* description = MakeDescription();
    const uint8_t key[kRecordKeySize] = {1, 2, 3};
    {
      CDataFile file(description);
      file.Create(kPath, key);
      SAccessContext context;
      for (int i = 0; i < 5; ++i) {
        CRecordBuffer* record = CRecordBuffer::pCreate(*description);
        file.AddRecord(context, *record, 0);
        if (i == 1 || i == 3) file.DeleteRecord(context, *record);
        record->Release();
      }
    }
    description->Release();
    return ReadFuzzFile("fuzz.fic");
  }();
  return bytes;
}

void Walk(CDataFile& file) {
  SAccessContext context;
  try {
    file.CheckFreeChain();
  } catch (const _CXErrorModule7&) {
  }
  const int64_t slots = (file.Stream().nGetLength() - file.nGetDataStart()) / file.nGetSlotSize();
  for (int64_t n = 1; n <= slots && n <= 16; ++n) {
    try {
      CRecordBuffer* record = file.ReadRecord(context, n, nullptr);
      (void)file.nRecordState(n);
      record->Release();
      uint16_t counter = 0;
      uint32_t time = 0;
      uint8_t state = 0;
      file.AccessHeaderStamps(n, &counter, &time, &state, kStampsRead);
    } catch (const _CXErrorModule7&) {
    } catch (const CXException_EOF&) {
    }
  }
  (void)file.nNearestActive(3);
  CRecordBuffer* record = CRecordBuffer::pCreate(*file.pGetDescription());
  try {
    file.AddRecord(context, *record, 0);
    file.DeleteRecord(context, *record);
    file.PurgeCrossedOut(context);
    file.RewriteHeader(nullptr);
    int64_t top = slots, from = 0;
    bool moved = false;
    for (int64_t n = 1; n <= 16 && file.FillFromTop(context, *record, n, &top, &from, &moved); ++n) {
    }
  } catch (const _CXErrorModule7&) {
  } catch (const CXException_EOF&) {
  }
  record->Release();
}

// Whatever was read is written again (in the form of the minor version
// the writer stores) and reads back.
void WrittenAgain(const SDescriptionBlock& block, uint32_t version) {
  const uint32_t written = nVersionWord(nFeatureLevel(version));
  CBinaryStream out;
  if (!BuildDescriptionBlock(block, written, out)) return;
  SDescriptionBlock again;
  if (ReadDescriptionBlock(out.pData(), out.nSize(), written, &again) != 0) __builtin_trap();
  again.description->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FuzzDeviceRoot();
  const uint8_t road = data[0] % 3;
  std::vector<uint8_t> bytes(data + 1, data + size);
  if (road == 2) {
    bytes.insert(bytes.begin(), 2, 0);
    if (bytes.size() > 2) {
      const uint16_t checksum = wChecksum16(bytes.data() + 2, uint32_t(bytes.size() - 2));
      bytes[0] = uint8_t(checksum);
      bytes[1] = uint8_t(checksum >> 8);
    }
    SDescriptionBlock block;
    for (const uint32_t version : {0x50003u, 0x50019u, 0xA0019u}) {
      if (ReadDescriptionBlock(bytes.data(), uint32_t(bytes.size()), version, &block) == 0) {
        (void)block.description->nGetStoredRecordSize();
        WrittenAgain(block, version);
        block.description->Release();
      }
    }
    return 0;
  }
  if (road == 1) {
    std::vector<uint8_t> sound = SoundFile();
    for (size_t i = 0; i + 3 <= bytes.size(); i += 3) {
      const size_t at = size_t(bytes[i] | bytes[i + 1] << 8);
      if (at < sound.size()) sound[at] = bytes[i + 2];
    }
    bytes = sound;
  }
  WriteFuzzFile("fuzz.fic", bytes);
  CDataFile file(nullptr);
  try {
    file.Open(kPath, false);
    Walk(file);
  } catch (const _CXErrorModule7&) {
  }
  return 0;
}
