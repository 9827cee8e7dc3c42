#include "compiler/declarations/ProjectGlobals.h"

#include <new>

#include "common/text/TextCompare.h"
#include "common/text/TextService.h"

namespace {

constexpr uint32_t kSameText = kTextUpperCase | kTextIgnoreAccents;

bool bSame(const std::u16string& a, const std::u16string& b) noexcept {
  return nCompareText(a.c_str(), b.c_str(), kSameText) == 0;
}

}  // namespace

size_t CProjectGlobals::nFind(const std::u16string& name, bool projectCode,
                              const std::u16string* element) const noexcept {
  size_t i = 0;
  for (; i < m_globals.size(); ++i) {
    const SKept& kept = m_globals[i];
    if (kept.projectCode == projectCode && (!element || bSame(kept.element, *element)) &&
        bSame(kept.global.name, name))
      break;
  }
  return i;
}

bool CProjectGlobals::bKeep(const std::u16string& element, bool projectCode,
                            const std::vector<SDeclaredGlobal>& globals) noexcept {
  try {
    for (const SDeclaredGlobal& global : globals) {
      const size_t kept = nFind(global.name, projectCode, &element);
      if (kept < m_globals.size())
        m_globals[kept].global.typeCode = global.typeCode;
      else
        m_globals.push_back({element, projectCode, global});
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

const SDeclaredGlobal* CProjectGlobals::pSeen(const std::u16string& element,
                                              const std::u16string& name) const noexcept {
  size_t kept = nFind(name, false, &element);
  if (kept == m_globals.size()) kept = nFind(name, true, nullptr);
  if (kept < m_globals.size()) return &m_globals[kept].global;
  for (const SDeclaredGlobal& running : m_running)
    if (bSame(running.name, name)) return &running;
  return nullptr;
}
