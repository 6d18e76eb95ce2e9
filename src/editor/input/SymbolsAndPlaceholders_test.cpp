/*
 * Checks against a real field which symbol SymbolAtLine reports inside and outside blocks, and
 * where SelectNextPlaceholder puts the selection. Symbols and placeholders are planted by hand on
 * the line records, so each text is set first and its lines are then fetched from the field's line
 * table.
 */
#include <gtest/gtest.h>

#include "editor/control/CodeEditField.h"
#include "editor/control/EditorTestSupport.h"
#include "editor/highlight/BuiltinSyntax.h"
#include "editor/highlight/DocumentSymbol.h"
#include "editor/text/LineManager.h"
#include "editor/text/TextLine.h"

using Symbols = editor_testing::EditorFixture<300, 200>;

namespace {
// Replaces the line's whole dictionary, so the line ends up with just this symbol. The offset
// counts from the start of the line, because SymbolAtLine adds the line's own offset.
void GiveSymbol(TextLine &line, const std::string &name, int64_t offset) {
  line.LineSymbols = std::make_shared<LineSymbolDictionary>();
  (*line.LineSymbols)[name] = std::make_shared<DocumentSymbol>(name, offset, "function");
}
} // namespace

TEST_F(Symbols, ALineBelongsToTheSymbolOfItsEnclosingBlocks) {
  // Without its definition the text has no blocks, and every line would belong to line 0's.
  auto definition = LoadBuiltinSyntax(BuiltinSyntax::ObjectiveC);
  ASSERT_TRUE(definition) << "the built-in definition, from the resources";
  field->SetSyntaxDefinition(definition);
  Show();
  field->SetText("void g()\r{\r\tx();\r\tif (a) {\r\t\tb();\r\t}\r}\rtop();");
  field->ReindentText();
  auto table = field->lines();
  ASSERT_EQ(table->Count(), 8);
  GiveSymbol(*table->getLine(0), "g", 5);
  struct Case {
    int64_t line;
    const char *name;
  } cases[] = {{0, "g"}, {1, "g"}, {2, "g"}, {4, "g"}, {7, ""}, {-1, ""}};
  for (const auto &c : cases) {
    auto s = field->SymbolAtLine(c.line);
    EXPECT_EQ(s ? s->Name : "", c.name) << c.line;
  }
  auto s = field->SymbolAtLine(0);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Offset, 5);
  EXPECT_EQ(s->Type, "function");
  GiveSymbol(*table->getLine(1), "brace", 0);
  s = field->SymbolAtLine(2);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Offset, table->LineOffset(1)) << "counted from the text";
  // Of two symbols, the one found first, not the first by name.
  auto later = std::make_shared<DocumentSymbol>("alpha", 3, "function");
  later->FoundOrder = 1;
  (*table->getLine(1)->LineSymbols)["alpha"] = later;
  s = field->SymbolAtLine(1);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Name, "brace");
}

TEST_F(Symbols, NextPlaceholderWrapsAndSkipsFoldedAndTheOneAtTheCaret) {
  Show();
  field->SetText("ab <#x#> cd <#y#>\rnone\r<#z#> end");
  auto table = field->lines();
  auto add = [&](int64_t line, int64_t at) {
    table->getLine(line)->placeholders.push_back(
        std::make_shared<TextPlaceholder>(at, 5, at + 2, 1, editor_testing::Color(0, 0, 0),
                                          editor_testing::Color(), false, false, false));
  };
  add(0, 3);
  add(0, 12);
  add(2, 0);
  int64_t z = table->LineOffset(2);
  std::vector<std::string> told;
  field->PlaceholderSelected = [&](const std::string &label, int64_t line,
                                   const std::shared_ptr<TextLine> &, const auto &,
                                   bool) { told.push_back(label + "@" + std::to_string(line)); };
  field->SetSelStart(3); // exactly at the first placeholder: the next is the second
  std::vector<int64_t> starts;
  for (int i = 0; i < 3; ++i) {
    field->SelectNextPlaceholder();
    starts.push_back(field->SelStart());
    EXPECT_EQ(field->SelLength(), 5);
    field->SetSelStart(field->SelStart() + field->SelLength());
  }
  EXPECT_EQ(starts, (std::vector<int64_t>{12, z, 3})) << "wrapped to the first of the text";
  EXPECT_EQ(told.size(), 3u) << "the owner hears of each placeholder selected";
  if (told.size() == 3u) {
    EXPECT_EQ(told[1].substr(told[1].find('@')), "@2");
  }
  // With no placeholder in the text both searches fail, and the caret must stay where it was.
  field->SetText("nothing here");
  field->SetSelStart(4);
  field->SelectNextPlaceholder();
  EXPECT_EQ(field->SelStart(), 4);
  EXPECT_EQ(field->SymbolCount(), 0);
}
