// Page 3 of the main page panel, the native application builder: the heading band with the
// read-only mirrors of the application's folder, name and identifier and the target platforms,
// the two plug-in lists with the buttons between them, the shell's output and command field, the
// project buttons, the hidden tool-version group and the configuration editor.
#include <algorithm>

#include "editor/control/CodeEditField.h"
#include "mainwindow/layout/PageControls.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/GroupBox.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/SegmentedButton.h"
#include "platform/gui/TextArea.h"

using namespace mainwindow_layout;
using namespace platform;

// Four rows carry options of the plug-in add command after the package name.
const char *const winMain::kAvailablePlugins = R"ROWS(aerogear-cordova-crypto
aerogear-cordova-geo
aerogear-cordova-oauth2
aerogear-cordova-otp
appsflyer
bf-cordova-open-native-settings
blinkid-cordova
buildfire-cordova-plugin-calendar
cocoon-plugin-inapps-common
cocoon-plugin-ads-ios-mopub-unityads
com-intel-security-cordova-plugin
com.intel.xapkreader
com.paypal.cordova.mobilesdk
cordova-plugin-appsflyer-sdk
cordova-android-googlepay-issuer
cordova-android-scrollbar
cordova-apple-wallet
cordova-banner-notification
cordova-base64-image-saver
cordova-blinkup-plugin
cordova-common-registerusernotificationsettings-npm
cordova-fabric-plugin-sg
cordova-hot-code-push-cli
cordova-hot-code-push-local-dev-addon
cordova-hot-code-push-plugin
cordova-hot-code-push-plugin-wxl
cordova-iov-plugin-wechat
cordova-launch-review
cordova-mirtech-plugin-universal-links
cordova-native-gestures
cordova-nsr-plugin-v2
cordova-open
cordova-plugin-1password
cordova-plugin-3dtouch
cordova-plugin-actionsheet
cordova-plugin-adhoc
cordova-plugin-admob-tomitank
cordova-plugin-admobpro --save --variable PLAY_SERVICES_VERSION=16.0.0 --variable ADMOB_APP_ID="__your_admob_app_id___"
cordova-plugin-advanced-http
cordova-plugin-advanced-http-2
cordova-plugin-alipay-v2
cordova-plugin-android-fingerprint-auth
cordova-plugin-android-tv
cordova-plugin-android-update
cordova-plugin-antplus
cordova-plugin-apiai
cordova-plugin-app-config
cordova-plugin-app-event
cordova-plugin-app-icon-changer
cordova-plugin-app-scope
cordova-plugin-appavailability
cordova-plugin-armsoft-datepicker
cordova-plugin-armsoft-mfilechooser
cordova-plugin-audioinput
cordova-plugin-background-app
cordova-plugin-background-geolocation
cordova-plugin-background-mode
cordova-plugin-background-upload
cordova-plugin-backlight
cordova-plugin-badge
cordova-plugin-baidu-ocr
cordova-plugin-baidumobstatistics
cordova-plugin-barcodescanner
cordova-plugin-battery-status
cordova-plugin-billing
cordova-plugin-ble-central
cordova-plugin-ble-peripheral
cordova-plugin-bluetooth-serial2
cordova-plugin-bluetoothle
cordova-plugin-brightness
cordova-plugin-broadcaster_external_support
cordova-plugin-browsersync
cordova-plugin-buildinfo
cordova-plugin-calendar
cordova-plugin-camera
cordova-plugin-camera-roll-location
cordova-plugin-canvas2image
cordova-plugin-certificates
cordova-plugin-chrome-apps-alarms
cordova-plugin-chrome-apps-i18n
cordova-plugin-chrome-apps-identity
cordova-plugin-chrome-apps-idle
cordova-plugin-chrome-apps-iossocketscommon
cordova-plugin-chrome-apps-navigation
cordova-plugin-chrome-apps-notifications
cordova-plugin-chrome-apps-proxy
cordova-plugin-chrome-apps-socket
cordova-plugin-chrome-apps-sockets-tcpserver
cordova-plugin-chrome-apps-sockets-udp
cordova-plugin-chrome-apps-system-display
cordova-plugin-chrome-apps-system-storage
cordova-plugin-clipboard
cordova-plugin-cognex-mx1000-scanner
cordova-plugin-compile-time
cordova-plugin-console
cordova-plugin-contacts
cordova-plugin-country
cordova-plugin-curve25519
cordova-plugin-customurlscheme --variable URL_SCHEME=mycoolapp
cordova-plugin-datetimepicker
cordova-plugin-decimal-keyboard-wkwebview
cordova-plugin-delete-launch-screen-cache
cordova-plugin-device
cordova-plugin-device-motion
cordova-plugin-device-mrdo
cordova-plugin-device-orientation
cordova-plugin-dialogs
cordova-plugin-dns
cordova-plugin-document-contract
cordova-plugin-document-viewer
cordova-plugin-ebw-zip
cordova-plugin-email
cordova-plugin-email-composer
cordova-plugin-empatica-device
cordova-plugin-enable-multidex
cordova-plugin-exit
cordova-plugin-facebook4 --variable APP_ID="123456789" --variable APP_NAME="myApplication"
cordova-plugin-fcm
cordova-plugin-feature-detection
cordova-plugin-file
cordova-plugin-file-downloader
cordova-plugin-file-opener2
cordova-plugin-file-transfer
cordova-plugin-file-transfer-ios-fix
cordova-plugin-fileopener
cordova-plugin-fingerprint-aio
cordova-plugin-firebase
cordova-plugin-firebase-analytics
cordova-plugin-firebase-authentication
cordova-plugin-firebase-ml-kit-barcode-scanner
cordova-plugin-firebase-mlvision
cordova-plugin-firebase-performance
cordova-plugin-firestore
cordova-plugin-flashlight
cordova-plugin-fonts
cordova-plugin-foxitpdf
cordova-plugin-fullscreen
cordova-plugin-ga
cordova-plugin-geolocation
cordova-plugin-globalization
cordova-plugin-googlemaps
cordova-plugin-gyroscope
cordova-plugin-headsetdetection
cordova-plugin-hidden-statusbar-overlay
cordova-plugin-image-picker
cordova-plugin-image-resizer
cordova-plugin-impac-inapppayment
cordova-plugin-inappbrowser
cordova-plugin-inappbrowser-popup-bridge
cordova-plugin-inappbrowser-url-scheme
cordova-plugin-indexeddb-async
cordova-plugin-insomnia
cordova-plugin-instagram-salesfloor
cordova-plugin-intent-list
cordova-plugin-ios-localized-strings
cordova-plugin-ios-microphone-permissions
cordova-plugin-iospreferences
cordova-plugin-iosrtc
cordova-plugin-iphone-x-viewport-fix
cordova-plugin-jabberwocky-head-tracking-ios
cordova-plugin-jcore
cordova-plugin-jointag-proximity
cordova-plugin-jsonstore
cordova-plugin-kaer
cordova-plugin-keyboard
cordova-plugin-keychain-touch-id
cordova-plugin-kiosk-launcher
cordova-plugin-kunder-accountmanager
cordova-plugin-lifecycle
cordova-plugin-listpicker
cordova-plugin-lnsoft-facerecognition
cordova-plugin-local-notification-fixed
cordova-plugin-local-notifications
cordova-plugin-logtofile
cordova-plugin-mapbox --variable ACCESS_TOKEN=your.access.token
cordova-plugin-market
cordova-plugin-media
cordova-plugin-media-capture
cordova-plugin-minify-code
cordova-plugin-mixpanel-remove-watchkit
cordova-plugin-ms-adal-is-back
cordova-plugin-ms-adal-ns-ccm
cordova-plugin-ms-azure-mobile-apps
cordova-plugin-ms-intune-mam
cordova-plugin-msal
cordova-plugin-nabto
cordova-plugin-native-keyboard
cordova-plugin-nativestorage
cordova-plugin-nearby-connections
cordova-plugin-network-information
cordova-plugin-networkactivityindicator
cordova-plugin-newton
cordova-plugin-nslookup
cordova-plugin-nuance
cordova-plugin-okhttp
cordova-plugin-onegini
cordova-plugin-openalpr
cordova-plugin-ortoo-safariviewcontroller
cordova-plugin-os-theme
cordova-plugin-otp-auto-verification
cordova-plugin-parse-pushhandler
cordova-plugin-passbook
cordova-plugin-pebblecode-ble-central
cordova-plugin-permission
cordova-plugin-phone-call
cordova-plugin-pm80-scanner
cordova-plugin-printer
cordova-plugin-privacyscreen
cordova-plugin-purchase
cordova-plugin-qrscanner
cordova-plugin-raygun-native
cordova-plugin-repro
cordova-plugin-rollbar
cordova-plugin-salesforce-snapins
cordova-plugin-scheduler
cordova-plugin-screen-orientation
cordova-plugin-screenevents
cordova-plugin-scrypt
cordova-plugin-secure-storage-android10
cordova-plugin-service-worker-geofencing
cordova-plugin-smaato
cordova-plugin-smslog
cordova-plugin-smsreceivers
cordova-plugin-speechrecognition
cordova-plugin-spinner
cordova-plugin-splashscreen
cordova-plugin-statusbar
cordova-plugin-streaming-media
cordova-plugin-tag-manager
cordova-plugin-tiles
cordova-plugin-touch-id
cordova-plugin-trezor
cordova-plugin-tts
cordova-plugin-tts-advanced
cordova-plugin-twilio-chat
cordova-plugin-twilio-common
cordova-plugin-twitter-connect-wkwebview
cordova-plugin-ui-sounds
cordova-plugin-um-share
cordova-plugin-unity
cordova-plugin-velda-devicefeedback
cordova-plugin-vibration
cordova-plugin-web-share
cordova-plugin-webserver-enhanced
cordova-plugin-websql
cordova-plugin-websql-async
cordova-plugin-webview-switch
cordova-plugin-weibo
cordova-plugin-whitelist
cordova-plugin-wifi-manager
cordova-plugin-wkwebview-engine
cordova-plugin-wkwebview-file-xhr
cordova-plugin-x-socialsharing
cordova-plugin-x-toast
cordova-plugin-yanap
cordova-plugin-zeroconf-zz
cordova-plugin-zoom-control-2
cordova-rds-plugin-x-toast
cordova-safe
cordova-saveb64-image
cordova-sms-plugin
cordova-spotify
cordova-spotify-oauth
cordova-sqlcipher-adapter
cordova-sqlite-evcore-extbuild-free
cordova-sqlite-ext
cordova-sqlite-legacy-build-support
cordova-sqlite-storage
cordova-sqlite-utility
cordova-team-viewer
cordova-template-f7-beautiful
cordova-twitter
cordova-volume-control
cordova.plugins.diagnostic
cordova-plugin-urlhandler
customer-header-inappbrowser
es6-promise-plugin
ethers-cordova
firebase-vision
komed-cordova-call
lowladb-cordova
nodejs-mobile-cordova
onesignal-cordova-plugin-windows
phonegap-app-star-track
phonegap-nfc
phonegap-plugin-barcodescanner
phonegap-plugin-multiview
phonegap-plugin-push-apn
pspdfkit-cordova-android
pushwoosh-pgb-plugin
rds-contentsync
skwas-cordova-plugin-datetimepicker
urbanairship-gimbal-bridge-cordova)ROWS";

