#pragma once
// The binding of one item of a record variable that the context hands out
// to the language (record.Name): it reads and writes the item object
// through the context's frame, element -1 the item itself and 1 to its
// dimension one of its elements.
#include "common/component/DatabaseItemFace.h"

class CDatabaseContext;
class CRecordItemObject;

// A new binding (one reference) that takes over one external reference of
// the item; the context is not counted, as for the items of files.
IDatabaseItemFace* pNewRecordItemBinding(CDatabaseContext& context, CRecordItemObject* item);
// The item a binding of a record variable's item holds (not counted); null
// for any other binding.
CRecordItemObject* pRecordItemOfBinding(const IDatabaseItemFace* binding) noexcept;
