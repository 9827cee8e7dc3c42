#pragma once
// The machine's run-time name services for the names of the database:
// data files and their items named in code are asked of the project's
// database context (its name classes, its item test and its item
// bindings) and stand for nodes that read and write through the engine.
// Windows, tabs and outside objects are the window library's: until it
// has its own services, no such name is found.

// Installs the services (library start).
void InstallDatabaseNameServices() noexcept;
