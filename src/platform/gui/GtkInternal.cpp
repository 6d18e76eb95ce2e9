/*
 * Turns GTK events and the framework's text and font settings into the forms the GUI code needs,
 * and installs the compact style sheet. The modifier state and key value sit in two variables that
 * a ModifierScope sets for its lifetime and Keyboard's queries read, so the answers describe an
 * event only while such a scope is alive. The other helpers keep no state, except the flag that
 * lets the style sheet load once.
 */
#include "platform/gui/GtkInternal.h"

#include <cmath>
#include <sstream>

#include "platform/gui/GuiTypes.h"
#include "platform/sys/DesktopAppearance.h"

namespace platform {
namespace {
unsigned currentState = 0;
unsigned currentKey = 0;

// Themes pad entries and buttons to 30+ px; the framework's layouts expect a 20 px field to be
// 20 px, so the paddings and minimum sizes come down to what the text needs.
const char *kCompactCss = R"css(
entry, spinbutton { min-height: 0; padding-top: 0; padding-bottom: 0; padding-left: 4px; padding-right: 4px; }
button { min-height: 0; min-width: 0; padding: 0 6px; }
button.image-button, button.text-button { padding: 0 6px; }
combobox button, combobox entry { min-height: 0; padding-top: 0; padding-bottom: 0; }
combobox arrow { min-height: 0; min-width: 12px; }
checkbutton, radiobutton { min-height: 0; padding: 0; }
check, radio { min-height: 14px; min-width: 14px; margin: 0 4px 0 0; }
progressbar trough, progressbar progress { min-height: 4px; min-width: 4px; }
progressbar.horizontal trough, progressbar.horizontal progress { min-height: 6px; }
scrollbar slider { min-width: 6px; min-height: 6px; }
treeview.view header button { min-height: 0; padding: 0 4px; }
notebook tab { min-height: 0; padding: 2px 8px; }
menubar > menuitem { min-height: 0; padding: 2px 8px; }
menu menuitem { min-height: 0; padding: 2px 8px; }
textview { padding: 0; }
.zs-compact-label { padding: 0; }
button.zs-icon-button { padding: 0 2px; }
)css";
} // namespace

bool Keyboard::ShiftKey() {
  return currentState & GDK_SHIFT_MASK;
}
bool Keyboard::ControlKey() {
  return currentState & GDK_CONTROL_MASK;
}
bool Keyboard::AltKey() {
  return currentState & GDK_MOD1_MASK;
}
bool Keyboard::CommandKey() {
  return currentState & GDK_CONTROL_MASK;
}
unsigned Keyboard::KeyValue() {
  return currentKey;
}

namespace gui_internal {

void EnsureStyle() {
  static bool done = false;
  if (done)
    return;
  GdkScreen *screen = gdk_screen_get_default();
  if (!screen)
    return; // no display yet: try again with the next widget
  // Set only once a screen exists, so that calls made before that don't use up the single load.
  done = true;
  GtkCssProvider *css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, kCompactCss, -1, nullptr);
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // The screen holds its own reference to the provider, so ours can go.
  g_object_unref(css);
}

// Climbs from the event's window to the widget's, adding each child window's offset on the way. x
// and y are meaningful only when this returns true: a failed climb leaves them partly converted.
bool EventPointIn(GtkWidget *widget, GdkWindow *window, double ex, double ey, double &x,
                  double &y) {
  GdkWindow *target = gtk_widget_get_window(widget);
  if (!window || !target)
    return false;
  x = ex;
  y = ey;
  while (window && window != target) {
    gdk_window_coords_to_parent(window, x, y, &x, &y);
    window = gdk_window_get_parent(window);
  }
  // The climb passed the topmost window without meeting the target, so the event came from outside
  // the widget's window.
  if (!window)
    return false;
  // A widget without a window of its own reports its parent's, so its allocation offset still has
  // to come off: x 50 in that window is 10 for a widget allocated at 40.
  if (!gtk_widget_get_has_window(widget)) {
    GtkAllocation a;
    gtk_widget_get_allocation(widget, &a);
    x -= a.x;
    y -= a.y;
  }
  return true;
}

