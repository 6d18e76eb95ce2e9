/*
 * Drives one translation request from address to answer. LoadRequest numbers the request, cancels
 * pending waits and loads the page; Event_DocumentComplete starts the settling timer, whose
 * callback runs ReadScript; the title channel of the base class then hands the text to
 * Event_ContentRetrieved. The pair generation_ and reading_ ties an answer to its request: after a
 * new request they differ until the read script runs, and answers arriving meanwhile are dropped.
 */
#include "localizer/QRVAutoTranslate.h"

#include <algorithm>

#include "app/App.h"

#include "platform/core/Encoding.h"
#include "platform/core/Text.h"
#include "platform/sys/Runtime.h"

namespace {

platform::HTMLViewer::Options PageOptions() {
  platform::HTMLViewer::Options options;
  options.Ephemeral = true;
  options.AllowFileAccess = false;
  return options;
}

// The page is outside the studio: only a secure address, or one on this machine.
bool AllowedAddress(const std::string &base) {
  if (platform::StartsWithCI(base, "https://"))
    return true;
  if (!platform::StartsWithCI(base, "http://"))
    return false;
  std::string rest = base.substr(7);
  std::string host = rest.substr(0, rest.find_first_of("/?#"));
  // A bracketed host holds colons itself, so it is cut after the bracket: "[::1]:80" gives
  // "[::1]", while "localhost:80" gives "localhost".
  if (!host.empty() && host.front() == '[')
    host = host.substr(0, host.find(']') + 1);
  else
    host = host.substr(0, host.find(':'));
  return platform::EqualsCI(host, "127.0.0.1") || platform::EqualsCI(host, "localhost") ||
         host == "[::1]";
}

} // namespace

// The lower-case markers match because the reader ignores case. With fewer than two text areas
// ele[1].value throws, so "[done]" is not reached and no content is delivered.
const char *const QRVAutoTranslate::ReadScript =
    "let ele = document.getElementsByTagName('textarea');document.title='[start]';"
    "document.title='translation>' + ele[1].value;document.title='[done]';";

QRVAutoTranslate::PageSettings &QRVAutoTranslate::Settings() {
  static PageSettings settings;
  return settings;
}

std::string QRVAutoTranslate::BaseAddress() {
  return App::AddressSetting("TranslationPage", Settings().BaseAddress);
}

QRVAutoTranslate::QRVAutoTranslate() : QRVAdvancedHTMLViewerOrig(PageOptions()) {
  ContentRetrieved = [this](const std::string &content) { Event_ContentRetrieved(content); };
  DocumentComplete = [this](const std::string &url) { Event_DocumentComplete(url); };
  LoadFailed = [this](const std::string &url, const std::string &message) {
    Fail("The translation page could not be loaded (" + url + "): " + message);
  };
  // The page may open nothing and go nowhere but its own site's pages.
  NewWindow = [](const std::string &) {};
}

QRVAutoTranslate::~QRVAutoTranslate() {
  // The timer callbacks hold this, so none may outlive the viewer.
  for (unsigned id : waits_)
    platform::Runtime::RemoveSource(id);
}

std::string QRVAutoTranslate::RequestAddress(const std::string &text) const {
  return BaseAddress() + "/?sl=auto&tl=" + platform::EncodeURLComponent(TargetLanguage) +
         "&text=" + platform::EncodeURLComponent(text) + "&op=translate";
}

void QRVAutoTranslate::Translate(const std::string &text) {
  Original_ = text;
  LoadRequest(RequestAddress(text));
}

void QRVAutoTranslate::InitializeTranslationEngine(const std::string &code) {
  TargetLanguage = code;
  LoadRequest(BaseAddress() + "/?sl=auto&tl=" + platform::EncodeURLComponent(code));
}

void QRVAutoTranslate::LoadRequest(const std::string &address) {
  // A new request: what the page before it would still send belongs to no one.
  ++generation_;
  reading_ = 0;
  for (unsigned id : waits_)
    platform::Runtime::RemoveSource(id);
  waits_.clear();
  // The check follows the cancelling, so a refused address also ends the request before it.
  if (const std::string base = BaseAddress(); !AllowedAddress(base)) {
    Fail("The translation page's address must be a secure (https) address: \"" + base + "\".");
    return;
  }
  LoadURL(address);
}

void QRVAutoTranslate::Fail(const std::string &message) {
  if (TranslationFailed)
    TranslationFailed(message);
}

void QRVAutoTranslate::Event_DocumentComplete(const std::string &) {
  Ready = true;
  // A timer, not a nested loop: several loads completing during the wait each get their own.
  auto id = std::make_shared<unsigned>(0);
  *id = platform::Runtime::TimeoutAdd(
      static_cast<unsigned>(std::max(0, Settings().SettleMilliseconds)), [this, id] {
        // The id is known after TimeoutAdd returns, hence the shared holder the callback reads. A
        // fired timer leaves waits_ here, so that its id is not removed a second time later.
        waits_.erase(std::remove(waits_.begin(), waits_.end(), *id), waits_.end());
        reading_ = generation_;
        ExecuteJavaScript(ReadScript);
        return false;
      });
  waits_.push_back(*id);
}

// Without a ">" tag is npos and the whole content is compared, so "translation" alone counts as an
// empty translation. On false the output is left untouched.
bool QRVAutoTranslate::TranslationOf(const std::string &content, std::string &translation) {
  size_t tag = content.find('>');
  if (!platform::EqualsCI(content.substr(0, tag), "translation"))
    return false;
  translation = tag == std::string::npos ? std::string() : content.substr(tag + 1);
  return true;
}

void QRVAutoTranslate::Event_ContentRetrieved(const std::string &content) {
  std::string translation;
  if (reading_ != generation_)
    return;
  if (TranslationOf(content, translation) && TranslationFound)
    TranslationFound(Original_, translation);
}
