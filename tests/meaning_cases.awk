# The seeded cases of what a proposition means that every front end answers alike: count lines
# (-v count=N) from the seed (-v seed=N), each the values for --values (NAME=0 or NAME=1 parted
# by commas, names in any case, some atoms left out), a TAB, a proposition to compare with, a
# TAB, and the proposition: of 1 to 12 atoms, fully parenthesised, some names capitalised. The
# generator is Park and Miller's, exact in awk's doubles, so that a seed gives the same cases
# everywhere: the Windows build's tests and the page's read the same set.
function next_random(bound) { state = (state * 16807) % 2147483647; return state % bound }
function atom(   name) {
  name = NAMES[1 + next_random(atoms)]
  if (next_random(10) == 0) name = toupper(substr(name, 1, 1)) substr(name, 2)
  return name
}
function grow(leaves,   left, text) {
  if (leaves == 1) text = atom()
  else {
    left = 1 + next_random(leaves - 1)
    text = "(" grow(left) (next_random(2) ? "&" : "|") grow(leaves - left) ")"
  }
  return next_random(4) == 0 ? "!" text : text
}
BEGIN {
  split("a b c d e f g h alfa beta gama x_1", NAMES, " ")
  state = seed
  for (k = 0; k < count; ++k) {
    atoms = 1 + next_random(12)
    proposition = grow(1 + next_random(2 * atoms))
    other = grow(1 + next_random(atoms))
    values = ""
    for (n = 1; n <= atoms; ++n) {
      pick = next_random(3)
      if (pick == 2 || index(tolower(proposition), NAMES[n]) == 0) continue
      name = next_random(5) == 0 ? toupper(NAMES[n]) : NAMES[n]
      values = values (values == "" ? "" : ",") name "=" pick
    }
    printf "%s\t%s\t%s\n", values, other, proposition
  }
}
