#pragma once
// The container of a project written as source: its initialisation code
// and its procedures compiled by the framework's run-time compiler into
// the code modules of the project element.
#include <string>

#include "tools/kpack/ProjectFolder.h"

namespace kpack {

// Compiles the project's source elements into its container; false with
// "file:line:column: message" at the first compile error (nothing is made).
bool bCompileSourceContainer(const std::string& frameworkFolder, Project* project, std::string* error);

}  // namespace kpack
