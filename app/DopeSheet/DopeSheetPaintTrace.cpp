/*
 * Appends timestamped lines to a trace file for each paint of one grid widget and for each
 * spontaneous key press in its window. The install function opens the file once and creates a
 * tracer parented to the widget. It then hooks the tracer into both the widget and the whole
 * application. The tracer folds paints with a pending flag and a zero-delay timer, then writes the
 * column count that its callback returns.
 */
#include "DopeSheet/DopeSheetPaintTrace.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace {

// Nanoseconds on the real-time clock: 2 s and 5 ns give 2000000005.
int64_t DopeSheetPaintTraceNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

class DopeSheetPaintTracer final : public QObject {
public:
    DopeSheetPaintTracer(std::FILE* file, QWidget* table, std::function<int()> columns)
        : QObject(table), m_file(file), m_table(table), m_columns(std::move(columns))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only one timer is outstanding at a time, so paints before it fires add no further line.
        if (event->type() == QEvent::Paint && watched == m_table && !m_paintPending) {
            // A zero timer fires once the paint has been flushed to the
            // window, which is when the user sees it.
            m_paintPending = true;
            QTimer::singleShot(0, this, [this] {
                m_paintPending = false;
                // The QPointer turns null if the table is destroyed before the timer fires.
                if (m_table)
                    write("paint", m_columns());
            });
        } else if (event->type() == QEvent::KeyPress && m_table) {
            auto* widget = qobject_cast<QWidget*>(watched);
            // Keys sent to any widget of the table's window count; synthesized events are skipped.
            if (widget && widget->window() == m_table->window() && event->spontaneous())
                write("key", static_cast<QKeyEvent*>(event)->key());
        }
        return false;
    }

private:
    void write(const char* what, int value)
    {
        std::fprintf(m_file, "%" PRId64 " %s %d\n", DopeSheetPaintTraceNow(), what, value);
        // Flushed at once: the program may be ended at any moment.
        std::fflush(m_file);
    }

    std::FILE* m_file;
    QPointer<QWidget> m_table;
    std::function<int()> m_columns;
    bool m_paintPending = false;
};

} // namespace

void DopeSheetPaintTrace_install(QWidget* table, std::function<int()> columns)
{
    const char* path = std::getenv("QUENLO_SHEET_TRACE");
    if (!path || !*path || !table || !columns)
        return;
    // Opened once per process in append mode, and reused by every later install.
    static std::FILE* file = std::fopen(path, "a");
    if (!file)
        return;
    auto* tracer = new DopeSheetPaintTracer(file, table, std::move(columns));
    table->installEventFilter(tracer);
    qApp->installEventFilter(tracer);
}
