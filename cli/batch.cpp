// The batch: every picture's path checked first, then each file read, validated and drawn.
#include "cli/batch.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli/headless.h"
#include "cli/printable.h"
#include "cli/refusal.h"
#include "cli/render_picture.h"
#include "files/proposition_file.h"
#include "model/parser.h"
#include "platform/system.h"
#include "words/words.h"


struct BatchPicture {
    const char *input;
    std::string output;
    std::string identity; // the output's path made absolute, its links followed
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
// that says which, and EXIT_TROUBLE; EXIT_VALID when there is none.
static int check_collisions(const std::vector<BatchPicture> &pictures)
{
    std::vector<std::string> inputs;
    for (const BatchPicture &picture : pictures)
        inputs.push_back(identity_of(picture.input));
    for (size_t i = 0; i < pictures.size(); ++i) {
        for (size_t j = 0; j < pictures.size(); ++j) {
            if (j < i && pictures[j].identity == pictures[i].identity)
                return trouble(formatted(PICTURES_COLLIDE_FORMAT,
                                         printable_text(pictures[j].input).c_str(),
                                         printable_text(pictures[i].input).c_str(),
                                         printable_text(pictures[i].output.c_str()).c_str()));
            if (inputs[j] == pictures[i].identity)
                return trouble(formatted(PICTURE_REPLACES_FORMAT,
                                         printable_text(pictures[i].input).c_str(),
                                         printable_text(pictures[j].input).c_str()));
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
        std::string output = picture_path(input, options.out_dir, extension);
        std::string identity = identity_of(output);
        pictures.push_back({input, std::move(output), std::move(identity)});
    }
    if (check_collisions(pictures) != EXIT_VALID)
        return EXIT_TROUBLE;
    char error[MESSAGE_SIZE];
    if (start_headless_drawing(error, sizeof error) != 0) {
        print_trouble(error);
        return EXIT_TROUBLE;
    }
    int status = EXIT_VALID;
    SyntaxTree tree{};
    for (const BatchPicture &picture : pictures)
        status = std::max(status, render_one(picture, options, tree));
    release_tree(tree);
    if (fflush(stdout) != 0 || ferror(stdout))
        return trouble(CANNOT_WRITE_STANDARD_OUTPUT);
    return status;
}
