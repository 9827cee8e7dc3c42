// The project description reader on arbitrary bytes: as stored, and as the
// plain content behind an outer version (encoded first, so that the fuzzer
// reaches the fields), never reads outside the data nor crashes, and its
// file list never holds two entries of one path or one name.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  CXError error;
  CProjectDescription stored;
  stored.bReadFromPart(data + 1, static_cast<uint32_t>(size - 1), error);

  CBinaryStream stream;
  stream.Init(1, 1, 0, 0, nullptr);
  stream.SetPassword(secrets::DescriptionPassPhrase().c_str());
  stream.SetPlainPrefix(2);
  stream.WriteInt16(static_cast<uint16_t>(317 + data[0] % 195));
  stream.WriteBytes(data + 1, static_cast<uint32_t>(size - 1));
  const uint32_t n = stream.nGetEncoded();
  CProjectDescription plain;
  CXError plainError;
  plain.bReadFromPart(stream.pData(), n, plainError);
  CheckFileList(stored);
  CheckFileList(plain);
  return 0;
}
