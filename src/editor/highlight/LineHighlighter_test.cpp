// The highlighting task over a real line table, driven by the main loop or pass by pass.
#include "editor/highlight/LineHighlighter.h"

#include <gtest/gtest.h>

#include <functional>

#include "editor/highlight/HighlightContext.h"
#include "editor/highlight/HighlightDefinition.h"
#include "editor/highlight/HighlightTestSupport.h"
#include "editor/text/EditorTestDouble.h"
#include "editor/text/TextSegment.h"
#include "platform/core/Exceptions.h"
#include "platform/data/RegEx.h"
#include "platform/sys/Runtime.h"
#include "testing/TestSupport.h"

namespace {

class LineHighlighterTest : public ::testing::Test {
protected:
  void SetUp() override {
    testing::InitRuntimeOnce();
    MessageCenter::ResetForTesting();
    editor = EditorTestDouble::Make();
    editor->HasSyntaxDefinition = true;
    def = hltest::Builtin(BuiltinSyntax::ObjectiveC);
    ASSERT_TRUE(def);
    lines = editor->lines();
    thread = std::make_shared<LineHighlighter>(editor, def, editor->Ranges, editor->Buffer, lines);
    MessageCenter::registerForMessage(editor, thread);
  }
  void TearDown() override {
    if (thread) // not made when the set-up failed
      thread->Kill();
    editor->Close();
    MessageCenter::ResetForTesting();
  }

  void SetText(const std::string &text) {
    editor->SetText(text);
    editor->Ranges->Clear();
    editor->Ranges->AddRange(0, lines->Count());
    editor->Messages.clear();
  }

  // Kinds this thread reported, in order, and the lines of its kind-1 reports.
  std::vector<int64_t> Kinds() const {
    std::vector<int64_t> kinds;
    for (const auto &m : editor->Messages)
      if (m.sender == thread.get())
        kinds.push_back(m.kind);
    return kinds;
  }
  std::vector<int64_t> ColouredLines() const {
    std::vector<int64_t> out;
    for (const auto &m : editor->Messages)
      if (m.sender == thread.get() && m.kind == LineHighlighter::LineHighlightedMessage)
        out.push_back(m.info2.AsInteger());
    return out;
  }

  std::string LineText(int64_t i) {
    auto line = lines->getLine(i);
    return editor->Buffer->getText(line->Offset(), line->Length());
  }

  // Every line's runs and open context must equal a fresh colouring of the final text.
  void ExpectMatchesFreshHighlight() {
    std::shared_ptr<HighlightContext> open;
    for (int64_t i = 0; i < lines->Count(); ++i) {
      auto line = lines->getLine(i);
      if (line->Length() == 0)
        continue;
      std::string text = LineText(i) + "\r";
      HighlightRuns runs;
      open = def->Highlight(text, runs, open);
      runs.Segments.pop_back();
      ASSERT_TRUE(line->highlighted) << "line " << i;
      ASSERT_EQ(line->words.size(), runs.Segments.size()) << "line " << i << ": " << text;
      for (size_t k = 0; k < runs.Segments.size(); ++k) {
        const auto &w = *line->words[k];
        const auto &r = runs.Segments[k];
        ASSERT_EQ(w.Offset(), r.Offset) << "line " << i;
        ASSERT_EQ(w.Length(), r.Length) << "line " << i;
        ASSERT_EQ(w.Type, r.Type) << "line " << i;
        ASSERT_EQ(w.TextColor.ToInteger(), r.TextColor) << "line " << i;
        ASSERT_EQ(w.Italic, r.Italic) << "line " << i;
      }
      ASSERT_EQ(line->Context, open) << "line " << i << ": " << text;
    }
  }

