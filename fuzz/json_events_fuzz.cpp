// Any byte string read as JSON events: read exactly when the tree reader
// reads it, each container's count announced right, and the events telling
// the same values as the tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "xml/json/JsonEvents.h"
#include "xml/json/JsonReader.h"

namespace {

// A scalar as its type code and data bytes; a string, or a kind that holds
// an object (a long number), as its text.
void Describe(const CTypedValue* value, std::string* out) {
  // A missing value and a null one both become a bare n, without the type code that other values
  // carry.
  if (!value || value->bIsNull()) {
    *out += "n";
    return;
  }
  *out += std::to_string(value->nType()) + ":";
  switch (value->nLowType()) {
    // These kinds compare by their raw data bytes, so two reals that differ only in the last bit
    // count as different.
    case kTypeBoolean: case kTypeInt32: case kTypeInt64: case kTypeCurrency: case kTypeReal64:
      out->append(reinterpret_cast<const char*>(value->pData()), kTypedValueDataSize);
      break;
    default: {
      // The conversion works on a copy, so the caller's value keeps its type.
      CTypedValue text(*value);
      const char16_t* wide = nullptr;
      if (text.nConvert(kTypeString, 0, nullptr) < 100 && text.nGetTextW(&wide) == 0)
        for (const char16_t* p = wide; p && *p; ++p) *out += std::to_string(*p) + ".";
    }
  }
  *out += ";";
}

// Writes the events down in the notation Walk uses for the tree, so the two strings can be
// compared: {"a":[]} gives {97.=[]} on both sides. The stack of open containers checks nesting and
// counts on the way.
class Recorder final : public IJsonEvents {
 public:
  std::string events;

  int32_t nVersion() noexcept override { return 1; }
  int32_t bBeginObject(int32_t n) noexcept override { return Open('{', n); }
  int32_t bMemberName(const char16_t* name, int32_t length) noexcept override {
    // A name outside any open container aborts, and so does one whose ending zero lies beyond the
    // given length.
    if (m_open.empty() || int32_t(std::char_traits<char16_t>::length(name)) > length) abort();
    for (int32_t i = 0; i < length; ++i) events += std::to_string(name[i]) + ".";
    events += "=";
    return 1;
  }
  int32_t bEndObject() noexcept override { return Close('}'); }
  int32_t bBeginArray(int32_t n) noexcept override { return Open('[', n); }
  int32_t bEndArray() noexcept override { return Close(']'); }
  int32_t bScalar(CTypedValue* value) noexcept override {
    Item();
    Describe(value, &events);
    return 1;
  }
  bool bBalanced() const noexcept { return m_open.empty(); }

 private:
  struct SOpen {
    char kind;
    int32_t announced;
    int32_t seen;
  };
  void Item() {
    if (!m_open.empty()) ++m_open.back().seen;
  }
  int32_t Open(char kind, int32_t n) {
    // Counted before the push, so that the new container adds to its parent's tally and not to its
    // own.
    Item();
    events += kind;
    m_open.push_back({kind, n, 0});
    return 1;
  }
  int32_t Close(char kind) {
    // In ASCII each closing bracket is two past its opening one: { is 123 and } is 125, [ is 91
    // and ] is 93. For [5,6] the announced 2 must match the two scalars seen.
    if (m_open.empty() || m_open.back().announced != m_open.back().seen || m_open.back().kind + 2 != kind) abort();
    m_open.pop_back();
    events += kind;
    return 1;
  }
  std::vector<SOpen> m_open;
};

// Releases each member and element it fetches, and the object or array it got from the value; the
// value itself stays with the caller.
void Walk(IJsonValue* value, std::string* out) {
  if (IJsonObject* object = value->pObject(nullptr)) {
    *out += '{';
    for (int32_t i = 0; i < object->nCount(); ++i) {
      for (const char16_t* p = object->pszNameAt(i); *p; ++p) *out += std::to_string(*p) + ".";
      *out += "=";
      IJsonValue* member = object->pValueAt(i);
      Walk(member, out);
      member->Release();
    }
    object->Release();
    *out += '}';
  } else if (IJsonArray* array = value->pArray()) {
    *out += '[';
    for (int32_t i = 0; i < array->nCount(); ++i) {
      IJsonValue* element = array->pElementAt(i);
      Walk(element, out);
      element->Release();
    }
    array->Release();
    *out += ']';
  } else {
    CTypedValue scalar;
    Describe(value->pScalar(&scalar, 0), out);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  Recorder recorder;
  const int32_t result = JsonReadEvents(text, uint32_t(size), &recorder, nullptr);
  // Recorder's callbacks all return 1, so none of them asks the reader to stop.
  if (result == kJsonEventsStopped) abort();
  // Unreadable text has to be refused before the first event, not halfway through.
  if (result == kJsonEventsUnreadable && !recorder.events.empty()) abort();
  if (result == kJsonEventsDone && !recorder.bBalanced()) abort();
  // A zero byte starts no token: such a text is never read.
  if (std::memchr(text, 0, size)) {
    if (result != kJsonEventsUnreadable) abort();
    return 0;
  }
  // JsonParseText takes no length, so it needs a zero-ended copy; with inner zeros ruled out
  // above, both readers see the same bytes.
  const std::string zeroEnded(text, size);
  IJsonValue* root = JsonParseText(zeroEnded.c_str(), nullptr);
  if ((root != nullptr) != (result == kJsonEventsDone)) abort();
  if (!root) return 0;
  std::string tree;
  Walk(root, &tree);
  root->Release();
  if (tree != recorder.events) abort();
  return 0;
}
