/*
 * Checks message, file and folder dialogs in two ways. The first tests queue answers on
 * ScriptedAnswers before the dialog call; the call takes the next answer in order and leaves a
 * record of what it asked. The RealDialogTest cases turn strict answering off, so the toolkit's
 * own dialogs open and AnswerRealDialog presses a button by its caption. Either way the answer has
 * to be arranged first, because the dialog call gives control back only once it has a result.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/core/Exceptions.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/MessageDialog.h"

using namespace platform;

namespace {

FileType Type(const std::string &name, const std::string &extensions) {
  FileType t;
  t.Name = name;
  t.Extensions = extensions;
  return t;
}

using DialogTest = platform::testing::WindowFixture<200, 120>;

// Shows all three buttons but sets only the action's caption. The "Don't Save" and "Cancel" that
// the tests expect are therefore the default captions.
std::shared_ptr<MessageDialog> SaveChanges() {
  auto d = std::make_shared<MessageDialog>();
  d->SetTitle("Zentavo Studio");
  d->SetMessage("Save changes to \"demo\"?");
  d->SetExplanation("Your changes are lost if you don't save them.");
  d->SetIconType(MessageDialog::IconTypes::Caution);
  d->ActionButton->SetCaption("&Save");
  d->CancelButton->SetVisible(true);
  d->AlternateActionButton->SetVisible(true);
  return d;
}

TEST_F(DialogTest, MessageDialogTakesTheScriptedButtonAndRecordsItsTexts) {
  auto d = SaveChanges();
  // One answer for each of the three ShowModal calls below, used up in this order: by role, by
  // caption, then by closing.
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Alternate);
  ScriptedAnswers::QueueButton("Save");
  ScriptedAnswers::QueueCancel();
  EXPECT_EQ(d->ShowModal(), d->AlternateActionButton);
  EXPECT_EQ(d->ShowModal(*window), d->ActionButton) << "a caption answer ignores the & mark";
  EXPECT_EQ(d->ShowModal(), d->CancelButton);
  ASSERT_EQ(ScriptedAnswers::Asked().size(), 3u);
  const AskedQuestion &q = ScriptedAnswers::Asked()[0];
  EXPECT_EQ(q.Kind, AskedQuestion::Kinds::MessageDialog);
  EXPECT_EQ(q.Title, "Zentavo Studio");
  EXPECT_EQ(q.Message, "Save changes to \"demo\"?");
  EXPECT_EQ(q.Explanation, "Your changes are lost if you don't save them.");
  // Captions are recorded in the order action, alternate, cancel, with the & of "&Save" taken out.
  std::vector<std::string> buttons{"Save", "Don't Save", "Cancel"};
  EXPECT_EQ(q.Buttons, buttons);
}

TEST_F(DialogTest, AnswersThatNoUserCouldGiveFail) {
  auto d = std::make_shared<MessageDialog>();
  d->SetMessage("Done.");
  // A refused answer is still used up. If this one stayed queued, the "Retry" call below would
  // meet it again and throw the wrong exception type.
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Cancel); // hidden by default
  EXPECT_THROW(d->ShowModal(), UnsupportedOperationException);
  ScriptedAnswers::QueueButton("Retry");
  EXPECT_THROW(d->ShowModal(), KeyNotFoundException);
  // What closing returns depends on the visible buttons: the action when it stands alone, null
  // once an alternate is shown without Cancel, and CancelButton when that is visible, as in the
  // test above.
  ScriptedAnswers::QueueCancel();
  EXPECT_EQ(d->ShowModal(), d->ActionButton) << "closing a dialog without Cancel is its action";
  d->AlternateActionButton->SetVisible(true);
  ScriptedAnswers::QueueCancel();
  EXPECT_EQ(d->ShowModal(), nullptr) << "with an alternate offered, closing is neither answer";
  d->AlternateActionButton->SetVisible(false);
  EXPECT_THROW(d->ShowModal(), UnsupportedOperationException) << "strict: nothing queued";
  // A file is no answer to a message dialog, so it is refused like a hidden button.
  ScriptedAnswers::QueueFile(FolderItem("/tmp/x"));
  EXPECT_THROW(d->ShowModal(), UnsupportedOperationException);
}

TEST_F(DialogTest, MessageBoxIsRecorded) {
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  MessageBox("The file could not be read.");
  ASSERT_TRUE(ScriptedAnswers::LastAsked());
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Kind, AskedQuestion::Kinds::MessageBox);
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Message, "The file could not be read.");
  // Zero left shows that MessageBox took the queued answer itself.
  EXPECT_EQ(ScriptedAnswers::PendingCount(), 0u);
}

TEST_F(DialogTest, ResponderAnswersWhatNothingQueuedAnswers) {
  // Called with the question when the queue is empty. For SaveChanges the last caption is
  // "Cancel", so the dialog returns its CancelButton.
  ScriptedAnswers::SetResponder([](const AskedQuestion &q) {
    ScriptedAnswers::Answer a;
    a.Kind = ScriptedAnswers::Answer::Kinds::ButtonCaption;
    a.Text = q.Buttons.back();
    return a;
  });
  auto d = SaveChanges();
  EXPECT_EQ(d->ShowModal(), d->CancelButton);
}

TEST_F(DialogTest, FileDialogsTakeScriptedFilesAndShowTheirFilter) {
  // The registry is static and shared by the whole test program, which is why the test ends with
  // Clear.
  FileTypeRegistry::Register(Type("text/html", ".html;.htm"));
  FileTypeRegistry::Register(Type("special/any", ""));
  FileTypeRegistry::Register(Type("TEXT/HTML", ".nothing")); // the first of a name stays
  // Names are compared without case, so this lookup finds the first entry and not the later
  // "TEXT/HTML" one.
  EXPECT_EQ(FileTypeRegistry::Find("Text/Html")->Extensions, ".html;.htm");

  ::testing::TempFolder tmp;
  SaveFileDialog save;
  save.SetTitle("Export");
  save.SetSuggestedFileName("index.html");
  save.SetInitialFolder(tmp.Item());
  save.SetFilter("text/html;unknown;special/any");
  EXPECT_EQ(save.FilterText(), "text/html;special/any") << "unknown names are dropped";
  ScriptedAnswers::QueueFile(tmp.Child("out.html"));
  EXPECT_EQ(save.ShowModal(), tmp.Child("out.html"));
  // Copied out, because LastAsked moves on to the next question as soon as another dialog is
  // shown.
  AskedQuestion q = ScriptedAnswers::LastAsked().value();
  EXPECT_EQ(q.Kind, AskedQuestion::Kinds::SaveFile);
  EXPECT_EQ(q.Title, "Export");
  EXPECT_EQ(q.SuggestedFileName, "index.html");
  EXPECT_EQ(q.InitialFolder, tmp.Item());
  EXPECT_EQ(q.Filter, "text/html;special/any");

  OpenFileDialog open;
  open.SetAllowMultipleSelections(true);
  ScriptedAnswers::QueueFiles({tmp.Child("a"), tmp.Child("b")});
  // With several files chosen, ShowModal returns the first and SelectedFiles holds them all.
  EXPECT_EQ(open.ShowModal(), tmp.Child("a"));
  EXPECT_EQ(open.SelectedFiles().size(), 2u);

  SelectFolderDialog folder;
  ScriptedAnswers::QueueCancel();
  // A cancelled file or folder dialog reports an empty item, not an exception.
  EXPECT_TRUE(folder.ShowModal().IsEmpty());
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Kind, AskedQuestion::Kinds::SelectFolder);
  FileTypeRegistry::Clear();
}

TEST(FileTypeTest, ExtensionsMatchWithoutCaseOrDots) {
  FileType t = Type("image/png", ".PNG;png;.apng");
  // Each entry loses its dot and is put in lower case, but duplicates stay: ".PNG" and "png" both
  // become "png".
  EXPECT_EQ(t.ExtensionList(), (std::vector<std::string>{"png", "png", "apng"}));
  EXPECT_TRUE(t.Matches("Logo.Png"));
  // Only the last extension counts, here "txt". A bare "png" has no extension at all, while a type
  // with an empty list takes any name.
  EXPECT_FALSE(t.Matches("logo.png.txt"));
  EXPECT_FALSE(t.Matches("png"));
  EXPECT_TRUE(Type("special/any", "").Matches("anything"));
}

// The real toolkit dialogs, answered by pressing their buttons. The file chooser keeps settings
// in the user's folders: they go to memory (its recent-files list is off in every fixture).
class RealDialogTest : public DialogTest {
protected:
  // Strict mode throws when nothing is queued, so it has to be off before a real dialog can open.
  // The settings_ member is built with the fixture, so the memory backend is already in place when
  // the window is shown here.
  void SetUp() override {
    DialogTest::SetUp();
    ScriptedAnswers::SetStrict(false);
    ShowWindow();
  }
  ::testing::ScopedEnv settings_{"GSETTINGS_BACKEND", "memory"};
};

TEST_F(RealDialogTest, MessageDialogIsAnsweredByItsButton) {
  auto d = SaveChanges();
  // Arranged beforehand, because ShowModal blocks until a button is pressed.
  platform::testing::AnswerRealDialog("Don't Save");
  auto pressed = d->ShowModal(*window);
  // Comes before the other checks, so a dialog that was never answered shows up as that and not as
  // a wrong button.
  ASSERT_TRUE(platform::testing::RealDialogAnswered());
  EXPECT_EQ(pressed, d->AlternateActionButton);
  std::string texts = platform::testing::RealDialogTexts();
  EXPECT_NE(texts.find("Save changes to \"demo\"?"), std::string::npos) << texts;
  EXPECT_NE(texts.find("Your changes are lost"), std::string::npos) << texts;
}

// A message with no parent opens over the window the user is in, even when another window was
// shown later behind it: one opened over a window lying below left the studio looking frozen.
TEST_F(RealDialogTest, AMessageWithoutAParentOpensOverTheActiveWindow) {
  // The titles tell the windows apart in the "Parent:" line of the recorded dialog texts.
  window->SetTitle("Main");
  auto later = std::make_shared<DesktopWindow>();
  later->SetTitle("Emulator");
  later->SetBounds(300, 300, 200, 120);
  later->Show();
  window->BringToFront();
  // The window system grants activation some time after the request, so the message has to wait
  // until the toolkit reports it.
  ASSERT_TRUE(platform::testing::WaitUntil(
      [&] { return gtk_window_is_active(GTK_WINDOW(window->NativeWindow())); }));
  EXPECT_EQ(DesktopWindow::Frontmost(), window.get());
  platform::testing::AnswerRealDialog("OK");
  MessageBox("Saved.");
  ASSERT_TRUE(platform::testing::RealDialogAnswered());
  EXPECT_NE(platform::testing::RealDialogTexts().find("Parent: Main\n"), std::string::npos)
      << platform::testing::RealDialogTexts();

  // Activating the later window puts it in front: a message then opens over it.
  later->BringToFront();
  ASSERT_TRUE(platform::testing::WaitUntil(
      [&] { return gtk_window_is_active(GTK_WINDOW(later->NativeWindow())); }));
  // Windows() lists the frontmost window first, so activation reorders the list.
  EXPECT_EQ(DesktopWindow::Windows().front(), later);
  platform::testing::AnswerRealDialog("OK");
  MessageBox("Saved again.");
  EXPECT_NE(platform::testing::RealDialogTexts().find("Parent: Emulator\n"), std::string::npos)
      << platform::testing::RealDialogTexts();
  later->Close();
}

TEST_F(RealDialogTest, SaveDialogReturnsTheChosenFile) {
  ::testing::TempFolder tmp;
  SaveFileDialog save;
  save.SetInitialFolder(tmp.Item());
  save.SetSuggestedFileName("first.txt");
  std::string want = tmp.Child("chosen.txt").NativePath();
  // The second argument is the path to choose before "Save" is pressed. It differs from the
  // suggested "first.txt", so the result can't come from the suggestion.
  platform::testing::AnswerRealDialog("Save", want);
  FolderItem got = save.ShowModal(*window);
  ASSERT_TRUE(platform::testing::RealDialogAnswered());
  EXPECT_EQ(got.NativePath(), want);

  SaveFileDialog cancelled;
  platform::testing::AnswerRealDialog("Cancel");
  EXPECT_TRUE(cancelled.ShowModal(*window).IsEmpty());
}

} // namespace