  std::shared_ptr<EditorTestDouble> editor;
  std::shared_ptr<HighlightDefinition> def;
  std::shared_ptr<LineManager> lines;
  std::shared_ptr<LineHighlighter> thread;
};

std::string BigScript(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    switch (i % 7) {
    case 0:
      text += "function f" + std::to_string(i) + "(a, b) {\r";
      break;
    case 1:
      text += "  var s = \"text é \\\" more\"; // note\r";
      break;
    case 2:
      text += "  /* a comment that\r";
      break;
    case 3:
      text += "     goes on */ return a + 0x1F * 2.5;\r";
      break;
    case 4:
      text += "\tif (a) { b = 'c'; }\r";
      break;
    case 5:
      text += "  obj.call(1, [2, 3]);\r";
      break;
    default:
      text += "}\r";
    }
  }
  return text;
}

TEST_F(LineHighlighterTest, ColoursALargeTextEditedWhileRunning) {
  SetText(BigScript(40000));
  // The first coloured line suspends the run, so the edits below meet it half-way however fast
  // the machine is.
  editor->OnMessage = [&](const std::shared_ptr<Message> &m) {
    if (m->Sender().get() == thread.get() &&
        m->Info(1).AsInteger() == LineHighlighter::LineHighlightedMessage)
      thread->Suspend();
  };
  thread->Start();
  ASSERT_TRUE(testing::RunLoopUntil(
      [&] { return thread->ThreadState() == platform::Thread::ThreadStates::Suspended; }, 60000));
  editor->OnMessage = nullptr;
  ASSERT_GT(editor->Ranges->RangeCount(), 0);

  // Open a comment in the middle (it runs to the next "*/"), and remove a few lines further on.
  const int64_t mid = 20000;
  editor->Replace(lines->getLine(mid)->Offset(), 0, "/* ");
  const int64_t from = lines->getLine(30001)->Offset();
  editor->Replace(from, lines->getLine(30004)->Offset() - from, "");
  // And close a comment that was open, so the walk back to normal colours runs too.
  auto closing = lines->getLine(10002);
  editor->Replace(closing->Offset(), 0, "*/ ");

  thread->Resume();
  ASSERT_TRUE(testing::RunLoopUntil(
      [&] { return thread->ThreadState() == platform::Thread::ThreadStates::NotRunning; }, 120000));
  EXPECT_EQ(editor->Ranges->RangeCount(), 0);
  ExpectMatchesFreshHighlight();

  // The end-of-run report arrives queued, on the main loop.
  ASSERT_TRUE(testing::RunLoopUntil([&] {
    auto k = Kinds();
    return std::find(k.begin(), k.end(), LineHighlighter::HighlightingDoneMessage) != k.end();
  }));

  // No step did more than its share of work (plus the one line that crossed the bound).
  int64_t longest = 0;
  for (int64_t i = 0; i < lines->Count(); ++i)
    longest = std::max(longest, lines->LineLength(i));
  EXPECT_LE(thread->LongestStepCharacters(), LineHighlighter::kStepCharacters + longest + 1);
  EXPECT_GT(thread->SliceCount(), 1u);
}

TEST_F(LineHighlighterTest, OpeningACommentColoursOnUntilItCloses) {
  SetText("a\rb\rc */\rd\re");
  thread->ProcessDirtyLines();
  editor->Messages.clear();
  editor->Invalidated.clear();

  editor->Replace(0, 1, "/*");
  editor->Ranges->Clear();
  thread->HighlightLine(0);
  // Up to the line after the closing one, which was coloured from no context and still starts
  // in none: nothing is left for later.
  EXPECT_EQ(ColouredLines(), (std::vector<int64_t>{0, 1, 2}));
  EXPECT_EQ(lines->getLine(1)->Context, lines->getLine(0)->Context);
  EXPECT_EQ(lines->getLine(2)->Context, nullptr);
  EXPECT_EQ(editor->Ranges->RangeCount(), 0);
  ExpectMatchesFreshHighlight();

  // Closing it again: the lines that ended inside the comment are coloured back; the one that
  // closed it began inside it, so it is repainted and queued.
  editor->Messages.clear();
  editor->Ranges->Clear();
  editor->Invalidated.clear();
  editor->Replace(0, 2, "a");
  editor->Ranges->Clear();
  thread->HighlightLine(0);
  EXPECT_EQ(ColouredLines(), (std::vector<int64_t>{0, 1}));
  EXPECT_EQ(lines->getLine(1)->Context, nullptr);
  EXPECT_EQ(editor->Ranges->Ranges(), (std::vector<std::pair<int64_t, int64_t>>{{2, 1}}));
  EXPECT_EQ(editor->Invalidated, (std::vector<int64_t>{2}));
  thread->ProcessDirtyLines();
  ExpectMatchesFreshHighlight();

  // A line that ends inside a comment it opened itself, below one that now opens a comment too:
  // its end is the carried context, but it starts differently now and is coloured again.
  SetText("x\ry /* z\rw");
  thread->ProcessDirtyLines();
  editor->Messages.clear();
  editor->Replace(0, 1, "/*");
  editor->Ranges->Clear();
  thread->HighlightLine(0);
  EXPECT_EQ(ColouredLines(), (std::vector<int64_t>{0, 1}));
  ExpectMatchesFreshHighlight();
}

