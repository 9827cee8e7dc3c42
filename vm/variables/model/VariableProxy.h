#pragma once
// The automation bridge's proxy of a variable: the bridge installs a
// factory when it is loaded; a variable asks it for its proxy on the first
// request and keeps the proxy until it ends.
class IVariable;

class IVariableProxy {
 public:
  virtual void AddRef() noexcept = 0;
  virtual void Release() noexcept = 0;
  // The interface handed to automation callers (no reference added).
  virtual void* pGetInterface() noexcept = 0;

 protected:
  ~IVariableProxy() = default;
};

// Makes the proxy of a variable (count 1), or null.
using PFN_CreateVariableProxy = IVariableProxy* (*)(IVariable* pVariable) noexcept;

// Installs the factory (null: none; variables then have no proxy).
void SetVariableProxyFactory(PFN_CreateVariableProxy pfnCreate) noexcept;
PFN_CreateVariableProxy pVariableProxyFactory() noexcept;
