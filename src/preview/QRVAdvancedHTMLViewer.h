#pragma once
// The studio's embedded preview: the platform viewer with the console bridge (the page's
// executeInHost calls become text lines for the owner) and the page-content transfer through the
// document title ("[Start]", parts of at most 400 characters every 10 ms, "[Done]").
#include <functional>
#include <string>
#include <vector>

#include "platform/web/HTMLViewer.h"

// A text as a JSON string value (bad UTF-8 replaced), the one way page text enters a script.
std::string JsonString(const std::string &text);

class QRVAdvancedHTMLViewer : public platform::HTMLViewer {
public:
  QRVAdvancedHTMLViewer();
  std::string ClassName() const override { return "QRVAdvancedHTMLViewer"; }

  // One line per console request of the page: "error>> ", "warning>> " or "log>> " and the
  // message, or the bare first argument for any other method. Never raised by the title.
  std::function<void(const std::string &text)> TitleChange;

  // Starts a transfer of the whole document's HTML, or of one element's, through the title.
  void getPageContents();
  void getElementContents(const std::string &id);

  // The bridge's answer to a request; raises TitleChange. Always answers the empty text.
  std::string HandleJavaScriptRequest(const std::string &method,
                                      const std::vector<std::string> &args);

  // The transfer script for the whole document, or for the element with the given id (the id
  // goes in as a JSON string, so no id can change what the script does).
  static std::string PageContentsScript();
  static std::string ElementContentsScript(const std::string &id);
};
