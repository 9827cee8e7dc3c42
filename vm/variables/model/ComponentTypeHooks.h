#pragma once
// The classes of the object types components publish live above the
// variables (their objects are reached through the interpreter's access
// records and native calls); the variables make and recognise their
// instances through these hooks, installed when the machine's library
// starts. A hook not installed answers none.
class CClassDescription;
class CInstance;
class CValueType;
class CXError;

struct SComponentTypeHooks {
  CClassDescription* (*pClassOf)(const CValueType& type) noexcept = nullptr;
  CInstance* (*pNewInstance)(CClassDescription* pClass, CXError* pError) noexcept = nullptr;
  void* (*pObjectOf)(CInstance* pInstance) noexcept = nullptr;
};

SComponentTypeHooks& ComponentTypeHooks() noexcept;
