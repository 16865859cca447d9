#include "EarlyFontConfig.h"

#include <fontconfig/fontconfig.h>

EarlyFontConfig::EarlyFontConfig() {
    // The configuration stays for the whole run.
    thread_ = std::thread([] { FcInit(); });
}

EarlyFontConfig::~EarlyFontConfig() {
    Join();
}

void EarlyFontConfig::Join() {
    if (thread_.joinable()) thread_.join();
}
