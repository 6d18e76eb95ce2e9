// Bookmarks stay on their line numbers, icons move with their lines, and the folding and symbol
// commands.
#include <gtest/gtest.h>

#include "editor/control/EditorTestSupport.h"
#include "editor/highlight/BuiltinSyntax.h"
#include "editor/highlight/DocumentSymbol.h"
#include "editor/text/LineManager.h"
#include "editor/text/TextLine.h"
#include "platform/gui/Picture.h"

using Marks = editor_testing::EditorFixture<300, 200>;

TEST_F(Marks, BookmarksAreLineNumbersAndIconsBelongToLines) {
  Show();
  field->SetText("a\rb\rc\rd\re");
  // The 2 is given twice and must be listed once; -1 and 9 lie outside the five lines and are kept
  // all the same.
  for (int64_t line : {9, 2, 5, 2, -1})
    field->AddBookmark(line);
  EXPECT_EQ(field->BookmarkList(), (std::vector<int64_t>{-1, 2, 5, 9}));
  auto icon = std::make_shared<platform::Picture>(4, 4);
  field->SetLineIcon(3, icon);
  field->SetLineIcon(5, icon); // no such line: nothing happens
  field->changeSelection(0, 0, false);
  // The new first line moves the icon's line from 3 to 4. Bookmark 2 stays put, so it now marks
  // "b" instead of "c".
  field->Insert(0, "new\r");
  EXPECT_TRUE(field->LineHasBookmark(2)) << "the number keeps its bookmark";
  EXPECT_EQ(field->LineIcon(4), icon) << "the icon moved with its line";
  EXPECT_EQ(field->LineIcon(3), nullptr);
  // The line count is one past the last valid index, so this asks for a missing line.
  EXPECT_EQ(field->LineIcon(field->LineCount()), nullptr);
  // Emptied first, so that the checks below see only the lines marked by the ClearBookmark calls.
  field->invalidLines().clear();
  field->ClearBookmark(7);
  EXPECT_TRUE(field->invalidLines().empty()) << "clearing no bookmark repaints nothing";
  field->ClearBookmark(2);
  EXPECT_EQ(field->invalidLines().count(2), 1u);
  EXPECT_FALSE(field->LineHasBookmark(2));
  field->ClearBookmarks();
  EXPECT_TRUE(field->BookmarkList().empty());
  field->ClearLineIcons();
  EXPECT_EQ(field->LineIcon(4), nullptr);
}

TEST_F(Marks, FoldingTheBlockAtTheCaretAndListingSymbols) {
  field->SetSyntaxDefinition(LoadBuiltinSyntax(BuiltinSyntax::ObjectiveC));
  Show();
  field->SetText("void g() {\r\tx();\r\ty();\r}\rtop();");
  field->ReindentText();
  field->changeSelection(field->CharPosAtLineNum(1) + 1, 0, false);
  field->FoldBlockAtCaretPos();
  EXPECT_EQ(field->CaretLine(), 1) << "folding is off";
  field->SetEnableLineFoldings(true);
  field->FoldBlockAtCaretPos();
  EXPECT_TRUE(field->lines()->getLine(0)->folded());
  EXPECT_EQ(field->CaretPos(), 0) << "a caret the fold hides goes to the block's first line";
  field->FoldBlockAtCaretPos();
  EXPECT_FALSE(field->lines()->getLine(0)->folded());

  EXPECT_FALSE(field->DocumentSymbols()) << "nothing coloured yet";
  auto line = field->lines()->getLine(4);
  // The symbol is put on the line by hand and then reported through LineHighlighted, so the test
  // does not depend on what colouring would find.
  line->LineSymbols = std::make_shared<LineSymbolDictionary>();
  (*line->LineSymbols)["top"] = std::make_shared<DocumentSymbol>("top", 0, "call");
  field->LineHighlighted(4);
  auto list = field->DocumentSymbols();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0]->Offset, field->CharPosAtLineNum(4)) << "from the start of the text";
  field->changeSelection(field->CharPosAtLineNum(4), 0, false);
  ASSERT_TRUE(field->CaretSymbol());
  EXPECT_EQ(field->CaretSymbol()->Name, "top");
  // Removing the only symbol must not bring back the missing value from before the first
  // colouring, so the result is checked for presence first and for emptiness second.
  field->LineSymbolsRemoved({line});
  ASSERT_TRUE(field->DocumentSymbols());
  EXPECT_TRUE(field->DocumentSymbols()->empty()) << "seen once: an empty list from then on";
}
