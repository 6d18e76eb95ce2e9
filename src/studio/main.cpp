/*
 * Hands the whole run to Startup::ProcessEntry and exits with its result.
 */
#include "studio/Startup.h"

int main(int argc, char **argv) {
  return Startup::ProcessEntry(argc, argv);
}
