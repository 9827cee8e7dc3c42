#pragma once
// The storage of the composite codes that variables, class members, statics
// and array elements hold: inline structures (36) and fixed arrays (34),
// structures held by reference (4132), dynamic arrays (4130), procedure
// values (61), queues, stacks and lists (113), enumeration and combination
// values (135, 136), and the objects of other parts held by pointer (30,
// 32, 53-55, 58, 64, 70, 82, 138, 4128). Installed at library start, so that
// every such value is set up, copied and released by its type.

// Registers the storage kinds of those codes, and the stack-entry kind of
// queues, stacks and lists.
void InstallCompositeStorageKinds() noexcept;
