// SPDX-License-Identifier: GPL-3.0-or-later
// Starts programs on the X display and watches the screen, as a user would
// see them:
//   program_driver startup <rounds> <name>=<program>...
//     each round starts every program once, in turn, and takes the time from
//     the start to the splash picture painted and to the maximised window
//     painted, and the peak memory (maximum resident set) once both stand;
//   program_driver press <presses> <program>
//     dismisses the splash, types Duration 10000 and takes the time from the
//     release of "Пуск" to the chart's new picture on the screen.
// Positions follow QT_SCALE_FACTOR, which the programs inherit.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double msSince(Clock::time_point start)
{
    // The double period keeps fractions of a millisecond: 1500 microseconds give 1.5, not 1.
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A rectangle of the root window in device pixels, the scale already applied.
struct Area {
    int x, y, width, height;
};

// The X screen: its pixels, and input through the XTEST extension.
class Watched {
public:
    Watched() : m_display(XOpenDisplay(nullptr))
    {
        if (m_display == nullptr) {
            std::fprintf(stderr, "program_driver: no X display\n");
            std::exit(2);
        }
        m_root = DefaultRootWindow(m_display);
        width = DisplayWidth(m_display, DefaultScreen(m_display));
        height = DisplayHeight(m_display, DefaultScreen(m_display));
        const char* factor = std::getenv("QT_SCALE_FACTOR");
        scale = factor ? std::atof(factor) : 1;
    }
    // The connection is owned here, so the object is passed by reference: a copy would close the
    // same display twice.
    ~Watched() { XCloseDisplay(m_display); }

    // Turns a logical length into device pixels, halves rounded away from zero: 375 at a scale of
    // 1.5 is 562.5 and gives 563.
    int at(double logical) const { return static_cast<int>(std::lround(logical * scale)); }

    std::vector<unsigned long> pixels(const Area& area) const
    {
        // Read from the root window, the pixels are what stands on the screen, whichever program
        // drew them. The area must lie wholly on the screen, or X answers with an error whose
        // default handler ends this process.
        XImage* image = XGetImage(m_display, m_root, area.x, area.y, static_cast<unsigned>(area.width),
                                  static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
        std::vector<unsigned long> result;
        // A failed read gives an empty vector, which equals no recorded picture that has pixels.
        if (image == nullptr)
            return result;
        result.reserve(static_cast<std::size_t>(area.width * area.height));
        // Row by row, so that pixel (x, y) lies at y * width + x and two reads of one area compare
        // element by element.
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x)
                result.push_back(XGetPixel(image, x, y));
        XDestroyImage(image);
        return result;
    }

    // Only queues the motion; the XSync in button() sends it along with the press.
    void moveTo(int x, int y) const { XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime); }
    void button(bool down) const
    {
        XTestFakeButtonEvent(m_display, 1, down, CurrentTime);
        // Returns once the server has processed the event, so a clock read after it does not count
        // time spent in this program's own queue.
        XSync(m_display, False);
    }
    void click(int x, int y) const
    {
        moveTo(x, y);
        button(true);
        std::this_thread::sleep_for(30ms);
        button(false);
    }
    void key(KeySym symbol) const
    {
        // XTEST takes key codes, not symbols. No modifier is held, so the symbol must be one its
        // key gives unshifted.
        const KeyCode code = XKeysymToKeycode(m_display, symbol);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        XSync(m_display, False);
        std::this_thread::sleep_for(20ms);
    }
    // The inside of the active window, on the screen.
    Area activeWindow() const
    {
        const Atom active = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        // The whole screen stands in when the window manager names no active window.
        Area area{0, 0, width, height};
        if (XGetWindowProperty(m_display, m_root, active, 0, 1, False, AnyPropertyType, &type, &format, &count,
                               &after, &data) == Success && data != nullptr && count == 1) {
            // Xlib hands 32-bit properties over as an array of longs, the size of a Window, so the
            // data can be read as one directly.
            const Window window = *reinterpret_cast<Window*>(data);
            XWindowAttributes attributes;
            Window child;
            if (XGetWindowAttributes(m_display, window, &attributes)) {
                // The attributes' own x and y are relative to the parent, which may be the window
                // manager's frame, so the inside's corner is translated to the root instead.
                XTranslateCoordinates(m_display, window, m_root, 0, 0, &area.x, &area.y, &child);
                area.width = attributes.width;
                area.height = attributes.height;
            }
        }
        XFree(data);
        return area;
    }

    int width = 0;
    int height = 0;
    double scale = 1;

private:
    Display* m_display;
    Window m_root;
};

