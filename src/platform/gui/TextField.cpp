/*
 * Wraps a GTK entry as a text field whose input can be limited in length and held to a mask. Typed
 * and pasted text reaches OnInsert before the entry changes, and OnInsert decides what goes in;
 * OnChanged then reports the result through TextChanged. SetText raises a flag that lets its own
 * text past those checks. Colours and font size are kept as members, from which UpdateColours
 * writes one style sheet anew at each change. Positions and lengths count characters, not bytes.
 */
#include "platform/gui/TextField.h"

#include "platform/core/Text.h"
#include "platform/gui/GtkInternal.h"
#include "platform/sys/DesktopAppearance.h"

namespace platform {

namespace {
void OnChanged(GtkEditable *, gpointer self) {
  Runtime::CallGuarded([&] {
    auto *f = static_cast<TextField *>(self);
    if (f->TextChanged)
      f->TextChanged();
  });
}
void OnInsert(GtkEditable *editable, gchar *text, gint length, gint *position, gpointer self);

// Collects in taken the part of the insertion that keeps the field within both the limit and the
// mask, then either lets the signal go on or inserts taken itself. With mask ##:## and 12 in the
// field, a 3 typed at the end does not fit as 123, so the colon is put before it and the field
// becomes 12:3.
void OnInsert(GtkEditable *editable, gchar *text, gint length, gint *position, gpointer self) {
  Runtime::CallGuarded([&] {
    auto *f = static_cast<TextField *>(self);
    if (f->SettingFromCode() || (f->MaximumCharactersAllowed() <= 0 && f->Mask().empty()))
      return;
    // GTK passes a negative length for text that ends with a null; otherwise length counts bytes.
    const std::string adding = length < 0 ? std::string(text) : std::string(text, length);
    const std::string have = gtk_entry_get_text(GTK_ENTRY(editable));
    const size_t at = static_cast<size_t>(std::max(0, *position));
    // Character by character, so that a paste keeps what fits and drops the rest.
    std::string taken, candidate;
    size_t count = CodePointCount(have);
    const size_t max = static_cast<size_t>(f->MaximumCharactersAllowed());
    for (char32_t ch : ToUtf32(adding)) {
      if (max > 0 && count >= max)
        break;
      std::string next = taken;
      AppendUtf8(next, ch);
      // The mask is tried on the whole text as it would stand, with what follows the caret: under
      // ##, a 3 put before 12 would give 312, which is refused.
      candidate = LeftChars(have, at) + next + MidChars(have, at);
      size_t added = 1;
      if (!TextField::FitsMask(f->Mask(), candidate)) {
        // The characters the mask fixes where this one would go come first, as a user of any
        // masked field expects: "#" of a colour mask for the first digit typed.
        const std::string fixed = TextField::FixedCharacters(f->Mask(), at + CodePointCount(taken));
        // No literal belongs here, so this character is dropped and the next one tried: pasting
        // 1x2 into an empty field under ## leaves 12.
        if (fixed.empty())
          continue;
        next = taken + fixed;
        AppendUtf8(next, ch);
        candidate = LeftChars(have, at) + next + MidChars(have, at);
        added += CodePointCount(fixed);
        // Supplied literals count against the limit too: with a limit of 3 and 12 in the field,
        // adding :3 would make 4 characters, so the 3 is dropped.
        if ((max > 0 && count + added > max) || !TextField::FitsMask(f->Mask(), candidate))
          continue;
      }
      taken = std::move(next);
      count += added;
    }
    if (taken == adding)
      return;
    // Keeps the entry from inserting the original text, which is also how an insertion with
    // nothing left in it is refused.
    g_signal_stop_emission_by_name(editable, "insert-text");
    if (taken.empty())
      return;
    // The insertion below emits insert-text again, so without the block this handler would run on
    // its own result. Passing position on lets GTK move it past what really went in.
    g_signal_handlers_block_by_func(editable, reinterpret_cast<gpointer>(OnInsert), self);
    gtk_editable_insert_text(editable, taken.c_str(), static_cast<int>(taken.size()), position);
    g_signal_handlers_unblock_by_func(editable, reinterpret_cast<gpointer>(OnInsert), self);
  });
}
} // namespace

TextField::TextField() : DesktopUIControl(gtk_entry_new()) {
  GtkEntry *e = GTK_ENTRY(NativeWidget());
  gtk_entry_set_activates_default(e, TRUE);
  gtk_entry_set_width_chars(e, 1);
  gtk_entry_set_has_frame(e, TRUE);
  g_signal_connect(e, "changed", G_CALLBACK(OnChanged), this);
  g_signal_connect(e, "insert-text", G_CALLBACK(OnInsert), this);
}

std::string TextField::Text() const {
  return gtk_entry_get_text(GTK_ENTRY(NativeWidget()));
}

void TextField::SetText(const std::string &text) {
  if (Text() == text)
    return;
  // The earlier value is put back rather than false, because a TextChanged handler run during the
  // call may call SetText itself, and the outer call must still count as code afterwards.
  const bool was = settingFromCode_;
  settingFromCode_ = true;
  gtk_entry_set_text(GTK_ENTRY(NativeWidget()), text.c_str());
  settingFromCode_ = was;
}

void TextField::SetHint(std::string hint) {
  hint_ = std::move(hint);
  gtk_entry_set_placeholder_text(GTK_ENTRY(NativeWidget()), hint_.c_str());
}

void TextField::SetPassword(bool v) {
  password_ = v;
  gtk_entry_set_visibility(GTK_ENTRY(NativeWidget()), !v);
  gtk_entry_set_input_purpose(GTK_ENTRY(NativeWidget()),
                              v ? GTK_INPUT_PURPOSE_PASSWORD : GTK_INPUT_PURPOSE_FREE_FORM);
}

void TextField::SetReadOnly(bool v) {
  readOnly_ = v;
  gtk_editable_set_editable(GTK_EDITABLE(NativeWidget()), !v);
}

void TextField::SetHasBorder(bool v) {
  hasBorder_ = v;
  gtk_entry_set_has_frame(GTK_ENTRY(NativeWidget()), v);
}

// Text already longer than a new limit stays as it is; the field just takes no further characters
// until it is short enough.
void TextField::SetMaximumCharactersAllowed(int n) {
  // Enforced on typing and pasting (see OnInsert): the toolkit's own limit would also cut text
  // set from code.
  maxChars_ = n < 0 ? 0 : n;
}

// The present text is not checked against the new mask; only later insertions are.
void TextField::SetMask(std::string mask) {
  mask_ = std::move(mask);
}

// Walks text and mask side by side, one mask place for each character. A text shorter than the
// mask fits, since the field must pass through unfinished states while it is typed: 12 fits ##:##,
// but 12:345 runs past the end and does not.
bool TextField::FitsMask(const std::string &mask, const std::string &text) {
  if (mask.empty())
    return true;
  const std::u32string m = ToUtf32(mask), t = ToUtf32(text);
  auto digit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
  auto letter = [](char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); };
  size_t at = 0;
  for (char32_t ch : t) {
    if (at >= m.size())
      return false;
    char32_t place = m[at++];
    // A backslash that ends the mask has nothing to escape, so it falls through to the last branch
    // and stands for itself.
    if (place == U'\\' && at < m.size()) {
      // An escaped character stands for itself, "#" and "A" included.
      if (ch != m[at++])
        return false;
    } else if (place == U'#') {
      if (!digit(ch))
        return false;
    } else if (place == U'A') {
      if (!digit(ch) && !letter(ch))
        return false;
    } else if (ch != place) {
      return false;
    }
  }
  return true;
}

