// Selected text dragged within an editor (moved as one undo step) or to another one (copied),
// and text dropped from elsewhere.
#include "editor/control/CodeEditField.h"
#include "editor/text/Utf8Cells.h"
#include "platform/core/Text.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"

void CodeEditField::HandleTextDrag(int x, int y) {
  // The range and DragSource are set before the drag starts, because the drag-over and drop
  // handlers tell a move from a copy by them.
  DragTextSelection = std::make_shared<DataRange>(mSelStart, mSelLength);
  // The toolkit draws its own drag icon; the picture only sizes the drag's rectangle.
  auto picture = SelectedTextDragImage();
  (void)picture;
  DragSource = this;
  DragText(SelText(), x, y);
}

std::shared_ptr<platform::Picture> CodeEditField::SelectedTextDragImage() {
  std::string text = SelText();
  std::string caption = platform::LeftChars(text, 200);
  if (platform::CodePointCount(text) > 200)
    caption += " ...";
  platform::Graphics &measure = tmpPicture()->Graphics();
  // Capped at the control's width; a longer caption wraps and makes the picture taller instead.
  int width = int(std::min(measure.TextWidth(caption + " "), double(Width())));
  int height = int(measure.TextHeight(caption, width));
  auto picture = std::make_shared<platform::Picture>(std::max(width, 1), std::max(height, 1));
  platform::Graphics &g = picture->Graphics();
  g.SetFontName(EditorFontFace(mTextFont));
  g.SetFontSize(double(mTextSize));
  g.DrawText(caption, 0, g.TextAscent(), picture->Width());
  return picture;
}

bool CodeEditField::Event_DragEnter() {
  SetFocus();
  return false;
}

bool CodeEditField::Event_DragOver(int x, int y) {
  DragTextPos = CharPosAtXY(x, y);
  // While this editor's own text is dragged its selection is left alone, and only DragTextPos
  // follows the pointer.
  if (!DragTextSelection)
    changeSelection(DragTextPos, 0, false);
  CaretState = true;
  Redraw(false);
  return false;
}

void CodeEditField::Event_DropObject(const std::string &text, bool hasText) {
  if (!hasText)
    return;
  // The removal and the insertion below share this new ID, so one undo takes back both.
  CurrentEventID = NewEventID();
  SetIgnoreRepaint(true);
  bool own = DragSource == this;
  int64_t p = DragTextPos, s = 0, l = 0;
  if (DragTextSelection) {
    s = DragTextSelection->Offset();
    l = DragTextSelection->Length();
  }
  if (own && DragTextSelection) {
    // A drop within the dragged range or at either edge changes nothing: for "bc" in "abcdef"
    // those are positions 1 to 3.
    if (s <= p && p <= s + l) {
      SetIgnoreRepaint(false);
      return;
    }
    private_remove(s, l, false);
  }
  // Behind the removed range the target has moved left by l: "bc" dropped at 5 goes in at 3 of
  // "adef", giving "adebcf".
  if (!DragTextSelection || p < s)
    Insert(p, text);
  else if (p > s + l)
    Insert(own ? p - l : p, text);
  // The negative length selects backwards, over the text just inserted.
  changeSelection(mSelStart, -utf8cells::CountLenient(text), false);
  SetIgnoreRepaint(false);
  // The source editor is told that the drag is over, which also clears its range and DragSource.
  if (!own) {
    DragTextOnDrag = false;
    if (DragSource)
      DragSource->Event_DragEnded();
  }
  InvalidateAllLines();
  SetFocus();
  Redraw(false);
}

void CodeEditField::Event_DragEnded() {
  DragTextOnDrag = false;
  DragTextSelection.reset();
  if (DragSource == this)
    DragSource = nullptr;
  InvalidateAllLines();
  Redraw(false);
}
