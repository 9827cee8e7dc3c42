/*
 * Manages the life of proxies around fields and turns the field's line-based texts into lists of
 * values and variables. pNew and pOf attach a proxy as the field's observer, so a later pOf for
 * the same field finds it again; Release undoes this through Detach when the last reference goes.
 * The listing methods fetch one text from the field and split it at line ends, and the variable
 * listings share nListVariablesOfText, which also splits at tabs. After Detach the field pointer
 * is null and the listings answer zero or false.
 */
#include "vm/code/project/FieldProxy.h"

#include <charconv>
#include <new>

#include "common/errors/CXError.h"

namespace {

constexpr uint32_t kValueText = 0x40020;
constexpr uint32_t kVariableText = 160;
constexpr uint32_t kVariableCountField = 4;

// A separator at the end yields a last empty part, and an empty text yields one empty part. The
// separator must not be empty, since the search moves on by its length.
std::vector<std::u16string> Split(const std::u16string& text, const std::u16string& separator) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
    if (end == std::u16string::npos) break;
    start = end + separator.size();
  }
  return parts;
}

// Leading spaces are skipped and the number ends at the first other character, so " 12 x" gives
// 12. No digits, or a number beyond 32 bits, leaves 0.
uint32_t nCount(const std::u16string& text) {
  std::string digits;
  for (char16_t c : text)
    if (c >= u'0' && c <= u'9') digits += static_cast<char>(c);
    else if (!digits.empty() || c != u' ') break;
  uint32_t count = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), count);
  return count;
}

std::u16string Indexed(const std::u16string& name, uint32_t index) {
  char digits[12] = {};
  const char* end = std::to_chars(digits, digits + sizeof digits, index).ptr;
  std::u16string text = name + u"[";
  for (const char* c = digits; c != end; ++c) text += static_cast<char16_t>(*c);
  return text + u"]";
}

// The text of a value that is not a text already; empty for texts.
std::u16string DisplayText(const CTypedValue& value) {
  const uint16_t code = value.nType() & 0xFEFF;
  if (code == kTypeString || code == kTypeAnsiString) return u"";
  // The conversion runs on a copy so that the caller's value keeps its own type.
  CTypedValue copy;
  const char16_t* text = nullptr;
  if (value.nCopyTo(&copy) != 0 || copy.nConvert(kTypeString, 0, nullptr) != 0 || copy.nGetTextW(&text) != 0 || !text)
    return u"";
  return text;
}

}  // namespace

void ErrorTransfer(IField* field, CXError* error) noexcept {
  CXError* source = field ? field->pError() : nullptr;
  if (source && error && source != error) error->CopyFrom(*source);
}

CFieldProxy* CFieldProxy::pNew(IField* field) noexcept {
  if (!field) return nullptr;
  auto* proxy = new (std::nothrow) CFieldProxy(field);
  if (!proxy) {
    field->Release();
    return nullptr;
  }
  field->SetObserver(proxy);
  return proxy;
}

// The observer is cast straight to CFieldProxy, so no other kind of observer may be registered on
// a field passed in here.
CFieldProxy* CFieldProxy::pOf(IField* field) noexcept {
  if (!field) return nullptr;
  if (IFieldObserver* observer = field->pObserver()) {
    auto* proxy = static_cast<CFieldProxy*>(observer);
    proxy->AddRef();
    return proxy;
  }
  // pNew takes over one reference; this one is for the proxy, and the caller keeps its own.
  field->AddRef();
  return pNew(field);
}

void CFieldProxy::Detach() noexcept {
  if (!m_field) return;
  // The observer is cleared while the proxy still holds its reference to the field; the null
  // pointer afterwards makes a second Detach do nothing.
  m_field->SetObserver(nullptr);
  m_field->Release();
  m_field = nullptr;
}

void CFieldProxy::Release() noexcept {
  if (m_count.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  Detach();
  delete this;
}

void CFieldProxy::FailedAction(CXError* error, bool raiseLevel) noexcept {
  ErrorTransfer(m_field, error);
  // Set after the copy, so that the copied error cannot put another level in its place.
  if (raiseLevel && error) error->nLevel = kErrorLevelError;
}

// Needs a field: nSearch has already answered 2 when there is none.
int32_t CFieldProxy::nNotFound(CXError* error) noexcept {
  const CXError* fieldError = m_field->pError();
  if (!fieldError || fieldError->nLevel < kErrorLevelError) return 1;
  ErrorTransfer(m_field, error);
  return 2;
}

uint32_t CFieldProxy::nListValues(std::vector<SValueListItem>& list) noexcept {
  std::u16string text;
  if (!m_field || !m_field->bText(kValueText, text)) return 0;
  uint32_t added = 0;
  for (const std::u16string& line : Split(text, u"\r\n")) {
    const int32_t kind = m_field->nLineKind(line);
    if (kind == -1) continue;
    list.push_back({line, kind == 8 ? 1u : kind == 9 ? 2u : 0u});
    ++added;
  }
  return added;
}

uint32_t CFieldProxy::ListVariables(std::u16string& names, std::vector<SVariableItem>* values) noexcept {
  names.clear();
  std::u16string text;
  if (!m_field || !m_field->bText(kVariableText, text)) return 0;
  return nListVariablesOfText(text, names, values);
}

bool CFieldProxy::bListVariablesOf(const std::u16string& element, std::u16string& names, uint32_t& total) noexcept {
  names.clear();
  SFieldCall which;
  which.name = element;
  std::u16string text;
  if (!m_field || !m_field->bTextOf(which, kVariableText, text)) return false;
  total = nListVariablesOfText(text, names, nullptr);
  return true;
}

bool CFieldProxy::bListVariablesAt(int32_t index, std::u16string& names, uint32_t& total) noexcept {
  names.clear();
  SFieldCall which;
  which.words[0] = index;
  std::u16string text;
  if (!m_field || !m_field->bTextOf(which, kVariableText, text)) return false;
  total = nListVariablesOfText(text, names, nullptr);
  return true;
}

uint32_t CFieldProxy::nListVariablesOfText(const std::u16string& text, std::u16string& names,
                                           std::vector<SVariableItem>* values) noexcept {
  uint32_t total = 0;
  for (const std::u16string& line : Split(text, u"\r\n")) {
    const std::vector<std::u16string> fields = Split(line, u"\t");
    if (fields.empty() || fields[0].empty()) continue;
    const std::u16string& name = fields[0];
    // The count is the fifth tab-separated field. A shorter line has count 0: its name is listed
    // without an index and adds nothing to the total.
    const uint32_t count = fields.size() > kVariableCountField ? nCount(fields[kVariableCountField]) : 0;
    if (!names.empty()) names += u"\r\n";
    if (count > 1) {
      names += Indexed(name, 1);
      for (uint32_t i = 2; i <= count; ++i) names += u"\r\n" + Indexed(name, i);
    } else {
      names += name;
    }
    total += count;
    if (!values) continue;
    const uint32_t records = count < 2 ? 1 : count;
    for (uint32_t i = 0; i < records; ++i) {
      SVariableItem item;
      item.name = count < 2 ? name : Indexed(name, i + 1);
      // Names count from 1 but the value table from 0: with count 3, name[1] is read at index 0
      // and name[3] at index 2. A value that cannot be read gets no record, though its name stays
      // listed and counted.
      if (!m_field->bReadValue(name, count < 2 ? -1 : static_cast<int32_t>(i), item.value)) continue;
      item.text = DisplayText(item.value);
      values->push_back(std::move(item));
    }
  }
  return total;
}
