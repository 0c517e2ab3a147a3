// The documents' second layout pass: each box as wide as its label needs, the leaf columns moved
// apart where a row would crowd, every parent centred over its children as the model centres
// it; then the header wrapped and the page fitted to the drawing, or the screen's paper.
#include "picture/document_layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "model/layout.h"
#include "picture/document_font.h"

namespace {

enum {
    BOX_WIDTH = 60, // a box whose label fits, as the screen draws every box
    BOX_HEIGHT = 30,
    TREE_LEFT = 20, // the leftmost box's left on the screen's paper, the root's top
    TREE_TOP = 50,
    SCREEN_ROOM = 21, // right of the rightmost box and below the lowest on the screen's paper
};

// Where a subtree's boxes reach in one of its rows: the leftmost box's left pixel and the
// rightmost one's right pixel.
struct RowReach {
    int left;
    int right;
};

// A subtree while the pass builds it bottom-up, in a frame of its own whose 0 is its first
// leaf's centre. Its rows are kept deepest first, so that a parent adds its own at the end;
// every value there is offset by reach_offset, so that a subtree moved as a whole is not
// rewritten.
struct Subtree {
    int centre;      // its root's centre
    int last_leaf;   // its last leaf's centre
    int shift;       // where its frame's 0 lies in its parent's frame
    int reach_offset;
    std::vector<RowReach> rows;
};

// The width of a box that holds a caption of advance: BOX_WIDTH, or the advance with
// LABEL_PADDING on each side, rounded up to even pixels so that its middle stays on a pixel
// boundary.
int box_width(double advance)
{
    const int needed = static_cast<int>(std::ceil(advance - 1e-9)) + 2 * LABEL_PADDING;
    return std::max<int>(BOX_WIDTH, needed + needed % 2);
}

// Whether the nodes make a tree the model lays out by its rule: each node but the root the child
// of exactly one, atoms without children, a negation with its one operand, a pair with two.
// A picture left partial by a refusal may be none; its nodes stay where the model put them.
bool well_formed(const std::vector<PictureNode> &nodes)
{
    std::vector<int> parents(nodes.size(), 0);
    for (const PictureNode &n : nodes) {
        const int children = (n.left >= 0) + (n.right >= 0);
        const bool right_shape = n.kind == NODE_ATOM   ? children == 0
                                 : n.kind == NODE_NOT  ? children == 1 && n.right >= 0
                                 : n.kind == NODE_NONE ? false
                                                       : children == 2;
        if (!right_shape)
            return false;
        for (int child : {n.left, n.right})
            if (child >= 0)
                ++parents[static_cast<size_t>(child)];
    }
    for (size_t i = 0; i < nodes.size(); ++i)
        if (parents[i] != (i == 0 ? 0 : 1))
            return false;
    return true;
}

// floor((a + b) / 2) for any sign: the model's midpoint, which rounds down.
int midpoint(int a, int b)
{
    const int sum = a + b;
    return sum >= 0 ? sum / 2 : -((1 - sum) / 2);
}

// The centre of every box of a well-formed tree, the first leaf's at first_centre. Children
// have larger indices than their parents, so the subtrees are built from the last node to the
// first and placed from the first to the last.
std::vector<int> spread_centres(const std::vector<PictureNode> &nodes,
                                const std::vector<int> &widths, int first_centre)
{
    const size_t n = nodes.size();
    std::vector<Subtree> sub(n);
    for (size_t k = n; k-- > 0;) {
        const PictureNode &node = nodes[k];
        Subtree &s = sub[k];
        if (node.left < 0 && node.right < 0) {
            s.centre = s.last_leaf = 0;
        } else if (node.left < 0 || node.right < 0) {
            Subtree &only = sub[static_cast<size_t>(node.left >= 0 ? node.left : node.right)];
            only.shift = 0;
            s.centre = only.centre;
            s.last_leaf = only.last_leaf;
            s.reach_offset = only.reach_offset;
            s.rows = std::move(only.rows);
        } else {
            Subtree &l = sub[static_cast<size_t>(node.left)];
            Subtree &r = sub[static_cast<size_t>(node.right)];
            // The right subtree's frame in the left one's: its first leaf a column past the
            // left's last at least, and far enough for BOX_GAP in every row both have.
            int shift = l.last_leaf + LEAF_COLUMN_WIDTH;
            const size_t common = std::min(l.rows.size(), r.rows.size());
            for (size_t row = 0; row < common; ++row) {
                const RowReach &a = l.rows[l.rows.size() - 1 - row];
                const RowReach &b = r.rows[r.rows.size() - 1 - row];
                shift = std::max(shift, (a.right + l.reach_offset) + BOX_GAP + 1 -
                                            (b.left + r.reach_offset));
            }
            r.shift = shift;
            l.shift = 0;
            s.centre = midpoint(l.centre, r.centre + shift);
            s.last_leaf = r.last_leaf + shift;
            // The deeper subtree's rows are kept; the other's are merged into them.
            if (l.rows.size() >= r.rows.size()) {
                s.reach_offset = l.reach_offset;
                s.rows = std::move(l.rows);
                for (size_t row = 0; row < common; ++row)
                    s.rows[s.rows.size() - 1 - row].right =
                        r.rows[r.rows.size() - 1 - row].right + r.reach_offset + shift -
                        s.reach_offset;
            } else {
                s.reach_offset = r.reach_offset + shift;
                s.rows = std::move(r.rows);
                for (size_t row = 0; row < common; ++row)
                    s.rows[s.rows.size() - 1 - row].left =
                        l.rows[l.rows.size() - 1 - row].left + l.reach_offset - s.reach_offset;
            }
            std::vector<RowReach>().swap(r.rows);
            std::vector<RowReach>().swap(l.rows);
        }
        const int w = widths[k];
        s.rows.push_back(
            {s.centre - w / 2 - s.reach_offset, s.centre + w / 2 - 1 - s.reach_offset});
    }
    std::vector<int> frame(n, 0), centres(n, 0);
    for (size_t k = 0; k < n; ++k) {
        if (k == 0)
            frame[k] = first_centre;
        centres[k] = frame[k] + sub[k].centre;
        for (int child : {nodes[k].left, nodes[k].right})
            if (child >= 0)
                frame[static_cast<size_t>(child)] =
                    frame[k] + sub[static_cast<size_t>(child)].shift;
    }
    return centres;
}

// The rows of a well-formed tree's boxes, from its depths.
std::vector<int> box_tops(const std::vector<PictureNode> &nodes)
{
    std::vector<int> tops(nodes.size(), TREE_TOP);
    for (size_t k = 0; k < nodes.size(); ++k)
        for (int child : {nodes[k].left, nodes[k].right})
            if (child >= 0)
                tops[static_cast<size_t>(child)] = tops[k] + LEVEL_HEIGHT;
    return tops;
}

// The pixels the ink of a text set from (x, baseline) reaches into.
PictureRect ink_pixels(const TextExtent &e, int x, int baseline)
{
    if (e.right <= e.left)
        return {x, baseline, x - 1, baseline - 1};
    return {static_cast<int>(std::floor(x + e.left)),
            static_cast<int>(std::floor(baseline + e.top)),
            static_cast<int>(std::ceil(x + e.right)) - 1,
            static_cast<int>(std::ceil(baseline + e.bottom)) - 1};
}

HeaderLine header_line(const std::string &text, int x, int baseline)
{
    const TextExtent e = document_text_extent(text.c_str(), TEXT_EM_PIXELS);
    return HeaderLine{x, baseline, text, e, ink_pixels(e, x, baseline)};
}

// header_run in lines of at most room pixels, each broken after a connective or a parenthesis
// (at breaks); a line holds at least the text up to its first break.
std::vector<HeaderLine> wrap_header(const std::string &run, const std::vector<size_t> &breaks,
                                    double room)
{
    std::vector<HeaderLine> lines;
    size_t start = 0;
    while (start < run.size()) {
        size_t end = run.size();
        if (document_text_extent(run.c_str() + start, TEXT_EM_PIXELS).advance > room) {
            end = start;
            for (size_t b : breaks) {
                if (b <= start)
                    continue;
                const std::string part = run.substr(start, b - start);
                if (end > start &&
                    document_text_extent(part.c_str(), TEXT_EM_PIXELS).advance > room)
                    break;
                end = b;
            }
            if (end == start)
                end = run.size();
        }
        const int baseline = HEADER_BASELINE + static_cast<int>(lines.size()) * HEADER_LINE_PITCH;
        lines.push_back(header_line(run.substr(start, end - start), HEADER_X, baseline));
        start = end;
    }
    return lines;
}

void move_tree(TreePicture &p, int dx, int dy)
{
    for (PictureRect &b : p.boxes)
        b = {b.left + dx, b.top + dy, b.right + dx, b.bottom + dy};
    for (PictureLine &l : p.lines)
        l = {l.x1 + dx, l.y1 + dy, l.x2 + dx, l.y2 + dy};
    for (PictureNode &n : p.nodes) {
        n.centre_x += dx;
        n.centre_y += dy;
        n.caption_anchor += dx;
    }
}

void move_picture(TreePicture &p, int dx, int dy)
{
    move_tree(p, dx, dy);
    for (HeaderLine &h : p.header_lines) {
        h.x += dx;
        h.baseline += dy;
        h.ink = {h.ink.left + dx, h.ink.top + dy, h.ink.right + dx, h.ink.bottom + dy};
    }
    p.rule = {p.rule.x1 + dx, p.rule.y1 + dy, p.rule.x2 + dx, p.rule.y2 + dy};
}

// The boxes' reach: the leftmost left, the rightmost right, the lowest bottom.
struct BoxesReach {
    int left = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;
    bool none() const { return right < left; }
};

BoxesReach reach_of(const std::vector<PictureRect> &boxes)
{
    BoxesReach r;
    for (const PictureRect &b : boxes) {
        r.left = std::min(r.left, b.left);
        r.right = std::max(r.right, b.right);
        r.bottom = std::max(r.bottom, b.bottom);
    }
    return r;
}

// The screen's paper: at least the page area, the boxes' reach and SCREEN_ROOM beyond it, the
// header cut at its edge and the rule across it.
void put_on_screen_paper(TreePicture &p)
{
    const BoxesReach r = reach_of(p.boxes);
    p.width = std::max<int>(SCREEN_PAPER_WIDTH, r.none() ? 0 : r.right + SCREEN_ROOM);
    p.height = std::max<int>(SCREEN_PAPER_HEIGHT, r.none() ? 0 : r.bottom + SCREEN_ROOM);
    p.rule = {0, RULE_Y, p.width - 1, RULE_Y};
    p.header_room = 0;
}

// The fitted page: the header wrapped at the tree's width (HEADER_LEAST_WRAP at least), the
// drawing moved to DOCUMENT_MARGIN from the top left and the page ending DOCUMENT_MARGIN past
// its ink, the rule from margin to margin.
void fit_page(TreePicture &p, const std::vector<size_t> &breaks, bool header)
{
    BoxesReach r = reach_of(p.boxes);
    int top = INT_MAX, left = r.left, right = r.none() ? INT_MIN : r.right + 1;
    int bottom = r.none() ? INT_MIN : r.bottom + 1;
    if (header) {
        const double room =
            std::max<double>(HEADER_LEAST_WRAP, r.none() ? 0 : r.right - r.left + 1);
        p.header_lines = wrap_header(p.header_run, breaks, room);
        p.header_room = room;
        const int below = (static_cast<int>(p.header_lines.size()) - 1) * HEADER_LINE_PITCH;
        move_tree(p, 0, below);
        p.rule = {0, RULE_Y + below, 0, RULE_Y + below};
        r = reach_of(p.boxes);
        bottom = std::max(r.none() ? INT_MIN : r.bottom + 1, p.rule.y1 + 1);
        // The ink's edges to the nearest pixel: another reader's or TeX's font, whose ink sits
        // a little higher or lower, still keeps the margin within a pixel.
        for (const HeaderLine &h : p.header_lines) {
            top = std::min(top, static_cast<int>(std::lround(h.baseline + h.measure.top)));
            left = std::min(left, static_cast<int>(std::lround(h.x + h.measure.left)));
            right = std::max(right, static_cast<int>(std::lround(h.x + h.measure.right)));
        }
    } else if (!r.none()) {
        top = p.boxes[0].top;
        for (const PictureRect &b : p.boxes)
            top = std::min(top, b.top);
    }
    if (top == INT_MAX) { // nothing at all is drawn
        top = bottom = left = right = 0;
    }
    const int dx = DOCUMENT_MARGIN - left, dy = DOCUMENT_MARGIN - top;
    move_picture(p, dx, dy);
    p.width = right + dx + DOCUMENT_MARGIN;
    p.width_without_header = (r.none() ? DOCUMENT_MARGIN : r.right + 1 + dx) + DOCUMENT_MARGIN;
    p.height = bottom + dy + DOCUMENT_MARGIN;
    p.rule.x1 = DOCUMENT_MARGIN;
    p.rule.x2 = p.width - 1 - DOCUMENT_MARGIN;
}

} // namespace

