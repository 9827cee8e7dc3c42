#pragma once
// Access-path steps on class instances: the step's member resolved through
// the owner's class (a chain of member-path nodes when the member is
// reached through composed members), read and written on the instance the
// previous step produced. Steps on automation objects (72, 4168) are
// late-bound: the automation bridge reads and writes the member by name.

// Installs the node factories of class, instance and dynamic member steps.
void InstallMemberStepNodes() noexcept;
