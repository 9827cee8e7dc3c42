#pragma once
// The interpreter's services to the adapters of collection members: making,
// copying and exchanging element instances, the class fit of a given
// instance and the member paths of search and sort criteria.
//
// The element type of a collection of instances (code 111) holds the
// element class's description as its object, the way value types hold
// every described type.

// Installs the services (at library start).
void InstallCollectionHost() noexcept;
