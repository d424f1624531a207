// Which build of the program is running: the build identity the linker
// wrote into the program's file, which changes whenever its code does. A
// cache of what the program's own code computed (drawn text, for one) is
// kept under it, so that an upgraded program does not read back what an
// older one made.
#pragma once

#include <string>

// The running program's build identity in hexadecimal; empty when its file
// carries none.
std::string ProgramBuildIdentity();
