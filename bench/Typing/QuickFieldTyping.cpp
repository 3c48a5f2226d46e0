#include "SampleTasks.h"
#include "WindowItems.h"
#include "window/AppDelegate.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>
#include <ctime>

Q_IMPORT_QML_PLUGIN(PlumletPlugin)

// One keystroke in the quick-add field of the real window over boards of 10 and 10,000
// tasks: from the key press to the frame that shows it, in the main thread's processor time
// (the window renders on that thread here), so waiting for the next frame's turn and other
// programs' load are left out. With nothing in the list recomputing, both cost the same.
namespace {

const QString sentence = QStringLiteral("call mom tomorrow at 5pm 明天下午三点开会");

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void waitForFrame(QQuickWindow &window)
{
    bool swapped = false;
    const QMetaObject::Connection connection =
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&swapped] { swapped = true; });
    while (!swapped)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(connection);
}

// What the window does once after its first frame (menus, the tray, the first look for due
// reminders) is start-up's, not a keystroke's; a user's first key comes later too.
void settle()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void send(QQuickWindow &window, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(&window, &release);
}

void keystroke(benchmark::State &state)
{
    qputenv("PLUMLET_DATA_DIR", sampleDataDirectory(int(state.range(0))).toLocal8Bit());
    AppDelegate delegate;
    if (!delegate.launch()) {
        state.SkipWithError("no window");
        return;
    }
    QQuickWindow &window = *delegate.window();
    waitForFrame(window);
    settle();
    QQuickItem *field = findItem(window.contentItem(), QStringLiteral("quickTaskText"));
    if (!field) {
        state.SkipWithError("no quick field");
        return;
    }
    field->forceActiveFocus();
    qsizetype next = 0;
    for (auto _ : state) {
        if (next == sentence.size()) {
            state.PauseTiming();
            send(window, Qt::Key_A, Qt::ControlModifier, QString());
            send(window, Qt::Key_Backspace, Qt::NoModifier, QString());
            waitForFrame(window);
            next = 0;
            state.ResumeTiming();
        }
        const QString character = sentence.mid(next++, 1);
        const double start = threadSeconds();
        send(window, 0, Qt::NoModifier, character);
        waitForFrame(window);
        state.SetIterationTime(threadSeconds() - start);
    }
    state.counters["tasks"] = double(state.range(0));
}

} // namespace

BENCHMARK(keystroke)->Arg(10)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200)->Repetitions(15)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