void lay_out_document(const DocumentOptions &options, const std::vector<size_t> &breaks,
                      TreePicture &p)
{
    const size_t n = p.nodes.size();
    std::vector<int> widths(n, BOX_WIDTH), centres(n), tops(n);
    std::vector<TextExtent> captions(n, TextExtent{0, 0, 0, 0, 0});
    for (size_t k = 0; k < n; ++k) {
        if (p.nodes[k].caption[0] == '\0')
            continue;
        captions[k] = document_text_extent(p.nodes[k].caption, TEXT_EM_PIXELS);
        widths[k] = box_width(captions[k].advance);
    }
    if (well_formed(p.nodes)) {
        centres = spread_centres(p.nodes, widths, TREE_LEFT + BOX_WIDTH / 2);
        tops = box_tops(p.nodes);
    } else {
        for (size_t k = 0; k < n; ++k) {
            centres[k] = p.nodes[k].centre_x;
            tops[k] = p.boxes[static_cast<size_t>(p.nodes[k].box)].top;
        }
    }
    int least_left = TREE_LEFT;
    for (size_t k = 0; k < n; ++k)
        least_left = std::min(least_left, centres[k] - widths[k] / 2);
    p.lines.clear();
    for (size_t k = 0; k < n; ++k) {
        PictureNode &node = p.nodes[k];
        // A wide box left of the screen's first column moves the whole tree right.
        const int c = centres[k] + TREE_LEFT - least_left;
        p.boxes[static_cast<size_t>(node.box)] = {c - widths[k] / 2, tops[k],
                                                  c + widths[k] / 2 - 1, tops[k] + BOX_HEIGHT - 1};
        node.centre_x = c;
        node.centre_y = tops[k] + BOX_HEIGHT / 2;
        node.caption_anchor =
            c + captions[k].advance / 2 - (captions[k].left + captions[k].right) / 2;
        node.caption_room = widths[k] - 2 * LABEL_PADDING;
    }
    for (const PictureNode &node : p.nodes) {
        const PictureRect &box = p.boxes[static_cast<size_t>(node.box)];
        for (int child : {node.left, node.right}) {
            if (child < 0)
                continue;
            const PictureNode &c = p.nodes[static_cast<size_t>(child)];
            p.lines.push_back({node.centre_x, box.bottom + 1, c.centre_x,
                               p.boxes[static_cast<size_t>(c.box)].top});
        }
    }
    if (!options.header) {
        p.has_rule = false;
        p.header_lines.clear();
    }
    if (options.page == PAGE_SCREEN)
        put_on_screen_paper(p);
    else
        fit_page(p, breaks, options.header);
}
