#pragma once
// A virtual machine module for tests: the real error table and a message
// table filled by the test (UTF-8 texts, stored in their scrambled form).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/component/MessageTextCodec.h"
#include "common/component/ModuleInfo.h"
#include "common/errors/ModuleMessages.h"
#include "common/errors/VmErrorTable.h"

namespace testmessages {

inline std::map<uint32_t, std::vector<uint8_t>>& Stored() {
  static std::map<uint32_t, std::vector<uint8_t>> stored;
  return stored;
}

inline bool Lookup(MessageLookup* request) noexcept {
  auto found = Stored().find(request->number);
  if (found == Stored().end()) return false;
  request->text = found->second.data();
  request->storedBytes = static_cast<uint32_t>(found->second.size());
  request->charSize = 1;
  request->kind = 0;
  return true;
}

inline void Set(uint32_t number, const std::string& utf8) {
  Stored()[number] = EncodeMessageText(std::vector<uint8_t>(utf8.begin(), utf8.end()));
}

inline const ModuleInfo& VmModule() {
  static const ModuleInfo module = {gstVmErrorDef, gnVmErrorDefCount, 0, u"kp200vm.dll", u"20.0.146.0", Lookup,
                                    nullptr,       nullptr,           1, nullptr,        nullptr,       nullptr};
  return module;
}

// Installs the test module as the virtual machine's for the life of a test.
struct ScopedVmModule {
  ScopedVmModule() { SetVmModuleInfo(&VmModule()); }
  ~ScopedVmModule() { SetVmModuleInfo(nullptr); }
};

}  // namespace testmessages
