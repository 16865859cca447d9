// Пигмик — the named colours: English web names and Russian names.
#pragma once

#include <span>

#include "ColorValue.h"

struct CatalogueRow {
    ColorValue value;
    const char* webName;  // UTF-8; empty when the colour has a Russian name only
    const char* rusName;  // UTF-8; empty for the two web-only names
};

class ColorCatalogue {
  public:
    // All rows, in ascending order of value.
    static std::span<const CatalogueRow> Rows();
    // The row whose value equals the whole 32-bit value, or nullptr. Binary search.
    static const CatalogueRow* Find(ColorValue value);
};
