/*
 * Runs a program as a child process and works it from outside through the X server. StudioProcess
 * starts the child in a home folder of its own, collects its output in a file there and reaps it;
 * XSession holds the display connection over which windows are found, input is sent, pixels are
 * read and a small system tray is hosted. Windows are matched to a child by the process id they
 * publish. Waiting goes through RunLoopUntil, which polls a condition up to a time limit, because
 * the other program answers in its own time.
 */
#include "testing/StudioProcess.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/gui/XTestInput.h"
#include "testing/TestSupport.h"

namespace testing {

namespace {

// Side in pixels of an icon's square slot; the tray is one slot high and as many wide as it holds
// icons.
constexpr int kTrayIconSize = 24;

// Gives the property's bytes, or an empty string when it is absent or of another type than asked
// for; a null type accepts whatever is there. The length counts 32-bit units, so at most 16,384
// bytes are read.
std::string TextProperty(Display *d, Window w, const char *name, const char *type) {
  Atom property = XInternAtom(d, name, False);
  Atom wanted = type ? XInternAtom(d, type, False) : AnyPropertyType;
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  std::string text;
  if (XGetWindowProperty(d, w, property, 0, 4096, False, wanted, &actual, &format, &count, &after,
                         &data) == Success &&
      data) {
    // Xlib returns 16- and 32-bit items as arrays of short and long, where count is no longer a
    // number of bytes.
    if (format == 8)
      text.assign(reinterpret_cast<char *>(data), count);
    XFree(data);
  }
  return text;
}

// The result is -1 when the window has no such single value; Collect takes a negative owner as "no
// process id published".
long CardinalProperty(Display *d, Window w, const char *name) {
  Atom property = XInternAtom(d, name, False);
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  long value = -1;
  if (XGetWindowProperty(d, w, property, 0, 1, False, XA_CARDINAL, &actual, &format, &count, &after,
                         &data) == Success &&
      data) {
    // Xlib delivers 32-bit items as long even where long has 64 bits, hence the cast to long.
    if (format == 32 && count == 1)
      value = *reinterpret_cast<long *>(data);
    XFree(data);
  }
  return value;
}

// Swallows the errors of windows that go while they are looked at.
int IgnoreErrors(Display *, XErrorEvent *) {
  return 0;
}

// Adds w to out when it is on screen and belongs to pid, where 0 accepts each owner. A top-level
// window without a process id is searched one level down: at depth 0 its children are visited at
// depth 1, and a child without an id ends the search there.
void Collect(Display *d, Window w, pid_t pid, int depth, std::vector<XWindowInfo> &out) {
  XWindowAttributes a;
  // Override-redirect windows bypass the window manager, as popup menus do; Menus looks for those
  // instead.
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable || a.override_redirect)
    return;
  const long owner = CardinalProperty(d, w, "_NET_WM_PID");
  if (owner < 0) {
    // A window manager's frame: the program's window is inside it.
    if (depth > 0)
      return;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count; ++i)
        Collect(d, children[i], pid, depth + 1, out);
      if (children)
        XFree(children);
    }
    return;
  }
  if (pid != 0 && owner != pid)
    return;
  XWindowInfo info;
  info.Id = w;
  // The UTF-8 title is preferred; WM_NAME serves programs that set only the older property, in
  // whatever encoding they used.
  info.Title = TextProperty(d, w, "_NET_WM_NAME", "UTF8_STRING");
  if (info.Title.empty())
    info.Title = TextProperty(d, w, "WM_NAME", nullptr);
  info.Role = TextProperty(d, w, "WM_WINDOW_ROLE", nullptr);
  Window child = 0;
  // The attributes give a position relative to the parent, which may be a frame; translating the
  // window's own corner gives the screen position that Click needs.
  XTranslateCoordinates(d, w, a.root, 0, 0, &info.X, &info.Y, &child);
  info.Width = a.width;
  info.Height = a.height;
  out.push_back(std::move(info));
}

} // namespace

