// The numbered variables of the context: the address of a variable's cell
// by its number, and the rules applied after the caller has written one.
#include "database/context/DatabaseContext.h"

#include "common/component/ComponentBase.h"
#include "database/clientserver/connections/ConnectionTable.h"
#include "database/component/EngineManager.h"
#include "database/datasource/FileDataSource.h"

namespace {

constexpr int32_t kLongestWait = 2100000000;
constexpr int32_t kDefaultBlockCount = 100;
constexpr int64_t kDefaultReindexLimit = 100000;
constexpr uint32_t kLargestWord67 = 0xffff;
constexpr uint32_t kSmallestBuffer = 100, kDefaultBuffer = 10240;

// 0 stands for 2 s, -1 for 30 s; less than half a second for 10 s.
int32_t nServerTimeout(int32_t value) noexcept {
  // Values are in milliseconds. 300 becomes 10000, and so does any negative number other than -1;
  // 500 and above stay as they are.
  if (value == 0) return 2000;
  if (value == -1) return 30000;
  return value < 500 ? 10000 : value;
}

// A folder text always ends with a separator.
void EndWithSeparator(CRefString& text) noexcept {
  const uint32_t length = text.nWideLength();
  const char16_t* chars = text.pszGet();
  // An empty text has no last character, so it goes on and becomes a lone backslash.
  const char16_t last = length && chars ? chars[length - 1] : 0;
  if (last == u'\\' || last == u'/') return;
  // The function is noexcept, so an exception must not leave it; if the longer copy cannot be
  // built, the text stays as the caller wrote it.
  try {
    std::u16string ended(chars ? chars : u"", length);
    ended += u'\\';
    text.nAssignWideZ(ended.c_str());
  } catch (...) {
  }
}

// Variables 79 to 80 in the link object's order 81, 82, 79, 80.
uint32_t nLinkTextIndex(uint32_t number) noexcept { return number >= 81 ? number - 81 : number - 77; }

}  // namespace

CRefString* CDatabaseContext::pLinkText(uint32_t number) const noexcept {
  // The link must have been stored as a CComponentBase pointer for this cast from void to hold. A
  // null link and a link without texts both end as a null result, since dynamic_cast passes null
  // through.
  auto* library = static_cast<CComponentBase*>(m_handling.callerLink);
  auto* texts = dynamic_cast<ICallerLinkTexts*>(library);
  // The index order puts 81 at 0, 82 at 1, 79 at 2 and 80 at 3.
  return texts ? &texts->LinkText(nLinkTextIndex(number)) : nullptr;
}

// Finds the cell wherever the value lives: in the context's own fields, the engine library, the
// engine manager, the machine's link or m_variables. The cell's type depends on the number, so the
// caller must use it as CContextVariables::Type says, and call VariableChanged after writing. A
// number without a cell gives false and a null *out.
bool CDatabaseContext::pGetVariable(uint32_t number, void** out) noexcept {
  void* cell = nullptr;
  switch (number) {
    case 4: cell = &m_kinds.lockState; break;
    case 6: cell = &m_kinds.duplicateState; break;
    case 16: cell = &m_kinds.integrityState; break;
    case 8: cell = &m_lastState.out; break;
    case 30: cell = &m_lastState.found; break;
    case 27: cell = &m_lastState.record; break;
    case 9: cell = &m_lastErrorNumber; break;
    case 50: cell = &m_autoReindexLimit; break;
    case 94: cell = &m_number; break;
    case 52: cell = &ServerTimeout(); break;
    case 78: cell = &m_manager.ServerBufferSize(); break;
    case 83: cell = &m_manager.ServerMode(); break;
    case 79:
    case 80:
    case 81:
    case 82:
      // The caller always finds an empty text to fill.
      if (CRefString* text = pLinkText(number)) {
        // This happens even when out is null, so merely asking whether one of these variables
        // exists empties its text.
        text->Release();
        cell = text;
      }
      break;
    default: cell = m_variables.pCell(number); break;
  }
  if (out) *out = cell;
  return cell != nullptr;
}

// Call this after a write through the cell. It brings the value into range or passes it on to the
// objects that keep a copy of it; numbers without a rule fall through to the default.
void CDatabaseContext::VariableChanged(uint32_t number) noexcept {
  switch (number) {
    case 8:
    case 30: {
      // The list of open sources is walked under the core's lock. Sources that are not files are
      // skipped.
      CEngineCore::CLocked locked(m_core);
      for (CDataSource* source : m_core.OpenSources()) {
        auto* file = dynamic_cast<CFileDataSource*>(source);
        if (!file) continue;
        if (number == 8) file->SetOut(m_lastState.out != 0);
        else file->SetFound(m_lastState.found != 0);
      }
      break;
    }
    case 22:
    case 48: {
      int32_t value = m_variables.Word(number);
      // -1 asks for the longest wait. Zero and other negative values leave the manager's word as
      // it was, though the variable itself keeps what was written.
      if (value <= 0 && value != -1) break;
      if (value == -1) value = kLongestWait;
      const uint32_t kind = number == 48 ? 1 : 0;
      // An unchanged count is not sent to the servers again.
      if (m_manager.ServerWord(kind) == value) break;
      m_manager.ServerWord(kind) = value;
      try {
        SendLockRetriesToServers(kind, uint32_t(value));
      } catch (...) {
        // A lost server learns the count when it is connected again.
      }
      break;
    }
    case 49:
      if (m_variables.Word(49) <= 0) m_variables.Word(49) = kDefaultBlockCount;
      break;
    case 50:
      if (m_autoReindexLimit < 0) m_autoReindexLimit = kDefaultReindexLimit;
      break;
    case 52: ServerTimeout() = nServerTimeout(ServerTimeout()); break;
    case 54: m_variables.MarkText54Written(); break;
    case 67:
      // Compared as unsigned, a negative value is very large, so -1 ends as 65535 just like 70000.
      if (uint32_t(m_variables.Word(67)) > kLargestWord67) m_variables.Word(67) = int32_t(kLargestWord67);
      break;
    case 78:
      // 99 is replaced by 10240, while 100 is kept.
      if (uint32_t(m_manager.ServerBufferSize()) < kSmallestBuffer) m_manager.ServerBufferSize() = kDefaultBuffer;
      break;
    case 83:
      // Modes 0 to 3 are accepted; anything else falls back to 1.
      if (m_manager.ServerMode() < 0 || m_manager.ServerMode() > 3) m_manager.ServerMode() = 1;
      break;
    case 79:
    case 80:
    case 81:
    case 82:
      if (CRefString* text = pLinkText(number)) text->Release();
      break;
    case 92: EndWithSeparator(m_variables.Text(92)); break;
    case 93: m_core.NotifyServersOfContext(); break;
    default: break;
  }
}
