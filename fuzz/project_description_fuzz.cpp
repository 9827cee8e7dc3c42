// The project description reader on arbitrary bytes: as stored, and as the
// plain content behind an outer version of each layout (encoded first, so
// that the fuzzer reaches the fields), never reads outside the data nor
// crashes; its file list never holds two entries of one path or one name,
// and its module part reads back as it was written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/security/Secrets.h"
#include "vm/code/containers/LibraryContainer.h"
#include "vm/code/project/ProjectDescription.h"

namespace {

void CheckFileList(const CProjectDescription& description) {
  const auto& entries = description.FileEntries();
  if (entries.size() != description.ExternalComponents().size()) std::abort();
  for (size_t i = 0; i < entries.size(); ++i)
    for (size_t j = i + 1; j < entries.size(); ++j)
      if (bSameText(entries[i].path.c_str(), entries[j].path.c_str()) ||
          bSameText(entries[i].name.c_str(), entries[j].name.c_str()))
        std::abort();
}

void CheckModulePart(const CProjectDescription& description) {
  CBinaryStream stream;
  if (!description.bWriteModulePart(stream, 0)) return;
  stream.bSetPosition(0);
  CProjectDescription back;
  back.SetFolder(description.Folder());
  CXError error;
  if (!back.bReadModulePart(stream, 378, error) || back.nPairedValue() != description.nPairedValue()) std::abort();
}

// The content behind the outer version, stored as that version stores it.
void ReadContent(uint16_t outer, const uint8_t* data, size_t size) {
  CBinaryStream stream;
  if (outer > 14) {
    stream.Init(1, 1, 0, 0, nullptr);
    stream.SetPassword(secrets::DescriptionPassPhrase().c_str());
    stream.SetPlainPrefix(2);
  }
  stream.WriteInt16(outer);
  stream.WriteBytes(data, static_cast<uint32_t>(size));
  const uint32_t n = outer > 14 ? stream.nGetEncoded() : stream.nSize();
  CProjectDescription description;
  CXError error;
  if (description.bReadFromPart(stream.pData(), n, error)) CheckModulePart(description);
  CheckFileList(description);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  CXError error;
  CProjectDescription stored;
  stored.bReadFromPart(data + 1, static_cast<uint32_t>(size - 1), error);
  CheckFileList(stored);
  ReadContent(static_cast<uint16_t>(317 + data[0] % 195), data + 1, size - 1);
  ReadContent(static_cast<uint16_t>(5 + data[0] % 312), data + 1, size - 1);
  return 0;
}
