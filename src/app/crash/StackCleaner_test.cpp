#include "app/crash/StackCleaner.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Exceptions.h"

// Outside any anonymous namespace so that their symbols are exported and show in the backtrace.
volatile bool gFail = true; // the compiler cannot prove the throw, so no call becomes a jump
[[gnu::noinline]] void FailInner(int code) {
  if (gFail)
    throw platform::NilObjectException("nothing there", code);
}
[[gnu::noinline]] void FailOuter() {
  FailInner(3);
  FailInner(4);
}

namespace {

struct FrameCase {
  const char *frame;
  const char *line;
};

// Frame names in, readable lines out; "" means the frame yields no line.
const FrameCase kFrames[] = {
    {"StackCleaner.HandleErrors%b%o<RuntimeException>o<FolderItem>",
     "Function StackCleaner.HandleErrors( RuntimeException, FolderItem ) as boolean"},
    {"StackCleaner.$CleanStack%A1s%o<RuntimeException>",
     "Function StackCleaner.CleanStack( extends RuntimeException ) as string()"},
    {"App.Event_UnhandledException%b%o<App>o<RuntimeException>",
     "Function App.Event_UnhandledException( RuntimeException ) as boolean"},
    {"KQLocalization.GatherControls%b%o<KQLocalization>&s&s",
     "Function KQLocalization.GatherControls( byref string, byref string ) as boolean"},
    {"HighlightDefinition.=ContextEnabled%%o<HighlightDefinition>sb",
     "Sub HighlightDefinition.ContextEnabled( string, assigns boolean )"},
    {"CodeEditField.BackColor.Set%%o<CodeEditField>i4c",
     "Sub CodeEditField.BackColor.Set( int32, color )"},
    {"winDebug.winDebug.cmdSubmit_Pressed%%o<winDebug.winDebug>o<DesktopButton>",
     "Sub winDebug.winDebug.cmdSubmit_Pressed( winDebug.winDebug, DesktopButton )"},
    {"DesktopListBox.*AddRow%%o<DesktopListBox>A1s",
     "Sub DesktopListBox.AddRow( paramarray string() )"},
    {"App.Event_Opening%%o<App>", "Sub App.Event_Opening()"},
    {"App%o<App>%", "Function App() as App"},
    // Frames that cannot be read say nothing rather than something wrong.
    {"App.__Lookup%p%", ""},
    {"FindWindow.FindWindow.!addFindTerm", ""},
    {"M.F%%&v", ""},
    {"CodeEditField.!CurrentFocusedField.Get%o<CodeEditField>%",
     "Function CodeEditField.!CurrentFocusedField.Get() as CodeEditField"},
    {"X.#Z%%o<X>", "Event X.Z()"},
    {"M.=Both*%%s", "Sub M.Both( paramarray assigns string )"},
    {"M.F%%A1vs", "Sub M.F( string() )"},
    {"M.F%%sA1", "Sub M.F( string )"}, // an array mark with nothing after it only stops the pass
    {"M.F%%ssi", "Sub M.F( string, string )"},
    {"M.F%i8%i9u1u8f4f8f2", "Function M.F( int72, uint8, uint64, single, double ) as int64"},
    {"M.F%%A2i8A0s&A1s", "Sub M.F( int64(,), string(), byref string() )"},
    {"M.F%%o<A<B>>s", "Sub M.F( AB, string )"},
    {"M.F%%o<Abc", "Sub M.F()"},
    {"M.F%%s%ignored%too", "Sub M.F( string )"},
    // The marked parameter is coded without a type text: the mark has nothing to land on.
    {"Dictionary.=Value%%o<Dictionary>vv", "Sub Dictionary.Value()"},
    {"M.$F%%", "Sub M.F()"},
    // The program's and the runtime's entry frames.
    {"_NewAppInstance", ""},
    {"_Main", ""},
    {"% main", ""},
    {"platform.Runtime._RuntimeRegisterAppObject%%o<Application>", ""},
    {"platform.Runtime._RuntimeRun", ""},
};

TEST(StackCleanerTest, CleansFrameNames) {
  for (const auto &c : kFrames)
    EXPECT_EQ(StackCleaner::CleanMangledFunction(c.frame), c.line) << c.frame;
}

TEST(StackCleanerTest, ParsesTypeCodes) {
  using V = std::vector<std::string>;
  EXPECT_EQ(StackCleaner::ParseParams("si"), V{"string"});
  EXPECT_EQ(StackCleaner::ParseParams("o<A<B>>s"), (V{"AB", "string"}));
  EXPECT_EQ(StackCleaner::ParseParams("A1vs"), V{"string()"});
  EXPECT_EQ(StackCleaner::ParseParams("&vi8"), V{"byref int64"});
  EXPECT_EQ(StackCleaner::ParseParams("&A1s"), V{"byref string()"});
  EXPECT_EQ(StackCleaner::ParseParams("o<winMain.winMain>ix"), (V{"winMain.winMain", "int0"}));
  EXPECT_EQ(StackCleaner::ParseParams(""), V{});
  EXPECT_THROW(StackCleaner::ParseParams("&v"), platform::OutOfBoundsException);
  EXPECT_THROW(StackCleaner::ParseParams("s&"), platform::OutOfBoundsException);
}

TEST(StackCleanerTest, CleanStackKeepsOrderAndDropsUnreadableFrames) {
  using V = std::vector<std::string>;
  EXPECT_EQ(StackCleaner::CleanStack(V{"_Main", "% main", "platform.Runtime._RuntimeRun"}), V{});
  EXPECT_EQ(StackCleaner::CleanStack(V{}), V{});
  EXPECT_EQ(StackCleaner::CleanStack(V{"B.G%%", "plain", "App%o<App>%", "A.F%%i4"}),
            (V{"Sub B.G()", "Function App() as App", "Sub A.F( int32 )"}));
}

struct SymbolCase {
  const char *line;
  const char *frame;
};

// Real backtrace_symbols lines: mangled C++ symbols become frame names; everything else is a
// plain symbol (no line) or nothing.
const SymbolCase kSymbols[] = {
    {"/b/zentavo-studio(_ZN12StackCleaner12HandleErrorsENSt15__exception_ptr13exception_ptrE+0x2a) "
     "[0x55d1]",
     "StackCleaner.HandleErrors%%o<std.exception_ptr>"},
    {"/b/x(_ZN3App5CountERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERib+0x1) [0x1]",
     "App.Count%%s&i4b"},
    {"/b/x(_ZNK8platform5Timer4FireEv+0x10) [0x2]", "platform.Timer.Fire%%"},
    {"/b/x(_ZN6Widget4DrawESt6vectorIdSaIdEESt10shared_ptrI8winDebugEPKcf+0x3) [0x3]",
     "Widget.Draw%%A1f8o<winDebug>sf4"},
    {"/b/x(_ZN12_GLOBAL__N_15ProbeEl+0x3) [0x3]", "anonymous.Probe%%i8"},
    {"/b/x(_ZN8platform7Runtime3RunEv+0x9) [0x4]", "platform.Runtime._RuntimeRun"},
    {"/b/x(_ZNSt17_Function_handlerIFvvEZ4mainEUlvE_E9_M_invokeERKSt9_Any_data+0x9) [0x5]",
     "main.lambda%%"},
    {"/b/x(_ZNSt14_Function_baseD2Ev+0x9) [0x5]", ""},
    {"/b/"
     "x(_ZN8platform18NilObjectExceptionC2ENSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEi+"
     "0x4) [0x6]",
     ""},
    {"/b/x(main+0x1f) [0x7]", "% main"},
    {"/b/x(_ZN7Startup4MainEv+0x1f) [0x7]", "_Main"},
    {"/b/x(_ZN7Startup14NewAppInstanceEv+0x1f) [0x7]", "_NewAppInstance"},
    {"/b/x(_ZN7Startup12ProcessEntryEiPPc+0x1f) [0x7]", "% main"},
    {"/b/x(_ZN7Startup11LateStartupEv+0x1f) [0x7]", "Startup.LateStartup%%"},
    {"/lib/libglib-2.0.so.0(g_main_context_dispatch+0x1f) [0x8]", "g_main_context_dispatch"},
    {"/b/x(+0x1234) [0x9]", ""},
    {"App.Event_Opening%%o<App>", "App.Event_Opening%%o<App>"},
};

TEST(StackCleanerTest, FrameNamesFromBacktraceLines) {
  for (const auto &c : kSymbols)
    EXPECT_EQ(StackCleaner::FrameNameFromSymbol(c.line), c.frame) << c.line;
}

TEST(StackCleanerTest, ARealExceptionReadsAsDeclarations) {
  try {
    FailOuter();
    FAIL() << "no exception";
  } catch (const platform::NilObjectException &e) {
    auto lines = StackCleaner::CleanStack(e);
    // Innermost first, the exception's own construction left out; the throwing block sits in an
    // unexported ".cold" part of FailInner, which the file's own symbol table still names.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Sub FailInner( int32 )");
    EXPECT_EQ(lines[1], "Sub FailOuter()");
    for (const auto &line : lines)
      EXPECT_EQ(line.find("Exception.RuntimeException"), std::string::npos) << line;
  }
}

} // namespace
