#include "vm/startup/components/LibraryListBlock.h"

#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/strings/StringCodePages.h"
#include "common/text/Utf8.h"
#include "vm/startup/components/ComponentManager.h"

namespace {

// Reads forwards through the block; every read checks the bytes left.
class CListCursor {
 public:
  CListCursor(const uint8_t* block, size_t size) : m_p(block), m_end(block + size) {}
  bool bByte(uint8_t* value) {
    if (m_p == m_end) return false;
    *value = *m_p++;
    return true;
  }
  bool bWord(uint16_t* value) {
    if (m_end - m_p < 2) return false;
    *value = uint16_t(m_p[0] | (m_p[1] << 8));
    m_p += 2;
    return true;
  }
  bool bSkip(size_t n) {
    if (size_t(m_end - m_p) < n) return false;
    m_p += n;
    return true;
  }
  // The bytes up to the next zero byte, which is passed.
  bool bName(const char** text, size_t* length) {
    const void* zero = std::memchr(m_p, 0, size_t(m_end - m_p));
    if (!zero) return false;
    *text = reinterpret_cast<const char*>(m_p);
    *length = size_t(static_cast<const uint8_t*>(zero) - m_p);
    m_p += *length + 1;
    return true;
  }

 private:
  const uint8_t* m_p;
  const uint8_t* m_end;
};

void Refuse(CXError* error, uint32_t number, const char16_t* detail) {
  if (!error) return;
  error->SetError(VmModuleInfo(), number);
  error->AddText(detail);
}

constexpr char16_t kBadHeader[] = u"En-tete de la liste des DLLs invalide";
constexpr char16_t kBadVersion[] = u"Version de la liste des DLLs invalide";

std::u16string ConvertName(const char* text, size_t length, bool bUtf8) {
  std::u16string name;
  if (bUtf8) name = Utf8ToUtf16({text, length});
  else bWideFromCodePage(1252, text, uint32_t(length), &name);
  if (name.size() > kLibraryListNameLength) name.resize(kLibraryListNameLength);
  return name;
}

}  // namespace

bool CComponentManager::bReadLibraryList(const uint8_t* block, size_t size, CXError* error) noexcept {
  if (!block) return false;
  try {
    if (size < kLibraryListSignatureSize || std::memcmp(block, kLibraryListSignature, kLibraryListSignatureSize)) {
      Refuse(error, kErrLibraryListHeader, kBadHeader);
      return false;
    }
    CListCursor cursor(block + kLibraryListSignatureSize, size - kLibraryListSignatureSize);
    uint16_t version = 0, headerFlags = 0;
    if (!cursor.bWord(&version) || version < kLibraryListOldestVersion || version > kLibraryListNewestVersion) {
      Refuse(error, kErrLibraryListVersion, kBadVersion);
      return false;
    }
    const size_t trailing = (version > kLibraryListOldestVersion ? 4 : 0) +
                            (version > kLibraryListSecondWordVersion ? 4 : 0);
    uint8_t entryFlags = 0;
    // A block cut anywhere before its end mark is refused as a bad list;
    // the entries read before it stay registered.
    if (!cursor.bWord(&headerFlags) || !cursor.bByte(&entryFlags)) {
      Refuse(error, kErrLibraryListHeader, kBadHeader);
      return false;
    }
    while (!(entryFlags & kLibraryListEnd)) {
      const char* text = nullptr;
      size_t length = 0;
      uint16_t number = 0, libraryIndex = 0;
      if (!cursor.bName(&text, &length) || !cursor.bWord(&number) || !cursor.bWord(&libraryIndex) ||
          !cursor.bSkip(trailing)) {
        Refuse(error, kErrLibraryListHeader, kBadHeader);
        return false;
      }
      if (!pRecordAt(number) &&
          !bRegisterRecord(ConvertName(text, length, headerFlags & kLibraryListUtf8Names), entryFlags, number,
                           libraryIndex, false, false, error))
        return false;
      if (!cursor.bByte(&entryFlags)) {
        Refuse(error, kErrLibraryListHeader, kBadHeader);
        return false;
      }
    }
    return true;
  } catch (...) {
    return false;
  }
}
