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

// The picture at the left of the dialog's texts, at their top, in the size the desktop gives
// dialog pictures.
void ShowPicture(GtkMessageDialog *dialog, const char *iconName) {
  GtkWidget *texts = gtk_message_dialog_get_message_area(dialog);
  GtkWidget *row = texts ? gtk_widget_get_parent(texts) : nullptr;
  if (!row || !GTK_IS_BOX(row))
    return;
  GtkWidget *image = gtk_image_new_from_icon_name(iconName, GTK_ICON_SIZE_DIALOG);
  gtk_widget_set_valign(image, GTK_ALIGN_START);
  gtk_widget_set_name(image, "message-picture");
  gtk_box_pack_start(GTK_BOX(row), image, FALSE, FALSE, 0);
  gtk_box_reorder_child(GTK_BOX(row), image, 0);
  gtk_widget_show(image);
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
  // Closing the dialog without a button (Escape, the close box) is its cancel button's answer.
  // Without one it is the action's only where the action is the one answer offered: a question
  // that offers an alternate but no cancel button gets no button, so neither answer is taken
  // for the user.
  std::shared_ptr<MessageDialogButton> closed = ActionButton;
  if (CancelButton && CancelButton->Visible())
    closed = CancelButton;
  else if (AlternateActionButton && AlternateActionButton->Visible())
    closed = nullptr;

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
  // The toolkit only names the kind of message and draws no picture for it: the picture the
  // question asks for is put beside its text here. A plain note keeps none.
  const char *picture = nullptr;
  switch (icon_) {
  case IconTypes::Note:
    type = GTK_MESSAGE_INFO;
    break;
  case IconTypes::Caution:
    type = GTK_MESSAGE_WARNING;
    picture = "dialog-warning";
    break;
  case IconTypes::Stop:
    type = GTK_MESSAGE_ERROR;
    picture = "dialog-error";
    break;
  case IconTypes::Question:
    type = GTK_MESSAGE_QUESTION;
    picture = "dialog-question";
    break;
  case IconTypes::None:
    break;
  }
  GtkWidget *d = gtk_message_dialog_new(gui_internal::DialogParentWindow(parent), GTK_DIALOG_MODAL,
                                        type, GTK_BUTTONS_NONE, "%s", message_.c_str());
  if (picture)
    ShowPicture(GTK_MESSAGE_DIALOG(d), picture);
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
