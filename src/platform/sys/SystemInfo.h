#pragma once
// What the machine says of itself.
#include <string>

namespace platform {

// The operating system's name and version as the system writes it ("Debian GNU/Linux 12
// (bookworm)"), from os-release; the kernel's name and release when that says nothing.
std::string OSVersionText();

} // namespace platform

namespace platform {

// The full path of a program found in PATH (or the name itself when it holds a "/" and can be
// run); empty when there is none.
std::string FindProgram(const std::string &name);

} // namespace platform
