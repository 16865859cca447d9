#include "EarlyFontConfig.h"

#include <fontconfig/fontconfig.h>
#include <malloc.h>

EarlyFontConfig::EarlyFontConfig() {
    // The configuration stays for the whole run. Left to itself, the thread's first allocation
    // would open a heap of its own, whose pages add to the program's peak memory; the program's
    // few threads allocate little, and the main heap serves them all.
    mallopt(M_ARENA_MAX, 1);
    thread_ = std::thread([] { FcInit(); });
}

EarlyFontConfig::~EarlyFontConfig() {
    Join();
}

void EarlyFontConfig::Join() {
    if (thread_.joinable()) thread_.join();
}
