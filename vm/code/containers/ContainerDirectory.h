#pragma once
// Reader of the decoded directory of a library container.
#include <cstdint>
#include <vector>

#include "vm/code/containers/LibraryElement.h"

class CBinaryStream;
class CContainerHeap;

// Appends the block's entries, allocated from the heap, to elements. False
// when the block is malformed: a count or size that points beyond the
// block, or an entry that ends before its fields.
bool bReadDirectory(CBinaryStream& block, uint32_t version, CContainerHeap& heap, CLibraryContainer* owner,
                    std::vector<CLibraryElement*>& elements);
