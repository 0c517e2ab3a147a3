// The GUI test harness: Xvfb, the program, xdotool and root-window screenshots.
#include "tests/gui/gui_harness.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "resources/archive.h"
#include "tests/gui/expected_screen.h"

namespace {

// Read from the steady clock, so a change of the wall clock cannot shorten or stretch a wait. The
// value has no meaning by itself; compare it only with another now_seconds().
double now_seconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Cuts one colour field out of a pixel and widens it to 0..255. With mask 0xF800 the loop shifts
// 11 times and leaves mask 31, so a field value of 16 becomes 16 * 255 / 31 = 131. An 8-bit field
// comes out unchanged.
int channel(unsigned long pixel, unsigned long mask)
{
    // An empty mask has no set bit to stop the loop below, and would then be divided by.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!(mask & 1)) {
        mask >>= 1;
        shift++;
    }
    unsigned long value = (pixel >> shift) & mask;
    return static_cast<int>(value * 255 / mask);
}

// Makes one shell word of any text. Nothing is special to the shell between single quotes except
// the quote itself, which is written by closing the string, adding an escaped quote and opening it
// again: it's becomes 'it'\''s'.
std::string shell_quote(const std::string &s)
{
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

struct Point {
    int x, y;
};

enum {
    // The least number of motion events in one move, each at a pixel of its own: the library
    // drops up to 16 motion events after it puts the X pointer back to the middle of the
    // screen (and goes on dropping them until one does not move it), so a move of a single
    // event can be lost where a person's never is.
    GLIDE_STEPS = 24,
    GLIDE_BEND = 30,   // how far the bend of a glide lies from the straight line, in pixels
    GLIDE_STEP_MS = 4, // between two steps, about as often as a mouse reports
};

Point clamped_to_screen(double x, double y)
{
    return {std::clamp(static_cast<int>(std::lround(x)), 0, 799),
            std::clamp(static_cast<int>(std::lround(y)), 0, 599)};
}

// The points of a glide from (not including) from to to: two straight strokes of GLIDE_STEPS / 2
// steps, through a bend GLIDE_BEND pixels to the side of the middle that faces the middle of
// the screen, so that every step moves the pointer, even when from is to.
std::vector<Point> glide_path(Point from, Point to)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    // The unit normal of the straight line. When from is to there is no direction to turn, so
    // straight down is taken, which also avoids dividing by zero.
    double nx = length < 1 ? 0 : -dy / length, ny = length < 1 ? 1 : dx / length;
    const double mx = (from.x + to.x) / 2.0, my = (from.y + to.y) / 2.0;
    // A negative dot product means that the normal points away from the middle of the screen. From
    // (100, 500) to (200, 500) the normal is (0, 1) and the product (300 - 500) * 1 = -200, so it
    // is flipped and the bend lies at (150, 470), away from the lower edge where clamping would
    // flatten it.
    if ((400 - mx) * nx + (300 - my) * ny < 0) {
        nx = -nx;
        ny = -ny;
    }
    const Point bend = clamped_to_screen(mx + nx * GLIDE_BEND, my + ny * GLIDE_BEND);
    std::vector<Point> path;
    for (const auto &stroke : {std::make_pair(from, bend), std::make_pair(bend, to)}) {
        const int steps = GLIDE_STEPS / 2;
        // Starting at 1 leaves out the stroke's first point, so the bend is not listed twice. At k
        // == steps t is exactly 1, so the path ends on to itself, or on the nearest screen pixel
        // if to lies outside.
        for (int k = 1; k <= steps; k++) {
            const double t = static_cast<double>(k) / steps;
            path.push_back(clamped_to_screen(stroke.first.x + (stroke.second.x - stroke.first.x) * t,
                                             stroke.first.y + (stroke.second.y - stroke.first.y) * t));
        }
    }
    return path;
}

std::string test_name()
{
    // GoogleTest gives null here when no test is running, so this may be called only from a test's
    // body, SetUp or TearDown.
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised tests have slashes in their names, which would be taken for folders when the
    // name becomes part of a file name.
    for (char &c : name)
        if (c == '/')
            c = '_';
    return name;
}

} // namespace

