#pragma once
// The project the machine runs, for the language functions that ask it
// about its code libraries.
class CProject;

// Null before the machine or its project objects exist.
CProject* pRunningProject() noexcept;
