/*
 * Hands link descriptions to the core and steps through the links of one file, each call framed
 * with the file name for errors.
 */
#include "database/context/DatabaseContext.h"

bool CDatabaseContext::DescribeLink(const CAnalysisLink* description) {
  if (!description) return false;
  FramedCall call;
  call.fileName = description->sourceFile;
  return bRunFramed(call, [&] {
    m_core.DescribeLink(*description);
    return true;
  });
}

const CAnalysisLink* CDatabaseContext::pNextLinkOfFile(uint32_t* index, const std::u16string& file) {
  if (!index) return nullptr;
  FramedCall call;
  call.fileName = file;
  // The frame carries an integer result, so the pointer crosses it as uintptr_t.
  return reinterpret_cast<const CAnalysisLink*>(nRunFramed(call, [&] {
    const CAnalysisLink* link = nullptr;
    m_core.NextLinkOfFile(index, file, &link);
    return reinterpret_cast<uintptr_t>(link);
  }));
}
