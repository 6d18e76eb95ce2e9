#pragma once
// Readable call stacks and the last line of defence against failures nobody handled.
//
// A frame name has the encoded form "name%result codes%parameter codes"; CleanMangledFunction
// turns one into a line such as "Function StackCleaner.HandleErrors( RuntimeException ) as
// boolean". The raw frames our exceptions carry (backtrace_symbols lines) are first brought into
// that form by FrameNameFromSymbol.
#include <exception>
#include <string>
#include <vector>

#include "platform/io/FolderItem.h"

namespace platform {
class RuntimeException;
}

namespace StackCleaner {

// Type texts of one run of type codes ("o<App>&s" -> {"App", "byref string"}). Throws
// platform::OutOfBoundsException when a by-reference mark has no type to land on.
std::vector<std::string> ParseParams(const std::string &codes);

// One readable line, or "" when the frame is to be left out.
std::string CleanMangledFunction(const std::string &frameName);

// The readable lines of a list of encoded frame names, in order, empty ones left out.
std::vector<std::string> CleanStack(const std::vector<std::string> &frameNames);
// The readable lines of an exception's stack.
std::vector<std::string> CleanStack(const platform::RuntimeException &exc);

// Encoded frame name of one backtrace_symbols line ("exe(_ZN3App5QuitEv+0x1f) [0x4011]" ->
// "App.Quit%%"). Frames without a C++ symbol come back as plain symbols (no "%"), which yield
// no line; so do the frames of the standard library and of the event loop's entry.
std::string FrameNameFromSymbol(const std::string &symbolLine);

// The unhandled-exception handler: writes the dump into the "Bugs" folder, tells the user, offers
// the bug report and lets the user quit or go on. True only when the user chose to go on.
bool HandleErrors(std::exception_ptr error);
bool HandleErrors(std::exception_ptr error, const platform::FolderItem &bugsFolder);

} // namespace StackCleaner
