// Bad input through vorn-render as a process of its own: status, message, no file half-written.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/bmp_header.h"
#include "tests/scratch_folder.h"
#include "tests/unprivileged.h"

namespace {

namespace fs = std::filesystem;

enum { VALID = 0, REFUSED = 1, TROUBLE = 2 };

const char EMPTY_MESSAGE[] = "Validator: Vyrok musi obsahovat aspon jeden atom!";

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string repeated(const std::string &piece, int times)
{
    std::string out;
    for (int i = 0; i < times; i++)
        out += piece;
    return out;
}

std::string position_message(int character)
{
    return "Validator: Chyba je pri " + std::to_string(character) + ". znaku vyroku.";
}

// The proposition as the refusal echoes it: one column per byte, '?' for what is not plain.
std::string echoed(const std::string &text)
{
    std::string out = text;
    for (char &ch : out) {
        const unsigned char byte = static_cast<unsigned char>(ch);
        if (byte < 32 || byte >= 127)
            ch = '?';
    }
    return out;
}

// Distinct atom names in the order a, b, ..., z, 0, ..., 9, _, aa, ab, ...: the shortest texts
// that hold many atoms (letters of either case are one name).
std::vector<std::string> distinct_names(int count)
{
    const std::string singles = "abcdefghijklmnopqrstuvwxyz0123456789_";
    std::vector<std::string> names;
    for (char ch : singles)
        names.push_back(std::string(1, ch));
    for (char first = 'a'; first <= 'z'; first++)
        for (char second = 'a'; second <= 'z'; second++)
            names.push_back(std::string{first, second});
    names.resize(count);
    return names;
}

std::string joined(const std::vector<std::string> &operands, const std::string &connective)
{
    std::string out;
    for (size_t i = 0; i < operands.size(); i++)
        out += (i == 0 ? "" : connective) + operands[i];
    return out;
}

// The printed formula of operands joined by a connective that groups to the right.
std::string right_nested(const std::vector<std::string> &operands, char connective)
{
    std::string out = operands.back();
    for (size_t i = operands.size() - 1; i-- > 0;)
        out = "(" + operands[i] + connective + out + ")";
    return out;
}

std::string negations_formula(int count, const std::string &atom)
{
    return repeated("(!", count) + atom + repeated(")", count);
}

template <typename Case>
std::string case_name(const ::testing::TestParamInfo<Case> &param)
{
    return param.param.name;
}

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// How the process is started besides its arguments.
struct Launch {
    std::string stdout_path;     // empty: a file that the result reads back
    long file_size_limit = -1;   // bytes any one file may grow to, as on a full disk
    std::vector<std::string> command = {}; // what runs before the arguments; empty: VORN_RENDER
};

// The test's folder (root) holds what vorn-render writes on its standard output and error, and
// the folder of the cases' files.
class BadInput : public InScratchFolder<> {
protected:
    void SetUp() override
    {
        InScratchFolder::SetUp();
        root = dir_;
        dir = root / "files";
        fs::create_directory(dir);
    }

