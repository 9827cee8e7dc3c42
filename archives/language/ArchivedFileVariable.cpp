#include "archives/language/ArchivedFileVariable.h"

#include "archives/language/ArchiveVariable.h"

namespace archives {

namespace {

constexpr int32_t kNoArchive = 105;
constexpr int32_t kOutOfRange = 1;

struct AttributeLetter {
  char16_t letter;
  uint32_t bit;
};
constexpr AttributeLetter kLetters[] = {
    {u'A', kAttributeArchive}, {u'H', kAttributeHidden}, {u'R', kAttributeReadOnly}, {u'S', kAttributeSystem}};

std::u16string Letters(uint32_t attributes) {
  std::u16string out;
  for (const AttributeLetter& l : kLetters)
    if (attributes & l.bit) out += l.letter;
  return out;
}

}  // namespace

void CArchivedFileVariable::Bind(std::shared_ptr<CArchiveVariable> variable, int32_t place) {
  Reset();
  m_variable = std::move(variable);
  m_place = place;
}

void CArchivedFileVariable::Reset() {
  m_variable.reset();
  m_place = -1;
  m_name.clear();
  m_size = m_compressedSize = 0;
  for (ArchiveDate& d : m_dates) d = ArchiveDate{};
  m_attributes = 0;
  m_encrypted = false;
  m_content.reset();
}

int32_t CArchivedFileVariable::nEntry(CArchiveBase** archive) const {
  *archive = m_variable ? m_variable->pArchive() : nullptr;
  if (!*archive) return kNoArchive;
  if (m_place < 0 || uint32_t(m_place) >= (*archive)->nGetFileCount()) return kOutOfRange;
  return 0;
}

int32_t CArchivedFileVariable::nName(std::u16string* name) const {
  name->clear();
  if (!bBound()) return *name = m_name, 0;
  CArchiveBase* a = nullptr;
  const int32_t code = nEntry(&a);
  if (code == 0) *name = a->Name(uint32_t(m_place));
  return code;
}

int32_t CArchivedFileVariable::nSize(uint64_t* size, bool compressed) const {
  *size = 0;
  if (!bBound()) return *size = compressed ? m_compressedSize : m_size, 0;
  CArchiveBase* a = nullptr;
  const int32_t code = nEntry(&a);
  if (code == 0) *size = compressed ? a->nGetCompressedSize(uint32_t(m_place)) : a->nGetSize(uint32_t(m_place));
  return code;
}

int32_t CArchivedFileVariable::nDate(int which, ArchiveDate* date) const {
  if (!bBound()) return *date = m_dates[which], 0;
  *date = CurrentArchiveDate();
  CArchiveBase* a = nullptr;
  const int32_t code = nEntry(&a);
  if (code != 0) return code;
  const uint32_t i = uint32_t(m_place);
  *date = which == 0 ? a->GetDate1(i) : which == 1 ? a->GetDate2(i) : a->GetDate3(i);
  return 0;
}

int32_t CArchivedFileVariable::nAttributes(std::u16string* letters) const {
  letters->clear();
  if (!bBound()) return *letters = Letters(m_attributes), 0;
  CArchiveBase* a = nullptr;
  const int32_t code = nEntry(&a);
  if (code == 0) *letters = Letters(a->nGetAttributes(uint32_t(m_place)));
  return code;
}

int32_t CArchivedFileVariable::nEncryptedMark(std::u16string* mark) const {
  bool encrypted = m_encrypted;
  int32_t code = 0;
  if (bBound()) {
    CArchiveBase* a = nullptr;
    code = nEntry(&a);
    encrypted = code == 0 && a->nIsEncrypted(uint32_t(m_place));
  }
  *mark = encrypted ? u"+" : u"N";
  return code;
}

int32_t CArchivedFileVariable::nContent(std::string* content) const {
  content->clear();
  if (!bBound()) {
    if (m_content) *content = *m_content;
    return 0;
  }
  CArchiveBase* a = nullptr;
  const int32_t code = nEntry(&a);
  if (code != 0) return code;
  return a->nExtractToBuffer(a->Name(uint32_t(m_place)), content, DefaultDiskPrompt, 0, 0, 0);
}

uint32_t CArchivedFileVariable::nSetName(const std::u16string& name) {
  if (bBound()) return kMessageBoundValue;
  m_name = name;
  return 0;
}

uint32_t CArchivedFileVariable::nSetAttributes(const std::u16string& letters) {
  if (bBound()) return kMessageBoundValue;
  uint32_t attributes = 0;
  for (char16_t c : letters) {
    bool known = false;
    for (const AttributeLetter& l : kLetters)
      if (l.letter == c) attributes |= l.bit, known = true;
    if (!known) return kMessageUnknownAttribute;
  }
  m_attributes = attributes;
  return 0;
}

uint32_t CArchivedFileVariable::nSetEncryptedMark(const std::u16string& mark) {
  if (bBound()) return kMessageBoundValue;
  if (mark == u"+") m_encrypted = true;
  else if (mark == u"N" || mark == u"n") m_encrypted = false;
  else return kMessageUnknownMark;
  return 0;
}

uint32_t CArchivedFileVariable::nSetDate(int which, const ArchiveDate& date) {
  if (bBound()) return kMessageBoundValue;
  m_dates[which] = date;
  return 0;
}

uint32_t CArchivedFileVariable::nSetContent(std::shared_ptr<const std::string> content) {
  if (bBound()) return kMessageBoundValue;
  m_content = std::move(content);
  return 0;
}

uint32_t CArchivedFileVariable::nAssign(const CArchivedFileVariable& source) {
  if (bBound()) return kMessageBoundValue;
  if (!source.bBound()) {
    m_name = source.m_name;
    m_size = source.m_size;
    m_compressedSize = source.m_compressedSize;
    for (int i = 0; i < 3; ++i) m_dates[i] = source.m_dates[i];
    m_attributes = source.m_attributes;
    m_encrypted = source.m_encrypted;
    m_content = source.m_content;
    return 0;
  }
  source.nName(&m_name);
  source.nSize(&m_size, false);
  source.nSize(&m_compressedSize, true);
  for (int i = 0; i < 3; ++i) source.nDate(i, &m_dates[i]);
  std::u16string text;
  source.nAttributes(&text);
  nSetAttributes(text);
  source.nEncryptedMark(&text);
  m_encrypted = text == u"+";
  auto content = std::make_shared<std::string>();
  source.nContent(content.get());
  m_content = std::move(content);
  return 0;
}

}  // namespace archives
