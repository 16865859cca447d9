#include "EarlyFontConfig.h"

#include <fontconfig/fontconfig.h>

EarlyFontConfig::EarlyFontConfig() : thread_([] { FcInit(); }) {}

EarlyFontConfig::~EarlyFontConfig() {
    Join();
}

void EarlyFontConfig::Join() {
    if (thread_.joinable()) thread_.join();
}
