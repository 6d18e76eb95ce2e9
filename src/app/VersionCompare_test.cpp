/*
 * Checks the update rules from the settings entry to the recorded result, without any network. The
 * comparison, the reading of an answer and the building of the address are run over small tables
 * of input, while the server setting is read from a real file in a temporary folder. The last test
 * makes three comparisons on one App, each building on the state the one before it left.
 */
#include "app/VersionCompare.h"

#include <gtest/gtest.h>

#include "app/App.h"
#include "platform/io/TextStream.h"
#include "testing/TestSupport.h"

namespace {

TEST(VersionCompare, NumericFieldsEndAtTheFirstDifference) {
  // "1.10.0" beats "1.9.0" because 10 is compared with 9 as a number, not as text. A minus sign or
  // an empty field is no number, and "1.5" has too few fields. The last case has twenty digits,
  // more than a 64-bit integer holds.
  struct Case {
    const char *running, *offered;
    bool newer;
  } cases[] = {
      {"1.4.3", "1.4.4", true},
      {"1.9.0", "1.10.0", true},
      {"1.4.3", "1.4.3", false},
      {"1.4.3", "1.3.9", false},
      {"1.4.3", "2.0.0", true},
      {"1.4.3", "1.5", false},
      {"1.4.3", "1.4.x", false},
      {"1.4.3", "1..4", false},
      {"1.4.3", " 1.4.10 ", true},
      {"1.4.3", "01.4.4", true},
      {"1.4.3", "1.04.3", false},
      {"1.4.3", "-1.4.4", false},
      {"1.4.3", "99999999999999999999.0.0", true},
  };
  for (const auto &c : cases)
    EXPECT_EQ(VersionCompare::IsNewer(c.running, c.offered), c.newer)
        << c.running << " vs " << c.offered;
}

TEST(VersionCompare, OfferIsTakenFromTheFirstMarker) {
  using VersionCompare::OfferedVersion;
  EXPECT_EQ(OfferedVersion("abc version={2.0.0} xyz"), "2.0.0");
  EXPECT_EQ(OfferedVersion("version={1.4.4"), "1.4.4");
  EXPECT_EQ(OfferedVersion("version={1.4version={9}"), "1.4");
  // An empty offer is still an offer; only a missing marker gives no value at all.
  EXPECT_EQ(OfferedVersion("version={}"), "");
  EXPECT_FALSE(OfferedVersion("<html>Proxy login</html>").has_value());
  EXPECT_FALSE(OfferedVersion("").has_value());
}

TEST(VersionCompare, UpdateAddressOnlyForWebServers) {
  using VersionCompare::UpdateFileAddress;
  EXPECT_EQ(UpdateFileAddress("https://updates.example.org"),
            "https://updates.example.org/update/update.version");
  EXPECT_EQ(UpdateFileAddress(" http://127.0.0.1:8080/ "),
            "http://127.0.0.1:8080/update/update.version");
  // Blank text, other schemes, a host without a scheme and a scheme without a host are all refused
  // with an empty address.
  for (const char *bad :
       {"", "   ", "file:///etc/passwd", "ftp://x.org", "updates.example.org", "https://"})
    EXPECT_EQ(UpdateFileAddress(bad), "") << bad;
}

TEST(VersionCompare, ServerComesFromTheStudioSettingsOnly) {
  testing::TempFolder dir;
  platform::FolderItem data = dir.Child("data");
  data.CreateFolder();
  // The folder exists but holds no settings file yet, which must read as no server and not as an
  // error.
  EXPECT_EQ(VersionCompare::UpdateServerURL(data), "");
  EXPECT_EQ(VersionCompare::UpdateServerURL(platform::FolderItem()), "");
  platform::WriteTextFile(data.Child("Studio.ini"),
                          "[Studio]\nUpdateServerURL = https://u.example.org\n");
  EXPECT_EQ(VersionCompare::UpdateServerURL(data), "https://u.example.org");
}

TEST(VersionCompare, RecordingKeepsTheStateWhenFieldCountsDiffer) {
  class App app;
  EXPECT_TRUE(VersionCompare::RecordComparison(app, "1.4.3", " 1.4.4 "));
  EXPECT_EQ(app.UpdateVersion(), "1.4.4");
  EXPECT_TRUE(app.UpdateAvailable());
  // Two fields against three can't be compared, so the 1.4.4 recorded above stays in place, flag
  // included.
  EXPECT_FALSE(VersionCompare::RecordComparison(app, "1.4.3", "1.5"));
  EXPECT_EQ(app.UpdateVersion(), "1.4.4");
  EXPECT_TRUE(app.UpdateAvailable());
  // The field counts match here, so the older offer is recorded and clears the flag.
  EXPECT_FALSE(VersionCompare::RecordComparison(app, "1.4.3", "1.3.9"));
  EXPECT_EQ(app.UpdateVersion(), "1.3.9");
  EXPECT_FALSE(app.UpdateAvailable());
}

} // namespace
