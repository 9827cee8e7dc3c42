#pragma once
// Installs the maker of the database component's description objects that
// variables of codes 53-55 start with (DescriptionObjects.h).
void InstallDescriptionObjectMaker() noexcept;
