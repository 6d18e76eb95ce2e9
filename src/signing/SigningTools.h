#pragma once
// What the key-store generator and the signing window hand to keytool and jarsigner, and how
// they read the tools' answers. Passwords never appear in an argument: the tools read them from
// environment variables that only the child process gets.
#include <string>
#include <string_view>
#include <vector>

class SigningTools {
public:
  // The variables through which keytool and jarsigner (and the signing script) get passwords.
  static constexpr const char *kStorePasswordVariable = "ZS_STORE_PASSWORD";
  static constexpr const char *kKeyPasswordVariable = "ZS_KEY_PASSWORD";

  // The certificate holder of a new key, one value per attribute.
  struct CertificateHolder {
    std::string FullName, Department, Organization, Locality, State, Country;
  };
  // One attribute value with the characters a distinguished name reserves escaped by a
  // backslash (RFC 4514).
  static std::string EscapeDNValue(std::string_view value);
  // "CN=…, OU=…, O=…, L=…, S=…, C=…", all six, empty values included.
  static std::string DistinguishedName(const CertificateHolder &holder);
  // The integer value of the years text times 365, as decimal digits ("25" -> "9125").
  static std::string ValidityDays(std::string_view yearsText);

  // keytool's arguments for a new store with one RSA key; the passwords come from the two
  // variables.
  static std::vector<std::string> GenerateArguments(const std::string &alias,
                                                    const std::string &distinguishedName,
                                                    const std::string &keyStorePath,
                                                    const std::string &validityDays);
  // keytool's arguments for listing a store; the store password comes from its variable.
  static std::vector<std::string> ListArguments(const std::string &keyStorePath);
  // jarsigner's arguments for signing input in place with the key of alias; the key password
  // option only when the key has a password of its own.
  static std::vector<std::string> SignArguments(const std::string &keyStorePath,
                                                const std::string &inputPath,
                                                const std::string &alias, bool withKeyPassword);

  // A path as typed, made absolute against the current folder when it is not ("" stays "").
  static std::string AbsolutePath(const std::string &text);

  // One shell word that no shell splits or expands: single quotes, "'" as '\''.
  static std::string ShellWord(std::string_view text);
  // The argument vector as one command line of shell words.
  static std::string CommandLine(const std::vector<std::string> &argv);

  // The text after the first marker up to the end of its line, trimmed; "" without the marker.
  static std::string TextAfter(std::string_view output, std::string_view marker);
  // The whole line on which the marker first appears, from the marker on, trimmed.
  static std::string LineFrom(std::string_view output, std::string_view marker);
  // keytool's reason for a refusal: after "keytool error: java.lang.Exception:" when that is
  // present, else after "keytool error:" (its exception class included); "" when it printed
  // neither.
  static std::string KeytoolError(std::string_view output);
  // The aliases of a "keytool -v -list" listing, in its order: the lines whose text before the
  // first ":" is "Alias name" give the text up to the next ":", both trimmed.
  static std::vector<std::string> ParseAliases(std::string_view output);
  // jarsigner takes the alias after the file with no way to end its options: an alias that
  // begins with "-" would be read as one (and swallow the word after it).
  static bool AliasLooksLikeOption(std::string_view alias);
  static constexpr const char *kAliasIsOptionText =
      "A key alias cannot begin with \"-\": the signing tools would read it as an option.";

  // The markers of the tools' answers (English: the tools run in the C.UTF-8 locale).
  static constexpr std::string_view kListingErrorMarker = "keytool error: java.lang.Exception:";
  static constexpr std::string_view kKeytoolErrorMarker = "keytool error:";
  static constexpr std::string_view kSignedMarker = "jar signed.";
  static constexpr std::string_view kJarsignerErrorMarker = "jarsigner error:";
  static constexpr std::string_view kWarningMarker = "Warning:";
};
