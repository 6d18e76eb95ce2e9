#include "platform/gui/TextArea.h"

#include <gspell/gspell.h>

#include <algorithm>

#include "platform/gui/GtkInternal.h"
#include "platform/sys/DesktopAppearance.h"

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
void FeedAllBeforeTyping(GtkTextBuffer *buffer, GtkTextIter *where, TextArea *area);

void OnInsert(GtkTextBuffer *buffer, GtkTextIter *where, gchar *text, gint length, gpointer self) {
  Runtime::CallGuarded([&] {
    auto *a = static_cast<TextArea *>(self);
    if (!a->InsertingFromCode())
      FeedAllBeforeTyping(buffer, where, a);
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

void OnRangeChanged(GtkAdjustment *, gpointer self) {
  Runtime::CallGuarded([&] { static_cast<TextArea *>(self)->VerticalRangeChanged(); });
}

void OnValueChanged(GtkAdjustment *, gpointer self) {
  Runtime::CallGuarded([&] { static_cast<TextArea *>(self)->VerticalValueChanged(); });
}

gboolean OnFocus(GtkWidget *, GdkEventFocus *ev, gpointer self) {
  Runtime::CallGuarded([&] { static_cast<TextArea *>(self)->FocusChanged(ev->in != 0); });
  return FALSE;
}

constexpr const char *kHiddenSelection = "zs-selection-hidden";

// The toolkit lays a paragraph out whole, and wrapping one of megabytes takes minutes: a line
// longer than this is shown as paragraphs of about kShownChunk bytes, parted by U+2029, which
// the area's text never holds (Text() and the offsets leave them out).
constexpr size_t kLongestShownLine = 4096;
constexpr size_t kShownChunk = 1024;
constexpr std::string_view kShownBreak = "\xE2\x80\xA9";

// The text with every over-long line parted; empty when no line needs it.
std::string PartedLongLines(const std::string &text) {
  if (text.size() <= kLongestShownLine || text.find(kShownBreak) != std::string::npos)
    return {};
  std::string out;
  bool parted = false;
  size_t lineStart = 0;
  while (lineStart <= text.size()) {
    size_t lineEnd = text.find_first_of("\r\n", lineStart);
    if (lineEnd == std::string::npos)
      lineEnd = text.size();
    if (lineEnd - lineStart <= kLongestShownLine) {
      out.append(text, lineStart, lineEnd - lineStart);
    } else {
      parted = true;
      for (size_t at = lineStart; at < lineEnd;) {
        size_t next = std::min(lineEnd, at + kShownChunk);
        while (next < lineEnd && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
          ++next; // whole characters only
        out.append(text, at, next - at);
        if (next < lineEnd)
          out += kShownBreak;
        at = next;
      }
    }
    if (lineEnd == text.size())
      break;
    out += text[lineEnd];
    lineStart = lineEnd + 1;
  }
  return parted ? out : std::string();
}

// One pass that moves each part down over the marks before it: erasing the marks one by one
// moved the rest of the text each time, minutes for a line of megabytes.
std::string WithoutShownBreaks(std::string text) {
  size_t to = text.find(kShownBreak);
  if (to == std::string::npos)
    return text;
  for (size_t from = to; from < text.size();) {
    from += kShownBreak.size();
    size_t next = text.find(kShownBreak, from);
    if (next == std::string::npos)
      next = text.size();
    std::copy(text.begin() + static_cast<std::ptrdiff_t>(from),
              text.begin() + static_cast<std::ptrdiff_t>(next),
              text.begin() + static_cast<std::ptrdiff_t>(to));
    to += next - from;
    from = next;
  }
  text.resize(to);
  return text;
}

GtkTextBuffer *Buffer(GtkWidget *view) {
  return gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
}

// A text of megabytes goes into the view in pieces: the toolkit takes some 20 ms a megabyte to
// take a text into its buffer, which opening a project paid before it gave the window back. The
// first piece (more than the area shows) goes in at once, the rest in steps of the same size
// between input and redraws, ahead of the toolkit's layout; until then the area answers from the
// rest it keeps with its view.
constexpr size_t kFedPiece = 64 * 1024;
constexpr int kFeedPriority = GDK_PRIORITY_REDRAW + 2;
constexpr const char *kFeedKey = "zs-feed";

struct Feed {
  std::string rest; // the whole text as shown; what lies before at is in the buffer
  size_t at = 0;
  guint source = 0;
  bool Pending() const { return at < rest.size(); }
  std::string_view Left() const { return std::string_view(rest).substr(at); }
  void Stop() {
    if (source)
      g_source_remove(source);
    source = 0;
    std::string().swap(rest);
    at = 0;
  }
};

Feed &FeedOf(GtkWidget *view) {
  auto *feed = static_cast<Feed *>(g_object_get_data(G_OBJECT(view), kFeedKey));
  if (!feed) {
    feed = new Feed;
    g_object_set_data_full(G_OBJECT(view), kFeedKey, feed, [](gpointer f) {
      static_cast<Feed *>(f)->Stop();
      delete static_cast<Feed *>(f);
    });
  }
  return *feed;
}

// Where a piece that takes at least want bytes from from ends: after a line end or a part's
// mark, never between the two halves of a CR LF.
size_t PieceEnd(std::string_view text, size_t from, size_t want) {
  for (size_t i = std::min(text.size(), from + want); i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
      return i + 1;
    if (text.compare(i, kShownBreak.size(), kShownBreak) == 0)
      return i + kShownBreak.size();
  }
  return text.size();
}

// Appends the next piece (every piece when all), without a change event and past any limit: the
// text did not change, only how much of it the view holds.
void FeedView(GtkWidget *view, gpointer area, bool all) {
  Feed &feed = FeedOf(view);
  if (!feed.Pending())
    return;
  const size_t end = all ? feed.rest.size() : PieceEnd(feed.rest, feed.at, kFedPiece);
  GtkTextBuffer *buffer = Buffer(view);
  GtkTextIter last;
  gtk_text_buffer_get_end_iter(buffer, &last);
  for (auto handler : {reinterpret_cast<gpointer>(OnChanged), reinterpret_cast<gpointer>(OnInsert)})
    g_signal_handlers_block_by_func(buffer, handler, area);
  gtk_text_buffer_insert(buffer, &last, feed.rest.data() + feed.at,
                         static_cast<int>(end - feed.at));
  for (auto handler : {reinterpret_cast<gpointer>(OnChanged), reinterpret_cast<gpointer>(OnInsert)})
    g_signal_handlers_unblock_by_func(buffer, handler, area);
  feed.at = end;
  if (all)
    feed.Stop();
}

// What asks for offsets past the first pieces, or for the end, gets the whole text first.
void FeedAll(GtkWidget *view, const TextArea *area) {
  FeedView(view, const_cast<TextArea *>(area), true);
}

// So does the user's typing at the end of the pieces fed so far: the caret got there by going
// to the end of the text, and the typing goes on after the rest. Typing before it needs nothing.
void FeedAllBeforeTyping(GtkTextBuffer *buffer, GtkTextIter *where, TextArea *area) {
  if (!gtk_text_iter_is_end(where) || !FeedOf(area->NativeWidget()).Pending())
    return;
  FeedAll(area->NativeWidget(), area);
  gtk_text_buffer_get_end_iter(buffer, where);
}

gboolean FeedStep(gpointer area) {
  GtkWidget *view = static_cast<TextArea *>(area)->NativeWidget();
  Runtime::CallGuarded([&] { FeedView(view, area, false); });
  Feed &feed = FeedOf(view);
  if (feed.Pending())
    return G_SOURCE_CONTINUE;
  feed.source = 0; // removed by the return
  feed.Stop();
  return G_SOURCE_REMOVE;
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
  FeedOf(view_).Stop();
  // The view drops its buffer as it goes; a checker still on would follow it to a new one.
  if (spellAttached_)
    gspell_text_view_set_inline_spell_checking(
        gspell_text_view_get_from_gtk_text_view(GTK_TEXT_VIEW(view_)), FALSE);
  g_signal_handlers_disconnect_by_data(Buffer(view_), this);
  if (adjustment_) {
    g_signal_handlers_disconnect_by_data(adjustment_, this);
    g_object_unref(adjustment_);
  }
  if (mapHandler_)
    g_signal_handler_disconnect(view_, mapHandler_);
}

std::string TextArea::Text() const {
  GtkTextIter s, e;
  gtk_text_buffer_get_bounds(Buffer(view_), &s, &e);
  char *t = gtk_text_buffer_get_text(Buffer(view_), &s, &e, TRUE);
  std::string out(t);
  g_free(t);
  out += FeedOf(view_).Left();
  return parted_ ? WithoutShownBreaks(std::move(out)) : out;
}

int TextArea::ShownOffset(int offset) const {
  if (!parted_ || offset <= 0)
    return offset;
  GtkTextIter it;
  gtk_text_buffer_get_start_iter(Buffer(view_), &it);
  int shown = 0;
  for (int left = offset; left > 0 && !gtk_text_iter_is_end(&it); gtk_text_iter_forward_char(&it)) {
    if (gtk_text_iter_get_char(&it) != 0x2029)
      --left;
    ++shown;
  }
  return shown;
}

int TextArea::TextOffset(int shown) const {
  if (!parted_ || shown <= 0)
    return shown;
  GtkTextIter it;
  gtk_text_buffer_get_start_iter(Buffer(view_), &it);
  int offset = 0;
  for (int i = 0; i < shown && !gtk_text_iter_is_end(&it); ++i, gtk_text_iter_forward_char(&it))
    if (gtk_text_iter_get_char(&it) != 0x2029)
      ++offset;
  return offset;
}

void TextArea::SetText(const std::string &text) {
  fromCode_ = true;
  struct Reset {
    bool &flag;
    ~Reset() { flag = false; }
  } reset{fromCode_};
  Feed &feed = FeedOf(view_);
  feed.Stop();
  std::string parted = multiline_ ? PartedLongLines(text) : std::string();
  parted_ = !parted.empty();
  const std::string &shown = parted_ ? parted : text;
  // Only a text that can be typed into freely (one line has no line end to part it at; a limit
  // counts what the buffer holds).
  size_t first = shown.size();
  if (multiline_ && maxChars_ == 0 && shown.size() > 2 * kFedPiece)
    first = PieceEnd(shown, 0, kFedPiece);
  if (first < shown.size()) {
    // The change event of the first piece reads the whole text.
    feed.rest = parted_ ? std::move(parted) : text;
    feed.at = first;
    feed.source = g_idle_add_full(kFeedPriority, FeedStep, this, nullptr);
  }
  const std::string &into = feed.Pending() ? feed.rest : shown;
  gtk_text_buffer_set_text(Buffer(view_), into.c_str(), static_cast<int>(first));
  if (feed.Pending()) {
    // The caret waits at the start, where the view shows the text: at the end of the pieces
    // fed so far it would be neither where the text ends nor where the user looks.
    GtkTextIter start;
    gtk_text_buffer_get_start_iter(Buffer(view_), &start);
    gtk_text_buffer_place_cursor(Buffer(view_), &start);
  }
}

void TextArea::AddText(const std::string &text) {
  if (parted_ || text.size() > kLongestShownLine) {
    SetText(Text() + text); // parted again as a whole
    return;
  }
  FeedAll(view_, this);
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
  if (allowSpellChecking_)
    UpdateSpellChecking();
}

void TextArea::SetMultiline(bool v) {
  multiline_ = v;
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view_), v ? GTK_WRAP_WORD_CHAR : GTK_WRAP_NONE);
}

int TextArea::SelStart() const {
  GtkTextIter s, e;
  gtk_text_buffer_get_selection_bounds(Buffer(view_), &s, &e);
  return TextOffset(gtk_text_iter_get_offset(&s));
}

int TextArea::SelLength() const {
  GtkTextIter s, e;
  gtk_text_buffer_get_selection_bounds(Buffer(view_), &s, &e);
  return TextOffset(gtk_text_iter_get_offset(&e)) - TextOffset(gtk_text_iter_get_offset(&s));
}

void TextArea::SetSelStart(int start) {
  FeedAll(view_, this);
  GtkTextIter it;
  gtk_text_buffer_get_iter_at_offset(Buffer(view_), &it, ShownOffset(start));
  gtk_text_buffer_select_range(Buffer(view_), &it, &it);
}

void TextArea::SetSelLength(int length) {
  FeedAll(view_, this);
  GtkTextIter s, e;
  int start = SelStart();
  gtk_text_buffer_get_iter_at_offset(Buffer(view_), &s, ShownOffset(start));
  gtk_text_buffer_get_iter_at_offset(Buffer(view_), &e, ShownOffset(start + std::max(0, length)));
  gtk_text_buffer_select_range(Buffer(view_), &e, &s);
}

std::string TextArea::SelectedText() const {
  GtkTextIter s, e;
  gtk_text_buffer_get_selection_bounds(Buffer(view_), &s, &e);
  char *t = gtk_text_buffer_get_text(Buffer(view_), &s, &e, TRUE);
  std::string out(t);
  g_free(t);
  return parted_ ? WithoutShownBreaks(std::move(out)) : out;
}

void TextArea::SelectAll() {
  FeedAll(view_, this);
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
  // Without a bar the area still keeps the size it was given: with no bar at all the toolkit
  // would make the box as wide (or as high) as its text and run it under its neighbours.
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(OuterWidget()),
                                 hasHScroll_ ? GTK_POLICY_AUTOMATIC : GTK_POLICY_EXTERNAL,
                                 hasVScroll_ ? GTK_POLICY_AUTOMATIC : GTK_POLICY_EXTERNAL);
}

void TextArea::SetTextColor(const Color &c) {
  textColor_ = c;
  hasTextColor_ = true;
  if (!appearance_)
    appearance_ = std::make_unique<AppearanceWatch>([this] { UpdateFont(); });
  UpdateFont();
}

void TextArea::SetBackgroundColor(const Color &c) {
  backgroundColor_ = c;
  hasBackgroundColor_ = true;
  if (!appearance_)
    appearance_ = std::make_unique<AppearanceWatch>([this] { UpdateFont(); });
  UpdateFont();
}

void TextArea::UpdateFont() {
  // A tag over the whole text would be lost on edits; the view's own style is what lasts.
  PangoFontDescription *fd = pango_font_description_from_string(
      gui_internal::FontDescription(fontName_, fontSize_, false, false).c_str());
  std::string colours;
  if (hasTextColor_)
    colours += "color: " +
               TextColorForAppearance(textColor_, hasBackgroundColor_ ? &backgroundColor_ : nullptr)
                   .ToHTML() +
               ";";
  if (hasBackgroundColor_)
    colours += "background-color: " +
               BackgroundColorForAppearance(backgroundColor_, hasTextColor_ ? &textColor_ : nullptr)
                   .ToHTML() +
               ";";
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
  FeedAll(view_, this);
  if (followsEnd_) {
    // The end stays in view from here on, also while the toolkit lays out the lines it has not
    // measured yet (each measure grows the range, and the view moves along).
    following_ = true;
    VerticalRangeChanged();
    return;
  }
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(Buffer(view_), &end);
  GtkTextMark *m = gtk_text_buffer_create_mark(Buffer(view_), nullptr, &end, FALSE);
  gtk_text_view_scroll_mark_onscreen(GTK_TEXT_VIEW(view_), m);
  gtk_text_buffer_delete_mark(Buffer(view_), m);
}

void TextArea::SetFollowsEnd(bool v) {
  followsEnd_ = v;
  following_ = v;
  if (v && !adjustmentHandlers_) {
    GtkAdjustment *adj = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(view_));
    g_signal_connect(adj, "changed", G_CALLBACK(OnRangeChanged), this);
    g_signal_connect(adj, "value-changed", G_CALLBACK(OnValueChanged), this);
    adjustment_ = g_object_ref(adj);
    adjustmentHandlers_ = true;
  }
}

