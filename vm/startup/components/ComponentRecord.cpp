#include "vm/startup/components/ComponentRecord.h"

#include "common/component/ComponentBase.h"

CComponentRecord::~CComponentRecord() { Unload(); }

void CComponentRecord::ReleaseLibraryObject() noexcept {
  if (libraryObject) libraryObject->Release();
  libraryObject = nullptr;
}

void CComponentRecord::Unload() noexcept {
  ReleaseLibraryObject();
  if (binding && binding->module && !foreign) platform::FreeModule(binding->module);
  binding.reset();
  info = nullptr;
  execution = nullptr;
}