    Result run(const std::vector<std::string> &args, const Launch &how = {})
    {
        const fs::path out_path =
            how.stdout_path.empty() ? root / "stdout" : fs::path(how.stdout_path);
        const fs::path err_path = root / "stderr";
        pid_t pid = fork();
        if (pid == 0) {
            int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
                _exit(126);
            if (how.file_size_limit >= 0) {
                // A write past the limit then fails with EFBIG instead of ending the process.
                signal(SIGXFSZ, SIG_IGN);
                const rlimit limit = {static_cast<rlim_t>(how.file_size_limit),
                                      static_cast<rlim_t>(how.file_size_limit)};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            std::vector<char *> argv;
            for (const std::string &word : how.command)
                argv.push_back(const_cast<char *>(word.c_str()));
            if (argv.empty())
                argv.push_back(const_cast<char *>(VORN_RENDER));
            for (const std::string &arg : args)
                argv.push_back(const_cast<char *>(arg.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        Result result;
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid)
            return result;
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (how.stdout_path.empty())
            result.out = read_file(out_path);
        result.err = read_file(err_path);
        return result;
    }

    std::set<std::string> listing()
    {
        std::set<std::string> names;
        for (const fs::directory_entry &entry : fs::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path root;
    fs::path dir; // the folder that the cases' files live in
};

// ---- Texts ------------------------------------------------------------------------------------

enum Via { BOTH, ARGUMENT_ONLY, FILE_ONLY };

struct TextCase {
    const char *name;
    std::string text;
    int status;
    std::string first_line; // standard output's when valid, standard error's when refused
    int caret;              // the character a position message names; 0 for none
    Via via;
    std::string reason = ""; // the line under the caret, for a position message
};

// The reason lines vorn-render prints under its caret.
std::string bad_character(const std::string &name)
{
    return "Tento znak nemoze byt v mene atomu: " + name + ".";
}
const std::string MISSING = "Tu chyba operand: atom alebo vyrok v zatvorkach.";
const std::string UNPAIRED = "Tato zatvorka tu nema svoju dvojicu.";
const std::string LONG_NAME = "Meno atomu moze mat najviac 15 znakov.";

std::vector<TextCase> text_cases()
{
    const std::string deepest = repeated("!", 508) + "a";
    const std::vector<std::string> widest(255, "a");
    const std::vector<std::string> atoms128 = distinct_names(128);
    const std::vector<std::string> atoms129 = distinct_names(129);
    const int new_name_at = static_cast<int>(joined(atoms128, "&").size()) + 2;
    std::vector<TextCase> cases = {
        {"byte_128_alone", "\x80", REFUSED, position_message(1), 1, BOTH,
         bad_character("riadiaci znak (U+0080)")},
        {"byte_225_after_a_connective", "a&\xe1", REFUSED, position_message(3), 3, BOTH,
         bad_character("pismeno s diakritikou (U+00E1)")},
        {"byte_255_ending_a_name", "alpha\xff", REFUSED, position_message(6), 6, BOTH,
         bad_character("pismeno s diakritikou (U+00FF)")},
        {"bytes_from_128_in_a_name", "b\xc3\xa1r | c", REFUSED, position_message(2), 2, BOTH,
         bad_character("pismeno s diakritikou (U+00E1)")},
        {"nul_ends_the_text", std::string("a&b\0c|$", 7), VALID, "(a&b)", 0, FILE_ONLY},
        {"nul_first_leaves_nothing", std::string("\0a", 2), REFUSED, EMPTY_MESSAGE, 0,
         FILE_ONLY},
        {"tab_between_names", "a\tb", REFUSED, position_message(2), 2, BOTH,
         bad_character("tabulator (kod 9)")},
        {"tab_before_a_connective", "a\t&b", REFUSED, position_message(2), 2, BOTH,
         bad_character("tabulator (kod 9)")},
        {"tab_alone", "\t", REFUSED, position_message(1), 1, BOTH,
         bad_character("tabulator (kod 9)")},
        {"control_char_1", "\x01", REFUSED, position_message(1), 1, BOTH,
         bad_character("riadiaci znak (kod 1)")},
        {"escape_after_a_connective", "a&\x1b", REFUSED, position_message(3), 3, BOTH,
         bad_character("riadiaci znak (kod 27)")},
        {"delete_after_a_connective", "a|\x7f", REFUSED, position_message(3), 3, BOTH,
         bad_character("riadiaci znak DEL (kod 127)")},
        {"vertical_tab_in_a_name", "a\vb", REFUSED, position_message(2), 2, BOTH,
         bad_character("riadiaci znak (kod 11)")},
        {"carriage_return_in_a_name", "a\rb", REFUSED, position_message(2), 2, BOTH,
         bad_character("navrat na zaciatok riadku (kod 13)")},
        {"newline_in_an_argument", "a\nb", REFUSED, position_message(2), 2, ARGUMENT_ONLY,
         bad_character("koniec riadku (kod 10)")},
        {"509_letters", repeated("a", 509), REFUSED, position_message(16), 16, BOTH, LONG_NAME},
        {"509_underscores", repeated("_", 509), REFUSED, position_message(16), 16, BOTH, LONG_NAME},
        {"509_digits", repeated("7", 509), REFUSED, position_message(16), 16, BOTH, LONG_NAME},
        {"509_blanks", repeated(" ", 509), REFUSED, position_message(1), 1, BOTH, MISSING},
        {"509_negations", repeated("!", 509), REFUSED, position_message(510), 510, BOTH, MISSING},
        {"509_conjunctions", repeated("&", 509), REFUSED, position_message(1), 1, BOTH, MISSING},
        {"509_disjunctions", repeated("|", 509), REFUSED, position_message(1), 1, BOTH, MISSING},
        {"509_opening_parentheses", repeated("(", 509), REFUSED, position_message(1), 1, BOTH,
         UNPAIRED},
        {"509_closing_parentheses", repeated(")", 509), REFUSED, position_message(1), 1, BOTH,
         UNPAIRED},
        {"509_tabs", repeated("\t", 509), REFUSED, position_message(1), 1, BOTH,
         bad_character("tabulator (kod 9)")},
        {"509_bytes_255", repeated("\xff", 509), REFUSED, position_message(1), 1, BOTH,
         bad_character("pismeno s diakritikou (U+00FF)")},
        {"deepest_508_negations", deepest, VALID, negations_formula(508, "a"), 0, BOTH},
        {"widest_255_atoms", joined(widest, "&"), VALID, right_nested(widest, '&'), 0, BOTH},
        {"128_atoms", joined(atoms128, "&"), VALID, right_nested(atoms128, '&'), 0, BOTH},
        {"129_atoms", joined(atoms129, "&"), REFUSED, position_message(new_name_at), new_name_at,
         BOTH, "Tu zacina 129. rozny atom; vyrok ich moze mat najviac 128."},
        {"name_of_15", "abcdefghijklmno", VALID, "abcdefghijklmno", 0, BOTH},
        {"name_of_16", "abcdefghijklmnop", REFUSED, position_message(16), 16, BOTH, LONG_NAME},
        {"name_of_16_after_a_connective", "a|abcdefghijklmnop", REFUSED, position_message(18), 18,
         BOTH, LONG_NAME},
    };
    return cases;
}

// Cases show as their names in test output.
void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

class BadText : public BadInput, public ::testing::WithParamInterface<TextCase> {
protected:
    // notice: the line that standard error holds first, what the load rules cut off a file's
    // line; empty for none.
    void expect_outcome(const Result &result, const TextCase &c, const std::string &notice = "")
    {
        ASSERT_EQ(result.status, c.status) << "stderr: " << result.err;
        const std::string shown = notice.empty() ? "" : notice + "\n";
        ASSERT_EQ(result.err.substr(0, shown.size()), shown);
        const std::string err = result.err.substr(shown.size());
        if (c.status == VALID) {
            EXPECT_EQ(err, "");
            ASSERT_FALSE(lines_of(result.out).empty());
            EXPECT_EQ(lines_of(result.out)[0], c.first_line);
            return;
        }
        EXPECT_EQ(result.out, "") << "standard output must stay empty on a refusal";
        std::vector<std::string> lines = lines_of(err);
        ASSERT_EQ(lines.size(), c.caret > 0 ? 4u : 1u) << result.err;
        EXPECT_EQ(lines[0], c.first_line);
        if (c.caret > 0) {
            EXPECT_EQ(lines[1], echoed(c.text.substr(0, c.text.find('\0'))));
            EXPECT_EQ(lines[2], std::string(c.caret - 1, ' ') + "^");
            EXPECT_EQ(lines[3], c.reason);
        }
    }
};

class TextAsAnArgument : public BadText {};
class TextAsTheLineOfAFile : public BadText {};

TEST_P(TextAsAnArgument, GivesItsStatusAndMessage)
{
    const TextCase &c = GetParam();
    expect_outcome(run({"--", c.text}), c);
}

// A NUL byte among the first 509 characters ends the text, and vorn-render says where.
TEST_P(TextAsTheLineOfAFile, GivesItsStatusAndMessage)
{
    const TextCase &c = GetParam();
    write_file(dir / "in.vrn", c.text + "\n");
    const size_t nul = c.text.find('\0');
    const std::string notice =
        nul < 509 ? "vorn-render: '" + (dir / "in.vrn").string() +
                        "': the line ends at a NUL byte at character " + std::to_string(nul + 1)
                  : "";
    expect_outcome(run({"-f", (dir / "in.vrn").string()}), c, notice);
    EXPECT_EQ(read_file(dir / "in.vrn"), c.text + "\n") << "the file read must not change";
}

std::vector<TextCase> text_cases_except(Via excluded)
{
    std::vector<TextCase> cases;
    for (const TextCase &c : text_cases())
        if (c.via != excluded)
            cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Texts, TextAsAnArgument,
                         ::testing::ValuesIn(text_cases_except(FILE_ONLY)), case_name<TextCase>);
INSTANTIATE_TEST_SUITE_P(Texts, TextAsTheLineOfAFile,
                         ::testing::ValuesIn(text_cases_except(ARGUMENT_ONLY)),
                         case_name<TextCase>);

// ---- Files and paths --------------------------------------------------------------------------

struct PathCase {
    const char *name;
    // Prepares the folder and gives the arguments; "D" in them stands for the folder.
    std::function<std::vector<std::string>(const fs::path &dir)> setup;
    Launch how;
    int status;
    // The first line of standard error (of standard output when valid); "D" stands for the
    // folder. Empty: not checked.
    std::string message;
    std::set<std::string> new_files;  // what the folder holds afterwards besides what setup made
    std::function<void(const fs::path &dir)> check;
    // The line that standard error holds before all else: what the load rules cut off a file's
    // line. "D" stands for the folder; empty: none.
    std::string notice = "";
};

std::string with_folder(std::string text, const fs::path &dir)
{
    for (size_t at = text.find("D/"); at != std::string::npos; at = text.find("D/", at))
        text.replace(at, 1, dir.string()), at += dir.string().size();
    return text;
}

const char OLD_PICTURE[] = "an older picture that must survive";

void expect_old_picture(const fs::path &dir)
{
    EXPECT_EQ(read_file(dir / "old.bmp"), OLD_PICTURE);
}

std::vector<PathCase> path_cases()
{
    const std::string deepest = repeated("!", 508) + "a";
    auto proposition_file = [](const std::string &contents) {
        return [contents](const fs::path &d) {
            write_file(d / "in.vrn", contents);
            return std::vector<std::string>{"-f", (d / "in.vrn").string()};
        };
    };
    auto with_old_picture = [](std::vector<std::string> args) {
        return [args](const fs::path &d) {
            write_file(d / "old.bmp", OLD_PICTURE);
            std::vector<std::string> out;
            for (const std::string &arg : args)
                out.push_back(with_folder(arg, d));
            return out;
        };
    };
    auto arguments = [](std::vector<std::string> args) {
        return [args](const fs::path &d) {
            std::vector<std::string> out;
            for (const std::string &arg : args)
                out.push_back(with_folder(arg, d));
            return out;
        };
    };
    const long small_disk = 4096; // far less than any picture
    return {
        {"empty_file", proposition_file(""), {}, REFUSED, EMPTY_MESSAGE, {}, nullptr},
        {"line_of_only_a_newline", proposition_file("\n"), {}, REFUSED, EMPTY_MESSAGE, {},
         nullptr},
        {"line_past_509_is_cut", proposition_file(deepest + "b&c\n"), {}, VALID,
         negations_formula(508, "a"), {}, nullptr,
         "vorn-render: 'D/in.vrn': only the first 509 characters are read"},
        {"missing_file", arguments({"-f", "D/missing.vrn"}), {}, TROUBLE,
         "vorn-render: cannot read 'D/missing.vrn': No such file or directory", {}, nullptr},
        {"file_in_a_missing_folder", arguments({"-f", "D/none/in.vrn"}), {}, TROUBLE,
         "vorn-render: cannot read 'D/none/in.vrn': No such file or directory", {}, nullptr},
        {"directory_as_the_file",
         [](const fs::path &d) {
             fs::create_directory(d / "folder.vrn");
             return std::vector<std::string>{"-f", (d / "folder.vrn").string()};
         },
         {}, TROUBLE, "vorn-render: cannot read 'D/folder.vrn': Is a directory", {}, nullptr},
        {"dev_null_is_an_empty_file", arguments({"-f", "/dev/null"}), {}, REFUSED,
         EMPTY_MESSAGE, {}, nullptr},
        {"dev_full_reads_nul_bytes", arguments({"-f", "/dev/full"}), {}, REFUSED, EMPTY_MESSAGE,
         {}, nullptr,
         "vorn-render: '/dev/full': the line ends at a NUL byte at character 1"},
        {"argument_of_510_characters", arguments({repeated("a", 510)}), {}, TROUBLE,
         "vorn-render: the proposition is longer than 509 characters (see vorn-render --help)",
         {}, nullptr},
        {"picture_into_a_missing_folder", arguments({"-o", "D/none/tree.bmp", "a"}), {}, TROUBLE,
         "vorn-render: cannot write 'D/none/tree.bmp': No such file or directory", {}, nullptr},
        {"picture_under_a_regular_file",
         [](const fs::path &d) {
             write_file(d / "plain", "x");
             return std::vector<std::string>{"-o", (d / "plain" / "tree.bmp").string(), "a"};
         },
         {}, TROUBLE, "vorn-render: cannot write 'D/plain/tree.bmp': Not a directory", {},
         [](const fs::path &d) { EXPECT_EQ(read_file(d / "plain"), "x"); }},
        {"picture_onto_a_directory",
         [](const fs::path &d) {
             fs::create_directory(d / "sub");
             return std::vector<std::string>{"--format", "bmp", "-o", (d / "sub").string(), "a"};
         },
         {}, TROUBLE, "vorn-render: cannot write 'D/sub': Is a directory", {},
         [](const fs::path &d) {
             EXPECT_TRUE(fs::is_directory(d / "sub"));
             EXPECT_TRUE(fs::is_empty(d / "sub"));
         }},
        {"picture_name_too_long", arguments({"-o", "D/" + repeated("n", 300) + ".bmp", "a"}), {},
         TROUBLE,
         "vorn-render: cannot write 'D/" + repeated("n", 300) + ".bmp': File name too long", {},
         nullptr},
        // The message holds the whole path, however long, and the system's reason.
        {"picture_in_a_missing_folder_of_2000_bytes",
         arguments({"-o", "D/none/" + repeated(repeated("n", 249) + "/", 8) + "tree.bmp", "a"}),
         {}, TROUBLE,
         "vorn-render: cannot write 'D/none/" + repeated(repeated("n", 249) + "/", 8) +
             "tree.bmp': No such file or directory",
         {}, nullptr},
        {"picture_path_longer_than_the_system_takes",
         arguments({"-o", "D/none/" + repeated(repeated("n", 249) + "/", 17) + "tree.bmp", "a"}),
         {}, TROUBLE,
         "vorn-render: cannot write 'D/none/" + repeated(repeated("n", 249) + "/", 17) +
             "tree.bmp': File name too long",
         {}, nullptr},
        {"proposition_file_path_longer_than_the_system_takes",
         arguments({"-f", "D/" + repeated(repeated("n", 249) + "/", 17) + "in.vrn"}), {},
         TROUBLE,
         "vorn-render: cannot read 'D/" + repeated(repeated("n", 249) + "/", 17) +
             "in.vrn': File name too long",
         {}, nullptr},
        {"picture_onto_dev_full", arguments({"--format", "svg", "-o", "/dev/full", "a"}), {},
         TROUBLE,
         "vorn-render: cannot write '/dev/full': No space left on device", {},
         [](const fs::path &) {
             struct stat info;
             ASSERT_EQ(stat("/dev/full", &info), 0);
             EXPECT_TRUE(S_ISCHR(info.st_mode)) << "the device must stay a device";
             EXPECT_EQ(major(info.st_rdev), 1u);
             EXPECT_EQ(minor(info.st_rdev), 7u);
         }},
        {"picture_on_a_full_disk", arguments({"-o", "D/tree.bmp", "a & (b | !c)"}),
         {"", small_disk}, TROUBLE, "vorn-render: cannot write 'D/tree.bmp': File too large", {},
         nullptr},
        {"picture_over_an_older_one_on_a_full_disk",
         with_old_picture({"-o", "D/old.bmp", "a & (b | !c)"}), {"", small_disk}, TROUBLE,
         "vorn-render: cannot write 'D/old.bmp': File too large", {}, expect_old_picture},
        {"refused_proposition_leaves_the_older_picture",
         with_old_picture({"-o", "D/old.bmp", "a&"}), {}, REFUSED, "", {}, expect_old_picture},
        {"formula_onto_a_full_disk", arguments({"a & b"}), {"/dev/full", -1}, TROUBLE,
         "vorn-render: cannot write standard output: No space left on device", {}, nullptr},
        {"picture_of_the_deepest_tree", arguments({"-o", "D/deep.bmp", deepest}), {}, VALID, "",
         {"deep.bmp"},
         [](const fs::path &d) {
             int32_t width = 0, height = 0;
             bmp_size(read_file(d / "deep.bmp"), width, height);
             EXPECT_EQ(width, 675);
             EXPECT_EQ(height, 508 * 80 + 100);
         }},
    };
}

void PrintTo(const PathCase &c, std::ostream *os)
{
    *os << c.name;
}

class BadPath : public BadInput, public ::testing::WithParamInterface<PathCase> {};

TEST_P(BadPath, GivesItsStatusAndMessageAndLeavesNothingHalfWritten)
{
    const PathCase &c = GetParam();
    const std::vector<std::string> args = c.setup(dir);
    std::set<std::string> expected_files = listing();
    expected_files.insert(c.new_files.begin(), c.new_files.end());

    const Result result = run(args, c.how);
    EXPECT_EQ(result.status, c.status) << "stderr: " << result.err;
    const std::string notice = c.notice.empty() ? "" : with_folder(c.notice, dir) + "\n";
    ASSERT_EQ(result.err.substr(0, notice.size()), notice);
    const std::string err = result.err.substr(notice.size());
    if (c.status == TROUBLE) {
        EXPECT_EQ(err, with_folder(c.message, dir) + "\n");
        EXPECT_EQ(result.out, "");
    } else if (c.status == REFUSED) {
        EXPECT_EQ(result.out, "");
        if (!c.message.empty()) {
            ASSERT_FALSE(lines_of(err).empty());
            EXPECT_EQ(lines_of(err)[0], c.message);
        }
    } else {
        EXPECT_EQ(err, "");
        if (!c.message.empty()) {
            ASSERT_FALSE(lines_of(result.out).empty());
            EXPECT_EQ(lines_of(result.out)[0], c.message);
        }
    }
    EXPECT_EQ(listing(), expected_files) << "a file was left behind or removed";
    if (c.check)
        c.check(dir);
}

INSTANTIATE_TEST_SUITE_P(Paths, BadPath, ::testing::ValuesIn(path_cases()),
                         case_name<PathCase>);

// Permissions stop only a user who is not the superuser; as root, vorn-render runs as the user
// nobody, a copy of it in a folder that user can reach.
TEST_F(BadInput, PictureIntoAFolderClosedToWritingIsRefusedAndLeavesItEmpty)
{
    Launch how;
    if (geteuid() == 0) {
        ASSERT_EQ(access(SETPRIV, X_OK), 0) << "util-linux's setpriv is missing";
        fs::permissions(root, fs::perms(0755));
        fs::create_directory(root / "bin");
        fs::copy_file(VORN_RENDER, root / "bin" / "vorn-render");
        fs::permissions(root / "bin" / "vorn-render", fs::perms(0755));
        how.command = as_nobody((root / "bin" / "vorn-render").string());
    }
    fs::create_directory(dir / "closed");
    fs::permissions(dir / "closed", fs::perms(0555));
    const Result result = run({"-o", (dir / "closed" / "tree.bmp").string(), "a"}, how);
    fs::permissions(dir / "closed", fs::perms::owner_all);
    EXPECT_EQ(result.status, TROUBLE);
    EXPECT_EQ(result.err, "vorn-render: cannot write '" + (dir / "closed" / "tree.bmp").string() +
                              "': Permission denied\n");
    EXPECT_TRUE(fs::is_empty(dir / "closed"));
}

} // namespace
