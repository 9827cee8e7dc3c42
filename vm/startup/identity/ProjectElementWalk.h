#pragma once
// The project the machine runs, and its element lists, installed at library
// start for the walks components ask of a context.
#include <cstdint>
#include <functional>
#include <string>

class CProject;
class CProjectDescription;
class CVM;

// visit(name) for each element of the project of the kinds of the flag
// bits (bit k: kind k), kind by kind, the project's own before its
// components', until visit answers false. A description lists no element
// below another: with a parent name, nothing is shown, and the answer is
// whether an element of that name exists (false without a project).
bool bWalkProjectElements(CProjectDescription* pProject, const std::u16string& parent, uint32_t nKinds,
                          const std::function<bool(const std::u16string&)>& visit);

// The project the machine runs; null when none runs.
CProject* pRunningProject(CVM& vm) noexcept;
// The same for the global machine; null without one.
CProject* pRunningProject() noexcept;

// The description of the project the machine runs; null when none runs.
CProjectDescription* pRunningDescription(CVM& vm) noexcept;
// The same for the global machine; null without one.
CProjectDescription* pRunningDescription() noexcept;

// Installs the running project's element lists into the interpreter.
void InstallRunningProjectElementWalk() noexcept;
