/*
 * Puts one bash script under several tool names and reads back what those scripts logged. A script
 * finds the name it was called by in $0, appends a record to calls.log and then acts out that
 * tool. The writer and the reader share nothing but the folder, so both must be given the same
 * one. Records end in RS (0x1e) and their fields are split by US (0x1f), which the script and the
 * reader must agree on.
 */
#include "native/standins/StandIns.h"

#include <sys/stat.h>

#include "platform/core/Text.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/BinaryStream.h"

using platform::FolderItem;

namespace {
// Fields split by US (0x1f) so that blanks and quotes in arguments survive the log.
const char *kScript = R"(#!/bin/bash
log=@LOG@
name=${0##*/}
{ printf '%s\037%s' "$name" "$PWD"; for a in "$@"; do printf '\037%s' "$a"; done; printf '\036'; } >> "$log"
if [ "$name" = cordova ]; then
  [ -n "$STANDIN_SLEEP" ] && sleep "$STANDIN_SLEEP"
  if [ "$1" = -v ]; then echo "${STANDIN_CORDOVA_VERSION:-12.0.0}"; fi
  if [ "$1" = create ] && [ "${STANDIN_EXIT:-0}" = 0 ]; then
    mkdir -p "$2/www" && printf '<?xml version="1.0"?>\n<widget id="%s" version="1.0.0">\n    <name>%s</name>\n</widget>\n' "$3" "$4" > "$2/config.xml"
  fi
  # As the real tool fails: the add says why, exits 1 and leaves no folder of what it failed.
  if [ "$1 $2" = "platform add" ]; then
    case " $STANDIN_PLATFORM_FAIL " in *" $3 "*) echo "Failed to fetch platform cordova-$3" >&2; exit 1;; esac
    mkdir -p "platforms/$3"
  fi
  if [ "$1 $2" = "plugin add" ]; then
    case " $STANDIN_PLUGIN_FAIL " in *" $3 "*) echo "Failed to fetch plugin $3" >&2; exit 1;; esac
    mkdir -p "plugins/${3%%@*}"
  fi
  if [ "$1" = build ]; then
    case " $STANDIN_BUILD_FAIL " in *" ${@: -1} "*) echo "build failed" >&2; exit 1;; esac
  fi
fi
if [ "$name" = npm ]; then [ "${@: -1}" = "$STANDIN_NPM_FAIL" ] && exit 1; echo "{\"name\": \"${@: -1}\"}"; fi
if [ "$name" = gradle ] && [ -n "$STANDIN_GRADLE_HANG" ]; then sleep 30; fi
exit "${STANDIN_EXIT:-0}"
)";
} // namespace

std::string WriteStandIns(const FolderItem &folder) {
  const FolderItem bin = folder.Child("bin");
  bin.CreateFolder();
  // The log's path becomes part of the script, so a call made from another working directory still
  // reaches this log. It stands unquoted after "log=", so it has to be text that bash reads as one
  // word.
  const std::string script =
      platform::ReplaceAll(kScript, "@LOG@", folder.Child("calls.log").ShellPath());
  // Names without a branch of their own in the script, such as touch and id, just log the call and
  // exit with STANDIN_EXIT or 0.
  for (const char *name : {"cordova", "npm", "node", "java", "gradle", "gradlew", "touch", "id"}) {
    const FolderItem f = bin.Child(name);
    platform::WriteFileAtomically(f, script);
    ::chmod(f.NativePath().c_str(), 0755);
  }
  return bin.NativePath();
}

std::vector<StandInCall> ReadStandInCalls(const FolderItem &folder) {
  std::vector<StandInCall> calls;
  const FolderItem log = folder.Child("calls.log");
  // Without a log no call has been recorded yet, which is an empty list and not an error.
  if (!log.Exists())
    return calls;
  std::string text = platform::ReadFileBytes(log);
  // A stand-in writes its record in several pieces: one still being written has no end mark yet
  // and is not counted (a reader under load saw a call with half of its words).
  const size_t end = text.rfind('\x1e');
  // Keeps the text up to and including the last end mark; without a mark all of it goes.
  text.erase(end == std::string::npos ? 0 : end + 1);
  for (const auto &record : platform::Split(text, "\x1e")) {
    if (record.empty())
      continue;
    auto fields = platform::Split(record, "\x1f");
    StandInCall c;
    c.Program = fields.size() > 0 ? fields[0] : "";
    c.Folder = fields.size() > 1 ? fields[1] : "";
    // The min keeps the start inside the vector when a record has fewer than two fields.
    c.Args.assign(fields.begin() + std::min<size_t>(2, fields.size()), fields.end());
    calls.push_back(c);
  }
  return calls;
}
