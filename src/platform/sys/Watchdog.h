#pragma once
// The last guard of a quit: once armed, the process ends with the given code after the delay,
// whatever the main thread is doing (a blocked loop, a finaliser that waits). Disarm stops it;
// a later Arm replaces an earlier one.
namespace platform {

void ArmProcessWatchdog(int milliseconds, int exitCode);
void DisarmProcessWatchdog();
bool ProcessWatchdogArmed();

} // namespace platform