bool TextArea::ScrolledToEnd() const {
  FeedAll(view_, this);
  GtkAdjustment *adj = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(view_));
  return gtk_adjustment_get_value(adj) + gtk_adjustment_get_page_size(adj) >=
         gtk_adjustment_get_upper(adj) - 2;
}

void TextArea::VerticalRangeChanged() {
  if (!followsEnd_ || !following_ || settingValue_)
    return;
  GtkAdjustment *adj = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(view_));
  const double end = gtk_adjustment_get_upper(adj) - gtk_adjustment_get_page_size(adj);
  if (gtk_adjustment_get_value(adj) >= end)
    return;
  settingValue_ = true;
  gtk_adjustment_set_value(adj, end);
  settingValue_ = false;
}

void TextArea::VerticalValueChanged() {
  // Whoever moved the view (wheel, bar, keys, a drag of the selection) decides: away from the
  // end the area stays where it was put; back at the end it follows again.
  if (followsEnd_ && !settingValue_)
    following_ = ScrolledToEnd();
}

std::string TextArea::VisibleText() const {
  GdkRectangle r;
  gtk_text_view_get_visible_rect(GTK_TEXT_VIEW(view_), &r);
  GtkTextIter s, e;
  gtk_text_view_get_line_at_y(GTK_TEXT_VIEW(view_), &s, r.y, nullptr);
  gtk_text_view_get_line_at_y(GTK_TEXT_VIEW(view_), &e, r.y + r.height - 1, nullptr);
  gtk_text_iter_forward_to_line_end(&e);
  char *t = gtk_text_buffer_get_text(Buffer(view_), &s, &e, TRUE);
  std::string out(t);
  g_free(t);
  return out;
}

