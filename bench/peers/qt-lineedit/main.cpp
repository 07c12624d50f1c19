// SPDX-License-Identifier: MIT
// The edit benchmark's painted keystroke done by Qt 5's QLineEdit, as a side-by-side peer.
// Same scene as bench/edits (a frameless 400 x 60 window, the edit 380 x 24 at 10,10, the text
// "abcdef ghijkl ..." of 1,000 or 10,000 characters, the caret in the same gap in the middle,
// Liberation Sans 11 px); each keystroke is an "x" typed at the caret or, every other time, a Backspace
// taking it out again, followed by a synchronous paint.  Timed like Google Benchmark with repetitions: a
// fixed number of keystrokes per repetition, the mean per keystroke of each, and the median of those means,
// wall (steady clock) and this thread's CPU time, in microseconds.
//
// Usage: qt-lineedit [--chars N]... [--mode repaint|eventloop|render|all] [--reps R]
//                    [--min-time SECONDS] [--png FILE]
//   repaint    QWidget::repaint: the edit painted now into the window's backing store and flushed
//   eventloop  processEvents: Qt's own deferred update, only the region the edit invalidated
//   render     QWidget::render of the edit into a QImage
// Run with QT_QPA_PLATFORM=offscreen and XDG_RUNTIME_DIR set to a private directory.

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

double wallUs() {
    using namespace std::chrono;
    return duration<double, std::micro>(steady_clock::now().time_since_epoch()).count();
}

// Google Benchmark's CPU column is the benchmark thread's own CPU time.
double cpuUs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

QString benchText(int length) {
    QString s;
    s.reserve(length);
    for (int i = 0; i < length; ++i) s += QChar(i % 7 == 6 ? u' ' : char16_t(u'a' + i % 26));
    return s;
}

struct PaintCounter : QObject {
    long paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

struct Scene {
    QWidget window;
    QLineEdit* edit;
    QString text;
    int middle;
    PaintCounter counter;
    QImage image;

    explicit Scene(int length) : edit(new QLineEdit(&window)), text(benchText(length)) {
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.setGeometry(0, 0, 400, 60);
        edit->setGeometry(10, 10, 380, 24);
        edit->setMaxLength(std::max(length + 1, edit->maxLength()));
        // bench/edits counts positions from 1 and puts the caret at Length / 2, that is
        // after Length / 2 - 1 characters.
        middle = length / 2 - 1;
        window.show();
        window.activateWindow();
        edit->setFocus();
        reset();
        QApplication::processEvents();
        edit->installEventFilter(&counter);
        image = QImage(edit->size(), QImage::Format_ARGB32_Premultiplied);
    }

    // Also drops the undo history, which would otherwise grow without bound in a long run.
    void reset() {
        edit->setText(text);
        edit->setCursorPosition(middle);
    }

    // The n-th keystroke (from 1): odd ones type "x", even ones are a Backspace.
    void keystroke(long n) {
        if (n % 2) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QCoreApplication::sendEvent(edit, &press);
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QCoreApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier);
            QCoreApplication::sendEvent(edit, &release);
        }
    }

    void paint(const std::string& mode) {
        if (mode == "repaint")
            edit->repaint();
        else if (mode == "eventloop")
            QCoreApplication::processEvents();
        else
            edit->render(&image);
    }
};

struct Result {
    double wall = 0, cpu = 0, keyMedian = 0, paintMedian = 0, paintsPerKey = 0;
    long iterations = 0;
    bool edited = true;
};

