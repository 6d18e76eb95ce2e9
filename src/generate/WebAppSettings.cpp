/*
 * Supplies the starting values of the web app settings and the fixed lists of choices for them.
 * Construction sets the two service worker texts; the name, colours, version and icon of a new
 * project come from a separate call on an existing object. Each list is built on the first call
 * and handed out by reference, so callers share one unchangeable copy that lives until the program
 * ends.
 */
#include "generate/WebAppSettings.h"

#include "generate/AppTemplates.h"

// ApplyNewProjectDefaults leaves both texts alone, so what is set here stays in place for a new
// project too.
WebAppSettings::WebAppSettings()
    : Service_Worker(AppTemplates::ServiceWorkerAtCreation()),
      Service_Worker_External(AppTemplates::RegistrationAtCreation()) {}

// These are the orientation values of the web app manifest standard, so they are keywords and not
// display text to reword or translate.
const std::vector<std::string> &OrientationRows() {
  static const std::vector<std::string> rows = {
      "any",     "landscape", "landscape-primary", "landscape-secondary",
      "natural", "portrait",  "portrait-primary",  "portrait-secondary"};
  return rows;
}

// Also manifest keywords, ordered from the most app-like mode to a plain browser tab, which is the
// order in which browsers fall back.
const std::vector<std::string> &DisplayRows() {
  static const std::vector<std::string> rows = {"fullscreen", "standalone", "minimal-ui",
                                                "browser"};
  return rows;
}

// Not strictly alphabetical ("Irish" stands before "Igbo"), so a lookup has to scan and not
// bisect. Commas and semicolons are part of the names: "Greek, Modern" is one entry, and a joined
// list could not be split at them again.
const std::vector<std::string> &LanguageNames() {
  static const std::vector<std::string> names = {
    "Abkhaz", "Afar", "Afrikaans", "Akan", "Albanian", "Amharic", "Arabic", "Aragonese",
    "Armenian", "Assamese", "Avaric", "Avestan", "Aymara", "Azerbaijani", "Bambara", "Bashkir",
    "Basque", "Belarusian", "Bengali", "Bihari", "Bislama", "Bosnian", "Breton", "Bulgarian",
    "Burmese", "Catalan; Valencian", "Chamorro", "Chechen", "Chichewa; Chewa; Nyanja", "Chinese",
    "Chuvash", "Cornish", "Corsican", "Cree", "Croatian", "Czech", "Danish",
    "Divehi; Dhivehi; Maldivian;", "Dutch", "English", "Esperanto", "Estonian", "Ewe", "Faroese",
    "Fijian", "Finnish", "French", "Fula; Fulah; Pulaar; Pular", "Galician", "Georgian", "German",
    "Greek, Modern", "Guaraní", "Gujarati", "Haitian; Haitian Creole", "Hausa", "Hebrew (modern)",
    "Herero", "Hindi", "Hiri Motu", "Hungarian", "Interlingua", "Indonesian", "Interlingue",
    "Irish", "Igbo", "Inupiaq", "Ido", "Icelandic", "Italian", "Inuktitut", "Japanese",
    "Javanese", "Kalaallisut, Greenlandic", "Kannada", "Kanuri", "Kashmiri", "Kazakh", "Khmer",
    "Kikuyu, Gikuyu", "Kinyarwanda", "Kirghiz, Kyrgyz", "Komi", "Kongo", "Korean", "Kurdish",
    "Kwanyama, Kuanyama", "Latin", "Luxembourgish, Letzeburgesch", "Luganda",
    "Limburgish, Limburgan, Limburger", "Lingala", "Lao", "Lithuanian", "Luba-Katanga", "Latvian",
    "Manx", "Macedonian", "Malagasy", "Malay", "Malayalam", "Maltese", "Māori",
    "Marathi (Marāṭhī)", "Marshallese", "Mongolian", "Nauru", "Navajo, Navaho",
    "Norwegian Bokmål", "North Ndebele", "Nepali", "Ndonga", "Norwegian Nynorsk", "Norwegian",
    "Nuosu", "South Ndebele", "Occitan", "Ojibwe, Ojibwa",
    "Old Church Slavonic, Church Slavic, Church Slavonic, Old Bulgarian, Old Slavonic", "Oromo",
    "Oriya", "Ossetian, Ossetic", "Panjabi, Punjabi", "Pāli", "Persian", "Polish",
    "Pashto, Pushto", "Portuguese", "Quechua", "Romansh", "Kirundi",
    "Romanian, Moldavian, Moldovan", "Russian", "Sanskrit (Saṁskṛta)", "Sardinian", "Sindhi",
    "Northern Sami", "Samoan", "Sango", "Serbian", "Scottish Gaelic; Gaelic", "Shona",
    "Sinhala, Sinhalese", "Slovak", "Slovene", "Somali", "Southern Sotho", "Spanish; Castilian",
    "Sundanese", "Swahili", "Swati", "Swedish", "Tamil", "Telugu", "Tajik", "Thai", "Tigrinya",
    "Tibetan Standard, Tibetan, Central", "Turkmen", "Tagalog", "Tswana", "Tonga (Tonga Islands)",
    "Turkish", "Tsonga", "Tatar", "Twi", "Tahitian", "Uighur, Uyghur", "Ukrainian", "Urdu",
    "Uzbek", "Venda", "Vietnamese", "Volapük", "Walloon", "Welsh", "Wolof", "Western Frisian",
    "Xhosa", "Yiddish", "Yoruba", "Zhuang, Chuang",
  };
  return names;
}

// Overwrites the fields named here whatever they held and leaves the others as they are. A null
// icon is stored as it is, so the settings then have none.
void ApplyNewProjectDefaults(WebAppSettings &settings,
                             std::shared_ptr<platform::Picture> defaultIcon) {
  settings.AppIcon = std::move(defaultIcon);
  settings.ThemeColor = "#155993";
  settings.tBackgroundColor = "#93B5CB";
  settings.MicrosoftTileColor = "#8822CC";
  settings.txtAppVersion = "1.0.0";
  settings.ApplicationTitle = "My Application";
  settings.ApplicationName = "My Application";
  // Must follow the assignment of ApplicationName: moved above it, this would copy the name the
  // settings held before. Both fields start out equal but are separate strings, so changing one
  // later does not change the other.
  settings.txtAppName = settings.ApplicationName;
}