bool Screenshot::save_ppm(const std::string &path) const
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (const Rgb &c : pixels) {
        out.put(static_cast<char>(c.r));
        out.put(static_cast<char>(c.g));
        out.put(static_cast<char>(c.b));
    }
    return static_cast<bool>(out);
}

bool same_pixels(const Screenshot &a, const Screenshot &b)
{
    // Must come first: the loop below indexes b by the size of a.
    if (a.width != b.width || a.height != b.height)
        return false;
    for (size_t i = 0; i < a.pixels.size(); i++)
        if (a.pixels[i].r != b.pixels[i].r || a.pixels[i].g != b.pixels[i].g ||
            a.pixels[i].b != b.pixels[i].b)
            return false;
    return true;
}

bool near_colour(Rgb c, int r, int g, int b, int tolerance)
{
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
           std::abs(c.b - b) <= tolerance;
}

std::string describe(Rgb c)
{
    char text[48];
    snprintf(text, sizeof text, "(%d, %d, %d)", c.r, c.g, c.b);
    return text;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream data;
    data << in.rdbuf();
    return data.str();
}

void write_file(const std::string &path, const std::string &data)
{
    std::ofstream out(path, std::ios::binary);
    out << data;
}

std::string default_program()
{
    // Another build of the program (the Windows one under Wine, say) may stand in for ours.
    const char *other = getenv("VORN_GUI_PROGRAM");
    return other != nullptr && other[0] != '\0' ? other : VORN_PROGRAM;
}

void GuiTest::SetUp()
{
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char dir_template[] = "/tmp/vorn-gui-XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    work_dir = dir_template;

    // Xvfb picks a free display number itself and writes it to the descriptor given with
    // -displayfd. Reading it from this pipe tells both which display to use and that the server is
    // ready.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    xvfb_pid = fork();
    if (xvfb_pid == 0) {
        close(fds[0]);
        int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, 1);
        dup2(null_fd, 2);
        std::string fd_text = std::to_string(fds[1]);
        // -noreset matters because each screenshot opens and closes its own connection: without it
        // the server would reset itself whenever its last client left.
        execlp("Xvfb", "Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0", "800x600x24",
               "-nolisten", "tcp", "-noreset", static_cast<char *>(nullptr));
        // Reached only if exec failed. _exit ends the child at once, so that it neither goes on
        // running the test nor runs the parent's exit handlers.
        _exit(127);
    }
    // The parent must give up its own write end, or read() would never report the end of the pipe
    // if Xvfb died before writing.
    close(fds[1]);
    char number[32] = {0};
    size_t got = 0;
    double deadline = now_seconds() + 20;
    // The number may arrive in pieces, so reading goes on to the newline. The last byte of the
    // zeroed buffer is never filled, which keeps the text terminated for strchr and atoi.
    while (got < sizeof number - 1 && now_seconds() < deadline) {
        ssize_t n = read(fds[0], number + got, sizeof number - 1 - got);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
        if (strchr(number, '\n'))
            break;
    }
    close(fds[0]);
    ASSERT_GT(got, 0u) << "Xvfb did not start";
    display_name = std::string(":") + std::to_string(atoi(number));
}

void GuiTest::TearDown()
{
    // Has to precede the kill, while the window is still on the screen. program_running() also
    // reaps a program that has just ended and sets program_ended for the check below.
    if (HasFailure() && program_running())
        keep_screenshot(screenshot(), "at-failure");
    // Once program_ended is set the child has been reaped and its pid may belong to another
    // process, so it must not be signalled.
    if (program_pid > 0 && !program_ended) {
        kill(program_pid, SIGKILL);
        waitpid(program_pid, nullptr, 0);
    }
    if (xvfb_pid > 0) {
        kill(xvfb_pid, SIGTERM);
        waitpid(xvfb_pid, nullptr, 0);
    }
    // After a failure the work folder stays, with program.log in it.
    if (!work_dir.empty() && !HasFailure())
        system(("rm -rf " + shell_quote(work_dir)).c_str());
}

