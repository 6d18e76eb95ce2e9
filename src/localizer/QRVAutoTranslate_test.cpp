// The page-content reader and the translator: the title channel's states, real readings out of a
// page, request addresses and results through the loopback stand-in page.
#include "localizer/QRVAutoTranslate.h"

#include <gtest/gtest.h>

#include "localizer/LocalizerTestSupport.h"
#include "platform/core/Encoding.h"
#include "platform/core/Text.h"

namespace {

using localizer_testing::LocalizerFixture;

TEST(PageContentReader, CollectsBetweenMarkersOfAnyCaseAndPassesOnEveryOtherTitle) {
  QRVAdvancedHTMLViewerOrig reader;
  std::vector<std::string> contents, passed;
  reader.ContentRetrieved = [&](const std::string &c) { contents.push_back(c); };
  reader.TitleChange = [&](const std::string &t) { passed.push_back(t); };

  // Titles before the first start marker are collected, then dropped by it.
  reader.Event_TitleChanged("page title");
  reader.Event_TitleChanged("[start]");
  reader.Event_TitleChanged("[Start] "); // no marker: one blank more
  reader.Event_TitleChanged("part");
  EXPECT_FALSE(reader.ContentsReady());
  reader.Event_TitleChanged("[DONE]");
  // "page title" is missing here because the start marker cleared it, yet it stays in passed
  // below.
  ASSERT_EQ(contents, (std::vector<std::string>{"[Start] \npart"}));
  EXPECT_TRUE(reader.ContentsReady());
  EXPECT_EQ(reader.Content(), "[Start] \npart");
  EXPECT_EQ(passed, (std::vector<std::string>{"page title", "[Start] ", "part"}));

  // Delivered: titles are passed on, not collected; another end marker reports the same text.
  reader.Event_TitleChanged("later");
  reader.Event_TitleChanged("[done]");
  // The end marker joins Contents anew; "later" was not added, as the reading was already closed.
  EXPECT_EQ(contents.back(), "[Start] \npart");
  EXPECT_EQ(passed.back(), "later");

  // An empty reading.
  reader.Event_TitleChanged("[START]");
  reader.Event_TitleChanged("[Done]");
  EXPECT_EQ(contents.back(), "");
}

TEST(PageContentReader, ScriptsAreTheChannelsTextWithTheIdAsAStringValue) {
  std::string page = QRVAdvancedHTMLViewerOrig::PageScript();
  std::vector<std::string> lines = platform::Split(page, "\r");
  // One first line and the 17 fixed ones, so index 13 is the fixed line that ends in a tab.
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[0], "var docContents = document.documentElement.innerHTML;");
  EXPECT_EQ(lines[13], "            }}\t");
  EXPECT_EQ(lines[17], "}");
  // The id holds a quote and a backslash, the two characters that would end or alter a string
  // literal; both must come out escaped.
  std::string element = QRVAdvancedHTMLViewerOrig::ElementScript("a\"b\\c");
  EXPECT_EQ(platform::Split(element, "\r")[0],
            "var docContents = document.getElementById(\"a\\\"b\\\\c\").innerHTML;");
  EXPECT_EQ(element.substr(element.find('\r')), page.substr(page.find('\r')));
}

// Puts the reader in a shown window and records each delivery; tests load their page and wait for
// loaded before reading.
class ReaderInAPage : public LocalizerFixture {
protected:
  void SetUp() override {
    LocalizerFixture::SetUp();
    // A skip in the base SetUp returns from that method alone, so it is checked here before the
    // window is built.
    if (IsSkipped())
      return;
    reader = localizer_testing::ShowInWindow<QRVAdvancedHTMLViewerOrig>(window);
    reader->ContentRetrieved = [this](const std::string &c) { contents.push_back(c); };
    reader->DocumentComplete = [this](const std::string &) { loaded = true; };
  }
  std::string Read(const std::string &id) {
    // Waiting on the count and not on the text lets two readings with equal results be told apart.
    size_t before = contents.size();
    reader->getElementContents(id);
    EXPECT_TRUE(testing::RunLoopUntil([&] { return contents.size() > before; }, 30000));
    // A timeout yields "(nothing)", which differs from the empty string of an empty element.
    return contents.size() > before ? contents.back() : "(nothing)";
  }
  std::shared_ptr<platform::DesktopWindow> window;
  std::shared_ptr<QRVAdvancedHTMLViewerOrig> reader;
  std::vector<std::string> contents;
  bool loaded = false;
};

