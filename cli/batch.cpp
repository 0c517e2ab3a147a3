// The batch: every picture's place checked first, then each file read, validated and drawn.
#include "cli/batch.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli/refusal.h"
#include "cli/render_picture.h"
#include "cli/trouble.h"
#include "model/parser.h"
#include "platform/system.h"
#include "words/words.h"

struct BatchPicture {
    const char *input;
    std::string output;
    std::string destination; // where the picture goes, one text for every name of that place
    bool input_exists;
    FileIdentity input_file;
    bool output_exists;
    FileIdentity output_file;
};

// The picture of input: its name with its extension (if any) replaced by extension, in out_dir,
// or else in input's own folder.
static std::string picture_path(const char *input, const char *out_dir, const char *extension)
{
    const std::string path = input;
    const size_t slash = path.find_last_of(PATH_SEPARATORS);
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) // ".vrn" is a name, not an extension
        name.erase(dot);
    if (out_dir != nullptr) {
        folder = out_dir;
        if (!folder.empty() && strchr(PATH_SEPARATORS, folder.back()) == nullptr)
            folder += '/';
    }
    return folder + name + extension;
}

// Where a write to path goes, as destination_of gives it; where its folder is not there (the
// write will fail), the path made absolute, "." and ".." taken away as words.
static std::string destination_or_path(const std::string &path)
{
    std::string destination;
    if (!destination_of(path.c_str(), destination).failed())
        return destination;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// One proposition file named twice, two pictures on one file, a picture on a proposition file
// of the batch, or on standard output, which lists the pictures: the one line that says which,
// and EXIT_TROUBLE; EXIT_VALID when there is none. Files that exist are told apart by their
// identity, which no second name of a file (a link, a hard link) changes; the pictures still to
// be made by their destinations.
static int check_collisions(const std::vector<BatchPicture> &pictures)
{
    FileIdentity out;
    const bool out_is_file = !identify_descriptor(1, out).failed() && (out.regular || out.fifo);
    for (const BatchPicture &picture : pictures) {
        if (out_is_file && picture.output_exists && same_file(picture.output_file, out))
            return trouble(
                message(PICTURE_IS_STANDARD_OUTPUT_FORMAT, picture.input, picture.output));
    }
    for (size_t i = 0; i < pictures.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (pictures[i].input_exists && pictures[j].input_exists &&
                same_file(pictures[i].input_file, pictures[j].input_file))
                return trouble(
                    message(INPUT_TWICE_FORMAT, pictures[j].input, pictures[i].input));
        }
    }
    for (size_t i = 0; i < pictures.size(); ++i) {
        const BatchPicture &picture = pictures[i];
        for (size_t j = 0; j < pictures.size(); ++j) {
            const BatchPicture &other = pictures[j];
            const bool same_output =
                other.destination == picture.destination ||
                (other.output_exists && picture.output_exists &&
                 same_file(other.output_file, picture.output_file));
            if (j < i && same_output)
                return trouble(message(PICTURES_COLLIDE_FORMAT, other.input, picture.input,
                                       picture.output));
            if (picture.output_exists && other.input_exists && other.input_file.regular &&
                same_file(picture.output_file, other.input_file))
                return trouble(message(PICTURE_REPLACES_FORMAT, picture.input, other.input));
        }
    }
    return EXIT_VALID;
}

// path as one line of the list, without its line end, as the checksum tools of coreutils print
// a file's name: a path holding a newline, a carriage return or a backslash starts with a
// backslash and has each of them as \n, \r or \\, so that a script can reverse it; any other
// path as it is.
static std::string listed_path(const std::string &path)
{
    if (path.find_first_of("\n\r\\") == std::string::npos)
        return path;
    std::string listed = "\\";
    for (const char ch : path) {
        if (ch == '\n')
            listed += "\\n";
        else if (ch == '\r')
            listed += "\\r";
        else if (ch == '\\')
            listed += "\\\\";
        else
            listed += ch;
    }
    return listed;
}

// The path of a picture written, on standard output: a line of its own, or ended by a NUL.
static void list_picture(const std::string &path, bool null_separated)
{
    if (null_separated)
        fwrite(path.c_str(), 1, path.size() + 1, stdout);
    else
        printf("%s\n", listed_path(path).c_str());
}

// Reads, validates into tree and draws one file. The file's own exit status.
static int render_one(const BatchPicture &picture, const CliOptions &options, SyntaxTree &tree)
{
    char text[FILE_LINE_BOUND];
    if (load_proposition_file(picture.input, text) != EXIT_VALID)
        return EXIT_TROUBLE;
    Refusal refusal;
    if (validate_proposition(text, tree, &refusal) != 0) {
        fputs(message(RENDER_FILE_FORMAT, picture.input).c_str(), stderr);
        print_refusal(stderr, refusal, text);
        return EXIT_REFUSED;
    }
    const PictureRequest request{options.format, options.depth, options.scale, text,
                                 options.background, options.document};
    if (write_tree_picture(picture.output.c_str(), tree, request) != EXIT_VALID)
        return EXIT_TROUBLE;
    list_picture(picture.output, options.null_separated);
    return EXIT_VALID;
}

// The folder that --out-dir names, which must be there and be a folder.
static Outcome check_out_dir(const char *out_dir)
{
    struct stat info;
    if (stat(out_dir, &info) != 0)
        return write_failure();
    return S_ISDIR(info.st_mode) ? done() : failure(OUTCOME_CANNOT_WRITE, ENOTDIR);
}

int render_batch(const CliOptions &options)
{
    if (options.out_dir != nullptr) {
        const Outcome checked = check_out_dir(options.out_dir);
        if (checked.failed())
            return trouble(checked, message(CANNOT_WRITE_INTO_FORMAT, options.out_dir));
    }
    std::vector<BatchPicture> pictures;
    const char *extension = picture_format_info(options.format).extension;
    for (const char *input : options.files) {
        BatchPicture picture{input, picture_path(input, options.out_dir, extension), "", false,
                             {}, false, {}};
        picture.destination = destination_or_path(picture.output);
        picture.input_exists = !identify_file(input, picture.input_file).failed();
        picture.output_exists = !identify_file(picture.output.c_str(), picture.output_file).failed();
        pictures.push_back(picture);
    }
    if (check_collisions(pictures) != EXIT_VALID)
        return EXIT_TROUBLE;
    int status = EXIT_VALID;
    SyntaxTree tree{};
    for (const BatchPicture &picture : pictures)
        status = std::max(status, render_one(picture, options, tree));
    release_tree(tree);
    return finish_standard_output() != EXIT_VALID ? EXIT_TROUBLE : status;
}
