#include "platform/gui/TextArea.h"

#include <gspell/gspell.h>

#include "platform/gui/GtkInternal.h"

namespace platform {

namespace {
void OnChanged(GtkTextBuffer *, gpointer self) {
  Runtime::CallGuarded([&] {
    auto *a = static_cast<TextArea *>(self);
    if (a->TextChanged)
      a->TextChanged();
  });
}

void OnInsert(GtkTextBuffer *buffer, GtkTextIter *where, gchar *text, gint length, gpointer self);

void OnInsert(GtkTextBuffer *buffer, GtkTextIter *where, gchar *text, gint length, gpointer self) {
  Runtime::CallGuarded([&] {
    auto *a = static_cast<TextArea *>(self);
    int max = a->MaximumCharactersAllowed();
    if (max <= 0 || a->InsertingFromCode())
      return;
    long have = gtk_text_buffer_get_char_count(buffer);
    long adding = g_utf8_strlen(text, length);
    if (have + adding <= max)
      return;
    // Only what still fits goes in; the toolkit's own insertion is stopped.
    g_signal_stop_emission_by_name(buffer, "insert-text");
    long room = max - have;
    if (room <= 0)
      return;
    const char *end = g_utf8_offset_to_pointer(text, room);
    g_signal_handlers_block_by_func(buffer, reinterpret_cast<gpointer>(OnInsert), self);
    gtk_text_buffer_insert(buffer, where, text, static_cast<int>(end - text));
    g_signal_handlers_unblock_by_func(buffer, reinterpret_cast<gpointer>(OnInsert), self);
  });
}

void OnMap(GtkWidget *, gpointer self) {
  Runtime::CallGuarded([&] { static_cast<TextArea *>(self)->CameOnScreen(); });
}

gboolean OnFocus(GtkWidget *, GdkEventFocus *ev, gpointer self) {
  Runtime::CallGuarded([&] { static_cast<TextArea *>(self)->FocusChanged(ev->in != 0); });
  return FALSE;
}

constexpr const char *kHiddenSelection = "zs-selection-hidden";

GtkTextBuffer *Buffer(GtkWidget *view) {
  return gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
}
} // namespace

TextArea::TextArea()
    : DesktopUIControl(gtk_text_view_new(), gtk_scrolled_window_new(nullptr, nullptr)) {
  view_ = NativeWidget();
  gtk_container_add(GTK_CONTAINER(OuterWidget()), view_);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(OuterWidget()), GTK_SHADOW_IN);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(OuterWidget()), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_AUTOMATIC);
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view_), GTK_WRAP_WORD_CHAR);
  gtk_text_view_set_left_margin(GTK_TEXT_VIEW(view_), 2);
  gtk_text_view_set_right_margin(GTK_TEXT_VIEW(view_), 2);
  g_signal_connect(Buffer(view_), "changed", G_CALLBACK(OnChanged), this);
  g_signal_connect(Buffer(view_), "insert-text", G_CALLBACK(OnInsert), this);
  g_signal_connect(view_, "focus-in-event", G_CALLBACK(OnFocus), this);
  g_signal_connect(view_, "focus-out-event", G_CALLBACK(OnFocus), this);
  // Real bars rather than overlay indicators that come and go.
  gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(OuterWidget()), FALSE);
}

TextArea::~TextArea() {
  g_signal_handlers_disconnect_by_data(Buffer(view_), this);
  if (mapHandler_)
    g_signal_handler_disconnect(view_, mapHandler_);
}

std::string TextArea::Text() const {
  GtkTextIter s, e;
  gtk_text_buffer_get_bounds(Buffer(view_), &s, &e);
  char *t = gtk_text_buffer_get_text(Buffer(view_), &s, &e, TRUE);
  std::string out(t);
  g_free(t);
  return out;
}

void TextArea::SetText(const std::string &text) {
  fromCode_ = true;
  struct Reset {
    bool &flag;
    ~Reset() { flag = false; }
  } reset{fromCode_};
  gtk_text_buffer_set_text(Buffer(view_), text.c_str(), static_cast<int>(text.size()));
}

