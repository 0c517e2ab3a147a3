// The CPU the program and its X server use at rest, beside idle_floor's, the library's own share.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace {

const double REST_SECONDS = 10;
// Time for the last frame after the pointer was parked to reach the screen.
const double SETTLE_SECONDS = 1;
const double WAIT_SECONDS = 20;
const double PROGRAM_GOAL_PERCENT = 2;
const double SERVER_GOAL_PERCENT = 3;
const char PROPOSITION[] = "a & (b | !c)";
const int COLOUR_TOLERANCE = 12;

enum Page { INTRO_PAGE, TREE_PAGE, LIBRARY_ALONE };

double now_seconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void sleep_seconds(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// utime + stime of a process, in seconds; negative when it cannot be read.
double cpu_seconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return -1;
    // The command name in parentheses may hold spaces; the fields after it are plain.
    const size_t close = line.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // state is field 3 of the line; utime and stime are fields 14 and 15.
    for (int number = 3; number <= 15 && fields >> field; number++) {
        if (number == 14)
            utime = std::stoull(field);
        if (number == 15)
            stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Rgb {
    int r, g, b;
};

int channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!(mask & 1)) {
        mask >>= 1;
        shift++;
    }
    return static_cast<int>(((pixel >> shift) & mask) * 255 / mask);
}

// An X server, the program in it, input through xdotool and single pixels read back.
class Session {
public:
    ~Session()
    {
        for (pid_t pid : {program_pid, xvfb_pid})
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
    }

    // Starts an 800x600 Xvfb of depth bits and program in it; an error text, or nullptr.
    const char *start(int depth, const char *program)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return "no pipe for Xvfb's display number";
        xvfb_pid = fork();
        if (xvfb_pid == 0) {
            close(fds[0]);
            quiet_output();
            const std::string fd_text = std::to_string(fds[1]);
            const std::string screen = "800x600x" + std::to_string(depth);
            execlp("Xvfb", "Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0", screen.c_str(),
                   "-nolisten", "tcp", "-noreset", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char number[32] = {0};
        const ssize_t got = read(fds[0], number, sizeof number - 1);
        close(fds[0]);
        if (got <= 0)
            return "Xvfb did not start";
        display = ":" + std::to_string(atoi(number));

        program_pid = fork();
        if (program_pid == 0) {
            setenv("DISPLAY", display.c_str(), 1);
            quiet_output();
            execl(program, program, static_cast<char *>(nullptr));
            _exit(127);
        }
        if (!wait_until([this] { return main_screen_shown(); }))
            return "the main screen did not appear";
        return nullptr;
    }

    bool running() { return program_pid > 0 && waitpid(program_pid, nullptr, WNOHANG) == 0; }

    bool wait_until(const std::function<bool()> &condition)
    {
        const double deadline = now_seconds() + WAIT_SECONDS;
        while (running() && now_seconds() < deadline) {
            if (condition())
                return true;
            sleep_seconds(0.05);
        }
        return false;
    }

    void xdotool(const std::string &arguments)
    {
        const std::string command = "DISPLAY=" + display + " xdotool " + arguments;
        if (system(command.c_str()) != 0)
            fprintf(stderr, "failed: %s\n", command.c_str());
    }

    void move(int x, int y) { xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y)); }

    // The loop polls the button's state: it is held long enough to be seen.
    void click(int x, int y)
    {
        move(x, y);
        sleep_seconds(0.06);
        xdotool("mousedown 1");
        sleep_seconds(0.08);
        xdotool("mouseup 1");
    }

    void press_key(const char *keysym)
    {
        xdotool(std::string("keydown ") + keysym);
        sleep_seconds(0.1);
        xdotool(std::string("keyup ") + keysym);
    }

    bool pixel_near(int x, int y, int r, int g, int b)
    {
        Display *x_display = XOpenDisplay(display.c_str());
        if (x_display == nullptr)
            return false;
        XImage *image =
            XGetImage(x_display, DefaultRootWindow(x_display), x, y, 1, 1, AllPlanes, ZPixmap);
        bool near = false;
        if (image != nullptr) {
            const unsigned long p = XGetPixel(image, 0, 0);
            const Rgb c = {channel(p, image->red_mask), channel(p, image->green_mask),
                           channel(p, image->blue_mask)};
            near = abs(c.r - r) <= COLOUR_TOLERANCE && abs(c.g - g) <= COLOUR_TOLERANCE &&
                   abs(c.b - b) <= COLOUR_TOLERANCE;
            XDestroyImage(image);
        }
        XCloseDisplay(x_display);
        return near;
    }

    // The panel's grey face (idle_floor's whole screen); the top edge of a pressed tab is dark,
    // of a released one light.
    bool main_screen_shown() { return pixel_near(680, 300, 168, 168, 168); }
    bool intro_tab_pressed()
    {
        return pixel_near(690, 10, 126, 126, 126) && pixel_near(690, 35, 240, 240, 240);
    }
    bool tree_tab_pressed()
    {
        return pixel_near(690, 10, 240, 240, 240) && pixel_near(690, 35, 126, 126, 126);
    }
    // The editor's dark frame and its light face.
    bool editor_shown()
    {
        return pixel_near(150, 240, 50, 50, 50) && pixel_near(155, 340, 228, 228, 228);
    }

    pid_t xvfb_pid = -1;
    pid_t program_pid = -1;

