#include "platform/gui/MessageDialog.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/GtkInternal.h"
#include "platform/gui/ScriptedAnswers.h"

namespace platform {

namespace {

enum Responses { kAction = 1, kAlternate = 2, kCancel = 3 };

std::string Plain(const std::string &caption) {
  return ReplaceAll(caption, "&", "");
}

} // namespace

void MessageBox(const std::string &text) {
  AskedQuestion q;
  q.Kind = AskedQuestion::Kinds::MessageBox;
  q.Message = text;
  q.Buttons = {"OK"};
  if (ScriptedAnswers::Take(q))
    return; // any answer closes it: there is only OK
  GtkWidget *d = gtk_message_dialog_new(gui_internal::DialogParentWindow(nullptr), GTK_DIALOG_MODAL,
                                        GTK_MESSAGE_INFO, GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_dialog_run(GTK_DIALOG(d));
  gtk_widget_destroy(d);
}

MessageDialog::MessageDialog()
    : ActionButton(std::make_shared<MessageDialogButton>("OK", true)),
      CancelButton(std::make_shared<MessageDialogButton>("Cancel", false)),
      AlternateActionButton(std::make_shared<MessageDialogButton>("Don't Save", false)) {
  ActionButton->SetDefault(true);
}

std::shared_ptr<MessageDialogButton> MessageDialog::ShowModal() {
  return Run(nullptr);
}

std::shared_ptr<MessageDialogButton> MessageDialog::ShowModal(DesktopWindow &parent) {
  return Run(&parent);
}

std::shared_ptr<MessageDialogButton> MessageDialog::Run(DesktopWindow *parent) {
  AskedQuestion q;
  q.Kind = AskedQuestion::Kinds::MessageDialog;
  q.Title = title_;
  q.Message = message_;
  q.Explanation = explanation_;
  std::vector<std::shared_ptr<MessageDialogButton>> shown;
  for (auto &b : {ActionButton, AlternateActionButton, CancelButton})
    if (b && b->Visible()) {
      shown.push_back(b);
      q.Buttons.push_back(Plain(b->Caption()));
    }
  auto closed = CancelButton && CancelButton->Visible() ? CancelButton : ActionButton;

  if (auto a = ScriptedAnswers::Take(q)) {
    using K = ScriptedAnswers::Answer::Kinds;
    switch (a->Kind) {
    case K::Cancel:
      return closed;
    case K::Button: {
      auto b = a->Button == ScriptedAnswers::Buttons::Action   ? ActionButton
               : a->Button == ScriptedAnswers::Buttons::Cancel ? CancelButton
                                                               : AlternateActionButton;
      if (!b || !b->Visible())
        throw UnsupportedOperationException("the scripted button is not shown in \"" + message_ +
                                            "\"");
      return b;
    }
    case K::ButtonCaption:
      for (auto &b : shown)
        if (Plain(b->Caption()) == Plain(a->Text))
          return b;
      throw KeyNotFoundException("no button \"" + a->Text + "\" in \"" + message_ + "\"");
    default:
      throw UnsupportedOperationException("a message dialog was answered with no button");
    }
  }

  GtkMessageType type = GTK_MESSAGE_OTHER;
  switch (icon_) {
  case IconTypes::Note:
    type = GTK_MESSAGE_INFO;
    break;
  case IconTypes::Caution:
    type = GTK_MESSAGE_WARNING;
    break;
  case IconTypes::Stop:
    type = GTK_MESSAGE_ERROR;
    break;
  case IconTypes::Question:
    type = GTK_MESSAGE_QUESTION;
    break;
  case IconTypes::None:
    break;
  }
  GtkWidget *d = gtk_message_dialog_new(gui_internal::DialogParentWindow(parent), GTK_DIALOG_MODAL,
                                        type, GTK_BUTTONS_NONE, "%s", message_.c_str());
  if (!title_.empty())
    gtk_window_set_title(GTK_WINDOW(d), title_.c_str());
  if (!explanation_.empty())
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(d), "%s", explanation_.c_str());
  if (AlternateActionButton && AlternateActionButton->Visible())
    gtk_dialog_add_button(GTK_DIALOG(d),
                          gui_internal::MnemonicText(AlternateActionButton->Caption()).c_str(),
                          kAlternate);
  if (CancelButton && CancelButton->Visible())
    gtk_dialog_add_button(GTK_DIALOG(d),
                          gui_internal::MnemonicText(CancelButton->Caption()).c_str(), kCancel);
  if (ActionButton && ActionButton->Visible())
    gtk_dialog_add_button(GTK_DIALOG(d),
                          gui_internal::MnemonicText(ActionButton->Caption()).c_str(), kAction);
  for (auto &[b, r] : {std::pair{ActionButton, kAction}, std::pair{CancelButton, kCancel},
                       std::pair{AlternateActionButton, kAlternate}})
    if (b && b->Visible() && b->Default())
      gtk_dialog_set_default_response(GTK_DIALOG(d), r);
  int response = gtk_dialog_run(GTK_DIALOG(d));
  gtk_widget_destroy(d);
  switch (response) {
  case kAction:
    return ActionButton;
  case kAlternate:
    return AlternateActionButton;
  case kCancel:
    return CancelButton;
  default:
    return closed;
  }
}

} // namespace platform
