/*
 * Keeps a data file's trigger procedures in a map keyed by operation code and timing, and runs
 * them through the caller's context. Names are turned into codes for registering a trigger, and
 * codes back into names for the running call and the text listing. An entry must be stored and
 * active for RunTrigger to call it; cloning copies the entries and uses the copy context to
 * recognise a table already copied.
 */
#include "database/localfile/TriggerTable.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "database/foundation/EngineError.h"
#include "database/localfile/LocalFileErrors.h"

namespace {

struct SOperationName {
  uint16_t code;
  const char16_t* french;
  const char16_t* english;
  const char16_t* chinese;
};

constexpr SOperationName kNames[] = {
    {kTriggerModify, u"HModifie", u"HModify", u"H\u4fee\u6539"},
    {kTriggerAdd, u"HAjoute", u"HAdd", u"H\u6dfb\u52a0\u8bb0\u5f55"},
    {kTriggerDelete, u"HSupprime", u"HDelete", u"H\u5220\u9664\u8bb0\u5f55"},
    {kTriggerWrite, u"HEcrit", u"HWrite", u"H\u5199\u8bb0\u5f55"},
    {kTriggerCrossOut, u"HRaye", u"HCross", u"H\u5212\u7ebf"},
};
// These spellings are accepted as input only; no code is ever displayed with them.
constexpr const char16_t* kModifyVariants[] = {u"HModifie_55", u"HModify_55", u"H\u4fee\u6539_55"};

bool bSameIgnoringCase(const std::u16string& a, const char16_t* b) noexcept {
  return u_strcasecmp(reinterpret_cast<const UChar*>(a.c_str()), reinterpret_cast<const UChar*>(b),
                      U_FOLD_CASE_DEFAULT) == 0;
}

// Any timing other than kTriggerBefore is shown as "P".
const char16_t* TimingLetter(uint16_t timing) noexcept { return timing == kTriggerBefore ? u"A" : u"P"; }

}  // namespace

uint16_t nGetTriggerOperationCode(const std::u16string& name) {
  for (const SOperationName& row : kNames) {
    for (const char16_t* candidate : {row.french, row.english, row.chinese}) {
      if (bSameIgnoringCase(name, candidate)) return row.code;
    }
  }
  for (const char16_t* variant : kModifyVariants) {
    if (bSameIgnoringCase(name, variant)) return kTriggerModify;
  }
  throw _CXErrorModule7(u"##InternalError##", kErrUnknownTriggerOperation, name.c_str());
}

const char16_t* pszGetTriggerOperationName(uint16_t code) noexcept {
  // Index 13 of the marker is 'F', so the French names are returned. The Chinese names serve for
  // lookup only.
  const bool english = kVersionMarker[13] == u'A';
  for (const SOperationName& row : kNames) {
    if (row.code == code) return english ? row.english : row.french;
  }
  return nullptr;
}

void CTriggerTable::SetTrigger(uint16_t code, uint16_t timing, void* procedure,
                               const std::u16string& procedureName) {
  // Replacing an entry also makes it active again, even if bSetActive had switched it off.
  m_entries.insert_or_assign(Key(code, timing), SEntry{true, procedure, procedureName});
}

void CTriggerTable::AddTrigger(uint16_t code, uint16_t timing, const std::u16string& procedureName,
                               ITriggerContext& context) {
  // Resolved before anything is stored, so an unknown procedure leaves the table as it was.
  void* procedure = context.pResolveProcedure(procedureName);
  if (!procedure) throw _CXErrorModule7(u"##InternalError##", kErrUnknownTriggerProcedure, procedureName.c_str());
  SetTrigger(code, timing, procedure, procedureName);
}

bool CTriggerTable::bSetActive(uint16_t code, uint16_t timing, bool active) noexcept {
  const auto found = m_entries.find(Key(code, timing));
  if (found == m_entries.end()) return false;
  found->second.active = active;
  return true;
}

bool CTriggerTable::bRemoveTrigger(uint16_t code, uint16_t timing) noexcept {
  return m_entries.erase(Key(code, timing)) != 0;
}

// The timing comes before the code here, unlike in the other methods; both are uint16_t, so
// swapped arguments compile without an error.
int32_t CTriggerTable::RunTrigger(uint16_t timing, uint16_t code, ITriggerContext& context) {
  const auto found = m_entries.find(Key(code, timing));
  if (found == m_entries.end() || !found->second.active) return 0;
  // The procedure may change the table while it runs.
  const SEntry entry = found->second;
  const std::u16string fileName = m_fileName;
  const char16_t* operation = pszGetTriggerOperationName(code);
  context.SetTriggerInformation(fileName, TimingLetter(timing), operation ? operation : u"");
  // Built before the call so that the procedure's failure can be written into its error, which is
  // then thrown.
  _CXErrorModule7 failed(u"##InternalError##", kErrUnknownTriggerProcedure, entry.procedureName.c_str());
  if (!context.bCallProcedure(entry.procedure, entry.procedureName, failed.Error())) throw failed;
  return 1;
}

void CTriggerTable::ListTriggers(std::u16string& text) const {
  // The map runs in key order, by code and then timing: add (0) comes before write (3), and "A"
  // before "P".
  for (const auto& [key, entry] : m_entries) {
    if (!text.empty()) text += u"\r\n";
    // Undoes Key: 0x00100001 splits into code 16, modify, and timing 1, before.
    const char16_t* operation = pszGetTriggerOperationName(uint16_t(key >> 16));
    text += m_fileName + u"\t" + entry.procedureName + u"\t" + (operation ? operation : u"") + u"\t" +
            TimingLetter(uint16_t(key & 0xFFFF)) + u"\t" + (entry.active ? u"1" : u"0");
  }
}

void CloneTriggerEntry(const CTriggerTable::SEntry& source, CTriggerTable::SEntry& destination) {
  destination = source;
}

void CloneTriggerTable(ITriggerCopyContext& context, const CTriggerTable& source, CTriggerTable& destination) {
  // The file name is taken from the source even when the entries come from an earlier copy.
  destination.m_fileName = source.m_fileName;
  const auto* copied = static_cast<const CTriggerTable*>(context.pFindCopy(&source));
  const CTriggerTable& from = copied ? *copied : source;
  // The destination may itself be the remembered copy; going on would clear the very entries about
  // to be read.
  if (&from == &destination) return;
  destination.m_entries.clear();
  // The procedure pointer is copied as it stands, so both tables refer to the same procedure.
  for (const auto& [key, entry] : from.m_entries) CloneTriggerEntry(entry, destination.m_entries[key]);
  // Only a first copy is remembered, once its entries are complete; later clones of the source
  // then read from it.
  if (!copied) context.RememberCopy(&source, &destination);
}
