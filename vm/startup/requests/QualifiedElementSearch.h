#pragma once
// The element search of a component's request: a logical name
// "library.element" or "component.element" is searched in the library or
// component that the part before its last dot names, by the part after it;
// a name whose prefix names neither is searched whole in the project, then,
// when the project does not find it, in its sub-projects.
#include <cstdint>

class CProject;
class CXError;
struct CElementRequest;

// The project's element search answers: found, not found or failed.
int32_t nSearchQualifiedElement(CProject& project, CElementRequest& request, CXError& error);