// Keys that type no character are matched first, keypad variants included; the rest go through
// Unicode. The main Return and the keypad's Enter give different texts.
std::string KeyText(const GdkEventKey *ev) {
  switch (ev->keyval) {
  case GDK_KEY_Return:
  case GDK_KEY_ISO_Enter:
    return Keys::Return;
  case GDK_KEY_KP_Enter:
    return Keys::Enter;
  case GDK_KEY_BackSpace:
    return Keys::Backspace;
  case GDK_KEY_Tab:
  case GDK_KEY_ISO_Left_Tab:
  case GDK_KEY_KP_Tab:
    return Keys::Tab;
  case GDK_KEY_Escape:
    return Keys::Escape;
  case GDK_KEY_Left:
  case GDK_KEY_KP_Left:
    return Keys::Left;
  case GDK_KEY_Right:
  case GDK_KEY_KP_Right:
    return Keys::Right;
  case GDK_KEY_Up:
  case GDK_KEY_KP_Up:
    return Keys::Up;
  case GDK_KEY_Down:
  case GDK_KEY_KP_Down:
    return Keys::Down;
  case GDK_KEY_Delete:
  case GDK_KEY_KP_Delete:
    return Keys::Delete;
  case GDK_KEY_Home:
  case GDK_KEY_KP_Home:
    return Keys::Home;
  case GDK_KEY_End:
  case GDK_KEY_KP_End:
    return Keys::End;
  case GDK_KEY_Page_Up:
  case GDK_KEY_KP_Page_Up:
    return Keys::PageUp;
  case GDK_KEY_Page_Down:
  case GDK_KEY_KP_Page_Down:
    return Keys::PageDown;
  default:
    break;
  }
  guint32 uc = gdk_keyval_to_unicode(ev->keyval);
  // Keys with no character, such as Shift alone, give an empty text.
  if (uc == 0)
    return {};
  // With Control held a letter comes out in lower case whatever Shift or Caps Lock did, so
  // Ctrl+Shift+S gives "s".
  if ((ev->state & GDK_CONTROL_MASK) && uc < 128 && g_ascii_isalpha(static_cast<char>(uc)))
    return std::string(1, static_cast<char>(g_ascii_tolower(static_cast<char>(uc))));
  // g_unichar_to_utf8 writes at most 6 bytes and no terminator, hence the explicit length below.
  char buf[8];
  int n = g_unichar_to_utf8(uc, buf);
  return std::string(buf, n);
}

ModifierScope::ModifierScope(unsigned state, unsigned keyval)
    : oldState_(currentState), oldKey_(currentKey) {
  currentState = state;
  currentKey = keyval;
}

// Puts back the previous values rather than zero, so an event handled inside another one's handler
// leaves the outer state intact. Scopes must therefore end in reverse order.
ModifierScope::~ModifierScope() {
  currentState = oldState_;
  currentKey = oldKey_;
}

std::string MnemonicText(const std::string &text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '&') {
      // Looks ahead one character and skips the second ampersand: "A && B_c" becomes "A & B__c". A
      // lone ampersand at the very end still turns into an underscore.
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out += '&';
        ++i;
      } else {
        out += '_';
      }
    } else if (c == '_') {
      out += "__";
    } else {
      out += c;
    }
  }
  return out;
}

std::string FontDescription(const std::string &face, double size, bool bold, bool italic) {
  std::ostringstream s;
  s << ((face.empty() || face == "System" || face == "SmallSystem") ? "Sans" : face);
  if (bold)
    s << " Bold";
  if (italic)
    s << " Italic";
  // Without a size, "SmallSystem" gets 9 points and every other face 10.
  double pt = size > 0 ? size : (face == "SmallSystem" ? 9 : 10);
  s << " " << pt;
  return s.str();
}

void SetLabelStyle(GtkWidget *label, const std::string &face, double size, bool bold, bool italic,
                   bool underline, const Color *textColor) {
  // The list is built from scratch and replaces the label's old one, so a style left out here goes
  // back to the theme's.
  PangoAttrList *attrs = pango_attr_list_new();
  if (face != "System" && face != "SmallSystem" && !face.empty())
    pango_attr_list_insert(attrs, pango_attr_family_new(face.c_str()));
  if (size > 0)
    pango_attr_list_insert(attrs, pango_attr_size_new(static_cast<int>(size * PANGO_SCALE)));
  if (bold)
    pango_attr_list_insert(attrs, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
  if (italic)
    pango_attr_list_insert(attrs, pango_attr_style_new(PANGO_STYLE_ITALIC));
  if (underline)
    pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (textColor) {
    const Color shown = TextColorForAppearance(*textColor);
    // Pango's channels have 16 bits; times 257 maps 0..255 exactly onto 0..65535.
    pango_attr_list_insert(
        attrs, pango_attr_foreground_new(shown.Red * 257, shown.Green * 257, shown.Blue * 257));
    // Alpha counts transparency here, 0 being opaque, while Pango counts opacity: 55 gives 200 *
    // 257 = 51400.
    if (shown.Alpha)
      pango_attr_list_insert(
          attrs, pango_attr_foreground_alpha_new(static_cast<guint16>((255 - shown.Alpha) * 257)));
  }
  gtk_label_set_attributes(GTK_LABEL(label), attrs);
  // The label keeps its own reference to the list, which owns the attributes put into it.
  pango_attr_list_unref(attrs);
}

} // namespace gui_internal
} // namespace platform
