/*
 * Keeps the versioned data of a record per language: bReadLanguagePart appends a part and
 * pPartOfLanguage finds one.
 */
#include "vm/project/LanguageParts.h"

const SLanguagePart* SLanguagePartRecord::pPartOfLanguage(uint32_t language) const noexcept {
  for (const SLanguagePart& part : parts)
    if (part.language == language) return &part;
  return nullptr;
}

bool bReadLanguagePart(SLanguagePartRecord& record, const uint8_t* bytes, uint32_t size, uint32_t language) {
  if (!bytes || size < 2) return false;
  // Low byte first: the bytes 02 01 give 0x0102, which is 258.
  const uint16_t version = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
  if (version == 0 || version > kLanguagePartNewestVersion) return false;
  SLanguagePart part;
  part.language = language;
  part.version = version;
  part.data.assign(bytes + 2, bytes + size);
  // A language read twice is stored twice, and pPartOfLanguage answers the earlier part.
  record.parts.push_back(std::move(part));
  return true;
}
