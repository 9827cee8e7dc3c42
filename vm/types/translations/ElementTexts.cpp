/*
 * Looks up translated texts by number and language, reading each language's table on demand. A
 * lookup first settles the current language: a table already in memory is selected, otherwise
 * bLoadLanguage asks the loaders for the element's bytes and passes them to the table parser. The
 * remembered loader, the resource identifier and the list of missing languages carry over between
 * loads, so a later one can go by identifier to the loader that answered before. One recursive
 * mutex guards this state, because the locking methods call each other while holding it.
 */
#include "vm/types/translations/ElementTexts.h"

#include <algorithm>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/files/PathHelpers.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr uint32_t kErrTextsNotLoaded = 2501;
constexpr uint32_t kErrNoSuchText = 2504;
enum : uint32_t { kReasonNoName = 463, kReasonUnreadable = 506, kReasonNotThere = 514, kReasonReported = 520,
                  kReasonOther = 530 };

}  // namespace

CElementTexts::CElementTexts(IElementLoader* provider, std::u16string name, uint64_t resourceId, bool loadByName,
                             uint32_t charsetCodePage)
    : m_provider(provider), m_resourceId(resourceId), m_name(std::move(name)), m_loadByName(loadByName),
      m_charsetCodePage(charsetCodePage) {}

bool CElementTexts::bGetText(std::u16string& text, uint32_t* codePage, uint32_t number, bool relative,
                             int32_t language, CXError* error) {
  Lock lock(m_lock);
  if (language != m_current) {
    int32_t found = -1;
    // The search runs to the end, so of two tables for one language the one read last is chosen.
    // The choice is kept as an index because a later push_back may move the tables.
    for (size_t i = 0; i < m_tables.size(); ++i)
      if (m_tables[i].language == language) found = int32_t(i);
    if (found < 0) {
      // On failure the current language and the caller's text stay as they were; on success the
      // new table is the last one in m_tables.
      if (!bLoadLanguage(language, error)) return false;
      found = int32_t(m_tables.size()) - 1;
    }
    m_current = language;
    m_currentIndex = found;
  }
  text.clear();
  // Language 0 gives an empty text and success, without looking into a table.
  if (m_current == 0 || m_currentIndex < 0) return true;
  const CTextTable& table = m_tables[size_t(m_currentIndex)];
  // With relative, number 1005 and base 1000 look up text 5; a number below the base wraps to a
  // very large one.
  uint32_t wanted = relative ? number - table.base : number;
  const char16_t* found = wanted <= table.highest ? table.pszText(wanted) : nullptr;
  if (found) {
    text = found;
    if (codePage) *codePage = table.codePage;
    return true;
  }
  if (error) error->SetError(VmModuleInfo(), kErrNoSuchText, wanted, m_name.c_str());
  return false;
}

bool CElementTexts::bLoadLanguage(int32_t language, CXError* error) {
  Lock lock(m_lock);
  if (bTableMissing(language)) return bFail(error, language, kReasonNotThere);
  SElementLoadRequest request;
  request.language = language;
  if (m_resourceId == kNoResource || m_loadByName) {
    if (m_name.empty()) {
      if (error) {
        error->SetError(VmModuleInfo(), kErrTextsNotLoaded);
        error->AddFormattedText(u"Echec du chargement : %d", kReasonNoName);
      }
      return false;
    }
    request.byName = true;
    request.name = m_name;
    request.fileName = FileNameOf(m_name);
  } else {
    request.resourceId = m_resourceId;
  }
  int32_t answer = IElementLoader::kNotThere;
  if (m_loader) answer = m_loader->nLoadElement(request, error);
  // The provider is asked only when no loader is remembered or the remembered one does not have
  // the element.
  if (answer == IElementLoader::kNotThere && m_provider) answer = m_provider->nLoadElement(request, error);
  switch (answer) {
    case IElementLoader::kLoaded:
      if (!m_loader) m_loader = request.loader;
      if (request.byName) m_resourceId = request.resourceId;
      if (bReadTextTable(request.bytes.data(), uint32_t(request.bytes.size()), language)) return true;
      return bFail(error, language, kReasonUnreadable);
    case IElementLoader::kNotThere:
      // Only this answer marks the language as missing; after an unreadable table the next request
      // loads again.
      m_missing.push_back(language);
      return bFail(error, language, kReasonNotThere);
    case IElementLoader::kReported: return bFail(error, language, kReasonReported);
    default: return bFail(error, language, kReasonOther);
  }
}

bool CElementTexts::bTableMissing(int32_t language) {
  Lock lock(m_lock);
  return std::ranges::find(m_missing, language) != m_missing.end();
}

void CElementTexts::ForgetMissingTables() {
  Lock lock(m_lock);
  m_missing.clear();
}

// The answer is false in every case, so callers can return it directly.
bool CElementTexts::bFail(CXError* error, int32_t language, uint32_t reason) const {
  if (!error) return false;
  error->SetError(VmModuleInfo(), kErrTextsNotLoaded);
  error->AddFormattedText(u"Echec du chargement : %d", reason);
  error->AddFormattedText(u"Langue demandee : %d", language);
  if (!m_name.empty()) error->AddFormattedText(u"Element manipule : %s", m_name.c_str());
  if (m_resourceId != kNoResource)
    error->AddFormattedText(u"Identifiant de ressource de l'element manipule : 0x%08X%08X", uint32_t(m_resourceId >> 32),
                            uint32_t(m_resourceId));
  return false;
}

bool CElementTexts::bReadTextTable(const uint8_t* bytes, uint32_t size, int32_t language) {
  Lock lock(m_lock);
  // Parsed into a local table, so a failure changes neither m_tables nor the identifier.
  CTextTable table;
  table.language = language;
  if (!bParseTextTable(bytes, size, m_charsetCodePage, table)) return false;
  m_resourceId = table.resourceId;
  m_base = table.base;
  m_tables.push_back(std::move(table));
  return true;
}