// A context open over many lines (a comment the length of a file): each line is coloured once,
// and no step passes over more lines than its share, however far the open context reaches.
TEST_F(LineHighlighterTest, ALongOpenContextIsColouredOnceInBoundedSteps) {
  std::string text = "/* start\r";
  const int inside = 30000;
  for (int i = 0; i < inside; ++i)
    text += "x\r";
  text += "end */ y\rz";
  SetText(text);
  thread->Start();
  ASSERT_TRUE(testing::RunLoopUntil(
      [&] { return thread->ThreadState() == platform::Thread::ThreadStates::NotRunning; }, 120000));
  ExpectMatchesFreshHighlight();
  EXPECT_EQ(thread->LinesColoured(), uint64_t(lines->Count()));
  EXPECT_LE(thread->LongestStepCharacters(), LineHighlighter::kStepCharacters + 10);

  // Typing inside the comment walks the rest of it in steps too.
  editor->Replace(lines->getLine(100)->Offset(), 0, "q");
  editor->Ranges->AddRange(100, 1);
  thread->Start();
  ASSERT_TRUE(testing::RunLoopUntil(
      [&] { return thread->ThreadState() == platform::Thread::ThreadStates::NotRunning; }, 120000));
  ExpectMatchesFreshHighlight();
  EXPECT_LE(thread->LongestStepCharacters(), LineHighlighter::kStepCharacters + 10);
}

// Random texts full of contexts that open and close over lines, edited at random places while
// the task runs through them: whatever the order of edits and slices, the lines end up as a
// fresh colouring of the final text. The edits insert and cut text, line ends too: queued line
// numbers do not follow lines inserted or removed above them.
TEST_F(LineHighlighterTest, RandomEditsWhileRunningEndAsAFreshHighlight) {
  const std::vector<std::string> pieces = {"/*", "*/", "//",  "\"", "'", "x",  "if", "while", " ",
                                           "\t", "12", "(a)", "{",  "}", "\r", "\r", "\r"};
  uint64_t seed = 7;
  auto next = [&](uint64_t n) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return (seed >> 33) % n;
  };
  auto randomText = [&](size_t count) {
    std::string text;
    for (size_t k = 0; k < count; ++k)
      text += pieces[next(pieces.size())];
    return text;
  };
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    SetText(randomText(60000));
    thread->Start();
    for (int edit = 0; edit < 25; ++edit) {
      testing::RunLoopFor(1);
      const int64_t length = editor->Buffer->Length();
      const int64_t at = int64_t(next(uint64_t(length) + 1));
      const int64_t cut = next(3) == 0 ? std::min<int64_t>(int64_t(next(40)), length - at) : 0;
      editor->Replace(at, cut, randomText(1 + next(6)));
      thread->Start(); // as every edit asks for highlighting
    }
    ASSERT_TRUE(testing::RunLoopUntil(
        [&] { return thread->ThreadState() == platform::Thread::ThreadStates::NotRunning; },
        120000));
    EXPECT_EQ(editor->Ranges->RangeCount(), 0);
    ExpectMatchesFreshHighlight();
  }
}

// The task one step at a time, with the editor's edits between two steps where the main loop
// may put them: each interleaving is replayed exactly, whatever the machine's speed.
class SteppedHighlighter : public LineHighlighter {
public:
  using LineHighlighter::LineHighlighter;
  bool StepOnce() { return Step(); }
};