// Returns right after the fork, so a failed start shows only later, as exit status 126 (no work
// folder) or 127 (program not executable). The child changes folder before exec, so a relative
// program path is looked up from work_dir.
void GuiTest::launch(const std::string &program, const std::vector<std::string> &env)
{
    std::string path = program.empty() ? default_program() : program;
    program_ended = false;
    program_pid = fork();
    if (program_pid == 0) {
        if (chdir(work_dir.c_str()) != 0)
            _exit(126);
        setenv("DISPLAY", display_name.c_str(), 1);
        for (const std::string &entry : env) {
            // Split at the first '=', so the value may contain more of them. These entries are set
            // after DISPLAY and can therefore replace it.
            size_t eq = entry.find('=');
            setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
        }
        int out = open("program.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        execl(path.c_str(), path.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
}

bool main_screen_shown(const Screenshot &shot)
{
    // The panel's grey face, the released "Koniec" button and the pressed "Uvod" tab.
    return near_colour(shot.at(680, 300), 168, 168, 168) &&
           button_raised(shot, 685, 570) && button_sunken(shot, 685, 10);
}

// Compares two points 20 pixels apart: light above and dark below means raised. button_sunken
// expects the same two colours swapped, so a button can never pass both.
bool button_raised(const Screenshot &shot, int x, int y)
{
    return near_colour(shot.at(x + 5, y), 240, 240, 240) &&
           near_colour(shot.at(x + 5, y + 20), 126, 126, 126);
}

bool button_sunken(const Screenshot &shot, int x, int y)
{
    return near_colour(shot.at(x + 5, y), 126, 126, 126) &&
           near_colour(shot.at(x + 5, y + 20), 240, 240, 240);
}

void GuiTest::launch_main_screen()
{
    launch();
    ASSERT_TRUE(wait_for_main_screen()) << "the main screen did not appear";
    // The pointer starts wherever the server put it; park it over the page area.
    ASSERT_TRUE(park_pointer_after_start(300, 300))
        << "the pointer did not follow; " << keep_screenshot(screenshot(), "park");
}

// Each stage gets the full time: the first glide's wait, the second glide's wait and the wait for
// the arrow. With seconds at 30 a failure can take about 90 s to show.
bool GuiTest::park_pointer_after_start(int x, int y, int page_id, double seconds)
{
    return glide(x, y, seconds) && park_pointer(x, y, page_id, seconds);
}

bool GuiTest::park_pointer(int x, int y, int page_id, double seconds)
{
    return bring_pointer(
        x, y, [&](const Screenshot &shot) { return arrow_drawn_at(shot, page_id, x, y); },
        seconds);
}

bool GuiTest::point_at(int x, int y, double seconds)
{
    return bring_pointer(
        x, y,
        [&](const Screenshot &shot) {
            return sprite_drawn_at(shot, RES_ARROW_CURSOR, x - ARROW_FOCUS, y - ARROW_FOCUS);
        },
        seconds);
}

bool GuiTest::bring_pointer(int x, int y, const std::function<bool(const Screenshot &)> &drawn,
                            double seconds)
{
    return glide(x, y, seconds) && wait_until(drawn, seconds);
}

bool GuiTest::glide(int x, int y, double seconds)
{
    Point from{0, 0};
    // Each poll stores the X pointer's position in from and looks for the arrow at that same spot.
    // When the wait succeeds, from is therefore the position that matched, and the glide starts
    // there.
    const bool followed = wait_until(
        [&](const Screenshot &shot) {
            return pointer(from.x, from.y) &&
                   sprite_drawn_at(shot, RES_ARROW_CURSOR, from.x - ARROW_FOCUS,
                                   from.y - ARROW_FOCUS);
        },
        seconds);
    if (!followed) {
        std::cerr << "the program's pointer does not stand where the X pointer is, at ("
                  << from.x << ", " << from.y << ")\n";
        return false;
    }
    // Steps relative to where the X pointer stands, as a mouse reports them: should the library
    // still read them relatively and put the X pointer back to the middle of the screen between
    // two of them, its own pointer still takes each step.
    std::string steps;
    Point at = from;
    // Each step is the difference from the previous rounded point, so rounding does not add up and
    // the steps sum to the whole way. A step from (100, 100) to (97, 102) adds "mousemove_relative
    // -- -3 2 sleep 0.004000"; the "--" keeps -3 from being read as an option.
    for (const Point &p : glide_path(from, {x, y})) {
        steps += " mousemove_relative -- " + std::to_string(p.x - at.x) + " " +
                 std::to_string(p.y - at.y) + " sleep " + std::to_string(GLIDE_STEP_MS / 1000.0);
        at = p;
    }
    // One xdotool call carries the whole path; starting a process per step would stretch the
    // pauses far beyond GLIDE_STEP_MS.
    send(steps);
    return true;
}

bool GuiTest::wait_for_main_screen(double seconds)
{
    return wait_until(main_screen_shown, seconds);
}

// Uses a connection of its own for every shot. If the display cannot be opened or the image not
// fetched, the result is 0x0 with no pixels, which wait_until treats as not there yet.
Screenshot GuiTest::screenshot()
{
    Screenshot shot;
    Display *display = XOpenDisplay(display_name.c_str());
    if (display == nullptr)
        return shot;
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage *image = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes,
                              ZPixmap);
    if (image != nullptr) {
        shot.width = image->width;
        shot.height = image->height;
        shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
        for (int y = 0; y < shot.height; y++)
            for (int x = 0; x < shot.width; x++) {
                unsigned long p = XGetPixel(image, x, y);
                // Stored row by row, the order that Screenshot::at() reads. The masks come from
                // the image, so the colours do not depend on the server's pixel layout.
                shot.pixels[static_cast<size_t>(y) * shot.width + x] = {
                    channel(p, image->red_mask), channel(p, image->green_mask),
                    channel(p, image->blue_mask)};
            }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return shot;
}

bool GuiTest::wait_until(const std::function<bool(const Screenshot &)> &condition, double seconds)
{
    double deadline = now_seconds() + seconds;
    Screenshot shot;
    do {
        shot = screenshot();
        // Conditions read fixed points through at(), which does not check its range, so a smaller
        // or empty shot must never reach them.
        if (shot.width >= 800 && shot.height >= 600 && condition(shot))
            return true;
        pause(50);
    } while (now_seconds() < deadline);
    // The last screen that did not do, for a person to look at.
    std::cerr << "waited " << seconds << " s in vain; the last screen is "
              << keep_screenshot(shot, "wait-" + std::to_string(++waits_in_vain)) << "\n";
    return false;
}

bool GuiTest::wait_for(const std::function<bool()> &condition, double seconds)
{
    const double deadline = now_seconds() + seconds;
    // The condition is tested before the clock, so it runs at least once even with seconds at 0,
    // and once more after the last pause.
    while (!condition()) {
        if (now_seconds() >= deadline)
            return false;
        pause(20);
    }
    return true;
}

bool GuiTest::wait_for_file(const std::string &path, double seconds)
{
    return wait_for([&] { return access(path.c_str(), F_OK) == 0; }, seconds);
}

bool GuiTest::program_running()
{
    if (program_pid <= 0 || program_ended)
        return false;
    int status;
    // WNOHANG makes this a poll: it returns 0 while the program runs. The status can be collected
    // only once, so it is kept in program_status and program_signal for wait_exit and
    // wait_end_signal.
    pid_t r = waitpid(program_pid, &status, WNOHANG);
    if (r == program_pid) {
        program_ended = true;
        program_status = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        program_signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        return false;
    }
    return true;
}

int GuiTest::wait_exit(double seconds)
{
    return wait_for([&] { return !program_running(); }, seconds) ? program_status : -1;
}

void GuiTest::signal_program(int signal_number)
{
    if (program_running())
        kill(program_pid, signal_number);
}

int GuiTest::wait_end_signal(double seconds)
{
    // -1 can only be a time-out for a launched program: exit statuses are 0 to 255 and death by a
    // signal gives -2.
    return wait_exit(seconds) == -1 ? -1 : program_signal;
}

void GuiTest::launch_recording_messages(const std::string &program)
{
    const std::string bin = work_dir + "/bin";
    mkdir(bin.c_str(), 0755);
    // The script writes one argument per line and then becomes the real xmessage through exec, so
    // the caller waits on the process it started. The full path keeps the script from finding
    // itself on the PATH.
    write_file(bin + "/xmessage", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + work_dir +
                                      "/xmessage.args'\nexec /usr/bin/xmessage \"$@\"\n");
    chmod((bin + "/xmessage").c_str(), 0755);
    launch(program, {"PATH=" + bin + ":" + getenv("PATH")});
}

void GuiTest::expect_fatal_message(const std::string &text)
{
    std::string window;
    // Also stops when the program ends, so a program that dies without a message fails at once and
    // not after the time-out. The assertion below tells the two cases apart.
    wait_for([&] {
        window = visible_window("Xmessage");
        return !window.empty() || !program_running();
    });
    ASSERT_FALSE(window.empty()) << "no message window; the program "
                                 << (program_running() ? "runs"
                                                       : "ended with " + std::to_string(wait_exit(0)));
    // Complete by now: the script writes this file before it starts the xmessage that owns the
    // window.
    const std::string words = read_file(work_dir + "/xmessage.args");
    EXPECT_NE(words.find(text), std::string::npos) << words;
    EXPECT_TRUE(program_running()) << "the program must wait for the message to be confirmed";
    // With no window manager, keys go to the window that the pointer is in.
    send("mousemove --window " + window + " 10 10");
    ASSERT_TRUE(wait_for([&] { return window_under_pointer() == window; }))
        << "the pointer did not come into the message's window";
    press_key("Return");
    EXPECT_EQ(wait_exit(15), 0);
}

std::string GuiTest::visible_window(const std::string &name)
{
    const std::string command = "DISPLAY=" + display_name +
                                " xdotool search --onlyvisible --class " + shell_quote(name) +
                                " 2>/dev/null";
    FILE *found = popen(command.c_str(), "r");
    if (found == nullptr)
        return "";
    // xdotool prints one window id per line; only the first is read, and its newline is removed so
    // that it can be compared with window_under_pointer().
    char line[64] = "";
    const bool read = fgets(line, sizeof line, found) != nullptr;
    pclose(found);
    std::string window = read ? line : "";
    window.erase(std::remove(window.begin(), window.end(), '\n'), window.end());
    return window;
}

std::string GuiTest::window_under_pointer()
{
    Display *display = XOpenDisplay(display_name.c_str());
    if (display == nullptr)
        return "";
    Window root, child = 0;
    int x, y, wx, wy;
    unsigned int mask;
    // child is the root's direct child that holds the pointer, or 0 over the bare root. It is
    // given in decimal, as xdotool prints ids.
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &wx, &wy, &mask);
    XCloseDisplay(display);
    return child != 0 ? std::to_string(child) : "";
}

// The arguments pass through the shell, so free text in them must go through shell_quote first.
// Returns -1 when the shell did not exit normally.
int GuiTest::xdotool(const std::string &arguments)
{
    std::string command = "DISPLAY=" + display_name + " xdotool " + arguments;
    int status = system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An input event that xdotool could not send fails the test where it was sent, and not a
// later check that waits for its effect.
void GuiTest::send(const std::string &arguments)
{
    EXPECT_EQ(xdotool(arguments), 0) << "xdotool " << arguments;
}

void GuiTest::click(int x, int y, int button, int hold_ms)
{
    // The press lands where the program's pointer stands: it is seen there first.
    EXPECT_TRUE(point_at(x, y)) << "the pointer did not come to (" << x << ", " << y << ")";
    send("mousedown " + std::to_string(button));
    pause(hold_ms);
    send("mouseup " + std::to_string(button));
}

void GuiTest::press_key(const std::string &keysym, int hold_ms)
{
    send("keydown " + keysym);
    pause(hold_ms);
    send("keyup " + keysym);
}

void GuiTest::type_text(const std::string &text)
{
    // The "--" lets the text begin with a dash.
    send("type --delay 25 -- " + shell_quote(text));
}

void GuiTest::pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool GuiTest::pointer(int &x, int &y)
{
    Display *display = XOpenDisplay(display_name.c_str());
    if (display == nullptr)
        return false;
    Window root_return, child;
    int wx, wy;
    unsigned int mask;
    bool ok = XQueryPointer(display, DefaultRootWindow(display), &root_return, &child, &x, &y,
                            &wx, &wy, &mask);
    XCloseDisplay(display);
    return ok;
}

std::string GuiTest::keep_screenshot(const Screenshot &shot, const std::string &label)
{
    // The same test and label give the same path and overwrite the earlier picture, which is why
    // wait_until numbers its labels.
    std::string path = std::string(VORN_TEST_OUTPUT) + "/" + test_name() + "-" + label + ".ppm";
    shot.save_ppm(path);
    return path;
}
