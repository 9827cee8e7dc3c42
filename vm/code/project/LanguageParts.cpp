/*
 * Turns the raw bytes of a language part into an entry of a record. The leading version word picks
 * the path: layouts 1 to 3 are copied as they stand, 4 to 7 are decoded through a stream, and any
 * other is refused. The record changes only once the body is in hand, so a failed read leaves it
 * as it was.
 */
#include "vm/code/project/LanguageParts.h"

#include "common/binarystream/BinaryStream.h"
#include "common/security/Secrets.h"

namespace {

// The plain bytes of an encoded part body; false when it does not decode.
bool bDecodePart(const uint8_t* bytes, uint32_t size, std::vector<uint8_t>& plain) {
  CBinaryStream stream;
  if (!stream.Init(1, 1, 0, 0, nullptr) || !stream.SetPassword(secrets::ExecutionPartPassword().c_str()) ||
      size == 0 || !stream.WriteEncodedBytes(bytes, size))
    return false;
  // The rewind gives the number of plain bytes now in the stream, which sizes the output.
  const uint32_t length = stream.nRewind();
  if (length == 0) return false;
  plain.resize(length);
  return stream.ReadBytes(plain.data(), length);
}

// Low byte first: 04 00 gives 4. Null or fewer than two bytes give 0, which both readers refuse.
uint16_t nPartVersion(const uint8_t* bytes, uint32_t size) {
  return bytes && size >= 2 ? static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)) : 0;
}

void AddPart(SLanguagePartRecord& record, uint32_t language, uint16_t version, std::vector<uint8_t> data) {
  SLanguagePart part;
  part.language = language;
  part.version = version;
  part.data = std::move(data);
  record.parts.push_back(std::move(part));
}

}  // namespace

// Parts are appended without a check for duplicates, so the first one read for a language wins.
const SLanguagePart* SLanguagePartRecord::pPartOfLanguage(uint32_t language) const noexcept {
  for (const SLanguagePart& part : parts)
    if (part.language == language) return &part;
  return nullptr;
}

bool bReadLanguagePart(SLanguagePartRecord& record, const uint8_t* bytes, uint32_t size, uint32_t language) {
  const uint16_t version = nPartVersion(bytes, size);
  if (version == 0 || version >= kLanguagePartFirstEncoded) return false;
  AddPart(record, language, version, std::vector<uint8_t>(bytes + 2, bytes + size));
  return true;
}

bool nReadLanguagePart(SLanguagePartRecord& record, const uint8_t* bytes, uint32_t size, uint32_t language) {
  const uint16_t version = nPartVersion(bytes, size);
  if (version < kLanguagePartFirstEncoded) return bReadLanguagePart(record, bytes, size, language);
  if (version > kLanguagePartNewestVersion) return false;
  std::vector<uint8_t> plain;
  // The version check has ruled out sizes below 2, so the subtraction cannot wrap.
  if (!bDecodePart(bytes + 2, size - 2, plain)) return false;
  AddPart(record, language, version, std::move(plain));
  return true;
}
