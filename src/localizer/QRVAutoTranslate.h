#pragma once
// Translates one text at a time through an outside translation page shown in this viewer: the
// page is loaded with the text and the target language in its address; when it has loaded, and
// a settling wait later, a script sends the value of its second text area back through the title
// channel behind the tag "translation>", and TranslationFound reports it with the source text.
//
// The page gets no bridge to the studio and no file access, and a page whose certificate is
// refused does not load.
#include <functional>
#include <string>
#include <vector>

#include "localizer/QRVAdvancedHTMLViewerOrig.h"

class QRVAutoTranslate : public QRVAdvancedHTMLViewerOrig {
public:
  // The outside page: its base address (scheme and host) when "Studio.ini" names none, and how
  // long it is given to show its translation after it has loaded.
  struct PageSettings {
    std::string BaseAddress = "https://translate.google.com";
    int SettleMilliseconds = 2000;
  };
  static PageSettings &Settings();
  // The page's base address: "TranslationPage" of the section "Addresses" in "Studio.ini" of the
  // data folder, else Settings().BaseAddress. Read at each request.
  static std::string BaseAddress();

  QRVAutoTranslate();
  ~QRVAutoTranslate() override;

  std::string TargetLanguage;

  // Loads the translation page for text; the result arrives through TranslationFound (or
  // TranslationFailed when the page cannot be loaded).
  void Translate(const std::string &text);
  // Loads the page for a language with no text.
  void InitializeTranslationEngine(const std::string &code);
  bool IsEngineReady() const { return Ready; }
  const std::string &Original() const { return Original_; }

  // The address Translate loads for text.
  std::string RequestAddress(const std::string &text) const;
  // The script that sends the page's second text area through the title channel.
  static const char *const ReadScript;
  // The translation within delivered content: everything after the first ">" when the tag
  // before it is "translation" (any letter case); false for any other content.
  static bool TranslationOf(const std::string &content, std::string &translation);

  void Event_ContentRetrieved(const std::string &content);
  void Event_DocumentComplete(const std::string &url);

  std::function<void(const std::string &source, const std::string &translation)> TranslationFound;
  // The page could not be loaded: the address is not allowed or the load failed.
  std::function<void(const std::string &message)> TranslationFailed;

private:
  void LoadRequest(const std::string &address);
  void Fail(const std::string &message);
  bool Ready = false;
  std::string Original_;
  std::vector<unsigned> waits_;
  // Requests made, and the one whose page the read script last ran in.
  unsigned generation_ = 0, reading_ = 0;
};
