#pragma once
// A program of the studio run as a user runs it, for tests that drive the real executable from
// outside: started as a child with a home and data folder of its own on this test's display, it
// is watched through the X server (its top-level windows, their titles and pictures) and driven
// with synthetic input through XTEST. Nothing inside the program is replaced or asked.
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct _XDisplay;

namespace platform::testing {
class XTestInput;
}

namespace testing {

// Starts a program with the given environment, nothing on its input and its output and errors
// both in one file. The process id, or 0 when it could not start.
pid_t SpawnWithOutputTo(const std::string &executable, std::vector<std::string> args,
                        std::vector<std::string> env, const std::string &outputFile);

// One top-level window of a process, as the X server knows it.
struct XWindowInfo {
  unsigned long Id = 0;
  std::string Title; // _NET_WM_NAME, else WM_NAME ("" for none)
  std::string Role;  // WM_WINDOW_ROLE ("GtkFileChooserDialog" for the toolkit's file dialogs)
  int X = 0, Y = 0, Width = 0, Height = 0; // on the screen
};

// A picture of part of the screen: 0xRRGGBB per pixel, row by row.
struct ScreenPicture {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;
  bool operator==(const ScreenPicture &o) const {
    return Width == o.Width && Height == o.Height && Pixels == o.Pixels;
  }
  bool operator!=(const ScreenPicture &o) const { return !(*this == o); }
};

// Writes a picture as a PPM file (for looking at what a failing test saw); false on failure.
bool WritePicture(const ScreenPicture &picture, const std::string &path);

// The test's own connection to its display, for watching and driving any program on it.
class XSession {
public:
  XSession();
  ~XSession();
  XSession(const XSession &) = delete;
  XSession &operator=(const XSession &) = delete;
  bool IsOpen() const { return display_ != nullptr; }

  // The viewable top-level windows of pid (any pid when 0), in stacking order, bottom first.
  std::vector<XWindowInfo> Windows(pid_t pid = 0) const;
  // The menus and pop-up lists on the screen (windows the window manager does not manage, typed
  // as menus or combo lists), bottom first. The toolkit's and the web views' other unmanaged
  // windows (1x1 windows off the screen, tooltips) come and go on their own and are not counted.
  std::vector<XWindowInfo> Menus() const;
  // Clicks where a menu opens and waits for it. A menu still open first gets the time to close
  // (it would take the click); the click is made again only once the first has clearly been
  // lost. False when none opened.
  bool ClickForMenu(int x, int y, int button = 1);

  // Input as a user's: the pointer moved to a point of the screen and pressed there, keys by
  // their X names ("Return", "F10", "ctrl+o", "shift+Tab"), and text typed character by character
  // (ASCII).
  void MoveTo(int x, int y);
  void Click(int x, int y, int button = 1);
  // A double click of the first button, its two presses sent in one go: a pause of the test
  // between them (a loaded machine) cannot make them two single clicks.
  void DoubleClick(int x, int y);
  void Key(const std::string &combination);
  void Type(const std::string &text);
  // The same keys sent in one go, as they reach a program that is busy when a fast typist types:
  // it finds them all waiting.
  void TypeAtOnce(const std::string &text);
  // Gives a window the keyboard focus (what a window manager does on a click in it).
  void Focus(const XWindowInfo &window);
  // Asks a window to close, as a window manager's close box does (WM_DELETE_WINDOW).
  void RequestClose(const XWindowInfo &window);
  // The screen's pixels in a rectangle.
  ScreenPicture Picture(int x, int y, int width, int height) const;
  ScreenPicture WholeScreen() const;
  void Sync() const;

  // Acts as the desktop's system tray (the XEmbed tray protocol) from now on: tray icons of
  // programs started later dock into a small window of this session at (x, y).
  bool HostSystemTray(int x, int y);
  // The docked icons' windows (the tray's events are handled while this runs).
  std::vector<XWindowInfo> TrayIcons();

private:
  ::_XDisplay *display_ = nullptr;
  std::unique_ptr<platform::testing::XTestInput> input_;
  unsigned long tray_ = 0;
  std::vector<unsigned long> icons_;
  void HandleTrayEvents();
};

// The studio's executable (or another program of the build) started with a fresh home.
class StudioProcess {
public:
  struct Options {
    std::string Executable; // the program to start
    std::string Home;       // its HOME and XDG folders (must exist)
    std::vector<std::string> Arguments;
    // Folders put first on its PATH (stand-ins for desktop programs such as xdg-open).
    std::vector<std::string> PathFirst;
  };
  explicit StudioProcess(Options options);
  // Kills the process if it still runs.
  ~StudioProcess();
  StudioProcess(const StudioProcess &) = delete;
  StudioProcess &operator=(const StudioProcess &) = delete;

  pid_t Pid() const { return pid_; }
  bool Started() const { return pid_ > 0; }
  // Whether it still runs (reaps it once it has ended).
  bool Running();
  // Waits (the test's own loop runs meanwhile) for its end; false after timeoutMs.
  bool WaitForExit(int timeoutMs);
  // The exit code once it has ended normally; -1 otherwise.
  int ExitCode() const;
  // What it wrote to stdout and stderr.
  std::string Output() const;
  // The lines of that output in which the toolkit (GTK, GDK, GLib, GObject, GIO) reports a
  // critical or a warning: ordinary use makes none.
  std::vector<std::string> ToolkitComplaints() const;

  // Its windows now, and waits for a window (by title or role, exactly), or for its going.
  std::vector<XWindowInfo> Windows() const { return x_.Windows(pid_); }
  bool HasWindow(const std::string &titleOrRole) const;
  bool WaitForWindow(const std::string &titleOrRole, XWindowInfo *found = nullptr,
                     int timeoutMs = 30000);
  bool WaitForNoWindow(const std::string &titleOrRole, int timeoutMs = 30000);
  // The titles of its windows, for messages.
  std::string WindowList() const;

  XSession &X() { return x_; }

private:
  Options options_;
  pid_t pid_ = 0;
  bool reaped_ = false;
  int status_ = 0;
  std::string output_;
  XSession x_;
};

} // namespace testing