private:
    static void quiet_output()
    {
        const int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, 1);
        dup2(null_fd, 2);
    }

    std::string display;
};

// "Vyrok", the proposition typed into the editor's field and Enter, then "Strom".
const char *open_tree_page(Session &session)
{
    session.click(737, 455);
    if (!session.wait_until([&] { return session.editor_shown(); }))
        return "the editor did not open";
    session.move(600, 310); // focus follows the pointer: over the field
    sleep_seconds(0.1);
    session.xdotool(std::string("type --delay 25 -- '") + PROPOSITION + "'");
    session.press_key("Return");
    if (!session.wait_until([&] { return !session.editor_shown() && session.intro_tab_pressed(); }))
        return "the editor did not close";
    session.click(737, 45);
    if (!session.wait_until([&] { return session.tree_tab_pressed(); }))
        return "the tree page did not open";
    return nullptr;
}

// One iteration: the page reached, the pointer parked over it, then REST_SECONDS of nothing.
void idle_at_rest(benchmark::State &state, Page page)
{
    const int depth = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Session session;
        const char *problem =
            session.start(depth, page == LIBRARY_ALONE ? IDLE_FLOOR_PROGRAM : VORN_PROGRAM);
        if (problem == nullptr && page == TREE_PAGE)
            problem = open_tree_page(session);
        if (problem != nullptr) {
            state.SkipWithError(problem);
            return;
        }
        session.move(300, 300);
        sleep_seconds(SETTLE_SECONDS);
        const double program_before = cpu_seconds(session.program_pid);
        const double server_before = cpu_seconds(session.xvfb_pid);
        const double begin = now_seconds();
        sleep_seconds(REST_SECONDS);
        const double program_after = cpu_seconds(session.program_pid);
        const double server_after = cpu_seconds(session.xvfb_pid);
        const double taken = now_seconds() - begin;
        if (!session.running() || program_before < 0 || server_before < 0 ||
            program_after < 0 || server_after < 0) {
            state.SkipWithError("the program or its X server ended while at rest");
            return;
        }
        state.SetIterationTime(taken);
        const double program_percent = 100 * (program_after - program_before) / taken;
        const double server_percent = 100 * (server_after - server_before) / taken;
        // No commas: the label is a field of the CSV that run_benchmarks.sh reads.
        char label[160];
        if (page == LIBRARY_ALONE)
            snprintf(label, sizeof label,
                     "the library alone with default timers: program %.2f %% of a core; "
                     "X server %.2f %%",
                     program_percent, server_percent);
        else
            snprintf(label, sizeof label,
                     "at rest: program %.2f %% of a core (goal <= %.0f %%); X server %.2f %% "
                     "(goal <= %.0f %%)",
                     program_percent, PROGRAM_GOAL_PERCENT, server_percent, SERVER_GOAL_PERCENT);
        state.SetLabel(label);
    }
}

} // namespace

BENCHMARK_CAPTURE(idle_at_rest, intro_page, INTRO_PAGE)
    ->Arg(16)->Arg(24)->ArgName("xvfb_bits")->Iterations(1)->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(idle_at_rest, tree_page, TREE_PAGE)
    ->Arg(16)->Arg(24)->ArgName("xvfb_bits")->Iterations(1)->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(idle_at_rest, library_alone, LIBRARY_ALONE)
    ->Arg(24)->ArgName("xvfb_bits")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