// Polls the area until `done` holds for its pixels; false after the timeout.
template <typename Done>
bool waitFor(const Watched& screen, const Area& area, Done done, std::chrono::milliseconds timeout = 5000ms)
{
    const auto until = Clock::now() + timeout;
    while (Clock::now() < until) {
        if (done(screen.pixels(area)))
            return true;
        // This pause and one read of the area are roughly how late a change is noticed, so they
        // limit the precision of the times taken.
        std::this_thread::sleep_for(200us);
    }
    return false;
}

pid_t start(const std::string& program)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // The program's own messages would otherwise mix with the results printed here.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        // No search along PATH is made, so the program must be given as a path. The environment
        // passes on unchanged, the display and the scale with it.
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit leaves the output buffers copied by fork unflushed,
        // so nothing the parent had buffered is printed twice.
        _exit(127);
    }
    return pid;
}

// Ends the program; its peak resident memory in MiB.
double finish(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    // Gives the usage of this one child; getrusage for all children would give the largest of
    // every program run so far. It also reaps the child, and waits as long as the program takes to
    // end.
    wait4(pid, &status, 0, &usage);
    // Linux counts ru_maxrss in KiB: 204800 gives 200 MiB.
    return usage.ru_maxrss / 1024.0;
}

double median(std::vector<double> values)
{
    // Without a sample the result is NAN, which carries through the ratios into the table as it
    // is.
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // An even count takes the mean of the middle two: 1, 2, 3, 4 gives 2.5, while 1, 2, 3 gives 2.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Program {
    std::string name;
    std::string path;
    std::vector<unsigned long> splash; // the splash area once all is shown
    std::vector<unsigned long> main;   // the main window's area likewise
    // Filled together, one entry each per round that succeeded, so an index means the same round
    // in all three.
    std::vector<double> toSplash, toMain, memory;
};

int startupRounds(const Watched& screen, int rounds, std::vector<Program>& programs)
{
    // Inside the splash picture, and inside the maximised window below it.
    const Area splash{(screen.width - screen.at(500)) / 2 + screen.at(60),
                      (screen.height - screen.at(375)) / 2 + screen.at(300), screen.at(24), screen.at(24)};
    // On a 1920 x 1080 screen at scale 1 this patch starts at (40, 1020), clear of the splash,
    // which ends near y = 727.
    const Area main{screen.at(40), screen.height - screen.at(60), screen.at(24), screen.at(24)};
    // An untimed run of each program first records how both patches look when finished. The timed
    // rounds wait for exactly these pixels, so a patch must look the same in every run.
    for (Program& program : programs) {
        const pid_t pid = start(program.path);
        std::this_thread::sleep_for(2s);
        program.splash = screen.pixels(splash);
        program.main = screen.pixels(main);
        finish(pid);
    }
    for (int round = 0; round < rounds; ++round) {
        for (Program& program : programs) {
            // The last program's windows are gone.
            waitFor(screen, splash, [&](const auto& pixels) { return pixels != program.splash; });
            std::this_thread::sleep_for(200ms);
            // Taken before the fork, so creating and loading the process counts as start-up.
            const auto begin = Clock::now();
            const pid_t pid = start(program.path);
            const bool splashShown =
                waitFor(screen, splash, [&](const auto& pixels) { return pixels == program.splash; });
            const double toSplash = msSince(begin);
            // Polled only after the wait for the splash has ended, so toMain is never below
            // toSplash, even if the main window was painted first.
            const bool mainShown = waitFor(screen, main, [&](const auto& pixels) { return pixels == program.main; });
            const double toMain = msSince(begin);
            std::this_thread::sleep_for(300ms);
            // Ends the program before the check below, so that a failed round leaves no window
            // over the next one.
            const double memory = finish(pid);
            if (!splashShown || !mainShown) {
                std::fprintf(stderr, "%s: round %d not shown\n", program.name.c_str(), round);
                // Drops all three values of the round, so that a timeout does not enter the
                // medians as a time.
                continue;
            }
            program.toSplash.push_back(toSplash);
            program.toMain.push_back(toMain);
            program.memory.push_back(memory);
        }
    }
    // The first program named is the base of the ratios: a median of 150 ms against its 100 ms
    // prints as 1.50 x. The caller passes at least one program.
    const Program& base = programs.front();
    std::printf("%dx%d at scale %g, median of %d rounds\n", screen.width, screen.height, screen.scale, rounds);
    std::printf("%-14s %12s %12s %14s\n", "program", "splash ms", "main ms", "peak MiB");
    for (const Program& program : programs)
        std::printf("%-14s %12.1f %12.1f %14.1f   (%.2f x, %.2f x, %.2f x)\n", program.name.c_str(),
                    median(program.toSplash), median(program.toMain), median(program.memory),
                    median(program.toSplash) / median(base.toSplash), median(program.toMain) / median(base.toMain),
                    median(program.memory) / median(base.memory));
    return 0;
}