std::string TextField::FixedCharacters(const std::string &mask, size_t position) {
  const std::u32string m = ToUtf32(mask);
  size_t at = 0;
  // An escaped pair is two mask characters but one place. In the mask \#AA, position 1 therefore
  // skips both and lands on the first A, where nothing is fixed, while position 0 yields "#".
  for (size_t place = 0; place < position && at < m.size(); ++place)
    at += m[at] == U'\\' && at + 1 < m.size() ? 2 : 1;
  std::string fixed;
  while (at < m.size()) {
    if (m[at] == U'\\' && at + 1 < m.size()) {
      AppendUtf8(fixed, m[at + 1]);
      at += 2;
    } else if (m[at] == U'#' || m[at] == U'A') {
      break;
    } else {
      AppendUtf8(fixed, m[at++]);
    }
  }
  return fixed;
}

void TextField::SetBackgroundColor(const Color &c) {
  backgroundColor_ = c;
  hasBackgroundColor_ = true;
  if (!appearance_)
    appearance_ = std::make_unique<AppearanceWatch>([this] { UpdateColours(); });
  UpdateColours();
}

void TextField::SetTextColor(const Color &c) {
  textColor_ = c;
  hasTextColor_ = true;
  if (!appearance_)
    appearance_ = std::make_unique<AppearanceWatch>([this] { UpdateColours(); });
  UpdateColours();
}