class SteppedHighlighterTest : public LineHighlighterTest {
protected:
  void SetUp() override {
    LineHighlighterTest::SetUp();
    stepped =
        std::make_shared<SteppedHighlighter>(editor, def, editor->Ranges, editor->Buffer, lines);
    thread = stepped;
    MessageCenter::registerForMessage(editor, thread);
  }
  // Steps until the run ends; false if it does not within a bound far beyond any of these runs.
  bool StepToTheEnd() {
    for (int k = 0; k < 100000; ++k)
      if (!stepped->StepOnce())
        return true;
    return false;
  }
  void SetLineText(int64_t n, const std::string &text) {
    auto line = lines->getLine(n);
    editor->Replace(line->Offset(), line->Length() - line->delimiterLength(), text);
  }
  void InsertLinesAt(int64_t n, int count) {
    editor->Replace(lines->getLine(n)->Offset(), 0, std::string(size_t(count), '\r'));
  }
  void RemoveLines(int64_t n, int count) {
    const int64_t from = lines->getLine(n)->Offset();
    editor->Replace(from, lines->getLine(n + count)->Offset() - from, "");
  }

  std::shared_ptr<SteppedHighlighter> stepped;
};

// Queued line numbers stay as reported, so an edit that inserts or removes lines above a queued
// line moves that line away from its number; the number then names a neighbour, which may well
// be coloured already. Each case colours a text to its end, makes the edits at a given point of
// the next run and steps that run to its end: every line must end as a fresh colouring.
TEST_F(SteppedHighlighterTest, LinesMovedUnderQueuedNumbersAreColouredToo) {
  std::string plain;
  for (int i = 0; i < 60; ++i)
    plain += "a" + std::to_string(i) + "\r";
  // Long enough that opening a comment on the first line walks past one step's share.
  std::string longText = "a\r";
  for (int i = 0; i < 6000; ++i)
    longText += "x\r";
  longText += "y";

  struct Case {
    const char *name;
    const std::string &text;
    int stepsFirst; // steps of the new run before the edits
    std::function<void()> edit;
  } cases[] = {
      {"lines inserted above a queued line during a run", plain, 1,
       [&] {
         SetLineText(30, "b");
         InsertLinesAt(5, 2);
       }},
      {"lines removed above a queued line before the run's first step", plain, 0,
       [&] {
         SetLineText(30, "b");
         RemoveLines(5, 2);
       }},
      {"as many lines inserted above as removed below: the count stays", plain, 1,
       [&] {
         SetLineText(30, "b");
         InsertLinesAt(5, 2);
         RemoveLines(40, 2);
       }},
      {"a coloured line handed to the queue, then moved", longText, 3,
       [&] {
         // The visible pass coloured the opened comment for one step's share and queued the
         // line it stopped before; that line is coloured, but from no comment.
         const auto queued = editor->Ranges->Ranges();
         ASSERT_EQ(queued.size(), 1u);
         ASSERT_GT(queued[0].first, 1000);
         ASSERT_TRUE(lines->IsLineHighlighted(queued[0].first));
         InsertLinesAt(500, 2);
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SetText(c.text);
    ASSERT_TRUE(StepToTheEnd());
    ExpectMatchesFreshHighlight();
    if (&c.text == &longText) {
      SetLineText(0, "/*");
      editor->Ranges->Clear();
      editor->Ranges->AddRange(0, 1);
    }
    for (int k = 0; k < c.stepsFirst; ++k)
      ASSERT_TRUE(stepped->StepOnce());
    c.edit();
    ASSERT_TRUE(StepToTheEnd());
    EXPECT_EQ(editor->Ranges->RangeCount(), 0);
    ExpectMatchesFreshHighlight();
  }
}

TEST_F(LineHighlighterTest, VisibleLinesGoFirst) {
  std::string text;
  for (int i = 0; i < 100; ++i)
    text += "x" + std::to_string(i) + "\r";
  SetText(text);
  editor->VisibleLineRange()->SetOffset(50);
  editor->VisibleLineRange()->SetLength(5);
  editor->VisibleLines = 10;
  thread->ProcessVisibleLines();
  std::vector<int64_t> expected;
  for (int64_t i = 50; i <= 61; ++i)
    expected.push_back(i);
  EXPECT_EQ(ColouredLines(), expected);
  EXPECT_EQ(Kinds().back(), LineHighlighter::ScreenLinesDoneMessage);
  EXPECT_EQ(editor->Ranges->Ranges(),
            (std::vector<std::pair<int64_t, int64_t>>{{0, 50}, {62, 39}}));

  // A visible pass that finds nothing queued reports nothing.
  editor->Messages.clear();
  thread->ProcessVisibleLines();
  EXPECT_TRUE(Kinds().empty());

  // A line index past the end is taken from the queue without a report.
  editor->Ranges->Clear();
  editor->Ranges->AddRange(500, 1);
  thread->ProcessDirtyLines();
  EXPECT_TRUE(Kinds().empty());
  EXPECT_EQ(editor->Ranges->RangeCount(), 0);
}

TEST_F(LineHighlighterTest, RunWithNothingQueuedReportsOnlyItsEnd) {
  SetText("a\rb");
  editor->Ranges->Clear();
  thread->Start();
  ASSERT_TRUE(testing::RunLoopUntil(
      [&] { return thread->ThreadState() == platform::Thread::ThreadStates::NotRunning; }));
  ASSERT_TRUE(testing::RunLoopUntil([&] { return !Kinds().empty(); }));
  EXPECT_EQ(Kinds(), (std::vector<int64_t>{LineHighlighter::HighlightingDoneMessage}));

  // Two ends before the main loop delivers the first give one report.
  editor->Messages.clear();
  thread->HighlightingDone();
  thread->HighlightingDone();
  testing::RunLoopFor(50);
  ASSERT_TRUE(testing::RunLoopUntil([&] { return MessageCenter::QueuedCount() == 0; }));
  EXPECT_EQ(Kinds(), (std::vector<int64_t>{LineHighlighter::HighlightingDoneMessage}));
}

TEST_F(LineHighlighterTest, StopEndsTheWholeRun) {
  SetText(BigScript(40000));
  // Killed from its first coloured line: the run cannot have finished, whatever the machine.
  editor->OnMessage = [&](const std::shared_ptr<Message> &m) {
    if (m->Sender().get() == thread.get() &&
        m->Info(1).AsInteger() == LineHighlighter::LineHighlightedMessage)
      thread->Kill();
  };
  thread->Start();
  ASSERT_TRUE(testing::RunLoopUntil([&] { return thread->LinesColoured() > 0; }, 60000));
  editor->OnMessage = nullptr;
  const uint64_t coloured = thread->LinesColoured();
  testing::RunLoopFor(100);
  EXPECT_EQ(thread->LinesColoured(), coloured);
  auto k = Kinds();
  EXPECT_EQ(std::count(k.begin(), k.end(), LineHighlighter::HighlightingDoneMessage), 0);
  EXPECT_GT(editor->Ranges->RangeCount(), 0);

  // Started again (by either name), it finishes the work.
  static_cast<platform::Thread &>(*thread).Run();
  ASSERT_TRUE(testing::RunLoopUntil(
      [&] { return thread->ThreadState() == platform::Thread::ThreadStates::NotRunning; }, 120000));
  ExpectMatchesFreshHighlight();
}

// A failure while colouring (here an unusable pattern) ends the run and reaches the last-resort
// handler; the line being coloured is not queued again, the others still wait.
TEST_F(LineHighlighterTest, AFailureEndsTheRunAndReachesTheLastResortHandler) {
  SetText("a\rb\rc");
  auto bad = std::make_shared<HighlightDefinition>();
  auto context = std::make_shared<HighlightContext>(false, false);
  context->SetName("broken");
  context->SetEntryRegEx("(");
  bad->addContext(context);
  thread->definition = bad;
  std::vector<std::string> seen;
  platform::Runtime::SetUnhandledExceptionHandler([&](std::exception_ptr e) {
    seen.push_back(platform::ExceptionTypeName(e));
    return true;
  });
  thread->Start();
  const bool ended = testing::RunLoopUntil(
      [&] { return thread->ThreadState() == platform::Thread::ThreadStates::NotRunning; });
  platform::Runtime::SetUnhandledExceptionHandler(nullptr);
  ASSERT_TRUE(ended);
  EXPECT_EQ(seen, (std::vector<std::string>{"RegExException"}));
  testing::RunLoopFor(20);
  auto k = Kinds();
  EXPECT_EQ(std::count(k.begin(), k.end(), LineHighlighter::HighlightingDoneMessage), 0);
  EXPECT_EQ(thread->LinesColoured(), 0u);
  int64_t waiting = 0;
  for (const auto &[first, count] : editor->Ranges->Ranges())
    waiting += count;
  EXPECT_EQ(waiting, 2);
}

TEST_F(LineHighlighterTest, RunEndsQuietlyWhenTheEditorIsGone) {
  SetText("a\rb");
  auto orphan = std::make_shared<LineHighlighter>(std::shared_ptr<EditFieldServices>(), def,
                                                  editor->Ranges, editor->Buffer, lines);
  orphan->Start();
  ASSERT_TRUE(testing::RunLoopUntil(
      [&] { return orphan->ThreadState() == platform::Thread::ThreadStates::NotRunning; }));
  EXPECT_EQ(orphan->LinesColoured(), 0u);
  EXPECT_EQ(editor->Ranges->RangeCount(), 1);
}

TEST_F(LineHighlighterTest, WithoutDefinitionLinesAreSplitPlainly) {
  thread->definition = nullptr;
  SetText("a /* b\rc");
  thread->ProcessDirtyLines();
  auto line = lines->getLine(0);
  EXPECT_FALSE(line->highlighted);
  EXPECT_EQ(line->Context, nullptr);
  EXPECT_FALSE(line->words.empty());
  EXPECT_EQ(ColouredLines(), (std::vector<int64_t>{0, 1}));
}

class FoldRepairTest : public LineHighlighterTest {
protected:
  void Indent() {
    std::string state;
    for (int64_t i = 0; i < lines->Count(); ++i) {
      auto line = lines->getLine(i);
      std::string text = platform::TrimRight(LineText(i));
      line->UpdateIndentationState(def.get(), state, platform::TrimLeft(text));
      state = line->IndentationStateOut();
    }
  }
};

TEST_F(FoldRepairTest, FoldsFollowTheBlocks) {
  SetText("if (x) {\r  y;\r}\rz\rwhile (1) {\r  w;\r}");
  Indent();
  ASSERT_TRUE(lines->getLine(0)->isBlockStart());
  ASSERT_EQ(lines->toggleLineFolding(0), 0);
  ASSERT_FALSE(lines->IsLineVisible(2));

  // A folded start whose end line is shown is toggled (here: unfolded).
  lines->getLine(2)->Setvisible(true);
  thread->HighlightLine(0);
  EXPECT_FALSE(lines->IsLineFolded(0));

  // A folded line that no longer starts a block is unfolded, its lines shown again, while
  // other folds stay as they were.
  ASSERT_EQ(lines->toggleLineFolding(0), 0);
  ASSERT_EQ(lines->toggleLineFolding(4), 4);
  ASSERT_FALSE(lines->IsLineVisible(5));
  const int64_t hiddenBefore = lines->invisibleLines();
  editor->Replace(7, 1, "");
  Indent();
  ASSERT_FALSE(lines->getLine(0)->isBlockStart());
  thread->HighlightLine(0);
  EXPECT_FALSE(lines->IsLineFolded(0));
  EXPECT_TRUE(lines->IsLineVisible(1));
  EXPECT_TRUE(lines->IsLineVisible(2));
  EXPECT_TRUE(lines->IsLineFolded(4));
  EXPECT_FALSE(lines->IsLineVisible(5));
  // The table's count of hidden lines follows.
  EXPECT_EQ(lines->invisibleLines(), hiddenBefore - 2);
}

// An unfolded block start whose end line is hidden is folded, so that the hidden lines get
// their marker.
TEST_F(FoldRepairTest, AnOpenBlockWithAHiddenEndIsFolded) {
  SetText("if (x) {\r  y;\r}\rz");
  Indent();
  ASSERT_FALSE(lines->IsLineFolded(0));
  lines->getLine(2)->Setvisible(false);
  thread->HighlightLine(0);
  EXPECT_TRUE(lines->IsLineFolded(0));
  EXPECT_FALSE(lines->IsLineVisible(1));
  EXPECT_TRUE(lines->IsLineVisible(3));
}

// Unfolding a line that lost its block start keeps the other folds, but only those that still
// start a block: re-folding one that now only ends a block would fold the block it closes.
TEST_F(FoldRepairTest, OtherStaleFoldsAreNotFoldedAgain) {
  const std::string text = "if (a) {\r  x;\r} else {\r  y;\r}\rwhile (b) {\r  w;\r}";
  SetText(text);
  Indent();
  ASSERT_EQ(lines->toggleLineFolding(2), 2);
  ASSERT_EQ(lines->toggleLineFolding(5), 5);
  ASSERT_FALSE(lines->IsLineVisible(3));
  // Both braces that open the folded blocks go, the later one first.
  editor->Replace(int64_t(text.rfind('{')), 1, "");
  editor->Replace(int64_t(text.find("else {") + 5), 1, "");
  Indent();
  ASSERT_FALSE(lines->getLine(2)->isBlockStart());
  ASSERT_TRUE(lines->getLine(2)->isBlockEnd());
  thread->HighlightLine(5);
  for (int64_t i = 0; i < lines->Count(); ++i) {
    EXPECT_FALSE(lines->IsLineFolded(i)) << i;
    EXPECT_TRUE(lines->IsLineVisible(i)) << i;
  }
  EXPECT_EQ(lines->invisibleLines(), 0);
}

TEST_F(FoldRepairTest, NothingIsTouchedWithFoldingOff) {
  SetText("if (x) {\r  y;\r}\rz");
  Indent();
  ASSERT_EQ(lines->toggleLineFolding(0), 0);
  lines->getLine(2)->Setvisible(true);
  editor->LineFoldings = false;
  thread->HighlightLine(0);
  EXPECT_TRUE(lines->IsLineFolded(0));
}

} // namespace

// The editor is asked to repaint the line after a walk that ran out of carried context, and the
// line a long walk hands over to the queue; a change that carries nothing either way asks for no
// repaint. Whatever was asked, the lines end as a fresh colouring.
TEST_F(LineHighlighterTest, WalksAskTheEditorToRepaintWhereTheyEnd) {
  struct Case {
    const char *name;
    std::string text;
    int64_t line;
    const char *replacement; // the line's new text
    std::vector<int64_t> invalidated;
  } cases[] = {
      {"a comment opened runs to its end", "a\rb\rc */\rd\re", 0, "/*", {3}},
      {"plain typing", "a\rb\rc", 1, "bx", {}},
      {"a comment left open to the end", "a\rb\rc", 1, "/* b", {}},
      {"a string closed on its own line", "x\ry = \"q\";\rz", 1, "y = \"q\" + 1;", {}},
      {"a comment closed again", "/* a\rb\rc */\rd", 0, "a", {2}},
      {"a comment closed where it ends", "/* a\rb */\rc", 0, "a */", {1}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SetText(c.text);
    thread->ProcessDirtyLines();
    editor->Invalidated.clear();
    auto line = lines->getLine(c.line);
    editor->Replace(line->Offset(), line->Length() - line->delimiterLength(), c.replacement);
    editor->Ranges->Clear();
    thread->HighlightLine(c.line);
    EXPECT_EQ(editor->Invalidated, c.invalidated);
    thread->ProcessDirtyLines();
    ExpectMatchesFreshHighlight();
  }

  // A walk longer than one call's share is handed to the queue at the line it stopped before:
  // that line is repainted and queued.
  std::string text = "a\r";
  for (int i = 0; i < 40000; ++i)
    text += "x\r";
  SetText(text + "*/ y\rz");
  thread->ProcessDirtyLines();
  editor->Invalidated.clear();
  editor->Replace(0, 1, "/*");
  editor->Ranges->Clear();
  thread->HighlightLine(0);
  ASSERT_EQ(editor->Invalidated.size(), 1u);
  const int64_t handedOver = editor->Invalidated[0];
  EXPECT_GT(handedOver, 1);
  EXPECT_LT(handedOver, lines->Count() - 2);
  EXPECT_TRUE(editor->Ranges->Contains(handedOver));
  thread->ProcessDirtyLines();
  ExpectMatchesFreshHighlight();
}

// A definition as the studio loads it has every pattern that colouring searches compiled: the
// first file coloured waits for no compiling. The made definition's patterns are its own, so no
// other test can have compiled them first; it has a context that spans lines with a nested one
// that has its own end and sub-context, block and continuation markers, and symbols.
TEST_F(LineHighlighterTest, ALoadedDefinitionLeavesNothingToCompileWhileColouring) {
  auto made = [] {
    auto d = hltest::Load(R"(<highlightDefinition>
        <blockStartMarker indent="1">zqbegin</blockStartMarker>
        <blockEndMarker>zqend</blockEndMarker>
        <lineContinuationMarker indent="1">zq\\$</lineContinuationMarker>
        <symbols><symbol type="F"><entryRegEx>zqfn\s+\w+</entryRegEx></symbol></symbols>
        <contexts caseSensitive="yes">
          <highlightContext name="Block" highlightColor="#FF">
            <startRegEx>zq\{</startRegEx><endRegEx>zq\}</endRegEx>
            <highlightContext name="Inner" highlightColor="#FF00">
              <startRegEx>zq\(</startRegEx><endRegEx>zq\)</endRegEx>
              <highlightContext name="Deep" highlightColor="#FF0000">
                <entryRegEx>zq\d+</entryRegEx>
              </highlightContext>
            </highlightContext>
            <highlightContext name="Word" highlightColor="#FF00FF"><entryRegEx>zqw\w*</entryRegEx>
            </highlightContext>
          </highlightContext>
          <highlightContext name="Keywords" highlightColor="#FFFF">
            <keywords><string>zqkey</string></keywords>
          </highlightContext>
        </contexts></highlightDefinition>)");
    if (d)
      d->Prepare();
    return d;
  };
  struct Case {
    const char *name;
    std::shared_ptr<HighlightDefinition> definition;
    std::string text;
  } cases[] = {
      {"made", made(),
       "zqbegin zq{ zqword zq( zq12 zq) more\rstill zqw2 inside zq} zqkey \\\rzqend\r"
       "zqfn name zq\\\r"},
      {"JavaScript", LoadBuiltinSyntax(BuiltinSyntax::ObjectiveC), BigScript(70)},
      {"CSS", LoadBuiltinSyntax(BuiltinSyntax::Css),
       "/* a\r comment */\r.a > #b:hover {\r  color: #fff; /* c */\r  width: calc(1px + 2em);\r}"
       "\r@media (max-width: 300px) { .c { display: none; } }\r"},
      {"HTML", LoadBuiltinSyntax(BuiltinSyntax::XmlExtended),
       "<!DOCTYPE html>\r<!-- a\rcomment -->\r<div class=\"a\" id='b'>&amp; text</div>\r"
       "<script>var a = \"s\"; /* c */</script>\r<style>p { color: red; }</style>\r"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.definition);
    thread->Kill();
    SetText(c.text);
    thread = std::make_shared<LineHighlighter>(editor, c.definition, editor->Ranges, editor->Buffer,
                                               lines);
    MessageCenter::registerForMessage(editor, thread);
    const uint64_t compiled = platform::RegEx::CompilationsMade();
    thread->Start();
    ASSERT_TRUE(testing::RunLoopUntil(
        [&] { return thread->ThreadState() == platform::Thread::ThreadStates::NotRunning; }));
    EXPECT_EQ(thread->LinesColoured(), uint64_t(lines->Count()));
    EXPECT_EQ(platform::RegEx::CompilationsMade(), compiled);
  }
}
