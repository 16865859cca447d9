// Speed of the paths a user feels: the name lookup and number reading on every refresh, and
// whole refreshes and picks on the real main window (offscreen platform).
//
// `SliderRefreshContrast` is the same refresh with the preview's contrast readout on.
//
// Each window workload is measured twice: the call alone, and the call followed by the event
// processing that repaints what it changed ("Painted"), which is what the user waits for.
//
// `bench_pigmik --count NAME N` runs one workload N times outside the benchmark library, for
// instruction counts that repeat from run to run:
//   valgrind --tool=callgrind --toggle-collect='Counted*' bench_pigmik --count SliderRefresh 200
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "Adjusters.h"
#include "ColorCatalogue.h"
#include "Contrast.h"
#include "ContrastDisplay.h"
#include "Form1.h"
#include "Form3.h"
#include "NamedSwatches.h"
#include "ProgramStyle.h"
#include "ReadNumber.h"

namespace {

Form1& Window() {
    static Form1* form = [] {
        auto* f = new Form1;
        f->ShowCentred();
        QApplication::processEvents();
        return f;
    }();
    return *form;
}

// Delivers the posted events, the repaints among them, as the event loop does after a handler.
void Paint() {
    QApplication::processEvents();
}

void ShowView(QRadioButton* option) {
    if (!option->isChecked()) QTest::mouseClick(option, Qt::LeftButton);
    Paint();
}

// The preview's contrast readout, off unless a workload turns it on.
void ShowContrast(bool shown) {
    Window().Preview().Contrast->SetShown(shown);
    Paint();
}

// --- The workloads: step i of each, as the benchmarks and the counting mode run it. ---

// Three sliders written from code, then Cvet: every field written and the preview coloured.
void SliderRefreshStep(int i) {
    Form1& f = Window();
    const int level = i & 0xFF;
    f.Slider1[0]->SetValue(-level);
    f.Slider1[1]->SetValue(-(255 - level));
    f.Slider1[2]->SetValue(-(level ^ 0x55));
    f.Cvet();
}

QPoint SwatchCentre(const Form1& f, int cell) {
    const SwatchGrid::Rect r = SwatchGrid::CellRect(cell);
    return f.Picture3->contentsRect().topLeft() +
           QPoint(r.left + r.width / 2, r.top + r.height / 2);
}

// A left click on a swatch, every step another one.
void SwatchPickStep(int i) {
    Form1& f = Window();
    QTest::mouseClick(f.Picture3, Qt::LeftButton, {},
                      SwatchCentre(f, (i * 37) % SwatchGrid::kCells));
}

// A left click on one of the entries in sight, every step another one.
void ListPickStep(int i) {
    Form1& f = Window();
    constexpr int kRowsInSight = 4;
    const QRect entry = f.List1->visualItemRect(f.List1->item(i % kRowsInSight));
    QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {}, entry.center());
}

// A whole drag of the brightness slider from the top to the bottom: the press takes the
// snapshot, then 510 Scroll steps each apply the brightness and refresh everything.
constexpr int kDragSteps = 510;
void BrightnessDragStep(int i, bool paint) {
    Form1& f = Window();
    Slider* brightness = f.Slider1[3];
    f.Slider1[0]->SetValue(-(i & 0xFF));  // every drag from another colour
    f.Slider1[1]->SetValue(-127);
    f.Slider1[2]->SetValue(-80);
    brightness->SetValue(-255);
    f.Adjust().Slider1_MouseDown(3);
    for (int step = 0; step < kDragSteps; ++step) {
        // The same action a mouse move on the thumb triggers: position, value, Scroll.
        brightness->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        if (paint) Paint();
    }
    f.Adjust().Slider1_MouseUp(3);
}

struct Workload {
    const char* name;
    void (*setUp)();
    void (*step)(int i);
};

const Workload kWorkloads[] = {
    {"SliderRefresh", [] { ShowView(Window().Option4); }, SliderRefreshStep},
    {"SliderRefreshPainted", [] { ShowView(Window().Option4); },
     [](int i) {
         SliderRefreshStep(i);
         Paint();
     }},
    {"SliderRefreshContrast",
     [] {
         ShowView(Window().Option4);
         ShowContrast(true);
     },
     SliderRefreshStep},
    {"SliderRefreshContrastPainted",
     [] {
         ShowView(Window().Option4);
         ShowContrast(true);
     },
     [](int i) {
         SliderRefreshStep(i);
         Paint();
     }},
    {"SwatchPick", [] { ShowView(Window().Option4); }, SwatchPickStep},
    {"SwatchPickPainted", [] { ShowView(Window().Option4); },
     [](int i) {
         SwatchPickStep(i);
         Paint();
     }},
    {"ListPick", [] { ShowView(Window().Option5); }, ListPickStep},
    {"ListPickPainted", [] { ShowView(Window().Option5); },
     [](int i) {
         ListPickStep(i);
         Paint();
     }},
    {"BrightnessDrag", [] { ShowView(Window().Option4); },
     [](int i) { BrightnessDragStep(i, false); }},
    {"BrightnessDragPainted", [] { ShowView(Window().Option4); },
     [](int i) { BrightnessDragStep(i, true); }},
};

void RunWorkload(benchmark::State& state, const Workload& w) {
    ShowContrast(false);
    w.setUp();
    Paint();
    int i = 0;
    for (auto _ : state) w.step(i++);
    Paint();
}

// --- The core: no window. ---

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

// The preview's reading of a pair: the WCAG ratio, its level and the APCA value.
void ContrastReading(benchmark::State& state) {
    ColorValue text = 0x102030;
    for (auto _ : state) {
        const ColorValue back = (text * 37 + 0x0F0F0F) & kMaxColor;
        const double ratio = ContrastRatio(text, back);
        benchmark::DoNotOptimize(LevelOf(ratio, false));
        benchmark::DoNotOptimize(ApcaContrast(text, back));
        text = (text + 0x010203) & kMaxColor;
    }
}
BENCHMARK(ContrastReading);

// Kept out of line and named apart, so that callgrind can count exactly these calls.
[[gnu::noinline]] void CountedSteps(const Workload& w, int n) {
    for (int i = 0; i < n; ++i) w.step(i);
}

int Count(std::string_view name, int n) {
    for (const Workload& w : kWorkloads) {
        if (name != w.name) continue;
        ShowContrast(false);
        w.setUp();
        for (int i = 0; i < 8; ++i) w.step(i);  // caches, fonts and lazy set-up out of the count
        Paint();
        CountedSteps(w, n);
        Paint();
        return 0;
    }
    std::fprintf(stderr, "no workload %.*s\n", static_cast<int>(name.size()), name.data());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings of the run's own: the readout starts off whatever the user chose, and the
    // workloads that turn it on leave the user's file alone.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    UseProgramStyle();
    if (argc == 4 && std::strcmp(argv[1], "--count") == 0)
        return Count(argv[2], std::atoi(argv[3]));

    for (const Workload& w : kWorkloads) {
        auto* b = benchmark::RegisterBenchmark(
            w.name, [&w](benchmark::State& state) { RunWorkload(state, w); });
        b->Unit(std::string_view(w.name).starts_with("BrightnessDrag") ? benchmark::kMillisecond
                                                                       : benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
