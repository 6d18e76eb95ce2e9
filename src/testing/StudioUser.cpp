#include "testing/StudioUser.h"

#include "platform/gui/Clipboard.h"
#include "platform/io/TextStream.h"
#include "platform/sys/Shell.h"
#include "testing/TestSupport.h"

namespace testing {

std::string MainTitle(const std::string &project) {
  return "Zentavo Studio - [" + project + "]";
}

void WriteDesktopOpener(const platform::FolderItem &folder, const std::string &body) {
  folder.CreateFolder();
  const platform::FolderItem opener = folder.Child("xdg-open");
  platform::WriteTextFile(opener, "#!/bin/sh\n" + body);
  platform::Shell chmod;
  chmod.Execute({"chmod", "+x", opener.NativePath()});
}

namespace {
constexpr const char *kFileChooser = "GtkFileChooserDialog";
constexpr const char *kNothingCopied = "(nothing copied)";

void Pause(int ms) {
  RunLoopUntil([] { return false; }, ms);
}
} // namespace

XWindowInfo StudioUser::Main() {
  XWindowInfo main;
  RunLoopUntil([&] {
    for (const auto &w : studio_.Windows())
      if (w.Title.rfind("Zentavo Studio - [", 0) == 0) {
        main = w;
        return true;
      }
    return false;
  });
  return main;
}

void StudioUser::ClickMain(int left, int top, int clicks) {
  const XWindowInfo main = Main();
  x().Focus(main);
  const int atX = main.X + left, atY = main.Y + (main.Height - kMainHeight) + top;
  if (clicks == 2)
    x().DoubleClick(atX, atY);
  else
    for (int i = 0; i < clicks; ++i)
      x().Click(atX, atY);
  // What the click starts (a page switch, a pop-up) begins before the next input.
  Pause(400);
}

bool StudioUser::OpenMenuBar() {
  const XWindowInfo main = Main();
  // A click on the bar's first title opens it (F10 would go to a focused code editor first). The
  // menu is told by its window type: the web views' own small windows come and go beside it.
  x().Focus(main);
  if (!x().ClickForMenu(main.X + 8, main.Y + (main.Height - kMainHeight) / 2))
    return false;
  // The menu takes the keyboard just after it shows.
  Pause(500);
  return true;
}

bool StudioUser::ChooseMenu(int menu, int item) {
  if (!OpenMenuBar())
    return false;
  for (int i = 0; i < menu; ++i)
    x().Key("Right");
  for (int i = 0; i <= item; ++i)
    x().Key("Down");
  x().Key("Return");
  return true;
}

bool StudioUser::ClickMainForMenu(int left, int top, int button) {
  const XWindowInfo main = Main();
  x().Focus(main);
  return x().ClickForMenu(main.X + left, main.Y + (main.Height - kMainHeight) + top, button);
}

void StudioUser::Park() {
  const XWindowInfo main = Main();
  x().MoveTo(main.X + 4, main.Y + main.Height - 6);
}

bool StudioUser::AnswerWindow(const std::string &titleOrRole, const std::string &keys) {
  XWindowInfo shown;
  if (!studio_.WaitForWindow(titleOrRole, &shown))
    return false;
  x().Focus(shown);
  // Keys that come before the window has the keyboard are lost.
  Pause(300);
  x().Key(keys);
  return studio_.WaitForNoWindow(titleOrRole);
}

bool StudioUser::AnswerFileDialog(const std::string &path) {
  XWindowInfo dialog;
  if (!studio_.WaitForWindow(kFileChooser, &dialog))
    return false;
  // The location field takes a whole path in the open and the save dialog alike; pasted, so
  // that its completion cannot change it while it is typed. Keys that came before the dialog
  // took the focus are lost: the whole answer is given again until the dialog goes.
  platform::Clipboard::SetText(path);
  for (int tries = 0; tries < 5 && studio_.HasWindow(kFileChooser); ++tries) {
    x().Focus(dialog);
    Pause(300);
    x().Key("ctrl+l");
    x().Key("ctrl+a");
    x().Key("ctrl+v");
    Pause(500);
    x().Key("Return");
    // The first Return may only take the location field's completion.
    if (!studio_.WaitForNoWindow(kFileChooser, 3000))
      x().Key("Return");
    studio_.WaitForNoWindow(kFileChooser, 5000);
  }
  return !studio_.HasWindow(kFileChooser);
}

std::string StudioUser::CopyAll() {
  platform::Clipboard::SetText(kNothingCopied);
  x().Key("ctrl+a");
  x().Key("ctrl+c");
  std::string text;
  RunLoopUntil(
      [&] {
        text = platform::Clipboard::Text();
        return text != kNothingCopied;
      },
      5000);
  x().Key("ctrl+End");
  return text == kNothingCopied ? "" : text;
}

ScreenPicture StudioUser::PictureOfMain(int left, int top, int width, int height) {
  const XWindowInfo main = Main();
  return PictureOf(main, left, main.Height - kMainHeight + top, width, height);
}

ScreenPicture StudioUser::PictureOf(const XWindowInfo &window, int left, int top, int width,
                                    int height) {
  auto take = [&] { return x().Picture(window.X + left, window.Y + top, width, height); };
  ScreenPicture last = take(), now;
  RunLoopUntil(
      [&] {
        Pause(250);
        now = take();
        const bool settled = now == last;
        last = now;
        return settled;
      },
      10000);
  return now;
}

} // namespace testing
