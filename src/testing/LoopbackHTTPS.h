#pragma once
// The loopback HTTPS server lives with the HTTP client whose tests it serves first.
#include "platform/net/LoopbackHTTPS.h"
