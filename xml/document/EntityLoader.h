#pragma once
// External DTDs and entities of the documents this component parses. A
// document that comes from outside must not make the process read host files
// or reach the network, so libxml2's own loader (which follows file paths,
// catalogs and HTTP or FTP URLs) is replaced by this one: it refuses every
// URL of another scheme than "file", loads only for a parse that asked for
// external content (the validation or the entity flag of the document), and
// reads only files of the device root, named by their device path.

// Installs the loader for the whole process, once; every parse calls it.
void InstallEntityLoader() noexcept;