XSession::XSession() {
  InitRuntimeOnce();
  display_ = XOpenDisplay(nullptr);
  // Xlib's default handler ends the process on an error, and a window may close between being
  // listed and being asked about. The handler holds for the whole process, not just this
  // connection.
  if (display_)
    XSetErrorHandler(IgnoreErrors);
  // The other program's handling of the input cannot be seen from here (its windows show it, and
  // the tests wait for that): each step is only made sure to have reached the server, and given
  // a moment, so that a press and its release stay two events.
  input_ = std::make_unique<platform::testing::XTestInput>(display_, [this] {
    Sync();
    // The condition never holds, so the loop runs for the full 30 ms.
    RunLoopUntil([] { return false; }, 30);
  });
}

XSession::~XSession() {
  if (display_)
    XCloseDisplay(display_);
}

// Windows come in stacking order, the lowest first, because XQueryTree lists children that way.
std::vector<XWindowInfo> XSession::Windows(pid_t pid) const {
  std::vector<XWindowInfo> out;
  if (!display_)
    return out;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
    return out;
  for (unsigned int i = 0; i < count; ++i)
    Collect(display_, children[i], pid, 0, out);
  if (children)
    XFree(children);
  return out;
}

// Finds the open menus of all programs on the display, not of one process. Only Id, position and
// size are filled in.
std::vector<XWindowInfo> XSession::Menus() const {
  std::vector<XWindowInfo> menus;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!display_ ||
      !XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
    return menus;
  const Atom typeProperty = XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False);
  const Atom menuTypes[] = {XInternAtom(display_, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False),
                            XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", False),
                            XInternAtom(display_, "_NET_WM_WINDOW_TYPE_MENU", False),
                            XInternAtom(display_, "_NET_WM_WINDOW_TYPE_COMBO", False)};
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (children[i] == tray_ || !XGetWindowAttributes(display_, children[i], &a) ||
        a.map_state != IsViewable || !a.override_redirect)
      continue;
    Atom actual = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    bool menu = false;
    if (XGetWindowProperty(display_, children[i], typeProperty, 0, 8, False, XA_ATOM, &actual,
                           &format, &items, &after, &data) == Success &&
        data) {
      // A window may name several types in order of preference; one menu type among the first
      // eight is enough.
      const Atom *types = reinterpret_cast<const Atom *>(data);
      for (unsigned long t = 0; t < items && !menu; ++t)
        menu =
            std::find(std::begin(menuTypes), std::end(menuTypes), types[t]) != std::end(menuTypes);
      XFree(data);
    }
    if (!menu)
      continue;
    XWindowInfo info;
    info.Id = children[i];
    // These windows are children of the root, so their position is already the one on the screen.
    info.X = a.x;
    info.Y = a.y;
    info.Width = a.width;
    info.Height = a.height;
    menus.push_back(info);
  }
  if (children)
    XFree(children);
  return menus;
}

// An earlier menu must be gone first, or it would be taken for the new one. The waits add up to 70
// seconds at worst: 10 for the old menu and 30 after each of two tries.
bool XSession::ClickForMenu(int x, int y, int button) {
  if (!RunLoopUntil([this] { return Menus().empty(); }, 10000))
    return false;
  // The toolkit takes the menu's grab before it maps the menu: once the menu shows, the keys
  // typed next reach it. A second click while the first is still on its way would open the menu
  // and close it again at once, with the keys going to the window: it is made only when the
  // first has had far longer than any loaded machine needs.
  for (int tries = 0; tries < 2; ++tries) {
    // A menu that appeared just after the first wait ran out must not be clicked away again.
    if (Menus().empty())
      Click(x, y, button);
    if (RunLoopUntil([this] { return !Menus().empty(); }, 30000))
      return true;
  }
  return false;
}

// Returns once the server has handled the requests sent so far. False keeps the events already
// queued, which HandleTrayEvents still has to read.
void XSession::Sync() const {
  if (display_)
    XSync(display_, False);
}

void XSession::MoveTo(int x, int y) {
  input_->MoveTo(x, y);
}