TEST_F(ReaderInAPage, ReadsElementsInPartsOf400UnitsJoinedByLineFeeds) {
  std::string x400(400, 'x'), y401(401, 'y');
  reader->LoadPage("<html><body><p id='four'>" + x400 + "</p><p id='more'>" + y401 +
                       "</p><p id='none'></p></body></html>",
                   {});
  ASSERT_TRUE(testing::RunLoopUntil([&] { return loaded; }, 30000));
  EXPECT_EQ(Read("four"), x400);
  EXPECT_EQ(Read("more"), std::string(400, 'y') + "\ny");
  EXPECT_EQ(Read("none"), "");
  // The whole page: the root element's inside.
  size_t before = contents.size();
  reader->getPageContents();
  ASSERT_TRUE(testing::RunLoopUntil([&] { return contents.size() > before; }, 30000));
  // The cuts fall anywhere in the markup, so the joining line feeds are taken out before the start
  // is compared.
  std::string whole = platform::ReplaceAll(contents.back(), "\n", "");
  // The head holds the title the readings before this one left.
  EXPECT_EQ(whole.rfind("<head><title>[Done]</title></head><body><p id=\"four\">" + x400, 0), 0u)
      << whole.substr(0, 80);

  // An id that tries to break out of its string names no element: nothing is read or run.
  std::vector<std::string> titles;
  reader->TitleChange = [&](const std::string &t) { titles.push_back(t); };
  // getElementById gives null here, so the script throws in its first line, before it sets a title
  // or starts its timer.
  reader->getElementContents("x\");document.title=(\"broken");
  // This title marks the end of the wait: had the id run as code, "broken" would show up in titles
  // as well.
  reader->ExecuteJavaScript("document.title = 'after';");
  ASSERT_TRUE(testing::RunLoopUntil([&] { return !titles.empty(); }, 30000));
  EXPECT_EQ(titles, (std::vector<std::string>{"after"}));
}

TEST(AutomaticTranslator, RequestsCarryTheTextAndTargetEncoded) {
  QRVAutoTranslate translator;
  QRVAutoTranslate::PageSettings saved = QRVAutoTranslate::Settings();
  QRVAutoTranslate::Settings().BaseAddress = "https://tr.example";
  translator.TargetLanguage = "de";
  // Holds characters that have a meaning in a query, a percent sign and a two-byte UTF-8 letter,
  // so the round trip below tests them together.
  const std::string text = "a b&c=d#e+f%g \xC3\xBC";
  std::string address = translator.RequestAddress(text);
  const std::string head = "https://tr.example/?sl=auto&tl=de&text=";
  ASSERT_EQ(address.rfind(head, 0), 0u) << address;
  std::string encoded = address.substr(head.size());
  ASSERT_EQ(encoded.substr(encoded.size() - 13), "&op=translate");
  encoded.resize(encoded.size() - 13);
  EXPECT_EQ(encoded.find_first_of(" &=#+\xC3"), std::string::npos) << encoded;
  EXPECT_EQ(platform::DecodeURLComponent(encoded), text);
  EXPECT_EQ(translator.RequestAddress(""), "https://tr.example/?sl=auto&tl=de&text=&op=translate");
  // An ampersand in the language code must be encoded too, or it would begin a new query field.
  translator.TargetLanguage = "zh-CN&x";
  EXPECT_NE(translator.RequestAddress("").find("tl=zh-CN%26x&"), std::string::npos);
  QRVAutoTranslate::Settings() = saved;
}

TEST(AutomaticTranslator, TheTranslationIsEverythingAfterTheTag) {
  // For rows that are not found the third value is not compared, as TranslationOf leaves its
  // output alone.
  struct Case {
    const char *content;
    bool found;
    const char *translation;
  } cases[] = {{"TRANSLATION>x", true, "x"}, {"translation>Next >", true, "Next >"},
               {"translation>", true, ""},   {"translation", true, ""},
               {"x>y", false, ""},           {"translations>y", false, ""}};
  for (const Case &c : cases) {
    std::string translation;
    EXPECT_EQ(QRVAutoTranslate::TranslationOf(c.content, translation), c.found) << c.content;
    if (c.found) {
      EXPECT_EQ(translation, c.translation) << c.content;
    }
  }
}

