// The truth tables' oracle: seeded propositions with their fully parenthesised formulas, and a
// table worked out by brute force from the formula's text, apart from the model's code.
#pragma once

#include <cctype>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace oracle {

// ---- Seeded propositions ------------------------------------------------------------------------

struct Proposition {
    std::string text;    // as a user types it: blanks, parentheses to spare, names in any case
    std::string formula; // fully parenthesised, every name as first written, no blank
};

// A name of its own for atom number i of a pool: single letters, longer names with digits and
// '_', and the names documents show as Greek letters (alfa and alpha are two atoms).
inline std::string pool_name(int i, std::mt19937 &random)
{
    static const char *const GREEK[] = {"alfa", "alpha", "beta", "gamma", "gama", "delta"};
    switch (random() % 4) {
    case 0: return std::string(1, static_cast<char>('a' + i % 26)) + (i >= 26 ? "q" : "");
    case 1: return "x" + std::to_string(i);
    case 2: return i < 6 ? GREEK[i] : "p_" + std::to_string(i);
    default: return "n" + std::to_string(i) + "_" + std::string(1 + i % 3, 'z');
    }
}

// The same name with the case of its letters changed at random: the same atom to the parser.
inline std::string recased(const std::string &name, std::mt19937 &random)
{
    std::string out = name;
    for (char &c : out) {
        if (random() % 2)
            c = static_cast<char>(islower(static_cast<unsigned char>(c)) ? toupper(c) : tolower(c));
    }
    return out;
}

class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    // A proposition of up to max_atoms atoms, at most 509 characters long; one in twenty is
    // large, up to 90 operands.
    Proposition next(int max_atoms)
    {
        for (;;) {
            const int atoms = 1 + static_cast<int>(random_() % static_cast<unsigned>(max_atoms));
            pool_.clear();
            for (int i = 0; i < atoms; ++i)
                pool_.push_back(pool_name(i, random_));
            spelled_.assign(pool_.size(), "");
            subtrees_.clear();
            const int leaves = 1 + static_cast<int>(random_() % (random_() % 20 == 0 ? 90 : 24));
            Proposition p;
            p.formula = build(leaves, p.text, true);
            if (p.text.size() <= 509)
                return p;
        }
    }

    std::mt19937 &random() { return random_; }

private:
    std::string blank() { return random_() % 3 == 0 ? " " : ""; }

    // Appends the sub-formula's text to text and gives its formula.
    std::string build(int leaves, std::string &text, bool root)
    {
        // Now and then a sub-formula written before, again: one column for both.
        if (leaves > 1 && !subtrees_.empty() && random_() % 8 == 0) {
            const auto &again = subtrees_[random_() % subtrees_.size()];
            text += again.first;
            return again.second;
        }
        std::string own, formula, bare; // bare: the whole without its outer parentheses
        if (leaves == 1) {
            const size_t atom = random_() % pool_.size();
            // Its first name is kept; a later one may be of any case.
            if (spelled_[atom].empty())
                own = spelled_[atom] =
                    random_() % 4 == 0 ? recased(pool_[atom], random_) : pool_[atom];
            else
                own = recased(spelled_[atom], random_);
            formula = spelled_[atom];
            if (random_() % 10 == 0)
                own = "(" + own + ")";
        } else {
            const int left = 1 + static_cast<int>(random_() % static_cast<unsigned>(leaves - 1));
            const char op = random_() % 2 ? '&' : '|';
            std::string l, r;
            const std::string lf = build(left, l, false);
            const std::string rf = build(leaves - left, r, false);
            formula = "(" + lf + op + rf + ")";
            bare = l + blank() + op + blank() + r;
            own = "(" + blank() + bare + blank() + ")";
        }
        for (int n = random_() % 5 == 0 ? 1 + static_cast<int>(random_() % 2) : 0; n > 0; --n) {
            formula = "(!" + formula + ")";
            own = "!" + blank() + own;
            bare.clear();
        }
        // Every two-operand connective below the whole keeps its parentheses, and a negation
        // binds most tightly: the text reads as the formula, also where it stands again.
        if (root && !bare.empty() && random_() % 2)
            own = bare;
        text += own;
        if (leaves > 1)
            subtrees_.push_back({own, formula});
        return formula;
    }

    std::mt19937 random_;
    std::vector<std::string> pool_;
    std::vector<std::string> spelled_; // each atom's name as first written, once it is
    std::vector<std::pair<std::string, std::string>> subtrees_; // text and formula
};