void XSession::Click(int x, int y, int button) {
  // The toolkit takes a press and release that arrive at once as a click; the pause after each
  // step keeps them two events on a loaded machine too.
  input_->MoveTo(x, y);
  input_->Button(button, true);
  input_->Button(button, false);
}

void XSession::DoubleClick(int x, int y) {
  input_->MoveTo(x, y);
  input_->Click(1, 2);
}

void XSession::Key(const std::string &combination) {
  input_->Combination(combination);
}

void XSession::Type(const std::string &text) {
  input_->Type(text);
}

void XSession::TypeAtOnce(const std::string &text) {
  input_->TypeAtOnce(text);
}

// Sets the focus at the server without asking the window manager. If the window is not viewable,
// the server's error is swallowed by IgnoreErrors and the caller hears nothing of it.
void XSession::Focus(const XWindowInfo &window) {
  XRaiseWindow(display_, window.Id);
  XSetInputFocus(display_, window.Id, RevertToParent, CurrentTime);
  Sync();
}

// Sends what a window manager sends for the close box, so the program runs its own closing code
// and may ask or refuse. The return says nothing about the window being gone; WaitForNoWindow can
// wait for that.
void XSession::RequestClose(const XWindowInfo &window) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window.Id;
  e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window.Id, False, NoEventMask, &e);
  Sync();
}

// Reads from the root window, so whatever covers the area is in the picture too. The area must lie
// within the screen; otherwise XGetImage fails and the picture comes back without pixels.
ScreenPicture XSession::Picture(int x, int y, int width, int height) const {
  ScreenPicture picture;
  XImage *image =
      XGetImage(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image)
    return picture;
  picture.Width = width;
  picture.Height = height;
  picture.Pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
  // Pixels go row by row, so the one at (x, y) has index y * width + x; the mask keeps the low 24
  // bits, the colour on a usual true-colour screen.
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      picture.Pixels.push_back(static_cast<uint32_t>(XGetPixel(image, column, row) & 0xFFFFFF));
  XDestroyImage(image);
  return picture;
}

ScreenPicture XSession::WholeScreen() const {
  const int screen = DefaultScreen(display_);
  return Picture(0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen));
}

// Writes a binary PPM, three bytes a pixel with red first: 0xFF8000 becomes FF 80 00. A file that
// cannot be opened leaves the stream failed, and the result is false.
bool WritePicture(const ScreenPicture &picture, const std::string &path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << picture.Width << " " << picture.Height << "\n255\n";
  for (uint32_t p : picture.Pixels) {
    const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8),
                         static_cast<char>(p)};
    out.write(rgb, 3);
  }
  return static_cast<bool>(out);
}

