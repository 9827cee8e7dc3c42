#include "xml/json/JsonEvents.h"

#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "xml/component/XmlModule.h"
#include "xml/json/JsonGrammar.h"

namespace {

// First pass: the item count of every container, in the order they open.
class ItemCounter {
 public:
  explicit ItemCounter(std::vector<int32_t>* counts) noexcept : m_pCounts(counts) {}

  bool bOpen(bool) {
    m_open.push_back({m_pCounts->size(), m_nItems + 1});
    m_pCounts->push_back(0);
    m_nItems = 0;
    return true;
  }
  bool bName(std::string_view) noexcept { return true; }
  bool bScalar(JsonToken, std::string_view) noexcept {
    ++m_nItems;
    return true;
  }
  bool bClose(bool) noexcept {
    (*m_pCounts)[m_open.back().nAt] = m_nItems;
    m_nItems = m_open.back().nOuterItems;
    m_open.pop_back();
    return true;
  }

 private:
  // An open container: where its count goes, and its container's items
  // counted so far (itself included).
  struct SOpen {
    size_t nAt;
    int32_t nOuterItems;
  };

  std::vector<int32_t>* m_pCounts;
  std::vector<SOpen> m_open;
  int32_t m_nItems = 0;  // items of the innermost open container so far
};

// Second pass: the events, with the counts of the first.
class EventSender {
 public:
  EventSender(IJsonEvents* events, const std::vector<int32_t>& counts) noexcept
      : m_pEvents(events), m_counts(counts) {}

  bool bStopped() const noexcept { return m_bStopped; }

  bool bOpen(bool bObject) noexcept {
    const int32_t count = m_counts[m_nNext++];
    return bGoOn(bObject ? m_pEvents->bBeginObject(count) : m_pEvents->bBeginArray(count));
  }
  bool bName(std::string_view raw) {
    JsonShortText shortText;
    size_t length = 0;
    const char16_t* name = DecodeJsonText(raw, &shortText, &m_text, &length);
    return bGoOn(m_pEvents->bMemberName(name, static_cast<int32_t>(length)));
  }
  bool bScalar(JsonToken token, std::string_view text) {
    SetJsonTokenValue(token, text, &m_value, &m_text);
    return bGoOn(m_pEvents->bScalar(&m_value));
  }
  bool bClose(bool bObject) noexcept { return bGoOn(bObject ? m_pEvents->bEndObject() : m_pEvents->bEndArray()); }

 private:
  bool bGoOn(int32_t answer) noexcept {
    m_bStopped = answer == 0;
    return !m_bStopped;
  }

  IJsonEvents* m_pEvents;
  const std::vector<int32_t>& m_counts;
  size_t m_nNext = 0;
  std::u16string m_text;  // the last name's or string's text
  CTypedValue m_value;    // the last scalar's value, its storage reused
  bool m_bStopped = false;
};

}  // namespace

int32_t JsonReadEvents(const char* utf8Text, uint32_t length, IJsonEvents* events, CXError* error) noexcept {
  if (!utf8Text) length = 0;
  try {
    std::vector<int32_t> counts;
    JsonScanner check(utf8Text ? utf8Text : "", length);
    ItemCounter counter(&counts);
    if (events && bParseJson(check, counter)) {
      JsonScanner scanner(utf8Text ? utf8Text : "", length);
      EventSender sender(events, counts);
      if (bParseJson(scanner, sender)) return kJsonEventsDone;
      if (sender.bStopped()) return kJsonEventsStopped;
    }
  } catch (...) {
    // Out of memory: the text cannot be read.
  }
  RecordXmlError(error, kErrJsonUnreadable);
  return kJsonEventsUnreadable;
}
