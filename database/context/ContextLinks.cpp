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
