// The signing window's signing half: the release bundle (or APK) that the native build left is
// signed in place by jarsigner and then renamed to its signed name.
#include "app/GlobalFunctions.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/TextField.h"
#include "platform/io/ReplaceFile.h"
#include "signing/SigningSettings.h"
#include "signing/SigningTools.h"
#include "signing/winGenerateSigned.h"

namespace {
constexpr const char *kWriteFailed =
    "There was an error writing to this path. Please save the file to a writable path.";

// What differs between signing a bundle and signing an APK. Sign and SigningEnded each pick the
// entry from the same apk flag, so the names and messages of one run belong together.
struct Kind {
  const char *folder;                            // under outputs
  const char *input, *signedName, *scriptPrefix; // file names
  const char *failedKey, *failedText, *doneKey;  // messages
};
constexpr Kind kBundle{"bundle",       "app-release.aab",    "app-release-signed.aab",
                       "sign-bundle-", "BundleFailedtoSign", "Bundle Failed to Sign",
                       "BundleSigned"};
constexpr Kind kApk{
    "apk",           "app-release-unsigned.apk", "app-release-signed.apk",  "sign-apk-",
    "FailedAPKSign", "APK Failed to Sign",       "BundleSignedSuccessfully"};

} // namespace

// Platform is filled in before the checks, so a refused build directory or app name still returns
// it, with Project and Outputs left empty. Callers must test for that before using either folder.
winGenerateSigned::ProjectPaths winGenerateSigned::PathsFor(const NativeBuildFields &fields) {
  ProjectPaths paths;
  paths.Platform = platform::Lowercase(fields.Platform);
  const std::string &app = fields.AppName;
  // The app name comes from a project file: it names one folder inside the build folder, never
  // a path that leads elsewhere.
  if (fields.BuildDirectory.empty() || app.empty() || app == "." || app == ".." ||
      app.find('/') != std::string::npos)
    return paths;
  // With the build directory /b and the app MyApp, Project is /b/MyApp and Outputs is
  // /b/MyApp/platforms/android/app/build/outputs.
  paths.Project =
      platform::FolderItem(SigningTools::AbsolutePath(fields.BuildDirectory)).Child(app);
  paths.Outputs = paths.Project.Child("platforms")
                      .Child("android")
                      .Child("app")
                      .Child("build")
                      .Child("outputs");
  return paths;
}

bool winGenerateSigned::WriteToFile(const platform::FolderItem &file, const std::string &text) {
  if (file.IsEmpty())
    return false;
  // The leading :: reaches the global function. Without it the name would find this method, which
  // would call itself without end.
  if (::WriteToFile(file, text))
    return true;
  platform::MessageBox(kWriteFailed);
  return false;
}

void winGenerateSigned::btnSignAAB_Pressed() {
  Sign(false);
}

void winGenerateSigned::btnSignAPK_Pressed() {
  Sign(true);
}

