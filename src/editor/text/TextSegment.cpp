/*
 * Builds, copies and splits styled runs, and switches a line's segment list between two forms.
 * AssignRuns fills the list with compact runs, sets mCompact and leaves mObjects holding only
 * placeholder objects; the first access to a segment goes through Materialised, which turns every
 * run into an object and empties mRuns. Methods that fill or clear the list must keep mCompact in
 * step with the vector that holds the content.
 */
#include "editor/text/TextSegment.h"

TextSegment::TextSegment(int64_t offset, int64_t length, int64_t type, platform::Color textColor,
                         platform::Color backgroundColor, bool bold, bool italic, bool underline)
    : DataRange(offset, length), BackgroundColor(backgroundColor), Bold(bold),
      HasBackgroundColor(backgroundColor.ToInteger() != 0), Italic(italic), TextColor(textColor),
      Type(type), Underline(underline), Width(-1) {}

std::shared_ptr<TextSegment> TextSegment::Clone() const {
  auto c = std::make_shared<TextSegment>();
  c->BackgroundColor = BackgroundColor;
  c->Bold = Bold;
  c->HasBackgroundColor = HasBackgroundColor;
  c->Italic = Italic;
  c->lastFont = lastFont;
  c->lastSize = lastSize;
  c->TextColor = TextColor;
  c->Type = Type;
  c->Underline = Underline;
  c->Width = Width;
  c->SetOffset(Offset());
  c->SetLength(Length());
  return c;
}

// The rest is cloned and given its range before this run is shortened: at offset 10, length 8 and
// n = 3 it gets 13 and 5, where computing it afterwards would give length 0. n must lie between 0
// and Length(), or one part gets a negative length.
std::shared_ptr<TextSegment> TextSegment::SplitAtLength(int64_t n) {
  std::shared_ptr<TextSegment> rest = Clone();
  rest->SetOffset(rest->Offset() + n);
  rest->SetLength(Length() - n);
  rest->Width = -1;
  SetLength(n);
  Width = -1;
  return rest;
}

// The base class gets no background, so HasBackgroundColor stays false and the box fill lives
// apart from the text's own background.
TextPlaceholder::TextPlaceholder(int64_t offset, int64_t length, int64_t labelOffset,
                                 int64_t labelLength, platform::Color textColor,
                                 platform::Color placeholderBackground, bool bold, bool italic,
                                 bool underline)
    : TextSegment(offset, length, kSegmentPlaceholder, textColor, platform::Color(), bold, italic,
                  underline),
      placeholderBackgroundColor(placeholderBackground.ToInteger() == 0 ? DefaultBackground
                                                                        : placeholderBackground),
      textRange(std::make_shared<DataRange>(labelOffset, labelLength)) {}

bool TextPlaceholder::InRange(int64_t offset) const {
  int64_t start = Offset();
  return start < offset && offset < start + Length();
}

std::shared_ptr<TextSegment> TextPlaceholder::Clone() const {
  auto c = std::make_shared<TextPlaceholder>(Offset(), Length(), textRange->Offset(),
                                             textRange->Length(), TextColor, BackgroundColor, Bold,
                                             Italic, Underline);
  c->lastFont = lastFont;
  c->lastSize = lastSize;
  c->Type = Type;
  c->Width = Width;
  // Replaces the fill that the constructor derived from BackgroundColor.
  c->placeholderBackgroundColor = placeholderBackgroundColor;
  return c;
}

// ---- TextSegmentList

namespace {
platform::Color FromInteger(uint32_t v) {
  return platform::Color(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                         static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 24));
}
} // namespace

TextSegmentList &
TextSegmentList::operator=(std::initializer_list<std::shared_ptr<TextSegment>> segments) {
  return *this = Objects(segments);
}

TextSegmentList &TextSegmentList::operator=(Objects segments) {
  mRuns.clear();
  mObjects = std::move(segments);
  mCompact = false;
  return *this;
}

void TextSegmentList::clear() {
  mRuns.clear();
  mObjects.clear();
  mCompact = false;
}

void TextSegmentList::pop_back() {
  if (!mCompact) {
    mObjects.pop_back();
    return;
  }
  // A placeholder's object stays in the kept list; no run points at it any more.
  mRuns.pop_back();
}

void TextSegmentList::AssignRuns(const TextRun *runs, size_t count, Objects objects) {
  const size_t need = count;
  // Storage is reused only while it fits closely: for 8 runs a capacity from 8 to 14 stays.
  // Otherwise the old buffer is freed before the copy, so runs must not point into this list.
  if (mRuns.capacity() < need || mRuns.capacity() > need + need / 4 + 4) {
    std::vector<TextRun> fitted;
    fitted.reserve(need);
    mRuns.swap(fitted);
  }
  mRuns.assign(runs, runs + count);
  mObjects = std::move(objects);
  mCompact = true;
}

TextSegmentList::Objects &TextSegmentList::Materialised() const {
  if (!mCompact)
    return mObjects;
  Objects made;
  made.reserve(mRuns.size());
  for (const TextRun &r : mRuns) {
    // An index outside the kept objects yields a fresh plain segment instead.
    if (r.Object() >= 0 && size_t(r.Object()) < mObjects.size()) {
      made.push_back(mObjects[size_t(r.Object())]);
      continue;
    }
    made.push_back(std::make_shared<TextSegment>(
        r.Offset, r.Length, r.Type, FromInteger(r.TextColor), FromInteger(r.Background()),
        r.Bold, r.Italic, r.Underline));
  }
  // Replaces the placeholder objects only now, because the loop above still looks them up by
  // index.
  mObjects = std::move(made);
  mRuns.clear();
  mRuns.shrink_to_fit();
  mCompact = false;
  return mObjects;
}
