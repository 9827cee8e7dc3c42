#pragma once
// The images a loaded module keeps as resources, offered to pictures as a
// list provider under the resources' names. This platform keeps no
// resources in loaded modules: the list holds no item and every fill
// answers false, so a resource image of a module loads nothing.
#include <cstdint>
#include <vector>

#include "common/component/ImageInterfaces.h"
#include "platform/Modules.h"

class CModuleImageList final : public CImageListProvider {
 public:
  explicit CModuleImageList(platform::ModuleHandle module) noexcept : module_(module) {}
  platform::ModuleHandle hModule() const noexcept { return module_; }

  int32_t nItemCount() noexcept override { return 0; }
  bool bFill(const char16_t* name, std::vector<uint8_t>& buffer, CXError* error) noexcept override;
  bool bFillWithWord(const char16_t* name, std::vector<uint8_t>& buffer, int32_t* word,
                     CXError* error) noexcept override;

 private:
  platform::ModuleHandle module_;
};