// Records answers as "source|translation" and failure messages in order, so one comparison checks
// both halves of an answer.
class TranslatorInAPage : public LocalizerFixture {
protected:
  void SetUp() override {
    LocalizerFixture::SetUp();
    if (IsSkipped())
      return;
    translator = localizer_testing::ShowInWindow<QRVAutoTranslate>(window);
    translator->TranslationFound = [this](const std::string &s, const std::string &t) {
      found.push_back(s + "|" + t);
    };
    translator->TranslationFailed = [this](const std::string &m) { failures.push_back(m); };
  }
  std::shared_ptr<platform::DesktopWindow> window;
  std::shared_ptr<QRVAutoTranslate> translator;
  std::vector<std::string> found, failures;
};

TEST_F(TranslatorInAPage, ReportsThePagesSecondTextAreaWithTheSourceText) {
  translator->TargetLanguage = "de";
  EXPECT_FALSE(translator->IsEngineReady());
  translator->Translate("Open file");
  ASSERT_TRUE(testing::RunLoopUntil([&] { return !found.empty(); }, 30000));
  EXPECT_EQ(found, (std::vector<std::string>{"Open file|de:Open file"}));
  EXPECT_TRUE(translator->IsEngineReady());

  translator->Translate("EMPTY one");
  ASSERT_TRUE(testing::RunLoopUntil([&] { return found.size() == 2; }, 30000));
  // An empty area still sends the tag "translation>", so the answer arrives with an empty
  // translation.
  EXPECT_EQ(found.back(), "EMPTY one|");

  // A page with one text area gives nothing to read: the script stops after its start marker.
  ASSERT_TRUE(translator->ContentsReady());
  translator->Translate("NEVER");
  // ContentsReady is still true from the last answer and turns false at the new start marker,
  // which shows that the script began.
  ASSERT_TRUE(testing::RunLoopUntil([&] { return !translator->ContentsReady(); }, 30000));
  // Time for an answer to arrive if there were one; without it the unchanged count would prove
  // little.
  testing::RunLoopFor(200);
  EXPECT_EQ(found.size(), 2u);
  EXPECT_TRUE(failures.empty());
}

TEST_F(TranslatorInAPage, AnAddressThatIsNotSecureOrALoadThatFailsIsReported) {
  QRVAutoTranslate::Settings().BaseAddress = "http://translate.example";
  translator->Translate("x");
  // A refused address is reported inside Translate, so no event loop runs before this check.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("secure"), std::string::npos) << failures[0];

  // This address is allowed, being on this machine, but the port has no listener, so the failure
  // comes from the load and arrives later.
  QRVAutoTranslate::Settings().BaseAddress =
      "http://127.0.0.1:" + std::to_string(localizer_testing::FreeLoopbackPort());
  translator->Translate("x");
  ASSERT_TRUE(testing::RunLoopUntil([&] { return failures.size() == 2; }, 30000));
  EXPECT_NE(failures[1].find("could not be loaded"), std::string::npos) << failures[1];
  EXPECT_TRUE(found.empty());
}

// The page's address is the data folder's setting when "Studio.ini" names one: the built-in one
// (here a port nobody listens on) is not asked, and an http address the setting names elsewhere
// is refused as the built-in one would be.
TEST_F(TranslatorInAPage, TheStudioSettingNamesThePage) {
  const std::string page = QRVAutoTranslate::Settings().BaseAddress;
  QRVAutoTranslate::Settings().BaseAddress =
      "http://127.0.0.1:" + std::to_string(localizer_testing::FreeLoopbackPort());
  const platform::FolderItem ini = app->FrameworkPath().Child("Studio.ini");
  // The blanks around the value check that it is used trimmed.
  platform::WriteTextFile(ini, "[Addresses]\nTranslationPage= " + page + " \n");
  translator->TargetLanguage = "fr";
  // Compared up to "a", which leaves open how the blank after it is encoded.
  EXPECT_EQ(translator->RequestAddress("a b").rfind(page + "/?sl=auto&tl=fr&text=a", 0), 0u);
  translator->Translate("Save");
  // Waiting for either outcome ends a failed run at once and not after the full 30 seconds.
  ASSERT_TRUE(testing::RunLoopUntil([&] { return !found.empty() || !failures.empty(); }, 30000));
  EXPECT_EQ(found, (std::vector<std::string>{"Save|fr:Save"}));
  EXPECT_TRUE(failures.empty());

  platform::WriteTextFile(ini, "[Addresses]\nTranslationPage=http://translate.example\n");
  translator->Translate("x");
  ASSERT_EQ(failures.size(), 1u);
  // The message quotes the refused address, which proves it came from the file and not from
  // Settings().
  EXPECT_NE(failures[0].find("http://translate.example"), std::string::npos) << failures[0];
}

} // namespace
