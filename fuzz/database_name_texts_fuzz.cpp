// The texts a program gives the engine to name files and folders, on any
// units: name lists split, folder texts built with the main data folder
// and substitutions, completed into paths inside the device root, names
// resolved through aliases and classified, settings made and copied.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/engine/core/NameLists.h"
#include "database/foundation/EngineError.h"
#include "database/foundation/EngineFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) text += char16_t(data[i] | data[i + 1] << 8);
  const size_t cut = text.find(u'|');
  const std::u16string first = text.substr(0, cut);
  const std::u16string second = cut == std::u16string::npos ? std::u16string() : text.substr(cut + 1);

  for (const std::u16string& name : SplitNameList(text)) (void)name.size();
  static CEngineManager manager;
  CDatabaseContext* context = manager.pCreateContext();
  CEngineCore& core = context->Core();
  try {
    core.Aliases().AddAlias(first, nullptr, second);
    core.Aliases().AddAlias(second, nullptr, first);
    core.FolderSubstitutions().AddDirectoryAlias(first, second);
    (void)core.pszResolveAlias(first);
    (void)core.nClassifyName(first);
    char16_t folder[kEnginePathChars];
    core.BuildFolder(first, first.substr(0, 260), second.substr(0, 260), folder);
    char16_t path[kEnginePathChars];
    bCompletePath(path, folder, 0, nullptr);
    if (!first.empty()) {
      core.nFileOption(first, uint32_t(second.size()), int32_t(text.size()));
      core.SetFileFolder(first, second);
      std::unique_ptr<CFileSettings> copy(core.pGetFileSettings(first, &second, true, false));
      std::u16string triggers;
      core.ListTriggers(&triggers, text);
    }
  } catch (_CXErrorModule7&) {
  }
  manager.ReleaseContext(context);
  return 0;
}
