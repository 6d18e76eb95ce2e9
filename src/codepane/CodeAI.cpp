/*
 * Builds, sends and interprets one code-completion request. LoadCodeAISettings supplies the
 * address and credentials that KQCodeAI keeps; RequestSuggestion turns them into a JSON body,
 * posts it, and passes whatever comes back through ParseCodeAIAnswer to the caller's callback.
 * Refused settings, transport errors and unreadable bodies all end in the same default answer,
 * Failed. One connection is held at a time, and a new request drops the old one first.
 */
#include "codepane/CodeAI.h"

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/QuendorSettings.h"
#include "platform/core/Text.h"
#include "platform/net/URLConnection.h"

CodeAISettings LoadCodeAISettings(const platform::FolderItem &dataFolder) {
  QuendorSettings ini(dataFolder.Child(std::string(App::kSettingsFileName)));
  ini.Load();
  return {ini.Get("CodeAI", "BaseAddress", ""), ini.Get("CodeAI", "APIKey", ""),
          ini.Get("CodeAI", "APISecret", "")};
}

std::string CodeAILanguage(std::string_view flag) {
  if (platform::EqualsCI(flag, "_Scripts"))
    return "JavaScript";
  if (platform::EqualsCI(flag, "_CSS"))
    return "CSS";
  return "HTML";
}

std::string CodeAIRequestBody(const CodeAISettings &settings, std::string_view language,
                              std::string_view prompt) {
  // ordered_json keeps the members in the order the service documents.
  nlohmann::ordered_json body;
  body["apikey"] = settings.APIKey;
  body["apisecret"] = settings.APISecret;
  body["prompt"] = std::string(prompt);
  body["n"] = 1;
  body["lang"] = std::string(language);
  // Text that is not UTF-8 is replaced rather than refused.
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

CodeAIAnswer ParseCodeAIAnswer(std::string_view body) {
  using Kind = CodeAIAnswer::Kind;
  try {
    const std::string text = platform::Trim(body);
    // A blank body becomes an empty object, so it leaves by the missing "message" test below
    // instead of by a parse exception.
    const nlohmann::json reply =
        text.empty() ? nlohmann::json::object() : nlohmann::json::parse(text);
    if (!reply.is_object() || !reply.contains("message"))
      return {};
    const auto &message = reply["message"];
    // A message that is not a string is compared as its JSON text, so the number 5 becomes "5" and
    // fails the test without throwing.
    const std::string said = message.is_string() ? message.get<std::string>() : message.dump();
    if (!platform::EqualsCI(said, "success"))
      return {};
    // at() throws when a member is absent or its parent is not an object; the catch below turns
    // that into Failed.
    const auto &code = reply.at("result").at("output").at("code");
    if (code.is_array()) {
      if (code.empty())
        return {Kind::NoSuggestion, ""};
      std::string joined;
      for (const auto &piece : code)
        joined += piece.is_string() ? piece.get<std::string>() : piece.dump();
      return {Kind::Suggestion, joined};
    }
    if (code.is_string() || code.is_number() || code.is_boolean())
      return {Kind::Suggestion, ""};
    return {};
  } catch (const nlohmann::json::exception &) {
    return {};
  }
}

KQCodeAI::KQCodeAI(CodeAISettings settings) : settings_(std::move(settings)) {}
// Defined here because the header only forward-declares URLConnection, and unique_ptr needs the
// full type to delete it.
KQCodeAI::~KQCodeAI() = default;

bool KQCodeAI::IsBusy() const {
  return connection_ && connection_->IsBusy();
}

void KQCodeAI::Cancel() {
  connection_.reset();
}

void KQCodeAI::RequestSuggestion(std::string_view language, std::string_view prompt,
                                 std::function<void(const CodeAIAnswer &)> done) {
  // Runs before the settings are checked, so even a request that is refused below drops the one
  // under way.
  Cancel();
  auto conn = std::make_unique<platform::URLConnection>();
  auto finish = [done](const CodeAIAnswer &answer) {
    // The connection goes after the event that reports its end has returned.
    if (done)
      done(answer);
  };
  // The key and secret travel only over a checked secure connection.
  if (!settings_.Complete() || !platform::StartsWithCI(settings_.BaseAddress, "https://")) {
    // Here the callback runs before RequestSuggestion returns, so callers must have their state
    // ready before the call.
    finish({});
    return;
  }
  if (!caFile_.empty())
    conn->SetCAFile(caFile_);
  conn->SetConnectTimeout(timeout_);
  conn->SetStallTimeout(timeout_);
  conn->SetRequestContent(CodeAIRequestBody(settings_, language, prompt), "application/json");
  conn->ContentReceived = [finish](const std::string &, int, const std::string &content) {
    finish(ParseCodeAIAnswer(content));
  };
  conn->Error = [finish](const platform::RuntimeException &) { finish({}); };
  connection_ = std::move(conn);
  connection_->Send("POST", settings_.BaseAddress + "multilingual_code_generate", timeout_);
}
