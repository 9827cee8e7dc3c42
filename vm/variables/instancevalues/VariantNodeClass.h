#pragma once
// The class MembreVariant (component 0, type 9) as the running machine has
// it: each node of a variant tree is stood for by one class instance at a
// time, made on first need and found again while it lives. The instance
// reads and writes the node's value (an object node reads as the variant
// tree it roots) and has two collection members over the node's children:
// "Members" by position (the one a variant's member collection walks) and
// "Items" by name (the one member access by name reaches, which makes a
// missing child as a read does). This is the variant host of the value layer.

class CClassDescription;

// Installs the host at library start.
void InstallVariantNodeHost() noexcept;

// The description of the class; null when memory ran out.
CClassDescription* pVariantMemberClass() noexcept;
