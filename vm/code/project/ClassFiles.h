#pragma once
// The two compiled files of a class in a test run: "<name>.kvc.kbc" holds
// its execution part (file type 0xC0002), "<name>.kvc.kcc" its code (file
// type 0xC0001: the common header, then the code directory). Both lie in
// the compilation folder, in the configuration's subfolder first.
//
// Execution-part file after the common header: u32 cipher mode, u32 pack
// mode, u32 length, then that many bytes of the part's stored form.
#include <cstdint>
#include <string>

class CBinaryStream;
class CXError;

inline constexpr uint32_t kFileTypeClassCode = 0xC0001;
inline constexpr uint32_t kFileTypeExecutionPart = 0xC0002;

// What a test run knows of the project file it runs.
struct STestRunFile {
  std::u16string projectFile;          // empty outside a test run
  std::u16string compilationFolder;    // empty: the project file's folder
  std::u16string configurationFolder;  // subfolder of the current configuration
};

// The compilation folder (with inSubfolder the configuration subfolder), the
// element name, ".%08X" of the djb2 hash of recordText when it is not empty,
// and the extension.
std::u16string CompiledFilePath(const STestRunFile& testRun, const std::u16string& elementName,
                                const std::u16string& recordText, const std::u16string& extension,
                                bool inSubfolder);

// Reads an execution-part file into the buffer (plain form, cursor at the
// start); false with the error set.
bool bReadExecutionPartFile(const std::u16string& path, CBinaryStream& buffer, CXError& error);

// The same over the file's bytes; shownPath names it in errors.
bool bDecodeExecutionPartFile(const uint8_t* bytes, uint32_t size, CBinaryStream& buffer, CXError& error,
                              const std::u16string& shownPath);
// The bytes after the common header of bytes of that file type.
bool bTakeFileBody(const uint8_t* bytes, uint32_t size, uint32_t fileType, CBinaryStream& body, CXError& error,
                   const std::u16string& shownPath);

// The bytes after the common header of a file of that type; false with the
// error set when the file is missing, short or of another type.
bool bReadFileBody(const std::u16string& path, uint32_t fileType, CBinaryStream& body, CXError& error);
