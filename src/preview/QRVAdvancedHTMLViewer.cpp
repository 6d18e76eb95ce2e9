/*
 * Turns a page's host requests into prefixed text lines and builds the scripts that send a page's
 * HTML out through its title. The constructor routes the platform viewer's requests to the
 * handler, which passes each line to TitleChange. A transfer runs entirely in the page: the script
 * takes the HTML once, cuts it up and sets one part per timer tick, so the owner has to collect
 * the parts from the title changes between the two markers.
 */
#include "preview/QRVAdvancedHTMLViewer.h"

#include <nlohmann/json.hpp>

#include "platform/core/Text.h"

namespace {

// Lines 2 to 18 of the transfer, joined by CR; line 1 picks what is sent.
const char *const kTransferTail = "var docParts = docContents.match(/[\\s\\S]{1,400}/g) || [];\r"
                                  "var N = docParts.length;\r"
                                  "var i = 0;\r"
                                  "document.title = \"[Start]\";\r"
                                  "var TimedTitle = setInterval(func,10);\r"
                                  "        function func(){\r"
                                  "            if (i == N) {\r"
                                  "            i = 0\r"
                                  "            StopTitleTimer(TimedTitle);\r"
                                  "            }else{\r"
                                  "            document.title = docParts[i];\r"
                                  "            i++;\r"
                                  "            }}\t\r"
                                  "function StopTitleTimer() {\r"
                                  "  clearInterval(TimedTitle);\r"
                                  "  document.title = \"[Done]\";\r"
                                  "}";

} // namespace

std::string JsonString(const std::string &text) {
  // The replace handler matters because the library's default throws on bad UTF-8. The result
  // includes its own quotes: q"x becomes "q\"x", ready to stand as a script value.
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

QRVAdvancedHTMLViewer::QRVAdvancedHTMLViewer() {
  JavaScriptRequest = [this](const std::string &method, const std::vector<std::string> &args) {
    return HandleJavaScriptRequest(method, args);
  };
}

std::string QRVAdvancedHTMLViewer::HandleJavaScriptRequest(const std::string &method,
                                                           const std::vector<std::string> &args) {
  // Without an owner's handler the request is dropped but still answered with the empty text.
  if (!TitleChange)
    return {};
  // The console hook always sends the message; a bare request shows its prefix alone.
  const std::string message = args.empty() ? std::string() : args.front();
  if (platform::EqualsCI(method, "error"))
    TitleChange("error>> " + message);
  else if (platform::EqualsCI(method, "warning"))
    TitleChange("warning>> " + message);
  else if (platform::EqualsCI(method, "log"))
    TitleChange("log>> " + message);
  else
    TitleChange(message);
  return {};
}

std::string QRVAdvancedHTMLViewer::PageContentsScript() {
  return std::string("var docContents = document.documentElement.innerHTML;\r") + kTransferTail;
}

std::string QRVAdvancedHTMLViewer::ElementContentsScript(const std::string &id) {
  // An id that names no element makes this first line throw in the page, so the title never
  // reaches "[Start]".
  return "var docContents = document.getElementById(" + JsonString(id) + ").innerHTML;\r" +
         kTransferTail;
}

// Returns as soon as the script is handed over; the parts arrive later, while the event loop runs.
void QRVAdvancedHTMLViewer::getPageContents() {
  ExecuteJavaScript(PageContentsScript());
}

void QRVAdvancedHTMLViewer::getElementContents(const std::string &id) {
  ExecuteJavaScript(ElementContentsScript(id));
}
