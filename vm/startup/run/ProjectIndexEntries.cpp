#include "vm/startup/run/ProjectIndexEntries.h"

#include <cstdio>

#include "common/binarystream/BinaryStream.h"
#include "common/binarystream/SizedBlock.h"
#include "vm/code/project/ElementRequest.h"

namespace {

bool WriteEmptyBlock(CBinaryStream& stream) {
  return bWriteSizedBlock(stream, [] { return true; });
}

// The four words of a date and time as one text.
std::u16string DateTimeText(const uint32_t words[4]) {
  char text[48];
  std::snprintf(text, sizeof text, "%08X %08X %08X %08X", words[0], words[1], words[2], words[3]);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace

void CProjectIndexEntry::SetComponentDetails(std::u16string secondName, const uint32_t dateTime[4]) noexcept {
  m_secondName = std::move(secondName);
  for (int i = 0; i < 4; ++i)
    m_dateTime[i] = dateTime[i];
}

bool CProjectIndexEntry::bInitialiseOnce(uint32_t nEvent, CXError* pError) noexcept {
  if (m_bInitialised)
    return true;
  const bool hasCode = m_pModule->bMarkedWithCode() || !m_pModule->EventCode(nEvent).empty();
  if (!m_pModule->bStartCode(hasCode, nEvent, kEventStartMode, pError))
    return false;
  m_bInitialised = true;
  return true;
}

bool CProjectIndexEntry::bFirstStartStep(CXError* pError) noexcept {
  return m_nKind != kEntryProject || m_pModule->bFirstStartStep(pError);
}

bool CProjectIndexEntry::bEndStep(CXError* pError) noexcept {
  if (m_nKind == kEntryComponentProject)
    return m_pModule->bEndStep(pError);
  if (m_nKind != kEntryProject)
    return true;
  if (!m_pModule->bClosingPass(pError) || !m_pModule->bCloseCodeModules(pError))
    return false;
  for (size_t i = m_pModule->nSubEntryCount(); i-- > 0;) {
    CProjectIndexEntry* sub = m_pModule->pSubEntry(i);
    if (sub && !sub->bEndStep(pError))
      return false;
  }
  return true;
}

bool CProjectIndexEntry::bEntryStep(int32_t nStep, CXError* pError) noexcept {
  return m_bDone || m_pModule->bEntryStep(nStep, pError);
}

bool CProjectIndexEntry::bHasCodeFor(uint32_t nEvent) noexcept {
  return m_pModule->bMarkedWithCode() || !m_pModule->EventCode(nEvent).empty();
}

bool CProjectIndexEntry::bRunQualifiedRequest(SEntryRequest& request, CXError* pError) noexcept {
  if (!(request.nFlags & kRequestQualifiedName))
    return m_pModule->bRunRequest(request, pError);
  std::u16string given = request.elementName;
  request.elementName = given.empty() ? m_name : given + u"." + m_name;
  const bool run = m_pModule->bRunRequest(request, pError);
  request.elementName = std::move(given);
  return run;
}

bool CProjectIndexEntry::bPassToListeners(EntryCallback callback, void* pFirst, void* pSecond) noexcept {
  if ((m_nKind != kEntryProject && m_nKind != kEntryLibraryProject) || !m_pListeners)
    return false;
  m_pListeners->Pass(callback, pFirst, pSecond);
  return true;
}

ICachedObject* CProjectIndexEntry::pObjectOne() noexcept {
  return m_nKind == kEntryProject || m_nKind == kEntryComponentProject ? m_pModule->pObject(1) : nullptr;
}

bool CProjectIndexEntry::bBelongsToRunningProject(IIndexModule* pContextModule) noexcept {
  return (m_nKind == kEntryComponentProject || m_nKind == kEntryCodeHolder) && pContextModule &&
         m_pModule->nIdentity() == pContextModule->nIdentity();
}

int32_t CProjectIndexEntry::nElementRequest(ElementRequestKind kind, CElementRequest& request, CXError* pError) noexcept {
  if (m_nKind != kEntryComponentProject && m_nKind != kEntryCodeHolder)
    return kLookupNotHere;
  return kind == ElementRequestKind::Load ? m_pModule->nLoadElement(request, pError)
                                          : m_pModule->nSearchElement(request, pError);
}

bool CProjectIndexEntry::WriteNameBlock(CBinaryStream& stream) const noexcept {
  return bWriteSizedBlock(stream, [&] {
    return bWriteSizedBlock(stream, [&] { return stream.WriteStringRecord(m_name) && stream.WriteStringRecord(m_secondText); });
  });
}

bool CProjectIndexEntry::WriteIdentityBlock(CBinaryStream& stream) const noexcept {
  return bWriteSizedBlock(stream, [&] { return WriteEmptyBlock(stream) && WriteNameBlock(stream) && WriteEmptyBlock(stream); });
}

bool CProjectIndexEntry::WriteDumpRecord(CBinaryStream& stream) const noexcept {
  switch (m_nKind) {
    case kEntryContainer: return WriteNameBlock(stream);
    case kEntryLibraryProject:
    case kEntryCodeHolder:
      return bWriteSizedBlock(stream, [&] { return WriteEmptyBlock(stream) && WriteIdentityBlock(stream) && WriteEmptyBlock(stream); });
    case kEntryProject:
      return bWriteSizedBlock(stream, [&] {
        return WriteEmptyBlock(stream) && WriteIdentityBlock(stream) && WriteEmptyBlock(stream) &&
               stream.WriteInt64(m_pModule->nIdentity()) && m_pModule->WriteOwnRecord(stream);
      });
    case kEntryComponentProject:
      return bWriteSizedBlock(stream, [&] {
        return bWriteSizedBlock(stream, [&] {
                 return stream.WriteStringRecord(m_secondName) && stream.WriteStringRecord(DateTimeText(m_dateTime));
               }) &&
               WriteIdentityBlock(stream) && WriteEmptyBlock(stream) && stream.WriteInt64(m_pModule->nIdentity()) &&
               m_pModule->WriteOwnRecord(stream);
      });
    default: return false;
  }
}
