#pragma once
// The name a newly made field of a control type gives its kind.
#include <string>

#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/Field.h"

inline std::u16string KindNameOfType(uint32_t type) {
  IFieldWindowPart* made = nullptr;
  if (nCreateObjectOfType(type, &made) != 0 || !made) return u"(not made)";
  CField* field = pFieldOfInterface(made);
  char16_t* text = nullptr;
  field->GetTypeName(&text);
  std::u16string name = text ? text : u"";
  HStrFree(&text);
  field->nReleaseReference();
  return name;
}
