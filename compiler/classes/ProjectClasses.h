#pragma once
// The classes of the project that the compile service keeps between
// compilations: each class element's compilation keeps its class, the
// method elements "Class.Method" declare their methods in it, and the
// compilations after them find the classes by name.
#include <memory>
#include <string>
#include <vector>

#include "compiler/classes/ClassNumbers.h"

class CCompiledClassDesc;

// The classes of the project whose elements were compiled, newest last.
// Each has an identifier of its own (the owner of its methods' code); the
// methods are those its method elements declared.
class CProjectClasses {
 public:
  // Keeps the class, in place of a kept class of the same name, whose
  // identifier and methods it takes over.
  bool bKeep(const std::shared_ptr<CCompiledClassDesc>& desc) noexcept;
  // The method element "Class.Method" compiled: the kept class gets (or
  // keeps) a method entry of that name, its code numbered in the order the
  // class's methods came; a method named Constructeur/Constructor or
  // Destructeur/Destructor is the class's constructor or destructor.
  // False when the element names no kept class.
  bool bDeclareMethod(const std::u16string& element) noexcept;
  // The kept class of that name (case and accents ignored), or null.
  std::shared_ptr<CCompiledClassDesc> pFind(const std::u16string& name) const noexcept;

 private:
  std::vector<std::shared_ptr<CCompiledClassDesc>> m_classes;
};

// The class part and the method part of a method element's name
// ("Class.Method"); false for another name.
bool bSplitMethodName(const std::u16string& element, std::u16string* className, std::u16string* method);
