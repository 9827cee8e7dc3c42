#pragma once
// The project of the run the machine is carrying out, for the language
// functions that act on its libraries.
class CProject;

// Null while no project runs.
CProject* pRunningProject() noexcept;
