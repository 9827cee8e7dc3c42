#pragma once
// The component's objects, from its start to its end: two independent
// image libraries, each with its gate, and the answers of its entry
// points.
#include <cstdint>

class CComponentLink;
class CImageFactory;

// Start and end of the component's objects.
bool bStartImageComponent() noexcept;
void EndImageComponent() noexcept;

// Class id 1: mode 1 the second gate, modes 2 and 3 the main gate (one
// more hand-out); anything else null.
void* pQueryImageGateEx(uint32_t classId, uintptr_t mode) noexcept;
// pQueryProxy's other class ids: 1 the main gate; anything else null.
void* pQueryImageObject(uint32_t classId) noexcept;
// The main library's factory, one more reference on the library.
CImageFactory* pMainImageFactory() noexcept;
// The link object: its attach notice reduces the main library on the
// reduced platform.
CComponentLink* pCreateImageLink() noexcept;