int pressRounds(const Watched& screen, int presses, const std::string& path)
{
    const pid_t pid = start(path);
    std::this_thread::sleep_for(2s);
    // The splash is centred, so the middle of the screen hits it.
    screen.click(screen.width / 2, screen.height / 2);
    std::this_thread::sleep_for(500ms);
    // Asked only after the splash is dismissed, when the activation has passed to the main window.
    const Area inside = screen.activeWindow();
    // Turns a design position inside the window into a screen position: at scale 2, (504, 111)
    // lies 1008 and 222 pixels from the inside's corner.
    const auto onPanel = [&](int x, int y) {
        return std::pair{inside.x + screen.at(x), inside.y + screen.at(y)};
    };
    // Duration, then "Пуск", on the panel at the inside's top-left.
    const auto [durationX, durationY] = onPanel(484 + 20, 100 + 11);
    screen.click(durationX, durationY);
    // From the end of the text, the six backspaces below clear a value of up to six characters
    // before the new one is typed.
    screen.key(XK_End);
    for (int i = 0; i < 6; ++i)
        screen.key(XK_BackSpace);
    for (const KeySym digit : {XK_1, XK_0, XK_0, XK_0, XK_0})
        screen.key(digit);
    const auto [startX, startY] = onPanel(548 + 40, 76 + 10);

    // Three columns across the chart.
    const int top = inside.y + screen.at(140);
    const int bottom = inside.y + inside.height - screen.at(10);
    // The columns start at 140, below the pressed point at 86, so they follow the chart and not
    // the button. At a width of 1920 they stand at 480, 960 and 1440, one pixel wide to keep each
    // read short.
    const auto columns = [&] {
        std::vector<unsigned long> all;
        for (const int x : {inside.width / 4, inside.width / 2, 3 * inside.width / 4}) {
            const auto column = screen.pixels({inside.x + x, top, 1, bottom - top});
            all.insert(all.end(), column.begin(), column.end());
        }
        return all;
    };
    std::vector<double> latencies;
    for (int press = 0; press < presses; ++press) {
        // Read anew for each press, since the chart the last press left is what this one must
        // change.
        const auto before = columns();
        screen.moveTo(startX, startY);
        screen.button(true);
        std::this_thread::sleep_for(30ms);
        screen.button(false);
        const auto released = Clock::now();
        bool changed = false;
        const auto until = released + 3s;
        // Polls without a pause, so the precision is that of one read of the three columns.
        while (!changed && Clock::now() < until)
            changed = columns() != before;
        if (changed)
            latencies.push_back(msSince(released));
        else
            std::fprintf(stderr, "press %d: the chart did not change\n", press);
        // Lets the repaint finish, so that the next reference is not a half-painted chart.
        std::this_thread::sleep_for(300ms);
    }
    const double memory = finish(pid);
    std::printf("%dx%d at scale %g: release of the button to the new chart, median of %zu: %.1f ms "
                "(min %.1f, max %.1f); peak memory %.1f MiB\n",
                screen.width, screen.height, screen.scale, latencies.size(), median(latencies),
                latencies.empty() ? NAN : *std::min_element(latencies.begin(), latencies.end()),
                latencies.empty() ? NAN : *std::max_element(latencies.begin(), latencies.end()), memory);
    // A single press without a visible change makes the exit code 1, though the medians of the
    // others are still printed.
    return latencies.size() == static_cast<std::size_t>(presses) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const Watched screen;
    if (args.size() >= 3 && args[0] == "startup") {
        std::vector<Program> programs;
        for (std::size_t i = 2; i < args.size(); ++i) {
            // Splits at the first equals sign, so the path may hold more of them: a=/x/b=1 gives
            // the name a and the path /x/b=1.
            const std::size_t equals = args[i].find('=');
            if (equals == std::string::npos)
                break;
            programs.push_back({args[i].substr(0, equals), args[i].substr(equals + 1), {}, {}, {}, {}, {}});
        }
        // An argument without an equals sign ended the loop early, which leaves fewer programs
        // than arguments and leads to the usage text.
        if (programs.size() == args.size() - 2)
            return startupRounds(screen, std::atoi(args[1].c_str()), programs);
    }
    if (args.size() == 3 && args[0] == "press")
        return pressRounds(screen, std::atoi(args[1].c_str()), args[2]);
    std::fprintf(stderr, "usage: program_driver startup <rounds> <name>=<program>...\n"
                         "       program_driver press <presses> <program>\n");
    return 2;
}