bool XSession::HostSystemTray(int x, int y) {
  if (!display_ || tray_)
    return tray_ != 0;
  const int screen = DefaultScreen(display_);
  Window root = RootWindow(display_, screen);
  XSetWindowAttributes attributes{};
  // Keeps the window manager from framing or moving the tray, and Collect from listing it.
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(display_, screen);
  tray_ = XCreateWindow(display_, root, x, y, kTrayIconSize, kTrayIconSize, 0, CopyFromParent,
                        InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  // Brings the DestroyNotify events by which HandleTrayEvents learns that an icon has gone.
  XSelectInput(display_, tray_, SubstructureNotifyMask);
  long horizontal = 0;
  XChangeProperty(display_, tray_, XInternAtom(display_, "_NET_SYSTEM_TRAY_ORIENTATION", False),
                  XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char *>(&horizontal),
                  1);
  XMapRaised(display_, tray_);
  // Each screen has its own tray selection, "_NET_SYSTEM_TRAY_S0" for screen 0.
  const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
  Atom selection = XInternAtom(display_, name.c_str(), False);
  XSetSelectionOwner(display_, selection, tray_, CurrentTime);
  // Setting the owner returns no verdict, so the server is asked who holds the selection now.
  if (XGetSelectionOwner(display_, selection) != tray_)
    return false;
  // Tells the programs that wait for a tray that there is one now.
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = root;
  e.xclient.message_type = XInternAtom(display_, "MANAGER", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = CurrentTime;
  e.xclient.data.l[1] = static_cast<long>(selection);
  e.xclient.data.l[2] = static_cast<long>(tray_);
  XSendEvent(display_, root, False, StructureNotifyMask, &e);
  Sync();
  return true;
}

// Docking requests stay queued until this runs, so an icon appears only after a call. It takes all
// pending events off the connection and drops those it has no use for.
void XSession::HandleTrayEvents() {
  if (!tray_)
    return;
  const Atom opcode = XInternAtom(display_, "_NET_SYSTEM_TRAY_OPCODE", False);
  const Atom xembed = XInternAtom(display_, "_XEMBED", False);
  while (XPending(display_)) {
    XEvent e;
    XNextEvent(display_, &e);
    if (e.type == DestroyNotify) {
      std::erase(icons_, e.xdestroywindow.window);
      continue;
    }
    // SYSTEM_TRAY_REQUEST_DOCK: the icon's window becomes a child of the tray.
    if (e.type != ClientMessage || e.xclient.message_type != opcode || e.xclient.data.l[1] != 0)
      continue;
    const Window icon = static_cast<Window>(e.xclient.data.l[2]);
    const int slot = static_cast<int>(icons_.size());
    icons_.push_back(icon);
    // With two icons docked, the third gets slot 2: the tray grows to 72 pixels and the icon sits
    // at x = 48.
    XResizeWindow(display_, tray_, static_cast<unsigned>(kTrayIconSize * (slot + 1)),
                  kTrayIconSize);
    XReparentWindow(display_, icon, tray_, kTrayIconSize * slot, 0);
    XResizeWindow(display_, icon, kTrayIconSize, kTrayIconSize);
    XEvent notify{};
    notify.xclient.type = ClientMessage;
    notify.xclient.window = icon;
    notify.xclient.message_type = xembed;
    notify.xclient.format = 32;
    notify.xclient.data.l[0] = CurrentTime;
    notify.xclient.data.l[1] = 0; // XEMBED_EMBEDDED_NOTIFY
    notify.xclient.data.l[3] = static_cast<long>(tray_);
    XSendEvent(display_, icon, False, NoEventMask, &notify);
    // The tray maps the icon after embedding it; until it is viewable, TrayIcons leaves it out.
    XMapRaised(display_, icon);
    Sync();
  }
}

std::vector<XWindowInfo> XSession::TrayIcons() {
  HandleTrayEvents();
  std::vector<XWindowInfo> out;
  for (unsigned long icon : icons_) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display_, icon, &a) || a.map_state != IsViewable)
      continue;
    XWindowInfo info;
    info.Id = icon;
    Window child = 0;
    XTranslateCoordinates(display_, icon, a.root, 0, 0, &info.X, &info.Y, &child);
    info.Width = a.width;
    info.Height = a.height;
    out.push_back(info);
  }
  return out;
}

