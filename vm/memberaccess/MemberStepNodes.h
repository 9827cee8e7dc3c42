#pragma once
// Access-path steps on class instances: the step's member resolved through
// the owner's class (a chain of member-path nodes when the member is
// reached through composed members), read and written on the instance the
// previous step produced.

// Installs the node factories of class and instance member steps.
void InstallMemberStepNodes() noexcept;
