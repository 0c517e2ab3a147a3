// A test's own X server (Xvfb), the program started in it, real input events through xdotool,
// and screenshots of the root window read back pixel by pixel.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct Rgb {
    int r, g, b;
};

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool save_ppm(const std::string &path) const;
};

// Every pixel of a the same as of b.
bool same_pixels(const Screenshot &a, const Screenshot &b);

// Colours of the 16-bit screen come back as 5-6-5 values widened to 8 bits.
bool near_colour(Rgb c, int r, int g, int b, int tolerance = 10);
std::string describe(Rgb c);

// The program the tests start: build/vorn, or the one named by VORN_GUI_PROGRAM.
std::string default_program();

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts program (by default the program with its archive appended) in the work folder.
    void launch(const std::string &program = "", const std::vector<std::string> &env = {});
    // Launches, waits until the main screen is shown and parks the pointer over the page.
    void launch_main_screen();
    bool wait_for_main_screen(double seconds = 30);
    // Moves the pointer to (x, y) and waits until the program has drawn its arrow there on the
    // main screen with the tab page_id pressed (on the tree page: over the panel). The loop has
    // then shown the last change and rests until the next input.
    bool park_pointer(int x, int y, int page_id = 100, double seconds = 30);
    // The first move after start-up, made toward (x, y), and then park_pointer(x, y, page_id):
    // for its first input polls after the screen mode is set, the library reads the mouse
    // relatively and then puts the X pointer onto its own pointer, so that a move made meanwhile
    // lands elsewhere; when it has, the second move starts from where it landed.
    bool park_pointer_after_start(int x, int y, int page_id = 100, double seconds = 30);
    // Moves the pointer to (x, y) and waits until the arrow is drawn there, on any screen.
    bool point_at(int x, int y, double seconds = 30);
    // Moves the pointer to (x, y) as a person's hand does: in many small steps from where the X
    // pointer stands, over a slight bend, in one go. Waits first (up to seconds) until the
    // program follows the X pointer: for a while after the screen mode is set and after a pan,
    // the library reads the mouse relatively and then puts the X pointer onto its own pointer.
    // False when it never followed.
    bool glide(int x, int y, double seconds = 30);

    Screenshot screenshot();
    // Polls screenshots until condition holds; false on time-out, with the last screenshot kept.
    bool wait_until(const std::function<bool(const Screenshot &)> &condition,
                    double seconds = 30);
    // Polls condition until it holds; false on time-out.
    bool wait_for(const std::function<bool()> &condition, double seconds = 30);
    // Waits until the file at path exists; false on time-out.
    bool wait_for_file(const std::string &path, double seconds = 30);
    // The program's exit status once it ends, -1 on time-out, -2 when killed by a signal.
    int wait_exit(double seconds = 30);
    void signal_program(int signal_number);
    // The signal that ended the program once it ends, 0 when it exited, -1 on time-out.
    int wait_end_signal(double seconds = 30);
    bool program_running();

    // Starts program with a stand-in for the system's message program first on the PATH, which
    // records what the library hands it and then shows it.
    void launch_recording_messages(const std::string &program);
    // The fatal message that the program shows through the message program: waits until its
    // window shows with text among the words handed to it while the program waits for it, then
    // confirms it with Return and expects the program to end with status 0.
    void expect_fatal_message(const std::string &text);

    // xdotool with the test's display; returns its exit status.
    int xdotool(const std::string &arguments);
    // xdotool with the test's display, expected to succeed.
    void send(const std::string &arguments);
    // Brings the pointer to (x, y), then holds the button as a person does.
    void click(int x, int y, int button = 1, int hold_ms = 80);
    void press_key(const std::string &keysym, int hold_ms = 100);
    void type_text(const std::string &text);
    void pause(int ms);
    // The pointer position as the X server has it.
    bool pointer(int &x, int &y);

    // Saves a screenshot under the test's name for a person to look at after a failure.
    std::string keep_screenshot(const Screenshot &shot, const std::string &label);

    std::string work_dir;
    std::string display_name;

private:
    pid_t xvfb_pid = -1;
    pid_t program_pid = -1;
    int program_status = -1;
    int program_signal = 0;
    bool program_ended = false;
    int waits_in_vain = 0;

    // Glides the pointer to (x, y) and waits until drawn says the program shows it there.
    bool bring_pointer(int x, int y, const std::function<bool(const Screenshot &)> &drawn,
                       double seconds);
    // The first window that xdotool finds visible with the X class name, or "" for none.
    std::string visible_window(const std::string &name);
    // The top-level window that the X pointer is in, as xdotool names windows, or "".
    std::string window_under_pointer();
};

// The main screen's fixed furniture: the grey panel and the pressed "Uvod" tab.
bool main_screen_shown(const Screenshot &shot);
// Button face colours at a point inside a button's bevel, raised or sunken.
bool button_raised(const Screenshot &shot, int x, int y);
bool button_sunken(const Screenshot &shot, int x, int y);

std::string read_file(const std::string &path);
void write_file(const std::string &path, const std::string &data);
