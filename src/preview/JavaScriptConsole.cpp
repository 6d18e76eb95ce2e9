/*
 * Sorts the texts a viewer reports as title changes into console messages and plain titles. A
 * message is queued for the output and a plain title goes to the label at once, while every text
 * is also queued as an element id. The first queued text schedules one idle callback, which
 * appends the waiting messages in one write and highlights the ids with one script. A copy of the
 * output's text is kept so that old lines can be cut from it.
 */
#include "preview/JavaScriptConsole.h"

#include <algorithm>

#include "platform/core/Text.h"
#include "platform/gui/Label.h"
#include "platform/gui/TextArea.h"
#include "platform/sys/Runtime.h"
#include "preview/PreviewLinks.h"
#include "preview/QRVAdvancedHTMLViewer.h"

namespace {

// The text from the first marker to the next one, or to the end (case ignored).
std::string FieldAfter(const std::string &text, const std::string &marker) {
  // The marker is left out: "log>>a log>>b" with "log>>" gives "a ". A missing marker and an empty
  // field both give an empty string, so callers check for the marker first.
  const size_t at = platform::FindCI(text, marker);
  if (at == std::string::npos)
    return {};
  const size_t from = at + marker.size();
  const size_t next = platform::FindCI(text, marker, from);
  return text.substr(from, next == std::string::npos ? std::string::npos : next - from);
}

bool Has(const std::string &text, const std::string &marker) {
  return platform::FindCI(text, marker) != std::string::npos;
}

} // namespace

JavaScriptConsole::JavaScriptConsole(std::shared_ptr<platform::TextArea> output,
                                     std::shared_ptr<platform::Label> titleLabel)
    : output_(std::move(output)), title_(std::move(titleLabel)) {
  // Trimming later writes text_ back over the whole output, so text already there must be in the
  // copy or it would vanish.
  if (output_) {
    text_ = output_->Text();
    lines_ = static_cast<size_t>(std::count(text_.begin(), text_.end(), '\n'));
  }
}

JavaScriptConsole::~JavaScriptConsole() {
  // The idle callback captures this, so it must not run after destruction.
  platform::Runtime::RemoveSource(flushSource_);
}

void JavaScriptConsole::Attach(const std::shared_ptr<QRVAdvancedHTMLViewer> &viewer) {
  viewer_ = viewer;
  viewer->TitleChange = [this](const std::string &text) { AppViewer_TitleChange(text); };
  viewer->NewWindow = [this](const std::string &url) { AppViewer_NewWindow(url); };
  viewer->CancelLoad = [this](const std::string &url) { return AppViewer_CancelLoad(url); };
}

// The first match wins: a log line that contains "error>>" counts as an error and is dropped while
// capture is off.
bool JavaScriptConsole::MessageOf(const std::string &text, bool capture, std::string &message) {
  if (Has(text, "error>>")) {
    if (!capture)
      return false;
    std::string r = FieldAfter(text, "error>>");
    std::string marker;
    if (Has(text, "(data:text/html;base64,"))
      marker = "(data:text/html;base64,";
    else if (Has(text, "at data:text/html;base64,"))
      marker = "at data:text/html;base64,";
    if (!marker.empty()) {
      const size_t at = platform::FindCI(r, marker);
      // Cuts the page's data URL out: "x is not defined (data:text/html;base64,AAAA:3)" becomes "x
      // is not defined ". The marker was found in the whole text, so it may be absent from this
      // field.
      if (at != std::string::npos) {
        const std::string cut = marker + FieldAfter(r, marker);
        r.erase(at, cut.size());
      }
    }
    message = r;
    return true;
  }
  if (Has(text, "warning>>")) {
    if (!capture)
      return false;
    message = FieldAfter(text, "warning>>");
    return true;
  }
  if (Has(text, "log>>")) {
    message = FieldAfter(text, "log>>");
    return true;
  }
  return false;
}

void JavaScriptConsole::AppViewer_TitleChange(const std::string &text) {
  std::string message;
  // MessageOf also returns false for suppressed errors and warnings; this test keeps them out of
  // the title label.
  const bool isConsole = Has(text, "error>>") || Has(text, "warning>>") || Has(text, "log>>");
  if (MessageOf(text, captureJavaScriptErrors, message)) {
    pendingText_ += platform::EndOfLine;
    pendingText_ += ">> ";
    pendingText_ += message;
  } else if (!isConsole && title_) {
    title_->SetText(text == "about:blank"
                        ? (Localize ? Localize("iApplication", "Application") : "Application")
                        : text);
  }
  // Every text is also the id of the element to highlight.
  if (pendingIds_.empty())
    highlightFrom_ = OldControl;
  NewControl = text;
  pendingIds_.push_back(text);
  OldControl = NewControl;
  Schedule();
}

void JavaScriptConsole::Schedule() {
  if (flushSource_)
    return;
  flushSource_ = platform::Runtime::IdleAdd([this] {
    // Zeroed first so that Flush does not remove the source that is still running; returning false
    // ends it.
    flushSource_ = 0;
    Flush();
    return false;
  });
}

void JavaScriptConsole::Flush() {
  platform::Runtime::RemoveSource(flushSource_);
  flushSource_ = 0;
  if (!pendingText_.empty() && output_) {
    lines_ += static_cast<size_t>(std::count(pendingText_.begin(), pendingText_.end(), '\n'));
    text_ += pendingText_;
    // Trimming rewrites the whole output, so it waits for a tenth of excess: with 5000, it starts
    // at 5501 lines. Zero means no limit.
    if (MaxLines > 0 && lines_ > MaxLines + MaxLines / 10) {
      // Drop the oldest lines down to MaxLines; the text keeps starting with a line end.
      size_t drop = lines_ - MaxLines;
      size_t pos = 0;
      for (size_t i = 0; i < drop; ++i)
        pos = text_.find('\n', pos) + 1;
      text_.erase(0, pos - 1);
      lines_ = MaxLines;
      output_->SetText(text_);
    } else {
      output_->AddText(pendingText_);
    }
    output_->ScrollToEnd();
  }
  pendingText_.clear();
  if (!pendingIds_.empty()) {
    if (auto viewer = viewer_.lock()) {
      // One script for the whole burst, in the order the texts came; each id is a JSON string.
      std::string script = "(function(){function h(o,n){var e=document.getElementById(o);"
                           "if(e&&e.classList)e.classList.remove('selected');"
                           "e=document.getElementById(n);"
                           "if(e&&e.classList)e.classList.add('selected');}";
      // With "a" highlighted and "b", "c" waiting, the calls are h("a","b") and h("b","c"),
      // leaving only "c" selected.
      std::string from = highlightFrom_;
      for (const auto &id : pendingIds_) {
        script += "h(" + JsonString(from) + "," + JsonString(id) + ");";
        from = id;
      }
      script += "})();";
      viewer->ExecuteJavaScript(script);
    }
    pendingIds_.clear();
  }
}

void JavaScriptConsole::Clear() {
  // Waiting ids stay queued, so the highlight still follows.
  pendingText_.clear();
  text_.clear();
  lines_ = 0;
  if (output_)
    output_->SetText("");
}

void JavaScriptConsole::AppViewer_NewWindow(const std::string &url) {
  HandOutNewWindow(url);
}

bool JavaScriptConsole::AppViewer_CancelLoad(const std::string &url) {
  return HandOutMailto(url);
}
