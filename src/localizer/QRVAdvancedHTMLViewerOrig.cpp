/*
 * Reads a text out of a loaded page by having a script show it piece by piece as the document
 * title. Both readings share one script and differ in its first line, which picks the text.
 * Event_TitleChanged is the receiving end and works as a two-state machine: the start marker opens
 * a collection, the end marker closes it and delivers the joined pieces.
 */
#include "localizer/QRVAdvancedHTMLViewerOrig.h"

#include <nlohmann/json.hpp>

#include "platform/core/Text.h"

namespace {

// The reading script after its first line. The page's own scripts keep carriage returns between
// their lines; line 14 ends in a tab.
const char *const kScriptRest[] = {
    "var docParts = docContents.match(/[\\s\\S]{1,400}/g) || [];",
    "var N = docParts.length;",
    "var i = 0;",
    "document.title = \"[Start]\";",
    "var TimedTitle = setInterval(func,10);",
    "        function func(){",
    "            if (i == N) {",
    "            i = 0",
    "            StopTitleTimer(TimedTitle);",
    "            }else{",
    "            document.title = docParts[i];",
    "            i++;",
    "            }}\t",
    "function StopTitleTimer() {",
    "  clearInterval(TimedTitle);",
    "  document.title = \"[Done]\";",
    "}",
};

// firstLine has to define docContents, which the fixed lines cut into pieces.
std::string Script(const std::string &firstLine) {
  std::string script = firstLine;
  for (const char *line : kScriptRest) {
    script += '\r';
    script += line;
  }
  return script;
}

} // namespace

QRVAdvancedHTMLViewerOrig::QRVAdvancedHTMLViewerOrig() : QRVAdvancedHTMLViewerOrig(Options{}) {}

QRVAdvancedHTMLViewerOrig::QRVAdvancedHTMLViewerOrig(const Options &options)
    : platform::HTMLViewer(options) {
  TitleChanged = [this](const std::string &title) { Event_TitleChanged(title); };
}

std::string QRVAdvancedHTMLViewerOrig::PageScript() {
  return Script("var docContents = document.documentElement.innerHTML;");
}

std::string QRVAdvancedHTMLViewerOrig::ElementScript(const std::string &id) {
  // The id goes in as a string value, so no id can change what the script does.
  return Script("var docContents = document.getElementById(" +
                nlohmann::json(id).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                ").innerHTML;");
}

void QRVAdvancedHTMLViewerOrig::getPageContents() {
  ExecuteJavaScript(PageScript());
}

void QRVAdvancedHTMLViewerOrig::getElementContents(const std::string &id) {
  ExecuteJavaScript(ElementScript(id));
}

void QRVAdvancedHTMLViewerOrig::Event_TitleChanged(const std::string &title) {
  if (platform::EqualsCI(title, StartMarker)) {
    // Content_ keeps the previous text until the next end marker replaces it.
    Contents.clear();
    ContentsReady_ = false;
    return;
  }
  if (platform::EqualsCI(title, EndMarker)) {
    // Set before ContentRetrieved runs, so a handler that asks ContentsReady or Content sees the
    // finished reading.
    ContentsReady_ = true;
    // Pieces are cut at 400 units wherever that falls, so a text of 401 comes back with a line
    // feed before its last unit.
    Content_ = platform::Join(Contents, "\n");
    if (ContentRetrieved)
      ContentRetrieved(Content_);
    return;
  }
  if (!ContentsReady_)
    Contents.push_back(title);
  if (TitleChange)
    TitleChange(title);
}
