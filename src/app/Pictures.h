/*
 * Turns two lists of picture names into everything that must agree about them: the accessors'
 * declarations here, and their definitions and the table behind Pictures::All in the source file.
 * Each list takes a macro X and applies it to every name, so a picture is added, renamed or
 * removed in one place. The Pictures namespace holds what surrounds the accessors: the replaceable
 * loader they share, the description of a picture and its file names, the reset for tests, and
 * Fitted, which works on any picture and keeps nothing. The accessors themselves live in the
 * global namespace.
 */
#pragma once
// The studio's interface pictures. Each accessor is named like its picture, opens the picture's
// files on first use ("name.png", and for the pictures drawn for dense screens also
// "name@2x.png" and "name@3x.png"), keeps the picture and hands out that same object on every
// later call. While no picture is kept, every call tries the files again.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
// A declaration is enough here, since a shared_ptr to an incomplete type may be declared, returned
// and passed on. Code that looks into a picture, for its Width say, must include
// platform/gui/Picture.h itself.
class Picture;
}

// The pictures with density variants, then those without.
#define ZS_PICTURES_WITH_VARIANTS(X)                                                               \
  X(apachecordova64)                                                                               \
  X(ASlogo64)                                                                                      \
  X(asset22)                                                                                       \
  X(color22)                                                                                       \
  X(documentopen)                                                                                  \
  X(java1169)                                                                                      \
  X(libraries22)                                                                                   \
  X(mnuLanguageIcon)                                                                               \
  X(newpage)                                                                                       \
  X(nodejs64)                                                                                      \
  X(save)                                                                                          \
  X(snippet22)                                                                                     \
  X(unavailable)                                                                                   \
  X(watchfuleye22)                                                                                 \
  X(xcode64)

// These 77 pictures have a single file each, against three for the 15 in the list above. Moving a
// name between the lists changes which files its accessor asks for, so the "@2x" and "@3x" files
// have to exist before a name moves up. Each name must be a valid C++ identifier and occur only
// once in both lists together, since it becomes a function. Pictures_test.cpp checks the totals of
// 92 and 15 and wants an entry in SOURCES.txt for each name, so a new picture has to be entered
// there too.
#define ZS_PICTURES_PLAIN(X)                                                                       \
  X(android20)                                                                                     \
  X(apple20)                                                                                       \
  X(blank)                                                                                         \
  X(blankpage)                                                                                     \
  X(br)                                                                                            \
  X(brick)                                                                                         \
  X(browser)                                                                                       \
  X(bug16)                                                                                         \
  X(bugico)                                                                                        \
  X(build48)                                                                                       \
  X(cdnjs20)                                                                                       \
  X(center)                                                                                        \
  X(chrome20)                                                                                      \
  X(clear20)                                                                                       \
  X(close)                                                                                         \
  X(colorpicker24)                                                                                 \
  X(comments)                                                                                      \
  X(console20)                                                                                     \
  X(copy20)                                                                                        \
  X(CordovaGrey22)                                                                                 \
  X(Cube_20)                                                                                       \
  X(designer48)                                                                                    \
  X(devices48)                                                                                     \
  X(devices48disabled)                                                                             \
  X(editor16)                                                                                      \
  X(elementblock)                                                                                  \
  X(file)                                                                                          \
  X(fire16)                                                                                        \
  X(font_awesome_logo20)                                                                           \
  X(fonts22)                                                                                       \
  X(header)                                                                                        \
  X(helpeditor)                                                                                    \
  X(horizontaldevice)                                                                              \
  X(hr)                                                                                            \
  X(img)                                                                                           \
  X(indent22)                                                                                      \
  X(link)                                                                                          \
  X(maintenanceicon)                                                                               \
  X(mozilla20)                                                                                     \
  X(native48)                                                                                      \
  X(onsen20)                                                                                       \
  X(paragraph)                                                                                     \
  X(Paypal20)                                                                                      \
  X(PIdocs20)                                                                                      \
  X(plus14)                                                                                        \
  X(pwa48)                                                                                         \
  X(qpt_logolongxsmall)                                                                            \
  X(refresh14)                                                                                     \
  X(refresh16)                                                                                     \
  X(regexr20)                                                                                      \
  X(remove14)                                                                                      \
  X(rgb20)                                                                                         \
  X(saveas48)                                                                                      \
  X(savepwa)                                                                                       \
  X(script22)                                                                                      \
  X(serveroffline)                                                                                 \
  X(serveronline)                                                                                  \
  X(serversettings48)                                                                              \
  X(serviceworker)                                                                                 \
  X(serviceworkercookbook20)                                                                       \
  X(slogo128)                                                                                      \
  X(slogo5121)                                                                                     \
  X(slogodisabled)                                                                                 \
  X(space)                                                                                         \
  X(Starticon48)                                                                                   \
  X(statusbarsemu)                                                                                 \
  X(stellarxlmlogo20)                                                                              \
  X(Stopredicon48)                                                                                 \
  X(Stripe20)                                                                                      \
  X(Target11)                                                                                      \
  X(Target24)                                                                                      \
  X(text_list_bullets)                                                                             \
  X(text_list_numbers)                                                                             \
  X(uploadpwa)                                                                                     \
  X(verticaldevice)                                                                                \
  X(web320)                                                                                        \
  X(xmag)

