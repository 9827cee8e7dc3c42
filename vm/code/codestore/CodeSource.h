#pragma once
// CCodeSource: what the project records about one code directory it hands to
// the code store: its names, the slot of its code buffer, the reader of its
// declarations block and the string mode its code is loaded with.
#include <cstdint>
#include <string>

#include "vm/code/codemodules/CodeModule.h"

class CAttributeList;
class CCollectionInstances;
class CRecordTable;
class CXError;
class CProject;
class IClassDeclarations;
class ITypeDeclarationList;
class IValueTypeContext;

struct CCodeSource {
  CCodeSource() = default;
  CCodeSource(const CCodeSource&) = delete;
  CCodeSource& operator=(const CCodeSource&) = delete;
  ~CCodeSource();

  std::u16string name;
  std::u16string foldedName;
  std::u16string filePath;  // the file the debugger reloads code from
  uint32_t nKind = 0;       // 7: a collection of procedures
  uint32_t nBufferSlot = ~0u;
  void* pOwner = nullptr;   // owner of the code buffer
  // The project the directory's code belongs to (an application's or a
  // component's); null for a source no project made.
  CProject* pProject = nullptr;
  // The class table of the owning component project; null when the
  // directory belongs to none (its declarations block is then passed over).
  IClassDeclarations* pComponentProject = nullptr;
  // The type declarations of that project, which its code's value types
  // name; null: the code is read without them.
  ITypeDeclarationList* pTypeDeclarations = nullptr;
  uint32_t nLibraryWord = 0;
  // The text that names the source's owner in images of running code.
  std::u16string ownerText;
  SStringMode stringMode{1, 16};
  // The owning project's type context for the code's declarations and the
  // error its failed reads leave; null: the virtual machine's default.
  IValueTypeContext* pTypeContext = nullptr;
  CXError* pTypeError = nullptr;
  // The type records the code uses (its library's, else its project's).
  CRecordTable* pRecords = nullptr;
  // The collection instances of the owning project: a collection's code
  // binds its globals into its instance there.
  const CCollectionInstances* pCollections = nullptr;
  CAttributeList* pAttributes = nullptr;  // owned
};
