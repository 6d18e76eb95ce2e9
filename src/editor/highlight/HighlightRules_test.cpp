// Block starts and ends, line continuation, and document symbols.
#include <gtest/gtest.h>

#include "editor/highlight/HighlightDefinition.h"
#include "editor/highlight/HighlightTestSupport.h"

using hltest::Builtin;
using hltest::Load;

namespace {

struct BlockCase {
  BuiltinSyntax syntax;
  const char *text;
  int64_t start;
  bool end;
};

TEST(BlockRules, BuiltinMarkersOnTypicalLines) {
  const BlockCase cases[] = {
      {BuiltinSyntax::Xml, "<div class=\"a\">", 1, false},
      {BuiltinSyntax::Xml, "</div>", 0, true},
      {BuiltinSyntax::Xml, "<p>text</p>", 0, false},
      {BuiltinSyntax::Xml, "<br/>", 0, false},
      {BuiltinSyntax::ObjectiveC, "if (x) {", 1, false},
      {BuiltinSyntax::ObjectiveC, "}", 0, true},
      {BuiltinSyntax::ObjectiveC, "} else {", 1, true},
      {BuiltinSyntax::ObjectiveC, "x = 1;", 0, false},
      {BuiltinSyntax::XmlExtended, "<div>", 0, false},
  };
  for (const auto &c : cases) {
    auto def = Builtin(c.syntax);
    ASSERT_TRUE(def);
    std::string state;
    HighlightRule startRule, endRule;
    EXPECT_EQ(def->IsBlockStart(c.text, "", state, startRule), c.start) << c.text;
    EXPECT_EQ(def->IsBlockEnd(c.text, state, state, endRule), c.end) << c.text;
    EXPECT_EQ(state, "");
    // A start and the end that closes it report the same rule object.
    if (c.end) {
      ASSERT_TRUE(endRule);
      EXPECT_EQ(endRule, def->BlockStartMarkers().at(0).second.at(0).pattern);
    }
  }
}

TEST(BlockRules, DefinitionWithoutMarkers) {
  HighlightDefinition def;
  std::string state = "unchanged";
  HighlightRule rule = std::make_shared<platform::RegEx>("keep");
  HighlightRule before = rule;
  EXPECT_EQ(def.IsBlockStart("{", "S", state, rule), 0);
  EXPECT_EQ(state, "S");
  EXPECT_FALSE(def.IsBlockEnd("}", "S", state, rule));
  EXPECT_EQ(rule, before);
  EXPECT_EQ(def.IsLineContinuation("a \\"), 0);
  EXPECT_EQ(def.LineContinuationIndent(), 0);
  EXPECT_FALSE(def.SupportsCodeBlocks());

  auto startsOnly = Load("<highlightDefinition><blockStartMarker indent=\"2\">x</blockStartMarker>"
                         "</highlightDefinition>");
  ASSERT_TRUE(startsOnly);
  EXPECT_FALSE(startsOnly->SupportsCodeBlocks());
  EXPECT_EQ(startsOnly->LineContinuationIndent(), 2);
}

TEST(BlockRules, ConditionsAndNewStatesDriveTheStateMachine) {
  auto def = Load(R"(<highlightDefinition>
      <blockStartMarker indent="0" newstate="X">begin</blockStartMarker>
      <blockEndMarker condition="X" newstate="">finish</blockEndMarker>
      <blockStartMarker condition="X" indent="2">inner</blockStartMarker>
      <blockEndMarker condition="X">inner_end</blockEndMarker>
      <blockStartMarker indent="1">a</blockStartMarker>
      <blockEndMarker>z</blockEndMarker>
      <blockStartMarker indent="4">a|b</blockStartMarker>
      <blockEndMarker>y</blockEndMarker>
      <lineContinuationMarker indent="3">\\$</lineContinuationMarker>
    </highlightDefinition>)");
  ASSERT_TRUE(def);
  const auto &starts = def->BlockStartMarkers();
  HighlightRule rule;
  std::string state;

  // Indent 0 still sets the rule and the new state.
  EXPECT_EQ(def->IsBlockStart("begin", "", state, rule), 0);
  EXPECT_EQ(state, "X");
  EXPECT_EQ(rule, starts[0].second[0].pattern);

  // The marker filed under "X" is not tried in the empty state, and is once the state is "X".
  HighlightRule untouched;
  EXPECT_EQ(def->IsBlockStart("inner", "", state, untouched), 0);
  EXPECT_FALSE(untouched);
  EXPECT_EQ(def->IsBlockStart("inner", "x", state, rule), 2);
  EXPECT_EQ(state, "x");
  EXPECT_EQ(rule, starts[1].second[0].pattern);

  // An empty newstate attribute sets the empty state; ends report the start they close.
  EXPECT_TRUE(def->IsBlockEnd("finish", "X", state, rule));
  EXPECT_EQ(state, "");
  EXPECT_EQ(rule, starts[0].second[0].pattern);
  EXPECT_TRUE(def->IsBlockEnd("inner_end", "X", state, rule));
  EXPECT_EQ(rule, starts[1].second[0].pattern);

  // Of two matching markers the one read first decides.
  EXPECT_EQ(def->IsBlockStart("a", "", state, rule), 1);
  EXPECT_EQ(rule, starts[0].second[1].pattern);

  EXPECT_EQ(def->IsLineContinuation("x = 1 + \\"), 3);
  EXPECT_EQ(def->IsLineContinuation("x = 1"), 0);
  EXPECT_EQ(def->LineContinuationIndent(), 0);
  EXPECT_TRUE(def->SupportsCodeBlocks());
}

TEST(DocumentSymbols, XmlTagsWithAnId) {
  auto def = Builtin(BuiltinSyntax::Xml);
  ASSERT_TRUE(def);
  auto symbols = def->ScanSymbols("  <div class=\"a\" id=\"main\">");
  ASSERT_TRUE(symbols);
  ASSERT_EQ(symbols->size(), 1u);
  const auto &s = symbols->begin()->second;
  EXPECT_EQ(s->Name, "<div class=\"a\" id=\"main\">");
  EXPECT_EQ(s->Offset, 2);
  EXPECT_EQ(s->Type, "Tags");
  EXPECT_EQ(def->ScanSymbols("<div>"), nullptr);
  EXPECT_EQ(Builtin(BuiltinSyntax::ObjectiveC)->ScanSymbols("int x;"), nullptr);
}

TEST(DocumentSymbols, RulesNamesAndOffsets) {
  auto def = Load(R"(<highlightDefinition><symbols>
      <symbol type="W"><entryRegEx>\s+</entryRegEx></symbol>
      <symbol type="K"><entryRegEx>k\d</entryRegEx></symbol>
      <symbol type="F"><entryRegEx>(f)(\d)</entryRegEx></symbol>
      <symbol type="empty"/>
    </symbols></highlightDefinition>)");
  ASSERT_TRUE(def);
  ASSERT_EQ(def->SymbolRules().size(), 4u);
  EXPECT_EQ(def->SymbolRules()[3]->EntryRegex(), "");

  // White-space-only matches give no symbol but the scan goes on; a repeated name keeps the
  // later match; each symbol has its own rule's type; offsets count characters.
  auto symbols = def->ScanSymbols("é k1 f2 k1");
  ASSERT_TRUE(symbols);
  ASSERT_EQ(symbols->size(), 2u);
  EXPECT_EQ(symbols->at("k1")->Offset, 8);
  EXPECT_EQ(symbols->at("k1")->Type, "K");
  EXPECT_EQ(symbols->at("f2")->Offset, 5);
  EXPECT_EQ(symbols->at("f2")->Type, "F");
  // The table is sorted by name; the order the names were first found is kept with them.
  EXPECT_EQ(symbols->at("k1")->FoundOrder, 0);
  EXPECT_EQ(symbols->at("f2")->FoundOrder, 1);
  EXPECT_EQ(def->ScanSymbols("   "), nullptr);
}

} // namespace