void TextField::SetFontSize(double size) {
  fontSize_ = size;
  UpdateColours();
}

// Each colour is derived with the other one at hand, or null when that one is not set, so a change
// of either needs the whole sheet written again.
void TextField::UpdateColours() {
  std::string css = "entry {";
  if (fontSize_ > 0)
    css += "font-size: " + std::to_string(static_cast<int>(fontSize_)) + "pt;";
  if (hasTextColor_)
    css += "color: " +
           TextColorForAppearance(textColor_, hasBackgroundColor_ ? &backgroundColor_ : nullptr)
               .ToHTML() +
           ";";
  // The theme may paint an image over the background, which would hide the colour.
  if (hasBackgroundColor_)
    css += "background-color: " +
           BackgroundColorForAppearance(backgroundColor_, hasTextColor_ ? &textColor_ : nullptr)
               .ToHTML() +
           "; background-image: none;";
  css += "}";
  GtkWidget *w = NativeWidget();
  GtkStyleContext *ctx = gtk_widget_get_style_context(w);
  // The old provider must leave the style context before the new one takes its place under the
  // same key, as that key is the only way to find it again.
  if (auto *old = static_cast<GtkCssProvider *>(g_object_get_data(G_OBJECT(w), "zs-colours")))
    gtk_style_context_remove_provider(ctx, GTK_STYLE_PROVIDER(old));
  GtkCssProvider *p = gtk_css_provider_new();
  gtk_css_provider_load_from_data(p, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider(ctx, GTK_STYLE_PROVIDER(p),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  // The widget's data now owns the reference from gtk_css_provider_new; replacing the entry or
  // destroying the widget releases it.
  g_object_set_data_full(G_OBJECT(w), "zs-colours", p, g_object_unref);
}

void TextField::SetTextAlignment(TextAlignments a) {
  alignment_ = a;
  gtk_entry_set_alignment(GTK_ENTRY(NativeWidget()), a == TextAlignments::Center  ? 0.5f
                                                     : a == TextAlignments::Right ? 1.0f
                                                                                  : 0.0f);
}

// Without a selection GTK sets both bounds to the caret, so this is then the caret's position.
int TextField::SelStart() const {
  int s, e;
  gtk_editable_get_selection_bounds(GTK_EDITABLE(NativeWidget()), &s, &e);
  return s;
}

int TextField::SelLength() const {
  int s, e;
  if (!gtk_editable_get_selection_bounds(GTK_EDITABLE(NativeWidget()), &s, &e))
    return 0;
  return e - s;
}

// Drops any selection and leaves a caret at start, so set the start first and the length after it.
void TextField::SetSelStart(int start) {
  gtk_editable_select_region(GTK_EDITABLE(NativeWidget()), start, start);
}

void TextField::SetSelLength(int length) {
  int s = SelStart();
  // GTK reads a negative end as the end of the text: without the clamp, a length of -1 at position
  // 0 would select everything.
  gtk_editable_select_region(GTK_EDITABLE(NativeWidget()), s, s + std::max(0, length));
}

std::string TextField::SelectedText() const {
  return MidChars(Text(), static_cast<size_t>(SelStart()), static_cast<size_t>(SelLength()));
}

void TextField::SelectAll() {
  gtk_editable_select_region(GTK_EDITABLE(NativeWidget()), 0, -1);
}

} // namespace platform
