// The batch: every picture's path checked first, then each file read, validated and drawn.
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

#include "cli/printable.h"
#include "cli/refusal.h"
#include "cli/render_picture.h"
#include "model/parser.h"
#include "platform/system.h"
#include "words/words.h"

struct BatchPicture {
    const char *input;
    std::string output;
    std::string identity; // the output's path made absolute, its links followed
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

// The file that path names, as one string for every way of naming it: absolute, its links
// followed where the system can, "." and ".." resolved; on Windows, whose file names ignore
// case, in lower case.
static std::string identity_of(const std::string &path)
{
    std::error_code error;
    std::filesystem::path named = std::filesystem::weakly_canonical(path, error);
    if (error)
        named = std::filesystem::absolute(path, error).lexically_normal();
    std::string identity = error ? path : named.string();
    if (FILE_NAMES_IGNORE_CASE) {
        for (char &ch : identity)
            ch = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
    }
    return identity;
}

static int trouble(const std::string &reason)
{
    print_trouble(reason.c_str());
    return EXIT_TROUBLE;
}

// Two pictures on one file, or a picture on a proposition file of the batch: the one line
// that says which, and EXIT_TROUBLE; EXIT_VALID when there is none. Files that exist are told
// apart by their identity, which no second name of a file (a link, a hard link) changes; the
// pictures still to be made by their paths.
static int check_collisions(const std::vector<BatchPicture> &pictures)
{
    for (size_t i = 0; i < pictures.size(); ++i) {
        const BatchPicture &picture = pictures[i];
        for (size_t j = 0; j < pictures.size(); ++j) {
            const BatchPicture &other = pictures[j];
            const bool same_output =
                other.identity == picture.identity ||
                (other.output_exists && picture.output_exists &&
                 same_file(other.output_file, picture.output_file));
            if (j < i && same_output)
                return trouble(formatted(PICTURES_COLLIDE_FORMAT,
                                         printable_text(other.input).c_str(),
                                         printable_text(picture.input).c_str(),
                                         printable_text(picture.output.c_str()).c_str()));
            if (picture.output_exists && other.input_exists && other.input_file.regular &&
                same_file(picture.output_file, other.input_file))
                return trouble(formatted(PICTURE_REPLACES_FORMAT,
                                         printable_text(picture.input).c_str(),
                                         printable_text(other.input).c_str()));
        }
    }
    return EXIT_VALID;
}

// Reads, validates into tree and draws one file. The file's own exit status.
static int render_one(const BatchPicture &picture, const CliOptions &options, SyntaxTree &tree)
{
    char error[MESSAGE_SIZE];
    char text[FILE_LINE_BOUND];
    if (load_proposition_file(picture.input, text, error, sizeof error) != 0) {
        print_trouble(error);
        return EXIT_TROUBLE;
    }
    Refusal refusal;
    if (validate_proposition(text, tree, &refusal) != 0) {
        fprintf(stderr, RENDER_FILE_FORMAT, printable_text(picture.input).c_str());
        print_refusal(stderr, refusal, text);
        return EXIT_REFUSED;
    }
    const PictureRequest request{options.format, options.depth, options.scale, text,
                                 options.background};
    if (write_tree_picture(picture.output.c_str(), tree, request, error, sizeof error) != 0) {
        print_trouble(error);
        return EXIT_TROUBLE;
    }
    printf("%s\n", picture.output.c_str());
    return EXIT_VALID;
}

int render_batch(const CliOptions &options)
{
    struct stat info;
    if (options.out_dir != nullptr &&
        (stat(options.out_dir, &info) != 0 || !S_ISDIR(info.st_mode)))
        return trouble(formatted(NO_OUT_DIR_FORMAT, printable_text(options.out_dir).c_str()));
    std::vector<BatchPicture> pictures;
    const char *extension = picture_format_info(options.format).extension;
    for (const char *input : options.files) {
        BatchPicture picture{input, picture_path(input, options.out_dir, extension), "", false,
                             {}, false, {}};
        picture.identity = identity_of(picture.output);
        picture.input_exists = identify_file(input, picture.input_file) == 0;
        picture.output_exists = identify_file(picture.output.c_str(), picture.output_file) == 0;
        pictures.push_back(picture);
    }
    if (check_collisions(pictures) != EXIT_VALID)
        return EXIT_TROUBLE;
    int status = EXIT_VALID;
    SyntaxTree tree{};
    for (const BatchPicture &picture : pictures)
        status = std::max(status, render_one(picture, options, tree));
    release_tree(tree);
    if (fflush(stdout) != 0 || ferror(stdout)) {
        print_standard_output_trouble(errno);
        return EXIT_TROUBLE;
    }
    return status;
}
