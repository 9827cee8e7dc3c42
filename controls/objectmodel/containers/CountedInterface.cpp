#include "controls/objectmodel/containers/CountedInterface.h"

void SetCountedInterface(CountedInterfaceHolder* holder, ICountedInterface* object, uintptr_t,
                         uintptr_t value) noexcept {
  ICountedInterface* previous = holder->object;
  holder->object = object;
  holder->value = value;
  if (object) object->AddReference();
  if (previous) previous->Release();
}
