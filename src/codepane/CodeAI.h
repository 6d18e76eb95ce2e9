#pragma once
// The AI code completion client: one POST to the code-generation service with the prompt and
// its language, answered on the main loop. The service's address, key and secret are settings
// of the studio with no values of their own; they are never shown or logged.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/io/FolderItem.h"

namespace platform {
class URLConnection;
}

struct CodeAISettings {
  std::string BaseAddress; // an https address ending in "/api/v2/"
  std::string APIKey, APISecret;
  bool Complete() const { return !BaseAddress.empty() && !APIKey.empty() && !APISecret.empty(); }
};

// The section "CodeAI" (keys "BaseAddress", "APIKey", "APISecret") of the studio's settings file
// in the data folder; empty texts when absent.
CodeAISettings LoadCodeAISettings(const platform::FolderItem &dataFolder);

// "HTML", "JavaScript" or "CSS" for the part shown; "HTML" for anything else.
std::string CodeAILanguage(std::string_view codeTypeFlag);

// The request body: compact JSON {"apikey", "apisecret", "prompt", "n": 1, "lang"} in that order.
std::string CodeAIRequestBody(const CodeAISettings &settings, std::string_view language,
                              std::string_view prompt);

// What an answer means for the editor.
struct CodeAIAnswer {
  enum class Kind { Suggestion, NoSuggestion, Failed } Result = Kind::Failed;
  std::string Code; // the suggestion (Suggestion only; may be empty)
};
// Reads the body of an answer: "message" must be "success" (any case); "result"."output"."code"
// an array of strings, decoded as JSON and joined; an empty array is NoSuggestion; a string,
// number or Boolean "code" is a Suggestion with no code. Anything malformed is Failed.
CodeAIAnswer ParseCodeAIAnswer(std::string_view body);

class KQCodeAI {
public:
  explicit KQCodeAI(CodeAISettings settings);
  ~KQCodeAI();

  // Seconds the whole request may take before it counts as failed.
  static constexpr int kTimeoutSeconds = 30;
  void SetTimeoutSeconds(int seconds) { timeout_ = seconds; }
  // Certificates to trust instead of the system's (a test's own authority).
  void SetCAFile(const std::string &path) { caFile_ = path; }

  // Sends the request; done runs once on the main loop with the answer (Failed when the service
  // is not set, not https, unreachable, too slow or answers nonsense). A request under way is
  // dropped first, without its done.
  void RequestSuggestion(std::string_view language, std::string_view prompt,
                         std::function<void(const CodeAIAnswer &)> done);
  bool IsBusy() const;
  void Cancel();

private:
  CodeAISettings settings_;
  int timeout_ = kTimeoutSeconds;
  std::string caFile_;
  std::unique_ptr<platform::URLConnection> connection_;
};