namespace {

// Makes a captioned group on page 3 of TabPanel2; the page counts from 1 here and Make turns it
// into index 2. With only the left and top edges anchored, the group keeps its size when the page
// is resized. Make the group before its contents, because they take its pointer as their parent.
std::shared_ptr<GroupBox> Group(winMain &w, const char *name, int left, int top, int width,
                                int height, int tab, const char *caption) {
  auto g = Make<GroupBox>(w, name, w.TabPanel2, 3, left, top, width, height, "LT", tab);
  g->SetCaption(caption);
  return g;
}

// Places a list inside a group, with left and top given in window coordinates, not relative to the
// group. Page 0 becomes index -1, since a group has no pages. The list is anchored on all four
// edges, so it follows the group's size; both groups used here are fixed, so the list keeps its
// 335 pixels of width until a group's anchors are changed.
std::shared_ptr<ListBox> PluginList(winMain &w, const char *name, const Parent &group, int left,
                                    int top, int height, int tab) {
  auto l = Make<ListBox>(w, name, group, 0, left, top, 335, height, "LTRB", tab);
  // With fixed row heights these 22 pixels hold for all rows, so a larger list font has to fit
  // into them or this value must grow too.
  l->SetDefaultRowHeight(22);
  // One line per row: the toolkit measures one row, not each of the hundreds.
  l->SetFixedRowHeights(true);
  return l;
}

// The arrows between the lists, enabled by the lists' selections.
std::shared_ptr<PushButton> MoveButton(winMain &w, const char *name, int top, int tab,
                                       const char *caption) {
  // The button fills the gap between the two plug-in groups: the left group ends at 11 + 350 = 361
  // and the right one begins at 455, so a button from 373 to 443 leaves 12 pixels on both sides.
  // Moving or widening a group means changing 373 or 70 as well.
  auto b = Button(w, name, w.TabPanel2, 3, 373, top, 70, 48, "LT", tab, caption);
  b->SetFontSize(24);
  // Nothing is selected while the page is being built, so an arrow would have no row to act on
  // yet.
  b->SetEnabled(false);
  return b;
}

// Initial rows as one text: rows separated by line ends, no line end after the last.
void AddInitialRows(ListBox &list, const std::string &text) {
  // Splits the text at line ends and collects the rows before the list sees them. For "a\nb", with
  // length 3, the first pass takes 0 to 1 and moves to 2, the second takes 2 to 3 and moves to 4,
  // which ends the loop. Because the condition is <= and not <, an empty text gives one empty row
  // and a line end after the last row gives an extra empty one.
  std::vector<std::vector<std::string>> rows;
  for (size_t at = 0; at <= text.size();) {
    // When no line end is left, find returns npos, the largest size_t; min brings it down to the
    // text length, so the last row ends there and at + 1 cannot wrap round to 0 and restart the
    // loop.
    size_t end = std::min(text.find('\n', at), text.size());
    // Each row is a vector with a single cell, so the whole line, spaces included, lands in the
    // first column.
    rows.push_back({text.substr(at, end - at)});
    at = end + 1;
  }
  // All rows go over in one call, so the list is extended once and not hundreds of times.
  list.AddRows(rows);
}

// Makes a button in the same column as the arrows, 373 to 443, but only 22 high, and hides it. The
// two made this way sit below the arrows, at 405 and 451, clear of pbRemove, which ends at 345 +
// 48 = 393. They are still full members of the page with their own tab index, so showing one needs
// no further layout.
std::shared_ptr<PushButton> HiddenButton(winMain &w, const char *name, int top, int tab,
                                         const char *caption) {
  auto b = Button(w, name, w.TabPanel2, 3, 373, top, 70, 22, "LT", tab, caption);
  b->SetVisible(false);
  return b;
}

// Fixes the page and the left and top anchoring for plain labels, so these keep their place and
// size when the page is resized. Labels inside a group call TextLabel directly, because they need
// another parent.
std::shared_ptr<Label> PageLabel(winMain &w, const char *name, int left, int top, int width,
                                 int height, int tab, const char *text, const char *tooltip = "") {
  return TextLabel(w, name, w.TabPanel2, 3, left, top, width, height, "LT", tab, text, tooltip);
}

// Makes a field that shows a value without letting the user edit it here. Its text has to be set
// from code, and a change to the value elsewhere reaches the field only if that code writes it
// again.
std::shared_ptr<TextField> Mirror(winMain &w, const char *name, int left, int top, int width,
                                  int tab) {
  auto f = Field(w, name, w.TabPanel2, 3, left, top, width, 25, "LT", tab);
  f->SetReadOnly(true);
  return f;
}

} // namespace

