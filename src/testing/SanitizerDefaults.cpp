// Settings of the sanitizer build's programs (linked into the test binaries and the programs the
// tests start, only with ZENTAVO_SANITIZE).
//
// Leak checking stays on for everything of ours, in callbacks of the toolkit too. What is left
// out is memory that the desktop libraries still hold in ways LeakSanitizer cannot follow, each
// named below with the reason; a new report is a leak to look at, not a line to add here.
#include <sanitizer/lsan_interface.h>

namespace {

// GLib's own constructor makes the first block of its quark table; when the table outgrows it,
// GLib moves to a bigger block and drops the first one on purpose (readers look quarks up
// without a lock and may still be in it): 16 KB "leaked" in every process with more than 2,048
// quarks, which the toolkit alone makes. No frame of that allocation can be told from other
// g_malloc calls in a fast-unwound stack, so the check leaves out what the shared libraries'
// constructors allocate, before any code of ours runs: the executable's pre-init entry comes
// before those constructors, its first constructor after them.
bool libraryConstructorsIgnored = false;

void IgnoreLibraryConstructors() {
  __lsan_disable();
  libraryConstructorsIgnored = true;
}

using Hook = void (*)();
[[gnu::section(".preinit_array"), gnu::used]] Hook beforeLibraryConstructors =
    IgnoreLibraryConstructors;

__attribute__((constructor(101))) void AfterLibraryConstructors() {
  if (libraryConstructorsIgnored)
    __lsan_enable();
  libraryConstructorsIgnored = false;
}

} // namespace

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
  // fontconfig keeps a pattern's elements at an offset from the pattern instead of behind a
  // pointer, so the element arrays (and the values they hold) of every pattern still cached by
  // Pango and cairo look unreferenced. fontconfig calls no code of ours, so its frames only
  // ever stand under its own allocations.
  return "leak:libfontconfig.so\n"
         // The JavaScript engine of the web views keeps its strings and tables in objects on its
         // own garbage-collected heap, which is mapped memory LeakSanitizer does not scan; what
         // only that heap refers to (the atom strings of a page's global object) looks lost.
         "leak:libjavascriptcoregtk-4.1.so\n";
}

} // extern "C"