Result measure(int length, const std::string& mode, int reps, double minTimeUs) {
    Scene s(length);
    long n = 0;
    std::vector<double> keys, paints;
    auto step = [&](bool timed) {
        const double w0 = timed ? wallUs() : 0;
        s.keystroke(++n);
        const double w1 = timed ? wallUs() : 0;
        s.paint(mode);
        if (timed) {
            const double w2 = wallUs();
            keys.push_back(w2 - w0);
            paints.push_back(w2 - w1);
        }
        if (n % 4096 == 0) s.reset();
    };

    // Warm up, then size a repetition to last about the minimum time.
    const double c0 = cpuUs();
    for (int i = 0; i < 64; ++i) step(false);
    const double perKey = std::max(0.01, (cpuUs() - c0) / 64);
    Result r;
    r.iterations = std::clamp(long(minTimeUs / perKey), 16L, 2000000L);

    std::vector<double> walls, cpus;
    keys.reserve(size_t(r.iterations) * size_t(reps));
    paints.reserve(keys.capacity());
    const long paints0 = s.counter.paints;
    for (int rep = 0; rep < reps; ++rep) {
        const double w = wallUs(), c = cpuUs();
        for (long i = 0; i < r.iterations; ++i) step(true);
        cpus.push_back((cpuUs() - c) / double(r.iterations));
        walls.push_back((wallUs() - w) / double(r.iterations));
    }
    r.wall = median(walls);
    r.cpu = median(cpus);
    r.keyMedian = median(keys);
    r.paintMedian = median(paints);
    r.paintsPerKey = double(s.counter.paints - paints0) / double(r.iterations * reps);
    const int len = s.edit->text().size();
    r.edited = len == length || len == length + 1;
    return r;
}

void printEnvironment() {
    Scene s(10);
    const QFontInfo fi(s.edit->font());
    std::printf("env qt=%s platform=%s style=%s font=\"%s\" font_px=%d focus=%d edit=%dx%d\n", qVersion(),
                qPrintable(QGuiApplication::platformName()), qPrintable(s.edit->style()->objectName()),
                qPrintable(fi.family()), fi.pixelSize(), int(s.edit->hasFocus()), s.edit->width(),
                s.edit->height());
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> lengths;
    std::vector<std::string> modes;
    int reps = 5;
    double minTime = 0.5;
    std::string png;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "missing value after %s\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--chars") {
            const int n = std::atoi(next().c_str());
            if (n < 2) {
                std::fprintf(stderr, "--chars needs at least 2\n");
                return 2;
            }
            lengths.push_back(n);
        } else if (a == "--mode") {
            const std::string m = next();
            if (m == "all")
                modes = {"repaint", "eventloop", "render"};
            else if (m == "repaint" || m == "eventloop" || m == "render")
                modes.push_back(m);
            else {
                std::fprintf(stderr, "unknown mode: %s\n", m.c_str());
                return 2;
            }
        } else if (a == "--reps")
            reps = std::max(1, std::atoi(next().c_str()));
        else if (a == "--min-time")
            minTime = std::max(0.001, std::atof(next().c_str()));
        else if (a == "--png")
            png = next();
        else if (a == "--help" || a == "-h") {
            std::printf("qt-lineedit [--chars N]... [--mode repaint|eventloop|render|all] [--reps R] "
                        "[--min-time SECONDS] [--png FILE]\n");
            return 0;
        } else {
            std::fprintf(stderr, "unknown argument: %s\n", a.c_str());
            return 2;
        }
    }
    if (lengths.empty()) lengths = {1000, 10000};
    if (modes.empty()) modes = {"repaint", "eventloop", "render"};

    QApplication app(argc, argv);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11); // 8 pt at 96 dpi, the edit's default font
    QApplication::setFont(font);

    if (!png.empty()) {
        Scene s(lengths.front());
        QImage frame(s.window.size(), QImage::Format_ARGB32_Premultiplied);
        s.window.render(&frame);
        if (!frame.save(QString::fromStdString(png), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", png.c_str());
            return 1;
        }
        std::printf("png %s %dx%d\n", png.c_str(), frame.width(), frame.height());
        return 0;
    }

    printEnvironment();
    std::printf("%-36s %13s %13s %10s\n", "Benchmark", "Time", "CPU", "Iterations");
    int status = 0;
    for (const std::string& mode : modes)
        for (int length : lengths) {
            const Result r = measure(length, mode, reps, minTime * 1e6);
            const std::string name = "QLineEdit_" + mode + "/" + std::to_string(length) + "_median";
            std::printf("%-36s %10.1f us %10.1f us %10ld key_median=%.1fus of_which_paint=%.1fus "
                        "paints_per_key=%.2f\n",
                        name.c_str(), r.wall, r.cpu, r.iterations, r.keyMedian, r.paintMedian,
                        r.paintsPerKey);
            std::fflush(stdout);
            if (!r.edited) {
                std::fprintf(stderr, "%s: the keystrokes did not edit\n", name.c_str());
                status = 1;
            }
        }
    return status;
}