// Runs early, in the second batch, and puts its labels straight onto TabPanel2, so that panel must
// already exist. With a null parent Make would add them to the window itself and they would not
// belong to page 3.
void winMain::CreateBuildPageNotices() {
  lblBuildAdvisoryNotice =
      PageLabel(*this, "lblBuildAdvisoryNotice", 20, 217, 528, 35, 27,
                "The above settings may be changed from the main application settings panel.");
  lblBuildAdvisoryNotice->SetItalic(true);
  lblBuildAdvisoryNotice->SetMultiline(true);
  // Shown by the platform choice while "iOS" is chosen.
  lblPlatformNotAvailable = PageLabel(*this, "lblPlatformNotAvailable", 497, 710, 303, 19, 66,
                                      "Selected Platform Unavailable on this System");
  // The label takes the left edge and width of the two project buttons, 497 and 303, and lies
  // below them: the lower button ends at 647 + 25 = 672 and the label starts at 710.
  lblPlatformNotAvailable->SetFontSize(11);
  lblPlatformNotAvailable->SetMultiline(true);
  lblPlatformNotAvailable->SetTextAlignment(TextAlignments::Center);
  lblPlatformNotAvailable->SetVisible(false);
}

// Makes the group first, then the list inside it, then fills the list, since each step uses the
// member set by the one before. The rows are loaded here once, so the list is complete before any
// later batch runs.
void winMain::CreateAvailablePluginsGroup() {
  grpAvailableCordovaPlugins = Group(*this, "grpAvailableCordovaPlugins", 11, 278, 350, 314, 30,
                                     "Available Cordova Plugins");
  // Inside the group the list leaves 7 pixels on the left, 21 above for the caption, 361 - 353 = 8
  // on the right and 592 - 582 = 10 below.
  lstAvailablePlugins =
      PluginList(*this, "lstAvailablePlugins", grpAvailableCordovaPlugins, 18, 299, 283, 0);
  lstAvailablePlugins->SetFontSize(11);
  // The list shows each row's text as it stands, options included. Code that needs only the
  // package name must cut at the first space: the row "cordova-plugin-customurlscheme --variable
  // URL_SCHEME=mycoolapp" is not a name as a whole.
  AddInitialRows(*lstAvailablePlugins, kAvailablePlugins);
}

