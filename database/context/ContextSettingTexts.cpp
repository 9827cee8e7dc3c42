#include "database/context/DatabaseContext.h"

bool CDatabaseContext::SetTextSetting(const std::u16string& name, const std::u16string& text) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] { return m_core.SetTextSetting(name, text); });
}

bool CDatabaseContext::SetTextSettingAll(const std::u16string& text) { return SetTextSetting(u"*", text); }

// Only client/server connections would be told the name, and this engine
// opens none: the name is kept for them.
bool CDatabaseContext::SetStationName(const std::u16string& name) {
  return bRunFramed({}, [&] {
    m_stationName = name;
    return true;
  });
}
