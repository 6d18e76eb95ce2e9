/*
 * Keeps the signing windows' settings in one state object shared by the whole process, which the
 * static accessors read and write. For the data folder and the language an empty value means
 * unset: the getter then asks the application on each call, and uses a fixed fallback if that
 * throws a RuntimeException.
 */
#include "signing/SigningSettings.h"

#include "app/App.h"
#include "platform/core/Exceptions.h"
#include "platform/sys/Launch.h"

namespace {
// Two minutes for keytool and ten for jarsigner: 120000 and 600000 milliseconds.
constexpr int kKeytoolTimeoutMs = 2 * 60 * 1000;
constexpr int kJarsignerTimeoutMs = 10 * 60 * 1000;
constexpr const char *kGuideAddress =
    "https://developer.android.com/guide/app-bundle?utm_source=android-studio";

// The initial values here are also what Reset returns to, so a new setting needs its default in
// this struct.
struct State {
  int keytoolMs = kKeytoolTimeoutMs;
  int jarsignerMs = kJarsignerTimeoutMs;
  std::string guide = kGuideAddress;
  std::function<void(const std::string &)> launcher;
  platform::FolderItem data;
  std::string language;
};
// Built on first use, so a call made during static initialisation elsewhere still finds the
// defaults in place.
State &S() {
  static State s;
  return s;
}
} // namespace

int SigningSettings::KeytoolTimeoutMs() {
  return S().keytoolMs;
}
void SigningSettings::SetKeytoolTimeoutMs(int ms) {
  S().keytoolMs = ms;
}
int SigningSettings::JarsignerTimeoutMs() {
  return S().jarsignerMs;
}
void SigningSettings::SetJarsignerTimeoutMs(int ms) {
  S().jarsignerMs = ms;
}

std::string SigningSettings::GuideAddress() {
  return S().guide;
}
void SigningSettings::SetGuideAddress(std::string address) {
  S().guide = std::move(address);
}

void SigningSettings::OpenAddress(const std::string &address) {
  // An empty function means no launcher, so setting one brings back the desktop's browser.
  if (S().launcher)
    S().launcher(address);
  else
    platform::ShowURL(address);
}
void SigningSettings::SetAddressLauncher(std::function<void(const std::string &)> launcher) {
  S().launcher = std::move(launcher);
}

platform::FolderItem SigningSettings::DataFolder() {
  if (!S().data.IsEmpty())
    return S().data;
  try {
    return App().FrameworkPath();
  } catch (const platform::RuntimeException &) {
    return {}; // no application object: no localisation files
  }
}
void SigningSettings::SetDataFolder(platform::FolderItem folder) {
  S().data = std::move(folder);
}

void SigningSettings::SetLanguage(std::string code) {
  S().language = std::move(code);
}

std::string SigningSettings::Language() {
  if (!S().language.empty())
    return S().language;
  try {
    return App().Language();
  } catch (const platform::RuntimeException &) {
    return "en-us";
  }
}

void SigningSettings::Reset() {
  S() = State{};
}
