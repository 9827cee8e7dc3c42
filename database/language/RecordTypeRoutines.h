#pragma once
// The routines of the language's record type (Enregistrement) that its
// type record names: the constructor of an empty record variable, the
// assignment record = record, the member access record.Name, which
// hands out the item as a binding read and written through the context,
// and its serialisation.
#include <cstdint>

#include "common/component/DatabaseItemFace.h"
#include "common/component/ObjectSerializer.h"

struct SAccessRecord;

// A record variable without items (one reference); null when memory runs
// out.
void* pNewRecordVariable();
bool bAssignRecordVariable(void* target, const void* source, SAccessRecord* access, CXError* error);
uint32_t nRecordVariableMember(void* object, const char16_t* name, IDatabaseContextFace* context,
                               IDatabaseItemFace** out, CXError* error);
// The record variable into a serialiser, and back.
uint32_t nSerializeRecordVariable(void* object, IObjectSerializer* serializer);
uint32_t nDeserializeRecordVariable(void* object, IObjectSerializer* serializer);
