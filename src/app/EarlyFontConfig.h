// Пигмик — fontconfig's set-up, started alongside the toolkit's.
#pragma once

#include <thread>

// Reading fontconfig's configuration takes a quarter of the start-up, and nothing needs it until
// the first text is measured. EarlyFontConfig reads it on a thread of its own while the toolkit
// connects to the display. Join() before the first widget is made: the toolkit then finds the
// configuration read, instead of reading a second copy alongside.
class EarlyFontConfig {
  public:
    EarlyFontConfig();
    ~EarlyFontConfig();
    EarlyFontConfig(const EarlyFontConfig&) = delete;
    EarlyFontConfig& operator=(const EarlyFontConfig&) = delete;

    void Join();

  private:
    std::thread thread_;
};
