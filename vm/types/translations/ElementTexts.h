#pragma once
// Translated texts of a project element: one text table per language, read
// from the element's stored tables on the first request in that language
// and kept. A language whose table the libraries do not hold is remembered,
// so they are not asked again until told their list changed.
// Stored table (numbers little-endian):
//   u32 version (1-7); from 4 on the rest is packed (mode 1) and enciphered
//   with the text-table password; from 5 on u32 sub-version (at most 7);
//   header (from 5 on a sized block): u64 resource identifier, from 3 on a
//   string (dropped), u32 number of texts, from 2 on u32 base text number,
//   u32 highest text number, from 7 on u32 code page;
//   u32 total characters; per text (from 5 on each a sized block): u32
//   number, u32 length, the text (before 6: 8-bit of that length and a 0,
//   in the virtual machine's character set; from 6 on a stream string).
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class CXError;
class IElementLoader;

// What a loader is asked for, and fills.
struct SElementLoadRequest {
  int32_t language = 0;
  std::vector<uint8_t> bytes;           // the element's data, filled by the loader
  std::u16string name, fileName;        // by name: the element and its file-name part
  bool byName = false;
  uint64_t resourceId = 0;              // by identifier; by name filled by the loader
  IElementLoader* loader = nullptr;     // the library loader that answered, filled by the provider
};

// The library container's element load, or the project provider's.
class IElementLoader {
public:
  enum : int32_t { kLoaded = 0, kNotThere = 1, kReported = 2 };
  virtual int32_t nLoadElement(SElementLoadRequest& request, CXError* error) = 0;

protected:
  ~IElementLoader() = default;
};

struct CTextTable {
  int32_t language = 0;
  uint32_t codePage = 0;  // 0: the text service's
  std::vector<char16_t> block;                        // every text, 0-terminated
  std::vector<std::pair<uint32_t, uint32_t>> index;   // (text number, offset in block), by number
  uint32_t highest = 0, base = 0;
  uint64_t resourceId = 0;
  const char16_t* pszText(uint32_t number) const;
};

class CElementTexts {
public:
  static constexpr uint64_t kNoResource = ~uint64_t(0);

  // charsetCodePage: the virtual machine's character set, for tables
  // before version 6.
  CElementTexts(IElementLoader* provider, std::u16string name, uint64_t resourceId = kNoResource,
                bool loadByName = false, uint32_t charsetCodePage = 1252);

  // Text number (relative to the base number with relative) of a language;
  // codePage gets the table's code page (0: the text service's).
  bool bGetText(std::u16string& text, uint32_t* codePage, uint32_t number, bool relative, int32_t language,
                CXError* error);
  bool bLoadLanguage(int32_t language, CXError* error);
  // Whether the libraries were found to hold no table of the language
  // (a table that could not be read is not missing).
  bool bTableMissing(int32_t language);
  // The libraries changed: a table missing so far is asked for again.
  void ForgetMissingTables();
  // Parses a loaded table of a language and keeps it.
  bool bReadTextTable(const uint8_t* bytes, uint32_t size, int32_t language);

  size_t nTablesRead() const { return m_tables.size(); }
  uint64_t nResourceId() const { return m_resourceId; }

private:
  bool bFail(CXError* error, int32_t language, uint32_t reason) const;

  std::recursive_mutex m_lock;
  IElementLoader* m_loader = nullptr;
  IElementLoader* m_provider;
  uint64_t m_resourceId;
  std::u16string m_name;
  bool m_loadByName;
  uint32_t m_charsetCodePage;
  int32_t m_current = 0;
  int32_t m_currentIndex = -1;  // in m_tables
  std::vector<CTextTable> m_tables;
  std::vector<int32_t> m_missing;  // languages the libraries hold no table of
  uint32_t m_base = 0;
};

// Parses a stored table; false when it is not one.
bool bParseTextTable(const uint8_t* bytes, uint32_t size, uint32_t charsetCodePage, CTextTable& table);