int TextArea::CharacterCount() const {
  FeedAll(view_, this);
  const int shown = gtk_text_buffer_get_char_count(Buffer(view_));
  return parted_ ? TextOffset(shown) : shown;
}

void TextArea::RemoveLeadingCharacters(int count) {
  FeedAll(view_, this);
  if (count <= 0)
    return;
  fromCode_ = true;
  struct Reset {
    bool &flag;
    ~Reset() { flag = false; }
  } reset{fromCode_};
  GtkTextIter s, e;
  gtk_text_buffer_get_start_iter(Buffer(view_), &s);
  gtk_text_buffer_get_iter_at_offset(Buffer(view_), &e, ShownOffset(count));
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
  UpdateSpellChecking();
}

void TextArea::UpdateSpellChecking() {
  // What the user cannot change is not theirs to correct: a read-only area (a tool's output,
  // full of names no dictionary knows) is never underlined.
  const bool v = allowSpellChecking_ && !readOnly_;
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
  // An area that never checks gets no checker attached: the checker follows the view's buffer,
  // and would make a new one while the view is being destroyed.
  if (!v && !spellAttached_)
    return;
  spellAttached_ = true;
  GspellTextView *spell = gspell_text_view_get_from_gtk_text_view(view);
  gspell_text_view_set_inline_spell_checking(spell, v);
  gspell_text_view_set_enable_language_menu(spell, v);
}

bool TextArea::ChecksSpellingNow() const {
  return spellAttached_ && gspell_text_view_get_inline_spell_checking(
                               gspell_text_view_get_from_gtk_text_view(GTK_TEXT_VIEW(view_)));
}

} // namespace platform
