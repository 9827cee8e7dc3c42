#pragma once
// Names of enumeration and combination values for the serializers and the
// debugger. A value type of these codes carries its CValueSet as parameter;
// the storage holds a pointer to one of the set's values (enumeration) or
// to the set's object of the chosen options (combination; null: none).

// Installs the services that name and rebuild these values.
void InstallValueSetServices() noexcept;
