// vorn-render's documents judged from their pixels alone, as their readers draw them at 4 x: for
// 200 seeded propositions every box holds its label, no two boxes of a row come closer than 40
// pixels, each label stands in the middle of its box on its row's one baseline, and the page
// keeps a margin of 10 pixels round the ink.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/parser.h"
#include "tests/document_readers.h"
#include "tests/test_cli_process.h"

namespace {

enum {
    ZOOM = 4,          // rendered pixels a picture pixel, each way
    DARK = 128,        // a rendered pixel darker than this is ink
    COUNT = 200,       // propositions
    SEED = 2909,
    BOX_ROWS = 30,     // a box's height, in picture pixels
    LEAST_GAP = 40,    // between two boxes of a row
    MARGIN = 10,       // round the ink
    MOST_FAULTS = 12,  // reported for one format before the rest are left out
};

const double CENTRING = 0.5; // how far a label's ink may stand from its box's middle
const double BASELINE = 0.5; // how far apart the baselines of one row may be

// ---- The propositions ---------------------------------------------------------------------

// A deterministic generator of our own, so that every machine draws the same propositions.
struct Random {
    uint64_t state;
    unsigned below(unsigned n)
    {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<unsigned>((state >> 33) % n);
    }
};

const char NAME_CHARACTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
// The widest and the narrowest letters, which a 15-character name is made of more often.
const char WIDE[] = "mwMWmw";
const char NARROW[] = "iljft1";
const char *const GREEK[] = {"alfa", "Beta", "gama", "delta", "ALPHA", "gamma"};

std::string random_name(Random &r, unsigned length, const char *bias)
{
    std::string name;
    for (unsigned i = 0; i < length; ++i) {
        const char *from = bias != nullptr && r.below(3) > 0 ? bias : NAME_CHARACTERS;
        const size_t n = std::string(from).size();
        name += from[r.below(static_cast<unsigned>(n))];
    }
    return name;
}

std::string any_name(Random &r)
{
    switch (r.below(6)) {
    case 0: return GREEK[r.below(6)];
    case 1: return random_name(r, 15, WIDE);
    case 2: return random_name(r, 15, r.below(2) ? NARROW : nullptr);
    case 3: return random_name(r, 4 + r.below(8), nullptr);
    default: return random_name(r, 1 + r.below(3), nullptr);
    }
}

// A random formula of at most leaves leaves, every operand parenthesised.
std::string random_formula(Random &r, int depth, int &leaves)
{
    if (depth == 0 || leaves <= 1 || r.below(10) < 3) {
        --leaves;
        return any_name(r);
    }
    if (r.below(4) == 0)
        return "!(" + random_formula(r, depth - 1, leaves) + ")";
    const std::string left = random_formula(r, depth - 1, leaves);
    const std::string right = random_formula(r, depth - 1, leaves);
    return "(" + left + ")" + (r.below(2) ? " & " : "|") + "(" + right + ")";
}

// 15-character names side by side and under negations first, then random trees.
std::vector<std::string> propositions()
{
    Random r{SEED};
    std::vector<std::string> texts;
    for (int i = 0; i < 40; ++i) {
        const std::string a = random_name(r, 15, WIDE), b = random_name(r, 15, WIDE);
        const std::string c3 = random_name(r, 15, r.below(2) ? NARROW : WIDE);
        // Marks that no name holds.
        const char *const shapes[] = {"1 & 2", "!1 & !2", "!(1 | 2) & 3", "1 | !!2 | 3",
                                      "!1 | (2 & !3)"};
        std::string text;
        for (const char *c = shapes[i % 5]; *c != '\0'; ++c)
            text += *c == '1' ? a : *c == '2' ? b : *c == '3' ? c3 : std::string(1, *c);
        texts.push_back(text);
    }
    while (texts.size() < COUNT) {
        int leaves = 2 + static_cast<int>(r.below(7));
        texts.push_back(random_formula(r, 4, leaves));
    }
    return texts;
}

// ---- What the model says a picture holds --------------------------------------------------

// A node's label as the documents show it, in the letters that matter here.
std::string shown_label(const SyntaxTree &tree, const TreeNode &node)
{
    if (node.code == OP_AND || node.code == OP_OR)
        return "^"; // ∧ ∨: on the baseline, no capital
    if (node.code == OP_NOT)
        return "~"; // ¬: above the baseline
    std::string name = tree.atoms[node.code - 1];
    std::string lower;
    for (char c : name)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (lower == "alfa" || lower == "alpha" || lower == "delta")
        return "^";
    if (lower == "beta" || lower == "gama" || lower == "gamma")
        return "y"; // β γ descend
    return name;
}

// Whether a label's ink ends on the baseline: none of its characters descends or floats above.
bool on_baseline(const std::string &label)
{
    return label.find_first_of("gjpqyJQ_~") == std::string::npos;
}

// Whether a label is only of capitals and digits, which stand between the baseline and the
// cap height, so that its ink is centred in its box's rows too.
bool capitals_only(const std::string &label)
{
    for (char c : label)
        if (!((c >= 'A' && c <= 'Z' && c != 'J' && c != 'Q') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// The rows of the tree from the root down, each its labels from left to right.
std::vector<std::vector<std::string>> rows_of(const std::string &text)
{
    SyntaxTree tree{};
    EXPECT_EQ(validate_proposition(text.c_str(), tree), 0) << text;
    std::map<int, std::map<int, std::string>> by_row;
    for (int i = 0; i < tree.node_count; ++i)
        by_row[tree.nodes[i].y][tree.nodes[i].x] = shown_label(tree, tree.nodes[i]);
    release_tree(tree);
    std::vector<std::vector<std::string>> rows;
    for (const auto &row : by_row) {
        rows.emplace_back();
        for (const auto &node : row.second)
            rows.back().push_back(node.second);
    }
    return rows;
}

// ---- What the pixels say ------------------------------------------------------------------

// A box found in the pixels, in picture pixels: its outline from left to right (exclusive) and
// from top to bottom (exclusive), the ink of its label within it.
struct FoundBox {
    double left, top, right, bottom;
    double ink_left = 1e9, ink_top = 1e9, ink_right = -1, ink_bottom = -1;
    bool inked() const { return ink_right > ink_left; }
};

bool dark(const GreyPicture &p, int x, int y)
{
    return p.at(x, y) < DARK;
}

// The boxes: a dark row at least 56 pixels long whose two ends are dark down to a dark row 29
// pixels lower that spans it again. The rule under the header has no sides; lines are no rows.
std::vector<FoundBox> find_boxes(const GreyPicture &p)
{
    std::vector<FoundBox> boxes;
    const int height = ZOOM * BOX_ROWS;
    for (int y = 0; y + height <= p.height; ++y) {
        for (int x = 0; x < p.width;) {
            if (!dark(p, x, y)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < p.width && dark(p, end, y))
                ++end;
            const int a = x, b = end - 1;
            x = end;
            if (b - a + 1 < 56 * ZOOM)
                continue;
            bool outlined = true;
            for (int k = y; k < y + height && outlined; ++k)
                outlined = dark(p, a, k) && dark(p, b, k);
            for (int k = a; k <= b && outlined; ++k)
                outlined = dark(p, k, y + height - 1);
            const bool known = std::any_of(boxes.begin(), boxes.end(), [&](const FoundBox &f) {
                return f.left == static_cast<double>(a) / ZOOM && y / ZOOM - f.top < 2;
            });
            if (outlined && !known)
                boxes.push_back({static_cast<double>(a) / ZOOM, static_cast<double>(y) / ZOOM,
                                 static_cast<double>(b + 1) / ZOOM,
                                 static_cast<double>(y + height) / ZOOM});
        }
    }
    return boxes;
}

// The ink inside a box's outline (one picture pixel thick), but in its first row below the top.
void find_label(const GreyPicture &p, FoundBox &box)
{
    const int left = static_cast<int>(box.left * ZOOM) + ZOOM;
    const int right = static_cast<int>(box.right * ZOOM) - ZOOM;
    // The square end of the line from the parent reaches half a pixel past the top's outline.
    const int top = static_cast<int>(box.top * ZOOM) + 2 * ZOOM;
    const int bottom = static_cast<int>(box.bottom * ZOOM) - ZOOM;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (dark(p, x, y)) {
                box.ink_left = std::min(box.ink_left, static_cast<double>(x) / ZOOM);
                box.ink_right = std::max(box.ink_right, static_cast<double>(x + 1) / ZOOM);
                box.ink_top = std::min(box.ink_top, static_cast<double>(y) / ZOOM);
                box.ink_bottom = std::max(box.ink_bottom, static_cast<double>(y + 1) / ZOOM);
            }
}

// Everything wrong with one picture, in words; empty when nothing is.
std::vector<std::string> faults_of(const GreyPicture &p,
                                   const std::vector<std::vector<std::string>> &rows)
{
    std::vector<std::string> faults;
    auto fault = [&](const std::string &what) { faults.push_back(what); };
    if (p.width == 0)
        return {"the picture could not be read"};

    // The margin: the ink of the whole page, 10 pixels from each edge.
    int left = p.width, top = p.height, right = -1, bottom = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (dark(p, x, y)) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    const double margins[] = {static_cast<double>(left) / ZOOM, static_cast<double>(top) / ZOOM,
                              static_cast<double>(p.width - right) / ZOOM,
                              static_cast<double>(p.height - bottom) / ZOOM};
    const char *const sides[] = {"left", "top", "right", "bottom"};
    for (int i = 0; i < 4; ++i)
        if (std::fabs(margins[i] - MARGIN) > 1)
            fault(std::string("the ") + sides[i] + " margin is " + std::to_string(margins[i]));

    // The boxes, row by row as the tree has them.
    std::vector<FoundBox> found = find_boxes(p);
    std::map<double, std::vector<FoundBox>> by_top;
    for (FoundBox &b : found) {
        find_label(p, b);
        by_top[b.top].push_back(b);
    }
    if (by_top.size() != rows.size()) {
        fault(std::to_string(by_top.size()) + " rows of boxes, not " + std::to_string(rows.size()));
        return faults;
    }
    size_t r = 0;
    for (auto &[row_top, boxes] : by_top) {
        const std::vector<std::string> &labels = rows[r++];
        const std::string where = "row " + std::to_string(r) + ": ";
        std::sort(boxes.begin(), boxes.end(),
                  [](const FoundBox &a, const FoundBox &b) { return a.left < b.left; });
        if (boxes.size() != labels.size()) {
            fault(where + std::to_string(boxes.size()) + " boxes, not " +
                  std::to_string(labels.size()));
            continue;
        }
        // No ink in the row's band outside its boxes: no label leaves its box.
        std::vector<bool> inside(static_cast<size_t>(p.width), false);
        for (const FoundBox &b : boxes)
            for (int x = static_cast<int>(b.left * ZOOM); x < static_cast<int>(b.right * ZOOM); ++x)
                inside[static_cast<size_t>(x)] = true;
        int stray = 0;
        for (int y = static_cast<int>(row_top * ZOOM) + ZOOM;
             y < static_cast<int>((row_top + BOX_ROWS) * ZOOM) - ZOOM; ++y)
            for (int x = 0; x < p.width; ++x)
                stray += dark(p, x, y) && !inside[static_cast<size_t>(x)];
        if (stray > 0)
            fault(where + std::to_string(stray) + " pixels of ink beside the boxes");
        double baseline_low = 1e9, baseline_high = -1e9;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const FoundBox &b = boxes[i];
            const std::string box = where + "'" + labels[i] + "' in the box at " +
                                    std::to_string(b.left) + ": ";
            if (i > 0 && b.left - boxes[i - 1].right < LEAST_GAP)
                fault(box + "only " + std::to_string(b.left - boxes[i - 1].right) +
                      " pixels from the box before it");
            if (!b.inked()) {
                fault(box + "no label");
                continue;
            }
            // Half a pixel clear of the outline on every side.
            if (b.ink_left < b.left + 1.5 || b.ink_right > b.right - 1.5 ||
                b.ink_top < b.top + 2.5 || b.ink_bottom > b.bottom - 1.5)
                fault(box + "its label touches the outline");
            const double off = (b.ink_left + b.ink_right) / 2 - (b.left + b.right) / 2;
            if (std::fabs(off) > CENTRING)
                fault(box + "its label stands " + std::to_string(off) + " pixels off the middle");
            if (capitals_only(labels[i])) {
                const double down = (b.ink_top + b.ink_bottom) / 2 - (b.top + b.bottom) / 2;
                if (std::fabs(down) > CENTRING)
                    fault(box + "its capitals stand " + std::to_string(down) + " pixels low");
            }
            if (on_baseline(labels[i])) {
                baseline_low = std::min(baseline_low, b.ink_bottom);
                baseline_high = std::max(baseline_high, b.ink_bottom);
            }
        }
        if (baseline_high - baseline_low > BASELINE)
            fault(where + "baselines from " + std::to_string(baseline_low) + " to " +
                  std::to_string(baseline_high));
    }
    return faults;
}

// ---- The formats ----------------------------------------------------------------------------

class Fit : public FolderTest, public ::testing::WithParamInterface<const char *> {
protected:
    // Each proposition's picture as the format's reader draws it at ZOOM, in the order given.
    std::vector<GreyPicture> drawn(const std::vector<std::string> &texts)
    {
        const std::string format = GetParam();
        std::vector<std::string> args = {"--format", format, "--out-dir", dir_};
        if (format == "png")
            args.insert(args.end(), {"--scale", std::to_string(ZOOM)});
        for (size_t i = 0; i < texts.size(); ++i) {
            write_file(path(name(i, ".vrn")), texts[i] + "\n");
            args.insert(args.end(), {"-f", name(i, ".vrn")});
        }
        const CliRun batch = run_cli(args, dir_);
        EXPECT_EQ(batch.status, 0) << batch.err;
        std::vector<GreyPicture> pictures;
        if (format == "tex")
            return typeset(texts.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            CliRun r{0, "", ""};
            if (format == "svg")
                r = run_tool(TOOL_RSVG_CONVERT, {"-z", std::to_string(ZOOM), "-o",
                                                 name(i, "-drawn.png"), name(i, ".svg")},
                             dir_);
            else if (format == "pdf")
                r = run_tool(TOOL_PDFTOPPM, {"-r", std::to_string(72 * ZOOM), "-png",
                                             "-singlefile", name(i, ".pdf"), name(i, "-drawn")},
                             dir_);
            EXPECT_EQ(r.status, 0) << r.err;
            pictures.push_back(read_png_grey(path(format == "png" ? name(i, ".png")
                                                                  : name(i, "-drawn.png"))));
        }
        return pictures;
    }

    static std::string name(size_t i, const char *ending)
    {
        char text[32];
        snprintf(text, sizeof text, "p%03zu%s", i, ending);
        return text;
    }

    // The pictures of the TeX documents, compiled as one: their preamble, then each one's
    // picture (the lines that a document of one's own takes) on a page of its own; pdftoppm at
    // 96 dpi draws a big point as 4/3 pixels, a picture pixel as one.
    std::vector<GreyPicture> typeset(size_t count)
    {
        std::string all;
        for (size_t i = 0; i < count; ++i) {
            const std::string tex = read_file(path(name(i, ".tex")));
            const size_t from = tex.find("% The picture, from here");
            const size_t to = tex.find("% The end of the picture.");
            if (from == std::string::npos || to == std::string::npos) {
                ADD_FAILURE() << name(i, ".tex") << " has no picture";
                return {};
            }
            if (i == 0) {
                all = tex.substr(0, from);
                all.replace(all.find("\\documentclass{standalone}"), 26,
                            "\\documentclass[tikz]{standalone}");
            }
            all += tex.substr(from, to - from);
        }
        write_file(path("all.tex"), all + "\\end{document}\n");
        const CliRun latex = compile_tex("all.tex", dir_);
        // The end of TeX's log, where its error stands.
        EXPECT_EQ(latex.status, 0)
            << latex.out.substr(latex.out.size() > 3000 ? latex.out.size() - 3000 : 0);
        const CliRun ppm = run_tool(TOOL_PDFTOPPM, {"-r", std::to_string(96 * ZOOM), "-png",
                                                    "all.pdf", "page"},
                                    dir_);
        EXPECT_EQ(ppm.status, 0) << ppm.err;
        std::vector<GreyPicture> pictures;
        for (size_t i = 0; i < count; ++i) {
            char page[32];
            snprintf(page, sizeof page, "page-%03zu.png", i + 1);
            pictures.push_back(read_png_grey(path(page)));
        }
        return pictures;
    }
};

TEST_P(Fit, EveryBoxHoldsItsCentredLabelAndThePageItsMargin)
{
    const std::vector<std::string> texts = propositions();
    const std::vector<GreyPicture> pictures = drawn(texts);
    ASSERT_EQ(pictures.size(), texts.size());
    int reported = 0, faulty = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::vector<std::string> faults = faults_of(pictures[i], rows_of(texts[i]));
        faulty += !faults.empty();
        for (const std::string &f : faults)
            if (reported++ < MOST_FAULTS)
                ADD_FAILURE() << name(i, "") << " '" << texts[i] << "': " << f;
    }
    EXPECT_EQ(faulty, 0) << "pictures with a fault, of " << texts.size();
}

INSTANTIATE_TEST_SUITE_P(Readers, Fit, ::testing::Values("svg", "pdf", "png", "tex"),
                         [](const ::testing::TestParamInfo<const char *> &format) {
                             return std::string(format.param);
                         });

} // namespace
