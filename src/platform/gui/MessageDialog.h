#pragma once
// Modal message boxes. With answers queued in ScriptedAnswers none is shown: the answer is
// taken and what would have been asked is recorded.
#include <memory>
#include <string>

namespace platform {

class DesktopWindow;

// Shows text with an OK button and waits.
void MessageBox(const std::string &text);

class MessageDialogButton {
public:
  MessageDialogButton(std::string caption, bool visible)
      : caption_(std::move(caption)), visible_(visible) {}
  const std::string &Caption() const { return caption_; }
  void SetCaption(std::string c) { caption_ = std::move(c); }
  bool Visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  bool Default() const { return default_; }
  void SetDefault(bool v) { default_ = v; }

private:
  std::string caption_;
  bool visible_;
  bool default_ = false;
};

class MessageDialog {
public:
  enum class IconTypes { None = -1, Note = 0, Caution = 1, Stop = 2, Question = 3 };

  MessageDialog();

  const std::string &Title() const { return title_; }
  void SetTitle(std::string t) { title_ = std::move(t); }
  const std::string &Message() const { return message_; }
  void SetMessage(std::string m) { message_ = std::move(m); }
  const std::string &Explanation() const { return explanation_; }
  void SetExplanation(std::string e) { explanation_ = std::move(e); }
  IconTypes IconType() const { return icon_; }
  void SetIconType(IconTypes t) { icon_ = t; }

  // Action: "OK", shown. Cancel: "Cancel", hidden. Alternate: "Don't Save", hidden.
  std::shared_ptr<MessageDialogButton> ActionButton;
  std::shared_ptr<MessageDialogButton> CancelButton;
  std::shared_ptr<MessageDialogButton> AlternateActionButton;

  // Shows the dialog and returns the button pressed. Closing the dialog otherwise counts as
  // Cancel when it is shown; without Cancel, as the action button when the alternate is hidden
  // too, and as no button (nullptr) when the alternate shows.
  std::shared_ptr<MessageDialogButton> ShowModal();
  std::shared_ptr<MessageDialogButton> ShowModal(DesktopWindow &parent);

private:
  std::shared_ptr<MessageDialogButton> Run(DesktopWindow *parent);
  std::string title_, message_, explanation_;
  IconTypes icon_ = IconTypes::Note;
};

} // namespace platform
