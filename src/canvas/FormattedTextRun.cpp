/*
 * Converts between the platform's style run and the working piece. Sizes lose their fraction on
 * the way in, so 10.5 becomes 10 and goes back as 10.0, and the paragraph alignment is carried in
 * neither direction.
 */
#include "canvas/FormattedTextRun.h"

#include "platform/gui/StyledText.h"

FormattedTextRun::FormattedTextRun(const platform::StyleRun &run)
    : Text(run.Text), Bold(run.Bold), Italic(run.Italic), Underline(run.Underline),
      TextFont(run.Font), TextSize(static_cast<int64_t>(run.Size)), TextColor(run.TextColor) {}

std::shared_ptr<FormattedTextRun> FormattedTextRun::MakeCopy() const {
  return std::make_shared<FormattedTextRun>(*this);
}

std::shared_ptr<platform::StyleRun> FormattedTextRun::ToStyleRun() const {
  auto run = std::make_shared<platform::StyleRun>("");
  run->Text = Text;
  run->Bold = Bold;
  run->Italic = Italic;
  run->Underline = Underline;
  run->Font = TextFont;
  run->Size = static_cast<float>(TextSize);
  run->TextColor = TextColor;
  return run;
}
