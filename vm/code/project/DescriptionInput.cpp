/*
 * Reads the format's compound values through one stream and supplies the default project settings.
 * Failure is sticky: nothing here sets m_ok back to true, so a run of reads can be tested once at
 * its end. The readers are noexcept, so an allocation that fails while a result is filled also
 * ends as failed input.
 */
#include "vm/code/project/DescriptionInput.h"

#include "common/charsets/CharacterSets.h"
#include "common/charsets/Nations.h"
#include "common/heapstrings/HeapString.h"
#include "common/security/Secrets.h"

std::u16string CDescriptionInput::Text(uint32_t codePage) noexcept {
  std::u16string text;
  if (!bOk()) return text;
  char16_t* heap = nullptr;
  if (!m_stream.bReadHStr(&heap, kStringRecordOrAnsi, codePage)) {
    m_ok = false;
    return text;
  }
  try {
    text.assign(heap ? heap : u"");
  } catch (...) {
    m_ok = false;
  }
  HStrFree(&heap);
  return text;
}

uint32_t CDescriptionInput::Count(uint32_t minimum) noexcept {
  const uint32_t count = U32();
  // Dividing the bytes left avoids an overflowing product: with 20 left and a minimum of 4, a
  // count of 5 passes and 6 fails. minimum must not be 0.
  if (!bOk() || count > m_stream.nRemaining() / minimum) {
    m_ok = false;
    return 0;
  }
  return count;
}

std::vector<std::u16string> CDescriptionInput::Texts() noexcept {
  std::vector<std::u16string> texts;
  const uint32_t count = Count(1);
  try {
    for (uint32_t i = 0; i < count && bOk(); ++i) texts.push_back(Text());
  } catch (...) {
    m_ok = false;
  }
  return texts;
}

SMultiLangText CDescriptionInput::MultiLang() noexcept {
  SMultiLangText text;
  text.flags = U32();
  // Five bytes is the least an entry takes: the four-byte nation and a one-byte empty text.
  const uint32_t count = Count(5);
  try {
    for (uint32_t i = 0; i < count && bOk(); ++i) {
      SNationText entry;
      entry.nation = U32();
      entry.text = Text(nNationCodePage(entry.nation));
      text.texts.push_back(std::move(entry));
    }
  } catch (...) {
    m_ok = false;
  }
  return text;
}

std::vector<uint8_t> CDescriptionInput::Blob() noexcept {
  std::vector<uint8_t> bytes;
  const uint32_t n = Count(1);
  if (!bOk() || n == 0) return bytes;
  try {
    bytes.resize(n);
  } catch (...) {
    m_ok = false;
    return bytes;
  }
  if (!m_stream.ReadBytes(bytes.data(), n)) m_ok = false;
  return bytes;
}

uint32_t CDescriptionInput::OpenBlock() noexcept {
  uint32_t size = 0;
  const int64_t end = bOk() ? m_stream.nReadInt32Checked(&size) : -1;
  if (end < 0) {
    m_ok = false;
    return 0;
  }
  return static_cast<uint32_t>(end);
}

void CDescriptionInput::CloseBlock(uint32_t end) noexcept {
  // Stopping short of the end is fine and skips the unread fields. After a failed OpenBlock, whose
  // 0 is no position, bOk is already false and no seek is made.
  if (!bOk() || m_stream.nPosition() > end || !m_stream.bSetPosition(end)) m_ok = false;
}

uint32_t nNationCodePage(uint32_t nation) noexcept { return nCharsetToCodePage(nNationToCharset(nation)); }

SProjectSettings::SProjectSettings(uint32_t runMode) {
  groupware.Reset();
  databaseTriple[1] = runMode == kRunModeDevice ? 1000 : 100000;
}

void SGroupwareBlock::Reset() {
  enabled = 0;
  password = secrets::GroupwarePassword();
  databaseKind = 1;
  g4 = 4900;
  g7 = 0;
  g9 = 389;
  g11 = 3;
  wordA = 1;
  wordB = wordC = wordD = wordE = 0;
  g1.clear();
  g2.clear();
  g3.clear();
  for (std::u16string& text : c) text.clear();
  g8.clear();
  g10.clear();
}
