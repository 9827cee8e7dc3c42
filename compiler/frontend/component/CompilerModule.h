#pragma once
// This component's identity for its error objects and the component glue.
struct ModuleInfo;
struct ComponentDescription;

const ModuleInfo* CompilerModuleInfo() noexcept;
const ComponentDescription& CompilerComponent() noexcept;
