// Settings of the sanitizer build's test binaries (linked into them only with ZENTAVO_SANITIZE).
// The desktop libraries keep memory for the life of the process (type systems, caches, fonts,
// the bus connection): that is no leak of ours, so their frames are not reported.
extern "C" {

const char *__asan_default_options() {
  return "detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0";
}

const char *__ubsan_default_options() {
  return "print_stacktrace=1:halt_on_error=1";
}

const char *__lsan_default_options() {
  return "print_suppressions=0";
}

const char *__lsan_default_suppressions() {
  return "leak:libglib-2.0\n"
         "leak:libgobject-2.0\n"
         "leak:libgio-2.0\n"
         "leak:libgtk-3\n"
         "leak:libgdk-3\n"
         "leak:libgtkmm-3.0\n"
         "leak:libgdkmm-3.0\n"
         "leak:libglibmm-2.4\n"
         "leak:libgiomm-2.4\n"
         "leak:libfontconfig\n"
         "leak:libpango\n"
         "leak:libcairo\n"
         "leak:libharfbuzz\n"
         "leak:libatk\n"
         "leak:libwebkit2gtk\n"
         "leak:libjavascriptcoregtk\n"
         "leak:libpixman\n"
         "leak:libX11\n"
         "leak:libxkbcommon\n"
         "leak:libdbus\n"
         "leak:libp11-kit\n"
         "leak:libgnutls\n"
         "leak:libcurl\n";
}

} // extern "C"
