/*
 * Pins the exact text that the event list parser, the stub writer and the Cordova handler inserter
 * give. The Cordova cases feed one result into the next call, to show that repeated additions
 * share a single device-ready block.
 */
#include "dialogs/model/EventHandlerCode.h"

#include <gtest/gtest.h>

using Rows = std::vector<std::vector<std::string>>;

TEST(EventLists, EveryNonEmptyLineIsARowOfItsFieldsAsTheyStand) {
  // One input mixes CR LF, LF and a lone CR. "Click " keeps its blank, "onload" is filled up with
  // two empty fields, and "extra" is dropped as a fourth field.
  EXPECT_EQ(ParseEventList("onclick|Click |Mouse\r\n\r\nonload\rx|y|z|extra\n\n", 3),
            (Rows{{"onclick", "Click ", "Mouse"}, {"onload", "", ""}, {"x", "y", "z"}}));
  EXPECT_EQ(ParseEventList("a||c|d|e|f", 5), (Rows{{"a", "", "c", "d", "e"}}));
  EXPECT_TRUE(ParseEventList("", 3).empty());
  EXPECT_TRUE(ParseEventList("\r\n\n\r", 3).empty());
}

TEST(WebEventStubs, ScriptNamesGetTheAssignmentAndOthersGetElementById) {
  EXPECT_EQ(WebEventStub("btn1", "onclick"), "btn1.onclick = function() { btn1_onclick(); } \n"
                                             "\n"
                                             "function btn1_onclick() {\n"
                                             "\t\n"
                                             "}\n");
  EXPECT_EQ(WebEventStub("btn-go", "onclick"),
            "document.getElementById(\"btn-go\").onclick = function() { btn_go_onclick(); } \n"
            "\n"
            "function btn_go_onclick() {\n"
            "\t\n"
            "}\n");
  // The first 56 characters end just before the closing brace of the assignment, so the handler
  // name "_1a_x" is covered without repeating the whole stub.
  EXPECT_EQ(WebEventStub("1a", "x").substr(0, 56),
            "document.getElementById(\"1a\").x = function() { _1a_x(); ");
  EXPECT_NE(WebEventStub("class", "x").find("getElementById(\"class\")"), std::string::npos);
  EXPECT_NE(WebEventStub("a\"b", "x").find("getElementById(\"a\\\"b\")"), std::string::npos);
  for (std::string id : {"a", "_a", "$", "a1$_"})
    EXPECT_TRUE(IsScriptIdentifier(id)) << id;
  for (std::string id : {"", "1a", "a-b", "a b", "new", "this"})
    EXPECT_FALSE(IsScriptIdentifier(id)) << id;
}

TEST(WebEventStubs, AppendedAfterOneLineEndAndSeparatedByAnEmptyLine) {
  EXPECT_EQ(AppendWebEventStubs("var a;", "b", {"onclick", "onblur"}),
            "var a;\n" + WebEventStub("b", "onclick") + "\n" + WebEventStub("b", "onblur"));
  EXPECT_EQ(AppendWebEventStubs("var a;", "b", {}), "var a;");
}

TEST(CordovaHandlers, TheBlockComesFirstOnAScriptWithoutOne) {
  // The size catches a lost tab or carriage return that would be hard to see in the literal.
  ASSERT_EQ(kDeviceReadyBlock.size(), 199u);
  const auto out = AddCordovaHandlers("", {{"F4", "F5"}});
  ASSERT_TRUE(out);
  std::string expected(kDeviceReadyBlock);
  const std::string opening = "function onDeviceReady() {";
  expected.insert(expected.find(opening) + opening.size(), "\nF4");
  // Two of the three line feeds separate the block from the empty script; the third comes before
  // F5.
  EXPECT_EQ(*out, expected + "\n\n\nF5");
}

TEST(CordovaHandlers, PiecesGoUnderTheOpeningAsWrittenAndToTheEndInOrder) {
  EXPECT_EQ(
      AddCordovaHandlers("function ONDEVICEREADY ( )\n{\n\tx();\n}", {{"a", "A"}, {"b", "B"}}),
      "function ONDEVICEREADY ( )\n{\na\nb\n\tx();\n}\nA\nB");
  // A call before the function does not count as its opening.
  EXPECT_EQ(AddCordovaHandlers("onDeviceReady();\nfunction onDeviceReady(){}", {{"a", "A"}}),
            "onDeviceReady();\nfunction onDeviceReady(){\na}\nA");
  // A second event lands above the first one added.
  const auto once = AddCordovaHandlers("", {{"first", "1"}});
  const auto twice = AddCordovaHandlers(*once, {{"second", "2"}});
  ASSERT_TRUE(twice);
  // Each call inserts right after the "{", so "second" pushes "first" down, and the block's own CR
  // LF follows them.
  EXPECT_NE(twice->find("function onDeviceReady() {\nsecond\nfirst\r\n"), std::string::npos);
  EXPECT_EQ(twice->substr(twice->size() - 4), "\n1\n2");
  // The piece starts after the leading CR LF and occurs at position 2 in the first block. A search
  // from 30 can therefore only find a second block.
  EXPECT_EQ(twice->find(kDeviceReadyBlock.substr(2, 20), 30), std::string::npos)
      << "one block only";
}

TEST(CordovaHandlers, AMentionWithoutAnOpeningChangesNothing) {
  // The comment is enough to hold back the block, yet it offers no "{" to insert under.
  EXPECT_FALSE(AddCordovaHandlers("// call onDeviceReady() later", {{"a", "A"}}));
  EXPECT_FALSE(AddCordovaHandlers("function onDeviceReady() ;", {{"a", "A"}}));
  // Without handlers the text returns before any search, so the same kind of mention is no
  // failure.
  EXPECT_EQ(AddCordovaHandlers("// onDeviceReady() later", {}), "// onDeviceReady() later");
}
