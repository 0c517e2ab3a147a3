// The kind of a proposition and the comparison of two, by the SAT solver PicoSAT: each tree
// encoded clause by clause (a variable per connective), each first row found by solving under
// assumptions atom by atom.
#include "model/meaning.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <picosat/picosat.h>
}

#include "model/ascii_case.h"
#include "model/limits.h"

namespace {

// ---- The solver's memory ----

// Every block the solver holds is linked behind a header, so that all of them can be freed when
// an allocation fails in the middle of the solver's work: the solver cannot go on from there,
// so the failure jumps back to the start of the work, and its state is dropped whole.
struct alignas(std::max_align_t) BlockHeader {
    BlockHeader *previous;
    BlockHeader *next;
};

struct SolverMemory {
    SolverAllocator allocate;
    BlockHeader *blocks; // the block allocated last, or nullptr
    std::jmp_buf failure;
};

void *solver_new(void *state, size_t size)
{
    SolverMemory &memory = *static_cast<SolverMemory *>(state);
    void *block = size <= SIZE_MAX - sizeof(BlockHeader)
                      ? memory.allocate(sizeof(BlockHeader) + size)
                      : nullptr;
    if (block == nullptr)
        std::longjmp(memory.failure, 1);
    BlockHeader *header = static_cast<BlockHeader *>(block);
    header->previous = nullptr;
    header->next = memory.blocks;
    if (memory.blocks != nullptr)
        memory.blocks->previous = header;
    memory.blocks = header;
    return header + 1;
}

void solver_delete(void *state, void *pointer, size_t)
{
    if (pointer == nullptr)
        return;
    SolverMemory &memory = *static_cast<SolverMemory *>(state);
    BlockHeader *header = static_cast<BlockHeader *>(pointer) - 1;
    if (header->previous != nullptr)
        header->previous->next = header->next;
    else
        memory.blocks = header->next;
    if (header->next != nullptr)
        header->next->previous = header->previous;
    free(header);
}

// A new block and a copy, so that the old one stays linked (and is freed) if the new one fails.
void *solver_resize(void *state, void *pointer, size_t old_size, size_t new_size)
{
    void *block = solver_new(state, new_size);
    if (pointer != nullptr) {
        memcpy(block, pointer, old_size < new_size ? old_size : new_size);
        solver_delete(state, pointer, old_size);
    }
    return block;
}

void release_blocks(SolverMemory &memory)
{
    while (memory.blocks != nullptr) {
        BlockHeader *next = memory.blocks->next;
        free(memory.blocks);
        memory.blocks = next;
    }
}

typedef int (*SolverWork)(PicoSAT *solver, void *context);

// Runs work with a new solver whose memory comes from memory, and returns what work returns, or
// -1 when an allocation failed. A failure jumps here from inside the solver and the work: none
// of the frames it leaves holds an object with a destructor.
int run_with_solver(SolverMemory &memory, SolverWork work, void *context)
{
    if (setjmp(memory.failure) != 0) {
        release_blocks(memory);
        return -1;
    }
    PicoSAT *solver = picosat_minit(&memory, solver_new, solver_resize, solver_delete);
    // Decisions try 1 first, so that a model tends to lie early in row order.
    picosat_set_global_default_phase(solver, 1);
    const int result = work(solver, context);
    picosat_reset(solver);
    return result;
}

// ---- Clauses ----

void add_clause(PicoSAT *solver, int a, int b, int c = 0)
{
    picosat_add(solver, a);
    picosat_add(solver, b);
    if (c != 0)
        picosat_add(solver, c);
    picosat_add(solver, 0);
}

// Adds the clauses that make a new variable (numbered on from next_variable) equal to each
// conjunction and disjunction of tree, and returns the literal of its root. The tree's atom n is
// the variable atom_numbers[n - 1], or n when atom_numbers is nullptr; a negation is its
// operand's literal negated.
int encode_tree(PicoSAT *solver, const SyntaxTree &tree, const uint16_t *atom_numbers,
                int &next_variable)
{
    // A parse makes at most one node a character of a text of PROPOSITION_SIZE - 1 characters,
    // one more when it stops at the first character beyond them.
    int literal[PROPOSITION_SIZE];
    for (int i = tree.node_count - 1; i >= 0; --i) {
        const TreeNode &node = tree.nodes[i];
        if (node.code <= MAX_ATOMS) {
            literal[i] = atom_numbers != nullptr ? atom_numbers[node.code - 1] : node.code;
        } else if (node.code == OP_NOT) {
            literal[i] = -literal[node.right];
        } else {
            const int gate = ++next_variable;
            const int a = literal[node.left];
            const int b = literal[node.right];
            if (node.code == OP_AND) {
                add_clause(solver, -gate, a);
                add_clause(solver, -gate, b);
                add_clause(solver, gate, -a, -b);
            } else {
                add_clause(solver, gate, -a);
                add_clause(solver, gate, -b);
                add_clause(solver, -gate, a, b);
            }
            literal[i] = gate;
        }
    }
    return literal[0];
}

// ---- The first row ----

bool satisfiable(PicoSAT *solver, const int *assumptions, int count)
{
    for (int k = 0; k < count; ++k)
        picosat_assume(solver, assumptions[k]);
    return picosat_sat(solver, -1) == PICOSAT_SATISFIABLE;
}

void read_model(PicoSAT *solver, int from_atom, int atom_count, Valuation &row)
{
    for (int atom = from_atom; atom <= atom_count; ++atom)
        row.atoms[atom - 1] = picosat_deref(solver, atom) > 0 ? VALUE_TRUE : VALUE_FALSE;
}

// The first row over the atoms 1 .. atom_count in which literal holds, written into row; false,
// row left as it was, when there is none. Atom by atom, in order, the atom is 1 if some model
// has it 1 under the choices made before it. The last model found answers for every atom it has
// at 1, so that only an atom at 0 there costs a call: at most atom_count + 1 calls.
bool first_row(PicoSAT *solver, int literal, int atom_count, Valuation &row)
{
    int assumptions[MAX_VALUATION_ATOMS + 1];
    int count = 0;
    assumptions[count++] = literal;
    if (!satisfiable(solver, assumptions, count))
        return false;
    read_model(solver, 1, atom_count, row);
    for (int atom = 1; atom <= atom_count; ++atom) {
        if (row.atoms[atom - 1] == VALUE_FALSE) {
            assumptions[count] = atom;
            if (satisfiable(solver, assumptions, count + 1))
                read_model(solver, atom, atom_count, row);
        }
        assumptions[count++] = row.atoms[atom - 1] == VALUE_TRUE ? atom : -atom;
    }
    return true;
}

// ---- The kind ----

struct ClassifyWork {
    const SyntaxTree &tree;
    Classification &classification;
};

int classify_with(PicoSAT *solver, void *context)
{
    ClassifyWork &work = *static_cast<ClassifyWork *>(context);
    const int atom_count = work.tree.atom_count;
    Classification &result = work.classification;
    picosat_adjust(solver, atom_count);
    int next_variable = atom_count;
    const int root = encode_tree(solver, work.tree, nullptr, next_variable);
    const bool can_be_true = first_row(solver, root, atom_count, result.true_witness);
    const bool can_be_false = first_row(solver, -root, atom_count, result.false_witness);
    result.kind = !can_be_true    ? KIND_CONTRADICTION
                  : !can_be_false ? KIND_TAUTOLOGY
                                  : KIND_CONTINGENT;
    return 0;
}

// ---- The comparison ----

void unite_atoms(const SyntaxTree &first, const SyntaxTree &other, AtomUnion &atoms)
{
    atoms.atom_count = first.atom_count;
    memcpy(atoms.names, first.atoms, sizeof first.atoms[0] * first.atom_count);
    for (int m = 0; m < other.atom_count; ++m) {
        int number = 0;
        for (int n = 0; n < first.atom_count && number == 0; ++n) {
            if (ascii_casecmp(first.atoms[n], other.atoms[m]) == 0)
                number = n + 1;
        }
        if (number == 0) {
            memcpy(atoms.names[atoms.atom_count], other.atoms[m], sizeof other.atoms[m]);
            number = ++atoms.atom_count;
        }
        atoms.other_atoms[m] = static_cast<uint16_t>(number);
    }
}

// The value of tree's proposition in a row over the union's atoms, whose atom n is the tree's
// atom atom_numbers[n - 1] (or n when atom_numbers is nullptr).
TruthValue value_in_row(const SyntaxTree &tree, const uint16_t *atom_numbers, const Valuation &row)
{
    Valuation own{};
    for (int n = 1; n <= tree.atom_count; ++n)
        own.atoms[n - 1] = row.atoms[(atom_numbers != nullptr ? atom_numbers[n - 1] : n) - 1];
    TruthValue values[PROPOSITION_SIZE];
    evaluate_nodes(tree, own, values);
    return values[0];
}

struct CompareWork {
    const SyntaxTree &first;
    const SyntaxTree &other;
    Comparison &comparison;
};

int compare_with(PicoSAT *solver, void *context)
{
    CompareWork &work = *static_cast<CompareWork *>(context);
    Comparison &result = work.comparison;
    const uint16_t *other_atoms = result.atoms.other_atoms;
    const int atom_count = result.atoms.atom_count;
    picosat_adjust(solver, atom_count);
    int next_variable = atom_count;
    const int first = encode_tree(solver, work.first, nullptr, next_variable);
    const int other = encode_tree(solver, work.other, other_atoms, next_variable);
    // differ implies that the two values differ; only rows where they do can make it 1.
    const int differ = ++next_variable;
    add_clause(solver, -differ, first, other);
    add_clause(solver, -differ, -first, -other);
    if (!first_row(solver, differ, atom_count, result.difference)) {
        result.equivalent = result.first_follows = result.other_follows = true;
        return 0;
    }
    result.first_value = value_in_row(work.first, nullptr, result.difference);
    result.other_value = value_in_row(work.other, other_atoms, result.difference);
    // The row settles one direction; the other needs a row that makes one 1 and the other 0.
    if (result.first_value == VALUE_TRUE) {
        const int other_without_first[] = {other, -first};
        result.first_follows = !satisfiable(solver, other_without_first, 2);
    } else {
        const int first_without_other[] = {first, -other};
        result.other_follows = !satisfiable(solver, first_without_other, 2);
    }
    return 0;
}

} // namespace

int classify_proposition(const SyntaxTree &tree, Classification &classification,
                         SolverAllocator allocate)
{
    classification = Classification{};
    SolverMemory memory{allocate != nullptr ? allocate : malloc, nullptr, {}};
    ClassifyWork work{tree, classification};
    if (run_with_solver(memory, classify_with, &work) != 0) {
        classification = Classification{};
        return -1;
    }
    return 0;
}

int compare_propositions(const SyntaxTree &first, const SyntaxTree &other,
                         Comparison &comparison, SolverAllocator allocate)
{
    comparison = Comparison{};
    unite_atoms(first, other, comparison.atoms);
    SolverMemory memory{allocate != nullptr ? allocate : malloc, nullptr, {}};
    CompareWork work{first, other, comparison};
    if (run_with_solver(memory, compare_with, &work) != 0) {
        comparison = Comparison{};
        return -1;
    }
    return 0;
}
