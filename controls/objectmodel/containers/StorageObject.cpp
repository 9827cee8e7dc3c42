#include "controls/objectmodel/containers/StorageObject.h"

#include <cstdlib>
#include <initializer_list>

void FreeStorageObject(StorageObject& storage) noexcept {
  if (!storage.owns) return;
  for (uint8_t** buffer : {&storage.data, &storage.second, &storage.third}) {
    std::free(*buffer);
    *buffer = nullptr;
  }
  storage.size = storage.length = 0;
  storage.flags &= ~StorageObject::kFilledFlag;
  storage.owns = false;
}
