/*
 * Keeps one program-wide script of answers and a log of the questions asked. The Queue methods
 * build an Answer and append it, and Take, called for each question, logs it and looks for an
 * answer in the queue, then from the responder. If both have none, strict mode decides between an
 * exception and the real dialog. The state outlives a single test, so Reset must run between tests
 * that should not see each other's answers.
 */
#include "platform/gui/ScriptedAnswers.h"

#include <deque>

#include "platform/core/Exceptions.h"

namespace platform {

namespace {
struct State {
  std::deque<ScriptedAnswers::Answer> queue;
  std::vector<AskedQuestion> asked;
  std::function<std::optional<ScriptedAnswers::Answer>(const AskedQuestion &)> responder;
  bool strict = false;
};
// Built on first use, so it is ready even for a caller that runs during static initialisation.
State &S() {
  static State s;
  return s;
}

const char *KindName(AskedQuestion::Kinds k) {
  switch (k) {
  case AskedQuestion::Kinds::MessageBox:
    return "message box";
  case AskedQuestion::Kinds::MessageDialog:
    return "message dialog";
  case AskedQuestion::Kinds::OpenFile:
    return "open-file dialog";
  case AskedQuestion::Kinds::SaveFile:
    return "save-file dialog";
  case AskedQuestion::Kinds::SelectFolder:
    return "folder dialog";
  case AskedQuestion::Kinds::ColorChooser:
    return "colour chooser";
  case AskedQuestion::Kinds::PopUpMenu:
    return "contextual menu";
  }
  return "question";
}
} // namespace

void ScriptedAnswers::Queue(const Answer &answer) {
  S().queue.push_back(answer);
}

void ScriptedAnswers::QueueColor(const Color &color) {
  Answer a;
  a.Kind = Answer::Kinds::Color;
  a.Chosen = color;
  Queue(a);
}

void ScriptedAnswers::QueueButton(Buttons button) {
  Answer a;
  a.Kind = Answer::Kinds::Button;
  a.Button = button;
  Queue(a);
}

void ScriptedAnswers::QueueButton(const std::string &caption) {
  Answer a;
  a.Kind = Answer::Kinds::ButtonCaption;
  a.Text = caption;
  Queue(a);
}

void ScriptedAnswers::QueueFile(const FolderItem &file) {
  QueueFiles({file});
}

void ScriptedAnswers::QueueFiles(const std::vector<FolderItem> &files) {
  Answer a;
  a.Kind = Answer::Kinds::Files;
  a.Files = files;
  Queue(a);
}

void ScriptedAnswers::QueueCancel() {
  Answer a;
  a.Kind = Answer::Kinds::Cancel;
  Queue(a);
}

void ScriptedAnswers::QueueMenuItem(const std::string &nameOrText) {
  Answer a;
  a.Kind = Answer::Kinds::MenuItem;
  a.Text = nameOrText;
  Queue(a);
}

size_t ScriptedAnswers::PendingCount() {
  return S().queue.size();
}

// This is the live record, not a copy: later questions extend it and Reset empties it.
const std::vector<AskedQuestion> &ScriptedAnswers::Asked() {
  return S().asked;
}

std::optional<AskedQuestion> ScriptedAnswers::LastAsked() {
  if (S().asked.empty())
    return std::nullopt;
  return S().asked.back();
}

void ScriptedAnswers::Reset() {
  S().queue.clear();
  S().asked.clear();
  S().responder = nullptr;
  S().strict = false;
}

void ScriptedAnswers::SetResponder(
    std::function<std::optional<Answer>(const AskedQuestion &)> responder) {
  S().responder = std::move(responder);
}

void ScriptedAnswers::SetStrict(bool strict) {
  S().strict = strict;
}
bool ScriptedAnswers::Strict() {
  return S().strict;
}

std::optional<ScriptedAnswers::Answer> ScriptedAnswers::Take(const AskedQuestion &q, bool modal) {
  State &s = S();
  // Logged before an answer is sought, so a question that ends in the exception below still shows
  // in Asked.
  s.asked.push_back(q);
  if (!s.queue.empty()) {
    // Copied out, because pop_front destroys the element. Answers leave in the order queued, and
    // their kind is not compared with the question's kind here.
    Answer a = s.queue.front();
    s.queue.pop_front();
    return a;
  }
  // A responder that returns nullopt falls through to the strict check, just as if none were set.
  if (s.responder)
    if (auto a = s.responder(q))
      return a;
  // A question without a Message is named by its Title: a save-file dialog titled Export gives: no
  // scripted answer for the save-file dialog "Export".
  if (s.strict && modal)
    throw UnsupportedOperationException(std::string("no scripted answer for the ") +
                                        KindName(q.Kind) + " \"" +
                                        (q.Message.empty() ? q.Title : q.Message) + "\"");
  return std::nullopt;
}

} // namespace platform
