#pragma once
// A web viewer that reads text back out of its page through the document title: a script in the
// page sets the title to "[Start]", then to the parts of a text one after another, then to
// "[Done]"; the reader collects the parts and, at the end marker, raises ContentRetrieved with
// them joined by line feeds. Every title that is no marker is passed on as TitleChange.
#include <functional>
#include <string>
#include <vector>

#include "platform/web/HTMLViewer.h"

class QRVAdvancedHTMLViewerOrig : public platform::HTMLViewer {
public:
  QRVAdvancedHTMLViewerOrig();
  explicit QRVAdvancedHTMLViewerOrig(const Options &options);

  bool ContentsReady() const { return ContentsReady_; }
  const std::string &Content() const { return Content_; }

  // Reads the markup inside the page's root element, or inside the element with this id; the
  // text arrives later through ContentRetrieved. One reading at a time in a page.
  void getPageContents();
  void getElementContents(const std::string &id);

  // The scripts run by the two readings.
  static std::string PageScript();
  static std::string ElementScript(const std::string &id);

  // The handling of one title the viewer reports (its TitleChanged goes here).
  void Event_TitleChanged(const std::string &title);

  std::function<void(const std::string &content)> ContentRetrieved;
  std::function<void(const std::string &title)> TitleChange;

  static constexpr const char *StartMarker = "[Start]";
  static constexpr const char *EndMarker = "[Done]";

private:
  bool ContentsReady_ = false;
  std::vector<std::string> Contents;
  std::string Content_;
};
