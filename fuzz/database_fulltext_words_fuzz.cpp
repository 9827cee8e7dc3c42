// The full-text word readers and the query parser on any bytes. The first
// byte chooses the reader (plain, HTML, RTF, automatic), the splitting
// level, the filters and whether the rest is UTF-16 text; every word is
// read. The same bytes, as a query, are parsed against an index.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "database/descriptions/FileDescription.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/PageCache.h"
#include "database/localfile/fulltext/FullTextDescription.h"
#include "database/localfile/fulltext/FullTextSearch.h"
#include "database/localfile/fulltext/HtmlWordReader.h"
#include "database/localfile/fulltext/RtfWordReader.h"

namespace {

std::unique_ptr<CTextWordReader> MakeReader(uint8_t choice) {
  const uint32_t level = (choice >> 2) & 1;
  switch (choice & 3) {
    case 0: return std::make_unique<CPlainTextWordReader>(level);
    case 1: return std::make_unique<CHtmlWordReader>(level);
    case 2: return std::make_unique<CRtfWordReader>(level);
    default: return std::make_unique<CAutoWordReader>(level, true, true);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::unique_ptr<CTextWordReader> reader = MakeReader(choice);
  if (choice & 8) reader->AddFilter(std::make_shared<CMinLengthFilter>(2));
  if (choice & 16) reader->AddFilter(std::make_shared<CWordNormalizer>(true, true));
  const bool utf16 = (choice & 32) != 0;
  reader->SetText(text.data(), uint32_t(text.size()), utf16, choice & 64 ? 65001 : 0);
  WordText word;
  uint32_t position = 0;
  while (reader->NextWord(word, &position)) (void)word.Bytes().size();
  reader->Release();

  CFileDescription* file = new CFileDescription();
  CFullTextDescription description(u"Words", 1);
  if (choice & 16) description.SetOption({kFullTextIgnoreCase, 0, {}}, u"F");
  CPageCache cache(0, 16);
  {
    CFullTextIndex index(cache, description, *file, u"F", 0);
    std::u16string query;
    for (size_t i = 1; i + 1 < size; i += 2) query.push_back(char16_t(data[i] | data[i + 1] << 8));
    CFullTextSearch search(u"Words", query, index, (choice & 128) != 0);
    (void)search.bNeedsRecordCheck();
  }
  file->Release();
  return 0;
}
