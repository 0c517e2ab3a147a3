"""What a proposition means, worked out by the tests themselves apart from the model's code: the
fully parenthesised formula read by a parser of its own, its value by the strong three-valued
rule node by node, its kind, first rows and comparisons by brute force over the truth table
row by row, its table's columns and rows; and the seeded propositions that the model's tests
and benchmarks share (tests/seeded_propositions.h), the same generator written again."""

import itertools

GREEK = {"alfa": "\u03b1", "alpha": "\u03b1", "beta": "\u03b2", "gamma": "\u03b3",
         "gama": "\u03b3", "delta": "\u03b4"}
SHOWN = {"&": "\u2227", "|": "\u2228", "!": "\u00ac"}


# ---- The formula ----------------------------------------------------------------------------

class Node:
    """An atom (op None, name) or a connective (op '&', '|' or '!') with its operands; text is
    its fully parenthesised formula."""

    def __init__(self, op, name=None, left=None, right=None, text=""):
        self.op, self.name, self.left, self.right, self.text = op, name, left, right, text


def parse(formula):
    """The tree of a fully parenthesised formula as vorn-render prints it: (a&(b|(!c)))."""
    at = 0

    def node():
        nonlocal at
        if formula[at] == "(":
            start = at
            at += 1
            if formula[at] == "!":
                at += 1
                right = node()
                left, op = None, "!"
            else:
                left = node()
                op = formula[at]
                assert op in "&|", formula
                at += 1
                right = node()
            assert formula[at] == ")", formula
            at += 1
            return Node(op, left=left, right=right, text=formula[start:at])
        start = at
        while at < len(formula) and (formula[at].isalnum() or formula[at] == "_"):
            at += 1
        assert at > start, formula
        return Node(None, name=formula[start:at], text=formula[start:at])

    root = node()
    assert at == len(formula), formula
    return root


def walk(node):
    """The nodes from node down, children before their parent, left before right."""
    if node.left:
        yield from walk(node.left)
    if node.right:
        yield from walk(node.right)
    yield node


def atoms_of(root):
    """The atoms in the order of their first appearance, each named as first written; names
    are one atom whatever their case."""
    names = {}

    def visit(node):
        if node.op is None:
            names.setdefault(node.name.lower(), node.name)
        for child in (node.left, node.right):
            if child:
                visit(child)

    visit(root)
    return list(names.values())


def value(node, valuation):
    """The node's value under valuation ({lower-cased name: True, False or None}): a
    connective is decided as soon as its operands' known values decide it."""
    if node.op is None:
        return valuation.get(node.name.lower())
    if node.op == "!":
        operand = value(node.right, valuation)
        return None if operand is None else not operand
    left, right = value(node.left, valuation), value(node.right, valuation)
    deciding = node.op == "|"
    if left is deciding or right is deciding:
        return deciding
    if left is None or right is None:
        return None
    return left


def compiled(root, atoms):
    """The formula as a Python function of one tuple of booleans, an atom each in atoms' order,
    for the brute force over whole rows: one expression, or for a formula nested more deeply
    than Python's parser takes, one function a node."""
    place = {name.lower(): k for k, name in enumerate(atoms)}

    def code(node):
        if node.op is None:
            return f"v[{place[node.name.lower()]}]"
        if node.op == "!":
            return f"(not {code(node.right)})"
        return f"({code(node.left)} {'and' if node.op == '&' else 'or'} {code(node.right)})"

    def function(node):
        if node.op is None:
            k = place[node.name.lower()]
            return lambda v: v[k]
        right = function(node.right)
        if node.op == "!":
            return lambda v: not right(v)
        left = function(node.left)
        if node.op == "&":
            return lambda v: left(v) and right(v)
        return lambda v: left(v) or right(v)

    depth = max(node.text.count("(") for node in [root])
    if depth > 80:
        return function(root)
    return eval(f"lambda v: {code(root)}")  # noqa: S307 - the formula's own code, no input


# ---- Rows -----------------------------------------------------------------------------------

def rows(count, true_first=True):
    """Every row over count atoms in the table's order: all 1 first, the last atom changing
    fastest (true_first), or counting up from all 0."""
    values = (True, False) if true_first else (False, True)
    return itertools.product(values, repeat=count)


def valuation_text(atoms, row):
    """A row as the page writes a valuation: a=1,b=0."""
    return ",".join(f"{name}={int(v)}" for name, v in zip(atoms, row))


def meaning(formula):
    """The kind ("tautology", "contradiction", "neither") and the first rows that make the
    formula 1 and 0, as valuation texts ("" for none)."""
    root = parse(formula)
    atoms = atoms_of(root)
    f = compiled(root, atoms)
    first = {True: "", False: ""}
    for row in rows(len(atoms)):
        result = bool(f(row))
        if not first[result]:
            first[result] = valuation_text(atoms, row)
            if first[not result]:
                break
    kind = ("neither" if first[True] and first[False]
            else "tautology" if first[True] else "contradiction")
    return kind, first[True], first[False]


