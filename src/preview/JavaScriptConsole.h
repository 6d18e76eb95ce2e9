#pragma once
// The console pane's logic: the emulator's console lines and titles, written into the console
// output txtDebug (a line end, ">> " and the message), the emulator's title label, and the
// highlight of the element whose id the text names. Lines from a burst are gathered and written
// together on the main loop, and the output keeps only the newest MaxLines lines, so a page that
// logs without pause cannot freeze the window.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QRVAdvancedHTMLViewer;

namespace platform {
class Label;
class TextArea;
} // namespace platform

class JavaScriptConsole {
public:
  JavaScriptConsole(std::shared_ptr<platform::TextArea> output,
                    std::shared_ptr<platform::Label> titleLabel);
  ~JavaScriptConsole();
  JavaScriptConsole(const JavaScriptConsole &) = delete;
  JavaScriptConsole &operator=(const JavaScriptConsole &) = delete;

  // Makes this console the handler of the viewer's console lines, new windows and links.
  void Attach(const std::shared_ptr<QRVAdvancedHTMLViewer> &viewer);

  bool captureJavaScriptErrors = true;
  std::string OldControl;
  std::string NewControl;
  // The most lines the output keeps (older ones are dropped, a few hundred at a time).
  size_t MaxLines = 5000;
  // The localised text for "about:blank" titles (key "iApplication"); "Application" without one.
  std::function<std::string(const std::string &key, const std::string &defaultText)> Localize;

  void AppViewer_TitleChange(const std::string &text);
  void AppViewer_NewWindow(const std::string &url);
  bool AppViewer_CancelLoad(const std::string &url);
  // The clear button: empties the output (and what waits to be written).
  void Clear();
  // Writes what waits now (the main loop does it on its next idle turn).
  void Flush();
  // The message part a text adds to the output, or nothing (false) for a title or while capture
  // is off for errors and warnings.
  static bool MessageOf(const std::string &text, bool capture, std::string &message);

private:
  std::shared_ptr<platform::TextArea> output_;
  std::shared_ptr<platform::Label> title_;
  std::weak_ptr<QRVAdvancedHTMLViewer> viewer_;
  std::string pendingText_;
  std::vector<std::string> pendingIds_; // the texts to highlight, in order
  std::string highlightFrom_;           // OldControl before the first pending id
  std::string text_;                    // what the output holds
  size_t lines_ = 0;
  unsigned flushSource_ = 0;
  void Schedule();
};
