#pragma once
// What the component manager knows of one component number: its library
// file, flags, the bound exports once loaded, and its library object.
#include <cstdint>
#include <memory>
#include <string>

#include "common/component/ComponentDll.h"
#include "vm/types/dictionary/ComponentRecord.h"

class CComponentBase;
class CComponentManager;

// The exports of a loaded library; a record is loaded exactly when it has one.
using SComponentBinding = ComponentDllBinding;

enum : uint32_t { kRecordNotAsked = 0, kRecordAsked = 1 };

class CComponentRecord final : public IComponentRecord {
 public:
  CComponentRecord(std::u16string file, uint32_t recordFlags, int32_t number, CComponentManager* owner,
                   bool foreignModule)
      : fileName(std::move(file)), foreign(foreignModule), componentNumber(number), manager(owner),
        flags(recordFlags) {}
  ~CComponentRecord();
  CComponentRecord(const CComponentRecord&) = delete;
  CComponentRecord& operator=(const CComponentRecord&) = delete;

  int32_t nComponentNumber() noexcept override { return componentNumber; }
  InfoComposanteFn pInfoComposante() noexcept override { return info; }
  ExecutionFn pExecution() noexcept override { return execution; }

  bool bLoaded() const noexcept { return binding != nullptr; }
  platform::ModuleHandle pModule() const noexcept { return binding ? binding->module : nullptr; }
  // Releases the library object, frees the module unless it is foreign and
  // forgets the binding: the record is unloaded again.
  void Unload() noexcept;
  void ReleaseLibraryObject() noexcept;

  std::u16string fileName;
  std::u16string ownFolder;  // when set, the only folder searched
  uint32_t state = kRecordNotAsked;
  bool foreign = false;      // loaded by someone else: never freed here
  const RequiredProxy* required = nullptr;
  uint16_t requiredCount = 0;
  const ProvidedProxy* provided = nullptr;
  uint16_t providedCount = 0;
  int32_t componentNumber;
  CComponentManager* manager;
  InfoComposanteFn info = nullptr;
  ExecutionFn execution = nullptr;
  std::unique_ptr<SComponentBinding> binding;
  uint32_t flags;
  CComponentBase* libraryObject = nullptr;
};