void TextArea::AddText(const std::string &text) {
  fromCode_ = true;
  struct Reset {
    bool &flag;
    ~Reset() { flag = false; }
  } reset{fromCode_};
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(Buffer(view_), &end);
  gtk_text_buffer_insert(Buffer(view_), &end, text.c_str(), static_cast<int>(text.size()));
}

void TextArea::SetReadOnly(bool v) {
  readOnly_ = v;
  gtk_text_view_set_editable(GTK_TEXT_VIEW(view_), !v);
  gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(view_), !v);
}

void TextArea::SetMultiline(bool v) {
  multiline_ = v;
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view_), v ? GTK_WRAP_WORD_CHAR : GTK_WRAP_NONE);
}

int TextArea::SelStart() const {
  GtkTextIter s, e;
  gtk_text_buffer_get_selection_bounds(Buffer(view_), &s, &e);
  return gtk_text_iter_get_offset(&s);
}

int TextArea::SelLength() const {
  GtkTextIter s, e;
  gtk_text_buffer_get_selection_bounds(Buffer(view_), &s, &e);
  return gtk_text_iter_get_offset(&e) - gtk_text_iter_get_offset(&s);
}

void TextArea::SetSelStart(int start) {
  GtkTextIter it;
  gtk_text_buffer_get_iter_at_offset(Buffer(view_), &it, start);
  gtk_text_buffer_select_range(Buffer(view_), &it, &it);
}

void TextArea::SetSelLength(int length) {
  GtkTextIter s, e;
  int start = SelStart();
  gtk_text_buffer_get_iter_at_offset(Buffer(view_), &s, start);
  gtk_text_buffer_get_iter_at_offset(Buffer(view_), &e, start + std::max(0, length));
  gtk_text_buffer_select_range(Buffer(view_), &e, &s);
}

std::string TextArea::SelectedText() const {
  GtkTextIter s, e;
  gtk_text_buffer_get_selection_bounds(Buffer(view_), &s, &e);
  char *t = gtk_text_buffer_get_text(Buffer(view_), &s, &e, TRUE);
  std::string out(t);
  g_free(t);
  return out;
}

void TextArea::SelectAll() {
  GtkTextIter s, e;
  gtk_text_buffer_get_bounds(Buffer(view_), &s, &e);
  gtk_text_buffer_select_range(Buffer(view_), &e, &s);
}

void TextArea::SetFontName(std::string name) {
  fontName_ = std::move(name);
  UpdateFont();
}

void TextArea::SetFontSize(double size) {
  fontSize_ = size;
  UpdateFont();
}

void TextArea::SetAllowTabs(bool v) {
  allowTabs_ = v;
  gtk_text_view_set_accepts_tab(GTK_TEXT_VIEW(view_), v);
}

void TextArea::SetHideSelection(bool v) {
  hideSelection_ = v;
  UpdateFont(); // the style holds the rule for a hidden selection
  FocusChanged(gtk_widget_has_focus(view_));
}

void TextArea::FocusChanged(bool in) {
  GtkStyleContext *ctx = gtk_widget_get_style_context(view_);
  if (hideSelection_ && !in)
    gtk_style_context_add_class(ctx, kHiddenSelection);
  else
    gtk_style_context_remove_class(ctx, kHiddenSelection);
}

void TextArea::SetHasBorder(bool v) {
  hasBorder_ = v;
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(OuterWidget()),
                                      v ? GTK_SHADOW_IN : GTK_SHADOW_NONE);
}

void TextArea::SetHasVerticalScrollbar(bool v) {
  hasVScroll_ = v;
  UpdateScrollbars();
}

void TextArea::SetHasHorizontalScrollbar(bool v) {
  hasHScroll_ = v;
  UpdateScrollbars();
}

void TextArea::UpdateScrollbars() {
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(OuterWidget()),
                                 hasHScroll_ ? GTK_POLICY_AUTOMATIC : GTK_POLICY_NEVER,
                                 hasVScroll_ ? GTK_POLICY_AUTOMATIC : GTK_POLICY_NEVER);
}

void TextArea::SetTextColor(const Color &c) {
  textColor_ = c;
  hasTextColor_ = true;
  UpdateFont();
}

