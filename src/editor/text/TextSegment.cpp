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

std::shared_ptr<TextSegment> TextSegment::SplitAtLength(int64_t n) {
  std::shared_ptr<TextSegment> rest = Clone();
  rest->SetOffset(rest->Offset() + n);
  rest->SetLength(Length() - n);
  rest->Width = -1;
  SetLength(n);
  Width = -1;
  return rest;
}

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
  c->placeholderBackgroundColor = placeholderBackgroundColor;
  return c;
}
