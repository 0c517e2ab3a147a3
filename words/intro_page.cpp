// The intro page's text, in the layout language that words.h describes.
#include "words/words.h"

const char INTRO_PAGE[] = R"(# Vorn
## Syntakticky strom vyrokovej formuly
@rule
## Ako na to
Napiste vyrok, Vorn ho skontroluje a nakresli
jeho syntakticky strom.
## Tlacidla
Vyrok	otvori editor vyroku
Strom	nakresli strom vyroku
Uvod	zobrazi tuto stranu
Nahrat	nacita vyrok zo suboru (.vrn)
Ulozit	ulozi vyrok do suboru (.vrn)
Export	ulozi obrazok stromu ako BMP
Info	informacie o programe
Koniec	ukonci program (aj klaves Esc)
## Spojky
&	a zaroven, konjunkcia {and}
|	alebo, disjunkcia {or}
!	nie, negacia {not}

! viaze najtesnejsie, | tesnejsie ako &,
obe dvojmiestne spojky sa zoskupuju sprava:
a|b&c	znamena (a|b)&c
a&b&c	znamena a&(b&c)
Zatvorky ( ) menia poradie.
## Atomy
Atom je meno z pismen, cislic a znaku _,
napriklad p, q1 alebo prsi_vonku.
@right
## Priklad: a & (b | !c)
@example a & (b | !c)
Mena alfa, beta, gama a delta sa kreslia
ako {alfa}, {beta}, {gama} a {delta}.
## Editor
Validate vyrok skontroluje, OK ho prijme;
pri chybe Vorn ukaze, pri ktorom je znaku.
## Posun stromu
Vacsi strom posuniete tahanim mysou
so stlacenym pravym tlacidlom.
)";
