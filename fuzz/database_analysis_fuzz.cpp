// The analysis reader on any bytes. The first byte chooses the road: raw
// bytes as a whole file, or the rest as the body of a file of a version
// read from the next two bytes, with its header and a checksum that
// agrees, so that the body's readers are reached. What opens is walked:
// every file's description, its items, keys and full-text indexes, every
// link and group.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/errors/CXError.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/Checksum.h"
#include "tools/fixturekit/StoredFormats.h"

namespace {

void Walk(const CAnalysis& analysis, const std::vector<uint8_t>& bytes) {
  CAnalysisLink link;
  for (uint32_t i = 0; analysis.bGetLink(i, &link); ++i) {
    analysis.bGetFileRecord(link.sourceFile, nullptr);
    (void)link.nDeleteRule();
  }
  SAnalysisFileRecord record;
  for (const std::u16string& name : {std::u16string(u"A"), std::u16string(u"F"), analysis.Name()}) {
    analysis.bGetFileRecord(name, &record);
    if (CFileDescription* file = analysis.pFindFile(name)) {
      for (uint32_t n = 0; n < file->nGetItemCount(); ++n) {
        const CItemDescription* item = file->pGetItem(n);
        (void)item->nGetKeySize();
        (void)file->nGetKeyRank(n);
        file->pFindItem(item->Name());
      }
      (void)file->nGetStoredRecordSize();
      for (const CFullTextDescription& index : file->FullTextIndexes())
        for (const CItemDescription* item : index.Items()) file->nIndexOf(item);
      CFileDescription* copy = file->pCopy();
      file->bCompare(*copy, 0xFF, nullptr);
      copy->Release();
      file->Release();
    }
  }
  std::vector<std::u16string> names;
  analysis.bIsFileList(u"A,F", &names, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  std::vector<uint8_t> bytes;
  if (data[0] & 1) {
    bytes.assign(data + 1, data + size);
  } else {
    fixture::HeaderFields fields;
    fields.fileType = kAnalysisFileType;
    fields.contentVersion = uint16_t(data[1] | data[2] << 8);
    bytes = fixture::VersionedHeader(fields);
    bytes.insert(bytes.end(), data + 3, data + size);
    fixture::AppendU32(bytes, nChecksum32(data + 3, uint32_t(size - 3)));
  }
  CXError error;
  CAnalysis* analysis = CAnalysis::pOpenBytes(bytes.data(), bytes.size(), u"fuzz", &error, (data[0] & 2) != 0);
  if (analysis) {
    Walk(*analysis, bytes);
    analysis->Release();
  }
  return 0;
}