// Makes grpPlugins without its list. The list follows in CreateBuildPageProjectAndShell, one batch
// later, so the two calls must keep this order.
void winMain::CreateBuildPageFolderAndPluginsGroup() {
  txtBuildDirectory = Mirror(*this, "txtBuildDirectory", 20, 142, 521, 3);
  lblNativeBuildDirectory =
      PageLabel(*this, "lblNativeBuildDirectory", 20, 119, 389, 20, 4, "Build Directory");
  grpPlugins =
      Group(*this, "grpPlugins", 455, 250, 350, 345, 19, "Plugins Included In Project Build");
}

// Makes the bulk of page 3 and depends on grpPlugins from the batch before. The order of creation
// is not the tab order: every control gets its tab index as an argument, so InputField, made
// second, has 20 while chkPlatforms0 has 0 within its group. When adding a control, choose the
// index on purpose and keep parents ahead of their children.
void winMain::CreateBuildPageProjectAndShell() {
  // No rows are added here, unlike in the list of available plug-ins, so the list starts empty.
  // Its margins within grpPlugins match the other list's on the left, right and bottom: 7, 8 and
  // 10 pixels.
  lstPluginsInUse = PluginList(*this, "lstPluginsInUse", grpPlugins, 462, 275, 310, 1);
  // The field is anchored at the bottom and OutputArea at top and bottom, so they work as a pair.
  // The output ends at 617 + 248 = 865, one pixel above this field. If the page grows by 90, the
  // output becomes 338 high and the field moves down to 956, with the gap unchanged.
  InputField = Field(*this, "InputField", TabPanel2, 3, 11, 866, 480, 22, "LB", 20);
  InputField->SetFontSize(12);
  pbAdmin_AddPlugins = HiddenButton(*this, "pbAdmin_AddPlugins", 405, 22, "Add Plgs");
  lblApplicationIdentifier = PageLabel(
      *this, "lblApplicationIdentifier", 325, 168, 223, 20, 23, "Application Identifier \u2753",
      "Reverse domain application identifier (com.domain.appname)");
  lblApplicationBuildName =
      PageLabel(*this, "lblApplicationBuildName", 20, 168, 247, 20, 24, "Application Name \u2753",
                "The name of the final installed application.");
  txtAppName = Mirror(*this, "txtAppName", 20, 191, 230, 25);
  // This field ends at 325 + 216 = 541, in line with txtBuildDirectory at 20 + 521, which leaves
  // 11 pixels before grpDevices at 552.
  txtReverseDomain = Mirror(*this, "txtReverseDomain", 325, 191, 216, 26);
  txtReverseDomain->SetHint("com.domain.appname");
  // The two project buttons are stacked with 4 pixels between them: the first ends at 618 + 25 =
  // 643 and the second starts at 647.
  PushButton1 = Button(*this, "PushButton1", TabPanel2, 3, 497, 618, 303, 25, "LT", 28,
                       "Generate Project Code");
  pbPreCompileProject = Button(*this, "pbPreCompileProject", TabPanel2, 3, 497, 647, 303, 25, "LT",
                               29, "Pre-Compile Project");
  pbAdd = MoveButton(*this, "pbAdd", 290, 31, "->");
  pbRemove = MoveButton(*this, "pbRemove", 345, 32, "<-");
  // The group must be made before the three platform options, which read grpDevices as their
  // parent. They are placed in window coordinates; the last ends at 725 + 75 = 800, just inside
  // the group's right edge at 552 + 250 = 802.
  grpDevices = Group(*this, "grpDevices", 552, 143, 250, 92, 12, "Target Devices / Platforms");
  chkPlatforms0 =
      Option(*this, "chkPlatforms0", grpDevices, 0, 565, 182, 84, 20, 0, "Android", true);
  chkPlatforms1 = Option(*this, "chkPlatforms1", grpDevices, 0, 657, 182, 55, 20, 1, "iOS", true);
  chkPlatforms2 =
      Option(*this, "chkPlatforms2", grpDevices, 0, 725, 182, 75, 20, 7, "Electron", false);
  // The group covers 608 to 688 in the same column as OutputArea, which starts at 617 and has the
  // same left edge and width. The two share this space, so the group is hidden and the output
  // takes it. Anyone who shows the group must first move or shorten the output.
  grpAndroidDevelopment =
      Group(*this, "grpAndroidDevelopment", 11, 608, 480, 80, 33, "Android Development");
  grpAndroidDevelopment->SetVisible(false);
  // The tool-version probe replaces the "-".
  lblCordovaVersion = TextLabel(*this, "lblCordovaVersion", grpAndroidDevelopment, 0, 31, 653, 288,
                                20, "LTR", 1, "JS Compiler Version: -");
  // Both version labels are anchored left and right, so they would widen with the group, although
  // its own anchors keep it at 480 pixels. They are not hidden one by one; only the group carries
  // that setting.
  lblAndroidSDKPath = TextLabel(*this, "lblAndroidSDKPath", grpAndroidDevelopment, 0, 31, 633, 440,
                                20, "LTR", 2, "Android SDK Path: -");

  // Width stays at 480 because the right edge is not anchored; only the height follows the page.
  // That keeps the output clear of the project buttons, which start at 497.
  OutputArea = Make<TextArea>(*this, "OutputArea", TabPanel2, 3, 11, 617, 480, 248, "LTB", 34);
  OutputArea->SetBackgroundColor(Hex(0x000000));
  OutputArea->SetTextColor(Hex(0xF5F5F5));
  // Commands are typed into InputField, so this area only shows text and cannot be changed by
  // typing.
  OutputArea->SetReadOnly(true);
  OutputArea->SetFontName("Consolas");
  OutputArea->SetFontSize(12);
  OutputArea->SetHasBorder(false);
  // Without styled text the whole output keeps the single font, size and colour set above.
  OutputArea->SetAllowStyledText(false);
  OutputArea->SetAllowSpellChecking(true);
  OutputArea->SetAllowTabs(false);
  OutputArea->SetHideSelection(true);
  OutputArea->SetHasHorizontalScrollbar(false);
  // The line end after "Idle..." makes the first text appended later start on a line of its own.
  OutputArea->SetText("Idle...\n");

  // Anchored on all four edges, the editor takes up the room gained when the page grows: 100
  // pixels more width make it 543 wide. The controls to its left keep their widths, and the
  // plug-in group beside it ends at 805, 8 pixels before the editor.
  codeConfigEditor =
      Make<CodeEditField>(*this, "codeConfigEditor", TabPanel2, 3, 813, 126, 443, 755, "LTRB", 36);
  // A short alias for the member, valid because codeConfigEditor keeps the control alive. The
  // settings below spell out the editor's starting state, including values that are off or zero,
  // so that it does not depend on the defaults of CodeEditField.
  CodeEditField &e = *codeConfigEditor;
  // Its class takes the focus again when it opens.
  e.SetAllowFocus(false);
  e.SetAllowFocusRing(false);
  // Here the Tab key belongs to the text, for indenting, whereas OutputArea above leaves it for
  // moving the focus.
  e.SetAllowTabs(true);
  e.AutocompleteAppliesStandardCase = true;
  e.AutoCompleteDone = true;
  e.AutoIndentNewLines = true;
  e.SetBorder(true);
  e.ClearHighlightedRangesOnTextChange = true;
  e.SetDisplayLineNumbers(true);
  e.HighlightBlocksOnMouseOverGutter = true;
  e.HighlightMatchingBrackets = true;
  e.SetThickInsertionPoint(true);
  // Matching brackets are highlighted, as set above, but a closing bracket is not inserted while
  // typing.
  e.AutoCloseBrackets = false;
  e.disableReset = false;
  e.SetDisplayDirtyLines(false);
  e.SetDisplayInvisibleCharacters(false);
  e.SetDisplayRightMarginMarker(false);
  // Completion is switched off here even though its letter-case option above is set, so turning
  // this on brings that option into play.
  e.EnableAutocomplete = false;
  e.SetEnableLineFoldings(false);
  // Folding has two switches, the editor's state and this setting; both are off, and a change to
  // one should take the other into account.
  e.enableLineFoldingSetting = false;
  e.SetIgnoreRepaint(false);
  e.SetIndentVisually(false);
  e.SetKeepEntireTextIndented(false);
  e.SetReadOnly(false);
  e.SetBackColor(Hex(0xFFFFFF));
  e.SetBorderColor(Hex(0x888888));
  e.SetBracketHighlightColor(Hex(0xFFFF00));
  e.SetCaretColor(Hex(0x000000));
  // Marking of changed lines is off, so this colour is only stored, ready for when
  // SetDisplayDirtyLines is turned on.
  e.SetDirtyLinesColor(Hex(0xFF9999));
  e.SetGutterBackgroundColor(Hex(0xEEEEEE));
  e.SetGutterSeparationLineColor(Hex(0x888888));
  e.SetLineNumbersColor(Hex(0x888888));
  e.SetTextColor(Hex(0x000000));
  e.SetTextSelectionColor(Hex(0x000000));
  // Caret, scroll positions and selection all start at 0, a position that is valid whatever the
  // length of the text.
  e.SetCaretPos(0);
  e.HighlightMatchingBracketsMode = 0;
  e.IndentPixels = 16;
  e.SetLeftMarginOffset(4);
  e.SetLineNumbersTextSize(9);
  e.SetRightMarginAtPixel(0);
  e.RightScrollMargin = 150;
  e.SetScrollPosition(0);
  e.SetScrollPositionX(0);
  e.SetSelLength(0);
  e.SetSelStart(0);
  e.SetTabWidth(4);
  e.SetTextHeight(0);
  // No font or size of its own: the class gives "System" at 12 when it opens.
  e.SetTextSize(0);
  e.SetLineNumbersTextFont("System");
  e.SetSelText("");
  e.SetText("");
  e.SetTextFont("");

  // The segment strip shares the editor's left edge and lies just above it: 97 + 24 = 121, and the
  // editor begins at 126. While the strip is hidden that band stays empty, because the editor does
  // not move up.
  segCodeEditor =
      Make<SegmentedButton>(*this, "segCodeEditor", TabPanel2, 3, 813, 97, 197, 24, "LTR", 37);
  segCodeEditor->SetVisible(false);
  AddCaptionSegments(*segCodeEditor, {"config.xml", "Label 1"}, 94);
  PushButton2 = HiddenButton(*this, "PushButton2", 451, 38, "Save PlgLst");
}

// Gives the page its title. The label runs from 20 to 805, the right edge of grpPlugins, so the
// centred text stands over the columns left of the editor and not over the whole page. If those
// columns change width, change 785 with them.
void winMain::CreateBuildPageHeading() {
  lblNativeApplicationBuilder = TitleLabel(*this, "lblNativeApplicationBuilder", 3, 20, 96, 785, 25,
                                           46, "Native Application Builder");
  lblNativeApplicationBuilder->SetTextAlignment(TextAlignments::Center);
}