void TextArea::SetBackgroundColor(const Color &c) {
  backgroundColor_ = c;
  hasBackgroundColor_ = true;
  UpdateFont();
}

void TextArea::UpdateFont() {
  // A tag over the whole text would be lost on edits; the view's own style is what lasts.
  PangoFontDescription *fd = pango_font_description_from_string(
      gui_internal::FontDescription(fontName_, fontSize_, false, false).c_str());
  std::string colours;
  if (hasTextColor_)
    colours += "color: " + textColor_.ToHTML() + ";";
  if (hasBackgroundColor_)
    colours += "background-color: " + backgroundColor_.ToHTML() + ";";
  char *css = g_strdup_printf(
      "textview { font-family: \"%s\"; font-size: %gpt; }"
      "textview text { %s }"
      "textview.%s text selection { background-color: transparent; color: inherit; }",
      pango_font_description_get_family(fd),
      pango_font_description_get_size(fd) / double(PANGO_SCALE), colours.c_str(), kHiddenSelection);
  pango_font_description_free(fd);
  GtkStyleContext *ctx = gtk_widget_get_style_context(view_);
  auto *old = static_cast<GtkCssProvider *>(g_object_get_data(G_OBJECT(view_), "zs-font"));
  if (old)
    gtk_style_context_remove_provider(ctx, GTK_STYLE_PROVIDER(old));
  GtkCssProvider *p = gtk_css_provider_new();
  gtk_css_provider_load_from_data(p, css, -1, nullptr);
  g_free(css);
  gtk_style_context_add_provider(ctx, GTK_STYLE_PROVIDER(p),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  g_object_set_data_full(G_OBJECT(view_), "zs-font", p, g_object_unref);
}

void TextArea::ScrollToEnd() {
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(Buffer(view_), &end);
  GtkTextMark *m = gtk_text_buffer_create_mark(Buffer(view_), nullptr, &end, FALSE);
  gtk_text_view_scroll_mark_onscreen(GTK_TEXT_VIEW(view_), m);
  gtk_text_buffer_delete_mark(Buffer(view_), m);
}

int TextArea::CharacterCount() const {
  return gtk_text_buffer_get_char_count(Buffer(view_));
}

void TextArea::RemoveLeadingCharacters(int count) {
  if (count <= 0)
    return;
  fromCode_ = true;
  struct Reset {
    bool &flag;
    ~Reset() { flag = false; }
  } reset{fromCode_};
  GtkTextIter s, e;
  gtk_text_buffer_get_start_iter(Buffer(view_), &s);
  gtk_text_buffer_get_iter_at_offset(Buffer(view_), &e, count);
  gtk_text_buffer_delete(Buffer(view_), &s, &e);
}

void TextArea::ScrollToEndWhenShown() {
  if (gtk_widget_get_mapped(view_)) {
    scrollWhenShown_ = false;
    ScrollToEnd();
    return;
  }
  scrollWhenShown_ = true;
  if (!mapHandler_)
    mapHandler_ = g_signal_connect(view_, "map", G_CALLBACK(OnMap), this);
}

void TextArea::CameOnScreen() {
  if (!scrollWhenShown_)
    return;
  scrollWhenShown_ = false;
  ScrollToEnd();
}

void TextArea::SetAllowSpellChecking(bool v) {
  allowSpellChecking_ = v;
  GtkTextView *view = GTK_TEXT_VIEW(view_);
  if (v) {
    GspellTextBuffer *buffer = gspell_text_buffer_get_from_gtk_text_buffer(Buffer(view_));
    // The desktop's language, or the first one with a dictionary.
    if (!gspell_text_buffer_get_spell_checker(buffer)) {
      GspellChecker *checker = gspell_checker_new(nullptr);
      gspell_text_buffer_set_spell_checker(buffer, checker);
      g_object_unref(checker);
    }
  }
  GspellTextView *spell = gspell_text_view_get_from_gtk_text_view(view);
  gspell_text_view_set_inline_spell_checking(spell, v);
  gspell_text_view_set_enable_language_menu(spell, v);
}

} // namespace platform
