#pragma once
// The major version number of the platform, as the version query of the original system
// answers it: 5 or more where windows can be made see-through, which every Linux desktop
// can. Tests may answer another number.

// The platform's major version.
int PlatformMajorVersion();
// Makes PlatformMajorVersion answer Value; 0 answers the machine's own again.
void SetPlatformMajorVersion(int Value);
