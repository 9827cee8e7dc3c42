#pragma once
// The registry of language parts a project's loaded elements bring: one
// record per element (found by physical name, or by a key pair and the
// owning container), each holding the parts read so far, one per language.
#include <cstdint>
#include <string>
#include <vector>

class CLibraryContainer;
class CProject;

// Newest language part layout understood.
inline constexpr uint16_t kLanguagePartNewestVersion = 7;

struct SLanguagePart {
  uint32_t language = 0;
  uint16_t version = 0;
  std::vector<uint8_t> data;  // the part after its version word
};

struct SLanguagePartRecord {
  CLibraryContainer* owner = nullptr;
  CProject* project = nullptr;
  uint32_t key1 = 0;
  uint32_t key2 = 0;
  std::u16string physicalName;
  uint32_t value = 0;
  std::vector<SLanguagePart> parts;
  int32_t current = -1;

  const SLanguagePart* pPartOfLanguage(uint32_t language) const noexcept;
};

// Layouts from this one on are packed and enciphered after the version word.
inline constexpr uint16_t kLanguagePartFirstEncoded = 4;

// Takes a part of kind 3 (u16 version, then the data; from layout 4 on the
// data decoded with the execution-part password) into the record; false for
// an empty part, a version above the newest understood or data that does
// not decode.
bool nReadLanguagePart(SLanguagePartRecord& record, const uint8_t* bytes, uint32_t size, uint32_t language);
// The same for the plain layouts (1 to 3) only: the data is taken as it stands.
bool bReadLanguagePart(SLanguagePartRecord& record, const uint8_t* bytes, uint32_t size, uint32_t language);
