/*
 * Prepares the arguments for keytool and jarsigner and picks results out of the text they print,
 * without running either tool. Certificate details are escaped and joined into one name, which
 * goes with the validity into an argument list that starts with the tool's name. CommandLine can
 * turn such a list into one quoted shell line. The parsing functions look for fixed markers and
 * give an empty result when these are absent.
 */
#include "signing/SigningTools.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>

#include "platform/core/Text.h"

std::string SigningTools::EscapeDNValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    const bool reserved = c == ',' || c == '+' || c == '"' || c == '\\' || c == '<' || c == '>' ||
                          c == ';' || (i == 0 && (c == '#' || c == ' ')) ||
                          (i + 1 == value.size() && c == ' ');
    if (reserved)
      out += '\\';
    out += c;
  }
  return out;
}

// Each value is escaped before joining, so a comma inside one cannot start a new part. Empty
// values keep their part, as in "OU=".
std::string SigningTools::DistinguishedName(const CertificateHolder &h) {
  return "CN=" + EscapeDNValue(h.FullName) + ", OU=" + EscapeDNValue(h.Department) +
         ", O=" + EscapeDNValue(h.Organization) + ", L=" + EscapeDNValue(h.Locality) +
         ", S=" + EscapeDNValue(h.State) + ", C=" + EscapeDNValue(h.Country);
}

// Fractions of a year are dropped before multiplying: 2.9 years count as 2 and give "730". Zero
// and negative numbers pass through, so the caller has to check the range.
std::string SigningTools::ValidityDays(std::string_view yearsText) {
  const double years = std::trunc(platform::Val(yearsText));
  // Far beyond anything keytool takes, but never undefined.
  const double clamped = std::fmax(-1e15, std::fmin(1e15, years));
  return std::to_string(static_cast<int64_t>(clamped) * 365);
}

std::vector<std::string> SigningTools::GenerateArguments(const std::string &alias,
                                                         const std::string &distinguishedName,
                                                         const std::string &keyStorePath,
                                                         const std::string &validityDays) {
  // The ":env" options take the name of a variable, which keeps the passwords themselves out of
  // the argument list. The caller must set both variables in the tool's environment.
  return {"keytool",
          "-genkey",
          "-keyalg",
          "RSA",
          "-noprompt",
          "-alias",
          alias,
          "-dname",
          distinguishedName,
          "-keystore",
          keyStorePath,
          "-storepass:env",
          kStorePasswordVariable,
          "-keypass:env",
          kKeyPasswordVariable,
          "-validity",
          validityDays};
}

std::vector<std::string> SigningTools::ListArguments(const std::string &keyStorePath) {
  return {"keytool",   "-v",        "-list", "-storepass:env", kStorePasswordVariable,
          "-keystore", keyStorePath};
}

std::vector<std::string> SigningTools::SignArguments(const std::string &keyStorePath,
                                                     const std::string &inputPath,
                                                     const std::string &alias,
                                                     bool withKeyPassword) {
  // The input path and the alias are told apart by position alone, so the path must come before
  // the alias.
  std::vector<std::string> argv{"jarsigner", "-sigalg",        "SHA256withRSA",       "-digestalg",
                                "SHA-256",   "-keystore",      keyStorePath,          inputPath,
                                alias,       "-storepass:env", kStorePasswordVariable};
  if (withKeyPassword) {
    argv.push_back("-keypass:env");
    argv.push_back(kKeyPasswordVariable);
  }
  return argv;
}

// An alias given as a bare argument would be read as an option if it began with '-'. Blanks are
// trimmed first, so " -x" counts too; an empty alias does not.
bool SigningTools::AliasLooksLikeOption(std::string_view alias) {
  const std::string trimmed = platform::Trim(alias);
  return !trimmed.empty() && trimmed.front() == '-';
}

// Joins without tidying: in /work, "../k" becomes "/work/../k". The text comes back unchanged when
// it is empty or the working folder cannot be read.
std::string SigningTools::AbsolutePath(const std::string &text) {
  if (text.empty() || text.front() == '/')
    return text;
  char buf[4096];
  if (!::getcwd(buf, sizeof buf))
    return text;
  return std::string(buf) + "/" + text;
}

// A single quote cannot stand inside single quotes, so each one closes the word, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'. Empty text gives '', which still counts as an
// argument.
std::string SigningTools::ShellWord(std::string_view text) {
  return "'" + platform::ReplaceAll(text, "'", "'\\''") + "'";
}

std::string SigningTools::CommandLine(const std::vector<std::string> &argv) {
  std::string line;
  for (const std::string &a : argv) {
    if (!line.empty())
      line += ' ';
    line += ShellWord(a);
  }
  return line;
}

namespace {
// The start may equal the length of the output, giving an empty rest, but must not exceed it, or
// substr throws.
std::string_view RestOfLine(std::string_view output, size_t from) {
  const size_t end = output.find_first_of("\r\n", from);
  return output.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
}
} // namespace

// Uses the first occurrence of the marker. An empty result can mean that the marker is missing or
// that nothing follows it on its line.
std::string SigningTools::TextAfter(std::string_view output, std::string_view marker) {
  const size_t at = output.find(marker);
  if (at == std::string_view::npos)
    return {};
  return platform::Trim(RestOfLine(output, at + marker.size()));
}

// Unlike TextAfter, keeps the marker in the result; anything before it on the line is left out.
std::string SigningTools::LineFrom(std::string_view output, std::string_view marker) {
  const size_t at = output.find(marker);
  if (at == std::string_view::npos)
    return {};
  return platform::Trim(RestOfLine(output, at));
}

// The listing marker wins wherever it stands in the output; the general one is tried only when it
// is absent.
std::string SigningTools::KeytoolError(std::string_view output) {
  if (output.find(kListingErrorMarker) != std::string_view::npos)
    return TextAfter(output, kListingErrorMarker);
  return TextAfter(output, kKeytoolErrorMarker);
}

std::vector<std::string> SigningTools::ParseAliases(std::string_view output) {
  std::vector<std::string> aliases;
  // CR LF is replaced before a lone CR, so that a pair counts as one line end.
  const std::string text =
      platform::ReplaceAll(platform::ReplaceAll(output, "\r\n", "\n"), "\r", "\n");
  for (const std::string &line : platform::Split(text, "\n")) {
    const size_t colon = line.find(':');
    // The label must match exactly once trimmed, so the tool has to run with English messages.
    // "Alias name: upload" gives "upload".
    if (colon == std::string::npos || platform::Trim(line.substr(0, colon)) != "Alias name")
      continue;
    const size_t next = line.find(':', colon + 1);
    aliases.push_back(platform::Trim(
        line.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1)));
  }
  return aliases;
}