// ---- The table by brute force -------------------------------------------------------------------

// A formula read from its fully parenthesised text: name | (!F) | (F&F) | (F|F).
class Table {
public:
    explicit Table(const std::string &formula) : text_(formula)
    {
        at_ = 0;
        read();
        // The columns: the atoms as first met, then the others at their first place after
        // their operands (the nodes are made in post-order), each text once.
        std::map<std::string, int> seen;
        for (const Node &n : nodes_) {
            if (n.op == 0 && seen.emplace(n.text, static_cast<int>(headings.size())).second) {
                headings.push_back(n.text);
                atoms.push_back(n.text);
            }
        }
        for (const Node &n : nodes_) {
            if (n.op != 0 && seen.emplace(n.text, static_cast<int>(headings.size())).second)
                headings.push_back(n.text);
        }
        for (Node &n : nodes_)
            n.column = seen[n.text];
    }

    // The value of every column, in the order of headings, for one value (0 or 1) an atom.
    std::vector<int> row(const std::vector<int> &atom_values) const
    {
        std::vector<int> value(nodes_.size()), column(headings.size());
        for (size_t i = 0; i < nodes_.size(); ++i) {
            const Node &n = nodes_[i];
            switch (n.op) {
            case 0: value[i] = atom_values[static_cast<size_t>(n.column)]; break;
            case '!': value[i] = !value[static_cast<size_t>(n.right)]; break;
            case '&': value[i] = value[static_cast<size_t>(n.left)] && value[n.right]; break;
            default: value[i] = value[static_cast<size_t>(n.left)] || value[n.right]; break;
            }
            column[static_cast<size_t>(n.column)] = value[i];
        }
        return column;
    }

    // Every valuation in the order asked: an odometer over the atoms, the last turning fastest,
    // from every atom 1 down (true_first) or from every atom 0 up.
    std::vector<std::vector<int>> valuations(bool true_first) const
    {
        std::vector<std::vector<int>> all;
        std::vector<int> v(atoms.size(), true_first ? 1 : 0);
        for (;;) {
            all.push_back(v);
            size_t i = v.size();
            while (i > 0 && v[i - 1] == (true_first ? 0 : 1)) {
                v[i - 1] = true_first ? 1 : 0;
                --i;
            }
            if (i == 0)
                return all;
            v[i - 1] = true_first ? 0 : 1;
        }
    }

    std::vector<std::string> atoms;
    std::vector<std::string> headings;

private:
    struct Node {
        char op; // 0 for an atom
        int left, right;
        std::string text;
        int column;
    };

    // Reads one formula at at_; its node is the last made.
    int read()
    {
        if (text_[at_] != '(') {
            const size_t start = at_;
            while (at_ < text_.size() && (isalnum(static_cast<unsigned char>(text_[at_])) ||
                                          text_[at_] == '_'))
                ++at_;
            nodes_.push_back({0, -1, -1, text_.substr(start, at_ - start), 0});
            return static_cast<int>(nodes_.size()) - 1;
        }
        const size_t start = at_++;
        int left = -1;
        char op = '!';
        if (text_[at_] == '!') {
            ++at_;
        } else {
            left = read();
            op = text_[at_++];
        }
        const int right = read();
        ++at_; // ')'
        nodes_.push_back({op, left, right, text_.substr(start, at_ - start), 0});
        return static_cast<int>(nodes_.size()) - 1;
    }

    std::string text_;
    size_t at_;
    std::vector<Node> nodes_;
};

// A formula with the symbols the documents show: ∧ ∨ ¬, and α β γ δ for a name that is alfa,
// alpha, beta, gamma, gama or delta in any case.
inline std::string shown(const std::string &formula)
{
    static const std::map<std::string, std::string> GREEK = {
        {"alfa", "α"}, {"alpha", "α"}, {"beta", "β"},
        {"gamma", "γ"}, {"gama", "γ"},  {"delta", "δ"}};
    std::string out, name;
    auto end_name = [&] {
        std::string lower = name;
        for (char &c : lower)
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        const auto greek = GREEK.find(lower);
        out += greek != GREEK.end() ? greek->second : name;
        name.clear();
    };
    for (const char c : formula) {
        if (isalnum(static_cast<unsigned char>(c)) || c == '_') {
            name += c;
            continue;
        }
        end_name();
        out += c == '&' ? "∧" : c == '|' ? "∨" : c == '!' ? "¬" : std::string(1, c);
    }
    end_name();
    return out;
}

} // namespace oracle
