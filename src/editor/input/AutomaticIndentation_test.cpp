/*
 * Runs automatic indentation on an edit field and compares the resulting text as a whole. Lines in
 * the samples end in \r and are counted from 0. Where block structure matters, the syntax
 * definition is set before the text, then indenting is started by ReindentText, by switching
 * visual mode or by calling private_indentline directly.
 */
#include <gtest/gtest.h>

#include "editor/control/CodeEditField.h"
#include "editor/control/EditorTestSupport.h"
#include "editor/highlight/BuiltinSyntax.h"
#include "editor/text/LineManager.h"
#include "editor/text/TextLine.h"

using Indent = editor_testing::EditorFixture<300, 200>;

TEST_F(Indent, TextModeWritesOneTabPerLevelAndBlockEndsTakeTheirOpenersIndentation) {
  field->SetSyntaxDefinition(LoadBuiltinSyntax(BuiltinSyntax::ObjectiveC));
  Show();
  // The leading blanks are wrong on purpose: the inner closing brace has six spaces and must end
  // with one tab, the indentation of the "if" line that opens its block.
  field->SetText("void f() {\r  if (a) {\rb();\r      }\r    c();\r}\rd();");
  field->ReindentText();
  EXPECT_EQ(field->Text(), "void f() {\r\tif (a) {\r\t\tb();\r\t}\r\tc();\r}\rd();");
  EXPECT_FALSE(field->IgnoreRepaint());
  // All rewrites of the pass are one undo step.
  field->Undo();
  EXPECT_EQ(field->Text(), "void f() {\r  if (a) {\rb();\r      }\r    c();\r}\rd();");
}

TEST_F(Indent, ABlockEndReindentedAgainAndAgainNeverGrows) {
  field->SetSyntaxDefinition(LoadBuiltinSyntax(BuiltinSyntax::ObjectiveC));
  Show();
  field->SetText("void f() {\r\tif (a) {\r\t\tb();\r\t\t}\r}");
  field->ReindentText();
  const std::string once = field->Text();
  EXPECT_EQ(once, "void f() {\r\tif (a) {\r\t\tb();\r\t}\r}");
  // Each round starts with an empty state, so the line falls back on its stored incoming state.
  // The wanted single tab is already there, hence no rewrite.
  for (int i = 0; i < 3; ++i) {
    std::optional<std::string> state;
    field->private_indentline(3, false, state); // as the keyboard does after each key
  }
  EXPECT_EQ(field->Text(), once) << "one less tab level than the block's inside, and it stays";
}

TEST_F(Indent, VisualModeKeepsPixelsAndTakesTheWhiteSpaceOutOfTheText) {
  field->SetSyntaxDefinition(LoadBuiltinSyntax(BuiltinSyntax::ObjectiveC));
  Show();
  field->SetText("void f() {\r\tif (a) {\r\t\tb();\r\t}\r}");
  field->SetIndentVisually(true);
  EXPECT_EQ(field->Text(), "void f() {\rif (a) {\rb();\r}\r}");
  auto table = field->lines();
  EXPECT_EQ(table->getLine(1)->indent(), 16);
  EXPECT_EQ(table->getLine(2)->indent(), 32);
  EXPECT_EQ(table->getLine(3)->indent(), 16);
  field->SetIndentVisually(false);
  EXPECT_EQ(field->Text(), "void f() {\r\tif (a) {\r\t\tb();\r\t}\r}") << "tabs written back";
}

TEST_F(Indent, WithoutADefinitionOrALineNothingIsRewritten) {
  Show();
  field->SetText("  a\r    b");
  std::optional<std::string> state;
  EXPECT_FALSE(field->private_indentline(1, true, state));
  EXPECT_EQ(field->Text(), "  a\r    b");
  EXPECT_TRUE(field->private_indentline(9, true, state));
  EXPECT_EQ(CodeEditField::indentStr(300).size(), 256u);
}

TEST_F(Indent, OpeningBlockLineOfALine) {
  field->SetSyntaxDefinition(LoadBuiltinSyntax(BuiltinSyntax::ObjectiveC));
  Show();
  field->SetText("void f() {\r\tx();\r\tif (a) {\r\t\tb();\r\t}\r}\ry();");
  field->ReindentText();
  struct Case {
    int64_t line, opener;
  } cases[] = {{1, 0}, {3, 2}, {2, 2}, {0, 0}};
  for (const auto &c : cases)
    EXPECT_EQ(field->OpeningBlockLineForLine(c.line), c.opener) << c.line;
}