def comparison(formula, other):
    """The comparison of two formulas over their atoms together (the first's, then the other's
    that it lacks): None when they are equivalent, else (the first differing row's valuation
    text, the first's value, the other's); and which follows from which: (the first follows
    from the other, the other follows from the first)."""
    first_root, other_root = parse(formula), parse(other)
    atoms = atoms_of(first_root)
    known = {name.lower() for name in atoms}
    atoms += [name for name in atoms_of(other_root) if name.lower() not in known]
    f, g = compiled(first_root, atoms), compiled(other_root, atoms)
    difference = None
    first_follows = other_follows = True
    for row in rows(len(atoms)):
        a, b = bool(f(row)), bool(g(row))
        if a != b and difference is None:
            difference = (valuation_text(atoms, row), int(a), int(b))
        first_follows &= a or not b
        other_follows &= b or not a
    return difference, (first_follows, other_follows)


# ---- The truth table ------------------------------------------------------------------------

def shown(text):
    """A column's heading as the page shows it: the connectives' symbols and the Greek names."""
    out, name = [], ""
    for ch in text + " ":
        if ch.isalnum() or ch == "_":
            name += ch
            continue
        if name:
            out.append(GREEK.get(name.lower(), name))
            name = ""
        if ch != " ":
            out.append(SHOWN.get(ch, ch))
    return "".join(out)


def columns(formula):
    """The table's columns: the atoms in the order of their first appearance, then each
    distinct sub-formula that is no atom at its first place, children before their parent (two
    are one when their texts are equal but for the case of the names), the formula last; each
    as (its heading as the page shows it, its node)."""
    root = parse(formula)
    atoms = atoms_of(root)
    found = {}
    for node in walk(root):
        if node.op is not None:
            found.setdefault(node.text.lower(), node)
    atom_nodes = [Node(None, name=name, text=name) for name in atoms]
    return [(shown(n.text), n) for n in atom_nodes + list(found.values())]


def table(formula, true_first=True, keep=None):
    """The table's rows as the page gives them, a string of '1' and '0' a row, one a column;
    keep True or False keeps only the rows where the formula is 1 or 0."""
    root = parse(formula)
    atoms = atoms_of(root)
    functions = [compiled(node, atoms) for _, node in columns(formula)]
    out = []
    for row in rows(len(atoms), true_first):
        marks = "".join("1" if f(row) else "0" for f in functions)
        if keep is None or (marks[-1] == "1") == keep:
            out.append(marks)
    return out


# ---- The seeded propositions ----------------------------------------------------------------

MASK = (1 << 64) - 1
MAX_TEXT_LENGTH = 509


class Random:
    """SplitMix64, a remainder for a range, as tests/seeded_propositions.h has it."""

    def __init__(self, seed):
        self.state = seed & MASK

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        return z ^ (z >> 31)

    def below(self, bound):
        return self.next() % bound

    def percent(self, chance):
        return self.below(100) < chance


def atom_name(k):
    if k < 26:
        return chr(ord("a") + k)
    k -= 26
    return chr(ord("a") + k // 10 % 26) + chr(ord("0") + k % 10)


def _binding(op):
    return {"&": 1, "|": 2, "!": 3}.get(op, 4)


def seeded_proposition(random, atom_count):
    """One proposition over atom_count atoms, as seeded::proposition makes it."""
    repeats = random.below(atom_count + 1)
    negation_percent = random.below(35)
    while True:
        leaves = list(range(atom_count)) + [random.below(atom_count) for _ in range(repeats)]
        for k in range(len(leaves) - 1, 0, -1):
            j = random.below(k + 1)
            leaves[k], leaves[j] = leaves[j], leaves[k]
        nodes = []  # (op, atom, left, right), op None for an atom

        def grow(first, last):
            if last - first == 1:
                nodes.append((None, leaves[first], -1, -1))
            else:
                middle = first + 1 + random.below(last - first - 1)
                left = grow(first, middle)
                right = grow(middle, last)
                nodes.append(("&" if random.below(2) == 0 else "|", 0, left, right))
            index = len(nodes) - 1
            if random.percent(negation_percent):
                nodes.append(("!", 0, -1, index))
                index = len(nodes) - 1
            return index

        def write(index):
            op, atom, left, right = nodes[index]
            if op is None:
                name = atom_name(atom)
                if random.percent(10):
                    name = name[0].upper() + name[1:]
                return name
            right_op = nodes[right][0]
            right_text = write(right)
            if op == "!":
                return "!" + (f"({right_text})" if right_op in ("&", "|") else right_text)
            left_op = nodes[left][0]
            left_text = write(left)
            if _binding(left_op) <= _binding(op):
                left_text = f"({left_text})"
            if _binding(right_op) < _binding(op):
                right_text = f"({right_text})"
            return left_text + op + right_text

        text = write(grow(0, len(leaves)))
        if len(text) <= MAX_TEXT_LENGTH:
            return text
        repeats //= 2
        negation_percent //= 2


def seeded_propositions(seed, count, max_atoms):
    """count propositions of 1 to max_atoms atoms from seed, as seeded::propositions gives
    them."""
    random = Random(seed)
    return [seeded_proposition(random, 1 + random.below(max_atoms)) for _ in range(count)]
