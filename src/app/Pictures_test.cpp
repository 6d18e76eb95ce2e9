#include "app/Pictures.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/Exceptions.h"
#include "platform/gui/Picture.h"
#include "platform/io/FolderItem.h"
#include "testing/TestSupport.h"

namespace {

class PictureAccessors : public ::testing::Test {
protected:
  void SetUp() override {
    testing::InitRuntimeOnce();
    Pictures::ResetForTesting();
    Pictures::SetLoader([this](const std::vector<std::string> &names) {
      asked.push_back(names);
      if (failure)
        throw platform::IOException("unreadable");
      return available ? std::make_shared<platform::Picture>(4, 4) : nullptr;
    });
  }
  void TearDown() override {
    Pictures::SetLoader(nullptr);
    Pictures::ResetForTesting();
  }
  std::vector<std::vector<std::string>> asked;
  bool available = true, failure = false;
};

TEST_F(PictureAccessors, KeepTheFirstPictureAndHandOutThatObject) {
  auto first = devices48disabled();
  ASSERT_TRUE(first);
  EXPECT_EQ(devices48disabled(), first);
  EXPECT_NE(devices48(), first);
  EXPECT_EQ(asked,
            (std::vector<std::vector<std::string>>{{"devices48disabled.png"}, {"devices48.png"}}));
}

TEST_F(PictureAccessors, FileNamesKeepTheCaseAndVariantsComeBaseFirst) {
  Stripe20();
  Cube_20();
  documentopen();
  maintenanceicon();
  EXPECT_EQ(asked, (std::vector<std::vector<std::string>>{
                       {"Stripe20.png"},
                       {"Cube_20.png"},
                       {"documentopen.png", "documentopen@2x.png", "documentopen@3x.png"},
                       {"maintenanceicon.png"}}));
}

TEST_F(PictureAccessors, NothingKeptIsTriedAgainOnEveryCall) {
  available = false;
  EXPECT_FALSE(serveroffline());
  EXPECT_FALSE(serveroffline());
  failure = true;
  EXPECT_THROW(serveroffline(), platform::IOException);
  failure = false;
  available = true;
  auto kept = serveroffline();
  ASSERT_TRUE(kept);
  available = false; // whatever happens to the files now, the kept picture stays
  EXPECT_EQ(serveroffline(), kept);
  EXPECT_EQ(asked.size(), 4u);
}

TEST(PictureResources, EveryPictureShipsAndLoadsWithItsVariants) {
  testing::InitRuntimeOnce();
  const auto &all = Pictures::All();
  ASSERT_EQ(all.size(), 93u);
  std::set<std::string> names;
  size_t withVariants = 0;
  for (const auto &info : all) {
    names.insert(info.Name);
    withVariants += info.HasVariants;
  }
  EXPECT_EQ(names.size(), 93u);
  EXPECT_EQ(withVariants, 15u);

  // The real loader finds the pictures in the resources folder.
  testing::ScopedEnv resources("ZENTAVO_RESOURCES", ZS_SOURCE_DIR "/resources");
  Pictures::SetLoader(nullptr);
  Pictures::ResetForTesting();
  platform::FolderItem folder = platform::FolderItem(ZS_SOURCE_DIR).Child("resources/pictures");
  for (const auto &info : all) {
    for (const std::string &file : Pictures::FileNames(info))
      EXPECT_TRUE(folder.Child(file).Exists()) << file;
  }
  auto logo = slogo128();
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->Width(), 128);
  EXPECT_EQ(logo->ImageCount(), 1u);
  auto open = documentopen();
  ASSERT_TRUE(open);
  EXPECT_EQ(open->ImageCount(), 3u);
  EXPECT_DOUBLE_EQ(open->BestImageForScale(2)->ScaleFactor(), 2.0);
  EXPECT_EQ(slogo128(), logo);
  // Our own drawing: the logo is opaque in the middle and clear in its corner.
  EXPECT_EQ(logo->PixelAt(64, 64).Alpha, 0);
  EXPECT_EQ(logo->PixelAt(0, 0).Alpha, 255);
  Pictures::ResetForTesting();
}

} // namespace
