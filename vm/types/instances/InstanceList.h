#pragma once
// The global list of live class instances, and the census of them by class
// that the trace texts include. Every change and every walk holds the
// list's lock, so a census never races an instance being
// created or freed on another thread.
#include <cstdint>
#include <string>

class CInstance;

// Adds a new instance to the list and counts it among its class's live
// instances.
void LinkLiveInstance(CInstance* pInstance) noexcept;
// Removes an instance about to be freed from the list and from its class's
// live count.
void UnlinkLiveInstance(CInstance* pInstance) noexcept;

// One line "name : count" per class of the live instances, in the order the
// classes are first met, separated by CR LF; instances without a
// description (error placeholders) count under "<libere>".
void InstanceCensus(std::u16string* pOut) noexcept;