// Declares functions without parameters, which matters for names such as close and link: POSIX has
// functions of these names too, but with parameters, so both can be visible as overloads. A local
// variable or member of the same name, quite likely for words such as file, save or header, hides
// the accessor in its scope; there it has to be called as ::file() or ::save().
#define ZS_DECLARE_PICTURE(NAME) std::shared_ptr<platform::Picture> NAME();
// Expands, with the next line, to 92 declarations. The helper macro is dropped right after, but
// the two list macros stay defined, because Pictures.cpp applies them again for its table and for
// the definitions.
ZS_PICTURES_WITH_VARIANTS(ZS_DECLARE_PICTURE)
ZS_PICTURES_PLAIN(ZS_DECLARE_PICTURE)
#undef ZS_DECLARE_PICTURE

namespace Pictures {

// What opens a picture's files: an ordered list of bare file names (base first) in, one
// picture or nothing out, or a failure. The platform's loader unless a test sets its own
// (nullptr restores it).
using Loader = std::function<std::shared_ptr<platform::Picture>(const std::vector<std::string> &)>;
// Replaces the loader for the whole program, not for one picture. It affects only pictures that
// are not yet kept, so a test calls ResetForTesting as well, or it may be handed a picture opened
// earlier. The function is stored until the next call: whatever it captures by reference must live
// that long, and a test has to pass nullptr before its own objects go. A loader that returns
// nothing is asked again on the accessor's next call, and what it throws reaches the accessor's
// caller.
void SetLoader(Loader loader);

struct Info {
  // Points to a string literal made from the accessor's own name, so it stays valid for the whole
  // run and nobody frees it. Upper and lower case are kept, as in "Stripe20", which matters where
  // file names are case-sensitive.
  const char *Name;
  // Says which files are asked for, not which were found: it is fixed by the list the name stands
  // in.
  bool HasVariants;
};
// Every picture, in the order of the lists above.
const std::vector<Info> &All();
// The file names an accessor hands to the loader.
std::vector<std::string> FileNames(const Info &info);
// Empties every kept picture (tests only).
void ResetForTesting();
// The picture as a control of width x height shows it whole: unchanged when it fits, else
// scaled down into that size (centred, its proportions kept), with the picture itself as the
// image for screens dense enough to show all its pixels. A control's backdrop is drawn at its
// own size, and cut at the control's edges.
std::shared_ptr<platform::Picture> Fitted(const std::shared_ptr<platform::Picture> &picture,
                                          int width, int height);

} // namespace Pictures