// Returns the child's id, which the caller must reap, or 0 when it could not be started. The given
// env is the child's whole environment; nothing is inherited besides.
pid_t SpawnWithOutputTo(const std::string &executable, std::vector<std::string> args,
                        std::vector<std::string> env, const std::string &outputFile) {
  // Must come before the pointers are taken, since inserting moves the strings they point into.
  args.insert(args.begin(), executable);
  std::vector<char *> argv, envp;
  for (auto &a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto &e : env)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // The actions run in order, so descriptor 1 is already the file. Sharing one file position keeps
  // the two streams from overwriting each other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  if (posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
    pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The Home folder must exist, as the output file is created in it; settings, caches and temporary
// files are pointed there as well.
StudioProcess::StudioProcess(Options options) : options_(std::move(options)) {
  const std::string &home = options_.Home;
  output_ = home + "/studio-output.txt";
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  // Going backwards keeps the given order: a and b before /usr/bin give first "b:/usr/bin", then
  // "a:b:/usr/bin".
  for (auto it = options_.PathFirst.rbegin(); it != options_.PathFirst.rend(); ++it)
    path = *it + ":" + path;
  std::vector<std::string> env = {"HOME=" + home,
                                  "XDG_CONFIG_HOME=" + home + "/.config",
                                  "XDG_DATA_HOME=" + home + "/.local/share",
                                  "XDG_STATE_HOME=" + home + "/.local/state",
                                  "XDG_CACHE_HOME=" + home + "/.cache",
                                  "XDG_RUNTIME_DIR=" + home + "/run",
                                  "TMPDIR=" + home,
                                  "ZENTAVO_BUGS_FOLDER=" + home + "/Bugs",
                                  "NO_AT_BRIDGE=1",
                                  "GDK_BACKEND=x11",
                                  "PATH=" + path};
  for (const char *keep : {"DISPLAY", "XAUTHORITY", "LANG", "ZENTAVO_RESOURCES"})
    if (const char *v = std::getenv(keep))
      env.push_back(std::string(keep) + "=" + v);
  // The runtime folder has to be there before the child starts, and open to its owner alone.
  mkdir((home + "/run").c_str(), 0700);
  pid_ = SpawnWithOutputTo(options_.Executable, options_.Arguments, std::move(env), output_);
}

StudioProcess::~StudioProcess() {
  // Once reaped, the id may belong to another process and must not be killed. Waiting after the
  // kill leaves no zombie.
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

// Checks without blocking. The call that finds the child ended also reaps it and stores the
// status, which can be fetched only once.
bool StudioProcess::Running() {
  if (pid_ <= 0 || reaped_)
    return false;
  if (waitpid(pid_, &status_, WNOHANG) == pid_)
    reaped_ = true;
  return !reaped_;
}

bool StudioProcess::WaitForExit(int timeoutMs) {
  return RunLoopUntil([this] { return !Running(); }, timeoutMs);
}

// Gives -1 while no Running or WaitForExit call has seen the end, and also when a signal ended the
// program.
int StudioProcess::ExitCode() const {
  return reaped_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

std::string StudioProcess::Output() const {
  std::ifstream in(output_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Picks out lines holding, for example, "Gtk-WARNING **"; the same from a library not listed, such
// as Pango, is passed over.
std::vector<std::string> StudioProcess::ToolkitComplaints() const {
  static const std::regex complaint(
      "(Gtk|Gdk|GLib|GLib-GObject|GLib-GIO)-(CRITICAL|WARNING) \\*\\*");
  std::vector<std::string> lines;
  std::istringstream in(Output());
  for (std::string line; std::getline(in, line);)
    if (std::regex_search(line, complaint))
      lines.push_back(line);
  return lines;
}

bool StudioProcess::HasWindow(const std::string &titleOrRole) const {
  // The check for an empty role keeps a search for an empty title from matching each window
  // without a role.
  for (const auto &w : Windows())
    if (w.Title == titleOrRole || (!w.Role.empty() && w.Role == titleOrRole))
      return true;
  return false;
}

bool StudioProcess::WaitForWindow(const std::string &titleOrRole, XWindowInfo *found,
                                  int timeoutMs) {
  // The wait also stops when the program ends, rather than running out the time; the Running call
  // after it then turns the result to false.
  return RunLoopUntil(
             [&] {
               if (!Running())
                 return true;
               for (const auto &w : Windows())
                 if (w.Title == titleOrRole || (!w.Role.empty() && w.Role == titleOrRole)) {
                   if (found)
                     *found = w;
                   return true;
                 }
               return false;
             },
             timeoutMs) &&
         Running();
}

// Also true if the window has not appeared yet or the program has ended, so a test that cares must
// check those itself.
bool StudioProcess::WaitForNoWindow(const std::string &titleOrRole, int timeoutMs) {
  return RunLoopUntil([&] { return !HasWindow(titleOrRole); }, timeoutMs);
}

// Yields text such as "[Title (role)] [Other] " for messages of failed checks.
std::string StudioProcess::WindowList() const {
  std::string list;
  for (const auto &w : Windows())
    list += "[" + w.Title + (w.Role.empty() ? "" : " (" + w.Role + ")") + "] ";
  return list;
}

} // namespace testing