void winGenerateSigned::Sign(bool apk) {
  if (tool_.IsRunning())
    return;
  const Kind &kind = apk ? kApk : kBundle;
  // Row 0 is the prompt, so only rows from 1 on hold an alias; a menu without a selection is
  // refused here too.
  if (pmAlias_->SelectedRowIndex() < 1) {
    platform::MessageBox(Localized("AliasNotFound", "An Alias was not selected."));
    return;
  }
  if (SigningTools::AliasLooksLikeOption(pmAlias_->SelectedRowValue())) {
    platform::MessageBox(Localized("AliasIsOption", SigningTools::kAliasIsOptionText));
    return;
  }
  const ProjectPaths paths = PathsFor(CurrentNativeBuild());
  auto notFoundApk = [this] {
    return Localized("UnsignedAPKNotFound", "An unsigned APK for this release was not found.");
  };
  // PathsFor leaves Project empty for fields it refuses. Otherwise the build directory and the
  // outputs folder of this kind must both exist already, as nothing here creates them.
  if (paths.Project.IsEmpty() || !paths.Project.Parent().IsFolder() ||
      !paths.Outputs.Child(kind.folder).IsFolder()) {
    platform::MessageBox(apk ? notFoundApk()
                             : Localized("BuildBundleBeforeSign",
                                         "Build a Production Release of the application before "
                                         "attempting to sign the application bundle."));
    return;
  }
  const platform::FolderItem release = paths.Outputs.Child(kind.folder).Child("release");
  const platform::FolderItem input = release.Child(kind.input);
  if (!release.IsFolder() || !input.Exists() || input.IsFolder()) {
    platform::MessageBox(apk ? notFoundApk()
                             : Localized("UnsignedAppBundleNotFound",
                                         "An unsigned App Bundle for this release was not found."));
    return;
  }

  const std::string storePassword = txtKeyStorePassword_->Text();
  // One reading of the key password decides both the -keypass option in argv and the variable in
  // secrets, so the command does not name a variable that is unset.
  const std::string keyPassword = txtKeyPassword_->Text();
  const std::vector<std::string> argv = SigningTools::SignArguments(
      txtKeystorePath_->Text(), input.NativePath(), platform::Trim(pmAlias_->SelectedRowValue()),
      !keyPassword.empty());
  // The script names the password variables; the passwords themselves never reach a file.
  const platform::FolderItem script =
      paths.Project.Child(std::string(kind.scriptPrefix) + paths.Platform + ".sh");
  // The bundle run starts jarsigner from argv, so an unwritten script does not stop it. The APK
  // run executes the script itself and cannot go on without it.
  const bool written = WriteToFile(script, SigningTools::CommandLine(argv));
  if (apk && !written) {
    platform::MessageBox(Localized(kind.failedKey, kind.failedText));
    return;
  }

  std::map<std::string, std::string> secrets{{SigningTools::kStorePasswordVariable, storePassword}};
  if (!keyPassword.empty())
    secrets[SigningTools::kKeyPasswordVariable] = keyPassword;
  HoldButtons();
  // The callback runs when the tool ends, after Sign may have returned, so input is captured by
  // value. The apk flag is carried along to pick the same Kind again.
  tool_.Start(apk ? std::vector<std::string>{"bash", script.NativePath()} : argv, secrets,
              SigningSettings::JarsignerTimeoutMs(),
              [this, apk, input](const ToolRun::Outcome &outcome) {
                held_.Release();
                SigningEnded(apk, input, outcome);
              });
}

void winGenerateSigned::SigningEnded(bool apk, const platform::FolderItem &input,
                                     const ToolRun::Outcome &outcome) {
  const Kind &kind = apk ? kApk : kBundle;
  // Nothing is renamed after a timeout: the input keeps its first name.
  if (outcome.TimedOut) {
    platform::MessageBox(
        Localized("JarsignerTimedOut", "jarsigner did not finish in time and was stopped."));
    return;
  }
  // A successful exit and the marker are both required: output with the marker but exit code 2
  // fails, and so does exit code 0 without it.
  if (!outcome.Succeeded() ||
      outcome.Output.find(SigningTools::kSignedMarker) == std::string::npos) {
    std::string message = Localized(kind.failedKey, kind.failedText);
    // When the tool did not start, the start error is the reason and the output is not searched.
    // If the source used gives no text, the message has only its general sentence.
    std::string why =
        outcome.StartError.empty()
            ? SigningTools::LineFrom(outcome.Output, SigningTools::kJarsignerErrorMarker)
            : outcome.StartError;
    if (!why.empty())
      message += "\n\n" + why;
    platform::MessageBox(message);
    return;
  }
  // jarsigner signed the input in place; it now takes the signed name, replacing an older file.
  // The older bundle is freed in the background: a plain rename over it held the window for a
  // quarter of a second with a 200 MB bundle.
  const platform::FolderItem signedFile = input.Parent().Child(kind.signedName);
  try {
    // A folder under the signed name is turned into an exception that the catch below handles, so
    // it gets the same message as a failed move.
    if (signedFile.IsFolder())
      throw platform::IOException("\"" + signedFile.NativePath() + "\" is a folder");
    platform::MoveReplacing(input, signedFile);
  } catch (const platform::RuntimeException &e) {
    platform::MessageBox(Localized("SignedFileNotRenamed",
                                   "The file was signed, but it could not be renamed to its "
                                   "signed name. It stays under its first name.") +
                         "\n\n" + e.Message());
    return;
  }
  platform::MessageBox(Localized(kind.doneKey, "Bundle Signed Successfully"));
}

void winGenerateSigned::btnViewOutputs_Pressed() {
  if (SigningTools::AliasLooksLikeOption(pmAlias_->SelectedRowValue())) {
    platform::MessageBox(Localized("AliasIsOption", SigningTools::kAliasIsOptionText));
    return;
  }
  const ProjectPaths paths = PathsFor(CurrentNativeBuild());
  // Outputs is empty when PathsFor refused the build directory or the app name.
  if (paths.Outputs.IsEmpty())
    return;
  const platform::FolderItem bundle = paths.Outputs.Child("bundle");
  if (bundle.IsFolder())
    RevealFolderItem(bundle);
}
