#pragma once
#include <memory>
#include <string>

#include "common/errors/CXError.h"
#include "tools/fixturekit/CodeModuleWriter.h"
#include "vm/code/codemodules/CodeModule.h"

struct ReleaseModule {
  void operator()(CCodeModule* p) const { p->Release(); }
};
using ModulePtr = std::unique_ptr<CCodeModule, ReleaseModule>;

inline ModulePtr Load(const fixture::CodeBytes& block, CXError* pError = nullptr, SStringMode mode = {3, 0}) {
  return ModulePtr(pLoadCodeModule(0x55667788, 0x11223344, 0x000B0001, block.data(), uint32_t(block.size()), mode,
                                   pError));
}

inline std::u16string DebugLines(const CXError& error) { return error.pszDebug ? error.pszDebug : u""; }

inline fixture::CodeVariable Variable(const std::u16string& name, uint16_t parameter = 0xFFFF) {
  fixture::CodeVariable v;
  v.name = name;
  v.parameter = parameter;
  return v;
}
