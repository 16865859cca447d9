// Speed of the paths a user feels: the name lookup and number reading on every refresh, and
// whole refreshes of the real main window (offscreen platform).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <vector>

#include "ColorCatalogue.h"
#include "Form1.h"
#include "ReadNumber.h"

namespace {

Form1& Window() {
    static Form1* form = [] {
        auto* f = new Form1;
        f->show();
        QApplication::processEvents();
        return f;
    }();
    return *form;
}

void CatalogueHit(benchmark::State& state) {
    const auto rows = ColorCatalogue::Rows();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ColorCatalogue::Find(rows[i].value));
        i = (i + 37) % rows.size();
    }
}
BENCHMARK(CatalogueHit);

void CatalogueMiss(benchmark::State& state) {
    std::vector<ColorValue> misses;
    for (ColorValue v = 1; misses.size() < 256; v += 65537) {
        if (!ColorCatalogue::Find(v)) misses.push_back(v);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ColorCatalogue::Find(misses[i]));
        i = (i + 1) & 0xFF;
    }
}
BENCHMARK(CatalogueMiss);

void ReadNumberTypical(benchmark::State& state) {
    const std::string_view texts[] = {"5275647", "&HFF", "12.5", "  7px"};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadNumber(texts[i]));
        i = (i + 1) % 4;
    }
}
BENCHMARK(ReadNumberTypical);

// Three sliders written from code, Cvet, every field written and the preview painted.
void SliderRefresh(benchmark::State& state) {
    Form1& f = Window();
    int level = 0;
    for (auto _ : state) {
        level = (level + 1) & 0xFF;
        f.Slider1[0]->SetValue(-level);
        f.Slider1[1]->SetValue(-(255 - level));
        f.Slider1[2]->SetValue(-(level ^ 0x55));
        f.Cvet();
    }
}
BENCHMARK(SliderRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
