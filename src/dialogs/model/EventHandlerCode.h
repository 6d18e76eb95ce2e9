#pragma once
// The event lists of the data folder and the script code that the event handler dialog writes
// from them: stubs for an element's browser events, and Cordova handlers inside the script's
// device-ready function.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One row per line of an event list (any line ends, empty lines left out), its first fieldCount
// fields split at "|" as they stand; missing fields are empty.
std::vector<std::vector<std::string>> ParseEventList(std::string_view text, size_t fieldCount);

// Whether id can stand as a JavaScript name: ASCII letters, digits, "_" and "$", not starting
// with a digit, and no reserved word.
bool IsScriptIdentifier(std::string_view id);

// The five lines of one stub, each ending with a line end: the handler assignment and the empty
// function. An id that is no script name is reached through getElementById, and the handler's
// name has "_" in place of what no name may hold.
std::string WebEventStub(std::string_view id, std::string_view event);
// text, a line end and the stubs of events joined by a line end; text itself without events.
std::string AppendWebEventStubs(std::string_view text, std::string_view id,
                                const std::vector<std::string> &events);

// The block a script without a device-ready function starts with: 14 lines joined by CR LF.
extern const std::string_view kDeviceReadyBlock;

struct CordovaHandler {
  std::string TopOfDeviceReady; // goes under the device-ready function's opening
  std::string EndOfScript;      // goes to the end of the script
};
// The script with each handler's two pieces added, in order: the block first when the script
// names no "onDeviceReady()", the first pieces under the function's opening (found as
// onDeviceReady ( ) { with any white space, any case, kept as written), the second pieces at the
// end. None when the script names the function but has no opening of it; text itself without
// handlers.
std::optional<std::string> AddCordovaHandlers(std::string_view text,
                                              const std::vector<CordovaHandler> &handlers);
