// SPDX-License-Identifier: MIT
// Times the demo's main form as the Qt peer times its rebuild of the window, printing lines
// of the same shape so that bench/demo-vs-qt.sh reads both alike:
//   zrk_demo_bench [--pages 0|1|3|4|8|15] [--tab N] [--frames N] --render|--switch|--startup
//   --render   forced full repaints of the whole window into its back buffer, then of the page
//              control alone, N frames each, per-frame wall times
//   --switch   N page switches each followed by a full repaint, then N switches painted by
//              the event loop
//   --startup  show, wait for the first painted frame, exit; with ZRK_T0 (or QTD_T0) set to
//              the shell's $EPOCHREALTIME just before exec it prints shell-to-first-frame
// Run with ZRK_BACKEND=headless; the per-frame CPU time is printed beside the wall time.
#include "demo/frmZRKPageControl.h"
#include "lists/ZRKComboBox.h"
#include "pagecontrol/ZRKSheet.h"
#include "platform/backends/Platform.h"
#include "platform/controls/Application.h"
#include "platform/controls/PaintCycle.h"
#include "platform/core/Unicode.h"
#include "services/ZRKApplication.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

using namespace zrk;

namespace {

double ClockUs(clockid_t id) {
    timespec ts;
    clock_gettime(id, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}
double MonoUs() {
    return ClockUs(CLOCK_MONOTONIC);
}
double RealUs() {
    return ClockUs(CLOCK_REALTIME);
}
double CpuUs() {
    return ClockUs(CLOCK_PROCESS_CPUTIME_ID);
}

long MaxRssKb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

void Report(const char* what, std::vector<double> v, double cpuTotalUs) {
    const double first = v.front();
    const double mean = std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    const double p90 = v[std::min(n - 1, size_t(double(n) * 0.9))];
    std::printf("%s n=%zu median_us=%.1f mean_us=%.1f min_us=%.1f p90_us=%.1f max_us=%.1f "
                "first_us=%.1f cpu_mean_us=%.1f\n",
                what, n, median, mean, v.front(), p90, v.back(), first, cpuTotalUs / double(n));
}

// A forced full repaint of a windowed control: client and frame invalid, one pass.
void Repaint(TWinControl* c) {
    TPaintCycle::InvalidateWindow(c);
    TPaintCycle::Update(c);
}

struct TArgs {
    int Pages = 4;
    int Tab = 0;
    int Frames = 2000;
    std::string Mode;
};

bool ParseArgs(int argc, char** argv, TArgs& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string s = argv[i];
        const bool hasValue = i + 1 < argc;
        if (s == "--pages" && hasValue)
            a.Pages = std::atoi(argv[++i]);
        else if (s == "--tab" && hasValue)
            a.Tab = std::atoi(argv[++i]);
        else if (s == "--frames" && hasValue)
            a.Frames = std::max(1, std::atoi(argv[++i]));
        else if (s == "--render" || s == "--switch" || s == "--startup")
            a.Mode = s.substr(2);
        else
            return false;
    }
    return !a.Mode.empty();
}

void RunRender(TfrmZRKPageControl* form, int frames) {
    std::vector<double> t(size_t(frames), 0.0);
    double cpu = CpuUs();
    for (double& v : t) {
        const double a = MonoUs();
        Repaint(form);
        v = MonoUs() - a;
    }
    Report("render.window", t, CpuUs() - cpu);
    cpu = CpuUs();
    for (double& v : t) {
        const double a = MonoUs();
        Repaint(form->pg);
        v = MonoUs() - a;
    }
    Report("render.tabwidget", t, CpuUs() - cpu);
}

int RunSwitch(TfrmZRKPageControl* form, int frames) {
    TZRKCustomSheetControl* pg = form->pg;
    const int n = pg->Count();
    if (n < 2) {
        std::fprintf(stderr, "switching needs at least two pages\n");
        return 1;
    }
    auto next = [pg, n] { return (pg->IndexOfSheet(pg->ActiveSheet()) + 1) % n; };
    const size_t count = size_t(frames);
    std::vector<double> total(count, 0.0), sw(count, 0.0), rd(count, 0.0);
    double cpu = CpuUs();
    for (size_t i = 0; i < count; ++i) {
        const double a = MonoUs();
        pg->SelectPageIndex(next());
        const double b = MonoUs();
        Repaint(form);
        const double c = MonoUs();
        total[i] = c - a;
        sw[i] = b - a;
        rd[i] = c - b;
    }
    const double cpuTotal = CpuUs() - cpu;
    Report("switch.total", total, cpuTotal);
    Report("switch.setCurrentIndex", sw, 0);
    Report("switch.render", rd, 0);
    // The switch as a user meets it: only what it invalidated, painted by the loop.
    const int passes = TPaintCycle::PassCount();
    cpu = CpuUs();
    for (double& v : total) {
        const double a = MonoUs();
        pg->SelectPageIndex(next());
        Application().ProcessMessages();
        v = MonoUs() - a;
    }
    Report("switch.eventloop", total, CpuUs() - cpu);
    std::printf("switch.eventloop passes=%d\n", TPaintCycle::PassCount() - passes);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const double mainMono = MonoUs();
    const double mainReal = RealUs();
    TArgs args;
    if (!ParseArgs(argc, argv, args)) {
        std::fprintf(stderr, "usage: zrk_demo_bench [--pages 0|1|3|4|8|15] [--tab N] [--frames N] "
                             "--render|--switch|--startup\n");
        return 2;
    }
    const int* count = std::find(std::begin(DemoPageCounts), std::end(DemoPageCounts), args.Pages);
    if (args.Pages != 4 && count == std::end(DemoPageCounts)) {
        std::fprintf(stderr, "--pages must be 0, 1, 3, 4, 8 or 15\n");
        return 2;
    }
    try {
        InitPlatform();
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", ToUtf8(e.Message()).c_str());
        return 2;
    }
    int code = 0;
    {
        TZRKApplicationSetup setup;
        setup.CheckInstance = false;
        TZRKApplication zrkApp(nullptr, setup);
        Application().SetTitle(u"ZRKPageControl demo");
        const double appUs = MonoUs();
        std::unique_ptr<TfrmZRKPageControl> form(CreateDemoForm(nullptr));
        Application().RegisterForm(form.get());
        if (args.Pages != 4) {
            form->ZRKComboBox2->SetItemIndex(int(count - std::begin(DemoPageCounts)));
            form->ZRKComboBox1Change(form->ZRKComboBox2);
        }
        if (args.Tab > 0 && args.Tab < form->pg->Count()) form->pg->SelectPageIndex(args.Tab);
        const double builtUs = MonoUs();

        if (args.Mode == "startup") {
            // The loop goes idle only once every invalid window has been painted.
            double frameUs = 0;
            Application().IdleHook = [&] {
                if (TPaintCycle::PassCount() == 0) return false;
                frameUs = MonoUs();
                form->Close();
                Application().IdleHook = nullptr;
                return true;
            };
            form->Show();
            Application().Run();
            double shellToMain = -1;
            const char* t0 = std::getenv("ZRK_T0");
            if (!t0) t0 = std::getenv("QTD_T0");
            if (t0) shellToMain = mainReal - std::atof(t0) * 1e6;
            std::printf("startup pages=%d shell_to_main_us=%.0f main_to_app_us=%.0f main_to_built_us=%.0f "
                        "main_to_frame_us=%.0f shell_to_frame_us=%.0f maxrss_kb=%ld\n",
                        form->pg->Count(), shellToMain, appUs - mainMono, builtUs - mainMono,
                        frameUs - mainMono, shellToMain >= 0 ? shellToMain + (frameUs - mainMono) : -1.0,
                        MaxRssKb());
        } else {
            form->Show();
            Application().ProcessMessages();
            std::printf("env backend=%s pages=%d window=%dx%d tabwidget=%dx%d\n",
                        PlatformHeadless() ? "headless" : "display", form->pg->Count(), form->ClientWidth(),
                        form->ClientHeight(), form->pg->Width(), form->pg->Height());
            if (args.Mode == "render")
                RunRender(form.get(), args.Frames);
            else
                code = RunSwitch(form.get(), args.Frames);
            std::printf("maxrss_kb=%ld\n", MaxRssKb());
        }
        form.reset();
    }
    const int done = DonePlatform();
    return code ? code : done;
}
