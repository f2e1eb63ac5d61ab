#include <benchmark/benchmark.h>

#include "DS_VectorCell.h"
#include "ExtendedTableView.h"
#include "PelmoCellData.h"
#include "TableColumn.h"
#include "TableScrollView.h"

#include <QApplication>
#include <QScrollBar>

#include <memory>

// The exposure sheet's table at the size an animator works at: a 1920 x 1080
// window showing 200 elements by 2,100 frames, every cell named, drawn with
// the sheet's drawing cells. Painting goes to the off-screen platform's
// backing store, as it would to a window. The "of_frame" counter is the
// share of a 16.7 ms display frame one operation takes.
namespace {

constexpr int kColumns = 200;
constexpr int kRows = 2100;
constexpr double kDisplayFrame = 0.0167;

QApplication& TableBenchApp()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "TableBench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void TableBenchPerFrame(benchmark::State& state)
{
    state.counters["of_frame"] = benchmark::Counter(double(state.iterations()) * kDisplayFrame,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A full sheet, shown.
std::unique_ptr<TableScrollView> TableBenchSheet(int rowHeight)
{
    auto view = std::make_unique<TableScrollView>();
    view->resize(1920, 1080);
    view->setNumberOfRows(kRows);
    view->setNumberOfColumns(kColumns);
    view->table().setRowHeight(rowHeight);
    for (int c = 0; c < kColumns; ++c) {
        auto cell = std::make_unique<DS_VectorCell>();
        cell->setColor(QColor(40 + c % 200, 90, 160));
        view->table().tableColumn(c).setDataCell(std::move(cell));
        for (int r = 0; r < kRows; ++r)
            view->setTextForRowColumn(QString::number(r / 3 + 1), r, c);
    }
    view->show();
    QApplication::processEvents();
    return view;
}

void SetRowsAndColumns(benchmark::State& state)
{
    TableBenchApp();
    for (auto _ : state) {
        TableScrollView view;
        view.resize(1920, 1080);
        view.setNumberOfRows(kRows);
        view.setNumberOfColumns(kColumns);
        benchmark::DoNotOptimize(view.table().contentSize());
    }
    TableBenchPerFrame(state);
}

void FullRepaint(benchmark::State& state)
{
    TableBenchApp();
    const auto view = TableBenchSheet(int(state.range(0)));
    ExtendedTableView& table = view->table();
    const QRect visible = table.visibleRect();
    const int cells = (visible.height() / table.rowHeight() + 1) *
                      (visible.width() / table.tableColumn(0).width() + 1);
    for (auto _ : state)
        table.repaint();
    TableBenchPerFrame(state);
    state.counters["cells_per_s"] =
        benchmark::Counter(double(cells) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// One row down and back, or one page down and back, painted each time.
void Scroll(benchmark::State& state, bool page)
{
    TableBenchApp();
    const auto view = TableBenchSheet(int(state.range(0)));
    QScrollBar* bar = view->verticalScrollBar();
    const int step = page ? bar->pageStep() : view->table().rowHeight();
    int sign = 1;
    for (auto _ : state) {
        // The table scrolls its pixels and paints only what came into view.
        bar->setValue(bar->value() + sign * step);
        QApplication::processEvents();
        sign = -sign;
    }
    TableBenchPerFrame(state);
}

void ScrollRow(benchmark::State& state)
{
    Scroll(state, false);
}

void ScrollPage(benchmark::State& state)
{
    Scroll(state, true);
}

} // namespace

BENCHMARK(SetRowsAndColumns)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(FullRepaint)->Unit(benchmark::kMillisecond)->Arg(22)->Arg(80);
BENCHMARK(ScrollRow)->Unit(benchmark::kMillisecond)->Arg(22)->Arg(80);
BENCHMARK(ScrollPage)->Unit(benchmark::kMillisecond)->Arg(22)->Arg(80);
